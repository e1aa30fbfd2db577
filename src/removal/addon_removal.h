// Removing browser add-ons: a Chrome extension's folder goes to the Recycle
// Bin, a Firefox add-on's ".xpi" file is deleted. Each removal is checked:
// only an add-on that is no longer there counts as removed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/findings.h"
#include "platform/file_system.h"
#include "platform/shell.h"
#include "platform/ui.h"
#include "removal/clean_backup.h"
#include "scanners/protected_folders.h"

namespace veltrane {

enum class AddonRemovalResult {
  kRemoved,       // it was there and is gone
  kAlreadyGone,   // nothing was there
  kNotRemovable,  // no usable path (empty, relative, protected): nothing was touched
  kFailed,        // still there afterwards
};

struct AddonRemoval {
  Addon addon;
  AddonRemovalResult result = AddonRemovalResult::kFailed;
};

struct AddonRemovalServices {
  FileSystem& files;
  Shell& shell;
  MessagePump& pump;
  const ProtectedFolders& protectedFolders;
  // When given, each add-on's file or folder is copied there first; an
  // add-on whose copy fails is not removed (kFailed).
  CleanBackup* backup = nullptr;
};

// Removes one add-on (kind "file": its file is deleted; otherwise its
// folder goes to the Recycle Bin) and checks that it is gone.
AddonRemovalResult RemoveOneAddon(AddonRemovalServices& services, const Addon& addon);

// Which same-named add-ons a removal takes: those of one browser (the clean,
// so that the extension goes from every profile), or those with one date
// (the add-ons page). An empty date takes none.
struct AddonFilter {
  std::optional<std::string> browser;
  std::optional<std::string> date;
};

// Removes every add-on of the list whose name equals name (case ignored)
// and that the filter takes, letting pending messages run before each
// same-named add-on looked at.
std::vector<AddonRemoval> RemoveAddon(AddonRemovalServices& services, const AddonList& addonList,
                                      std::string_view name, const AddonFilter& filter);

}  // namespace veltrane
