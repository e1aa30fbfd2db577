// Backups of a clean against the real registry and file system: keys of both
// views saved, deleted, then put back by the registry editor itself and by
// the restore, compared value by value (type and bytes).
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/clock_win32.h"
#include "platform/win32/file_system_win32.h"
#include "platform/win32/registry_win32.h"
#include "platform/win32/windows_win32.h"
#include "platform/win32/wide_text_win32.h"
#include "removal/backup_restore.h"
#include "removal/clean_backup.h"
#include "removal/file_tree_copy.h"
#include "win32/scratch_win32.h"

namespace veltrane {
namespace {

constexpr RegistryRoot kHklm = RegistryRoot::kLocalMachine;
constexpr RegistryRoot kHkcu = RegistryRoot::kCurrentUser;

// Registry string data as raw bytes: the UTF-16 code units plus two zero bytes for the terminator.
// With two-byte wchar_t on Windows, L"ab" gives 4 + 2 = 6 bytes.
std::string Utf16Text(std::wstring_view text) {
  std::string bytes(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
  return bytes + std::string(2, '\0');
}

// Every key below path with its values, as one comparable text.
std::string Dump(Registry& registry, RegistryRoot root, const std::string& path, RegistryView view) {
  auto key = registry.OpenKey(root, path, RegistryAccess::kRead, view);
  // Placeholders instead of a failure, so a missing or unreadable key still gives text that
  // compares unequal to a full dump.
  if (key == nullptr) return "<missing " + path + ">";
  const auto values = key->ReadRawValues();
  const auto subkeys = key->ReadSubkeyNames();
  if (!values || !subkeys) return "<unreadable " + path + ">";
  std::string out = "[" + path + "]\n";
  for (const auto& value : *values) {
    // Each value gives its name, numeric type and raw bytes, so type and every byte, zero bytes
    // included, take part in the comparison.
    out += value.name + "|" + std::to_string(static_cast<uint32_t>(value.type)) + "|" + value.bytes + "\n";
  }
  // Depth first: each subkey's dump follows its parent's values, in the order ReadSubkeyNames
  // returns.
  for (const auto& subkey : *subkeys) out += Dump(registry, root, path + "\\" + subkey, view);
  return out;
}

// Runs a program and waits for it; its exit code.
DWORD RunAndWait(std::wstring commandLine) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // The command line is taken by value because CreateProcessW may write into its buffer, and
  // data() of the copy gives a writable one.
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    // A program that cannot start reports the all-ones code, distinct from the 0 the test
    // requires.
    return static_cast<DWORD>(-1);
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

class BackupWin32Test : public ::testing::Test {
 protected:
  // A unique key name keeps runs apart. The destructor removes the key from both views, whatever a
  // test left behind.
  BackupWin32Test() : machinePath_("SOFTWARE\\VeltraneBackupTest-" + UniqueSuffix()) {}
  ~BackupWin32Test() override {
    for (const auto view : {RegistryView::k32, RegistryView::k64}) registry_.DeleteKeyTree(kHklm, machinePath_, view);
  }

  void Seed(RegistryRoot root, const std::string& path, RegistryView view, const std::string& mark) {
    auto key = registry_.CreateKey(root, path, view);
    ASSERT_NE(key, nullptr);
    // Covers the default value and names and data with quotes, backslashes, the characters ; -> =
    // ] and non-ASCII text. It also holds one value of each type, so any escaping slip or type
    // loss in the backup shows in the dump.
    const RawRegistryValue values[] = {
        {"", RegistryValueType::kString, Utf16Text(L"")},
        {"View", RegistryValueType::kString, Utf16Text(ToWide(mark))},
        {"Quoted \"x\" \\ ; -> = ]", RegistryValueType::kString, Utf16Text(L"\"C:\\Pro\\a.exe\" -q \u00e9\u65e5")},
        {"Expand", RegistryValueType::kExpandString, Utf16Text(L"%TEMP%\\x")},
        {"Multi", RegistryValueType::kMultiString, Utf16Text(std::wstring(L"a\0\0b\0", 5))},
        {"Bin", RegistryValueType::kBinary, std::string(100, '\0') + "\x01"},
        {"Dword", RegistryValueType::kDword, std::string("\x01\0\0\x80", 4)},
        {"Qword", RegistryValueType::kQword, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8)},
        {"None", RegistryValueType::kNone, std::string("\0", 1)},
    };
    for (const auto& v : values) ASSERT_TRUE(key->WriteRawValue(v.name, v.type, v.bytes)) << v.name;
    // A subkey whose name has the same special characters, and below it an empty key, which must
    // also be recreated.
    ASSERT_TRUE(registry_.CreateKey(root, path + "\\Sub; -> ]", view)->WriteString("In", mark));
    ASSERT_NE(registry_.CreateKey(root, path + "\\Sub; -> ]\\Empty", view), nullptr);
  }

  RegistryWin32 registry_;
  FileSystemWin32 files_;
  ClockWin32 clock_;
  ScratchFolder folder_;
  ScratchKey userKey_;
  std::string machinePath_;
};

TEST_F(BackupWin32Test, TheRegistryEditorAndTheRestoreBothPutBothViewsBackExactly) {
  Seed(kHklm, machinePath_, RegistryView::k32, "32-bit view");
  Seed(kHklm, machinePath_, RegistryView::k64, "64-bit view");
  Seed(kHkcu, userKey_.Path(), RegistryView::kDefault, "user");
  const std::string before32 = Dump(registry_, kHklm, machinePath_, RegistryView::k32);
  const std::string before64 = Dump(registry_, kHklm, machinePath_, RegistryView::k64);
  const std::string beforeUser = Dump(registry_, kHkcu, userKey_.Path(), RegistryView::kDefault);
  // The two views must hold different data, or mixing them up would go unnoticed.
  ASSERT_NE(before32, before64);

  CleanBackup backup(registry_, files_, clock_, folder_ / "Backups");
  backup.Begin();
  // Each tree is saved before it is deleted, and afterwards the 32-bit view's key must be gone.
  const auto deleteAll = [&](CleanBackup& backup) {
    for (const auto view : {RegistryView::k32, RegistryView::k64}) {
      ASSERT_TRUE(backup.SaveKeyTree(kHklm, view, machinePath_));
      ASSERT_TRUE(registry_.DeleteKeyTree(kHklm, machinePath_, view));
    }
    ASSERT_TRUE(backup.SaveKeyTree(kHkcu, RegistryView::kDefault, userKey_.Path()));
    ASSERT_TRUE(registry_.DeleteKeyTree(kHkcu, userKey_.Path()));
    ASSERT_EQ(registry_.OpenKey(kHklm, machinePath_, RegistryAccess::kRead, RegistryView::k32), nullptr);
  };
  deleteAll(backup);
  const std::string file = backup.FilePath();
  ASSERT_FALSE(file.empty());
  const std::string text = *files_.ReadFile(file);
  // The backup is UTF-16 text that writes the 32-bit view's keys under the Wow6432Node path, so
  // importing it lands them in that view.
  EXPECT_NE(text.find(std::string("W\0o\0w\0" "6\0" "4\0" "3\0" "2\0N\0o\0d\0e\0", 22)), std::string::npos);

  // The registry editor takes the file as it is.
  // The editor of the Windows folder is the 64-bit one on 64-bit Windows (the
  // one Explorer opens .reg files with), also for a 32-bit test program.
  wchar_t windows[MAX_PATH + 1] = {};
  ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH + 1), 0u);
  // /s makes the editor import without asking.
  std::wstring command = L"\"" + std::wstring(windows) + L"\\regedit.exe\" /s \"" + ToWide(file) + L"\"";
  BOOL wow64 = FALSE;
  if (IsWow64Process(GetCurrentProcess(), &wow64) && wow64) {
    // A 32-bit program reaches the 64-bit editor through a 64-bit shell.
    command = L"\"" + std::wstring(windows) + L"\\Sysnative\\cmd.exe\" /c \"" + command + L"\"";
  }
  ASSERT_EQ(RunAndWait(command), 0u);
  EXPECT_EQ(Dump(registry_, kHklm, machinePath_, RegistryView::k32), before32);
  EXPECT_EQ(Dump(registry_, kHklm, machinePath_, RegistryView::k64), before64);
  EXPECT_EQ(Dump(registry_, kHkcu, userKey_.Path(), RegistryView::kDefault), beforeUser);

  // And so does the restore, from a second backup of the same.
  CleanBackup second(registry_, files_, clock_, folder_ / "Backups");
  second.Begin();
  deleteAll(second);
  // A new backup file, so this restore reads only the second save.
  ASSERT_NE(second.FilePath(), file);
  const Result<RestoreOutcome> outcome = RestoreBackup(registry_, files_, second.FilePath());
  ASSERT_TRUE(outcome.ok()) << outcome.error();
  EXPECT_EQ(outcome->failed, 0);
  // Nothing conflicted, since every tree had been deleted before the restore.
  EXPECT_EQ(outcome->existing, 0);
  EXPECT_EQ(Dump(registry_, kHklm, machinePath_, RegistryView::k32), before32);
  EXPECT_EQ(Dump(registry_, kHklm, machinePath_, RegistryView::k64), before64);
  EXPECT_EQ(Dump(registry_, kHkcu, userKey_.Path(), RegistryView::kDefault), beforeUser);

  // A second restore overwrites nothing.
  const Result<RestoreOutcome> again = RestoreBackup(registry_, files_, second.FilePath());
  ASSERT_TRUE(again.ok());
  // Restoring over the restored keys counts them as existing and restores none.
  EXPECT_EQ(again->restored, 0);
  EXPECT_GT(again->existing, 0);
}

TEST_F(BackupWin32Test, AddonFilesAreCopiedAndComeBack) {
  const std::string extension = folder_ / "Profile\\Extensions\\abcdef";
  ASSERT_TRUE(CreateFolderPath(files_, extension + "\\1.0"));
  ASSERT_TRUE(files_.WriteFile(extension + "\\1.0\\manifest.json", "{\"name\":\"x\"}"));
  // Binary content with a zero byte checks that files are copied byte for byte.
  ASSERT_TRUE(files_.WriteFile(folder_ / "ad@x.xpi", std::string("PK\0\x03", 4)));

  CleanBackup backup(registry_, files_, clock_, folder_ / "Backups");
  backup.Begin();
  ASSERT_TRUE(backup.SaveFolder(extension));
  ASSERT_TRUE(backup.SaveFile(folder_ / "ad@x.xpi"));
  // Deletes the whole profile folder, not just the saved extension.
  RemoveTreeW(ToWide(folder_ / "Profile"));
  ASSERT_TRUE(files_.DeleteFile(folder_ / "ad@x.xpi"));

  const Result<RestoreOutcome> outcome = RestoreBackup(registry_, files_, backup.FilePath());
  ASSERT_TRUE(outcome.ok()) << outcome.error();
  // Both saved items come back with their contents unchanged.
  EXPECT_EQ(outcome->restored, 2);
  EXPECT_EQ(files_.ReadFile(extension + "\\1.0\\manifest.json"), "{\"name\":\"x\"}");
  EXPECT_EQ(files_.ReadFile(folder_ / "ad@x.xpi"), std::string("PK\0\x03", 4));
}

}  // namespace
}  // namespace veltrane
