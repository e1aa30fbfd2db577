/*
 * Tests DeleteRegistryEntry against a fake registry by building RegistryEntry values with the
 * fixture's Value, Key and CutBack helpers, passing them through Delete, and checking both the
 * returned result code and what remains in the fake. The constructor seeds the current-user Run
 * key with a tagged value, an untagged neighbour and the default value, plus a deep tagged key and
 * a sibling key whose name starts with the same text. IsCleanedResult is checked alongside:
 * missing entries count as cleaned, while refusals and kNothingDone do not.
 */
#include "removal/registry_entry.h"

#include <gtest/gtest.h>

#include "platform/fake/registry_fake.h"

namespace veltrane {
namespace {

using namespace registry_result;

constexpr RegistryRoot kHkcu = RegistryRoot::kCurrentUser;
constexpr RegistryRoot kHklm = RegistryRoot::kLocalMachine;
constexpr const char* kRun = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

class DeleteRegistryEntryTest : public ::testing::Test {
 protected:
  DeleteRegistryEntryTest() {
    // The single tag matters only for cut-back entries, where a head still carrying it makes the
    // whole value go.
    definitions.ReplaceTags({"searchbar"});
    registry.SetString(kHkcu, kRun, "SearchBar", "C:\\SearchBar\\sb.exe");
    registry.SetString(kHkcu, kRun, "Keeper", "C:\\Good\\good.exe");
    // An empty name is the key's default value; a later test shows it is deleted as a value, not
    // as the key.
    registry.SetString(kHkcu, kRun, "", "default data");
    registry.SetString(kHkcu, "Software\\SearchBar\\Sub\\Deep", "v", "x");
    // Its path begins with "Software\\SearchBar", so deleting that key by path prefix would
    // wrongly take this sibling too.
    registry.SetString(kHkcu, "Software\\SearchBar Neighbour", "v", "x");
  }

  // Routes every test through the fixture's registry and definitions and returns the
  // registry_result code as an int.
  int Delete(const RegistryEntry& entry) { return DeleteRegistryEntry(registry, definitions, entry); }

  static RegistryEntry Value(std::string keyPath, std::string name) {
    RegistryEntry entry;
    entry.keyPath = std::move(keyPath);
    entry.valueName = std::move(name);
    return entry;
  }
  // Leaves valueName unassigned, unlike Value with an empty name, and DeleteRegistryEntry then
  // treats the entry as the whole key.
  static RegistryEntry Key(std::string keyPath) {
    RegistryEntry entry;
    entry.keyPath = std::move(keyPath);
    return entry;
  }
  // Marked with kCutBackKind, the value is rewritten to the text before its first quote instead of
  // being deleted outright.
  static RegistryEntry CutBack(std::string keyPath, std::string name, std::string data) {
    RegistryEntry entry = Value(std::move(keyPath), std::move(name));
    entry.kindText = std::string(kCutBackKind);
    entry.data = std::move(data);
    return entry;
  }

  FakeRegistry registry;
  Definitions definitions;
};

TEST_F(DeleteRegistryEntryTest, AValueGoesAloneAndItsKeyAndNeighboursStay) {
  // The lower-case name still removes "SearchBar", so value names match regardless of case.
  EXPECT_EQ(Delete(Value(kRun, "searchbar")), kValueDeleted);
  EXPECT_FALSE(registry.ValueExists(kHkcu, kRun, "SearchBar"));
  EXPECT_EQ(registry.StringValue(kHkcu, kRun, "Keeper"), "C:\\Good\\good.exe");
  EXPECT_EQ(registry.StringValue(kHkcu, kRun, ""), "default data");
  // Already gone counts as cleaned.
  EXPECT_EQ(Delete(Value(kRun, "SearchBar")), kValueMissing);
  // When the key itself is absent, the result reports the missing key rather than a missing value.
  EXPECT_EQ(Delete(Value("Software\\Missing", "SearchBar")), kKeyMissing);
  EXPECT_TRUE(IsCleanedResult(kValueMissing));
  EXPECT_TRUE(IsCleanedResult(kKeyMissing));
}

TEST_F(DeleteRegistryEntryTest, TheDefaultValueIsAValueNeverTheWholeKey) {
  EXPECT_EQ(Delete(Value(kRun, "")), kValueDeleted);
  EXPECT_FALSE(registry.ValueExists(kHkcu, kRun, ""));
  // Only the default value is gone; the named values keep their order.
  EXPECT_EQ(registry.Values(kHkcu, kRun), (std::vector<std::string>{"SearchBar", "Keeper"}));

  registry.SetString(kHkcu, kRun, "", "\"C:\\Tools\\x.bin\" /s");
  // The data starts with a quote, so the head is empty and the default value is rewritten as "".
  EXPECT_EQ(Delete(CutBack(kRun, "", "\"C:\\Tools\\x.bin\" /s")), kValueDeleted);
  EXPECT_EQ(registry.StringValue(kHkcu, kRun, ""), "");
  EXPECT_TRUE(registry.ValueExists(kHkcu, kRun, "Keeper"));
}

TEST_F(DeleteRegistryEntryTest, AKeyGoesWithEverythingBelowItAndNothingBeside) {
  EXPECT_EQ(Delete(Key("Software\\SearchBar")), kKeyDeleted);
  EXPECT_FALSE(registry.KeyExists(kHkcu, "Software\\SearchBar"));
  EXPECT_TRUE(registry.KeyExists(kHkcu, "Software\\SearchBar Neighbour"));
  EXPECT_EQ(Delete(Key("Software\\SearchBar")), kKeyMissing);
}

TEST_F(DeleteRegistryEntryTest, ARefusalIsAFailureNeverCleaned) {
  // A key that exists but cannot be opened for deletion.
  registry.DenyFullAccess(kHkcu, "Software\\SearchBar\\Sub");
  // Denying the subkey "Sub" blocks the recursive delete of its parent, which therefore fails and
  // leaves "Sub" in place.
  EXPECT_EQ(Delete(Key("Software\\SearchBar")), kKeyNotDeleted);
  EXPECT_TRUE(registry.KeyExists(kHkcu, "Software\\SearchBar\\Sub"));
  EXPECT_FALSE(IsCleanedResult(kKeyNotDeleted));

  // A value whose key will not open for writing: failed while the value is
  // there, already gone when it is not.
  registry.DenyFullAccess(kHkcu, kRun);
  EXPECT_EQ(Delete(Value(kRun, "SearchBar")), kValueNotDeleted);
  EXPECT_EQ(Delete(Value(kRun, "Never there")), kValueMissing);
  registry.ClearFaults();

  // With no access at all the key cannot even be read, and an existing value still reports
  // kValueNotDeleted.
  registry.DenyAllAccess(kHkcu, kRun);
  EXPECT_EQ(Delete(Value(kRun, "SearchBar")), kValueNotDeleted);
  registry.ClearFaults();

  // Here the key opens, but the delete call on this one value fails.
  registry.FailValueDelete(kHkcu, kRun, "SearchBar");
  EXPECT_EQ(Delete(Value(kRun, "SearchBar")), kValueNotDeleted);
  EXPECT_TRUE(registry.ValueExists(kHkcu, kRun, "SearchBar"));
  EXPECT_FALSE(IsCleanedResult(kValueNotDeleted));
}

TEST_F(DeleteRegistryEntryTest, CutBackKeepsTheHeadBeforeTheFirstQuote) {
  registry.SetExpandString(kHkcu, kRun, "Launcher", "C:\\Tools\\run.bin \"C:\\SearchBar\\sb.exe\" /go");
  EXPECT_EQ(Delete(CutBack(kRun, "Launcher", "C:\\Tools\\run.bin \"C:\\SearchBar\\sb.exe\" /go")), kValueDeleted);
  EXPECT_EQ(registry.StringValue(kHkcu, kRun, "Launcher"), "C:\\Tools\\run.bin ");
  EXPECT_EQ(registry.TypeOf(kHkcu, kRun, "Launcher"), RegistryValueType::kString);

  // A quoted program path first: the head is empty and written as such.
  registry.SetString(kHkcu, kRun, "Quoted", "\"C:\\SearchBar\\sb.exe\" /startup");
  EXPECT_EQ(Delete(CutBack(kRun, "Quoted", "\"C:\\SearchBar\\sb.exe\" /startup")), kValueDeleted);
  EXPECT_EQ(registry.StringValue(kHkcu, kRun, "Quoted"), "");

  // A head that itself carries a tag with an extension: the value goes.
  registry.SetString(kHkcu, kRun, "Headed", "C:\\SearchBar\\sb.exe \"x\"");
  EXPECT_EQ(Delete(CutBack(kRun, "Headed", "C:\\SearchBar\\sb.exe \"x\"")), kValueDeleted);
  EXPECT_FALSE(registry.ValueExists(kHkcu, kRun, "Headed"));

  // No quote at all: left alone, and not counted as cleaned.
  EXPECT_EQ(Delete(CutBack(kRun, "SearchBar", "C:\\SearchBar\\sb.exe")), kNothingDone);
  EXPECT_EQ(registry.StringValue(kHkcu, kRun, "SearchBar"), "C:\\SearchBar\\sb.exe");
  EXPECT_FALSE(IsCleanedResult(kNothingDone));
}

// An empty path would be the root itself; neither the value nor the key under it is touched.
TEST_F(DeleteRegistryEntryTest, AnEmptyKeyPathIsNeverActedOn) {
  registry.SetString(kHkcu, "", "SearchBar", "C:\\SearchBar\\sb.exe");
  EXPECT_EQ(Delete(Value("", "SearchBar")), kNothingDone);
  EXPECT_EQ(Delete(Key("")), kNothingDone);
  EXPECT_TRUE(registry.ValueExists(kHkcu, "", "SearchBar"));
  EXPECT_TRUE(registry.KeyExists(kHkcu, "Software\\SearchBar"));
}

TEST_F(DeleteRegistryEntryTest, TheEntryIsReachedInItsOwnView) {
  // Under the 32-bit view the given 64-bit path resolves to the Wow6432Node copy, so "32" is
  // deleted and "64" stays.
  registry.SetString(kHklm, "SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run", "SearchBar", "32");
  registry.SetString(kHklm, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", "SearchBar", "64");
  RegistryEntry entry = Value("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", "SearchBar");
  entry.root = kHklm;
  entry.view = RegistryView::k32;
  EXPECT_EQ(Delete(entry), kValueDeleted);
  EXPECT_FALSE(registry.ValueExists(kHklm, "SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run",
                                    "SearchBar"));
  EXPECT_EQ(registry.StringValue(kHklm, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", "SearchBar"), "64");
}

TEST_F(DeleteRegistryEntryTest, NamesWithArrowsSemicolonsAndQuotesReachExactlyTheirEntry) {
  // The name mixes ";", "->", quotes and non-ASCII bytes that a joined text form could split on.
  const std::string odd = "a;b->c \"q\" \xC3\xA9";
  registry.SetString(kHkcu, "Software\\k;1->x", odd, "v");
  registry.SetString(kHkcu, "Software\\k;1->x", "a;b", "v");
  // These keys are what "k;1->x" would name if split at "->" or ";", and they must survive both
  // deletions.
  registry.SetString(kHkcu, "Software\\k;1", "x", "v");
  registry.SetString(kHkcu, "Software\\k", "v", "v");
  EXPECT_EQ(Delete(Value("Software\\k;1->x", odd)), kValueDeleted);
  EXPECT_EQ(registry.Values(kHkcu, "Software\\k;1->x"), std::vector<std::string>{"a;b"});
  EXPECT_EQ(Delete(Key("Software\\k;1->x")), kKeyDeleted);
  EXPECT_TRUE(registry.ValueExists(kHkcu, "Software\\k;1", "x"));
  EXPECT_TRUE(registry.ValueExists(kHkcu, "Software\\k", "v"));
}

}  // namespace
}  // namespace veltrane
