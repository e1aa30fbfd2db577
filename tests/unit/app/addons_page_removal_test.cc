/*
 * Tests RemoveTickedAddons on the add-ons page over the fake file system and registry that
 * ScanFixture supplies. The fixture writes three extension manifests under the profile's local
 * application data folder, and RefreshAddons builds the page from them. Each test ticks rows and
 * queues the answer to the confirmation box, then checks which extension folders remain and what
 * the rebuilt page lists. It also checks that RestoreBackup can bring a removed add-on back from
 * the backup that was written first, and that an add-on whose backup fails stays. An add-on stays
 * as well when a fresh collection has moved the ticked row onto another add-on.
 */
#include "app/pages/addons_page.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "removal/backup_restore.h"
#include "scanners/browser_addons.h"
#include "unit/scanners/scan_fixture.h"

namespace veltrane {
namespace {

using ::testing::ElementsAre;

// The profile's local application data folder; kExtensions is built on it, so both must change
// together.
const std::string kLocal = "C:\\Users\\User\\AppData\\Local";
const std::string kExtensions = kLocal + "\\Google\\Chrome\\User Data\\Default\\Extensions\\";
// The folder the removal writes its backups into; AnAddonWhoseCopyCannotBeWrittenStays makes its
// creation fail.
const std::string kBackups = "C:\\Users\\User\\AppData\\Roaming\\Orlenvik\\Veltrane\\Settings\\Backups";
const std::string kStore = "https://clients2.google.com/service/update2/crx";

class RemoveTickedAddonsTest : public ::testing::Test, protected ScanFixture {
 protected:
  RemoveTickedAddonsTest() {
    // This points the profile's "Local AppData" shell folder at kLocal, the folder under which
    // AddExtension writes every manifest.
    fake.registry.SetString(RegistryRoot::kCurrentUser,
                            "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Local AppData",
                            kLocal);
    AddExtension("aaaa", "Alpha Deals");
    AddExtension("bbbb", "Beta Helper");
    AddExtension("cccc", "Gamma Tabs");
    // The page is built once here, so every test starts with the rows Alpha Deals, Beta Helper and
    // Gamma Tabs in that order.
    RefreshAddons(context);
  }

  void AddExtension(const std::string& id, const std::string& name) {
    // Each add-on lives in "<id>\1.0_0\manifest.json", and the removal takes the whole "<id>"
    // folder, as the Exists checks on kExtensions + id show.
    fake.files.AddFile(kExtensions + id + "\\1.0_0\\manifest.json",
                       "{\r\n   \"name\": \"" + name + "\",\r\n   \"update_url\": \"" + kStore + "\",\r\n}\r\n");
  }

  // The captions of the page's rows from top to bottom; after a removal they show whether the page
  // was rebuilt.
  std::vector<std::string> PageNames() {
    std::vector<std::string> names;
    for (int row = 0; row < window.addonsList.RowCount(); ++row) names.push_back(window.addonsList.Caption(row));
    return names;
  }
};

TEST_F(RemoveTickedAddonsTest, YesRemovesTheTickedRowsOnlyAndRebuildsThePage) {
  ASSERT_THAT(PageNames(), ElementsAre("Alpha Deals", "Beta Helper", "Gamma Tabs"));
  window.addonsList.SetChecked(0, true);
  window.addonsList.SetChecked(2, true);
  // A highlighted row that is not ticked must not be removed.
  window.addonsList.Select(1);  // highlighted, not ticked
  // The removal asks before it deletes anything, so the answer must be queued before the call.
  window.messageBox.QueueAnswer(MessageBoxAnswer::kYes);

  RemoveTickedAddons(context);

  // Only one question is asked, however many rows are ticked.
  EXPECT_THAT(window.messageBox.Texts(), ElementsAre("Do you wish to delete selected add-on(s)?"));
  EXPECT_FALSE(fake.files.Exists(kExtensions + "aaaa"));
  EXPECT_TRUE(fake.files.Exists(kExtensions + "bbbb"));
  EXPECT_FALSE(fake.files.Exists(kExtensions + "cccc"));
  EXPECT_THAT(PageNames(), ElementsAre("Beta Helper"));
}

TEST_F(RemoveTickedAddonsTest, ARemovedAddonIsCopiedFirstAndRestoreBringsItBack) {
  window.addonsList.SetChecked(1, true);
  window.messageBox.QueueAnswer(MessageBoxAnswer::kYes);
  RemoveTickedAddons(context);
  ASSERT_FALSE(fake.files.Exists(kExtensions + "bbbb"));

  // RestoreBackup reads the .reg file that the removal left in kBackups; "failed" counts the
  // entries it could not put back, and 0 means the add-on was restored whole.
  const Result<RestoreOutcome> restored =
      RestoreBackup(fake.registry, fake.files, kBackups + "\\Add-ons 2026-12-09 23-55-48.reg");
  ASSERT_TRUE(restored.ok());
  EXPECT_EQ(restored.value().failed, 0);
  EXPECT_NE(fake.files.ReadText(kExtensions + "bbbb\\1.0_0\\manifest.json").find("Beta Helper"), std::string::npos);
}

TEST_F(RemoveTickedAddonsTest, AnAddonWhoseCopyCannotBeWrittenStays) {
  // With the backup folder impossible to create, no copy can be written, so the ticked add-on must
  // stay on disk and the page must stay unchanged.
  fake.files.FailCreateDirectory(kBackups);
  window.addonsList.SetChecked(0, true);
  window.messageBox.QueueAnswer(MessageBoxAnswer::kYes);
  RemoveTickedAddons(context);
  EXPECT_TRUE(fake.files.Exists(kExtensions + "aaaa\\1.0_0\\manifest.json"));
  EXPECT_THAT(PageNames(), ElementsAre("Alpha Deals", "Beta Helper", "Gamma Tabs"));
}

TEST_F(RemoveTickedAddonsTest, NoRemovesNothing) {
  window.addonsList.SetChecked(0, true);
  RemoveTickedAddons(context);  // answered No by default
  EXPECT_TRUE(fake.files.Exists(kExtensions + "aaaa"));
  // Nothing was sent to the recycle bin either.
  EXPECT_THAT(fake.shell.RecycleCalls(), ::testing::IsEmpty());
}

TEST_F(RemoveTickedAddonsTest, ARowWhoseListChangedMeanwhileIsLeftAlone) {
  window.addonsList.SetChecked(0, true);
  // A scan collected the add-ons afresh after the page was built: line 0 is now another add-on.
  AddExtension("0000", "Aardvark Good");
  // CollectAddons gathers the add-ons again without rebuilding the page, so the tick on row 0 now
  // points at a different list entry.
  CollectAddons(context);
  window.messageBox.QueueAnswer(MessageBoxAnswer::kYes);

  RemoveTickedAddons(context);

  EXPECT_TRUE(fake.files.Exists(kExtensions + "0000"));
  EXPECT_TRUE(fake.files.Exists(kExtensions + "aaaa"));
}

}  // namespace
}  // namespace veltrane
