/*
 * Tests the removal of startup values. RemoveStartupValuesFor reads a locations list through the
 * platform. It then deletes each string value under those registry keys whose command names the
 * given file. It reports how many values were deleted and how many failed, and whether the list
 * could be read. The fixture puts that list into the fake file system as a text file, and the fake
 * registry holds the values. ParseStartupLocations, tested last, turns such text into records of a
 * root and a key path.
 */
#include "tools/startup_values.h"

#include <gtest/gtest.h>

#include "platform/fake/platform_fake.h"
#include "tools/startup_locations.h"

namespace veltrane {
namespace {

constexpr RegistryRoot kHkcu = RegistryRoot::kCurrentUser;
constexpr RegistryRoot kHklm = RegistryRoot::kLocalMachine;
constexpr char kRun[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr char kRun32[] = "SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run";
// A count line, then three lines per record: a root code, the key path and a label. The parser
// test below shows code 2 parsing to kLocalMachine.
constexpr char kLocations[] =
    "2\r\n"
    "1\r\nSoftware\\Microsoft\\Windows\\CurrentVersion\\Run\r\nCurrent user: Run\r\n"
    "2\r\nSOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run\r\nAll users, 32-bit: Run\r\n";

class RemoveStartupValuesForTest : public ::testing::Test {
 protected:
  RemoveStartupValuesForTest() {
    // Without this file nothing is deleted and locationsRead is false, which the third test checks
    // by removing it.
    fake_.files.AddFile("C:\\Program Files (x86)\\Veltrane\\RegBase.rgk", kLocations);
  }
  FakePlatform fake_;
  FakeRegistry& registry_ = fake_.registry;
};

TEST_F(RemoveStartupValuesForTest, DeletesEveryStringValueThatNamesTheFile) {
  registry_.SetString(kHkcu, kRun, "Quoted", "\"C:\\Program Files\\Toolbar\\Helper.exe\" /background");
  registry_.SetExpandString(kHkcu, kRun, "Bare", "HELPER.EXE");
  registry_.SetString(kHkcu, kRun, "Keep", "C:\\Program Files\\Other\\helper2.exe");
  registry_.SetDword(kHkcu, kRun, "Number", 7);
  registry_.SetString(kHklm, kRun32, "Updater", "c:\\program files\\toolbar\\helper.exe -update");
  registry_.SetString(kHklm, kRun32, "Unrelated", "C:\\Tools\\ok.exe");

  // Matching ignores letter case, quotes and trailing arguments, and a bare file name also counts.
  // So Quoted, Bare and Updater go, while helper2.exe and the DWORD stay, and deleted is 3.
  const StartupRemovalOutcome outcome =
      RemoveStartupValuesFor(fake_.platform(), "C:\\Program Files\\Toolbar\\helper.exe");
  EXPECT_TRUE(outcome.locationsRead);
  EXPECT_EQ(outcome.deleted, 3);
  EXPECT_EQ(registry_.Values(kHkcu, kRun), (std::vector<std::string>{"Keep", "Number"}));
  EXPECT_EQ(registry_.Values(kHklm, kRun32), (std::vector<std::string>{"Unrelated"}));
}

TEST_F(RemoveStartupValuesForTest, AMatchingDefaultValueGoesAloneTheKeyStays) {
  // The unnamed default value is deleted like any other, but the key itself must survive.
  registry_.SetString(kHkcu, kRun, "", "C:\\Toolbar\\helper.exe");
  registry_.SetString(kHkcu, kRun, "Other", "C:\\Tools\\ok.exe");
  EXPECT_EQ(RemoveStartupValuesFor(fake_.platform(), "C:\\Toolbar\\helper.exe").deleted, 1);
  EXPECT_TRUE(registry_.KeyExists(kHkcu, kRun));
  EXPECT_EQ(registry_.Values(kHkcu, kRun), (std::vector<std::string>{"Other"}));
}

TEST_F(RemoveStartupValuesForTest, NothingIsDeletedWithoutAPathOrWithoutTheLocations) {
  registry_.SetString(kHkcu, kRun, "Any", "C:\\Tools\\ok.exe");
  // An empty path, or a folder path with no file name, deletes nothing even though the key holds a
  // value.
  for (const char* path : {"", "C:\\Tools\\"}) {
    EXPECT_EQ(RemoveStartupValuesFor(fake_.platform(), path).deleted, 0) << path;
  }
  fake_.files.Remove("C:\\Program Files (x86)\\Veltrane\\RegBase.rgk");
  const StartupRemovalOutcome outcome = RemoveStartupValuesFor(fake_.platform(), "C:\\Tools\\ok.exe");
  EXPECT_FALSE(outcome.locationsRead);
  EXPECT_TRUE(registry_.ValueExists(kHkcu, kRun, "Any"));
}

TEST_F(RemoveStartupValuesForTest, AValueThatRefusesDeletionIsCounted) {
  registry_.SetString(kHkcu, kRun, "Stuck", "C:\\Toolbar\\helper.exe");
  registry_.SetString(kHkcu, kRun, "Loose", "C:\\Toolbar\\helper.exe");
  // Only Stuck is made to fail. Loose is still deleted, so one failure does not stop the walk and
  // is counted apart.
  registry_.FailValueDelete(kHkcu, kRun, "Stuck");
  const StartupRemovalOutcome outcome = RemoveStartupValuesFor(fake_.platform(), "C:\\Toolbar\\helper.exe");
  EXPECT_EQ(outcome.deleted, 1);
  EXPECT_EQ(outcome.failed, 1);
}

TEST(StartupLocationsTest, ParsesRecordsAndStopsAtTheFirstLineThatIsNoNumber) {
  // Records are (1, A, x), (7, B, empty label) and (space-padded 2, C, y). Code 7 is skipped and
  // the padded code still parses. complete stays true because all three records were read.
  StartupLocations parsed = ParseStartupLocations("3\r\n1\r\nA\r\nx\r\n7\r\nB\r\n\r\n 2 \r\nC\r\ny\r\n");
  EXPECT_TRUE(parsed.complete);
  ASSERT_EQ(parsed.locations.size(), 2u);  // code 7 names no root
  EXPECT_EQ(parsed.locations[0].keyPath, "A");
  EXPECT_EQ(parsed.locations[1].root, RegistryRoot::kLocalMachine);
  EXPECT_EQ(parsed.locations[1].keyPath, "C");

  // Bare LF breaks lines too. The non-numeric code HKLM stops parsing after one record and marks
  // the result incomplete.
  parsed = ParseStartupLocations("3\n1\nA\nx\nHKLM\nB\ny\n");
  EXPECT_FALSE(parsed.complete);
  EXPECT_EQ(parsed.locations.size(), 1u);
  parsed = ParseStartupLocations("2\n1\nA\nx\n");  // ends early
  EXPECT_FALSE(parsed.complete);
  EXPECT_EQ(parsed.locations.size(), 1u);
  EXPECT_FALSE(ParseStartupLocations("many\n").complete);
  EXPECT_FALSE(ParseStartupLocations("").complete);
}

}  // namespace
}  // namespace veltrane
