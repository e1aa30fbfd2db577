/*
 * Checks RestoreBackup, which reads a .reg backup written by CleanBackup and puts back the
 * registry keys, values, files and folders it names. Also checks the helpers that list and find
 * backups. Each test seeds the fake platform, saves entries through a CleanBackup, removes or
 * changes them, and restores. It then compares the registry or files with the RestoreOutcome
 * counters and lines. Anything that exists again at restore time is left as it is and counted as
 * existing. A damaged file restores nothing and reports the failing line.
 */
#include "removal/backup_restore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/utf16.h"
#include "platform/fake/platform_fake.h"
#include "removal/clean_backup.h"

namespace veltrane {
namespace {

constexpr RegistryRoot kHklm = RegistryRoot::kLocalMachine;
constexpr RegistryRoot kHkcu = RegistryRoot::kCurrentUser;
constexpr char kBackups[] = "C:\\Users\\User\\AppData\\Roaming\\Orlenvik\\Veltrane\\Settings\\Backups";

// Encodes the text as UTF-16LE and appends one two-byte terminator, the raw form that string
// values take in the registry.
std::string Utf16Text(std::string_view utf8) { return Utf8ToUtf16Le(utf8) + std::string(2, '\0'); }

// Every key below path with its values (raw), as one comparable text.
std::string Dump(Registry& registry, RegistryRoot root, const std::string& path, RegistryView view) {
  // Missing and unreadable keys show as markers instead of failing, so a mismatching dump still
  // names the difference.
  auto key = registry.OpenKey(root, path, RegistryAccess::kRead, view);
  if (key == nullptr) return "<missing " + path + ">";
  std::string out = "[" + path + "]\n";
  const auto values = key->ReadRawValues();
  const auto subkeys = key->ReadSubkeyNames();
  if (!values || !subkeys) return "<unreadable " + path + ">";
  for (const auto& value : *values) {
    // The type is printed as its number and the bytes as they are, so any change of type or data
    // shows in the text.
    out += value.name + "|" + std::to_string(static_cast<uint32_t>(value.type)) + "|" + value.bytes + "\n";
  }
  // Recursion follows the subkey order the registry returns, so two dumps compare equal only if
  // that order matches too.
  for (const auto& subkey : *subkeys) out += Dump(registry, root, path + "\\" + subkey, view);
  return out;
}

class BackupRestoreTest : public ::testing::Test {
 protected:
  // Only the Settings folder exists; the backup must create the Backups folder below it.
  BackupRestoreTest() { fake_.files.AddFolder("C:\\Users\\User\\AppData\\Roaming\\Orlenvik\\Veltrane\\Settings"); }

  CleanBackup MakeBackup() {
    CleanBackup backup(fake_.registry, fake_.files, fake_.clock, kBackups);
    // Every test here needs a started backup, so Begin is called before any save.
    backup.Begin();
    return backup;
  }

  RestoreOutcome Restore(const std::string& path) {
    Result<RestoreOutcome> outcome = RestoreBackup(fake_.registry, fake_.files, path);
    // A failed restore is reported through the test and turned into an empty outcome, so callers
    // can still compare fields.
    EXPECT_TRUE(outcome.ok()) << outcome.error();
    return outcome.ok() ? *outcome : RestoreOutcome{};
  }

  void SeedEveryType(RegistryRoot root, const std::string& path, RegistryView view) {
    auto key = fake_.registry.CreateKey(root, path, view);
    ASSERT_NE(key, nullptr);
    // Holds one value of each type, plus empty and oddly punctuated names and a type outside the
    // named ones, so the backup text must round-trip every form.
    const RawRegistryValue values[] = {
        {"", RegistryValueType::kString, Utf16Text("")},
        {"Quoted", RegistryValueType::kString, Utf16Text("\"C:\\Pro\\a.exe\" -q \xC3\xA9\xE6\x97\xA5")},
        {"semi;arrow->eq=]", RegistryValueType::kExpandString, Utf16Text("%TEMP%\\x")},
        {"Multi", RegistryValueType::kMultiString, Utf16Text(std::string("a\0\0b\0", 5))},
        {"Bin", RegistryValueType::kBinary, std::string(200, '\0') + "\x01"},
        {"Dword", RegistryValueType::kDword, std::string("\x01\0\0\x80", 4)},
        {"Qword", RegistryValueType::kQword, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8)},
        {"None", RegistryValueType::kNone, ""},
        {"Odd", static_cast<RegistryValueType>(0x4242), "xyz"},
    };
    for (const auto& v : values) ASSERT_TRUE(key->WriteRawValue(v.name, v.type, v.bytes)) << v.name;
    // Subkey names containing .reg syntax characters, and an empty key beneath them, must survive
    // as well.
    ASSERT_NE(fake_.registry.CreateKey(root, path + "\\Sub key; -> ]\\Empty", view), nullptr);
    // CreateKey on the existing subkey returns it, so a value can be written into it.
    ASSERT_TRUE(fake_.registry.CreateKey(root, path + "\\Sub key; -> ]", view)->WriteString("In", "sub"));
  }

  FakePlatform fake_;
};

TEST_F(BackupRestoreTest, KeyTreesOfBothViewsComeBackExactly) {
  SeedEveryType(kHklm, "SOFTWARE\\Adware", RegistryView::k32);
  SeedEveryType(kHklm, "SOFTWARE\\Adware", RegistryView::k64);
  SeedEveryType(kHkcu, "Software\\Adware", RegistryView::k64);
  // An extra value in the 32-bit view makes the two views' dumps differ, which the last check
  // relies on.
  ASSERT_TRUE(fake_.registry.CreateKey(kHklm, "SOFTWARE\\Adware", RegistryView::k32)->WriteString("View", "32"));
  const std::string before32 = Dump(fake_.registry, kHklm, "SOFTWARE\\Adware", RegistryView::k32);
  const std::string before64 = Dump(fake_.registry, kHklm, "SOFTWARE\\Adware", RegistryView::k64);
  const std::string beforeUser = Dump(fake_.registry, kHkcu, "Software\\Adware", RegistryView::k64);

  CleanBackup backup = MakeBackup();
  // Each view is saved before it is deleted, so the backup holds both trees, each under its own
  // view.
  for (const auto view : {RegistryView::k32, RegistryView::k64}) {
    ASSERT_TRUE(backup.SaveKeyTree(kHklm, view, "SOFTWARE\\Adware"));
    ASSERT_TRUE(fake_.registry.DeleteKeyTree(kHklm, "SOFTWARE\\Adware", view));
  }
  // The user key is saved and deleted through the default view, yet the dump reads it back through
  // the 64-bit view.
  ASSERT_TRUE(backup.SaveKeyTree(kHkcu, RegistryView::kDefault, "Software\\Adware"));
  ASSERT_TRUE(fake_.registry.DeleteKeyTree(kHkcu, "Software\\Adware"));

  const RestoreOutcome outcome = Restore(backup.FilePath());
  // Nothing existed again, so every entry came back and none counted as existing.
  EXPECT_EQ(outcome.failed, 0);
  EXPECT_EQ(outcome.existing, 0);
  EXPECT_EQ(Dump(fake_.registry, kHklm, "SOFTWARE\\Adware", RegistryView::k32), before32);
  EXPECT_EQ(Dump(fake_.registry, kHklm, "SOFTWARE\\Adware", RegistryView::k64), before64);
  EXPECT_EQ(Dump(fake_.registry, kHkcu, "Software\\Adware", RegistryView::k64), beforeUser);
  EXPECT_NE(before32, before64);  // the two views really were apart
}

TEST_F(BackupRestoreTest, EntriesThatExistAgainAreNotOverwrittenAndTheOutputSaysSo) {
  fake_.registry.SetString(kHkcu, "Software\\Run", "Ad", "C:\\ad.exe");
  fake_.registry.SetString(kHkcu, "Software\\Run", "Ad2", "C:\\ad2.exe");
  fake_.registry.AddKey(kHkcu, "Software\\EmptyAd");
  CleanBackup backup = MakeBackup();
  ASSERT_TRUE(backup.SaveValue(kHkcu, RegistryView::k64, "Software\\Run", "Ad"));
  ASSERT_TRUE(backup.SaveValue(kHkcu, RegistryView::k64, "Software\\Run", "Ad2"));
  ASSERT_TRUE(backup.SaveKeyTree(kHkcu, RegistryView::k64, "Software\\EmptyAd"));
  // Ad is removed so it can be restored. Ad2 gets new data, and the empty key was never deleted,
  // so both of those count as existing.
  fake_.registry.RemoveValue(kHkcu, "Software\\Run", "Ad");
  fake_.registry.SetString(kHkcu, "Software\\Run", "Ad2", "set again by someone");

  const RestoreOutcome outcome = Restore(backup.FilePath());
  EXPECT_EQ(fake_.registry.StringValue(kHkcu, "Software\\Run", "Ad"), "C:\\ad.exe");
  EXPECT_EQ(fake_.registry.StringValue(kHkcu, "Software\\Run", "Ad2"), "set again by someone");
  // Lines follow the order in which the entries were saved.
  EXPECT_EQ(outcome.lines, (std::vector<std::string>{
                               "Restored: HKEY_CURRENT_USER\\Software\\Run, value \"Ad\"",
                               "Not restored, it exists again: HKEY_CURRENT_USER\\Software\\Run, value \"Ad2\"",
                               "Not restored, it exists again: HKEY_CURRENT_USER\\Software\\EmptyAd",
                           }));
  EXPECT_EQ(outcome.restored, 1);
  EXPECT_EQ(outcome.existing, 2);

  // A second restore finds everything in place.
  EXPECT_EQ(Restore(backup.FilePath()).existing, 3);
}

TEST_F(BackupRestoreTest, ARewrittenValueComesBackOnlyWhileItHoldsWhatTheCleanWrote) {
  fake_.registry.SetExpandString(kHkcu, "Software\\A", "Cmd", "\"C:\\ad\\ad.exe\" --run");
  fake_.registry.SetExpandString(kHkcu, "Software\\B", "Cmd", "\"C:\\ad\\ad.exe\" --run");
  CleanBackup backup = MakeBackup();
  for (const char* key : {"Software\\A", "Software\\B"}) {
    // The empty string is what the clean writes in place of the command. The old data comes back
    // only while that empty string is still there.
    ASSERT_TRUE(backup.SaveValueBeforeRewrite(kHkcu, RegistryView::k64, key, "Cmd", ""));
    fake_.registry.SetString(kHkcu, key, "Cmd", "");
  }
  // Changing B after the clean makes the restore skip it as existing.
  fake_.registry.SetString(kHkcu, "Software\\B", "Cmd", "changed since");

  const RestoreOutcome outcome = Restore(backup.FilePath());
  // The restore brings back the expand-string type, not the plain string type the clean wrote.
  EXPECT_EQ(fake_.registry.TypeOf(kHkcu, "Software\\A", "Cmd"), RegistryValueType::kExpandString);
  EXPECT_EQ(fake_.registry.StringValue(kHkcu, "Software\\A", "Cmd"), "\"C:\\ad\\ad.exe\" --run");
  EXPECT_EQ(fake_.registry.StringValue(kHkcu, "Software\\B", "Cmd"), "changed since");
  EXPECT_EQ(outcome.restored, 1);
  EXPECT_EQ(outcome.existing, 1);
}

TEST_F(BackupRestoreTest, FilesAndFoldersAreCopiedBackUnlessTheyExistAgain) {
  fake_.files.AddFile("C:\\Chrome\\Default\\Extensions\\abc\\1.0\\manifest.json", "{\"a\":1}");
  fake_.files.AddFile("C:\\Firefox\\ext\\ad@x.xpi", "PK1");
  fake_.files.AddFile("C:\\Firefox\\ext\\back@x.xpi", "PK2");
  CleanBackup backup = MakeBackup();
  ASSERT_TRUE(backup.SaveFolder("C:\\Chrome\\Default\\Extensions\\abc"));
  ASSERT_TRUE(backup.SaveFile("C:\\Firefox\\ext\\ad@x.xpi"));
  ASSERT_TRUE(backup.SaveFile("C:\\Firefox\\ext\\back@x.xpi"));
  fake_.files.Remove("C:\\Chrome\\Default\\Extensions");  // even the parent is gone
  fake_.files.Remove("C:\\Firefox\\ext\\ad@x.xpi");
  fake_.files.AddFile("C:\\Firefox\\ext\\back@x.xpi", "new");

  const RestoreOutcome outcome = Restore(backup.FilePath());
  // The removed parent folders are recreated so the saved folder can be copied back into place.
  EXPECT_EQ(fake_.files.ReadText("C:\\Chrome\\Default\\Extensions\\abc\\1.0\\manifest.json"), "{\"a\":1}");
  EXPECT_EQ(fake_.files.ReadText("C:\\Firefox\\ext\\ad@x.xpi"), "PK1");
  EXPECT_EQ(fake_.files.ReadText("C:\\Firefox\\ext\\back@x.xpi"), "new");
  EXPECT_EQ(outcome.lines, (std::vector<std::string>{
                               "Restored: C:\\Chrome\\Default\\Extensions\\abc",
                               "Restored: C:\\Firefox\\ext\\ad@x.xpi",
                               "Not restored, it exists again: C:\\Firefox\\ext\\back@x.xpi",
                           }));
}

TEST_F(BackupRestoreTest, BackupsAreListedNewestFirstAndFoundByNameOrAsLatest) {
  // With no backups folder yet, even latest finds nothing.
  EXPECT_FALSE(FindBackup(fake_.files, kBackups, "latest").ok());
  fake_.registry.SetString(kHkcu, "Software\\A", "V", "x");
  std::vector<std::string> made;
  for (int i = 0; i < 3; ++i) {
    CleanBackup backup = MakeBackup();
    ASSERT_TRUE(backup.SaveValue(kHkcu, RegistryView::k64, "Software\\A", "V"));
    made.push_back(backup.FilePath());
    // Each backup gets a later file time, so the listing can order backups even when two share the
    // clock second in their names.
    fake_.files.SetCurrentTime(FileTime{fake_.files.CurrentTime().ticks + 10'000'000});
    if (i == 0) fake_.clock.Advance(60);  // the last two share their second
  }
  const auto backups = ListBackups(fake_.files, kBackups);
  ASSERT_EQ(backups.size(), 3u);
  EXPECT_EQ(backups[0].path, made[2]);
  // The second backup made within the same second gets a (2) suffix on its name.
  EXPECT_EQ(backups[0].name, "Clean 2026-12-09 23-56-48 (2).reg");
  EXPECT_EQ(backups[1].path, made[1]);
  EXPECT_EQ(backups[2].path, made[0]);
  EXPECT_EQ(*FindBackup(fake_.files, kBackups, "latest"), made[2]);
  // A name without the .reg extension is found.
  EXPECT_EQ(*FindBackup(fake_.files, kBackups, "Clean 2026-12-09 23-55-48"), made[0]);
  // A full path is accepted as well.
  EXPECT_EQ(*FindBackup(fake_.files, kBackups, made[1]), made[1]);
  // A name that matches no backup is an error, not a fallback to the latest.
  EXPECT_FALSE(FindBackup(fake_.files, kBackups, "Clean 1999").ok());
}

TEST_F(BackupRestoreTest, ADamagedBackupRestoresNothing) {
  // The fourth line carries invalid hex, while the three lines before it are valid.
  fake_.files.AddFile(std::string(kBackups) + "\\bad.reg",
                      "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\Software\\X]\r\n\"V\"=\"x\"\r\n"
                      "\"W\"=hex:zz\r\n");
  const Result<RestoreOutcome> outcome = RestoreBackup(fake_.registry, fake_.files, std::string(kBackups) + "\\bad.reg");
  ASSERT_FALSE(outcome.ok());
  // The error names the line it stopped at.
  EXPECT_NE(outcome.error().find("line 4"), std::string::npos);
  // Even the key from the valid lines is not created, so the file is fully parsed before anything
  // is written.
  EXPECT_FALSE(fake_.registry.KeyExists(kHkcu, "Software\\X"));
  // A missing backup file is an error too.
  EXPECT_FALSE(RestoreBackup(fake_.registry, fake_.files, "C:\\nowhere.reg").ok());
}

}  // namespace
}  // namespace veltrane
