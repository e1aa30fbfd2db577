// Deleting one registry entry that a scan found (or that the startup page
// lists): a key with everything below it, a value, or a value whose data is
// cut back. The target comes from typed fields, never from display text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "definitions/definitions.h"
#include "platform/registry.h"
#include "removal/clean_backup.h"

namespace veltrane {

// The kind text of an entry whose value data is to be cut back.
inline constexpr std::string_view kCutBackKind = "strV";

struct RegistryEntry {
  std::string displayText;  // filled by the startup page; not read here
  RegistryRoot root = RegistryRoot::kCurrentUser;
  RegistryView view = RegistryView::kDefault;
  std::string keyPath;  // below the root, without a leading backslash
  // nullopt: the entry is the key itself. "" is the key's default value,
  // which is a value like any other: never the whole key.
  std::optional<std::string> valueName;
  std::string kindText;  // kCutBackKind: cut the data back; else delete the value
  std::string data;      // the value data as found (read with kCutBackKind only)
};

// The result codes of DeleteRegistryEntry.
namespace registry_result {
inline constexpr int kNothingDone = -1;    // no key path, cut back without a quote, or no backup
inline constexpr int kValueNotDeleted = 0;  // the value is there but could not be deleted or rewritten
inline constexpr int kValueDeleted = 1;     // deleted, or its data cut back
inline constexpr int kValueMissing = 2;     // the key is there, the value is not
inline constexpr int kKeyMissing = 3;       // the key is not there
inline constexpr int kKeyDeleted = 4;       // the key is gone with everything below it
inline constexpr int kKeyNotDeleted = 5;    // the key is there but could not be deleted
}  // namespace registry_result

// True for the codes that count as cleaned: the entry is really gone (or
// cut back), or was already gone.
bool IsCleanedResult(int code);

// Deletes the entry in its registry view and gives the result code.
// - The key itself: deleted with everything below it (4); a missing key 3;
//   a key that is there but cannot be opened for deletion or refuses 5.
// - A value: a missing key 3, a missing value 2; deleted 1, refused 0 (also
//   when its key exists but cannot be opened for writing).
// - Cut back (kCutBackKind): the head of the found data before its first
//   double quote; a head that carries a tag with an extension deletes the
//   value, any other head (also an empty one) is written as the value's
//   new REG_SZ data (1, or 0 when that fails). Data without a double quote
//   is left alone (-1).
// An empty key path is never acted on (-1): the values right under a root
// stay. With a backup, the key or value is saved there first, as it is; when
// that fails nothing is deleted or rewritten (-1).
int DeleteRegistryEntry(Registry& registry, const Definitions& definitions, const RegistryEntry& entry,
                        CleanBackup* backup = nullptr);

}  // namespace veltrane
