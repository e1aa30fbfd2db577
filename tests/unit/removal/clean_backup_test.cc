/*
 * Checks CleanBackup, which records what a clean is about to remove in a UTF-16 .reg file under
 * the backups folder. The folder and file are created only by the first save that has something to
 * keep. Saves from one CleanBackup go into one file, and a later backup in the same second gets a
 * numbered name. Key trees are written level by level, with 32-bit view keys under Wow6432Node.
 * Files and folders are copied beside the .reg file in numbered subfolders, with a comment line
 * pointing to each copy. A save that cannot read or write everything it needs returns false and
 * leaves nothing of itself behind.
 */
#include "removal/clean_backup.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/utf16.h"
#include "platform/fake/platform_fake.h"
#include "removal/backup_restore.h"
#include "removal/reg_file_reader.h"

namespace veltrane {
namespace {

constexpr RegistryRoot kHklm = RegistryRoot::kLocalMachine;
constexpr RegistryRoot kHkcu = RegistryRoot::kCurrentUser;
constexpr char kSettings[] = "C:\\Users\\User\\AppData\\Roaming\\Orlenvik\\Veltrane\\Settings";
constexpr char kBackups[] = "C:\\Users\\User\\AppData\\Roaming\\Orlenvik\\Veltrane\\Settings\\Backups";
constexpr char kFirstBackup[] =
    "C:\\Users\\User\\AppData\\Roaming\\Orlenvik\\Veltrane\\Settings\\Backups\\Clean 2026-12-09 23-55-48.reg";

class CleanBackupTest : public ::testing::Test {
 protected:
  CleanBackupTest() { fake_.files.AddFolder(kSettings); }

  CleanBackup MakeBackup() { return CleanBackup(fake_.registry, fake_.files, fake_.clock, kBackups); }

  // The backup's text, read back as UTF-8.
  std::string BackupText(const std::string& path) {
    const std::string bytes = fake_.files.ReadText(path);
    // The file must start with the UTF-16 little-endian byte order mark, which is stripped before
    // decoding.
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    return Utf16LeToUtf8(bytes.substr(2));
  }

  FakePlatform fake_;
};

TEST_F(CleanBackupTest, KeyTreeOfThe32BitViewIsWrittenUnderWow6432NodeWithEveryLevel) {
  // The 32-bit view of the machine's SOFTWARE key lives under Wow6432Node in the native registry,
  // so the keys are seeded there.
  fake_.registry.SetString(kHklm, "SOFTWARE\\Wow6432Node\\Adware", "", "main");
  fake_.registry.SetDword(kHklm, "SOFTWARE\\Wow6432Node\\Adware\\Sub", "Count", 7);
  fake_.registry.AddKey(kHklm, "SOFTWARE\\Wow6432Node\\Adware\\Sub\\Empty");
  // A value in the 64-bit view must stay out of the 32-bit view's backup.
  fake_.registry.SetString(kHklm, "SOFTWARE\\Adware", "Other view", "not this one");

  CleanBackup backup = MakeBackup();
  backup.Begin();
  EXPECT_FALSE(fake_.files.Exists(kBackups));  // nothing until the first save
  // FilePath stays empty until a file has been written.
  EXPECT_EQ(backup.FilePath(), "");
  ASSERT_TRUE(backup.SaveKeyTree(kHklm, RegistryView::k32, "SOFTWARE\\Adware"));
  EXPECT_EQ(backup.FilePath(), kFirstBackup);
  // Every key of the tree gets its own section, empty keys too. Each section is followed by a
  // blank line, lines end in CRLF, and @ stands for the default value.
  EXPECT_EQ(BackupText(kFirstBackup),
            "Windows Registry Editor Version 5.00\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Adware]\r\n@=\"main\"\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Adware\\Sub]\r\n\"Count\"=dword:00000007\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Adware\\Sub\\Empty]\r\n\r\n");
  // BackupLogText builds the line that tells the user where the backup is.
  EXPECT_EQ(BackupLogText(backup.FilePath()), std::string("Backup of the removed entries: ") + kFirstBackup);
}

TEST_F(CleanBackupTest, ValuesAndKeysOfOneCleanShareOneFileAndTheNextCleanGetsItsOwn) {
  fake_.registry.SetString(kHkcu, "Software\\Run", "Ad", "C:\\ad.exe");
  fake_.registry.SetString(kHkcu, "Software\\Run", "Kept", "C:\\ok.exe");
  fake_.registry.SetString(kHklm, "SOFTWARE\\Run", "Ad64", "x");
  CleanBackup backup = MakeBackup();
  backup.Begin();
  // Current-user software is not redirected, so the 32-bit view saves under the plain path.
  // Backslashes in the data are doubled.
  ASSERT_TRUE(backup.SaveValue(kHkcu, RegistryView::k32, "Software\\Run", "Ad"));
  ASSERT_TRUE(backup.SaveValue(kHklm, RegistryView::k64, "SOFTWARE\\Run", "Ad64"));
  EXPECT_EQ(BackupText(kFirstBackup),
            "Windows Registry Editor Version 5.00\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software\\Run]\r\n\"Ad\"=\"C:\\\\ad.exe\"\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Run]\r\n\"Ad64\"=\"x\"\r\n\r\n");

  CleanBackup next = MakeBackup();
  next.Begin();
  ASSERT_TRUE(next.SaveValue(kHkcu, RegistryView::k64, "Software\\Run", "Kept"));
  // A second backup named in the same clock second gets a (2) suffix instead of overwriting the
  // first.
  EXPECT_EQ(next.FilePath(), std::string(kBackups) + "\\Clean 2026-12-09 23-55-48 (2).reg");
  EXPECT_EQ(ListBackups(fake_.files, kBackups).size(), 2u);
}

TEST_F(CleanBackupTest, WhatIsAlreadyGoneSavesNothingAndSucceeds) {
  CleanBackup backup = MakeBackup();
  backup.Begin();
  // A missing key, value, file or folder is nothing to back up, so the save succeeds without
  // writing.
  EXPECT_TRUE(backup.SaveKeyTree(kHkcu, RegistryView::k64, "Software\\Missing"));
  fake_.registry.AddKey(kHkcu, "Software\\There");
  EXPECT_TRUE(backup.SaveValue(kHkcu, RegistryView::k64, "Software\\There", "Missing"));
  EXPECT_TRUE(backup.SaveValue(kHkcu, RegistryView::k64, "Software\\Missing", "Missing"));
  EXPECT_TRUE(backup.SaveFile("C:\\Missing\\a.xpi"));
  EXPECT_TRUE(backup.SaveFolder("C:\\Missing\\ext"));
  // When nothing was saved, no file name is picked and no folder is made.
  EXPECT_EQ(backup.FilePath(), "");
  EXPECT_FALSE(fake_.files.Exists(kBackups));
}

TEST_F(CleanBackupTest, ABackupThatCannotBeWrittenOrReadWholeRefuses) {
  fake_.registry.SetString(kHkcu, "Software\\Ad", "V", "x");
  fake_.registry.SetString(kHkcu, "Software\\Ad\\Sub", "W", "y");
  fake_.files.AddFile("C:\\Ext\\a.xpi", "zip");
  struct Case {
    const char* what;
    std::function<void(FakePlatform&)> fault;
  };
  // Any one of these faults alone must fail the whole key tree save, including enumeration that
  // stops partway and a subkey that cannot be opened.
  const Case cases[] = {
      {"backup file unwritable", [](FakePlatform& f) { f.files.FailWrites(kFirstBackup); }},
      {"backups folder cannot be made", [](FakePlatform& f) { f.files.FailCreateDirectory(kBackups); }},
      {"subkeys listed part way",
       [](FakePlatform& f) { f.registry.FailSubkeyEnumerationAfter(kHkcu, "Software\\Ad", 0); }},
      {"values listed part way",
       [](FakePlatform& f) { f.registry.FailValueEnumerationAfter(kHkcu, "Software\\Ad\\Sub", 0); }},
      {"subkey cannot be opened", [](FakePlatform& f) { f.registry.DenyAllAccess(kHkcu, "Software\\Ad\\Sub"); }},
  };
  for (const auto& c : cases) {
    c.fault(fake_);
    CleanBackup backup = MakeBackup();
    backup.Begin();
    // A partial tree is not kept: the save fails and no file path is recorded.
    EXPECT_FALSE(backup.SaveKeyTree(kHkcu, RegistryView::k64, "Software\\Ad")) << c.what;
    EXPECT_EQ(backup.FilePath(), "") << c.what;
    fake_.registry.ClearFaults();
    fake_.files.ClearFaults();
    // Faults and the backups folder are cleared so that each case starts from the same state.
    fake_.files.Remove(kBackups);
  }
  // A value of a key that cannot be read, and an unreadable add-on file.
  fake_.registry.DenyAllAccess(kHkcu, "Software\\Ad");
  fake_.files.MakeUnreadable("C:\\Ext\\a.xpi");
  CleanBackup backup = MakeBackup();
  backup.Begin();
  // A value of an unreadable key is not treated as already gone; the save returns false.
  EXPECT_FALSE(backup.SaveValue(kHkcu, RegistryView::k64, "Software\\Ad", "V"));
  EXPECT_FALSE(backup.SaveFile("C:\\Ext\\a.xpi"));

  // A failed save takes nothing of itself into the next one.
  fake_.registry.ClearFaults();
  fake_.files.ClearFaults();
  // The first write fails, so the backup holds only whatever the next save adds.
  fake_.files.FailWrites(kFirstBackup);
  EXPECT_FALSE(backup.SaveValue(kHkcu, RegistryView::k64, "Software\\Ad", "V"));
  fake_.files.ClearFaults();
  // The next save writes the file with only its own value; the failed V entry is not carried over.
  ASSERT_TRUE(backup.SaveValue(kHkcu, RegistryView::k64, "Software\\Ad\\Sub", "W"));
  EXPECT_EQ(BackupText(backup.FilePath()).find("\"V\""), std::string::npos);
}

TEST_F(CleanBackupTest, AddonFilesAndFoldersAreCopiedBesideTheRegFile) {
  fake_.files.AddFile("C:\\Profile\\ext\\abc\\1.0\\manifest.json", "{}");
  fake_.files.AddFile("C:\\Profile\\ext\\abc\\1.0\\js\\bg.js", std::string("a\0b", 3));
  fake_.files.AddFolder("C:\\Profile\\ext\\abc\\empty");
  fake_.files.AddFile("C:\\Firefox\\extensions\\ad@x.xpi", "PK");
  CleanBackup backup = MakeBackup();
  backup.Begin();
  ASSERT_TRUE(backup.SaveFolder("C:\\Profile\\ext\\abc"));
  ASSERT_TRUE(backup.SaveFile("C:\\Firefox\\extensions\\ad@x.xpi"));
  // Copies go into a folder named after the .reg file with files appended, one numbered subfolder
  // per saved item in save order.
  const std::string files = std::string(kBackups) + "\\Clean 2026-12-09 23-55-48 files";
  EXPECT_EQ(fake_.files.ReadText(files + "\\1\\abc\\1.0\\js\\bg.js"), std::string("a\0b", 3));
  // Empty folders are copied as folders too.
  EXPECT_TRUE(fake_.files.DirectoryExists(files + "\\1\\abc\\empty"));
  EXPECT_EQ(fake_.files.ReadText(files + "\\2\\ad@x.xpi"), "PK");
  // The backup parses as a .reg file. Its comments record each original path and its copy relative
  // to the backups folder, escaped as in .reg strings.
  const Result<RegFile> file = ParseRegFile(fake_.files.ReadText(backup.FilePath()));
  ASSERT_TRUE(file.ok()) << file.error();
  EXPECT_EQ(file->comments,
            (std::vector<std::string>{
                "folder \"C:\\\\Profile\\\\ext\\\\abc\" saved as \"Clean 2026-12-09 23-55-48 files\\\\1\\\\abc\"",
                "file \"C:\\\\Firefox\\\\extensions\\\\ad@x.xpi\" saved as "
                "\"Clean 2026-12-09 23-55-48 files\\\\2\\\\ad@x.xpi\""}));

  // A file of the folder that cannot be read refuses the whole folder.
  fake_.files.MakeUnreadable("C:\\Profile\\ext\\abc\\1.0\\js\\bg.js");
  // One unreadable file makes the whole folder save fail.
  EXPECT_FALSE(backup.SaveFolder("C:\\Profile\\ext\\abc"));
}

}  // namespace
}  // namespace veltrane
