/*
 * Opens, creates and deletes registry keys, and reads and writes their values, through the
 * wide-character registry API. RegistryWin32 turns a root, path, access and view into an open
 * handle, and RegistryKeyWin32 owns that handle until it is destroyed. Every name passes through
 * ToName first, which rejects names holding a NUL. Reads that size a value and then fetch it retry
 * up to eight times while the value keeps growing in between. Status codes are folded into
 * PlatformError by ToPlatformError.
 */
#include "platform/win32/registry_win32.h"

#include "platform/win32/windows_win32.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/unique_handle_win32.h"
#include "platform/win32/wide_text_win32.h"

namespace veltrane {
namespace {

// Value names may be 16383 characters long; key names are shorter.
constexpr DWORD kMaxNameLength = 16384;

// Yields nullptr for a value outside the enumeration, which the registry calls then reject.
HKEY RootKey(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::kClassesRoot: return HKEY_CLASSES_ROOT;
    case RegistryRoot::kCurrentUser: return HKEY_CURRENT_USER;
    case RegistryRoot::kLocalMachine: return HKEY_LOCAL_MACHINE;
    case RegistryRoot::kUsers: return HKEY_USERS;
    case RegistryRoot::kCurrentConfig: return HKEY_CURRENT_CONFIG;
  }
  return nullptr;
}

// kDefault adds no flag, so the process's own registry view applies.
REGSAM ViewFlag(RegistryView view) {
  switch (view) {
    case RegistryView::kDefault: return 0;
    case RegistryView::k32: return KEY_WOW64_32KEY;
    case RegistryView::k64: return KEY_WOW64_64KEY;
  }
  return 0;
}

// Only not-found, path-not-found and access-denied keep their meaning. Every other failure becomes
// kOther.
PlatformError ToPlatformError(LSTATUS status) {
  switch (status) {
    case ERROR_SUCCESS: return PlatformError::kNone;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return PlatformError::kNotFound;
    case ERROR_ACCESS_DENIED: return PlatformError::kAccessDenied;
    default: return PlatformError::kOther;
  }
}

void SetError(PlatformError* error, LSTATUS status) {
  if (error != nullptr) *error = ToPlatformError(status);
}

// A name as the API wants it; names with a NUL inside cannot exist.
bool ToName(std::string_view name, std::wstring* wide) {
  // The check runs before conversion, because a NUL would silently cut the wide C string short.
  if (name.find('\0') != std::string_view::npos) return false;
  *wide = ToWide(name);
  return true;
}

class RegistryKeyWin32 final : public RegistryKey {
 public:
  explicit RegistryKeyWin32(UniqueRegistryKey key) : key_(std::move(key)) {}

  // Stops at the first failure of any kind, so an error yields a partial list that looks complete.
  // ReadSubkeyNames tells the two apart.
  std::vector<std::string> SubkeyNames() override {
    std::vector<std::string> names;
    std::wstring buffer(kMaxNameLength, L'\0');
    for (DWORD index = 0;; ++index) {
      // The length is reset every round, because each call overwrites it with the characters
      // written.
      DWORD length = kMaxNameLength;
      if (RegEnumKeyExW(key_.Get(), index, buffer.data(), &length, nullptr, nullptr, nullptr,
                        nullptr) != ERROR_SUCCESS) {
        break;
      }
      // The returned length excludes the terminator, so the view holds exactly the name.
      names.push_back(FromWide(std::wstring_view(buffer.data(), length)));
    }
    return names;
  }

  std::vector<std::string> ValueNames() override {
    std::vector<std::string> names;
    std::wstring buffer(kMaxNameLength, L'\0');
    for (DWORD index = 0;; ++index) {
      DWORD length = kMaxNameLength;
      if (RegEnumValueW(key_.Get(), index, buffer.data(), &length, nullptr, nullptr, nullptr,
                        nullptr) != ERROR_SUCCESS) {
        break;
      }
      names.push_back(FromWide(std::wstring_view(buffer.data(), length)));
    }
    return names;
  }

  // Reads name, type and data in one call per index. Enumeration stops at the first index that
  // cannot be read.
  std::vector<RegistryValueEntry> EnumerateValues() override {
    std::vector<RegistryValueEntry> entries;
    std::wstring name(kMaxNameLength, L'\0');
    std::vector<wchar_t> data(2048);  // grows to the largest value met
    for (DWORD index = 0;; ++index) {
      DWORD nameLength = 0;
      DWORD type = 0;
      DWORD size = 0;
      LSTATUS status = ERROR_MORE_DATA;
      // The value may grow between two calls: ask again, with room for what
      // the last call said it holds.
      for (int attempt = 0; attempt < 8 && status == ERROR_MORE_DATA; ++attempt) {
        // Example: a value reported at 5000 bytes makes the buffer 5000/2 + 2 = 2502 characters,
        // so the next call gets room for 2501 characters (5002 bytes).
        if (attempt > 0) data.resize(std::max<size_t>(data.size(), size / sizeof(wchar_t) + 2));
        nameLength = kMaxNameLength;
        // One spare character, so that text stored without its NUL still
        // ends inside the buffer.
        size = static_cast<DWORD>((data.size() - 1) * sizeof(wchar_t));
        status = RegEnumValueW(key_.Get(), index, name.data(), &nameLength, nullptr, &type,
                               reinterpret_cast<BYTE*>(data.data()), &size);
      }
      // After eight ERROR_MORE_DATA answers, or on any other error, the loop ends and the values
      // of later indexes are not listed.
      if (status != ERROR_SUCCESS) break;
      RegistryValueEntry entry{FromWide(std::wstring_view(name.data(), nameLength)),
                               static_cast<RegistryValueType>(type), {}};
      // Only the two string types are decoded. Other types keep their type with an empty text.
      if (type == REG_SZ || type == REG_EXPAND_SZ) {
        // An odd last byte is dropped.
        std::wstring_view text(data.data(), size / sizeof(wchar_t));
        // Text stops at the first NUL, so a stored terminator or embedded NULs do not reach the
        // result.
        entry.text = FromWide(text.substr(0, text.find(L'\0')));
      }
      entries.push_back(std::move(entry));
    }
    return entries;
  }

  std::optional<RegistryValueType> ValueType(std::string_view name) override {
    std::wstring wideName;
    if (!ToName(name, &wideName)) return std::nullopt;
    DWORD type = 0;
    // Passing no data buffer asks only for the type, so a value of any size answers cheaply.
    if (RegQueryValueExW(key_.Get(), wideName.c_str(), nullptr, &type, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      return std::nullopt;
    }
    return static_cast<RegistryValueType>(type);
  }

  std::optional<std::string> ReadString(std::string_view name) override {
    std::wstring wideName;
    if (!ToName(name, &wideName)) return std::nullopt;
    DWORD type = 0;
    DWORD size = 0;
    // The first call, with no buffer, asks only for the size. If the value is missing, the loop is
    // skipped and nullopt follows.
    LSTATUS status = RegQueryValueExW(key_.Get(), wideName.c_str(), nullptr, &type, nullptr, &size);
    // The value may grow between the size query and the read: ask again.
    for (int attempt = 0; attempt < 8 && status == ERROR_SUCCESS; ++attempt) {
      // The type is checked before each read and again after it, since the value may be rewritten
      // with another type between calls.
      if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
      // One spare character so that text stored without its NUL still ends
      // inside the buffer; an odd last byte is dropped.
      std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
      DWORD bufferSize = size;
      status = RegQueryValueExW(key_.Get(), wideName.c_str(), nullptr, &type,
                                reinterpret_cast<BYTE*>(buffer.data()), &bufferSize);
      if (status == ERROR_MORE_DATA) {
        // On ERROR_MORE_DATA bufferSize holds the size now needed, and the next attempt allocates
        // that much.
        size = bufferSize;
        status = ERROR_SUCCESS;
        continue;
      }
      if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) break;
      // bufferSize is the byte count actually read, which may be smaller than the size asked for.
      const size_t count = bufferSize / sizeof(wchar_t);
      std::wstring_view text(buffer.data(), count);
      text = text.substr(0, text.find(L'\0'));
      return FromWide(text);
    }
    return std::nullopt;
  }

  bool WriteString(std::string_view name, std::string_view value) override {
    std::wstring wideName;
    if (!ToName(name, &wideName)) return false;
    const std::wstring wideValue = ToWide(value);
    // The count includes the terminator, which c_str() guarantees is there.
    const size_t bytes = (wideValue.size() + 1) * sizeof(wchar_t);
    // The byte count must fit the DWORD parameter, so longer text is refused instead of truncated.
    if (bytes > MAXDWORD) return false;
    return RegSetValueExW(key_.Get(), wideName.c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(wideValue.c_str()),
                          static_cast<DWORD>(bytes)) == ERROR_SUCCESS;
  }

  bool DeleteValue(std::string_view name) override {
    std::wstring wideName;
    if (!ToName(name, &wideName)) return false;
    return RegDeleteValueW(key_.Get(), wideName.c_str()) == ERROR_SUCCESS;
  }

  PlatformError TryDeleteValue(std::string_view name) override {
    std::wstring wideName;
    // TryDeleteValue, unlike DeleteValue, reports why it failed.
    if (!ToName(name, &wideName)) return PlatformError::kNotFound;  // no such name can exist
    const LSTATUS status = RegDeleteValueW(key_.Get(), wideName.c_str());
    // A key deleted while open answers ERROR_KEY_DELETED: the value is gone.
    if (status == ERROR_KEY_DELETED) return PlatformError::kNotFound;
    return ToPlatformError(status);
  }

  std::optional<RawRegistryValue> ReadRawValue(std::string_view name) override {
    std::wstring wideName;
    if (!ToName(name, &wideName)) return std::nullopt;
    // The original narrow name is kept as the entry's name, not rebuilt from the wide one.
    return ReadRaw(wideName, std::string(name));
  }

  std::optional<std::vector<RawRegistryValue>> ReadRawValues() override {
    // Names first, then each value by name: the data buffer then fits the
    // one value, and a value that grows meanwhile is asked again.
    std::vector<std::wstring> names;
    std::wstring buffer(kMaxNameLength, L'\0');
    for (DWORD index = 0;; ++index) {
      DWORD length = kMaxNameLength;
      const LSTATUS status =
          RegEnumValueW(key_.Get(), index, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr);
      // Only ERROR_NO_MORE_ITEMS ends the list normally. Any other failure fails the whole read.
      if (status == ERROR_NO_MORE_ITEMS) break;
      if (status != ERROR_SUCCESS) return std::nullopt;
      names.emplace_back(buffer.data(), length);
    }
    std::vector<RawRegistryValue> values;
    values.reserve(names.size());
    for (const std::wstring& wideName : names) {
      bool gone = false;
      // gone is set only when the value vanished between enumeration and read, and that value is
      // skipped. Any other failed read fails the whole call.
      std::optional<RawRegistryValue> value = ReadRaw(wideName, FromWide(wideName), &gone);
      if (gone) continue;  // deleted since the enumeration
      if (!value) return std::nullopt;
      values.push_back(std::move(*value));
    }
    return values;
  }

  std::optional<std::vector<std::string>> ReadSubkeyNames() override {
    std::vector<std::string> names;
    std::wstring buffer(kMaxNameLength, L'\0');
    for (DWORD index = 0;; ++index) {
      DWORD length = kMaxNameLength;
      const LSTATUS status =
          RegEnumKeyExW(key_.Get(), index, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr);
      // Unlike SubkeyNames, a read error gives nullopt here instead of a partial list.
      if (status == ERROR_NO_MORE_ITEMS) break;
      if (status != ERROR_SUCCESS) return std::nullopt;
      names.push_back(FromWide(std::wstring_view(buffer.data(), length)));
    }
    return names;
  }

  bool WriteRawValue(std::string_view name, RegistryValueType type, std::string_view bytes) override {
    std::wstring wideName;
    // The limit leaves room for the two guard bytes in the buffer while keeping the count a DWORD.
    if (!ToName(name, &wideName) || bytes.size() > MAXDWORD - 2) return false;
    // For text types the system adds a terminator that the count left out
    // when one follows the data in memory; a non-NUL guard after the data
    // keeps the bytes exactly as given.
    std::string buffer(bytes);
    buffer.append("\xFF\xFF", 2);
    // The count passed is the caller's length, so the guard bytes are never stored.
    return RegSetValueExW(key_.Get(), wideName.c_str(), 0, static_cast<DWORD>(type),
                          reinterpret_cast<const BYTE*>(buffer.data()),
                          static_cast<DWORD>(bytes.size())) == ERROR_SUCCESS;
  }

 private:
  // gone may be null when the caller does not need to tell a deleted value from other failures.
  std::optional<RawRegistryValue> ReadRaw(const std::wstring& wideName, std::string name, bool* gone = nullptr) {
    DWORD type = 0;
    DWORD size = 0;
    LSTATUS status = RegQueryValueExW(key_.Get(), wideName.c_str(), nullptr, &type, nullptr, &size);
    // The value may grow between the size query and the read: ask again.
    for (int attempt = 0; attempt < 8 && status == ERROR_SUCCESS; ++attempt) {
      // A zero-sized value still gets a valid pointer from data(), so empty values are read like
      // others.
      std::string bytes(size, '\0');
      DWORD bufferSize = size;
      status = RegQueryValueExW(key_.Get(), wideName.c_str(), nullptr, &type,
                                reinterpret_cast<BYTE*>(bytes.data()), &bufferSize);
      // The value grew since the size was taken. The size now reported is used for the next
      // attempt.
      if (status == ERROR_MORE_DATA) {
        size = bufferSize;
        status = ERROR_SUCCESS;
        continue;
      }
      if (status != ERROR_SUCCESS) break;
      // Trimming drops the tail when the value shrank between the size query and the read.
      bytes.resize(bufferSize);
      return RawRegistryValue{std::move(name), static_cast<RegistryValueType>(type), std::move(bytes)};
    }
    // Only ERROR_FILE_NOT_FOUND counts as gone. Exhausted retries and other errors leave gone
    // false.
    if (gone != nullptr) *gone = status == ERROR_FILE_NOT_FOUND;
    return std::nullopt;
  }

  UniqueRegistryKey key_;
};

// True for a 64-bit process, and for a 32-bit one on 64-bit Windows.
bool IsWindows64Bit() {
  // Decided at compile time from pointer size. Only a 32-bit build asks the system.
  if constexpr (sizeof(void*) == 8) {
    return true;
  } else {
    BOOL wow64 = FALSE;
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
  }
}

}  // namespace

std::unique_ptr<RegistryKey> RegistryWin32::OpenKey(RegistryRoot root, std::string_view path,
                                                    RegistryAccess access, RegistryView view,
                                                    PlatformError* error) {
  std::wstring widePath;
  // A path with a NUL cannot name any key, so it is reported as not found without a call.
  if (!ToName(path, &widePath)) {
    SetError(error, ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  // Read access asks for KEY_READ. Any other access asks for full rights, which can fail with
  // access denied where reading would work.
  const REGSAM rights = access == RegistryAccess::kRead ? KEY_READ : KEY_ALL_ACCESS;
  UniqueRegistryKey key;
  const LSTATUS status =
      RegOpenKeyExW(RootKey(root), widePath.c_str(), 0, rights | ViewFlag(view), key.Receive());
  // The status is reported before the check, so a successful open writes kNone.
  SetError(error, status);
  if (status != ERROR_SUCCESS) return nullptr;
  return std::make_unique<RegistryKeyWin32>(std::move(key));
}

std::unique_ptr<RegistryKey> RegistryWin32::CreateKey(RegistryRoot root, std::string_view path,
                                                      RegistryView view, PlatformError* error) {
  std::wstring widePath;
  // Unlike OpenKey, a path with a NUL maps to kOther here through ERROR_INVALID_PARAMETER.
  if (!ToName(path, &widePath)) {
    SetError(error, ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  UniqueRegistryKey key;
  // RegCreateKeyExW opens the key when it already exists, so an existing key also succeeds.
  const LSTATUS status =
      RegCreateKeyExW(RootKey(root), widePath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_ALL_ACCESS | ViewFlag(view), nullptr, key.Receive(), nullptr);
  SetError(error, status);
  if (status != ERROR_SUCCESS) return nullptr;
  return std::make_unique<RegistryKeyWin32>(std::move(key));
}

bool RegistryWin32::DeleteKey(RegistryRoot root, std::string_view path, RegistryView view) {
  return TryDeleteKey(root, path, view) == PlatformError::kNone;
}

std::string RegistryWin32::NativeKeyPath(RegistryRoot root, std::string_view path, RegistryView view) {
  // Computed once per process on first use, since the answer cannot change.
  static const bool windows64 = IsWindows64Bit();
  // Example: a kDefault view in a 32-bit build counts as the 32-bit view, and on 64-bit Windows
  // the path goes to Wow64NativePath. On 32-bit Windows, or in any 64-bit view, it comes back
  // unchanged.
  const bool view32 = view == RegistryView::k32 || (view == RegistryView::kDefault && sizeof(void*) == 4);
  if (!windows64 || !view32) return std::string(path);
  return Wow64NativePath(root, path);
}

bool RegistryWin32::DeleteKeyTree(RegistryRoot root, std::string_view path, RegistryView view) {
  return TryDeleteKeyTree(root, path, view) == PlatformError::kNone;
}

PlatformError RegistryWin32::TryDeleteKey(RegistryRoot root, std::string_view path, RegistryView view) {
  std::wstring widePath;
  // An empty path is refused with kOther before any registry call.
  if (path.empty()) return PlatformError::kOther;
  if (!ToName(path, &widePath)) return PlatformError::kNotFound;
  // The view flag makes the delete act on the same 32- or 64-bit view the key was opened in.
  return ToPlatformError(RegDeleteKeyExW(RootKey(root), widePath.c_str(), ViewFlag(view), 0));
}

PlatformError RegistryWin32::TryDeleteKeyTree(RegistryRoot root, std::string_view path, RegistryView view) {
  std::wstring widePath;
  if (path.empty()) return PlatformError::kOther;
  if (!ToName(path, &widePath)) return PlatformError::kNotFound;
  // Empty the key through a handle opened in the wanted view, then remove
  // the key itself in that view.
  UniqueRegistryKey key;
  LSTATUS status = RegOpenKeyExW(RootKey(root), widePath.c_str(), 0, KEY_ALL_ACCESS | ViewFlag(view), key.Receive());
  if (status != ERROR_SUCCESS) return ToPlatformError(status);
  // With a null subkey, RegDeleteTreeW removes everything under the key but leaves the key itself.
  status = RegDeleteTreeW(key.Get(), nullptr);
  if (status != ERROR_SUCCESS) return ToPlatformError(status);
  // The handle is closed before the key itself is deleted.
  key.Reset();
  return ToPlatformError(RegDeleteKeyExW(RootKey(root), widePath.c_str(), ViewFlag(view), 0));
}

}  // namespace veltrane
