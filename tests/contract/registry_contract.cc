/*
 * Runs the registry contract against each factory's Registry, under a scratch key path in the
 * current user's root. SetUp takes the scratch and checks that it has a registry and a key path.
 * TearDown deletes that whole key tree and then runs cleanup, so cases may leave keys behind. Path
 * joins relative names below the scratch key. The cases cover opening and creating keys, string
 * and raw values of every type, case-insensitive names, enumeration order, the deletion of values,
 * keys and trees, handles to deleted keys, and the 32- and 64-bit views.
 */
#include "contract/registry_contract.h"

#include <algorithm>
#include <set>
#include <vector>

#include "base/text.h"

namespace veltrane {

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RegistryContractTest);

void RegistryContractTest::SetUp() {
  scratch_ = GetParam().make();
  ASSERT_NE(scratch_.registry, nullptr);
  ASSERT_FALSE(scratch_.keyPath.empty());
}

void RegistryContractTest::TearDown() {
  // The scratch key is missing when a case starts, as the first case checks, so this tree exists
  // only when the case created keys; deleting it first also clears up after a failed assertion.
  if (scratch_.registry) scratch_.registry->DeleteKeyTree(RegistryRoot::kCurrentUser, scratch_.keyPath);
  if (scratch_.cleanup) scratch_.cleanup();
}

std::string RegistryContractTest::Path(std::string_view relative) const {
  // An empty relative gives the scratch key itself; otherwise "A\B" becomes the key path, a
  // backslash, then A\B.
  return relative.empty() ? scratch_.keyPath : scratch_.keyPath + "\\" + std::string(relative);
}

namespace {

constexpr RegistryRoot kHkcu = RegistryRoot::kCurrentUser;

// Makes a set from a name list, for checks where implementations may list the values in different
// orders.
std::set<std::string> AsSet(const std::vector<std::string>& names) { return {names.begin(), names.end()}; }

TEST_P(RegistryContractTest, MissingKeyIsNullWithNotFound) {
  for (const auto access : {RegistryAccess::kRead, RegistryAccess::kFullAccess}) {
    // Both the scratch key, which is not yet created, and a key two levels below it must be
    // missing with either access.
    for (const std::string& path : {Path(), Path("Missing\\Deeper")}) {
      PlatformError error = PlatformError::kNone;
      EXPECT_EQ(registry().OpenKey(kHkcu, path, access, RegistryView::kDefault, &error), nullptr) << path;
      EXPECT_EQ(error, PlatformError::kNotFound) << path;
    }
  }
}

TEST_P(RegistryContractTest, CreateKeyMakesEveryLevelAndReopensAnExistingKey) {
  PlatformError error = PlatformError::kOther;
  auto created = registry().CreateKey(kHkcu, Path("One\\Two\\Three"), RegistryView::kDefault, &error);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(error, PlatformError::kNone);
  ASSERT_TRUE(created->WriteString("Kept", "yes"));

  // A path spelled in different cases reaches the same key, so the value written through the first
  // handle is read back.
  auto again = registry().CreateKey(kHkcu, Path("one\\TWO\\three"));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->ReadString("Kept"), "yes");

  auto one = registry().OpenKey(kHkcu, Path("One"), RegistryAccess::kRead);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->SubkeyNames(), std::vector<std::string>{"Two"});

  // The root itself is the empty path.
  auto root = registry().OpenKey(kHkcu, "", RegistryAccess::kRead);
  ASSERT_NE(root, nullptr);
  // The first component of the scratch path, for example A from A\B\C, must be listed among the
  // root's subkeys, compared ignoring case.
  const std::string top = scratch_.keyPath.substr(0, scratch_.keyPath.find('\\'));
  const auto names = root->SubkeyNames();
  EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&top](const std::string& n) { return EqualsIgnoreCase(n, top); }));
}

TEST_P(RegistryContractTest, StringValuesRoundTripWithAnyName) {
  struct Case {
    const char* name;
    const char* text;
  };
  // The cases cover a plain path, non-ASCII names and text, the empty name for the key's default
  // value, and empty text.
  const Case cases[] = {
      {"Plain", "C:\\Program Files\\Tool\\tool.exe"},
      {"Wert \xC3\xA4\xC3\xB6\xC3\xBC", "\xE2\x82\xAC \xC3\xBC"},   // "Wert äöü" = "€ ü"
      {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE5\x80\xA4"},                // "日本" = "値"
      {"", "the default value"},
      {"Empty", ""},
  };
  {
    auto key = registry().CreateKey(kHkcu, Path("Strings"));
    ASSERT_NE(key, nullptr);
    // The writing handle lives in its own block, so it is destroyed before the key is reopened
    // read-only.
    for (const auto& c : cases) ASSERT_TRUE(key->WriteString(c.name, c.text)) << c.name;
  }
  auto key = registry().OpenKey(kHkcu, Path("Strings"), RegistryAccess::kRead);
  ASSERT_NE(key, nullptr);
  std::set<std::string> expected;
  for (const auto& c : cases) {
    EXPECT_EQ(key->ReadString(c.name), c.text) << c.name;
    EXPECT_EQ(key->ValueType(c.name), RegistryValueType::kString) << c.name;
    expected.insert(c.name);
  }
  // Value order differs between implementations; the set does not.
  EXPECT_EQ(AsSet(key->ValueNames()), expected);
  EXPECT_EQ(key->ReadString("Absent"), std::nullopt);
  EXPECT_EQ(key->ValueType("Absent"), std::nullopt);
}

TEST_P(RegistryContractTest, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
  auto key = registry().CreateKey(kHkcu, Path("MixedCase"));
  ASSERT_NE(key, nullptr);
  ASSERT_TRUE(key->WriteString("ValueName", "first"));
  // One value results: the list shows "ValueName", and a read under any spelling gives "second".
  ASSERT_TRUE(key->WriteString("VALUENAME", "second"));
  EXPECT_EQ(key->ValueNames(), std::vector<std::string>{"ValueName"});
  EXPECT_EQ(key->ReadString("valuename"), "second");

  EXPECT_NE(registry().OpenKey(kHkcu, Path("mixedCASE"), RegistryAccess::kRead), nullptr);
  auto parent = registry().OpenKey(kHkcu, Path(), RegistryAccess::kRead);
  ASSERT_NE(parent, nullptr);
  // The parent lists the key under its created spelling, not under the "mixedCASE" used to open
  // it.
  EXPECT_EQ(parent->SubkeyNames(), std::vector<std::string>{"MixedCase"});
}

TEST_P(RegistryContractTest, SubkeysEnumerateSortedIgnoringCase) {
  for (const char* name : {"b", "Delta", "C", "a"}) ASSERT_NE(registry().CreateKey(kHkcu, Path(name)), nullptr);
  auto key = registry().OpenKey(kHkcu, Path(), RegistryAccess::kRead);
  ASSERT_NE(key, nullptr);
  // The keys were created as b, Delta, C, a. Sorting that ignores case gives a, b, C, Delta,
  // whereas plain byte order would put the uppercase names first.
  EXPECT_EQ(key->SubkeyNames(), (std::vector<std::string>{"a", "b", "C", "Delta"}));
}

TEST_P(RegistryContractTest, LongestNamesAndLongDataSurviveEnumerationAndReading) {
  const std::string keyName(255, 'k');  // the longest key name the registry takes
  // The long value name and the 100000-byte data check that enumeration and reads return them
  // whole rather than cut short.
  const std::string valueName(2000, 'v');
  const std::string data(100000, 'd');
  auto key = registry().CreateKey(kHkcu, Path(keyName));
  ASSERT_NE(key, nullptr);
  ASSERT_TRUE(key->WriteString(valueName, data));
  ASSERT_TRUE(key->WriteString("Short", "s"));

  auto parent = registry().OpenKey(kHkcu, Path(), RegistryAccess::kRead);
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->SubkeyNames(), std::vector<std::string>{keyName});
  auto reopened = registry().OpenKey(kHkcu, Path(keyName), RegistryAccess::kRead);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(AsSet(reopened->ValueNames()), (std::set<std::string>{valueName, "Short"}));
  EXPECT_EQ(reopened->ReadString(valueName), data);
  EXPECT_EQ(reopened->ReadString("Short"), "s");
}

TEST_P(RegistryContractTest, EveryValueTypeIsReportedAndOnlyStringsAreRead) {
  // Values of types other than string can only be written through the scratch's writeValue, so
  // this case needs it.
  ASSERT_TRUE(scratch_.writeValue);
  struct Case {
    const char* name;
    RegistryValueType type;
    std::string data;
    std::optional<std::string> text;  // what ReadString gives
  };
  // A string with an embedded NUL reads as the text before the NUL, and an expand string reads
  // unexpanded. Every other type reads as nullopt, even though ValueType reports it.
  const Case cases[] = {
      {"Cut", RegistryValueType::kString, std::string("abc\0def", 7), "abc"},
      {"Expand", RegistryValueType::kExpandString, "%SystemRoot%\\system32\\x.exe", "%SystemRoot%\\system32\\x.exe"},
      {"Dword", RegistryValueType::kDword, std::string("\x01\x00\x00\x00", 4), std::nullopt},
      {"Qword", RegistryValueType::kQword, std::string(8, '\x02'), std::nullopt},
      {"Multi", RegistryValueType::kMultiString, std::string("one\0two\0", 8), std::nullopt},
      {"Binary", RegistryValueType::kBinary, std::string("\x00\xff\x10", 3), std::nullopt},
  };
  // writeValue gets the subkey "Typed" relative to the scratch key, as the OpenKey with
  // Path("Typed") below shows.
  for (const auto& c : cases) ASSERT_TRUE(scratch_.writeValue("Typed", c.name, c.type, c.data)) << c.name;
  auto key = registry().OpenKey(kHkcu, Path("Typed"), RegistryAccess::kRead);
  ASSERT_NE(key, nullptr);
  for (const auto& c : cases) {
    EXPECT_EQ(key->ValueType(c.name), c.type) << c.name;
    EXPECT_EQ(key->ReadString(c.name), c.text) << c.name;
  }
}

// The enumeration that reads each value whole agrees with the name list and
// the reads one by one: the same order, every type, strings cut at their
// first NUL and not expanded, the default value, and values larger than the
// enumeration's first buffer before and after small ones.
TEST_P(RegistryContractTest, EnumerateValuesGivesNamesTypesAndTextsInTheListsOrder) {
  ASSERT_TRUE(scratch_.writeValue);
  const std::string large(100000, 'L');
  struct Case {
    std::string name;
    RegistryValueType type;
    std::string data;
    std::string text;  // what the enumeration gives
  };
  // Large and Binary sit before and after small values; types that are not text enumerate with
  // empty text.
  const Case cases[] = {
      {"Plain", RegistryValueType::kString, "C:\\Program Files\\Tool\\tool.exe", "C:\\Program Files\\Tool\\tool.exe"},
      {"Large", RegistryValueType::kString, large, large},
      {"Cut", RegistryValueType::kString, std::string("abc\0def", 7), "abc"},
      {"Wert \xC3\xA4", RegistryValueType::kExpandString, "%SystemRoot%\\\xE2\x82\xAC.exe",
       "%SystemRoot%\\\xE2\x82\xAC.exe"},
      {"", RegistryValueType::kString, "the default value", "the default value"},
      {"Dword", RegistryValueType::kDword, std::string("\x01\x00\x00\x00", 4), ""},
      {"Binary", RegistryValueType::kBinary, std::string(70000, '\x10'), ""},
      {"Multi", RegistryValueType::kMultiString, std::string("one\0two\0", 8), ""},
      {"Empty", RegistryValueType::kString, "", ""},
  };
  for (const auto& c : cases) ASSERT_TRUE(scratch_.writeValue("Whole", c.name, c.type, c.data)) << c.name;
  auto key = registry().OpenKey(kHkcu, Path("Whole"), RegistryAccess::kRead);
  ASSERT_NE(key, nullptr);

  const std::vector<RegistryValueEntry> entries = key->EnumerateValues();
  const std::vector<std::string> names = key->ValueNames();
  // The entries match the name list one for one and in the same order. Each entry is then looked
  // up by name among the cases, since the list order is not fixed.
  ASSERT_EQ(entries.size(), names.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].name, names[i]);
    const auto c = std::find_if(std::begin(cases), std::end(cases), [&](const Case& k) { return k.name == names[i]; });
    ASSERT_NE(c, std::end(cases)) << names[i];
    EXPECT_EQ(entries[i].type, c->type) << c->name;
    EXPECT_EQ(entries[i].text, c->text) << c->name;
    // ReadString gives nullopt for types that are not text; reading that as empty here matches the
    // enumeration's empty text.
    EXPECT_EQ(key->ReadString(c->name).value_or(""), c->text) << c->name;
  }
  // Equal counts, together with each entry matching a case, mean that the list holds the cases and
  // nothing more.
  EXPECT_EQ(entries.size(), std::size(cases));
}

TEST_P(RegistryContractTest, ReadOnlyKeyCannotWriteOrDeleteValues) {
  ASSERT_NE(registry().CreateKey(kHkcu, Path("Locked")), nullptr);
  // A fresh CreateKey handle does the write, since the first handle was only checked and then
  // dropped.
  ASSERT_TRUE(registry().CreateKey(kHkcu, Path("Locked"))->WriteString("Name", "data"));
  auto key = registry().OpenKey(kHkcu, Path("Locked"), RegistryAccess::kRead);
  ASSERT_NE(key, nullptr);
  // A read-only handle refuses changes to existing values and new values alike, and the data
  // stays.
  EXPECT_FALSE(key->WriteString("Name", "changed"));
  EXPECT_FALSE(key->WriteString("New", "value"));
  EXPECT_FALSE(key->DeleteValue("Name"));
  EXPECT_EQ(key->ReadString("Name"), "data");
  EXPECT_EQ(key->ValueType("New"), std::nullopt);
}

TEST_P(RegistryContractTest, DeleteValueRemovesOnlyThatValue) {
  auto key = registry().CreateKey(kHkcu, Path("Values"));
  ASSERT_NE(key, nullptr);
  ASSERT_TRUE(key->WriteString("Gone", "1"));
  ASSERT_TRUE(key->WriteString("Stays", "2"));
  // Deletion ignores case; the second attempt and an unknown name both return false.
  EXPECT_TRUE(key->DeleteValue("GONE"));
  EXPECT_FALSE(key->DeleteValue("Gone"));
  EXPECT_FALSE(key->DeleteValue("NeverThere"));
  EXPECT_EQ(key->ValueNames(), std::vector<std::string>{"Stays"});
}

TEST_P(RegistryContractTest, DeleteKeyRemovesOnlyKeysWithoutSubkeys) {
  ASSERT_NE(registry().CreateKey(kHkcu, Path("Parent\\Child")), nullptr);
  // DeleteKey refuses a key that still has subkeys, and the child stays.
  EXPECT_FALSE(registry().DeleteKey(kHkcu, Path("Parent")));
  EXPECT_NE(registry().OpenKey(kHkcu, Path("Parent\\Child"), RegistryAccess::kRead), nullptr);
  EXPECT_TRUE(registry().DeleteKey(kHkcu, Path("Parent\\Child")));
  EXPECT_TRUE(registry().DeleteKey(kHkcu, Path("Parent")));
  // Deleting a key that is already gone returns false.
  EXPECT_FALSE(registry().DeleteKey(kHkcu, Path("Parent")));
  EXPECT_EQ(registry().OpenKey(kHkcu, Path("Parent"), RegistryAccess::kRead), nullptr);
}

TEST_P(RegistryContractTest, DeleteKeyTreeRemovesEverythingBelowAndNothingBeside) {
  ASSERT_TRUE(registry().CreateKey(kHkcu, Path("Tree"))->WriteString("Top", "1"));
  ASSERT_TRUE(registry().CreateKey(kHkcu, Path("Tree\\A\\Deep"))->WriteString("", "2"));
  ASSERT_NE(registry().CreateKey(kHkcu, Path("Tree\\B")), nullptr);
  ASSERT_TRUE(registry().CreateKey(kHkcu, Path("Sibling"))->WriteString("Kept", "3"));

  // Deleting by a different spelling removes Tree with all its subkeys and values, and leaves
  // Sibling.
  EXPECT_TRUE(registry().DeleteKeyTree(kHkcu, Path("tree")));
  PlatformError error = PlatformError::kNone;
  EXPECT_EQ(registry().OpenKey(kHkcu, Path("Tree"), RegistryAccess::kRead, RegistryView::kDefault, &error), nullptr);
  EXPECT_EQ(error, PlatformError::kNotFound);
  auto sibling = registry().OpenKey(kHkcu, Path("Sibling"), RegistryAccess::kRead);
  ASSERT_NE(sibling, nullptr);
  EXPECT_EQ(sibling->ReadString("Kept"), "3");
  // A second tree delete on the missing key returns false.
  EXPECT_FALSE(registry().DeleteKeyTree(kHkcu, Path("Tree")));
}

TEST_P(RegistryContractTest, OpenHandleOfADeletedKeyReadsAndWritesNothing) {
  ASSERT_NE(registry().CreateKey(kHkcu, Path("Doomed\\Sub")), nullptr);
  auto key = registry().OpenKey(kHkcu, Path("Doomed"), RegistryAccess::kFullAccess);
  ASSERT_NE(key, nullptr);
  ASSERT_TRUE(key->WriteString("Value", "x"));
  // The handle stays open across the deletion; afterwards every read is empty and every write
  // fails.
  ASSERT_TRUE(registry().DeleteKeyTree(kHkcu, Path("Doomed")));
  EXPECT_TRUE(key->SubkeyNames().empty());
  EXPECT_TRUE(key->ValueNames().empty());
  EXPECT_TRUE(key->EnumerateValues().empty());
  EXPECT_EQ(key->ReadString("Value"), std::nullopt);
  EXPECT_FALSE(key->WriteString("Value", "y"));
}

TEST_P(RegistryContractTest, CurrentUserIsTheSameInEveryView) {
  ASSERT_TRUE(registry().CreateKey(kHkcu, Path("Viewless"), RegistryView::kDefault)->WriteString("V", "1"));
  for (const auto view : {RegistryView::k32, RegistryView::k64}) {
    auto key = registry().OpenKey(kHkcu, Path("Viewless"), RegistryAccess::kRead, view);
    ASSERT_NE(key, nullptr) << static_cast<int>(view);
    EXPECT_EQ(key->ReadString("V"), "1");
  }
  // Deleting through the 32-bit view succeeds on a key that was created in the default view.
  EXPECT_TRUE(registry().DeleteKeyTree(kHkcu, Path("Viewless"), RegistryView::k32));
}

}  // namespace
}  // namespace veltrane

namespace veltrane {
namespace {

constexpr RegistryRoot kRawHkcu = RegistryRoot::kCurrentUser;

TEST_P(RegistryContractTest, RawValuesOfEveryTypeRoundTripByteForByte) {
  const std::string utf16Text("a\0\xFC\0\0\0", 6);  // "aü" with its terminator
  // The cases cover every value type, an unknown type number, an empty payload, text without a
  // terminator and a name with punctuation. Each must come back with the same name, type and
  // bytes.
  const RawRegistryValue cases[] = {
      {"", RegistryValueType::kString, utf16Text},
      {"Unterminated", RegistryValueType::kString, std::string("x\0y\0", 4)},
      {"Expand", RegistryValueType::kExpandString, std::string("%\0P\0%\0\0\0", 8)},
      {"Multi", RegistryValueType::kMultiString, std::string("a\0\0\0b\0\0\0\0\0", 10)},
      {"Binary", RegistryValueType::kBinary, std::string("\0\x01\0\xFF\0", 5)},
      {"Empty binary", RegistryValueType::kBinary, ""},
      {"Dword", RegistryValueType::kDword, std::string("\x78\x56\x34\x12", 4)},
      {"Qword", RegistryValueType::kQword, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8)},
      {"None", RegistryValueType::kNone, std::string("\0\x02", 2)},
      {"Odd type", static_cast<RegistryValueType>(0x20000), "abc"},
      {"Name; -> = ]", RegistryValueType::kBinary, "z"},
  };
  {
    auto key = registry().CreateKey(kRawHkcu, Path("Raw"));
    ASSERT_NE(key, nullptr);
    for (const auto& c : cases) ASSERT_TRUE(key->WriteRawValue(c.name, c.type, c.bytes)) << c.name;
  }
  auto key = registry().OpenKey(kRawHkcu, Path("Raw"), RegistryAccess::kRead);
  ASSERT_NE(key, nullptr);
  for (const auto& c : cases) {
    EXPECT_EQ(key->ReadRawValue(c.name), c) << c.name;
    EXPECT_EQ(key->ValueType(c.name), c.type) << c.name;
  }
  // ReadString on text written raw gives UTF-8, and the unterminated value still reads whole, as
  // "xy".
  EXPECT_EQ(key->ReadString(""), "a\xC3\xBC");
  EXPECT_EQ(key->ReadString("Unterminated"), "xy");
  EXPECT_EQ(key->ReadRawValue("Absent"), std::nullopt);

  // ReadRawValues must return every value exactly once; count is used because the order is not
  // fixed.
  const auto all = key->ReadRawValues();
  ASSERT_TRUE(all.has_value());
  ASSERT_EQ(all->size(), std::size(cases));
  for (const auto& c : cases) {
    EXPECT_EQ(std::count(all->begin(), all->end(), c), 1) << c.name;
  }
}

TEST_P(RegistryContractTest, TextValuesReadRawAsUtf16WithTheirTerminator) {
  // Data handed to writeValue as UTF-8 must come back from ReadRawValue in its stored two-byte
  // form, terminator included.
  ASSERT_TRUE(scratch_.writeValue("Text", "S", RegistryValueType::kString, "\xE2\x82\xAC"));  // "€"
  ASSERT_TRUE(scratch_.writeValue("Text", "M", RegistryValueType::kMultiString, std::string("a\0\0", 3)));
  auto key = registry().OpenKey(kRawHkcu, Path("Text"), RegistryAccess::kRead);
  ASSERT_NE(key, nullptr);
  const auto text = key->ReadRawValue("S");
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(text->type, RegistryValueType::kString);
  EXPECT_EQ(text->bytes, std::string("\xAC\x20\0\0", 4));
  const auto multi = key->ReadRawValue("M");
  ASSERT_TRUE(multi.has_value());
  EXPECT_EQ(multi->bytes, std::string("a\0\0\0\0\0\0\0", 8));  // "a", "", then the closing empty line
}

TEST_P(RegistryContractTest, RawWritesNeedFullAccessAndSubkeysListWhole) {
  ASSERT_NE(registry().CreateKey(kRawHkcu, Path("Raw\\B")), nullptr);
  ASSERT_NE(registry().CreateKey(kRawHkcu, Path("Raw\\a")), nullptr);
  auto key = registry().OpenKey(kRawHkcu, Path("Raw"), RegistryAccess::kRead);
  ASSERT_NE(key, nullptr);
  // A read-only handle cannot write raw values either, and nothing is created.
  EXPECT_FALSE(key->WriteRawValue("V", RegistryValueType::kBinary, "x"));
  EXPECT_EQ(key->ReadRawValue("V"), std::nullopt);
  // ReadSubkeyNames lists both subkeys as a, B. ReadRawValues of a key with no values is an empty
  // list, not nullopt.
  EXPECT_EQ(key->ReadSubkeyNames(), (std::vector<std::string>{"a", "B"}));
  const auto values = key->ReadRawValues();
  ASSERT_TRUE(values.has_value());
  EXPECT_TRUE(values->empty());
}

TEST_P(RegistryContractTest, CurrentUserKeysLiveWhereTheirPathSaysInEveryView) {
  for (const auto view : {RegistryView::kDefault, RegistryView::k32, RegistryView::k64}) {
    // For current-user keys, NativeKeyPath returns the path unchanged in each of the three views.
    EXPECT_EQ(registry().NativeKeyPath(kRawHkcu, Path("Any\\Where"), view), Path("Any\\Where"));
  }
}

}  // namespace
}  // namespace veltrane
