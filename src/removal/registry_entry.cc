/*
 * Deletes one registry entry of three kinds: a key with everything below it, a single value, or a
 * value whose data is cut back to the text before its first double quote. DeleteRegistryEntry
 * picks the path. With no value name it calls DeleteKeyItself. Otherwise OpenValueKey must give a
 * key open for writing that holds the value, and then DeleteValue runs or the data is rewritten.
 * Each path saves to the backup, when one is given, before changing anything. Platform errors are
 * mapped to the registry_result codes.
 */
#include "removal/registry_entry.h"

#include <memory>

namespace veltrane {
namespace {

using namespace registry_result;

int DeleteKeyItself(Registry& registry, const RegistryEntry& entry, CleanBackup* backup) {
  if (backup != nullptr && !backup->SaveKeyTree(entry.root, entry.view, entry.keyPath)) return kNothingDone;
  switch (registry.TryDeleteKeyTree(entry.root, entry.keyPath, entry.view)) {
    case PlatformError::kNone: return kKeyDeleted;
    case PlatformError::kNotFound: return kKeyMissing;
    // Access denied and any other failure both fall through to kKeyNotDeleted; only a missing key
    // is reported apart.
    case PlatformError::kAccessDenied:
    case PlatformError::kOther: break;
  }
  return kKeyNotDeleted;
}

// The value's key opened for writing; a missing key or value gives its code
// in *code and nullptr.
std::unique_ptr<RegistryKey> OpenValueKey(Registry& registry, const RegistryEntry& entry, int* code) {
  PlatformError error = PlatformError::kNone;
  auto key = registry.OpenKey(entry.root, entry.keyPath, RegistryAccess::kFullAccess, entry.view, &error);
  if (key != nullptr) {
    // The value's existence is checked up front, so a missing value reports kValueMissing before
    // any backup or delete is tried.
    if (!key->ValueType(*entry.valueName)) {
      *code = kValueMissing;
      return nullptr;
    }
    return key;
  }
  if (error == PlatformError::kNotFound) {
    *code = kKeyMissing;
    return nullptr;
  }
  // The key is there but will not open for writing: the value is gone only
  // if a read says so.
  auto reader = registry.OpenKey(entry.root, entry.keyPath, RegistryAccess::kRead, entry.view, &error);
  // For example, if the write open is denied but the read open works and the value is there, the
  // code is kValueNotDeleted.
  if (reader == nullptr && error == PlatformError::kNotFound) {
    *code = kKeyMissing;
  } else if (reader != nullptr && !reader->ValueType(*entry.valueName)) {
    *code = kValueMissing;
  } else {
    *code = kValueNotDeleted;
  }
  return nullptr;
}

int DeleteValue(RegistryKey& key, const RegistryEntry& entry, CleanBackup* backup) {
  const std::string& name = *entry.valueName;
  if (backup != nullptr && !backup->SaveValue(entry.root, entry.view, entry.keyPath, name)) return kNothingDone;
  switch (key.TryDeleteValue(name)) {
    case PlatformError::kNone: return kValueDeleted;
    case PlatformError::kNotFound: return kValueMissing;
    case PlatformError::kAccessDenied:
    case PlatformError::kOther: break;
  }
  return kValueNotDeleted;
}

}  // namespace

bool IsCleanedResult(int code) {
  return code == kValueDeleted || code == kValueMissing || code == kKeyMissing || code == kKeyDeleted;
}

int DeleteRegistryEntry(Registry& registry, const Definitions& definitions, const RegistryEntry& entry,
                        CleanBackup* backup) {
  if (entry.keyPath.empty()) return kNothingDone;
  if (!entry.valueName) return DeleteKeyItself(registry, entry, backup);

  int code = kNothingDone;
  auto key = OpenValueKey(registry, entry, &code);
  if (key == nullptr) return code;
  // Any kind text other than kCutBackKind means a plain delete of the value.
  if (entry.kindText != kCutBackKind) return DeleteValue(*key, entry, backup);

  const size_t quote = entry.data.find('"');
  if (quote == std::string::npos) return kNothingDone;
  // For data 'run.exe "x"' the quote is at index 8, so head is 'run.exe ' with its trailing space.
  // Data that starts with a quote gives an empty head.
  const std::string head = entry.data.substr(0, quote);
  if (!definitions.MatchTagWithExtension(head).empty()) return DeleteValue(*key, entry, backup);
  if (backup != nullptr &&
      !backup->SaveValueBeforeRewrite(entry.root, entry.view, entry.keyPath, *entry.valueName, head)) {
    return kNothingDone;
  }
  // The rewrite replaces the value's data with head; a failed write gives kValueNotDeleted.
  return key->WriteString(*entry.valueName, head) ? kValueDeleted : kValueNotDeleted;
}

}  // namespace veltrane
