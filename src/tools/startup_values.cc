/*
 * Deletes the startup values that refer to a given program file. It walks the locations from
 * ReadStartupLocations, opens each key with full access in kStartupView, and tests each string
 * value's data in lower case.
 */
#include "tools/startup_values.h"

#include <string>

#include "base/text.h"
#include "tools/file_name.h"
#include "tools/startup_locations.h"

namespace veltrane {

StartupRemovalOutcome RemoveStartupValuesFor(Platform& platform, std::string_view path,
                                             const BeforeStartupValueDelete& beforeDelete) {
  StartupRemovalOutcome outcome;
  const std::string_view fileName = FileNamePart(path);
  if (path.empty() || fileName.empty()) return outcome;
  const std::optional<StartupLocations> locations = ReadStartupLocations(platform);
  if (!locations) return outcome;
  outcome.locationsRead = true;
  const std::string lowerPath = ToLower(path);
  const std::string lowerName = ToLower(fileName);
  for (const StartupLocation& location : locations->locations) {
    auto key = platform.registry.OpenKey(location.root, location.keyPath, RegistryAccess::kFullAccess,
                                         kStartupView);
    if (!key) continue;
    // The names are taken first: deleting while enumerating would skip values.
    for (const std::string& name : key->ValueNames()) {
      const std::optional<std::string> data = key->ReadString(name);
      if (!data) continue;
      const std::string lowerData = ToLower(*data);
      // A value matches when its data contains the whole path or is exactly the bare file name.
      // For "C:\T\x.exe", the data "\"c:\t\x.exe\" /s" and "X.EXE" both match, but "x.exe /s" does
      // not.
      if (lowerData.find(lowerPath) == std::string::npos && lowerData != lowerName) continue;
      // A veto from the callback is counted together with the failed deletions.
      if (beforeDelete && !beforeDelete(location.root, location.keyPath, name)) {
        ++outcome.failed;
      } else if (key->DeleteValue(name)) {
        ++outcome.deleted;
      } else {
        ++outcome.failed;
      }
    }
  }
  return outcome;
}

}  // namespace veltrane
