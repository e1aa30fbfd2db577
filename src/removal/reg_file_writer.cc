/*
 * Writes registry values in the registry editor's .reg text format. FormatRegFileValue picks the
 * shortest exact form for each value (quoted text, dword:, or wrapped hex) so that ParseRegFile
 * reads back the same type and bytes. RegFileWriter accumulates UTF-8 text starting with the
 * header: key lines, value lines, comments and blank separators. Callers may snapshot Text() and
 * Restore it to drop an entry. EncodeRegFile turns the finished text into UTF-16 LE bytes with a
 * byte-order mark.
 */
#include "removal/reg_file_writer.h"

#include <cstdint>

#include "base/utf16.h"

namespace veltrane {
namespace {

constexpr std::string_view kCrLf = "\r\n";
// The registry editor starts a new hex line once a line reaches this width.
constexpr size_t kHexLineWidth = 77;

std::string HexByte(unsigned char byte) {
  constexpr char kDigits[] = "0123456789abcdef";
  return {kDigits[byte >> 4], kDigits[byte & 0x0F]};
}

std::string HexNumber(uint32_t number, int minDigits) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string digits;
  do {
    digits.insert(digits.begin(), kDigits[number & 0x0F]);
    number >>= 4;
  } while (number != 0);
  while (static_cast<int>(digits.size()) < minDigits) digits.insert(digits.begin(), '0');
  return digits;
}

// Width in characters (code points) of UTF-8 text, as the editor counts its
// UTF-16 line.
size_t Width(std::string_view text) {
  size_t width = 0;
  for (char c : text) {
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx).
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
  }
  return width;
}

// The text of a REG_SZ value when it can be written between quotes and read
// back to exactly these bytes.
bool QuotableText(const std::string& bytes, std::string* text) {
  // Raw REG_SZ bytes must be whole UTF-16 units ending in a two-byte NUL. Otherwise hex is used.
  if (bytes.size() < 2 || bytes.size() % 2 != 0) return false;
  if (bytes[bytes.size() - 1] != '\0' || bytes[bytes.size() - 2] != '\0') return false;
  const std::string_view body(bytes.data(), bytes.size() - 2);
  *text = Utf16LeToUtf8(body);
  // Embedded NULs or line breaks cannot survive a quoted line, so such text is refused.
  if (text->find_first_of(std::string_view("\0\r\n", 3)) != std::string::npos) return false;
  // The round trip also rejects bytes that the conversion would alter.
  return Utf8ToUtf16Le(*text) == body;  // no unpaired surrogates
}

std::string HexData(std::string_view prefix, std::string_view bytes) {
  std::string out(prefix);
  size_t lineWidth = Width(prefix);
  for (size_t i = 0; i < bytes.size(); ++i) {
    out += HexByte(static_cast<unsigned char>(bytes[i]));
    if (i + 1 == bytes.size()) break;
    out += ',';
    // Each byte written with its comma adds three columns, "xx,".
    lineWidth += 3;
    // With a width-8 prefix such as "x"=hex:, the break comes after the 23rd byte (8 + 69 = 77).
    // The next line starts with a two-space indent counted as width 2.
    if (lineWidth >= kHexLineWidth) {
      out += "\\\r\n  ";
      lineWidth = 2;
    }
  }
  return out;
}

}  // namespace

std::string RegFileKeyName(RegistryRoot root, std::string_view path) {
  std::string name(RootName(root));
  if (!path.empty()) name.append(1, '\\').append(path);
  return name;
}

std::string QuoteRegFileText(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string FormatRegFileValue(const RawRegistryValue& value) {
  std::string head = value.name.empty() ? "@=" : QuoteRegFileText(value.name) + "=";
  std::string text;
  switch (value.type) {
    case RegistryValueType::kString:
      if (QuotableText(value.bytes, &text)) return head + QuoteRegFileText(text);
      break;
    case RegistryValueType::kDword:
      if (value.bytes.size() == 4) {
        uint32_t number = 0;
        // Rebuilds the number from little-endian bytes: 78 56 34 12 gives 0x12345678, written as
        // dword:12345678.
        for (int i = 3; i >= 0; --i) number = (number << 8) | static_cast<unsigned char>(value.bytes[i]);
        return head + "dword:" + HexNumber(number, 8);
      }
      break;
    default: break;
  }
  const uint32_t type = static_cast<uint32_t>(value.type);
  // Only REG_BINARY uses a bare "hex:". Strings that cannot be quoted, DWORDs that are not four
  // bytes long, and other types get "hex(n):" with their type number in hex.
  const std::string prefix = type == static_cast<uint32_t>(RegistryValueType::kBinary)
                                 ? std::string("hex:")
                                 : "hex(" + HexNumber(type, 1) + "):";
  return HexData(head + prefix, value.bytes);
}

// The header followed by an empty line, before any key.
RegFileWriter::RegFileWriter() : text_(std::string(kRegFileHeader) + "\r\n\r\n") {}

void RegFileWriter::AddComment(std::string_view text) {
  text_.append("; ").append(text).append(kCrLf);
}

void RegFileWriter::AddKey(std::string_view keyName, const std::vector<RawRegistryValue>& values) {
  AddKeyLine(keyName);
  for (const auto& value : values) AddValue(value);
  EndKey();
}

void RegFileWriter::AddKeyLine(std::string_view keyName) { text_.append("[").append(keyName).append("]\r\n"); }

void RegFileWriter::AddValue(const RawRegistryValue& value) { text_.append(FormatRegFileValue(value)).append(kCrLf); }

void RegFileWriter::EndKey() { text_.append(kCrLf); }

// FF FE is the UTF-16 LE byte-order mark, which DecodeFileText checks for when reading.
std::string EncodeRegFile(std::string_view text) { return std::string("\xFF\xFE", 2) + Utf8ToUtf16Le(text); }

}  // namespace veltrane
