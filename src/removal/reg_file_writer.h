// The registry editor's own .reg text: what a backup of removed registry
// entries is written in, so that a double click in Explorer puts them back.
// UTF-16 LE with a byte-order mark, the "Windows Registry Editor Version
// 5.00" header, CR LF line ends, every value with its exact type and bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"

namespace veltrane {

inline constexpr std::string_view kRegFileHeader = "Windows Registry Editor Version 5.00";

// The full name of a key as the registry editor writes it:
// "HKEY_LOCAL_MACHINE\SOFTWARE\x" ("HKEY_CURRENT_USER" alone for the root).
std::string RegFileKeyName(RegistryRoot root, std::string_view path);

// A value name or text between double quotes, with "\" and '"' escaped.
std::string QuoteRegFileText(std::string_view text);

// One value's line(s), without the final CR LF: "name"= (or @= for the
// default value) and its data. REG_SZ text is written between quotes when it
// reads back exactly so (one terminating NUL, none inside, no line break);
// a DWORD of four bytes as dword:; anything else as hex: (REG_BINARY) or
// hex(n): with the type number, wrapped as the registry editor wraps it.
std::string FormatRegFileValue(const RawRegistryValue& value);

// Collects keys and comments and gives the file's text and bytes.
class RegFileWriter {
 public:
  RegFileWriter();
  // "; text" on a line of its own (the registry editor ignores it).
  void AddComment(std::string_view text);
  // "[key]" and the values below it, then a blank line.
  void AddKey(std::string_view keyName, const std::vector<RawRegistryValue>& values);
  // A key line whose values follow with AddValue.
  void AddKeyLine(std::string_view keyName);
  void AddValue(const RawRegistryValue& value);
  void EndKey();

  // The text so far as UTF-8 (CR LF line ends).
  const std::string& Text() const { return text_; }
  // Resets the text to an earlier Text() (to take back an entry).
  void Restore(std::string text) { text_ = std::move(text); }

 private:
  std::string text_;
};

// UTF-8 text as the file's bytes: the UTF-16 LE byte-order mark and the text.
std::string EncodeRegFile(std::string_view text);

}  // namespace veltrane
