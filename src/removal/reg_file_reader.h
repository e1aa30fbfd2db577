// Reads .reg text: the files the backups write and those the registry
// editor writes ("Windows Registry Editor Version 5.00", UTF-16 with its
// byte-order mark; "REGEDIT4" and UTF-8 text are read too).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "platform/registry.h"

namespace veltrane {

struct RegFileValue {
  RawRegistryValue value;  // REG_SZ text in quotes comes as UTF-16 LE with its NUL
  bool remove = false;     // "name"=- : the file deletes the value
  // The comment lines just before the value, without their ";" and the blank
  // after it.
  std::vector<std::string> comments;
};

struct RegFileKey {
  std::string name;     // the full name between the brackets
  bool remove = false;  // [-name]: the file deletes the key
  std::vector<RegFileValue> values;
};

struct RegFile {
  std::vector<RegFileKey> keys;
  // Comment lines outside any value, in order, without ";" and the blank
  // after it.
  std::vector<std::string> comments;
};

// Parses the file's bytes. A line that is none of the forms above (key,
// value, comment, blank) makes it an error naming the line: a damaged file
// restores nothing.
Result<RegFile> ParseRegFile(std::string_view bytes);

// The quoted text at the start of text (after the opening quote's position
// `*pos`), with "\\" and "\"" unescaped; *pos is left after the closing
// quote. False when the closing quote is missing.
bool ReadQuotedRegFileText(std::string_view text, size_t* pos, std::string* out);

// "HKEY_LOCAL_MACHINE\SOFTWARE\x" (or "HKLM\...") into root and path.
bool SplitRegFileKeyName(std::string_view name, RegistryRoot* root, std::string* path);

}  // namespace veltrane
