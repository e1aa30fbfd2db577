/*
 * Tests how uninstall entries in a fake registry become the program list and the programs page.
 * Each test writes entries under the Wow6432Node and plain uninstall keys of HKEY_LOCAL_MACHINE.
 * It then calls either RefreshPrograms, which fills both state.programList and the page's rows,
 * title and status bar, or ScanPrograms, which reads the two keys straight into state.programList.
 * The fixture's tags and exclusion decide each row's status. The assertions read the page through
 * FakeMainView and the records through EngineState.
 */
#include "scanners/installed_programs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/pages/programs_page.h"
#include "engine/constants.h"
#include "platform/fake/platform_fake.h"
#include "platform/fake/ui_fake.h"
#include "support/fake_main_view.h"

namespace veltrane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr RegistryRoot kHklm = RegistryRoot::kLocalMachine;
// The uninstall key paths as std::string, so a test can append "\\" and a subkey name to them.
const std::string kWowKey(kUninstallKeyWow64);
const std::string kPlainKey(kUninstallKey);

class InstalledProgramsTest : public ::testing::Test {
 protected:
  // "My Toolbar Helper" matches the tag "toolbar" and shows "ADW.toolbar". "Microsoft Toolbar
  // Pack" matches it too but holds the exclusion "microsoft", so it shows "Ok".
  InstalledProgramsTest() {
    state.definitions.ReplaceTags({"toolbar", "searchy"});
    state.definitions.ReplaceExclusions({"microsoft"});
  }

  // An uninstall entry as stored (no view redirection).
  void AddProgram(const std::string& base, const std::string& subkey, const std::string& name,
                  const std::string& publisher = "", const std::string& version = "") {
    // The install location and uninstall string are built from the subkey name, so each record can
    // be traced to its key: "{A1}" gives "C:\\Program Files\\{A1}".
    const std::string path = base + "\\" + subkey;
    fake.registry.AddKey(kHklm, path);
    // An empty name writes no DisplayName at all, which is the {D4} case of an entry that must not
    // be listed.
    if (!name.empty()) fake.registry.SetString(kHklm, path, "DisplayName", name);
    if (!publisher.empty()) fake.registry.SetString(kHklm, path, "Publisher", publisher);
    if (!version.empty()) fake.registry.SetString(kHklm, path, "DisplayVersion", version);
    fake.registry.SetString(kHklm, path, "InstallLocation", "C:\\Program Files\\" + subkey);
    fake.registry.SetString(kHklm, path, "UninstallString", "C:\\Program Files\\" + subkey + "\\uninst.exe");
  }

  // Joins the caption and each subitem with "|", so empty cells stay visible: "Bare Tool|||Ok" is
  // the caption, an empty publisher, an empty version and the status.
  std::vector<std::string> RowTexts() {
    std::vector<std::string> rows;
    for (const auto& row : window.programsList.Rows()) {
      std::string text = row.caption;
      for (const auto& cell : row.subItems) text += "|" + cell;
      rows.push_back(text);
    }
    return rows;
  }

  // Reads state.programList rather than the page, so a test can see what a scan collected even
  // when the rows were not refreshed.
  std::vector<std::string> ListedNames() {
    std::vector<std::string> names;
    for (const auto& program : state.programList) names.push_back(program.displayName);
    return names;
  }

  // What the scan does with the two keys.
  void ScanPrograms() {
    // Starts from an empty list, so the names checked are only those read by the two calls below.
    // The 32-bit Wow6432Node key is read first, then the plain key in the 64-bit view.
    state.programList.Clear();
    ReadUninstallKey(context, kHklm, kUninstallKeyWow64, RegistryView::k32, true);
    ReadUninstallKey(context, kHklm, kUninstallKey, RegistryView::k64, true);
  }

  FakePlatform fake;
  FakeMainView window;
  EngineState state;
  // Declared after fake, window and state, so those three are built before context takes them.
  AppContext context{fake.platform(), window.view(), state};
};

TEST_F(InstalledProgramsTest, PageListsBothKeysSortedWithStatusAndEmptyCells) {
  AddProgram(kWowKey, "{A1}", "Shared App", "Wow Corp", "1.0");
  AddProgram(kWowKey, "{B2}", "My Toolbar Helper", "Bad Inc", "2.5");
  AddProgram(kPlainKey, "{C3}", "SHARED APP", "Plain Corp", "9.9");  // same name: the first one met stays
  AddProgram(kPlainKey, "{D4}", "");                                // no DisplayName: not listed
  AddProgram(kPlainKey, "{E5}", "Microsoft Toolbar Pack", "Microsoft", "3");  // excluded: "Ok"
  AddProgram(kPlainKey, "{F6}", "Bare Tool");                       // no publisher, no version
  fake.registry.SetDword(kHklm, kPlainKey + "\\{G7}", "DisplayName", 7);  // not text: not listed

  // Seven entries give four rows: {D4} has no DisplayName, {G7} has a DWORD name, and {C3} repeats
  // "Shared App" in other letter case. The rows come out sorted by name.
  RefreshPrograms(context);

  EXPECT_THAT(RowTexts(), ElementsAre("Bare Tool|||Ok", "Microsoft Toolbar Pack|Microsoft|3|Ok",
                                      "My Toolbar Helper|Bad Inc|2.5|ADW.toolbar", "Shared App|Wow Corp|1.0|Ok"));
  EXPECT_EQ(window.programsTitleLabel.Text(), "Programs And Features (4)");
  EXPECT_EQ(window.statusBar.Text(), kApplicationTitle);
  EXPECT_EQ(window.programsList.BadIndexCalls(), 0);

  // Row i is entry i, and each record knows the key and view it came from.
  ASSERT_EQ(state.programList.Count(), 4);
  // Index 3 is the last of the four sorted rows. Its record is the Wow6432Node {A1} entry, not
  // {C3}, so the duplicate that was kept is the one met first.
  const InstalledProgram& shared = state.programList[3];
  EXPECT_EQ(shared.keyPath, kWowKey + "\\{A1}");
  EXPECT_EQ(shared.view, RegistryView::k32);
  EXPECT_EQ(shared.root, kHklm);
  EXPECT_EQ(shared.installLocation, "C:\\Program Files\\{A1}");
  EXPECT_EQ(shared.uninstallString, "C:\\Program Files\\{A1}\\uninst.exe");
  const InstalledProgram& bare = state.programList[0];
  EXPECT_EQ(bare.keyPath, kPlainKey + "\\{F6}");
  EXPECT_EQ(bare.view, RegistryView::k64);
}

// Whatever the process's bitness, 32-bit programs come from the Wow6432Node
// key and 64-bit programs from the plain key, each listed once.
TEST_F(InstalledProgramsTest, BothKindsOfProgramListedWhateverTheBuild) {
  // processView sets the fake registry's default view, as the process's bitness would. singleView
  // makes both views show one tree.
  struct Case {
    const char* label;
    RegistryView processView;
    bool singleView;  // 32-bit Windows: no Wow6432Node at all
  };
  const Case cases[] = {
      {"64-bit build", RegistryView::k64, false},
      {"32-bit build on 64-bit Windows", RegistryView::k32, false},
      {"32-bit Windows", RegistryView::k32, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A new FakePlatform and EngineState for each case, so the registries and lists of the cases
    // don't mix. Only the window is shared.
    FakePlatform platform;
    platform.registry.SetDefaultView(c.processView);
    platform.registry.SetSingleView(c.singleView);
    EngineState programs;
    AppContext ctx{platform.platform(), window.view(), programs};
    if (!c.singleView) {
      platform.registry.SetString(kHklm, kWowKey + "\\old", "DisplayName", "Old 32-bit Tool");
    }
    platform.registry.SetString(kHklm, kPlainKey + "\\new", "DisplayName", "New 64-bit Tool");

    RefreshPrograms(ctx);

    std::vector<std::string> names;
    for (const auto& program : programs.programList) names.push_back(program.displayName);
    if (c.singleView) {
      EXPECT_THAT(names, ElementsAre("New 64-bit Tool"));
    } else {
      // "New" sorts before "Old", so the 64-bit entry comes first whichever key it was read from.
      EXPECT_THAT(names, ElementsAre("New 64-bit Tool", "Old 32-bit Tool"));
    }
  }
}

TEST_F(InstalledProgramsTest, NoEntriesGiveAnEmptyPageWithCountZero) {
  // The stale row proves that a refresh empties the list view before filling it. The plain key
  // exists but has no subkeys.
  window.programsList.AddRow("stale row");
  fake.registry.AddKey(kHklm, kPlainKey);

  RefreshPrograms(context);

  EXPECT_THAT(window.programsList.Rows(), IsEmpty());
  EXPECT_EQ(window.programsTitleLabel.Text(), "Programs And Features (0)");
}

TEST_F(InstalledProgramsTest, UnreadableKeysArePassedOver) {
  AddProgram(kPlainKey, "locked", "Locked Tool");
  AddProgram(kPlainKey, "open", "Open Tool");
  // One denied subkey and a whole denied Wow6432Node key are skipped without stopping the read of
  // the others.
  fake.registry.DenyAllAccess(kHklm, kPlainKey + "\\locked");
  fake.registry.DenyAllAccess(kHklm, kWowKey);

  RefreshPrograms(context);

  EXPECT_THAT(ListedNames(), ElementsAre("Open Tool"));
}

TEST_F(InstalledProgramsTest, RefreshAfterAnAbortedScanStillLists) {
  AddProgram(kPlainKey, "a", "Alpha");
  AddProgram(kPlainKey, "b", "Beta");
  // The leftover flag must not stop a refresh: both names are still listed and counted.
  state.abortRequested = true;  // left over from an aborted scan

  RefreshPrograms(context);

  EXPECT_THAT(ListedNames(), ElementsAre("Alpha", "Beta"));
  EXPECT_EQ(window.programsTitleLabel.Text(), "Programs And Features (2)");
}

TEST_F(InstalledProgramsTest, ScanWalkStopsWhenAbortIsClicked) {
  AddProgram(kPlainKey, "a", "Alpha");
  AddProgram(kPlainKey, "b", "Beta");
  AddProgram(kPlainKey, "c", "Gamma");
  window.pump.SetHook([&](int call) {
    // Setting abort at the first pending-messages call leaves only "Alpha" listed. Neither the
    // rest of the plain key nor anything after it is read.
    if (call == 1) state.abortRequested = true;
  });

  ScanPrograms();

  EXPECT_THAT(ListedNames(), ElementsAre("Alpha"));
}

TEST_F(InstalledProgramsTest, ScanRefillsProgramListButLeavesThePageRows) {
  AddProgram(kPlainKey, "a", "Alpha");
  RefreshPrograms(context);
  AddProgram(kWowKey, "b", "Beta");

  // The scan rewrites the program list to both names. The page keeps the single row and the count
  // of 1 from the earlier refresh, and the found list, scan log and found rows stay empty.
  ScanPrograms();

  EXPECT_THAT(ListedNames(), ElementsAre("Alpha", "Beta"));
  EXPECT_THAT(RowTexts(), ElementsAre("Alpha|||Ok"));
  EXPECT_EQ(window.programsTitleLabel.Text(), "Programs And Features (1)");
  EXPECT_TRUE(state.foundList.Empty());
  EXPECT_TRUE(state.scanLog.Empty());
  EXPECT_EQ(window.foundList.RowCount(), 0);
}

}  // namespace
}  // namespace veltrane
