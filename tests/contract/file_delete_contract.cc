// Deleting a file says why it failed, so that the removal can tell "already
// gone" from "refused".
#include "contract/file_system_contract.h"

namespace veltrane {
namespace {

TEST_P(FileSystemContractTest, TryDeleteFileTellsDeletedFromGoneFromRefused) {
  ASSERT_TRUE(files().WriteFile(Path("victim.xpi"), "x"));
  ASSERT_TRUE(files().WriteFile(Path("neighbour.xpi"), "y"));
  ASSERT_TRUE(files().CreateDirectory(Path("Folder")));

  EXPECT_EQ(files().TryDeleteFile(Path("VICTIM.xpi")), PlatformError::kNone);
  EXPECT_FALSE(files().FileExists(Path("victim.xpi")));
  EXPECT_EQ(files().ReadFile(Path("neighbour.xpi")), "y");
  EXPECT_EQ(files().TryDeleteFile(Path("victim.xpi")), PlatformError::kNotFound);
  EXPECT_EQ(files().TryDeleteFile(Path("Missing\\victim.xpi")), PlatformError::kNotFound);

  // A folder is no file: not deleted, and not "already gone" either.
  const PlatformError folder = files().TryDeleteFile(Path("Folder"));
  EXPECT_NE(folder, PlatformError::kNone);
  EXPECT_NE(folder, PlatformError::kNotFound);
  EXPECT_TRUE(files().DirectoryExists(Path("Folder")));
}

}  // namespace
}  // namespace veltrane
