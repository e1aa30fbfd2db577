/*
 * Parses .reg text into keys, values and comments. The bytes are decoded (UTF-16 LE by its
 * byte-order mark, otherwise UTF-8 with an optional BOM) and split into lines. The header must
 * come first. Each later line is classed as blank, comment, key or value, and the first unreadable
 * line aborts the whole parse with a line-numbered error. Value data is decoded by ParseData into
 * the raw type and bytes that the writer produces, so a round trip keeps them unchanged. Comment
 * lines wait in a pending list until a value claims them or a blank line, key line or the file's
 * end moves them to the file's own comments.
 */
#include "removal/reg_file_reader.h"

#include <array>
#include <cstdint>

#include "base/text.h"
#include "base/utf16.h"
#include "removal/reg_file_writer.h"

namespace veltrane {
namespace {

std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::string_view TrimLeft(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

std::string DecodeFileText(std::string_view bytes) {
  // FF FE marks UTF-16 LE, as the registry editor and EncodeRegFile write it. A UTF-8 BOM is only
  // stripped.
  if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') return Utf16LeToUtf8(bytes.substr(2));
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return BytesToUtf8(bytes);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ParseHexNumber(std::string_view text, uint32_t* number) {
  // At most eight hex digits, so the value always fits in 32 bits without overflow.
  if (text.empty() || text.size() > 8) return false;
  uint32_t result = 0;
  for (char c : text) {
    const int digit = HexDigit(c);
    if (digit < 0) return false;
    result = (result << 4) | static_cast<uint32_t>(digit);
  }
  *number = result;
  return true;
}

// "xx,xx,...": the bytes, spaces allowed around each; "" is no bytes.
bool ParseHexBytes(std::string_view text, std::string* bytes) {
  text = TrimRight(TrimLeft(text));
  if (text.empty()) return true;
  size_t start = 0;
  // Items are split at commas. A trailing comma ("01,") leaves an empty last item, which
  // ParseHexNumber rejects.
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view item = TrimRight(TrimLeft(text.substr(start, end - start)));
    uint32_t byte = 0;
    // Each item is one byte of at most two digits: "01, ff" gives 0x01 0xFF, while "100" fails.
    if (item.size() > 2 || !ParseHexNumber(item, &byte)) return false;
    *bytes += static_cast<char>(byte);
    start = end + 1;
  }
  return true;
}

// The data after "=": *value gets type and bytes; remove for "-".
bool ParseData(std::string_view data, RegFileValue* value) {
  data = TrimRight(TrimLeft(data));
  if (data == "-") {
    value->remove = true;
    return true;
  }
  if (!data.empty() && data.front() == '"') {
    size_t pos = 0;
    std::string text;
    if (!ReadQuotedRegFileText(data, &pos, &text) || !TrimLeft(data.substr(pos)).empty()) return false;
    value->value.type = RegistryValueType::kString;
    // Stored as the raw REG_SZ bytes: "A" becomes 41 00 followed by the two-byte NUL terminator 00
    // 00.
    value->value.bytes = Utf8ToUtf16Le(text) + std::string(2, '\0');
    return true;
  }
  if (StartsWith(ToLower(data.substr(0, 6)), "dword:")) {
    uint32_t number = 0;
    if (!ParseHexNumber(data.substr(6), &number)) return false;
    value->value.type = RegistryValueType::kDword;
    value->value.bytes.clear();
    // Little-endian: dword:12345678 becomes the bytes 78 56 34 12.
    for (int shift = 0; shift < 32; shift += 8) value->value.bytes += static_cast<char>((number >> shift) & 0xFF);
    return true;
  }
  const std::string lower = ToLower(data.substr(0, 4));
  if (lower != "hex:" && lower != "hex(") return false;
  uint32_t type = static_cast<uint32_t>(RegistryValueType::kBinary);
  // For "hex:", the colon sits at index 3 and the bytes start at 4.
  size_t colon = 3;
  if (lower == "hex(") {
    const size_t close = data.find(')');
    if (close == std::string_view::npos || close + 1 >= data.size() || data[close + 1] != ':') return false;
    // The type number in "hex(...)" is hexadecimal: "hex(b):" gives type 11, and "hex(2):41,00"
    // gives type 2 with bytes 41 00.
    if (!ParseHexNumber(data.substr(4, close - 4), &type)) return false;
    colon = close + 1;
  }
  value->value.type = static_cast<RegistryValueType>(type);
  value->value.bytes.clear();
  return ParseHexBytes(data.substr(colon + 1), &value->value.bytes);
}

struct RootAlias {
  std::string_view name;
  RegistryRoot root;
};

// Long and short root names, matched case-insensitively by SplitRegFileKeyName.
constexpr std::array<RootAlias, 10> kRootAliases = {{
    {"HKEY_CLASSES_ROOT", RegistryRoot::kClassesRoot},
    {"HKEY_CURRENT_USER", RegistryRoot::kCurrentUser},
    {"HKEY_LOCAL_MACHINE", RegistryRoot::kLocalMachine},
    {"HKEY_USERS", RegistryRoot::kUsers},
    {"HKEY_CURRENT_CONFIG", RegistryRoot::kCurrentConfig},
    {"HKCR", RegistryRoot::kClassesRoot},
    {"HKCU", RegistryRoot::kCurrentUser},
    {"HKLM", RegistryRoot::kLocalMachine},
    {"HKU", RegistryRoot::kUsers},
    {"HKCC", RegistryRoot::kCurrentConfig},
}};

std::string LineError(size_t lineNumber, std::string_view what) {
  return "line " + std::to_string(lineNumber) + ": " + std::string(what);
}

}  // namespace

bool ReadQuotedRegFileText(std::string_view text, size_t* pos, std::string* out) {
  size_t i = *pos;
  // *pos must point at the opening quote. On failure, out may hold a partial text and *pos is
  // unchanged.
  if (i >= text.size() || text[i] != '"') return false;
  out->clear();
  for (++i; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      *pos = i + 1;
      return true;
    }
    if (c == '\\' && i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == '"')) {
      *out += text[++i];
      continue;
    }
    *out += c;
  }
  return false;
}

bool SplitRegFileKeyName(std::string_view name, RegistryRoot* root, std::string* path) {
  const size_t slash = name.find('\\');
  // The root is the text before the first backslash. When there is none, the whole name is tried
  // as a root.
  const std::string_view head = name.substr(0, slash);
  for (const auto& alias : kRootAliases) {
    if (!EqualsIgnoreCase(head, alias.name)) continue;
    *root = alias.root;
    *path = slash == std::string_view::npos ? std::string() : std::string(name.substr(slash + 1));
    while (!path->empty() && path->back() == '\\') path->pop_back();
    return true;
  }
  return false;
}

Result<RegFile> ParseRegFile(std::string_view bytes) {
  const std::vector<std::string> lines = SplitLines(DecodeFileText(bytes));
  RegFile file;
  size_t index = 0;
  while (index < lines.size() && TrimRight(TrimLeft(lines[index])).empty()) ++index;
  if (index == lines.size()) return Error{"the file is empty"};
  const std::string_view header = TrimRight(lines[index]);
  // The header is compared after only a right trim, so leading spaces on it are an error.
  if (header != kRegFileHeader && header != "REGEDIT4") return Error{"not a registry file (no editor header)"};
  ++index;

  std::vector<std::string> pendingComments;
  for (; index < lines.size(); ++index) {
    const size_t lineNumber = index + 1;
    const std::string_view line = TrimRight(TrimLeft(lines[index]));
    if (line.empty()) {
      // A blank line detaches pending comments from the next value.
      for (auto& comment : pendingComments) file.comments.push_back(std::move(comment));
      pendingComments.clear();
      continue;
    }
    if (line.front() == ';') {
      std::string_view comment = line.substr(1);
      // One space after ";" is dropped, matching the "; " that AddComment writes.
      if (!comment.empty() && comment.front() == ' ') comment.remove_prefix(1);
      pendingComments.emplace_back(comment);
      continue;
    }
    if (line.front() == '[') {
      for (auto& comment : pendingComments) file.comments.push_back(std::move(comment));
      pendingComments.clear();
      const size_t close = line.rfind(']');
      // rfind finds the last "]", so a name that contains "]" stays whole.
      if (close == std::string_view::npos || close < 1) return Error{LineError(lineNumber, "a key line without \"]\"")};
      RegFileKey key;
      std::string_view name = line.substr(1, close - 1);
      if (!name.empty() && name.front() == '-') {
        key.remove = true;
        name.remove_prefix(1);
      }
      RegistryRoot root;
      std::string path;
      // The split only checks that the root is known. The stored name is the bracket text without
      // the "-".
      if (!SplitRegFileKeyName(name, &root, &path)) return Error{LineError(lineNumber, "an unknown root key")};
      key.name = std::string(name);
      file.keys.push_back(std::move(key));
      continue;
    }
    if (line.front() != '@' && line.front() != '"') return Error{LineError(lineNumber, "not a key or a value")};
    if (file.keys.empty()) return Error{LineError(lineNumber, "a value before the first key")};

    RegFileValue value;
    size_t pos = 0;
    if (line.front() == '@') {
      pos = 1;
    } else if (!ReadQuotedRegFileText(line, &pos, &value.value.name)) {
      return Error{LineError(lineNumber, "a value name without its closing quote")};
    }
    const std::string_view rest = TrimLeft(line.substr(pos));
    if (rest.empty() || rest.front() != '=') return Error{LineError(lineNumber, "a value without \"=\"")};
    std::string data(TrimLeft(rest.substr(1)));
    // Hex data goes on over lines ended by a backslash.
    if (StartsWith(ToLower(data), "hex")) {
      // Each joined line is trimmed, so the indent of "  xx," continuation lines disappears.
      // Errors still report the value's first line.
      while (!data.empty() && data.back() == '\\' && index + 1 < lines.size()) {
        data.pop_back();
        ++index;
        data += TrimRight(TrimLeft(lines[index]));
      }
    }
    if (!ParseData(data, &value)) return Error{LineError(lineNumber, "value data that cannot be read")};
    // Pending comments go to this value. A comment after the last value is flushed to the file's
    // comments at the end.
    value.comments = std::move(pendingComments);
    pendingComments.clear();
    file.keys.back().values.push_back(std::move(value));
  }
  for (auto& comment : pendingComments) file.comments.push_back(std::move(comment));
  return file;
}

}  // namespace veltrane
