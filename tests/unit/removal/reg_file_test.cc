/*
 * Tests writing and reading .reg files: FormatRegFileValue for each value type, wrapping of long
 * hex data, RegFileWriter's text with header and CRLF, EncodeRegFile's UTF-16LE bytes with a byte
 * order mark, and ParseRegFile on both writer output and hand-written text. RawRegistryValue holds
 * raw bytes, so string data is built as UTF-16LE with a terminator. The round-trip test needs
 * reading to reproduce every written value byte for byte, while the reader tests cover removal
 * markers, comments, the older 8-bit header and damaged input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/utf16.h"
#include "removal/reg_file_reader.h"
#include "removal/reg_file_writer.h"

namespace veltrane {
namespace {

// Appends two zero bytes, the UTF-16 terminator, so "x" becomes 'x', 0, 0, 0.
std::string Utf16Text(std::string_view utf8) { return Utf8ToUtf16Le(utf8) + std::string(2, '\0'); }

RawRegistryValue Value(std::string name, RegistryValueType type, std::string bytes) {
  return RawRegistryValue{std::move(name), type, std::move(bytes)};
}

// A string is written quoted only when its data ends in a single terminator and holds no inner NUL
// or line break; otherwise it is written as hex(1). That covers a missing terminator ("NoEnd"),
// inner NULs, CR LF and empty data. Quotes and backslashes are escaped in both name and data. A
// 4-byte dword prints big-endian from little-endian bytes (78 56 34 12 becomes 12345678), while
// any other length becomes hex(4). An unknown type shows in lowercase hex.
TEST(RegFileWriterTest, WritesEachTypeAsTheRegistryEditorDoes) {
  struct Case {
    RawRegistryValue value;
    const char* line;
  };
  const Case cases[] = {
      {Value("", RegistryValueType::kString, Utf16Text("")), "@=\"\""},
      {Value("Path", RegistryValueType::kString, Utf16Text("C:\\A \"b\"")), "\"Path\"=\"C:\\\\A \\\"b\\\"\""},
      {Value("Q\"\\", RegistryValueType::kString, Utf16Text("x")), "\"Q\\\"\\\\\"=\"x\""},
      {Value("NoEnd", RegistryValueType::kString, std::string("a\0", 2)), "\"NoEnd\"=hex(1):61,00"},
      {Value("Inner", RegistryValueType::kString, std::string("a\0\0\0b\0\0\0", 8)),
       "\"Inner\"=hex(1):61,00,00,00,62,00,00,00"},
      {Value("Line", RegistryValueType::kString, Utf16Text("a\r\nb")),
       "\"Line\"=hex(1):61,00,0d,00,0a,00,62,00,00,00"},
      {Value("Zero", RegistryValueType::kString, ""), "\"Zero\"=hex(1):"},
      {Value("D", RegistryValueType::kDword, std::string("\x78\x56\x34\x12", 4)), "\"D\"=dword:12345678"},
      {Value("D0", RegistryValueType::kDword, std::string(4, '\0')), "\"D0\"=dword:00000000"},
      {Value("Short", RegistryValueType::kDword, std::string("\x01", 1)), "\"Short\"=hex(4):01"},
      {Value("Q", RegistryValueType::kQword, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8)),
       "\"Q\"=hex(b):01,02,03,04,05,06,07,08"},
      {Value("E", RegistryValueType::kExpandString, Utf16Text("%A%")), "\"E\"=hex(2):25,00,41,00,25,00,00,00"},
      {Value("M", RegistryValueType::kMultiString, std::string("a\0\0\0\0\0", 6)), "\"M\"=hex(7):61,00,00,00,00,00"},
      {Value("B", RegistryValueType::kBinary, std::string("\0\xFF", 2)), "\"B\"=hex:00,ff"},
      {Value("Empty", RegistryValueType::kBinary, ""), "\"Empty\"=hex:"},
      {Value("N", RegistryValueType::kNone, std::string("\x05", 1)), "\"N\"=hex(0):05"},
      {Value("Odd", static_cast<RegistryValueType>(0xFFFF0011), "\x01"), "\"Odd\"=hex(ffff0011):01"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatRegFileValue(c.value), c.line) << c.value.name;
}

// Every byte becomes "ab,", three characters. The first line is "\"Bin\"=hex:" (10) plus 23 × 3
// (69) plus "\\", which makes 80. The middle lines are two spaces, 25 × 3 and "\\", which makes
// 78. 23 + 25 + 25 leaves 25 bytes, so the last line has no trailing comma and ends in 'b'.
TEST(RegFileWriterTest, LongHexDataIsWrappedIntoLinesOfAtMostEightyCharacters) {
  const std::string bytes(98, '\xAB');
  const std::string text = FormatRegFileValue(Value("Bin", RegistryValueType::kBinary, bytes));
  std::vector<std::string> lines;
  size_t start = 0;
  // Splits on CRLF, the only line break the writer emits.
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  lines.push_back(text.substr(start));
  ASSERT_EQ(lines.size(), 4u);
  // 23 bytes after the name, then 25 a line, as the registry editor writes.
  EXPECT_EQ(lines[0].size(), 80u);
  EXPECT_EQ(lines[1], "  " + [] { std::string s; for (int i = 0; i < 25; ++i) s += "ab,"; return s; }() + "\\");
  EXPECT_EQ(lines[3].back(), 'b');
  for (const auto& line : lines) EXPECT_LE(line.size(), 80u);
}

// The text has a header line, a blank line, the bracketed key, its values and a blank line after
// each key. The encoded bytes begin with FF FE, then 'W' as UTF-16LE. Converting back from offset
// 2 must give the same text, non-ASCII key name included.
TEST(RegFileWriterTest, FileIsUtf16WithByteOrderMarkHeaderAndCrLf) {
  RegFileWriter writer;
  writer.AddKey("HKEY_CURRENT_USER\\Software\\\xC3\x9C", {Value("", RegistryValueType::kString, Utf16Text("v"))});
  EXPECT_EQ(writer.Text(),
            "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\\xC3\x9C]\r\n@=\"v\"\r\n\r\n");
  const std::string bytes = EncodeRegFile(writer.Text());
  EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFEW\0", 4));
  EXPECT_EQ(Utf16LeToUtf8(bytes.substr(2)), writer.Text());
}

// Names and the key name carry ';', "->", '=', ']', quotes and backslashes. The data covers every
// type, a long run of NULs, a lone surrogate, an unterminated string, an unknown type and empty
// data, and one key has no values at all. Each value must read back equal and not marked for
// removal.
TEST(RegFileRoundTripTest, EveryValueTypeAndAwkwardNameReadsBackExactly) {
  const std::vector<RawRegistryValue> values = {
      Value("", RegistryValueType::kString, Utf16Text("")),
      Value("Text", RegistryValueType::kString, Utf16Text("\"C:\\Prog Files\\a.exe\" /x \\\\ \xE2\x82\xAC \xF0\x9F\x98\x80")),
      Value("semi;colon", RegistryValueType::kString, Utf16Text(";")),
      Value("arrow->name", RegistryValueType::kString, Utf16Text("->")),
      Value("equals=sign", RegistryValueType::kDword, std::string("\xFF\xFF\xFF\xFF", 4)),
      Value("bracket]", RegistryValueType::kString, Utf16Text("]")),
      Value("[x] \"q\" \\", RegistryValueType::kBinary, std::string("\0\0\x01\0", 4)),
      Value("Binary with NULs", RegistryValueType::kBinary, std::string(300, '\0') + "z"),
      Value("Multi with empties", RegistryValueType::kMultiString, std::string("a\0\0\0\0\0b\0\0\0\0\0", 12)),
      Value("Expand", RegistryValueType::kExpandString, Utf16Text("%ProgramFiles%\\x")),
      Value("Qword", RegistryValueType::kQword, std::string("\0\x01\x02\x03\x04\x05\x06\xFF", 8)),
      Value("None", RegistryValueType::kNone, ""),
      Value("Lone surrogate", RegistryValueType::kString, std::string("\x00\xD8\0\0", 4)),
      Value("Big type", static_cast<RegistryValueType>(0x100), "abc"),
      Value("Unterminated", RegistryValueType::kString, std::string("a\0b\0", 4)),
  };
  RegFileWriter writer;
  writer.AddKey("HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Key; -> = ]", values);
  writer.AddKey("HKEY_CURRENT_USER\\Empty", {});
  const Result<RegFile> file = ParseRegFile(EncodeRegFile(writer.Text()));
  ASSERT_TRUE(file.ok()) << file.error();
  ASSERT_EQ(file->keys.size(), 2u);
  EXPECT_EQ(file->keys[0].name, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Key; -> = ]");
  ASSERT_EQ(file->keys[0].values.size(), values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(file->keys[0].values[i].value, values[i]) << values[i].name;
    EXPECT_FALSE(file->keys[0].values[i].remove);
  }
  EXPECT_EQ(file->keys[1].name, "HKEY_CURRENT_USER\\Empty");
  EXPECT_TRUE(file->keys[1].values.empty());
}

// Comment lines are collected without the leading "; ", and continuation lines are joined whatever
// their indent. "dword:0000ABCD" is stored as CD AB 00 00, "=-" marks a value for removal, and
// "[-" marks a key for removal with the minus stripped from its name.
TEST(RegFileReaderTest, ReadsWhatTheRegistryEditorWrites) {
  const std::string text =
      "Windows Registry Editor Version 5.00\r\n"
      "\r\n"
      "; a comment\r\n"
      "[HKEY_CURRENT_USER\\Software\\Vendor]\r\n"
      "@=\"Default \\\"quoted\\\"\"\r\n"
      "\"Bin\"=hex:00,01,\\\r\n"
      "  02,03\r\n"
      "\"Multi\"=hex(7):61,00,00,00,\\\r\n"
      "   00,00\r\n"
      "\"Num\"=dword:0000ABCD\r\n"
      "\"Gone\"=-\r\n"
      "\r\n"
      "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Old]\r\n";
  const Result<RegFile> file = ParseRegFile(EncodeRegFile(text));
  ASSERT_TRUE(file.ok()) << file.error();
  ASSERT_EQ(file->keys.size(), 2u);
  const auto& values = file->keys[0].values;
  ASSERT_EQ(values.size(), 5u);
  EXPECT_EQ(values[0].value, Value("", RegistryValueType::kString, Utf16Text("Default \"quoted\"")));
  EXPECT_EQ(values[1].value, Value("Bin", RegistryValueType::kBinary, std::string("\0\x01\x02\x03", 4)));
  EXPECT_EQ(values[2].value, Value("Multi", RegistryValueType::kMultiString, std::string("a\0\0\0\0\0", 6)));
  EXPECT_EQ(values[3].value, Value("Num", RegistryValueType::kDword, std::string("\xCD\xAB\0\0", 4)));
  EXPECT_TRUE(values[4].remove);
  EXPECT_TRUE(file->keys[1].remove);
  EXPECT_EQ(file->keys[1].name, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Old");
  EXPECT_EQ(file->comments, std::vector<std::string>{"a comment"});

  // Plain 8-bit text with the older header reads too.
  const Result<RegFile> old = ParseRegFile("REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n\"V\"=\"x\"\n");
  ASSERT_TRUE(old.ok()) << old.error();
  EXPECT_EQ(old->keys[0].values[0].value, Value("V", RegistryValueType::kString, Utf16Text("x")));
}

TEST(RegFileReaderTest, DamagedFilesAreRefusedWithTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"", "empty"},
      {"Some other text\r\n", "header"},
      {"Windows Registry Editor Version 5.00\r\n\"V\"=\"x\"\r\n", "line 2"},
      {"Windows Registry Editor Version 5.00\r\n[HKEY_NOWHERE\\A]\r\n", "line 2"},
      {"Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\A]\r\n\"V\"=hex:0g\r\n", "line 3"},
      {"Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\A]\r\n\"V\"=dword:123456789\r\n", "line 3"},
      {"Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\A]\r\n\"V=\"x\"\r\n", "line 3"},
      {"Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\A]\r\nfoo\r\n", "line 3"},
      {"Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\A\r\n", "line 2"},
  };
  for (const auto& c : cases) {
    const Result<RegFile> file = ParseRegFile(EncodeRegFile(c.text));
    ASSERT_FALSE(file.ok()) << c.text;
    EXPECT_NE(file.error().find(c.error), std::string::npos) << file.error();
  }
}

}  // namespace
}  // namespace veltrane
