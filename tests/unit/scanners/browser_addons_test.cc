#include "scanners/browser_addons.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/pages/addons_page.h"
#include "base/fields.h"
#include "engine/constants.h"
#include "engine/finding_codec.h"
#include "platform/fake/platform_fake.h"
#include "platform/fake/ui_fake.h"
#include "support/fake_main_view.h"
#include "unit/scanners/stack_reach.h"
#include "unit/scanners/walk_trace.h"

namespace veltrane {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::UnorderedElementsAre;

const std::string kLocal = "C:\\Users\\User\\AppData\\Local";
const std::string kChromeData = kLocal + "\\Google\\Chrome\\User Data";
const std::string kProfiles = "C:\\Users\\User\\AppData\\Roaming\\Mozilla\\Firefox\\Profiles";
const std::string kStore = "https://clients2.google.com/service/update2/crx";
const std::string kAmo = "https://addons.mozilla.org/firefox/downloads/file/1/a.xpi";
// The fake file system's default file time, in the fake clock's short date.
const std::string kDate = "01.01.2026";

std::string Manifest(const std::string& name, const std::string& updateUrl = "") {
  std::string text = "{\r\n   \"manifest_version\": 2,\r\n   \"name\": \"" + name + "\",\r\n";
  if (!updateUrl.empty()) text += "   \"update_url\": \"" + updateUrl + "\",\r\n";
  return text + "   \"version\": \"1.0\"\r\n}\r\n";
}

struct FirefoxAddon {
  std::string id;
  std::string name;
  std::string source;
};

std::string AddonsJson(const std::vector<FirefoxAddon>& addons) {
  std::string text = "{\"schema\":6,\"addons\":[";
  for (const auto& addon : addons) {
    text += "{\"id\":\"" + addon.id + "\",\"syncGUID\":\"{0}\",\"name\":\"" + addon.name +
            "\",\"type\":\"extension\",\"sourceURI\":\"" + addon.source + "\"},";
  }
  return text + "]}";
}

// A walk that follows a junction loop would run until the path overflows;
// this ends it early as a test failure.
void StopEndlessWalk(int call) {
  if (call > 10000) throw std::runtime_error("the walk does not end: it entered a junction loop");
}

class BrowserAddonsTest : public ::testing::Test {
 protected:
  BrowserAddonsTest() {
    state.definitions.ReplaceTags({"toolbar", "searchy"});
    state.definitions.ReplaceExclusions({"microsoft"});
    fake.registry.SetString(RegistryRoot::kCurrentUser,
                            "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                            "Local AppData", kLocal);
  }

  // Returns the extension's own folder (the line's path).
  std::string AddChromeExtension(const std::string& profile, const std::string& id, const std::string& manifest) {
    const std::string folder = kChromeData + "\\" + profile + "\\Extensions\\" + id;
    fake.files.AddFile(folder + "\\1.0_0\\manifest.json", manifest);
    return folder;
  }

  // Writes the profile's addons.json and an .xpi file for each id given.
  std::string AddFirefoxProfile(const std::string& profile, const std::vector<FirefoxAddon>& addons,
                                const std::vector<std::string>& xpiIds) {
    const std::string folder = kProfiles + "\\" + profile;
    fake.files.AddFile(folder + "\\addons.json", AddonsJson(addons));
    for (const auto& id : xpiIds) fake.files.AddFile(folder + "\\extensions\\" + id + ".xpi", "PK");
    return folder;
  }

  FakePlatform fake;
  FakeMainView window;
  EngineState state;
  AppContext context{fake.platform(), window.view(), state};
};

TEST_F(BrowserAddonsTest, ChromeManifestsAreReadAsWritten) {
  const std::string good = AddChromeExtension("Default", "aaaa", Manifest("Good Helper", kStore));
  AddChromeExtension("Default", "bbbb", "{\"name\":\"No Blank\", \"update_url\": \"" + kStore + "\"}");
  AddChromeExtension("Default", "cccc", Manifest("__MSG_appName__", kStore));
  AddChromeExtension("Default", "dddd", Manifest("No Update Url"));
  // Not UTF-8: read as Windows-1252.
  const std::string latin = AddChromeExtension("Default", "eeee", Manifest("Caf\xE9 Tabs", kStore));
  // A manifest outside any "extensions" folder is not read.
  fake.files.AddFile(kChromeData + "\\Default\\Other\\manifest.json", Manifest("Stray", kStore));

  CollectAddons(context);

  EXPECT_THAT(state.addonList.Lines(),
              ElementsAre("Caf\xC3\xA9 Tabs=;Chrome;" + latin + ";" + kDate + ";" + kStore + ";dir;",
                          "Good Helper=;Chrome;" + good + ";" + kDate + ";" + kStore + ";dir;",
                          "No Update Url=;Chrome;;;;dir;"));
}

TEST_F(BrowserAddonsTest, FirefoxAddOnsNeedTheirXpiFile) {
  const std::string profile = AddFirefoxProfile(
      "abcd.default",
      {{"store@x", "Store Addon", kAmo}, {"gone@x", "Missing Xpi", kAmo}, {"side@x", "Side Loaded", "file:///c:/s.xpi"}},
      {"store@x", "side@x"});

  CollectAddons(context);

  EXPECT_THAT(state.addonList.Lines(),
              ElementsAre("Side Loaded=;Firefox;" + profile + "\\extensions\\side@x.xpi;" + kDate +
                              ";file:///c:/s.xpi;file;",
                          "Store Addon=;Firefox;" + profile + "\\extensions\\store@x.xpi;" + kDate + ";" + kAmo +
                              ";file;"));
}

// An entry's fields are its own: an entry without a name or an address (or
// with one cut short) yields nothing, and never lends the next entry's name
// and address to its file (which a removal would then delete) nor hides the
// next entry.
TEST_F(BrowserAddonsTest, FirefoxEntryWithoutNameOrAddressYieldsNoLine) {
  const std::string profile = kProfiles + "\\p.default";
  fake.files.AddFile(
      profile + "\\addons.json",
      "{\"schema\":6,\"addons\":["
      "{\"id\":\"nameless@x\",\"type\":\"extension\",\"sourceURI\":\"" + kAmo + "\"},"
      "{\"id\":\"first@x\",\"name\":\"First\",\"sourceURI\":\"" + kAmo + "\"},"
      "{\"id\":\"sourceless@x\",\"name\":\"Sourceless {beta}\",\"creator\":{\"name\":\"A\"}},"
      "{\"id\":\"second@x\",\"name\":\"Second\",\"targetApplications\":[{\"id\":\"toolkit@mozilla.org\"}],"
      "\"sourceURI\":\"" + kAmo + "\"},"
      "{\"id\":\"cut@x\",\"name\":\"Cut Short\",\"sourceURI\":\"" + kAmo);
  for (const char* id : {"nameless@x", "first@x", "sourceless@x", "second@x", "toolkit@mozilla.org", "cut@x"}) {
    fake.files.AddFile(profile + "\\extensions\\" + id + ".xpi", "PK");
  }

  CollectAddons(context);

  EXPECT_THAT(state.addonList.Lines(),
              ElementsAre("First=;Firefox;" + profile + "\\extensions\\first@x.xpi;" + kDate + ";" + kAmo + ";file;",
                          "Second=;Firefox;" + profile + "\\extensions\\second@x.xpi;" + kDate + ";" + kAmo +
                              ";file;"));
}

// A manifest cut short (as while the browser updates it) or with an empty
// name names no add-on, as one without a name doesn't; nor does one whose
// address is cut short (it would score as not from the store).
TEST_F(BrowserAddonsTest, ChromeManifestWithEmptyOrUnclosedNameYieldsNoLine) {
  AddChromeExtension("Default", "aaaa", Manifest("", kStore));
  AddChromeExtension("Default", "bbbb", "{\r\n   \"manifest_version\": 2,\r\n   \"name\": \"Half");
  AddChromeExtension("Default", "cccc", "{\r\n   \"name\": \"");
  AddChromeExtension("Default", "eeee", "{\r\n   \"name\": \"Updating\",\r\n   \"update_url\": \"https://clients2.goo");
  const std::string good = AddChromeExtension("Default", "dddd", Manifest("Good", kStore));

  CheckAddons(context);

  EXPECT_THAT(state.addonList.Lines(), ElementsAre("Good=;Chrome;" + good + ";" + kDate + ";" + kStore + ";dir;"));
  EXPECT_TRUE(state.foundList.Empty());
}

// The line holds name and address without ";" and "=", but the add-on is
// scored on what its file says: leaving a ";" out can make the store's
// domain or an exclusion appear.
TEST_F(BrowserAddonsTest, AddonsAreScoredOnTheirNameAndAddressAsFound) {
  const std::string fake1 = AddChromeExtension("Default", "aaaa",
                                               Manifest("Odd Tabs", "https://clients2.google;.com/service/crx"));
  const std::string fake2 = AddChromeExtension("Default", "bbbb", Manifest("Micro;soft Toolbar", kStore));
  AddChromeExtension("Default", "cccc", Manifest("Fine;Tabs", kStore));

  CheckAddons(context);

  EXPECT_THAT(state.foundList.Lines(),
              ElementsAre("0;[addon]Microsoft Toolbar=;Chrome;" + fake2 + ";" + kDate + ";" + kStore + ";dir;",
                          "1;[addon]Odd Tabs=;Chrome;" + fake1 + ";" + kDate +
                              ";https://clients2.google.com/service/crx;dir;"));
  EXPECT_THAT(state.scanLog.Lines(),
              ElementsAre("23:55:48: Chrome Malware Addon (MAL.MicrosoftToolbar) -> Microsoft Toolbar -> No action taken.",
                          "23:55:48: Chrome Malware Addon (Riskware) -> Odd Tabs -> No action taken."));

  RefreshAddons(context);

  std::vector<std::string> statuses;
  for (const auto& row : window.badoList.Rows()) statuses.push_back(row.caption + "|" + row.subItems[2]);
  EXPECT_THAT(statuses, ElementsAre("FineTabs|Ok", "Microsoft Toolbar|ADW.MicrosoftToolbar", "Odd Tabs|Riskware"));
}

TEST_F(BrowserAddonsTest, TwoProfilesGiveTwoLinesAndEqualLinesOne) {
  const std::string first = AddChromeExtension("Default", "aaaa", Manifest("Same", kStore));
  const std::string second = AddChromeExtension("Profile 1", "aaaa", Manifest("Same", kStore));
  const std::string one = AddFirefoxProfile("one.default", {{"s@x", "Fox", kAmo}}, {"s@x"});
  const std::string two = AddFirefoxProfile("two.default", {{"s@x", "Fox", kAmo}}, {"s@x"});
  // The same add-on twice in one profile's file is one line.
  fake.files.AddFile(one + "\\addons.json", AddonsJson({{"s@x", "Fox", kAmo}, {"s@x", "Fox", kAmo}}));

  CollectAddons(context);

  EXPECT_THAT(state.addonList.Lines(),
              UnorderedElementsAre("Fox=;Firefox;" + one + "\\extensions\\s@x.xpi;" + kDate + ";" + kAmo + ";file;",
                                   "Fox=;Firefox;" + two + "\\extensions\\s@x.xpi;" + kDate + ";" + kAmo + ";file;",
                                   "Same=;Chrome;" + first + ";" + kDate + ";" + kStore + ";dir;",
                                   "Same=;Chrome;" + second + ";" + kDate + ";" + kStore + ";dir;"));
}

// Removal deletes the path in the line's third ";"-ended field: nothing taken
// from a description file or a folder name may shift the fields or point
// that path elsewhere.
TEST_F(BrowserAddonsTest, DescriptionTextCannotMisdirectRemoval) {
  const std::string tricky =
      AddChromeExtension("Default", "aaaa", Manifest("Evil;Chrome;C:\\\\Users\\\\User;x=y", kStore + ";dir"));
  AddChromeExtension("Odd;Profile", "bbbb", Manifest("In Odd Folder", kStore));
  // An id is a file name in the profile's "extensions" folder, never a path.
  AddFirefoxProfile("p.default", {{"../../escape", "Escaper", kAmo}, {"semi;colon", "Shifter", kAmo}},
                    {"semi;colon"});
  fake.files.AddFile(kProfiles + "\\escape.xpi", "PK");

  CollectAddons(context);

  ASSERT_EQ(state.addonList.Count(), 1);
  // The line shows the name and address without their separators; the
  // entry keeps them as found, and the path that removal takes.
  const std::string& line = state.addonList.Line(0);
  EXPECT_EQ(SplitField(line, 0, U'='), "EvilChromeC:\\\\Users\\\\Userxy");
  EXPECT_EQ(SplitField(line, 2, U';'), tricky);
  EXPECT_EQ(SplitField(line, 4, U';'), kStore + "dir");
  EXPECT_EQ(SplitField(line, 5, U';'), "dir");
  const Addon& addon = state.addonList[0];
  EXPECT_EQ(addon.name, "Evil;Chrome;C:\\\\Users\\\\User;x=y");
  EXPECT_EQ(addon.path, tricky);
  EXPECT_EQ(addon.address, kStore + ";dir");
}

// Removal takes the extension's folder away whole: the parent of the folder
// holding the manifest, which for a stray manifest is the extensions folder
// itself or the browser profile.
TEST_F(BrowserAddonsTest, StrayManifestNeverNamesAProfileFolder) {
  const std::string extensions = kChromeData + "\\Default\\Extensions";
  fake.files.AddFile(extensions + "\\manifest.json", Manifest("In Extensions", "http://evil.example"));
  fake.files.AddFile(extensions + "\\ffff\\manifest.json", Manifest("In Id Folder", "http://evil.example"));
  fake.files.AddFile(extensions + "\\gggg\\manifest.json", Manifest("Id Folder Without Url"));

  CollectAddons(context);

  EXPECT_THAT(state.addonList.Lines(), ElementsAre("Id Folder Without Url=;Chrome;;;;dir;"));
}

// Siblings in listing order, a folder's contents before its next sibling;
// a profile's walk ends at its "addons.json", and the walk above goes on.
TEST_F(BrowserAddonsTest, WalksVisitInListingOrderDepthFirst) {
  const std::string chrome = kLocal + "\\Google\\Chrome\\";
  const std::string firefox = "C:\\Users\\User\\AppData\\Roaming\\Mozilla\\Firefox\\";
  fake.files.AddFile(chrome + "Last Version", "1");
  fake.files.AddFile(chrome + "User Data\\Default\\Extensions\\aaaa\\1.0_0\\manifest.json", Manifest("A", kStore));
  fake.files.AddFile(chrome + "User Data\\Default\\Preferences", "{}");
  fake.files.AddFile(chrome + "User Data\\Local State", "{}");
  const std::string profile = AddFirefoxProfile("p.default", {{"s@x", "Fox", kAmo}}, {"s@x"});
  fake.files.AddFile(profile + "\\a-cache\\c.bin", "x");
  fake.files.AddFile(profile + "\\prefs.js", "x");
  fake.files.AddFile(kProfiles + "\\q.default\\times.json", "{}");
  fake.files.AddFile(firefox + "profiles.ini", "x");
  WalkTrace trace(window, state);

  CollectAddons(context);

  std::vector<std::string> expected;
  const auto dots = [&] { expected.insert(expected.end(), {"pump", "pump"}); };
  const auto folder = [&] { expected.insert(expected.end(), {"pump", "pump", "pump"}); };  // it, "." and ".."
  const auto file = [&](const std::string& path) { expected.insert(expected.end(), {"pump", "status " + path}); };
  dots();  // the Chrome root
  file(chrome + "Last Version");
  folder();  // User Data
  folder();  // Default
  folder();  // Extensions
  folder();  // aaaa
  folder();  // 1.0_0
  file(chrome + "User Data\\Default\\Extensions\\aaaa\\1.0_0\\manifest.json");
  file(chrome + "User Data\\Default\\Preferences");
  file(chrome + "User Data\\Local State");
  dots();  // the Firefox root
  folder();  // Profiles
  folder();  // p.default
  folder();  // a-cache
  file(profile + "\\a-cache\\c.bin");
  file(profile + "\\addons.json");  // the rest of p.default is not looked at
  folder();  // q.default
  file(kProfiles + "\\q.default\\times.json");
  file(firefox + "profiles.ini");
  EXPECT_THAT(trace.Events(), ElementsAreArray(expected));
  EXPECT_EQ(state.addonList.Count(), 2);
}

// Any program can make such a tree; a walk that recursed once per level
// would overflow the stack.
TEST_F(BrowserAddonsTest, ATreeThousandsOfLevelsDeepIsWalkedToTheEnd) {
  std::string deep = kChromeData;
  for (int level = 0; level < 2000; ++level) deep += "\\d";
  const std::string folder = deep + "\\Extensions\\aaaa";
  fake.files.AddFile(folder + "\\1.0_0\\manifest.json", Manifest("Deep", kStore));
  const std::string last = AddChromeExtension("Profile 9", "zzzz", Manifest("Last", kStore));
  window.sb1.KeepHistory(false);
  StackReach reach(window.pump);

  CollectAddons(context);

  EXPECT_THAT(state.addonList.Lines(),
              ElementsAre("Deep=;Chrome;" + folder + ";" + kDate + ";" + kStore + ";dir;",
                          "Last=;Chrome;" + last + ";" + kDate + ";" + kStore + ";dir;"));
  EXPECT_LT(reach.Spread(), kFlatWalkStackBytes);
}

TEST_F(BrowserAddonsTest, WalksDoNotEnterJunctions) {
  const std::string folder = AddChromeExtension("Default", "aaaa", Manifest("Real", kStore));
  // A loop back up the tree, and a second way into an extension folder.
  fake.files.AddJunction(kChromeData + "\\Default\\Extensions\\aaaa\\1.0_0\\loop", kChromeData);
  fake.files.AddFile("C:\\Elsewhere\\Extensions\\x\\1\\manifest.json", Manifest("Through Link", kStore));
  fake.files.AddJunction(kChromeData + "\\Default\\Linked", "C:\\Elsewhere");
  AddFirefoxProfile("p.default", {}, {});
  fake.files.AddJunction(kProfiles + "\\a-loop", kProfiles);
  window.pump.SetHook(StopEndlessWalk);

  CollectAddons(context);

  EXPECT_THAT(state.addonList.Lines(), ElementsAre("Real=;Chrome;" + folder + ";" + kDate + ";" + kStore + ";dir;"));
}

TEST(AddonScoreTest, PageAndScanStatuses) {
  Definitions definitions;
  definitions.ReplaceTags({"toolbar", "searchy"});
  definitions.ReplaceExclusions({"microsoft"});
  struct Case {
    Addon addon;
    std::string page;
    std::string scan;
  };
  const std::string amo = "https://addons.mozilla.org/x";
  const auto chrome = [](std::string name, std::string address) {
    return Addon{std::move(name), "Chrome", "C:\\e", "d", std::move(address), "dir"};
  };
  const auto firefox = [](std::string name, std::string address) {
    return Addon{std::move(name), "Firefox", "C:\\f.xpi", "d", std::move(address), "file"};
  };
  const Case cases[] = {
      {chrome("Clean", kStore), "Ok", ""},
      {chrome("Clean", "http://evil.example/crx"), "Riskware", "Riskware"},
      {Addon{"Clean", "Chrome", "", "", "", "dir"}, "Riskware", "Riskware"},
      {chrome("Clean", "https://CLIENTS2.GOOGLE.COM/crx"), "Riskware", "Riskware"},
      {chrome("Clean", amo), "Riskware", "Riskware"},
      // Scored as found: without its ";" this address would hold the store's domain.
      {chrome("Clean", "https://clients2.google;.com/crx"), "Riskware", "Riskware"},
      {chrome("My Toolbar Helper", kStore), "ADW.MyToolbarHelper", "MAL.MyToolbarHelper"},
      {chrome("My Toolbar Helper", "http://evil.example"), "ADW.MyToolbarHelper", "MAL.MyToolbarHelper"},
      // The status shows the name as its line does.
      {chrome("My;Toolbar=Helper", kStore), "ADW.MyToolbarHelper", "MAL.MyToolbarHelper"},
      {firefox("Plain Tabs", "http://searchy.example/p.xpi"), "ADW.PlainTabs", "MAL.PlainTabs"},
      {chrome("Microsoft Toolbar", kStore), "Ok", ""},
      {firefox("Fox", amo), "Ok", ""},
      {firefox("Fox", kStore), "Riskware", "Riskware"},
      {Addon{"Toolbar", "Opera", "C:\\o", "d", "http://evil.example", "dir"}, "Ok", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(AddonLine(c.addon));
    EXPECT_EQ(ScoreAddon(definitions, c.addon, AddonScoring::kPage), c.page);
    EXPECT_EQ(ScoreAddon(definitions, c.addon, AddonScoring::kScan), c.scan);
  }
}

TEST_F(BrowserAddonsTest, CheckRecordsEverySuspiciousAddonAgainstItsRow) {
  AddChromeExtension("Default", "aaaa", Manifest("Good Helper", kStore));
  const std::string risky = AddChromeExtension("Default", "bbbb", Manifest("Odd Tabs", "http://evil.example/crx"));
  AddFirefoxProfile("p.default", {{"t@x", "Super Toolbar", kAmo}}, {"t@x"});
  // Rows and counts of the scanners that ran before.
  window.list1.AddRow("PUP.earlier");
  state.foundCount = 1;
  state.checkedCount = 40;

  CheckAddons(context);

  const std::string riskyLine = "Odd Tabs=;Chrome;" + risky + ";" + kDate + ";http://evil.example/crx;dir;";
  ASSERT_EQ(state.foundList.Count(), 2);
  EXPECT_EQ(state.foundList.Line(0), "1;[addon]" + riskyLine);
  EXPECT_EQ(state.foundList[0].addon.path, risky);
  EXPECT_THAT(state.scanLog.Lines(),
              ElementsAre("23:55:48: Chrome Malware Addon (Riskware) -> Odd Tabs -> No action taken.",
                          "23:55:48: Firefox Malware Addon (MAL.SuperToolbar) -> Super Toolbar -> No action taken."));
  for (const Finding& finding : state.foundList) {
    const int row = finding.row;
    const std::string status = row == 1 ? "Riskware" : "MAL.SuperToolbar";
    EXPECT_EQ(window.list1.Caption(row), status);
    EXPECT_EQ(window.list1.SubItem(row, 1), "Malware Addon (" + status + ") ");
    EXPECT_TRUE(window.list1.IsChecked(row));
  }
  EXPECT_EQ(window.list1.RowCount(), 3);
  EXPECT_EQ(state.foundCount, 3);
  EXPECT_EQ(window.label6.Text(), "3");
  EXPECT_EQ(state.checkedCount, 43);
  EXPECT_EQ(window.label2.Text(), "43");
}

TEST_F(BrowserAddonsTest, FirstDetectionInAnEmptyListGetsRowZero) {
  AddChromeExtension("Default", "aaaa", Manifest("Odd Tabs"));

  CheckAddons(context);

  ASSERT_EQ(state.foundList.Count(), 1);
  EXPECT_EQ(SplitField(state.foundList.Line(0), 0, U';'), "0");
  EXPECT_EQ(window.list1.Caption(0), "Riskware");
}

TEST_F(BrowserAddonsTest, PageShowsEveryAddonWithItsStatus) {
  AddChromeExtension("Default", "aaaa", Manifest("Good Helper", kStore));
  AddChromeExtension("Default", "bbbb", Manifest("Odd Tabs"));
  AddFirefoxProfile("p.default", {{"t@x", "Super Toolbar", kAmo}}, {"t@x"});
  window.badoList.AddRow("stale");

  RefreshAddons(context);

  std::vector<std::string> rows;
  for (const auto& row : window.badoList.Rows()) {
    std::string text = row.caption;
    for (const auto& cell : row.subItems) text += "|" + cell;
    rows.push_back(text);
  }
  EXPECT_THAT(rows, ElementsAre("Good Helper|Chrome|" + kDate + "|Ok", "Odd Tabs|Chrome||Riskware",
                                "Super Toolbar|Firefox|" + kDate + "|ADW.SuperToolbar"));
  EXPECT_EQ(window.label70.Text(), "Browser Add-ons (3)");
  EXPECT_EQ(window.sb1.Text(), kApplicationTitle);
  EXPECT_TRUE(state.foundList.Empty());
  EXPECT_TRUE(state.scanLog.Empty());
}

// While the check runs, the user may open the add-ons page, whose refresh
// rebuilds AddonList under the running loop.
TEST_F(BrowserAddonsTest, PageRefreshDuringTheCheckChangesNothingOfTheScan) {
  AddChromeExtension("Default", "aaaa", Manifest("Alpha Tabs"));
  AddChromeExtension("Default", "bbbb", Manifest("Beta Tabs"));
  bool refreshed = false;
  window.pump.SetHook([&](int) {
    if (refreshed || state.checkedCount == 0) return;
    refreshed = true;
    fake.files.Remove(kChromeData + "\\Default\\Extensions\\aaaa");
    RefreshAddons(context);
  });

  CheckAddons(context);

  ASSERT_TRUE(refreshed);
  ASSERT_EQ(state.foundList.Count(), 2);
  EXPECT_EQ(state.foundList.Line(0), "0;[addon]Alpha Tabs=;Chrome;;;;dir;");
  EXPECT_EQ(state.foundList.Line(1), "1;[addon]Beta Tabs=;Chrome;;;;dir;");
  EXPECT_EQ(window.badoList.RowCount(), 1);
  EXPECT_EQ(window.list1.BadIndexCalls(), 0);
}

}  // namespace
}  // namespace veltrane
