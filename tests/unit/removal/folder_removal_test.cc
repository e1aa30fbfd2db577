/*
 * Tests the folder-removal helpers: screening a path against a set of protected folders,
 * recognising program files by extension, disarming a folder by walking its tree, and sending a
 * folder to the Recycle Bin. The DisarmFolderTest fixture fills a fake file system and shell with
 * a program folder, shortcuts into it and a matching shortcut map. Disarm routes DisarmFolder's
 * two callbacks into vectors, so each test can check which programs were ended and which startup
 * entries went. RecycleFolderTest reuses the same tree and hands the fake shell to RecycleFolder,
 * and each test checks both the returned result and what the fakes hold afterwards.
 */
#include "removal/folder_removal.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/fake/file_system_fake.h"
#include "platform/fake/shell_fake.h"
#include "platform/fake/ui_fake.h"

namespace veltrane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The second argument is "C:\\Users". The case table below expects "C:\\Users\\Other", which is
// not in the list, to be refused as a profile, so that refusal rests on this argument rather than
// on the listed paths.
const ProtectedFolders kProtected = ProtectedFolders::FromPaths(
    {"C:\\Windows", "C:\\Program Files", "C:\\Users\\User", "C:\\Users\\User\\AppData\\Roaming"}, "C:\\Users");

// Accepted paths may end in a backslash or differ in letter case. A ';' is not treated specially,
// and a dot inside a name ("SearchBar.old") is allowed. Refused are relative and drive-relative
// paths, roots, other drives, doubled separators, "." and ".." segments, names ending in a dot or
// space, wildcards and UNC paths. A folder that only contains a protected one (AppData) is refused
// too.
TEST(IsRemovableFolderPathTest, OnlyAFullPathBelowTheRootThatIsNotProtected) {
  struct Case {
    const char* path;
    bool removable;
  };
  const Case cases[] = {
      {"C:\\Program Files\\SearchBar", true},
      {"C:\\Program Files\\SearchBar\\", true},
      {"c:\\users\\user\\appdata\\local\\searchbar", true},
      {"C:\\SearchBar;x", true},
      {"", false},
      {"SearchBar", false},
      {"\\SearchBar", false},
      {"C:SearchBar", false},
      {"C:\\", false},
      {"C:", false},
      {"D:\\", false},
      {"C:\\\\", false},
      {"C:\\Windows", false},
      {"C:\\WINDOWS\\", false},
      {"C:\\Program Files", false},
      {"C:\\Users", false},
      {"C:\\Users\\Other", false},  // a profile
      {"C:\\Users\\User\\AppData", false},  // holds a protected folder
      {"C:\\Program Files\\SearchBar\\..", false},
      {"C:\\Program Files\\SearchBar\\..\\..\\Windows", false},
      {"C:\\Program Files\\.", false},
      {"C:\\Windows.", false},
      {"C:\\Windows \\System32", false},
      {"C:\\Program Files\\SearchBar.old", true},
      {"C:\\Program Files\\*", false},
      {"C:\\Program Files\\\\SearchBar", false},
      {"\\\\server\\share\\SearchBar", false},
  };
  // Streaming the path makes a failure name the case that broke.
  for (const Case& c : cases) EXPECT_EQ(IsRemovableFolderPath(c.path, kProtected), c.removable) << c.path;
}

// Only the last extension counts: "a.b.EXE" passes and "x.exe.txt" fails. Letter case is ignored.
// The cases show that a leading piece of exe, com or scr also counts ("ex", "c", "e"), while a
// longer or different tail ("comx", "xe") and an empty extension ("x.") do not.
TEST(IsProgramFileTest, ExtensionsIgnoreLetterCaseAndPiecesCount) {
  for (const char* name : {"a.exe", "SETUP.EXE", "saver.Scr", "x.com", "odd.ex", "odd.c", "a.b.EXE", "x.e"}) {
    EXPECT_TRUE(IsProgramFile(name)) << name;
  }
  for (const char* name : {"readme", "lib.dll", "x.exe.txt", "x.", "x.bat", "x.comx", "x.scrx", "x.msi", "x.xe"}) {
    EXPECT_FALSE(IsProgramFile(name)) << name;
  }
}

// The tree holds three program files, one of them in a subfolder, plus a text file. Two shortcuts
// point at sb.exe, and a third points at a different file that shares the name sb.exe. The map
// lines mirror all three.
class DisarmFolderTest : public ::testing::Test {
 protected:
  DisarmFolderTest() {
    files.AddFile("C:\\Program Files\\SearchBar\\sb.exe", "MZ");
    files.AddFile("C:\\Program Files\\SearchBar\\SETUP.EXE", "MZ");
    files.AddFile("C:\\Program Files\\SearchBar\\readme.txt", "text");
    files.AddFile("C:\\Program Files\\SearchBar\\bin\\helper.Scr", "MZ");
    shell.AddShortcut("C:\\Users\\User\\Desktop\\SearchBar.lnk", "C:\\Program Files\\SearchBar\\sb.exe");
    shell.AddShortcut("C:\\Users\\User\\Start Menu\\SearchBar.lnk", "C:\\Program Files\\SearchBar\\sb.exe");
    shell.AddShortcut("C:\\Users\\User\\Desktop\\Other sb.lnk", "C:\\Good\\sb.exe");
    AddMapLine("C:\\Good\\sb.exe", "C:\\Users\\User\\Desktop\\Other sb.lnk");
    AddMapLine("C:\\Program Files\\SearchBar\\sb.exe", "C:\\Users\\User\\Desktop\\SearchBar.lnk");
    AddMapLine("C:\\Program Files\\SearchBar\\sb.exe", "C:\\Users\\User\\Start Menu\\SearchBar.lnk");
  }

  // Builds a map entry from the lowercased target: its file name after the last backslash, the
  // whole lowercased path, and the link as given. For example, "C:\\Good\\sb.exe" gives "sb.exe"
  // and "c:\\good\\sb.exe". With no backslash, rfind yields npos, and npos + 1 wraps to 0, so the
  // whole string becomes the name.
  void AddMapLine(const std::string& target, const std::string& link) {
    const std::string lower = ToLowerAscii(target);
    shortcutMap.Add(Shortcut{lower.substr(lower.rfind('\\') + 1), lower, link});
  }
  // Only ASCII A–Z are changed; every other byte passes through as is.
  static std::string ToLowerAscii(std::string text) {
    for (char& c : text) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
  }

  // The first callback records "name @ path" for each ended program, and the second records each
  // path whose startup entries were removed. Both vectors keep growing across calls until a test
  // clears them.
  void Disarm(std::string_view folder) {
    DisarmServices services{files, pump, statusLine, shortcutMap, kProtected,
                            [this](const std::string& name, const std::string& path) {
                              ended.push_back(name + " @ " + path);
                            },
                            [this](const std::string& path) { startupRemoved.push_back(path); }};
    DisarmFolder(services, folder);
  }

  FakeFileSystem files;
  FakeShell shell{files};
  FakeMessagePump pump;
  FakeLabel statusLine;
  ShortcutMap shortcutMap{true, true};
  std::vector<std::string> ended;
  std::vector<std::string> startupRemoved;
};

TEST_F(DisarmFolderTest, EveryProgramFileIsDisarmedWhateverTheCaseOfItsExtension) {
  Disarm("C:\\Program Files\\SearchBar");
  // In the listings' order, a folder's tree where the folder is listed.
  EXPECT_THAT(ended, ElementsAre("helper.Scr @ C:\\Program Files\\SearchBar\\bin\\helper.Scr",
                                 "sb.exe @ C:\\Program Files\\SearchBar\\sb.exe",
                                 "SETUP.EXE @ C:\\Program Files\\SearchBar\\SETUP.EXE"));
  // Every ended program also has its startup entries removed, in the same order as the ended list.
  EXPECT_THAT(startupRemoved, ElementsAre("C:\\Program Files\\SearchBar\\bin\\helper.Scr",
                                          "C:\\Program Files\\SearchBar\\sb.exe",
                                          "C:\\Program Files\\SearchBar\\SETUP.EXE"));
  EXPECT_EQ(pump.Calls(), 9);  // ".", ".." and four entries, then ".", ".." and one in "bin"
  // The status line shows each entry walked, not only program files.
  EXPECT_THAT(statusLine.History(), ::testing::Contains("C:\\Program Files\\SearchBar\\readme.txt"));
}

// The folder is given with a trailing backslash here. The "Other sb.lnk" shortcut targets a
// different sb.exe and survives, so shortcuts are matched by full target path, not by file name
// alone.
TEST_F(DisarmFolderTest, EveryShortcutToTheProgramGoesAndOnlyThose) {
  Disarm("C:\\Program Files\\SearchBar\\");
  EXPECT_FALSE(files.Exists("C:\\Users\\User\\Desktop\\SearchBar.lnk"));
  EXPECT_FALSE(files.Exists("C:\\Users\\User\\Start Menu\\SearchBar.lnk"));
  EXPECT_TRUE(files.Exists("C:\\Users\\User\\Desktop\\Other sb.lnk"));
  // The folder itself is left for the Recycle Bin.
  EXPECT_TRUE(files.FileExists("C:\\Program Files\\SearchBar\\sb.exe"));
}

// One junction sits inside the folder and another is the folder itself. Neither is followed, so
// tool.exe behind them is never ended.
TEST_F(DisarmFolderTest, ReparsePointsAreNeverEntered) {
  files.AddFile("C:\\Users\\User\\Documents\\tool.exe", "MZ");
  files.AddJunction("C:\\Program Files\\SearchBar\\link", "C:\\Users\\User\\Documents");
  files.AddJunction("C:\\SearchBarLink", "C:\\Users\\User\\Documents");
  Disarm("C:\\Program Files\\SearchBar");
  for (const std::string& line : ended) EXPECT_EQ(line.find("tool.exe"), std::string::npos) << line;
  ended.clear();
  Disarm("C:\\SearchBarLink");
  EXPECT_THAT(ended, IsEmpty());
}

// Each path is refused before any walk. The surviving desktop shortcut shows that no shortcut is
// deleted for a refused path either.
TEST_F(DisarmFolderTest, PathsThatMayNotBeRemovedAreNotWalked) {
  files.AddFile("C:\\Windows\\svchost.exe", "MZ");
  files.AddFile("C:\\top.exe", "MZ");
  for (const char* path : {"", "C:\\", "C:\\Windows", "Program Files\\SearchBar", "C:\\Program Files\\SearchBar\\..",
                           "C:\\Program Files"}) {
    Disarm(path);
    EXPECT_THAT(ended, IsEmpty()) << path;
    EXPECT_THAT(startupRemoved, IsEmpty()) << path;
  }
  EXPECT_TRUE(files.Exists("C:\\Users\\User\\Desktop\\SearchBar.lnk"));
}

// A folder without programs, a folder that does not exist and a folder whose listing is denied all
// end nothing and raise no failure.
TEST_F(DisarmFolderTest, AFolderWithoutProgramsOrAMissingOneEndsNothing) {
  files.AddFile("C:\\Program Files\\Toolbar\\notes.txt", "x");
  Disarm("C:\\Program Files\\Toolbar");
  Disarm("C:\\Program Files\\Gone");
  files.DenyListing("C:\\Program Files\\SearchBar");
  Disarm("C:\\Program Files\\SearchBar");
  EXPECT_THAT(ended, IsEmpty());
}

// The 3000 nested "d" folders push the path far past any ordinary depth, yet the single program at
// the bottom must still be found and ended.
TEST_F(DisarmFolderTest, ADeepTreeIsWalkedWithoutRecursion) {
  std::string path = "C:\\Program Files\\SearchBar\\deep";
  for (int level = 0; level < 3000; ++level) path += "\\d";
  files.AddFile(path + "\\bottom.exe", "MZ");
  Disarm("C:\\Program Files\\SearchBar\\deep");
  EXPECT_THAT(ended, ElementsAre("bottom.exe @ " + path + "\\bottom.exe"));
}

class RecycleFolderTest : public DisarmFolderTest {
 protected:
  // Reuses the fixture's tree but goes through the shell's recycling instead of the disarm
  // callbacks.
  FolderRemovalResult Recycle(std::string_view folder) { return RecycleFolder(shell, files, kProtected, folder); }
};

// The contents are recycled first through the "\\*.*" pattern, and the folder itself is recycled
// second. A second call on the now-missing folder reports kAlreadyGone instead of failing.
TEST_F(RecycleFolderTest, ContentsThenTheFolderGoToTheBin) {
  EXPECT_EQ(Recycle("C:\\Program Files\\SearchBar"), FolderRemovalResult::kRecycled);
  EXPECT_FALSE(files.Exists("C:\\Program Files\\SearchBar"));
  EXPECT_THAT(shell.RecycleCalls(),
              ElementsAre("C:\\Program Files\\SearchBar\\*.*", "C:\\Program Files\\SearchBar"));
  EXPECT_EQ(Recycle("C:\\Program Files\\SearchBar"), FolderRemovalResult::kAlreadyGone);
}

// When one locked file makes the contents step fail, the folder step is never tried, so the other
// files stay in place.
TEST_F(RecycleFolderTest, LockedContentsLeaveTheFolderWhole) {
  files.Lock("C:\\Program Files\\SearchBar\\bin\\helper.Scr");
  EXPECT_EQ(Recycle("C:\\Program Files\\SearchBar"), FolderRemovalResult::kFailed);
  EXPECT_TRUE(files.FileExists("C:\\Program Files\\SearchBar\\sb.exe"));
  EXPECT_THAT(shell.RecycleCalls(), ElementsAre("C:\\Program Files\\SearchBar\\*.*"));
}

// A file the bin refuses makes the whole contents step fail with nothing recycled, and the file
// keeps its data.
TEST_F(RecycleFolderTest, WhatTheBinCannotTakeStaysInPlace) {
  shell.RefuseToBin("C:\\Program Files\\SearchBar\\sb.exe");
  EXPECT_EQ(Recycle("C:\\Program Files\\SearchBar"), FolderRemovalResult::kFailed);
  EXPECT_EQ(files.ReadText("C:\\Program Files\\SearchBar\\sb.exe"), "MZ");
  EXPECT_THAT(shell.RecycledPaths(), IsEmpty());
}

// With the contents gone and only the empty folder refused by the bin, the result still counts as
// kRecycled.
TEST_F(RecycleFolderTest, TheContentsGoneButTheFolderStayingIsStillRecycled) {
  files.AddFile("C:\\Program Files\\Stubborn\\a.dll", "x");
  shell.DenyRecycling("C:\\Program Files\\Stubborn");
  EXPECT_EQ(Recycle("C:\\Program Files\\Stubborn"), FolderRemovalResult::kRecycled);
  EXPECT_FALSE(files.Exists("C:\\Program Files\\Stubborn\\a.dll"));
  EXPECT_TRUE(files.DirectoryExists("C:\\Program Files\\Stubborn"));
}

// The refused inputs are an empty path, a root, a protected folder, a profile, a relative name, a
// junction, a file and a path climbing out with "..". Each is refused before any shell call, so
// the recycle log stays empty and the file behind the junction keeps its text.
TEST_F(RecycleFolderTest, GuardedPathsAndLinksAreRefusedUntouched) {
  files.AddJunction("C:\\SearchBarLink", "C:\\Users\\User\\Documents");
  files.AddFile("C:\\Users\\User\\Documents\\letter.doc", "keep");
  files.AddFile("C:\\SearchBar.exe", "MZ");
  for (const char* path : {"", "C:\\", "C:\\Windows", "C:\\Users\\User", "SearchBar", "C:\\SearchBarLink",
                           "C:\\SearchBar.exe", "C:\\Program Files\\SearchBar\\..\\.."}) {
    EXPECT_EQ(Recycle(path), FolderRemovalResult::kRefused) << path;
  }
  EXPECT_THAT(shell.RecycleCalls(), IsEmpty());
  EXPECT_EQ(files.ReadText("C:\\Users\\User\\Documents\\letter.doc"), "keep");
}

}  // namespace
}  // namespace veltrane
