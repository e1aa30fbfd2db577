/*
 * Tests ScanRegistryTree, which walks a key tree in a fake registry and checks each subkey and
 * value against the fixture's definitions. Those definitions match the tags "toolbar" and
 * "searchbar" and exclude "trusted", as the expectations show. Each hit becomes a record line of
 * the form "row;[kind]root,path;caption;view;;;": [r] is a value-name hit, [rv] a value-data hit
 * and [rk] a subkey hit. Root is 1 for the current user and 2 for the local machine. Each hit also
 * adds a checked row to list1, a log line, and one to foundCount. The tests also pin the walk's
 * order, its counting, and how exclusions and abort stop it.
 */
#include "scanners/registry_scan.h"

#include <cstdio>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "unit/scanners/scan_fixture.h"

namespace veltrane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr RegistryRoot kUser = RegistryRoot::kCurrentUser;
constexpr RegistryRoot kMachine = RegistryRoot::kLocalMachine;

// ScanFixture supplies fake, window, state, context, Rows(), LogTexts() and AbortAtPumpCall.
class RegistryScanTest : public ::testing::Test, protected ScanFixture {};

TEST_F(RegistryScanTest, AValueWhoseNameAndTextMatchGivesTheNameHitThenTheDataHit) {
  fake.registry.SetString(kUser, "Software\\Run", "toolbar.exe", "c:\\bin\\searchbar.exe /s");

  ScanRegistryTree(context, kUser, "Software");

  // One value gives two records: the name "toolbar.exe" matches first, then the data matches
  // "searchbar". Records are numbered by row, 0 and 1.
  EXPECT_THAT(state.foundList.Lines(),
              ElementsAre("0;[r]1,Software\\Run->toolbar.exe;PUP.toolbar;;;;",
                          "1;[rv]1,Software\\Run->toolbar.exe->c:\\bin\\searchbar.exe /s;PUP.searchbar;;;;"));
  EXPECT_THAT(LogTexts(),
              ElementsAre(": Infected registry key (PUP.toolbar) HKEY_CURRENT_USER\\Software\\Run->toolbar.exe"
                          " -> No action taken.",
                          ": Infected registry key (PUP.searchbar) HKEY_CURRENT_USER\\Software\\Run->toolbar.exe"
                          "->c:\\bin\\searchbar.exe /s -> No action taken."));
  EXPECT_THAT(Rows(), ElementsAre("PUP.toolbar | HKEY_CURRENT_USER\\Software\\Run\\toolbar.exe",
                                  "PUP.searchbar | HKEY_CURRENT_USER\\Software\\Run\\toolbar.exe"));
  EXPECT_TRUE(window.list1.Rows()[0].checked && window.list1.Rows()[1].checked);
  // Every row was added inside a list update, and each update that began also ended.
  EXPECT_EQ(window.list1.RowsAddedOutsideUpdate(), 0);
  EXPECT_EQ(window.list1.UpdateDepth(), 0);
  EXPECT_EQ(state.foundCount, 2);
  EXPECT_EQ(window.label6.Text(), "2");
}

// Many records over a wide tree come in the walk's order: a subkey's name
// before what lies below it, one value before the next, and a value of
// more than a megabyte among them.
TEST_F(RegistryScanTest, RecordsComeInTheWalksOrderOverManyBatches) {
  std::vector<std::string> expected;
  int row = 0;
  // Now and then a value long enough to fill a batch's room on its own.
  const std::string longValue = "c:\\searchbar.exe " + std::string(1100000, 'x');
  // Counts the values written. Each key gets "a" and "toolbar.exe", and the four keys with i % 400
  // == 7 (7, 407, 807 and 1207) also get "b". That makes 3004 values, and with the 1500 keys the
  // checked count is 4504.
  int values = 0;
  for (int i = 0; i < 1500; ++i) {
    char number[8];
    // Zero-padded to four digits, so "K0000" to "K1499" sort as text in the same order as i. The
    // 8-byte buffer holds the digits and the terminator.
    std::snprintf(number, sizeof number, "%04d", i);
    const std::string key = std::string("Software\\K") + number + (i % 3 == 0 ? ".toolbar.dll" : "");
    fake.registry.SetString(kUser, key, "a", i % 2 == 0 ? "c:\\searchbar.exe" : "c:\\clean.exe");
    if (i % 400 == 7) fake.registry.SetString(kUser, key, "b", longValue);
    fake.registry.SetString(kUser, key, "toolbar.exe", "searchbar without extension");
    values += i % 400 == 7 ? 3 : 2;
    // Per key, the expected records follow the walk's order: the subkey's own hit, then "a", then
    // "b", then "toolbar.exe". There are 500 key hits, 750 "a" hits, 4 long-value hits and 1500
    // name hits, 2754 records in all.
    if (i % 3 == 0) expected.push_back(std::to_string(row++) + ";[rk]1," + key + ";PUP.toolbar;;;;");
    if (i % 2 == 0) expected.push_back(std::to_string(row++) + ";[rv]1," + key + "->a->c:\\searchbar.exe;PUP.searchbar;;;;");
    if (i % 400 == 7) expected.push_back(std::to_string(row++) + ";[rv]1," + key + "->b->" + longValue + ";PUP.searchbar;;;;");
    expected.push_back(std::to_string(row++) + ";[r]1," + key + "->toolbar.exe;PUP.toolbar;;;;");
  }

  ScanRegistryTree(context, kUser, "Software");

  EXPECT_EQ(state.foundList.Lines(), expected);
  EXPECT_EQ(state.foundCount, row);
  EXPECT_EQ(window.label6.Text(), std::to_string(row));
  EXPECT_EQ(state.checkedCount, 1500 + values);
}

TEST_F(RegistryScanTest, TheRowIndexOfEachRecordIsItsRow) {
  // A row already in list1 shifts every record's number by one: records start at 1, matching the
  // rows they were added as.
  window.list1.AddRow("a folder found before");
  fake.registry.SetString(kUser, "Software\\A", "x", "toolbar.dll");
  fake.registry.SetString(kUser, "Software\\B", "y", "searchbar.exe");

  ScanRegistryTree(context, kUser, "Software");

  ASSERT_EQ(state.foundList.Count(), 2);
  EXPECT_TRUE(state.foundList.Line(0).starts_with("1;[rv]1,Software\\A->x->"));
  EXPECT_TRUE(state.foundList.Line(1).starts_with("2;[rv]1,Software\\B->y->"));
  EXPECT_EQ(window.list1.Caption(1), "PUP.toolbar");
  EXPECT_EQ(window.list1.Caption(2), "PUP.searchbar");
}

// The DWORD and multi-string values are counted but never matched, even though their names hold
// "toolbar.exe" and "searchbar.exe". "Name" is a string value, but its data has no ".exe" after
// the tag, so it gives no hit.
TEST_F(RegistryScanTest, OnlyStringValuesAreTestedButEveryValueIsCounted) {
  fake.registry.SetDword(kUser, "Software\\Vendor", "toolbar.exe", 1);
  fake.registry.SetMultiString(kUser, "Software\\Vendor", "searchbar.exe", {"toolbar.exe"});
  fake.registry.SetExpandString(kUser, "Software\\Vendor", "Path", "%ProgramFiles%\\searchbar.exe");
  fake.registry.SetString(kUser, "Software\\Vendor", "Name", "toolbar without extension");

  ScanRegistryTree(context, kUser, "Software\\Vendor");

  EXPECT_THAT(state.foundList.Lines(),
              ElementsAre("0;[rv]1,Software\\Vendor->Path->%ProgramFiles%\\searchbar.exe;PUP.searchbar;;;;"));
  EXPECT_EQ(state.checkedCount, 4);
  EXPECT_EQ(window.label2.Text(), "4");
}

TEST_F(RegistryScanTest, AMatchingSubkeyIsReportedAndStillWalkedFromTheRoot) {
  fake.registry.SetString(kUser, "toolbar.exe\\Settings", "Home", "http://searchbar.com/");

  // An empty path walks from the hive's root. The subkey "toolbar.exe" is reported and still
  // entered, so the value under Settings is found too. A key at the root is logged as
  // "HKEY_CURRENT_USER->toolbar.exe".
  ScanRegistryTree(context, kUser, "");

  EXPECT_THAT(state.foundList.Lines(),
              ElementsAre("0;[rk]1,toolbar.exe;PUP.toolbar;;;;",
                          "1;[rv]1,toolbar.exe\\Settings->Home->http://searchbar.com/;PUP.searchbar;;;;"));
  EXPECT_THAT(LogTexts(), ElementsAre(": Infected registry key (PUP.toolbar) HKEY_CURRENT_USER->toolbar.exe"
                                      " -> No action taken.",
                                      ": Infected registry key (PUP.searchbar) HKEY_CURRENT_USER\\toolbar.exe"
                                      "\\Settings->Home->http://searchbar.com/ -> No action taken."));
  EXPECT_EQ(window.list1.SubItem(0, 1), "HKEY_CURRENT_USER\\toolbar.exe");
  EXPECT_THAT(window.sb1.History(), ElementsAre("Checking Registry ", "Checking Registry toolbar.exe",
                                                "Checking Registry toolbar.exe\\Settings"));
}

TEST_F(RegistryScanTest, TheDefaultValueGivesTwoArrowsInARow) {
  // The default value has an empty name, so the record reads "x->->data" and the list row ends in
  // a backslash.
  fake.registry.SetString(kUser, "Software\\Classes\\x", "", "c:\\searchbar\\open.exe");

  ScanRegistryTree(context, kUser, "Software\\Classes");

  EXPECT_THAT(state.foundList.Lines(),
              ElementsAre("0;[rv]1,Software\\Classes\\x->->c:\\searchbar\\open.exe;PUP.searchbar;;;;"));
  EXPECT_EQ(window.list1.SubItem(0, 1), "HKEY_CURRENT_USER\\Software\\Classes\\x\\");
}

TEST_F(RegistryScanTest, AnExcludedKeyIsSkippedWithEverythingBelowIt) {
  fake.registry.SetString(kUser, "Software\\Trusted\\Run", "toolbar.exe", "searchbar.exe");
  fake.registry.SetString(kUser, "Software\\Trusted", "searchbar.exe", "toolbar.exe");
  fake.registry.SetString(kUser, "Software\\Other", "toolbar.exe", "");

  ScanRegistryTree(context, kUser, "Software");

  EXPECT_THAT(state.foundList.Lines(), ElementsAre("0;[r]1,Software\\Other->toolbar.exe;PUP.toolbar;;;;"));
  // Other, Trusted (both as subkeys of Software) and Other's value.
  EXPECT_EQ(state.checkedCount, 3);
}

// A subkey's path may hold an exclusion that begins in its parent's clean
// path, as far back as the longest exclusion reaches, and ends in the
// subkey's part.
TEST_F(RegistryScanTest, AnExclusionThatEndsInTheSubkeysNameSkipsIt) {
  // "oftware\\abc\\" begins in the parent "Software\\Abc" and ends at the separator before "De".
  // So Software\\Abc\\De is skipped, while Software\\Abc, which has no trailing backslash, stays
  // clean and its value is found.
  state.definitions.ReplaceExclusions({"trusted", "oftware\\abc\\"});
  fake.registry.SetString(kUser, "Software\\Abc\\De", "toolbar.exe", "");
  fake.registry.SetString(kUser, "Software\\Abc", "searchbar.exe", "");

  ScanRegistryTree(context, kUser, "Software");

  EXPECT_THAT(state.foundList.Lines(), ElementsAre("0;[r]1,Software\\Abc->searchbar.exe;PUP.searchbar;;;;"));
}

// A download may replace the exclusions while the walk lets window messages
// run: what the walk found about a parent's path then says nothing, and
// the child's whole path is checked with the new list.
TEST_F(RegistryScanTest, ExclusionsReplacedDuringTheWalkCountFromTheNextKey) {
  fake.registry.SetString(kUser, "Software\\Vendor", "x", "c:\\readme.txt");
  fake.registry.SetString(kUser, "Software\\Vendor\\Run", "toolbar.exe", "");
  // 1: subkey Vendor, 2: Vendor's value (the download lands), 3: subkey Run.
  window.pump.SetHook([this](int call) {
    // The pending-messages calls are: 1 for subkey Vendor, 2 for Vendor's value x (the new list
    // lands here), 3 for subkey Run. Run's path now holds "vendor", so its value is never visited
    // and the count stops at 3.
    if (call == 2) state.definitions.ReplaceExclusions({"vendor"});
  });

  ScanRegistryTree(context, kUser, "Software");

  EXPECT_THAT(state.foundList.Lines(), IsEmpty());
  EXPECT_EQ(window.pump.Calls(), 3);
}

TEST_F(RegistryScanTest, AbortStopsTheWalkBeforeTheNextItemAndKeepsWhatWasFound) {
  fake.registry.SetString(kUser, "Software\\A", "toolbar.exe", "");
  fake.registry.SetString(kUser, "Software\\B", "toolbar.exe", "");
  fake.registry.SetString(kUser, "Software\\C", "toolbar.exe", "");
  // 1: subkey A, 2: A's value, 3: subkey B (still walked), 4: never reached.
  AbortAtPumpCall(3);

  ScanRegistryTree(context, kUser, "Software");

  EXPECT_THAT(state.foundList.Lines(), ElementsAre("0;[r]1,Software\\A->toolbar.exe;PUP.toolbar;;;;"));
  EXPECT_EQ(window.pump.Calls(), 3);
}

TEST_F(RegistryScanTest, EachMachineTreeIsWalkedInItsViewAndTheRecordNamesIt) {
  // A 32-bit process: its default view would show the 32-bit tree twice.
  fake.registry.SetDefaultView(RegistryView::k32);
  fake.registry.SetString(kMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", "a", "toolbar64.exe");
  fake.registry.SetString(kMachine, "SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run", "b",
                          "toolbar32.exe");

  ScanRegistryTree(context, kMachine, "Software\\Microsoft\\Windows\\CurrentVersion", RegistryView::k64);
  ScanRegistryTree(context, kMachine, "Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion",
                   RegistryView::k32);

  EXPECT_THAT(state.foundList.Lines(),
              ElementsAre("0;[rv]2,Software\\Microsoft\\Windows\\CurrentVersion\\Run->a->toolbar64.exe;"
                          "PUP.toolbar;64;;;",
                          "1;[rv]2,Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run->b->toolbar32.exe;"
                          "PUP.toolbar;32;;;"));
  EXPECT_EQ(state.foundList[0].view, RegistryView::k64);
  EXPECT_EQ(state.foundList[1].view, RegistryView::k32);
}

// Keys, value names and data may hold ";", "->", quotes and any text: the
// finding keeps each exactly as read, so what it names is the entry found
// and only it, while its record and log line read as they always have.
TEST_F(RegistryScanTest, AFindingNamesExactlyTheEntryFoundWhateverItsTextsHold) {
  // The key, value name and data hold ";", "->", quotes and non-ASCII bytes.
  const std::string key = "Software\\A;b->c \"q\" \xC3\xBC";
  const std::string valueName = "x;y->z \"toolbar.exe\" \xE2\x82\xAC";
  const std::string data = "c:\\p;q->r\\searchbar.exe \"\xC3\xA9\"";
  fake.registry.SetString(kUser, key, valueName, data);
  // Entries that a record read back as text would name instead.
  fake.registry.SetString(kUser, "Software\\A", "b->c \"q\" \xC3\xBC->x", "other");
  fake.registry.SetString(kUser, key, "x", "other");
  fake.registry.SetString(kUser, key + "->" + "x;y", "z", "other");
  // The subkey's name holds "Toolbar.exe", so it is a key hit. Its value "plain" matches nothing,
  // which keeps the count at 3.
  const std::string subkey = "Software\\Toolbar.exe;Odd->Key";
  fake.registry.SetString(kUser, subkey, "v", "plain");

  ScanRegistryTree(context, kUser, "Software");

  ASSERT_EQ(state.foundList.Count(), 3);
  const Finding& name = state.foundList[0];
  EXPECT_EQ(name.kind, FindingKind::kRegistryValue);
  EXPECT_EQ(name.keyPath, key);
  EXPECT_EQ(name.valueName, valueName);
  EXPECT_EQ(state.foundList.Line(0), "0;[r]1," + key + "->" + valueName + ";PUP.toolbar;;;;");
  const Finding& value = state.foundList[1];
  EXPECT_EQ(value.kind, FindingKind::kRegistryData);
  EXPECT_EQ(value.keyPath, key);
  EXPECT_EQ(value.valueName, valueName);
  EXPECT_EQ(value.valueData, data);
  const Finding& subkeyFound = state.foundList[2];
  EXPECT_EQ(subkeyFound.kind, FindingKind::kRegistryKey);
  EXPECT_EQ(subkeyFound.keyPath, subkey);
  for (const Finding& finding : state.foundList) {
    EXPECT_EQ(finding.root, kUser);
    EXPECT_EQ(finding.view, RegistryView::kDefault);
    // Each finding is reopened by its own root, path and view. Both value findings come from the
    // same value, so each must read back exactly the data that was written.
    auto opened = fake.registry.OpenKey(finding.root, finding.keyPath, RegistryAccess::kRead, finding.view);
    ASSERT_NE(opened, nullptr) << finding.keyPath;
    if (finding.kind != FindingKind::kRegistryKey) {
      EXPECT_EQ(opened->ReadString(finding.valueName), data);
    }
  }
  EXPECT_EQ(LogTexts()[1], ": Infected registry key (PUP.searchbar) HKEY_CURRENT_USER\\" + key + "->" + valueName +
                               "->" + data + " -> No action taken.");
}

}  // namespace
}  // namespace veltrane
