// Removing browser add-ons: a Chrome extension's folder goes to the Recycle
// Bin, a Firefox add-on's ".xpi" file is deleted. Each removal is checked:
// only an add-on that is no longer there counts as removed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/string_list.h"
#include "platform/file_system.h"
#include "platform/shell.h"
#include "platform/ui.h"
#include "removal/clean_backup.h"
#include "scanners/protected_folders.h"

namespace veltrane {

// One add-on as the add-on list holds it.
struct AddonTarget {
  std::string name;
  std::string browser;  // "Chrome" or "Firefox"
  std::string path;     // the extension's folder or the add-on's file; may be empty
  std::string date;
  bool isFile = false;  // kind "file" (else "dir")
};

// The add-on of an AddonList line (name + "=;" + browser + ";" + path + ";" +
// date + ";" + address + ";" + kind + ";"); nullopt when the line does not
// have exactly these fields, so that a path holding ";" is never cut short
// into another path.
std::optional<AddonTarget> AddonTargetOfLine(std::string_view line);

enum class AddonRemovalResult {
  kRemoved,       // it was there and is gone
  kAlreadyGone,   // nothing was there
  kNotRemovable,  // no usable path (empty, relative, protected): nothing was touched
  kFailed,        // still there afterwards
};

struct AddonRemoval {
  AddonTarget addon;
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

// Removes one add-on and checks that it is gone.
AddonRemovalResult RemoveOneAddon(AddonRemovalServices& services, const AddonTarget& addon);

// Which same-named add-ons a removal takes: those of one browser (the clean,
// so that the extension goes from every profile), or those with one date
// (the add-ons page). An empty date takes none.
struct AddonFilter {
  std::optional<std::string> browser;
  std::optional<std::string> date;
};

// Removes every add-on of the list whose name equals name (case ignored)
// and that the filter takes, letting pending messages run before each line
// looked at. A same-named line whose fields cannot be told apart (a path
// holding ";") is reported as kNotRemovable and left alone.
std::vector<AddonRemoval> RemoveAddon(AddonRemovalServices& services, const StringList& addonList,
                                      std::string_view name, const AddonFilter& filter);

}  // namespace veltrane
