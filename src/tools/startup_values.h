// The startup values that name a program file: deleted before a program's
// folder is removed, so that nothing is left to start a file that is gone.
#pragma once

#include <functional>
#include <string_view>

#include "platform/platform.h"

namespace veltrane {

struct StartupRemovalOutcome {
  // False when "RegBase.rgk" could not be read: nothing was looked at.
  bool locationsRead = false;
  int deleted = 0;  // values deleted
  int failed = 0;   // matching values that could not be deleted
};

// Deletes, under every startup location listed in "RegBase.rgk" (in the
// program's folder), each string value (REG_SZ or REG_EXPAND_SZ) whose data
// contains path, or equals path's file name (the part after the last "\" or
// ":"), both ignoring case. A matching default value (the key's unnamed
// value) is deleted as that value alone: the key and its other values stay.
// An empty path, or one without a file name, deletes nothing.
// beforeDelete, when given, is asked about each matching value just before it
// is deleted (its root, key path and name; the key is read in kStartupView);
// a value it answers false for stays and counts as failed.
//
// Failure contract: nothing throws; a location that does not open is passed
// over, and every outcome is in the counts.
using BeforeStartupValueDelete =
    std::function<bool(RegistryRoot root, std::string_view keyPath, std::string_view valueName)>;
StartupRemovalOutcome RemoveStartupValuesFor(Platform& platform, std::string_view path,
                                             const BeforeStartupValueDelete& beforeDelete = {});

}  // namespace veltrane
