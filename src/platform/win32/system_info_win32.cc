/*
 * Reports facts about the running Windows: its version, the native processor architecture, the
 * Windows and system folders, the executable's own path, and folders named by CSIDL or by a fixed
 * list of known-folder names. Path answers come back as UTF-8 without trailing slashes, and an
 * empty string means the answer could not be had. ReadGrowing and ModuleFilePath both retry with
 * larger buffers up to kLongPathLength. Version prefers RtlGetVersion and falls back to
 * GetVersionExW.
 */
#include "platform/win32/system_info_win32.h"

#include "platform/win32/windows_win32.h"

#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <array>

#include "base/text.h"
#include "platform/win32/id_list_path_win32.h"
#include "platform/win32/unique_handle_win32.h"
#include "platform/win32/wide_text_win32.h"

namespace veltrane {
namespace {

// Longest path the wide APIs can return.
constexpr DWORD kLongPathLength = 32768;

using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOEXW*);

// Strips every trailing slash of either kind, so a root such as "C:\" comes back as "C:".
std::string WithoutTrailingBackslash(std::wstring path) {
  while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
  return FromWide(path);
}

// Calls fill(buffer, size) -> length, growing the buffer while the answer
// does not fit (both conventions: length >= size, or the needed size).
template <typename Fill>
std::wstring ReadGrowing(Fill fill) {
  // Sizes tried double from MAX_PATH (260, 520, ... 16640); the next step, 33280, exceeds
  // kLongPathLength, so an answer that does not fit in 16640 gives an empty string.
  std::wstring buffer(MAX_PATH, L'\0');
  while (buffer.size() <= kLongPathLength) {
    const DWORD length = fill(buffer.data(), static_cast<DWORD>(buffer.size()));
    // Zero is these APIs' failure signal and gives an empty string.
    if (length == 0) return {};
    if (length < buffer.size()) {
      buffer.resize(length);
      return buffer;
    }
    // Doubling alone may fall short of a reported need, so the need plus one for the terminator is
    // taken when larger: size 260 with 300 needed grows to 520, with 600 needed to 601.
    buffer.resize(std::max<size_t>(buffer.size() * 2, length + 1));
  }
  return {};
}

bool QueryTrueVersion(OSVERSIONINFOEXW* info) {
  // ntdll is loaded in every Win32 process, so a module handle is enough and no library reference
  // is taken.
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  if (ntdll == nullptr) return false;
  const FARPROC proc = GetProcAddress(ntdll, "RtlGetVersion");
  if (proc == nullptr) return false;
  // Through the generic function type, which converts to any other.
  const auto rtlGetVersion =
      reinterpret_cast<RtlGetVersionFunction>(reinterpret_cast<void (*)()>(proc));
  // RtlGetVersion returns an NTSTATUS, where zero is success.
  return rtlGetVersion(info) == 0;
}

bool QueryShimmedVersion(OSVERSIONINFOEXW* info) {
#ifdef _MSC_VER
#pragma warning(suppress : 4996)  // deprecated: kept only as the fallback
#endif
  // Unlike RtlGetVersion, this call may report a compatibility-adjusted version rather than the
  // true one.
  return GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(info)) != FALSE;
}

// One entry of KnownFolder's lookup table: a name callers pass and the known-folder id it maps to.
struct NamedFolder {
  const char* name;
  const KNOWNFOLDERID* id;
};

}  // namespace

std::optional<OsVersion> SystemInfoWin32::Version() {
  OSVERSIONINFOEXW info{};
  info.dwOSVersionInfoSize = sizeof(info);
  if (!QueryTrueVersion(&info)) {
    // The struct is cleared and its size set again so no field from the failed call leaks into the
    // fallback's answer.
    info = OSVERSIONINFOEXW{};
    info.dwOSVersionInfoSize = sizeof(info);
    if (!QueryShimmedVersion(&info)) return std::nullopt;
  }
  OsVersion version;
  version.platformId = info.dwPlatformId;
  version.major = info.dwMajorVersion;
  version.minor = info.dwMinorVersion;
  version.build = info.dwBuildNumber;
  const std::wstring_view servicePack(info.szCSDVersion);
  version.servicePack = FromWide(servicePack.substr(0, servicePack.find(L'\0')));
  version.productType = info.wProductType;
  return version;
}

uint16_t SystemInfoWin32::NativeProcessorArchitecture() {
  SYSTEM_INFO info{};
  // GetNativeSystemInfo gives the machine's architecture even to a 32-bit process under WOW64,
  // where GetSystemInfo would report the emulated one.
  GetNativeSystemInfo(&info);
  return info.wProcessorArchitecture;
}

std::string SystemInfoWin32::WindowsFolder() {
  return WithoutTrailingBackslash(
      ReadGrowing([](wchar_t* buffer, DWORD size) { return GetWindowsDirectoryW(buffer, size); }));
}

std::string SystemInfoWin32::SystemFolder() {
  return WithoutTrailingBackslash(
      ReadGrowing([](wchar_t* buffer, DWORD size) { return GetSystemDirectoryW(buffer, size); }));
}

std::string SystemInfoWin32::ModuleFilePath() {
  // GetModuleFileNameW truncates silently: a full buffer means "grow".
  std::wstring buffer(MAX_PATH, L'\0');
  while (buffer.size() <= kLongPathLength) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) {
      buffer.resize(length);
      return FromWide(buffer);
    }
    // GetModuleFileNameW reports no needed size, so the buffer only doubles; as in ReadGrowing, a
    // path that does not fit in 16640 gives an empty string.
    buffer.resize(buffer.size() * 2);
  }
  return {};
}

std::string SystemInfoWin32::SpecialFolder(int csidl) {
  UniqueCoTaskMem<ITEMIDLIST> idList;
  // The id list is turned into a path through PathFromIdList; a failed call or a null list gives
  // an empty string.
  if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, idList.Receive())) || !idList) return {};
  return WithoutTrailingBackslash(PathFromIdList(idList.Get()));
}

std::string SystemInfoWin32::KnownFolder(std::string_view name) {
  // Searched front to back; a name not in the table gives an empty string.
  static constexpr std::array<NamedFolder, 20> kFolders = {{
      {"Downloads", &FOLDERID_Downloads},
      {"LocalAppDataLow", &FOLDERID_LocalAppDataLow},
      {"PublicDownloads", &FOLDERID_PublicDownloads},
      {"UserProfiles", &FOLDERID_UserProfiles},
      {"ProgramFilesX64", &FOLDERID_ProgramFilesX64},
      {"Public", &FOLDERID_Public},
      {"SavedGames", &FOLDERID_SavedGames},
      {"Links", &FOLDERID_Links},
      {"Contacts", &FOLDERID_Contacts},
      {"SavedSearches", &FOLDERID_SavedSearches},
      {"OneDrive", &FOLDERID_SkyDrive},
      {"Objects3D", &FOLDERID_Objects3D},
      {"Libraries", &FOLDERID_Libraries},
      {"PublicLibraries", &FOLDERID_PublicLibraries},
      {"QuickLaunch", &FOLDERID_QuickLaunch},
      {"CameraRoll", &FOLDERID_CameraRoll},
      {"SavedPictures", &FOLDERID_SavedPictures},
      {"Screenshots", &FOLDERID_Screenshots},
      {"UserProgramFiles", &FOLDERID_UserProgramFiles},
      {"ProgramFilesCommonX64", &FOLDERID_ProgramFilesCommonX64},
  }};
  for (const NamedFolder& folder : kFolders) {
    // Names compare case-insensitively, so "downloads" finds the Downloads entry.
    if (!EqualsIgnoreCase(name, folder.name)) continue;
    UniqueCoTaskMem<wchar_t> path;
    // The path also when the folder has not been made yet.
    if (FAILED(SHGetKnownFolderPath(*folder.id, KF_FLAG_DONT_VERIFY, nullptr, path.Receive())) ||
        !path) {
      return {};
    }
    return WithoutTrailingBackslash(path.Get());
  }
  return {};
}

}  // namespace veltrane
