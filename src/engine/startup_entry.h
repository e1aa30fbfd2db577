// The startup page's entries: one record per startup value that the last
// refresh read, kept beside its display line so that a deletion takes its
// target from the record's fields, not from the line's text.
#pragma once

#include <string>
#include <vector>

#include "base/string_list.h"
#include "platform/registry.h"

namespace veltrane {

// One startup value, as the last refresh read it.
struct StartupEntry {
  RegistryRoot root = RegistryRoot::kCurrentUser;
  int rootCode = 1;
  std::string keyPath;
  std::string valueName;  // "" for the key's default value
  std::string data;       // as read
  std::string path;       // the resolved file, or the data less trailing spaces
};

// The current entries: lines and typed entries, index for index, sorted by
// line ignoring case; an entry whose line equals one already listed
// (ignoring case) is dropped.
struct StartupEntries {
  StringList lines{true, true};
  std::vector<StartupEntry> entries;
  void Clear() {
    lines.Clear();
    entries.clear();
  }
};

}  // namespace veltrane
