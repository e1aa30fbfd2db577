#include "platform/win32/processes_win32.h"

#include "platform/win32/windows_win32.h"

#include <psapi.h>
#include <shellapi.h>
#include <tlhelp32.h>

#include <string>
#include <vector>

#include "platform/win32/unique_handle_win32.h"
#include "platform/win32/wide_text_win32.h"

namespace veltrane {
namespace {

// Room for image paths longer than MAX_PATH.
constexpr DWORD kImagePathLength = 32768;
// How long Terminate waits for the ended process to be gone.
constexpr DWORD kTerminateWaitMilliseconds = 5000;

void SetError(ProcessError* error, ProcessError value) {
  if (error != nullptr) *error = value;
}

// OpenProcess fails with ERROR_INVALID_PARAMETER for an id that no process
// has (any more).
ProcessError OpenErrorOf(DWORD code) {
  switch (code) {
    case ERROR_INVALID_PARAMETER: return ProcessError::kGone;
    case ERROR_ACCESS_DENIED: return ProcessError::kAccessDenied;
    default: return ProcessError::kOther;
  }
}

// A handle to a process that has exited but is still referenced opens
// fine; it is gone all the same.
bool HasExited(HANDLE process) {
  DWORD exitCode = 0;
  return GetExitCodeProcess(process, &exitCode) && exitCode != STILL_ACTIVE;
}

std::string ModuleFileName(HANDLE process) {
  std::wstring buffer(kImagePathLength, L'\0');
  const DWORD length = GetModuleFileNameExW(process, nullptr, buffer.data(), kImagePathLength);
  if (length == 0 || length >= kImagePathLength) return "";
  buffer.resize(length);
  return FromWide(buffer);
}

std::string FullImageName(HANDLE process) {
  std::wstring buffer(kImagePathLength, L'\0');
  DWORD length = kImagePathLength;
  if (!QueryFullProcessImageNameW(process, 0, buffer.data(), &length)) return "";
  buffer.resize(length);
  return FromWide(buffer);
}

bool IsFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Splits a command line into its program and its arguments the way
// CreateProcess reads it: a quoted program, or the shortest run of words
// that names an existing file (".exe" added when it has no extension).
void SplitCommandLine(const std::wstring& commandLine, std::wstring* program, std::wstring* arguments) {
  size_t start = commandLine.find_first_not_of(L' ');
  if (start == std::wstring::npos) start = commandLine.size();
  if (start < commandLine.size() && commandLine[start] == L'"') {
    const size_t close = commandLine.find(L'"', start + 1);
    *program = commandLine.substr(start + 1, close == std::wstring::npos ? std::wstring::npos : close - start - 1);
    *arguments = close == std::wstring::npos ? L"" : commandLine.substr(close + 1);
  } else {
    constexpr size_t npos = std::wstring::npos;
    size_t space = commandLine.find(L' ', start);
    for (size_t end = space;; end = commandLine.find(L' ', end + 1)) {
      const std::wstring candidate = commandLine.substr(start, end == npos ? npos : end - start);
      if (IsFile(candidate) || IsFile(candidate + L".exe")) {
        space = end;
        break;
      }
      if (end == npos) break;  // none names a file: the first word, as CreateProcess tries first
    }
    *program = commandLine.substr(start, space == std::wstring::npos ? std::wstring::npos : space - start);
    *arguments = space == std::wstring::npos ? L"" : commandLine.substr(space + 1);
  }
  const size_t first = arguments->find_first_not_of(L' ');
  *arguments = first == std::wstring::npos ? L"" : arguments->substr(first);
}

// The shell's "open" (with the consent prompt for a program that needs it).
bool ShellStart(const std::wstring& commandLine, ProcessError* error, uint32_t* processId) {
  std::wstring program;
  std::wstring arguments;
  SplitCommandLine(commandLine, &program, &arguments);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
  info.lpVerb = L"open";
  info.lpFile = program.c_str();
  info.lpParameters = arguments.empty() ? nullptr : arguments.c_str();
  info.nShow = SW_SHOW;
  if (!ShellExecuteExW(&info)) {
    const DWORD code = GetLastError();
    SetError(error, code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? ProcessError::kNotFound
                                                                                   : ProcessError::kOther);
    return false;
  }
  UniqueHandle process(info.hProcess);
  if (processId != nullptr && process) *processId = GetProcessId(process.Get());
  return true;
}

}  // namespace

std::optional<std::vector<ProcessEntry>> ProcessesWin32::Snapshot() {
  UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return std::nullopt;
  std::vector<ProcessEntry> entries;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry)) {
    entries.push_back(ProcessEntry{entry.th32ProcessID, entry.th32ParentProcessID, FromWide(entry.szExeFile)});
  }
  return entries;
}

std::string ProcessesWin32::ImagePath(uint32_t processId, ProcessError* error) {
  SetError(error, ProcessError::kNone);
  ProcessError openError = ProcessError::kNone;
  {
    UniqueHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
    if (process) {
      if (HasExited(process.Get())) {
        SetError(error, ProcessError::kGone);
        return "";
      }
      std::string path = ModuleFileName(process.Get());
      if (!path.empty()) return path;
    } else {
      openError = OpenErrorOf(GetLastError());
      if (openError == ProcessError::kGone) {
        SetError(error, ProcessError::kGone);
        return "";
      }
    }
  }
  // The main module could not be read (a 64-bit process seen from a 32-bit
  // one) or the process refused those rights (a protected process): its
  // image name is still there for limited query rights.
  UniqueHandle limited(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  if (!limited) {
    const ProcessError limitedError = OpenErrorOf(GetLastError());
    SetError(error, openError == ProcessError::kNone ? (limitedError == ProcessError::kGone ? limitedError
                                                                                           : ProcessError::kOther)
                                                     : limitedError);
    return "";
  }
  if (HasExited(limited.Get())) {
    SetError(error, ProcessError::kGone);
    return "";
  }
  std::string path = FullImageName(limited.Get());
  if (path.empty()) SetError(error, ProcessError::kOther);
  return path;
}

std::string FullImageNameWithLimitedQuery(uint32_t processId) {
  UniqueHandle limited(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  return limited ? FullImageName(limited.Get()) : "";
}

bool ProcessesWin32::Terminate(uint32_t processId, ProcessError* error) {
  SetError(error, ProcessError::kNone);
  UniqueHandle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId));
  const bool canWait = process.IsValid();
  if (!process) process.Reset(OpenProcess(PROCESS_TERMINATE, FALSE, processId));
  if (!process) {
    SetError(error, OpenErrorOf(GetLastError()));
    return false;
  }
  if (!TerminateProcess(process.Get(), 0)) {
    const DWORD code = GetLastError();
    // Ending a process that is already ending is refused with access denied.
    if (canWait && WaitForSingleObject(process.Get(), 0) == WAIT_OBJECT_0) {
      SetError(error, ProcessError::kGone);
    } else {
      SetError(error, code == ERROR_ACCESS_DENIED ? ProcessError::kAccessDenied : ProcessError::kOther);
    }
    return false;
  }
  if (canWait) WaitForSingleObject(process.Get(), kTerminateWaitMilliseconds);
  return true;
}

uint32_t ProcessesWin32::CurrentProcessId() { return GetCurrentProcessId(); }

bool ProcessesWin32::Start(std::string_view commandLine, ProcessError* error, uint32_t* processId) {
  SetError(error, ProcessError::kNone);
  if (processId != nullptr) *processId = 0;
  std::wstring wide = ToWide(commandLine);
  if (wide.empty() || wide.find(L'\0') != std::wstring::npos) {
    SetError(error, ProcessError::kNotFound);
    return false;
  }
  std::vector<wchar_t> buffer(wide.begin(), wide.end());  // CreateProcessW may write to it
  buffer.push_back(L'\0');
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  if (CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
    UniqueHandle process(info.hProcess);
    UniqueHandle thread(info.hThread);
    if (processId != nullptr) *processId = info.dwProcessId;
    return true;
  }
  const DWORD code = GetLastError();
  if (code == ERROR_ELEVATION_REQUIRED) return ShellStart(wide, error, processId);
  SetError(error, code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? ProcessError::kNotFound
                                                                                 : ProcessError::kOther);
  return false;
}

}  // namespace veltrane
