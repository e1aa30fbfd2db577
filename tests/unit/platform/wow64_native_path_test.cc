/*
 * Checks Wow64NativePath, which maps a key path seen through the 32-bit view to its place in the
 * native registry. Software under the local machine root, and CLSID or Interface keys under
 * Classes, gain a Wow6432Node level. Shared keys, current-user software, file-type keys and paths
 * already under Wow6432Node stay unchanged.
 */
#include <gtest/gtest.h>

#include "platform/registry.h"

namespace veltrane {
namespace {

TEST(Wow64NativePathTest, RedirectedKeysGoUnderWow6432NodeAndSharedOnesStay) {
  struct Case {
    RegistryRoot root;
    const char* path;
    const char* native;
  };
  // Matching ignores case: lower-case software and wow6432node are recognised. The inserted level
  // goes right after the matched prefix, keeping the caller's spelling of that prefix.
  const Case cases[] = {
      {RegistryRoot::kLocalMachine, "SOFTWARE\\Vendor\\App", "SOFTWARE\\Wow6432Node\\Vendor\\App"},
      {RegistryRoot::kLocalMachine, "software", "software\\Wow6432Node"},
      {RegistryRoot::kLocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\Run",
       "Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run"},
      {RegistryRoot::kLocalMachine, "SOFTWARE\\wow6432node\\Vendor", "SOFTWARE\\wow6432node\\Vendor"},
      {RegistryRoot::kLocalMachine, "SOFTWARE\\Classes\\CLSID\\{x}", "SOFTWARE\\Classes\\Wow6432Node\\CLSID\\{x}"},
      {RegistryRoot::kLocalMachine, "SOFTWARE\\Classes\\.txt", "SOFTWARE\\Classes\\.txt"},
      {RegistryRoot::kLocalMachine, "SYSTEM\\CurrentControlSet", "SYSTEM\\CurrentControlSet"},
      {RegistryRoot::kCurrentUser, "Software\\Vendor", "Software\\Vendor"},
      {RegistryRoot::kCurrentUser, "Software\\Classes\\Interface\\{y}", "Software\\Classes\\Wow6432Node\\Interface\\{y}"},
      {RegistryRoot::kCurrentUser, "Software\\Classes\\ad.file", "Software\\Classes\\ad.file"},
      {RegistryRoot::kClassesRoot, "CLSID\\{z}", "Wow6432Node\\CLSID\\{z}"},
      {RegistryRoot::kClassesRoot, "ad.file\\shell", "ad.file\\shell"},
      {RegistryRoot::kUsers, "S-1-5-18\\Software\\Vendor", "S-1-5-18\\Software\\Vendor"},
  };
  // Streaming the input path names the case that failed.
  for (const auto& c : cases) EXPECT_EQ(Wow64NativePath(c.root, c.path), c.native) << c.path;
}

}  // namespace
}  // namespace veltrane
