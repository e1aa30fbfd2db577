// The platform contracts run against the real Win32 layer.
#include <memory>

#include "contract/file_system_contract.h"
#include "contract/processes_contract.h"
#include "contract/registry_contract.h"
#include "platform/win32/file_system_win32.h"
#include "platform/win32/processes_win32.h"
#include "platform/win32/registry_win32.h"
#include "platform/win32/windows_win32.h"
#include "platform/win32/wide_text_win32.h"
#include "win32/scratch_win32.h"

namespace veltrane {
namespace {

// Parent key under HKEY_CURRENT_USER; each scratch gets its own uniquely named child below it.
constexpr char kContractParent[] = "Software\\VeltraneContract";

// Stores data as the contract describes it: text as UTF-16 with its NUL,
// multi-strings with the closing empty line, anything else as raw bytes.
bool WriteTypedValue(const std::string& keyPath, std::string_view name, RegistryValueType type,
                     std::string_view data) {
  HKEY key = nullptr;
  // RegCreateKeyExW opens the key or creates it together with any missing parents, so a nested
  // relative path needs no earlier writes.
  if (RegCreateKeyExW(HKEY_CURRENT_USER, ToWide(keyPath).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                      nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  std::string bytes;
  if (type == RegistryValueType::kString || type == RegistryValueType::kExpandString ||
      type == RegistryValueType::kMultiString) {
    // Text types become UTF-16 plus one closing NUL, so "ab" is three wchar_t or six bytes; a
    // multi-string's data must already end each line with NUL for this one to close the list.
    std::wstring text = ToWide(data);
    text.push_back(L'\0');
    bytes.assign(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
  } else {
    bytes.assign(data);
  }
  const bool written =
      RegSetValueExW(key, ToWide(name).c_str(), 0, static_cast<DWORD>(type),
                     reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size())) ==
      ERROR_SUCCESS;
  // The key is closed whether or not the write succeeded.
  RegCloseKey(key);
  return written;
}

RegistryScratch MakeWin32RegistryScratch() {
  RegistryScratch scratch;
  scratch.registry = std::make_shared<RegistryWin32>();
  scratch.keyPath = std::string(kContractParent) + "\\" + UniqueSuffix();
  // The path is captured by value so the callback outlives the local scratch; an empty relative
  // path writes to the scratch key itself.
  scratch.writeValue = [path = scratch.keyPath](std::string_view relative, std::string_view name,
                                                RegistryValueType type, std::string_view data) {
    return WriteTypedValue(relative.empty() ? path : path + "\\" + std::string(relative), name, type,
                           data);
  };
  // Cleanup names the shared parent key, not this scratch's keyPath.
  scratch.cleanup = [] { RegDeleteKeyW(HKEY_CURRENT_USER, ToWide(kContractParent).c_str()); };
  return scratch;
}

FileSystemScratch MakeWin32FileSystemScratch() {
  auto folder = std::make_shared<ScratchFolder>();
  // Once the local pointer goes, only the cleanup lambda holds the folder, so it lives until
  // cleanup resets that copy.
  return FileSystemScratch{std::make_shared<FileSystemWin32>(), folder->Path(),
                           [folder]() mutable { folder.reset(); }};
}

// The helper program is built beside the test program.
std::string BesideTestProgram(std::string_view name) {
  // 32768 wide characters covers the longest Win32 path; the string is cut to the length
  // GetModuleFileNameW reports.
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  // Keeps the folder up to and including its last backslash, then appends the name.
  return FromWide(path.substr(0, path.find_last_of(L'\\') + 1)) + std::string(name);
}

ProcessesScratch MakeWin32ProcessesScratch() {
  // The second path names a program that is not there; no cleanup is needed.
  return ProcessesScratch{std::make_shared<ProcessesWin32>(), BesideTestProgram("veltrane_test_helper.exe"),
                          BesideTestProgram("no_such_program_here.exe"), nullptr};
}

INSTANTIATE_TEST_SUITE_P(Win32, ProcessesContractTest,
                         ::testing::Values(ProcessesContractFactory{"Win32", MakeWin32ProcessesScratch}),
                         ProcessesContractName);

INSTANTIATE_TEST_SUITE_P(Win32, RegistryContractTest,
                         ::testing::Values(RegistryContractFactory{"Win32", MakeWin32RegistryScratch}),
                         RegistryContractName);

INSTANTIATE_TEST_SUITE_P(Win32, FileSystemContractTest,
                         ::testing::Values(FileSystemContractFactory{"Win32", MakeWin32FileSystemScratch}),
                         FileSystemContractName);

}  // namespace
}  // namespace veltrane
