// The registry seam. Keys are reached through a root, a path below it
// (no leading backslash, "" is the root itself) and a view.
// Failure contract: nothing here throws. Open/create return nullptr on
// failure (with the reason in *error when given); reads return std::nullopt;
// writes and deletes return false.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform_error.h"

namespace veltrane {

// The roots by their RootCode: the number that found-object lines,
// "RegBase.rgk" and "regk.dat" use. No other root occurs.
enum class RegistryRoot : int {
  kClassesRoot = 0,
  kCurrentUser = 1,
  kLocalMachine = 2,
  kUsers = 3,
  kCurrentConfig = 4,
};

// kDefault: the view of the running process (no flag). k32/k64: the 32-bit
// or 64-bit view (KEY_WOW64_32KEY / KEY_WOW64_64KEY); on 32-bit Windows both
// are the one registry.
enum class RegistryView : int { kDefault = 0, k32 = 32, k64 = 64 };

enum class RegistryAccess { kRead, kFullAccess };

// REG_* type numbers as Windows defines them.
enum class RegistryValueType : uint32_t {
  kNone = 0,
  kString = 1,        // REG_SZ
  kExpandString = 2,  // REG_EXPAND_SZ
  kBinary = 3,
  kDword = 4,
  kMultiString = 7,
  kQword = 11,
};

// One value as the enumeration reads it.
struct RegistryValueEntry {
  std::string name;
  RegistryValueType type = RegistryValueType::kNone;
  // For REG_SZ and REG_EXPAND_SZ the text as stored (not expanded, cut at
  // the first NUL), as ReadString gives it; empty for the other types.
  std::string text;
};

// A value exactly as the registry holds it, for backups: its type number
// (any, also ones not named above) and its bytes (text types as UTF-16 LE
// with whatever terminator they were stored with).
struct RawRegistryValue {
  std::string name;  // "" for the default value
  RegistryValueType type = RegistryValueType::kNone;
  std::string bytes;
  friend bool operator==(const RawRegistryValue&, const RawRegistryValue&) = default;
};

class RegistryKey {
 public:
  virtual ~RegistryKey() = default;
  RegistryKey() = default;
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;

  // All direct subkey / value names in the registry's enumeration order.
  // An enumeration error ends the list (what was read so far is returned).
  virtual std::vector<std::string> SubkeyNames() = 0;
  virtual std::vector<std::string> ValueNames() = 0;
  // The type of a value (any type), or nullopt when it does not exist.
  virtual std::optional<RegistryValueType> ValueType(std::string_view name) = 0;
  // The text of a REG_SZ or REG_EXPAND_SZ value as stored (not expanded,
  // cut at the first NUL); nullopt when missing or of another type.
  virtual std::optional<std::string> ReadString(std::string_view name) = 0;
  // All values with their names, types and texts, in the registry's
  // enumeration order: each value's name, type and data come from one
  // enumeration call (a second one when its data outgrew the buffer), so a
  // walk of a big tree makes no query per value. An enumeration error ends
  // the list (what was read so far is returned). The default asks
  // ValueNames, ValueType and ReadString.
  virtual std::vector<RegistryValueEntry> EnumerateValues();
  // Writes a REG_SZ value; the key must be open with full access.
  virtual bool WriteString(std::string_view name, std::string_view value) = 0;
  virtual bool DeleteValue(std::string_view name) = 0;
  // Deletes a value and says why it could not: kNone when deleted,
  // kNotFound when the value (or the key itself) is no longer there,
  // kAccessDenied when the key was not opened for writing or the system
  // refused, kOther for any other failure. The value stays unless kNone.
  virtual PlatformError TryDeleteValue(std::string_view name) = 0;

  // --- Raw access, for backups and their restore ---
  // One value's type and bytes; nullopt when it is missing or unreadable.
  virtual std::optional<RawRegistryValue> ReadRawValue(std::string_view name) = 0;
  // Every value of the key with its type and bytes, in enumeration order;
  // nullopt when the enumeration fails part way (a backup must not be taken
  // from a partial list).
  virtual std::optional<std::vector<RawRegistryValue>> ReadRawValues() = 0;
  // Every subkey name; nullopt when the enumeration fails part way.
  virtual std::optional<std::vector<std::string>> ReadSubkeyNames() = 0;
  // Writes a value of any type with exactly these bytes; the key must be
  // open with full access.
  virtual bool WriteRawValue(std::string_view name, RegistryValueType type, std::string_view bytes) = 0;
};

class Registry {
 public:
  virtual ~Registry() = default;

  virtual std::unique_ptr<RegistryKey> OpenKey(RegistryRoot root, std::string_view path,
                                               RegistryAccess access,
                                               RegistryView view = RegistryView::kDefault,
                                               PlatformError* error = nullptr) = 0;
  // Opens with full access, creating missing levels.
  virtual std::unique_ptr<RegistryKey> CreateKey(RegistryRoot root, std::string_view path,
                                                 RegistryView view = RegistryView::kDefault,
                                                 PlatformError* error = nullptr) = 0;
  // Deletes one key that has no subkeys.
  virtual bool DeleteKey(RegistryRoot root, std::string_view path,
                         RegistryView view = RegistryView::kDefault) = 0;
  // Deletes a key with everything below it.
  virtual bool DeleteKeyTree(RegistryRoot root, std::string_view path,
                             RegistryView view = RegistryView::kDefault) = 0;

  // The same two deletes, saying why they failed: kNone when the key is
  // gone, kNotFound when it was not there (already gone), kAccessDenied
  // when it (or a key below it) could not be opened for deletion or the
  // system refused, kOther for anything else (a key with subkeys given to
  // TryDeleteKey). The root itself (an empty path) is never deleted: kOther.
  // A tree delete that fails part-way may have removed keys below the one
  // that refused; the key itself then stays.
  virtual PlatformError TryDeleteKey(RegistryRoot root, std::string_view path,
                                     RegistryView view = RegistryView::kDefault) = 0;
  virtual PlatformError TryDeleteKeyTree(RegistryRoot root, std::string_view path,
                                         RegistryView view = RegistryView::kDefault) = 0;
  // Where the key that path names in the view really lives, as a path below
  // root in the 64-bit registry (the registry editor's names): on 64-bit
  // Windows, a path of the 32-bit view that Windows redirects comes back
  // under its "Wow6432Node" key; anything else comes back as given.
  virtual std::string NativeKeyPath(RegistryRoot root, std::string_view path, RegistryView view) = 0;
};

// The path that a key of the 32-bit view has in the 64-bit registry on
// 64-bit Windows: "SOFTWARE\x" of HKEY_LOCAL_MACHINE becomes
// "SOFTWARE\Wow6432Node\x"; the COM class keys (CLSID, Interface, ...) of
// HKEY_CLASSES_ROOT and of the "Software\Classes" keys of HKEY_CURRENT_USER
// and HKEY_LOCAL_MACHINE go under the "Wow6432Node" key of their Classes
// key. A path already under a "Wow6432Node" key, and every other path, stay
// as given.
std::string Wow64NativePath(RegistryRoot root, std::string_view path);

// "HKEY_CURRENT_USER" etc., as written in logs and locations.
std::string_view RootName(RegistryRoot root);
// The predefined handle value (0x80000000 ... 0x80000005).
uint32_t RootHandleValue(RegistryRoot root);
// Code 0..4 to root; nullopt for any other code.
std::optional<RegistryRoot> RootFromCode(int code);
int RootCode(RegistryRoot root);

}  // namespace veltrane
