// Program uninstall, normal and forced, for the programs page. The page
// (app/) asks the questions and shows the outcome; this takes its targets
// from the program's uninstall record, never from the page's text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/app_context.h"
#include "engine/findings.h"
#include "platform/platform.h"
#include "engine/program_list.h"

namespace veltrane {

// Starts the program's own uninstaller (its UninstallString, a command line)
// and does not wait for it. False when there is none or it cannot be started.
bool UninstallProgram(Processes& processes, const InstalledProgram& program);

// The Start-menu folder that holds the program's shortcuts: the folder of
// the last ShortcutMap line that lies in the user's or the common Start menu
// (userStartMenu, commonStartMenu; matched as they appear in the line) and
// whose lower-cased text contains the lower-cased installLocation, without
// its final "\". "" when there is none (or installLocation is empty).
std::string FindStartMenuFolder(const ShortcutMap& shortcutMap, std::string_view userStartMenu,
                                std::string_view commonStartMenu, std::string_view installLocation);

// Deletes the key with everything below it, in the given view. When that
// fails, deletes what it can (each subkey's values and subkeys, depth
// first). True only when the key is gone; false for an empty keyPath.
bool DeleteRegistryKeyTree(Registry& registry, RegistryRoot root, std::string_view keyPath, RegistryView view);

// Why a folder was left in place.
enum class LeftReason {
  kNotAFullPath,        // empty, relative or otherwise not a full path
  kDriveRoot,
  kProtectedFolder,     // a system, profile or shell folder (the scan's list), or one that holds one
  kSharedShortcuts,     // a Start-menu folder holding other programs' shortcuts
  kRecycleFailed,       // the Recycle Bin refused it (a file in use, ...)
};

struct LeftFolder {
  std::string path;
  LeftReason reason;
};

struct ForceUninstallOutcome {
  bool hadInstallLocation = false;  // false: nothing was touched at all
  // The install location was refused (it is the first of left): nothing was
  // touched either.
  bool refused = false;
  bool installFolderRecycled = false;
  std::string startMenuFolder;  // "" when none was found
  bool startMenuFolderRecycled = false;
  bool uninstallKeyDeleted = false;
  std::string backupPath;  // "" when nothing was saved
  // The folders left in place and why. An install folder that is left stops
  // the uninstall before anything is touched.
  std::vector<LeftFolder> left;
};

// Removes the program without its uninstaller: rebuilds ShortcutMap, moves
// its own Start-menu folder to the Recycle Bin, disarms its install folder
// (ends the processes of its program files, deletes their startup values and
// shortcuts) and moves it to the Recycle Bin, then deletes its uninstall key
// in the registry view it was read from. An empty install location does
// nothing. A folder is checked before its removal: neither an empty or
// relative path, a drive root, a protected folder, nor a Start-menu folder
// holding other programs' shortcuts (the Start menus' and programs folders
// included) is ever removed. The registry entries and shortcuts it deletes
// are saved first to a backup in the settings folder ("Backups\Uninstall
// <date time>.reg", its path in backupPath); one whose backup cannot be
// written stays (the uninstall key then counts as not deleted).
ForceUninstallOutcome ForceUninstallProgram(AppContext& context, const InstalledProgram& program);

// A status-line text for the outcome: "Done.." followed by what was left
// and why.
std::string ForceUninstallStatus(const ForceUninstallOutcome& outcome);

}  // namespace veltrane
