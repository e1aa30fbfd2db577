/*
 * Defines the fixture and the cases that every Processes implementation must pass. SetUp takes a
 * scratch from the factory, and StartHelper launches the helper with --wait and records its id in
 * started_. TearDown ends that helper if a case stops early, then runs the scratch's cleanup. The
 * cases check that a started process shows in Snapshot and ImagePath, that ending it leaves kGone
 * everywhere, and that a missing program or an unused id fails with the expected error.
 */
#include "contract/processes_contract.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/text.h"

namespace veltrane {

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ProcessesContractTest);

void ProcessesContractTest::SetUp() {
  scratch_ = GetParam().make();
  ASSERT_NE(scratch_.processes, nullptr);
}

void ProcessesContractTest::TearDown() {
  // started_ holds a helper that the case did not end itself, for example after a failed
  // assertion; 0 means there is none.
  if (started_ != 0) processes().Terminate(started_);
  if (scratch_.cleanup) scratch_.cleanup();
}

uint32_t ProcessesContractTest::StartHelper() {
  ProcessError error = ProcessError::kOther;
  uint32_t id = 0;
  // The program path is quoted as one argument ahead of --wait. error and id start at non-success
  // values, so the checks show that Start set them.
  EXPECT_TRUE(processes().Start("\"" + scratch_.helperProgram + "\" --wait", &error, &id));
  EXPECT_EQ(error, ProcessError::kNone);
  EXPECT_NE(id, 0u);
  started_ = id;
  return id;
}

namespace {

// An id that no process has: ids are small multiples of four.
constexpr uint32_t kUnusedId = 0x7FFFFFF0;

std::optional<ProcessEntry> EntryOf(const std::vector<ProcessEntry>& entries, uint32_t id) {
  const auto found = std::find_if(entries.begin(), entries.end(), [id](const ProcessEntry& e) { return e.id == id; });
  if (found == entries.end()) return std::nullopt;
  return *found;
}

// Keeps everything after the last backslash; with no backslash, find_last_of gives npos, npos + 1
// wraps to 0, and the whole path is returned.
std::string FileNameOf(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

TEST_P(ProcessesContractTest, AStartedProgramIsListedWithItsFullPathUntilItIsEnded) {
  const uint32_t id = StartHelper();
  ASSERT_NE(id, 0u);

  const auto snapshot = processes().Snapshot();
  ASSERT_TRUE(snapshot.has_value());
  const auto entry = EntryOf(*snapshot, id);
  ASSERT_TRUE(entry.has_value());
  EXPECT_TRUE(EqualsIgnoreCase(entry->imageName, FileNameOf(scratch_.helperProgram))) << entry->imageName;

  ProcessError error = ProcessError::kOther;
  EXPECT_TRUE(EqualsIgnoreCase(processes().ImagePath(id, &error), scratch_.helperProgram));
  EXPECT_EQ(error, ProcessError::kNone);

  EXPECT_TRUE(processes().Terminate(id, &error));
  EXPECT_EQ(error, ProcessError::kNone);
  // Cleared so that TearDown does not try to end the helper a second time.
  started_ = 0;

  // Ended means gone: no path, no second ending, not in the next snapshot.
  EXPECT_EQ(processes().ImagePath(id, &error), "");
  EXPECT_EQ(error, ProcessError::kGone);
  EXPECT_FALSE(processes().Terminate(id, &error));
  EXPECT_EQ(error, ProcessError::kGone);
  const auto after = processes().Snapshot();
  ASSERT_TRUE(after.has_value());
  EXPECT_FALSE(EntryOf(*after, id).has_value());
}

TEST_P(ProcessesContractTest, TheProgramsOwnProcessIsListedWithItsPath) {
  const uint32_t own = processes().CurrentProcessId();
  const auto snapshot = processes().Snapshot();
  ASSERT_TRUE(snapshot.has_value());
  ASSERT_TRUE(EntryOf(*snapshot, own).has_value());
  const std::string path = processes().ImagePath(own);
  EXPECT_TRUE(EqualsIgnoreCase(FileNameOf(path), EntryOf(*snapshot, own)->imageName)) << path;
}

TEST_P(ProcessesContractTest, AnIdThatNoProcessHasIsGone) {
  ProcessError error = ProcessError::kNone;
  EXPECT_EQ(processes().ImagePath(kUnusedId, &error), "");
  EXPECT_EQ(error, ProcessError::kGone);
  error = ProcessError::kNone;
  EXPECT_FALSE(processes().Terminate(kUnusedId, &error));
  EXPECT_EQ(error, ProcessError::kGone);
}

TEST_P(ProcessesContractTest, AMissingProgramDoesNotStart) {
  ProcessError error = ProcessError::kNone;
  // id starts at 99 to show that a failed Start resets it to 0.
  uint32_t id = 99;
  EXPECT_FALSE(processes().Start("\"" + scratch_.missingProgram + "\" --wait", &error, &id));
  EXPECT_EQ(error, ProcessError::kNotFound);
  EXPECT_EQ(id, 0u);
}

}  // namespace
}  // namespace veltrane
