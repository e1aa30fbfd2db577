/*
 * Checks add-on removal against a fake file system and shell. RemoveAddon picks entries from an
 * AddonList by name and by a browser or date filter, and RemoveOneAddon recycles each entry's
 * folder or file and returns one result per add-on. The fixture seeds two profiles of one browser
 * holding the same named add-on, plus unrelated entries, so each test can check that only matching
 * entries disappear. Locked files and shell refusals become kFailed. Paths that are empty,
 * relative, a drive root or protected become kNotRemovable.
 */
#include "removal/addon_removal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/fake/file_system_fake.h"
#include "platform/fake/shell_fake.h"
#include "platform/fake/ui_fake.h"

namespace veltrane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kChrome = "C:\\Users\\User\\AppData\\Local\\Google\\Chrome\\User Data\\";
constexpr const char* kFirefox = "C:\\Users\\User\\AppData\\Roaming\\Mozilla\\Firefox\\Profiles\\p1\\extensions\\";

// An add-on path equal to one of these folders is refused, so a bare local-data path cannot be
// recycled.
const ProtectedFolders kProtected =
    ProtectedFolders::FromPaths({"C:\\Windows", "C:\\Users\\User", "C:\\Users\\User\\AppData\\Local"}, "C:\\Users");

// Builds an add-on line in which only the name, browser, path, date and kind vary.
Addon Line(const std::string& name, const std::string& browser, const std::string& path, const std::string& date,
           const std::string& kind) {
  return Addon{name, browser, path, date, "http://x.example/", kind};
}

class AddonRemovalTest : public ::testing::Test {
 protected:
  AddonRemovalTest() {
    files.AddFile(std::string(kChrome) + "Default\\Extensions\\abc\\1.0\\manifest.json", "{}");
    files.AddFile(std::string(kChrome) + "Profile 1\\Extensions\\abc\\2.0\\manifest.json", "{}");
    files.AddFile(std::string(kChrome) + "Default\\Extensions\\good\\1.0\\manifest.json", "{}");
    files.AddFile(std::string(kFirefox) + "deals@x.xpi", "PK");
    files.AddFile(std::string(kFirefox) + "other@x.xpi", "PK");
    addons.Add(Line("Quick Deals", "Chrome", std::string(kChrome) + "Default\\Extensions\\abc", "1.1.2026", "dir"));
    addons.Add(Line("Quick Deals", "Chrome", std::string(kChrome) + "Profile 1\\Extensions\\abc", "2.1.2026", "dir"));
    addons.Add(Line("Quick Deals", "Firefox", std::string(kFirefox) + "deals@x.xpi", "1.1.2026", "file"));
    addons.Add(Line("Good Helper", "Chrome", std::string(kChrome) + "Default\\Extensions\\good", "1.1.2026", "dir"));
    addons.Add(Line("Other", "Firefox", std::string(kFirefox) + "other@x.xpi", "1.1.2026", "file"));
  }

  // Runs a removal and keeps only the results, in the order RemoveAddon returns them.
  std::vector<AddonRemovalResult> Remove(std::string_view name, AddonFilter filter) {
    std::vector<AddonRemovalResult> results;
    for (const AddonRemoval& removal : RemoveAddon(services, addons, name, filter)) results.push_back(removal.result);
    return results;
  }

  FakeFileSystem files;
  // The shell is built on files, which is declared earlier and so is constructed first.
  FakeShell shell{files};
  FakeMessagePump pump;
  AddonList addons{true, true};
  // The services hold the members above, so they must be declared after them.
  AddonRemovalServices services{files, shell, pump, kProtected};
};

TEST_F(AddonRemovalTest, TheCleanTakesTheAddonFromEveryProfileOfItsBrowserOnly) {
  // The name matches regardless of case, and the browser filter leaves the other browser's entry
  // alone.
  EXPECT_THAT(Remove("quick deals", {"Chrome", std::nullopt}),
              ElementsAre(AddonRemovalResult::kRemoved, AddonRemovalResult::kRemoved));
  EXPECT_FALSE(files.Exists(std::string(kChrome) + "Default\\Extensions\\abc"));
  EXPECT_FALSE(files.Exists(std::string(kChrome) + "Profile 1\\Extensions\\abc"));
  EXPECT_TRUE(files.Exists(std::string(kChrome) + "Default\\Extensions\\good"));
  EXPECT_TRUE(files.Exists(std::string(kFirefox) + "deals@x.xpi"));
  EXPECT_EQ(shell.RecycledPaths().size(), 4u);  // each folder's contents, then the folder

  EXPECT_THAT(Remove("Quick Deals", {"Firefox", std::nullopt}), ElementsAre(AddonRemovalResult::kRemoved));
  EXPECT_FALSE(files.Exists(std::string(kFirefox) + "deals@x.xpi"));
  EXPECT_TRUE(files.Exists(std::string(kFirefox) + "other@x.xpi"));
  // Gone already: nothing to do, and that is what the clean wants.
  EXPECT_THAT(Remove("Quick Deals", {"Firefox", std::nullopt}), ElementsAre(AddonRemovalResult::kAlreadyGone));
}

TEST_F(AddonRemovalTest, ThePageTakesTheAddonsOfItsDateAndAnEmptyDateTakesNone) {
  // A date filter given as an empty string matches no entry.
  EXPECT_THAT(Remove("Quick Deals", {std::nullopt, ""}), IsEmpty());
  // Only the entry whose date equals the filter goes, so the Default profile copy stays.
  EXPECT_THAT(Remove("Quick Deals", {std::nullopt, "2.1.2026"}), ElementsAre(AddonRemovalResult::kRemoved));
  EXPECT_TRUE(files.Exists(std::string(kChrome) + "Default\\Extensions\\abc"));
  // With neither a browser nor a date set, no entry is taken.
  EXPECT_THAT(Remove("Quick Deals", {std::nullopt, std::nullopt}), IsEmpty());
}

TEST_F(AddonRemovalTest, WhatStaysIsAFailure) {
  files.Lock(std::string(kFirefox) + "deals@x.xpi");
  // Locking one file inside the second profile's folder makes that add-on fail, while the first
  // profile's copy is still removed.
  files.Lock(std::string(kChrome) + "Profile 1\\Extensions\\abc\\2.0\\manifest.json");
  EXPECT_THAT(Remove("Quick Deals", {"Firefox", std::nullopt}), ElementsAre(AddonRemovalResult::kFailed));
  EXPECT_THAT(Remove("Quick Deals", {"Chrome", std::nullopt}),
              ElementsAre(AddonRemovalResult::kRemoved, AddonRemovalResult::kFailed));
  // The shell refuses the inner version folder. Recycling the add-on folder stops partway, the
  // manifest stays, and the result is kFailed.
  shell.RefuseToBin(std::string(kChrome) + "Default\\Extensions\\good\\1.0");
  EXPECT_THAT(Remove("Good Helper", {"Chrome", std::nullopt}), ElementsAre(AddonRemovalResult::kFailed));
  EXPECT_TRUE(files.Exists(std::string(kChrome) + "Default\\Extensions\\good\\1.0\\manifest.json"));
}

TEST_F(AddonRemovalTest, AnAddonWithoutAUsablePathIsNotRemovable) {
  // Empty, relative, drive-root and protected paths are refused for both folder and file kinds.
  for (const std::string& path : {std::string(), std::string("Extensions\\abc"), std::string("C:\\"),
                                  std::string("C:\\Users\\User\\AppData\\Local")}) {
    EXPECT_EQ(RemoveOneAddon(services, Addon{"x", "Chrome", path, "", "", "dir"}),
              AddonRemovalResult::kNotRemovable)
        << path;
    EXPECT_EQ(RemoveOneAddon(services, Addon{"x", "Firefox", path, "", "", "file"}),
              AddonRemovalResult::kNotRemovable)
        << path;
  }
  // A file add-on whose path names a folder is left alone.
  EXPECT_EQ(RemoveOneAddon(services, Addon{"x", "Firefox", std::string(kChrome) + "Default", "", "", "file"}),
            AddonRemovalResult::kNotRemovable);
  // Refused add-ons never reach the shell, so no recycle call was made.
  EXPECT_THAT(shell.RecycleCalls(), IsEmpty());
  EXPECT_TRUE(files.Exists(std::string(kChrome) + "Default\\Extensions\\abc"));
}

}  // namespace
}  // namespace veltrane
