// The Win32 processes beyond the shared contract: the limited-rights image
// name that the task list falls back on, and command lines as installers
// register them.
#include "platform/win32/processes_win32.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "platform/win32/wide_text_win32.h"
#include "platform/win32/windows_win32.h"
#include "win32/scratch_win32.h"

namespace veltrane {
namespace {

// Full path of this test program, cut to the length GetModuleFileNameW returns.
std::string OwnPath() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return FromWide(path);
}

TEST(ProcessesWin32Test, TheFullImageNameIsThereWithLimitedQueryRights) {
  // The limited-rights name must be this program's full path, letter case aside; an id with no
  // process gives an empty string.
  EXPECT_TRUE(EqualsIgnoreCase(FullImageNameWithLimitedQuery(GetCurrentProcessId()), OwnPath()));
  EXPECT_EQ(FullImageNameWithLimitedQuery(0x7FFFFFF0), "");
}

TEST(ProcessesWin32Test, AnUnquotedProgramPathWithSpacesStartsWithItsArguments) {
  ScratchFolder scratch;
  const std::string folder = scratch / "with space";
  ASSERT_TRUE(CreateDirectoryW(ToWide(folder).c_str(), nullptr));
  // A copy of the helper goes into a folder whose name has a space.
  const std::string helper = OwnPath().substr(0, OwnPath().find_last_of('\\') + 1) + "veltrane_test_helper.exe";
  const std::string program = folder + "\\waiter.exe";
  ASSERT_TRUE(CopyFileW(ToWide(helper).c_str(), ToWide(program).c_str(), FALSE));

  ProcessesWin32 processes;
  uint32_t id = 0;
  ProcessError error = ProcessError::kOther;
  // The command line is unquoted: the start must take the whole "with space\waiter.exe" path as
  // the program and /S --wait as its arguments, which ImagePath then confirms.
  ASSERT_TRUE(processes.Start(program + " /S --wait", &error, &id));
  EXPECT_EQ(error, ProcessError::kNone);
  EXPECT_TRUE(EqualsIgnoreCase(processes.ImagePath(id), program));
  EXPECT_TRUE(processes.Terminate(id));
}

}  // namespace
}  // namespace veltrane
