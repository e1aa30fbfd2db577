/*
 * Converts between the program's UTF-8 and UTF-16 LE byte strings, each 16-bit unit written or
 * read low byte first. Both directions go through code points: one direction decodes UTF-8 and
 * splits code points above the 16-bit range into surrogate pairs; the other joins pairs back into
 * code points and encodes UTF-8.
 */
#include "base/utf16.h"

#include "base/text.h"

namespace veltrane {
namespace {

void AppendUnit(std::string& out, char16_t unit) {
  out += static_cast<char>(unit & 0xFF);
  out += static_cast<char>(unit >> 8);
}

}  // namespace

std::string Utf8ToUtf16Le(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() * 2);
  for (char32_t c : DecodeUtf8(utf8)) {
    // Code points above 0xFFFF take two units; for U+1F600, v is 0xF600, giving 0xD800 + 0x3D =
    // 0xD83D and 0xDC00 + 0x200 = 0xDE00.
    if (c >= 0x10000) {
      const char32_t v = c - 0x10000;
      AppendUnit(out, static_cast<char16_t>(0xD800 + (v >> 10)));
      AppendUnit(out, static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    } else {
      AppendUnit(out, static_cast<char16_t>(c));
    }
  }
  return out;
}

std::string Utf16LeToUtf8(std::string_view bytes) {
  std::u32string code;
  code.reserve(bytes.size() / 2);
  const size_t count = bytes.size() / 2;
  const auto unit = [bytes](size_t i) {
    return static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                 (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  };
  for (size_t i = 0; i < count; ++i) {
    const char16_t u = unit(i);
    // A high surrogate is joined only when a low surrogate follows; otherwise it falls to the next
    // branch.
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < count && unit(i + 1) >= 0xDC00 && unit(i + 1) < 0xE000) {
      code += static_cast<char32_t>(0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u < 0xE000) {
      code += U'\uFFFD';
    } else {
      code += u;
    }
  }
  return EncodeUtf8(code);
}

}  // namespace veltrane
