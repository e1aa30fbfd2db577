/*
 * Checks the text forms of a Finding. EncodeFinding and DecodeFinding must round-trip every
 * finding kind, even when its fields hold separators, quotes, percent signs, line breaks or
 * multi-byte UTF-8. DecodeFinding must refuse truncated, extended, relabelled or badly escaped
 * input. FindingRecord, FindingLogText and FindingLocation must give fixed strings. It also checks
 * that AddonList and FindingList order entries by their line text and drop an entry whose line
 * equals one already held.
 */
#include "engine/finding_codec.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace veltrane {
namespace {

// Texts that a record of ";"-ended fields, "->" joints and "=" name parts
// cannot carry, and text beyond ASCII.
const std::vector<std::string> kAwkwardTexts = {
    "",
    "plain",
    "a;b;c;",
    "left->right->",
    "\"quoted\" 'single'",
    "%3B not an escape; 100%",
    "name=value=;",
    "line\r\nbreak",
    "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC",  // "Grüß € 日本"
};

// Builds five findings per text: one folder, one registry finding of each of the three registry
// kinds, and one add-on. So the nine texts give 45 findings, each with the text in its free-form
// fields.
std::vector<Finding> AwkwardFindings() {
  std::vector<Finding> findings;
  for (const std::string& text : kAwkwardTexts) {
    Finding folder;
    folder.kind = FindingKind::kFolder;
    folder.row = 3;
    folder.caption = "PUP." + text;
    folder.folderPath = "C:\\Users\\x\\" + text;
    findings.push_back(folder);

    for (FindingKind kind : {FindingKind::kRegistryValue, FindingKind::kRegistryData, FindingKind::kRegistryKey}) {
      Finding registry;
      registry.kind = kind;
      registry.row = 12;
      registry.caption = "PUP.toolbar";
      registry.tag = "toolbar";
      registry.root = RegistryRoot::kLocalMachine;
      registry.view = RegistryView::k32;
      registry.keyPath = "Software\\" + text + "\\Run";
      // Key findings get no value name, and only data findings get value data, so the round trip
      // also covers fields that a kind leaves empty.
      if (kind != FindingKind::kRegistryKey) registry.valueName = text + "toolbar.exe";
      if (kind == FindingKind::kRegistryData) registry.valueData = "c:\\" + text + "\\toolbar.exe";
      findings.push_back(registry);
    }

    Finding addon;
    addon.kind = FindingKind::kAddon;
    addon.row = 0;
    addon.caption = "Riskware";
    addon.addon = Addon{text, "Firefox", "C:\\p\\extensions\\" + text + ".xpi", "09.12.2026", "http://" + text,
                        "file"};
    findings.push_back(addon);
  }
  return findings;
}

// An encoding must be one line with no CR or LF, even when the finding's texts contain them, and
// it must decode to a finding equal to the input. SCOPED_TRACE prints the encoding with any
// failure inside the loop.
TEST(FindingCodecTest, EncodedFindingsDecodeToEqualFindings) {
  for (const Finding& finding : AwkwardFindings()) {
    const std::string encoded = EncodeFinding(finding);
    SCOPED_TRACE(encoded);
    EXPECT_EQ(encoded.find_first_of("\r\n"), std::string::npos);
    const std::optional<Finding> decoded = DecodeFinding(encoded);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, finding);
  }
}

// Breaks a valid encoding in several ways. It tries empty input and a bare prefix, and drops the
// last character or appends a field. It replaces the first six characters with an unknown label.
// It replaces the first nine with a prefix holding %3X, whose X is not a hex digit. No case may
// decode.
TEST(FindingCodecTest, DecodeRefusesWhatIsNotAnEncoding) {
  Finding finding;
  finding.folderPath = "C:\\x";
  const std::string good = EncodeFinding(finding);
  for (const std::string& bad : {std::string(), std::string("folder;1;"), good.substr(0, good.size() - 1),
                                 good + "extra;", "bogus" + good.substr(6), "folder;1;%3X" + good.substr(9)}) {
    EXPECT_FALSE(DecodeFinding(bad).has_value()) << bad;
  }
}

// The records, log lines and rows read as the program has always written them.
TEST(FindingCodecTest, RecordsLogLinesAndRowsOfEachKind) {
  Finding folder;
  folder.kind = FindingKind::kFolder;
  folder.row = 11;
  folder.caption = "PUP.searchbar";
  folder.folderPath = "C:\\Users\\x\\Projects;searchbar";
  // The ';' inside the path is written as is, so the folder record can't be split back. The round
  // trip therefore relies on EncodeFinding, not this record.
  EXPECT_EQ(FindingRecord(folder), "11;C:\\Users\\x\\Projects;searchbar;PUP.searchbar;");
  EXPECT_EQ(FindingLogText(folder),
            ": Malware Object (PUP.searchbar) C:\\Users\\x\\Projects;searchbar -> No action taken.");
  EXPECT_EQ(FindingLocation(folder), "C:\\Users\\x\\Projects;searchbar");

  Finding value;
  value.kind = FindingKind::kRegistryData;
  value.row = 2;
  value.caption = "PUP.toolbar";
  value.root = RegistryRoot::kLocalMachine;
  value.view = RegistryView::k64;
  value.keyPath = "Software\\Run";
  value.valueName = "a";
  value.valueData = "toolbar.exe";
  // The tag in brackets tells the kinds apart: [rv] for data, [r] for value, [rk] for key. The
  // view field holds 64 for k64 and stays empty for kDefault, as the key record below shows.
  EXPECT_EQ(FindingRecord(value), "2;[rv]2,Software\\Run->a->toolbar.exe;PUP.toolbar;64;;;");
  EXPECT_EQ(FindingLogText(value),
            ": Infected registry key (PUP.toolbar) HKEY_LOCAL_MACHINE\\Software\\Run->a->toolbar.exe -> No action "
            "taken.");
  // The location joins the key and value name with a backslash and leaves the data out.
  EXPECT_EQ(FindingLocation(value), "HKEY_LOCAL_MACHINE\\Software\\Run\\a");
  value.kind = FindingKind::kRegistryValue;
  EXPECT_EQ(FindingRecord(value), "2;[r]2,Software\\Run->a;PUP.toolbar;64;;;");
  value.kind = FindingKind::kRegistryKey;
  value.keyPath = "Software\\Toolbar.exe";
  value.view = RegistryView::kDefault;
  EXPECT_EQ(FindingRecord(value), "2;[rk]2,Software\\Toolbar.exe;PUP.toolbar;;;;");
  // For a key finding the log puts "->" between the root and the key, where data findings use a
  // backslash.
  EXPECT_EQ(FindingLogText(value),
            ": Infected registry key (PUP.toolbar) HKEY_LOCAL_MACHINE->Software\\Toolbar.exe -> No action taken.");

  Finding addon;
  addon.kind = FindingKind::kAddon;
  addon.row = 1;
  addon.caption = "MAL.OddTabs";
  addon.addon = Addon{"Odd;Tabs=", "Chrome", "C:\\e\\aaaa", "09.12.2026", "http://a;b", "dir"};
  EXPECT_EQ(FindingRecord(addon), "1;[addon]OddTabs=;Chrome;C:\\e\\aaaa;09.12.2026;http://ab;dir;");
  // The log line also drops the '=' from the name, showing just OddTabs.
  EXPECT_EQ(FindingLogText(addon), ": Chrome Malware Addon (MAL.OddTabs) -> OddTabs -> No action taken.");
  EXPECT_EQ(FindingLocation(addon), "Malware Addon (MAL.OddTabs) ");
}

TEST(RecordListTest, KeepsEntriesInTheOrderOfTheirLinesAndDropsEqualLines) {
  AddonList list(true, true);
  const auto addon = [](std::string name) { return Addon{std::move(name), "Chrome", "", "", "", "dir"}; };
  // Add returns 0 when it keeps the entry and -1 when it drops it.
  EXPECT_EQ(list.Add(addon("beta")), 0);
  EXPECT_EQ(list.Add(addon("Alpha")), 0);
  // "ALPHA" counts as a duplicate of "Alpha", so the comparison ignores case.
  EXPECT_EQ(list.Add(addon("ALPHA")), -1);  // the first one stays
  EXPECT_EQ(list.Add(addon("al;pha")), -1);  // its line equals "alpha"'s
  ASSERT_EQ(list.Count(), 2);
  // "beta" was added first, yet "Alpha" is entry 0, so entries sit in the order of their line
  // text, not the order they were added.
  EXPECT_EQ(list[0].name, "Alpha");
  // An add-on's line is its record without a row: the name followed by '=', then one ';'-ended
  // field for each remaining part.
  EXPECT_EQ(list.Line(1), "beta=;Chrome;;;;dir;");

  FindingList folders;
  Finding b;
  b.row = 2;
  b.folderPath = "C:\\b";
  Finding a = b;
  a.row = 10;
  a.folderPath = "C:\\a";
  folders.Add(b);
  folders.Add(a);
  folders.SetSorted(true);  // by record text, as the start-up sorts FoundFolders
  // Sorting compares record text, so "10;C:\a;;" precedes "2;C:\b;;": '1' sorts before '2',
  // although row 10 is greater than row 2.
  EXPECT_EQ(folders[0].row, 10);
  // A finding without a caption still ends its record with an empty caption field.
  EXPECT_EQ(folders.Line(1), "2;C:\\b;;");
}

}  // namespace
}  // namespace veltrane
