/*
 * Implements the file system port over the wide Win32 file calls, converting each path with
 * ToWin32Path first and treating a path that cannot be converted as missing or as a failed
 * operation. Directory listings wrap a find handle and hand out the entry FindFirstFileExW already
 * returned before asking for more. Whole-file reads loop until end of file, and writes go to a
 * temporary file beside the target that is then moved over it.
 */
#include "platform/win32/file_system_win32.h"

#include "platform/win32/windows_win32.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "platform/win32/long_path_win32.h"
#include "platform/win32/unique_handle_win32.h"
#include "platform/win32/wide_text_win32.h"

namespace veltrane {
namespace {

// Reads and writes go in pieces that fit a DWORD count.
constexpr size_t kChunk = 1u << 24;

FileTime ToFileTime(const FILETIME& time) {
  // The two 32-bit halves form the 64-bit count of 100-nanosecond intervals that FILETIME holds.
  return FileTime{(static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime};
}

DirectoryEntry ToEntry(const WIN32_FIND_DATAW& data) {
  DirectoryEntry entry;
  entry.name = FromWide(data.cFileName);
  entry.attributes = data.dwFileAttributes;
  entry.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  entry.lastWrite = ToFileTime(data.ftLastWriteTime);
  return entry;
}

// Yields the first find result, then FindNextFileW results; once the search ends the handle is
// closed and every later Next returns the same final status.
class DirectoryListingWin32 final : public DirectoryListing {
 public:
  DirectoryListingWin32(UniqueFindHandle handle, const WIN32_FIND_DATAW& first)
      : handle_(std::move(handle)), pending_(first) {}

  ListingStatus Next(DirectoryEntry* entry) override {
    if (finished_) return finalStatus_;
    if (hasPending_) {
      hasPending_ = false;
      *entry = ToEntry(pending_);
      return ListingStatus::kEntry;
    }
    WIN32_FIND_DATAW data;
    if (FindNextFileW(handle_.Get(), &data)) {
      *entry = ToEntry(data);
      return ListingStatus::kEntry;
    }
    finished_ = true;
    // The error is read before Reset closes the handle, since the close could change the thread's
    // last error; only ERROR_NO_MORE_FILES counts as a normal end.
    finalStatus_ =
        GetLastError() == ERROR_NO_MORE_FILES ? ListingStatus::kNoMoreFiles : ListingStatus::kError;
    handle_.Reset();
    return finalStatus_;
  }

 private:
  UniqueFindHandle handle_;
  WIN32_FIND_DATAW pending_;
  bool hasPending_ = true;
  bool finished_ = false;
  ListingStatus finalStatus_ = ListingStatus::kNoMoreFiles;
};

DWORD AttributesOf(std::string_view path) {
  const std::optional<std::wstring> widePath = ToWin32Path(path);
  if (!widePath) return INVALID_FILE_ATTRIBUTES;
  return GetFileAttributesW(widePath->c_str());
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD piece = static_cast<DWORD>(std::min(bytes.size(), kChunk));
    DWORD written = 0;
    // A write that reports success with zero bytes ends with false so the loop cannot spin; a
    // partial write continues from where it stopped.
    if (!::WriteFile(file, bytes.data(), piece, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

}  // namespace

std::unique_ptr<DirectoryListing> FileSystemWin32::List(std::string_view pattern) {
  const std::optional<std::wstring> widePattern = ToWin32Path(pattern);
  if (!widePattern) return nullptr;
  WIN32_FIND_DATAW first;
  // No short names; larger reads of big folders.
  UniqueFindHandle handle(FindFirstFileExW(widePattern->c_str(), FindExInfoBasic, &first,
                                           FindExSearchNameMatch, nullptr,
                                           FIND_FIRST_EX_LARGE_FETCH));
  if (!handle) return nullptr;
  return std::make_unique<DirectoryListingWin32>(std::move(handle), first);
}

bool FileSystemWin32::FileExists(std::string_view path) {
  const DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool FileSystemWin32::DirectoryExists(std::string_view path) {
  const DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::optional<uint32_t> FileSystemWin32::Attributes(std::string_view path) {
  const DWORD attributes = AttributesOf(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  return attributes;
}

bool FileSystemWin32::CreateDirectory(std::string_view path) {
  const std::optional<std::wstring> widePath = ToWin32Path(path);
  if (!widePath) return false;
  if (CreateDirectoryW(widePath->c_str(), nullptr)) return true;
  // An existing folder counts as success, but a file already at the path does not.
  return GetLastError() == ERROR_ALREADY_EXISTS && DirectoryExists(path);
}

std::optional<std::string> FileSystemWin32::ReadFile(std::string_view path) {
  const std::optional<std::wstring> widePath = ToWin32Path(path);
  if (!widePath) return std::nullopt;
  // Sharing write and delete lets the file be read while other handles hold it open for those.
  UniqueHandle file(CreateFileW(widePath->c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) return std::nullopt;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0) return std::nullopt;
  // A file too big for memory is one that cannot be read.
  try {
    std::string bytes;
    // Capping the expected size at SIZE_MAX / 2 keeps the conversion within size_t.
    const size_t expected = static_cast<size_t>(std::min<ULONGLONG>(size.QuadPart, SIZE_MAX / 2));
    // Read to the end rather than trusting the size: the file may be growing.
    for (;;) {
      const size_t offset = bytes.size();
      // Each piece is the part still expected, at least 4096 and at most kChunk bytes: for a
      // 10000-byte file the first read asks for 10000, the second asks for 4096 and gets 0, which
      // ends the loop.
      const size_t piece = std::clamp<size_t>(expected > offset ? expected - offset : 0, 4096, kChunk);
      bytes.resize(offset + piece);
      DWORD read = 0;
      if (!::ReadFile(file.Get(), bytes.data() + offset, static_cast<DWORD>(piece), &read, nullptr)) {
        return std::nullopt;
      }
      // The buffer is cut back to what was read, so a short read leaves no padding behind.
      bytes.resize(offset + read);
      if (read == 0) return bytes;
    }
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

bool FileSystemWin32::WriteFile(std::string_view path, std::string_view bytes) {
  const std::optional<std::wstring> widePath = ToWin32Path(path);
  if (!widePath) return false;
  // A read-only file is not replaced, as CreateFile would not overwrite it
  // (MoveFileEx alone does on some systems).
  const DWORD attributes = GetFileAttributesW(widePath->c_str());
  // A folder at the path is refused too, before any temporary file is made.
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
    return false;
  }
  // The temporary sits beside the target so the move below stays within one folder.
  const std::wstring temporary = ToExtendedIfLong(ToWide(path) + L".veltrane-tmp");
  {
    // No sharing, and CREATE_ALWAYS overwrites a temporary left by an earlier failed attempt.
    UniqueHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    // The flush puts the bytes on disk before the move makes them the file's content.
    if (!WriteAll(file.Get(), bytes) || !FlushFileBuffers(file.Get())) {
      file.Reset();
      DeleteFileW(temporary.c_str());
      return false;
    }
  }
  // The handle's scope has ended, so the temporary is closed before it is moved; on failure it is
  // deleted and the target keeps its old content.
  if (MoveFileExW(temporary.c_str(), widePath->c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  DeleteFileW(temporary.c_str());
  return false;
}

bool FileSystemWin32::DeleteFile(std::string_view path) {
  const std::optional<std::wstring> widePath = ToWin32Path(path);
  // A path that cannot be converted gives false, the same as a failed delete.
  return widePath && DeleteFileW(widePath->c_str());
}

PlatformError FileSystemWin32::TryDeleteFile(std::string_view path) {
  const std::optional<std::wstring> widePath = ToWin32Path(path);
  // A path that cannot be converted is reported as kOther rather than kNotFound.
  if (!widePath) return PlatformError::kOther;
  if (DeleteFileW(widePath->c_str())) return PlatformError::kNone;
  const DWORD error = GetLastError();
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return PlatformError::kNotFound;
    case ERROR_ACCESS_DENIED: {
      // A folder at the path answers "access denied" too; that is no refusal.
      const DWORD attributes = GetFileAttributesW(widePath->c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return PlatformError::kOther;
      }
      return PlatformError::kAccessDenied;
    }
    default: return PlatformError::kOther;
  }
}

std::optional<FileTime> FileSystemWin32::LastWriteTime(std::string_view path) {
  const std::optional<std::wstring> widePath = ToWin32Path(path);
  if (!widePath) return std::nullopt;
  WIN32_FILE_ATTRIBUTE_DATA data;
  // Folders have a last write time too; nothing here checks that the path is a file.
  if (!GetFileAttributesExW(widePath->c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  return ToFileTime(data.ftLastWriteTime);
}

}  // namespace veltrane
