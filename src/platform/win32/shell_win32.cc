/*
 * Wraps three shell services: opening a document with its associated program, resolving a shell
 * link to its target, and moving a path or a folder's contents to the Recycle Bin. Each method
 * makes a ComApartment for its own duration before touching the shell. TryRecycle turns a path or
 * pattern into a list of full item paths and hands them to RecycleItems; RecycleToBin only maps
 * that result to a bool.
 */
#include "platform/win32/shell_win32.h"

#include "platform/win32/windows_win32.h"

#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/com_apartment_win32.h"
#include "platform/win32/com_ptr_win32.h"
#include "platform/win32/id_list_path_win32.h"
#include "platform/win32/long_path_win32.h"
#include "platform/win32/path_checks_win32.h"
#include "platform/win32/recycle_bin_win32.h"
#include "platform/win32/unique_handle_win32.h"
#include "platform/win32/wide_text_win32.h"

namespace veltrane {
namespace {

// FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_NOERRORUI |
// FOF_ALLOWUNDO: no dialog of any kind, into the Recycle Bin.
constexpr FILEOP_FLAGS kRecycleFlags = 0x654;
// The static_assert ties the literal to the named flags, so a change to either side fails the
// build.
static_assert(kRecycleFlags == (FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR |
                                FOF_NOERRORUI | FOF_ALLOWUNDO));

// Room for targets longer than MAX_PATH.
constexpr int kLinkTargetLength = 32768;

// GetPath may answer from the link's 8-bit copy of the location, where
// characters outside the code page have become "?", which no real path
// holds (past an extended "\\?\" prefix).
bool LostCharacters(std::wstring_view path) {
  // The prefix itself holds a '?', so it is dropped first: "\\?\C:\a" is checked as "C:\a" and
  // gives false.
  if (path.rfind(L"\\\\?\\", 0) == 0) path.remove_prefix(4);
  return path.find(L'?') != std::wstring_view::npos;
}

}  // namespace

bool ShellWin32::OpenDocument(std::string_view path) {
  // An embedded NUL would end the wide string early and open a shorter path, so such input is
  // refused along with empty input.
  if (path.empty() || path.find('\0') != std::string_view::npos) return false;
  const ComApartment apartment;
  const std::wstring widePath = ToWide(path);
  const HINSTANCE result =
      ShellExecuteW(nullptr, L"open", widePath.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  // ShellExecuteW reports success with a value above 32; anything at or below is an error code.
  return reinterpret_cast<INT_PTR>(result) > 32;
}

std::string ShellWin32::ResolveShortcut(std::string_view linkPath) {
  const std::optional<std::wstring> widePath = ToWin32Path(linkPath);
  if (!widePath) return {};
  const ComApartment apartment;
  if (!apartment.IsUsable()) return {};
  ComPtr<IShellLinkW> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              link.ReceiveVoid()))) {
    return {};
  }
  const ComPtr<IPersistFile> file = link.As<IPersistFile>(IID_IPersistFile);
  // The link object is loaded through its IPersistFile; a failed query or a failed load gives an
  // empty result.
  if (!file || FAILED(file->Load(widePath->c_str(), STGM_READ))) return {};
  std::wstring target(kLinkTargetLength, L'\0');
  // Any result other than S_OK, including S_FALSE for a link that has no file path, gives an empty
  // string.
  if (link->GetPath(target.data(), kLinkTargetLength, nullptr, SLGP_UNCPRIORITY) != S_OK) return {};
  // The buffer was sized to kLinkTargetLength; cutting at the first NUL leaves just the path.
  target.resize(target.find(L'\0'));
  if (LostCharacters(target)) {
    // The item-id list of the link keeps the path in full.
    UniqueCoTaskMem<ITEMIDLIST> idList;
    if (SUCCEEDED(link->GetIDList(idList.Receive()))) {
      std::wstring fromIdList = PathFromIdList(idList.Get());
      // An empty answer from the id list keeps the GetPath text rather than losing the target
      // altogether.
      if (!fromIdList.empty()) target = std::move(fromIdList);
    }
  }
  return FromWide(target);
}

// The same move as TryRecycle, so that nothing the bin refuses is ever
// deleted for good by this call either.
bool ShellWin32::RecycleToBin(std::string_view pathOrPattern) {
  return TryRecycle(pathOrPattern) == PlatformError::kNone;
}

PlatformError ShellWin32::TryRecycle(std::string_view pathOrPattern) {
  // Anything IsFullPathBelowRoot rejects is refused before COM or the file system is touched.
  if (!IsFullPathBelowRoot(pathOrPattern)) return PlatformError::kOther;
  const ComApartment apartment;
  std::wstring from = ToWide(pathOrPattern);
  std::replace(from.begin(), from.end(), L'/', L'\\');
  std::vector<std::wstring> items;
  // Both "X:\dir\*.*" and "X:\dir\*" mean the folder's contents, not the folder itself.
  const bool contents = from.ends_with(L"\\*.*") || from.ends_with(L"\\*");
  if (contents) {
    // Keeps the folder with its trailing backslash: "C:\Temp\*.*" gives "C:\Temp\", which is then
    // searched as "C:\Temp\*".
    const std::wstring folder = from.substr(0, from.rfind(L'\\') + 1);
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return PlatformError::kNotFound;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return PlatformError::kOther;
    WIN32_FIND_DATAW data;
    UniqueFindHandle find(FindFirstFileExW((folder + L"*").c_str(), FindExInfoBasic, &data,
                                           FindExSearchNameMatch, nullptr, 0));
    if (!find.IsValid()) {
      // A search that finds nothing counts as nothing to recycle; any other failure is reported as
      // access denied.
      return GetLastError() == ERROR_FILE_NOT_FOUND ? PlatformError::kNone : PlatformError::kAccessDenied;
    }
    do {
      const std::wstring_view name = data.cFileName;
      // The "." and ".." entries are skipped, so only real children are listed, each by its full
      // path.
      if (name != L"." && name != L"..") items.push_back(folder + std::wstring(name));
    } while (FindNextFileW(find.Get(), &data));
  } else {
    while (from.size() > 3 && from.back() == L'\\') from.pop_back();
    // Trailing backslashes were trimmed just above but never below three characters, so
    // "C:\Temp\\" becomes "C:\Temp" while "C:\" stays whole; a missing file or path gives
    // kNotFound.
    if (GetFileAttributesW(from.c_str()) == INVALID_FILE_ATTRIBUTES) {
      const DWORD error = GetLastError();
      return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? PlatformError::kNotFound
                                                                            : PlatformError::kOther;
    }
    items.push_back(from);
  }
  return RecycleItems(items, from);
}

}  // namespace veltrane
