// UTF-16 LE byte strings, as the registry stores text and as .reg files are
// written, converted from and to the program's UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace veltrane {

// The text as UTF-16 LE bytes (no terminator added). Invalid UTF-8 becomes
// U+FFFD.
std::string Utf8ToUtf16Le(std::string_view utf8);

// UTF-16 LE bytes as UTF-8. An odd last byte is dropped; unpaired surrogates
// become U+FFFD. NULs are kept.
std::string Utf16LeToUtf8(std::string_view bytes);

}  // namespace veltrane
