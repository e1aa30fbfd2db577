/*
 * Runs the Recycle Bin cases against each factory's file system and shell. SetUp checks that the
 * scratch has both services and a folder, Path builds full paths under that folder, and TearDown
 * calls cleanup. The cases build trees with files(), recycle through shell(), and then check what
 * left, what stayed, and whether TryRecycle reported kNone, kNotFound or another error.
 */
#include "contract/recycle_contract.h"

namespace veltrane {

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RecycleContractTest);

void RecycleContractTest::SetUp() {
  scratch_ = GetParam().make();
  ASSERT_NE(scratch_.files, nullptr);
  ASSERT_NE(scratch_.shell, nullptr);
  ASSERT_FALSE(scratch_.folder.empty());
}

void RecycleContractTest::TearDown() {
  if (scratch_.cleanup) scratch_.cleanup();
}

std::string RecycleContractTest::Path(std::string_view relative) const {
  // An empty relative gives the folder itself; otherwise a single backslash joins them, so
  // "Adware\bin" becomes the folder, a backslash, then Adware\bin.
  return relative.empty() ? scratch_.folder : scratch_.folder + "\\" + std::string(relative);
}

namespace {

TEST_P(RecycleContractTest, FolderGoesToTheBinWithEverythingInIt) {
  ASSERT_TRUE(files().CreateDirectory(Path("Adware")));
  ASSERT_TRUE(files().CreateDirectory(Path("Adware\\bin")));
  ASSERT_TRUE(files().WriteFile(Path("Adware\\bin\\tool.exe"), "MZ"));
  // A sibling whose name starts with the same word must survive the recycling of the folder.
  ASSERT_TRUE(files().WriteFile(Path("Adware Decoy.txt"), "keep"));

  EXPECT_EQ(shell().TryRecycle(Path("Adware")), PlatformError::kNone);
  EXPECT_FALSE(files().DirectoryExists(Path("Adware")));
  EXPECT_EQ(files().ReadFile(Path("Adware Decoy.txt")), "keep");
  EXPECT_EQ(shell().TryRecycle(Path("Adware")), PlatformError::kNotFound);
}

TEST_P(RecycleContractTest, ContentsPatternLeavesTheFolder) {
  ASSERT_TRUE(files().CreateDirectory(Path("Adware")));
  ASSERT_TRUE(files().CreateDirectory(Path("Adware\\sub")));
  ASSERT_TRUE(files().WriteFile(Path("Adware\\one.dll"), "1"));
  ASSERT_TRUE(files().WriteFile(Path("Adware\\sub\\two.dat"), "2"));

  EXPECT_EQ(shell().TryRecycle(Path("Adware\\*.*")), PlatformError::kNone);
  EXPECT_TRUE(files().DirectoryExists(Path("Adware")));
  EXPECT_FALSE(files().FileExists(Path("Adware\\one.dll")));
  EXPECT_FALSE(files().DirectoryExists(Path("Adware\\sub")));
  // Nothing left to move is no failure; a missing folder is "not found".
  EXPECT_EQ(shell().TryRecycle(Path("Adware\\*.*")), PlatformError::kNone);
  EXPECT_EQ(shell().TryRecycle(Path("Missing\\*.*")), PlatformError::kNotFound);
  // The pattern left the folder in place, so the folder can still be recycled on its own.
  EXPECT_EQ(shell().TryRecycle(Path("Adware")), PlatformError::kNone);
}

TEST_P(RecycleContractTest, SingleFileAndNonAsciiNames) {
  ASSERT_TRUE(files().CreateDirectory(Path("Pr\xC3\xBC" "fer;x")));
  ASSERT_TRUE(files().WriteFile(Path("Pr\xC3\xBC" "fer;x\\\xE6\x97\xA5.exe"), "MZ"));
  EXPECT_EQ(shell().TryRecycle(Path("Pr\xC3\xBC" "fer;x\\\xE6\x97\xA5.exe")), PlatformError::kNone);
  EXPECT_FALSE(files().FileExists(Path("Pr\xC3\xBC" "fer;x\\\xE6\x97\xA5.exe")));
  EXPECT_EQ(shell().TryRecycle(Path("Pr\xC3\xBC" "fer;x")), PlatformError::kNone);
  EXPECT_FALSE(files().DirectoryExists(Path("Pr\xC3\xBC" "fer;x")));
}

TEST_P(RecycleContractTest, RelativePathsAndDriveRootsAreRefused) {
  // Each path must be refused with an error other than kNotFound, so that a refusal is never
  // mistaken for an item that was already gone.
  for (const char* path : {"", "Adware", ".\\Adware", "C:Adware", "C:\\", "C:\\*.*", "C:\\..", "\\\\?\\C:\\x"}) {
    const PlatformError result = shell().TryRecycle(path);
    EXPECT_NE(result, PlatformError::kNone) << path;
    EXPECT_NE(result, PlatformError::kNotFound) << path;
  }
  ASSERT_TRUE(files().CreateDirectory(Path("Kept")));
  // A path that climbs out of Kept is refused too, and Kept itself stays.
  const PlatformError climbing = shell().TryRecycle(Path("Kept\\.."));
  EXPECT_NE(climbing, PlatformError::kNone);
  EXPECT_TRUE(files().DirectoryExists(Path("Kept")));
}

}  // namespace
}  // namespace veltrane
