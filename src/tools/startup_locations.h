// "RegBase.rgk": the registry keys whose values start programs with Windows,
// shipped in the program's folder and only read. Plain text lines: the
// number N of records, then N records of three lines: the root's code (0..4,
// see RootFromCode), the key path below the root, and a description that
// the program does not use.
//
// Every key is opened in the 64-bit view, so a key path names one key
// whatever the build: the 32-bit programs' keys are listed under their
// "Wow6432Node" path. On 32-bit Windows the view flag is ignored and those
// paths do not exist.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace veltrane {

inline constexpr const char* kStartupLocationsFileName = "RegBase.rgk";
inline constexpr RegistryView kStartupView = RegistryView::k64;

struct StartupLocation {
  int code = 0;
  RegistryRoot root = RegistryRoot::kCurrentUser;
  std::string keyPath;
};

struct StartupLocations {
  std::vector<StartupLocation> locations;
  // False when a count or code line was not a number (or the file ended
  // early): the locations before it are listed, the rest is lost.
  bool complete = true;
};

// Reads the text of the file. A record whose code names no root is left out.
StartupLocations ParseStartupLocations(std::string_view text);

// The path of "RegBase.rgk" beside the running program; "" when the
// program's path is unknown.
std::string StartupLocationsPath(SystemInfo& system);

// Reads and parses the file; nullopt when it cannot be read.
std::optional<StartupLocations> ReadStartupLocations(Platform& platform);

}  // namespace veltrane
