/*
 * Checks the shortcut map built from the fake shell: BuildShortcutMap walks the standard shortcut
 * folders, ScanShortcutFolder walks one folder, and FindShortcut looks a program up in the result.
 * Each map line reads "name=;lowercased target;shortcut path;". The name is the target's
 * lowercased file name, and Lines() come back sorted. The walks call the message pump once per
 * listed entry. The tests hook that pump to trace the order of visits, to set abortRequested at a
 * chosen entry, to measure how deep the stack goes, or to stop a walk that never ends.
 */
#include "scanners/shortcuts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/fake/platform_fake.h"
#include "platform/fake/ui_fake.h"
#include "support/fake_main_view.h"
#include "unit/scanners/stack_reach.h"
#include "unit/scanners/walk_trace.h"

namespace veltrane {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string kDesktop = "C:\\Users\\User\\Desktop";
const std::string kCommonDesktop = "C:\\Users\\Public\\Desktop";
const std::string kStartMenu = "C:\\Users\\User\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu";
const std::string kCommonStartMenu = "C:\\ProgramData\\Microsoft\\Windows\\Start Menu";
// The whole map is saved here as text; the tests compare this file's contents with
// shortcutMap.Text().
const std::string kLinksFile = "C:\\Program Files (x86)\\Veltrane\\links.txt";
const std::string kAppExe = "C:\\Program Files\\Shiny App\\ShinyApp.exe";
// Targets enter the map lowercased, so the expected lines use this form of kAppExe.
const std::string kAppExeLower = "c:\\program files\\shiny app\\shinyapp.exe";

// A walk that follows a junction loop would run until the path overflows;
// this ends it early as a test failure.
void StopEndlessWalk(int call) {
  // Each test that keeps this hook walks far fewer than 10000 entries. The deep-tree test replaces
  // the hook with StackReach, and the abort test calls this function from its own hook to keep the
  // limit.
  if (call > 10000) throw std::runtime_error("the walk does not end: it entered a junction loop");
}

// context must be declared after fake, window and state: members are built in declaration order,
// and its initializer uses all three.
class ShortcutsTest : public ::testing::Test {
 protected:
  ShortcutsTest() {
    fake.CreateStandardFolders();
    // Tests that install their own hook (WalkTrace, StackReach, the abort test's lambda) replace
    // this guard.
    window.pump.SetHook(StopEndlessWalk);
  }

  FakePlatform fake;
  FakeMainView window;
  EngineState state;
  AppContext context{fake.platform(), window.view(), state};
};

TEST_F(ShortcutsTest, MapHoldsEveryShortcutOfTheFourFolders) {
  fake.shell.AddShortcut(kDesktop + "\\Shiny App.lnk", kAppExe);
  fake.shell.AddShortcut(kCommonStartMenu + "\\Programs\\Shiny\\Shiny App.lnk", kAppExe);
  fake.shell.AddShortcut(kCommonDesktop + "\\Tool.ln", "C:\\Tools\\Tool.exe");
  fake.shell.AddShortcut(kStartMenu + "\\Programs\\Short.L", "C:\\Tools\\Short.exe");
  fake.shell.AddShortcut(kStartMenu + "\\Programs\\Long.lnkx", "C:\\Tools\\Long.exe");
  fake.shell.AddShortcut(kStartMenu + "\\Programs\\.hidden\\Secret.lnk", "C:\\Tools\\Secret.exe");
  // A shortcut whose target cannot be read still gets a line, with an empty name and target, and
  // its leading "=" sorts it first.
  fake.shell.AddBrokenShortcut(kDesktop + "\\Broken.lnk");
  fake.files.AddFile(kDesktop + "\\notes.txt", "x");

  EXPECT_TRUE(BuildShortcutMap(context));

  // Both shortcuts to ShinyApp.exe keep their own lines, ordered by shortcut path. "Tool.ln" and
  // "Short.L" count as shortcuts, while "Long.lnkx", the ".hidden" folder and notes.txt give no
  // line.
  EXPECT_THAT(state.shortcutMap.Lines(),
              ElementsAre("=;;" + kDesktop + "\\Broken.lnk;",
                          "shinyapp.exe=;" + kAppExeLower + ";" + kCommonStartMenu + "\\Programs\\Shiny\\Shiny App.lnk;",
                          "shinyapp.exe=;" + kAppExeLower + ";" + kDesktop + "\\Shiny App.lnk;",
                          "short.exe=;c:\\tools\\short.exe;" + kStartMenu + "\\Programs\\Short.L;",
                          "tool.exe=;c:\\tools\\tool.exe;" + kCommonDesktop + "\\Tool.ln;"));
  EXPECT_EQ(fake.files.ReadText(kLinksFile), state.shortcutMap.Text());
  // A file that is not a shortcut is still announced on the status line before it is passed over.
  EXPECT_THAT(window.sb1.History(), Contains("Checking " + kDesktop + "\\notes.txt"));
}

// Siblings in listing order, a folder's contents before its next sibling;
// abort clicked in a nested folder ends the walks above it too.
TEST_F(ShortcutsTest, WalkVisitsInListingOrderDepthFirst) {
  fake.shell.AddShortcut("C:\\Links\\a.lnk", "C:\\Apps\\A.exe");
  fake.shell.AddShortcut("C:\\Links\\B\\b1.lnk", "C:\\Apps\\B1.exe");
  fake.files.AddFile("C:\\Links\\B\\b2.txt", "x");
  fake.shell.AddShortcut("C:\\Links\\B\\Deep\\d.lnk", "C:\\Apps\\D.exe");
  fake.shell.AddShortcut("C:\\Links\\.hidden\\h.lnk", "C:\\Apps\\H.exe");
  fake.shell.AddShortcut("C:\\Links\\c.lnk", "C:\\Apps\\C.exe");
  WalkTrace trace(window, state);

  ScanShortcutFolder(context, "C:\\Links", true);

  // Every listed entry costs one pump, "." and ".." included. ".hidden" is pumped but neither
  // entered nor announced. b2.txt is announced even though it gives no map line.
  EXPECT_THAT(trace.Events(),
              ElementsAre("pump", "pump", "pump",  // ".", "..", ".hidden"
                          "pump", "status Checking C:\\Links\\a.lnk",
                          "pump", "pump", "pump",  // B, its "." and ".."
                          "pump", "status Checking C:\\Links\\B\\b1.lnk",
                          "pump", "status Checking C:\\Links\\B\\b2.txt",
                          "pump", "pump", "pump",  // Deep, its "." and ".."
                          "pump", "status Checking C:\\Links\\B\\Deep\\d.lnk",
                          "pump", "status Checking C:\\Links\\c.lnk"));
  // The four are a, b1, d and c: h sits under the skipped folder and b2.txt is not a shortcut.
  EXPECT_EQ(state.shortcutMap.Count(), 4);

  state.shortcutMap.Clear();
  // Calls count from 1 in this trace: 1 to 3 are ".", ".." and ".hidden", 4 is a.lnk, 5 is B, 6
  // and 7 are B's "." and "..", and 8 is b1.lnk.
  WalkTrace aborted(window, state, [this](int call) {
    if (call == 8) state.abortRequested = true;  // at B\b1.lnk
  });

  ScanShortcutFolder(context, "C:\\Links", true);

  // The entry whose pump set the flag is still announced and mapped. b2.txt, Deep and c.lnk, which
  // lies outside B, are never reached.
  EXPECT_THAT(aborted.Events(),
              ElementsAre("pump", "pump", "pump", "pump", "status Checking C:\\Links\\a.lnk", "pump", "pump", "pump",
                          "pump", "status Checking C:\\Links\\B\\b1.lnk"));
  // The two are a.lnk and b1.lnk.
  EXPECT_EQ(state.shortcutMap.Count(), 2);
}

// Any program can make such a tree; a walk that recursed once per level
// would overflow the stack.
TEST_F(ShortcutsTest, ATreeThousandsOfLevelsDeepIsWalkedToTheEnd) {
  std::string deep = kDesktop;
  for (int level = 0; level < 2000; ++level) deep += "\\d";
  fake.shell.AddShortcut(deep + "\\App.lnk", kAppExe);
  // Finding z.lnk in the map shows that the walk came back up from the deepest level and went on
  // with the remaining entries.
  fake.shell.AddShortcut(kDesktop + "\\z.lnk", "C:\\Tools\\Z.exe");  // after the deep folder
  window.sb1.KeepHistory(false);
  // StackReach replaces the StopEndlessWalk hook, so no call limit applies to this walk.
  StackReach reach(window.pump);

  ScanShortcutFolder(context, kDesktop, true);

  EXPECT_THAT(state.shortcutMap.Lines(),
              ElementsAre("shinyapp.exe=;" + kAppExeLower + ";" + deep + "\\App.lnk;",
                          "z.exe=;c:\\tools\\z.exe;" + kDesktop + "\\z.lnk;"));
  // 64 KiB spread over 2000 levels is under 33 bytes per level, so a walk that recursed with any
  // larger frame per level would fail here.
  EXPECT_LT(reach.Spread(), kFlatWalkStackBytes);
}

TEST_F(ShortcutsTest, ShortcutWalkDoesNotEnterJunctions) {
  fake.shell.AddShortcut(kStartMenu + "\\Programs\\App.lnk", kAppExe);
  // Loop points back at the Start Menu that holds it; following it would walk forever and trip
  // StopEndlessWalk.
  fake.files.AddJunction(kStartMenu + "\\Programs\\Loop", kStartMenu);
  fake.shell.AddShortcut("C:\\Elsewhere\\Other.lnk", "C:\\Tools\\Other.exe");
  // Other.lnk can be reached only through this junction, so its absence from the map shows that
  // junctions are not entered.
  fake.files.AddJunction(kDesktop + "\\Linked", "C:\\Elsewhere");

  BuildShortcutMap(context);

  EXPECT_THAT(state.shortcutMap.Lines(),
              ElementsAre("shinyapp.exe=;" + kAppExeLower + ";" + kStartMenu + "\\Programs\\App.lnk;"));
}

TEST_F(ShortcutsTest, FolderWithoutPathIsSkippedNotTheDriveRoot) {
  fake.system.SetSpecialFolder(csidl::kDesktop, "");
  // Root.lnk sits on the drive root, so it would show up if the empty desktop path were walked as
  // the root.
  fake.shell.AddShortcut("C:\\Root.lnk", kAppExe);
  fake.shell.AddShortcut(kStartMenu + "\\App.lnk", kAppExe);

  BuildShortcutMap(context);

  // The Start Menu is still walked after the empty folder is skipped.
  EXPECT_THAT(state.shortcutMap.Lines(),
              ElementsAre("shinyapp.exe=;" + kAppExeLower + ";" + kStartMenu + "\\App.lnk;"));
}

// Removal reads the shortcut's path from the line's fields: a ";" in either
// path would shift them. It looks a program up by the name part, which ends
// at the first "=": a target whose file name holds one could never be found
// (an "=" elsewhere does no harm).
TEST_F(ShortcutsTest, PathsWithFieldSeparatorsAreLeftOut) {
  fake.shell.AddShortcut(kDesktop + "\\Report;v2.lnk", kAppExe);
  fake.shell.AddShortcut(kDesktop + "\\Odd.lnk", "C:\\Odd;Folder\\Odd.exe");
  fake.shell.AddShortcut(kDesktop + "\\Equals.lnk", "C:\\Tools\\a=b.exe");
  fake.shell.AddShortcut(kDesktop + "\\x=y.lnk", "C:\\Key=Value\\Tool.exe");
  fake.shell.AddShortcut(kDesktop + "\\App.lnk", kAppExe);

  BuildShortcutMap(context);

  // Report;v2.lnk, Odd.exe (whose folder holds ";") and a=b.exe drop out. x=y.lnk and the
  // Key=Value folder stay, because their "=" lies outside the name part.
  EXPECT_THAT(state.shortcutMap.Lines(),
              ElementsAre("shinyapp.exe=;" + kAppExeLower + ";" + kDesktop + "\\App.lnk;",
                          "tool.exe=;c:\\key=value\\tool.exe;" + kDesktop + "\\x=y.lnk;"));
  // FindShortcut returns the line's index in sorted order; here that is the second line.
  EXPECT_EQ(FindShortcut(state.shortcutMap, "tool.exe"), 1);
  EXPECT_EQ(FindShortcut(state.shortcutMap, "a=b.exe"), -1);
  // Had a=b.exe been mapped, its name part would read "a", and this lookup would have hit a line
  // for a different program.
  EXPECT_EQ(FindShortcut(state.shortcutMap, "a"), -1);
}

TEST_F(ShortcutsTest, MapIsCompleteWhenLinksFileCannotBeWritten) {
  fake.shell.AddShortcut(kDesktop + "\\App.lnk", kAppExe);
  // Only the save fails; the walks run as usual.
  fake.files.FailWrites(kLinksFile);

  // false reports the failed save, while the map in memory stays whole.
  EXPECT_FALSE(BuildShortcutMap(context));

  EXPECT_EQ(state.shortcutMap.Count(), 1);
}

TEST_F(ShortcutsTest, AbortStopsTheWalksButTheMapIsStillSaved) {
  fake.shell.AddShortcut(kDesktop + "\\App.lnk", kAppExe);
  fake.shell.AddShortcut(kDesktop + "\\Later.lnk", "C:\\Tools\\Later.exe");
  fake.shell.AddShortcut(kStartMenu + "\\Programs\\Tool.lnk", "C:\\Tools\\Tool.exe");
  fake.files.AddFile(kLinksFile, "stale");
  // Abort is clicked just as the walk comes to the second shortcut: that
  // entry is still handled, nothing after it.
  window.pump.SetHook([&](int call) {
    StopEndlessWalk(call);
    // The status line still shows App.lnk when the pump for the next entry, Later.lnk, is called,
    // so the flag goes up there.
    if (window.sb1.Text() == "Checking " + kDesktop + "\\App.lnk") state.abortRequested = true;
  });

  // An aborted build still returns true, because the save succeeds.
  EXPECT_TRUE(BuildShortcutMap(context));

  // Tool.lnk is missing: the walks after the abort add nothing.
  EXPECT_THAT(state.shortcutMap.Lines(),
              ElementsAre("later.exe=;c:\\tools\\later.exe;" + kDesktop + "\\Later.lnk;",
                          "shinyapp.exe=;" + kAppExeLower + ";" + kDesktop + "\\App.lnk;"));
  // The stale contents are replaced by the partial map.
  EXPECT_EQ(fake.files.ReadText(kLinksFile), state.shortcutMap.Text());
}

}  // namespace
}  // namespace veltrane
