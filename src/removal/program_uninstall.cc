/*
 * Removes installed programs, either by starting the program's own uninstall command or by force.
 * A forced run rebuilds the shortcut map, finds and vets the program's Start-menu folder, disarms
 * and recycles the install folder, then deletes the uninstall key, recording each step in a
 * ForceUninstallOutcome. Every folder passes RefusalOf before anything is removed. The Start-menu
 * folder must also lie below a Start menu and hold only shortcuts into the install folder. The
 * uninstall key is deleted only after the CleanBackup has saved it, and startup values go through
 * a callback that saves each one to that same backup.
 */
#include "removal/program_uninstall.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/text.h"
#include "removal/clean_backup.h"
#include "removal/folder_removal.h"
#include "platform/system_info.h"
#include "scanners/protected_folders.h"
#include "scanners/shortcuts.h"
#include "tools/file_name.h"
#include "tools/process_termination.h"
#include "tools/startup_locations.h"
#include "tools/startup_values.h"

namespace veltrane {
namespace {

// Strips every trailing backslash, so "C:\App\\" becomes "C:\App" and "C:\" becomes "C:". The
// later checks and comparisons rely on having no final separator.
std::string WithoutFinalBackslashes(std::string_view path) {
  while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  return std::string(path);
}

// True when path lies strictly below folder (both compared ignoring case).
bool LiesBelow(std::string_view path, std::string_view folder) {
  // Both sides go through NormaliseFolderPath. The "+ 1" and the backslash test stop "C:\App" from
  // counting as below itself or as being above "C:\Apple".
  const std::string normalFolder = NormaliseFolderPath(folder);
  const std::string normalPath = NormaliseFolderPath(path);
  return !normalFolder.empty() && normalPath.size() > normalFolder.size() + 1 &&
         normalPath.compare(0, normalFolder.size(), normalFolder) == 0 && normalPath[normalFolder.size()] == '\\';
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The checks every folder passes before it is removed: a full path ("C:\..."
// or "\\server\share\..."), without wildcards or "." and ".." levels that
// would make it name another folder, neither a drive root nor protected.
std::optional<LeftReason> RefusalOf(std::string_view folder, const ProtectedFolders& protectedFolders) {
  // Callers may pass the raw install location; the trailing backslashes are stripped here so "C:\"
  // and "C:" are judged the same.
  const std::string path = WithoutFinalBackslashes(folder);
  // A drive path is a letter, a colon, then either nothing or a backslash. "C:App" is relative to
  // the drive's current folder and fails here.
  const bool drivePath = path.size() >= 2 && IsLetter(path[0]) && path[1] == ':' &&
                         (path.size() == 2 || path[2] == '\\');
  // A UNC path is two backslashes followed by a server name. The "\\\", "\\?" and "\\." forms are
  // excluded, so device and long-path prefixes count as not full.
  const bool uncPath = path.size() > 2 && path[0] == '\\' && path[1] == '\\' && path[2] != '\\' && path[2] != '?' &&
                       path[2] != '.';
  if (!drivePath && !uncPath) return LeftReason::kNotAFullPath;
  if (path.find_first_of("*?/\"<>|") != std::string::npos) return LeftReason::kNotAFullPath;
  // Walks each level after "C:\" (start 3) or "\\" (start 2). For "C:\a\..\b" the levels are "a",
  // "..", "b", and ".." is refused. When end reaches path.size(), start becomes size+1 and the
  // loop stops.
  for (size_t start = drivePath ? 3 : 2; start <= path.size();) {
    const size_t end = std::min(path.find('\\', start), path.size());
    const std::string_view level = std::string_view(path).substr(start, end - start);
    // An empty level in the middle, as in "C:\a\\b", is refused. An empty level at the very end
    // can only come from the bare "C:", whose loop never runs.
    if (level == "." || level == ".." || (level.empty() && end < path.size())) return LeftReason::kNotAFullPath;
    start = end + 1;
  }
  // Drive roots are tested only after the level walk. A bare "C:" skips the walk entirely, since
  // start 3 is greater than size 2.
  if (drivePath && path.size() == 2) return LeftReason::kDriveRoot;
  // "\\server\share" holds three backslashes and names a whole share, so it is treated like a
  // root. "\\server\share\x" holds four and passes.
  if (uncPath && std::count(path.begin(), path.end(), '\\') <= 3) return LeftReason::kDriveRoot;  // a share
  if (protectedFolders.IsProtected(path)) return LeftReason::kProtectedFolder;
  return std::nullopt;
}

// A Start-menu folder may go only when every shortcut in it (and below it)
// that leads anywhere leads into the program's own folder.
bool HoldsOtherProgramsShortcuts(Platform& platform, const std::string& folder, const std::string& installLocation) {
  // Depth-first walk with its own stack instead of recursion, so a deep tree cannot exhaust the
  // call stack.
  std::vector<std::string> pending{folder};
  while (!pending.empty()) {
    const std::string current = std::move(pending.back());
    pending.pop_back();
    auto listing = platform.files.List(current + "\\*.*");
    if (!listing) continue;
    DirectoryEntry entry;
    while (listing->Next(&entry) == ListingStatus::kEntry) {
      if (entry.name == "." || entry.name == "..") continue;
      const std::string path = current + "\\" + entry.name;
      if (entry.IsDirectory()) {
        // A linked directory (junction or symlink) makes the whole folder count as shared, so its
        // target's contents are never recycled with it.
        if (entry.IsReparsePoint()) return true;  // leads elsewhere: not this program's to remove
        pending.push_back(path);
        continue;
      }
      if (!EndsWith(ToLower(entry.name), ".lnk")) continue;
      const std::string target = platform.shell.ResolveShortcut(path);
      // A shortcut whose target cannot be resolved (empty) is ignored. Only a resolved target
      // outside the install location blocks removal.
      if (!target.empty() && !LiesBelow(target, installLocation)) return true;
    }
  }
  return false;
}

// Ends the processes of every program file in the folder tree (by the
// file's full path: the program's own, not namesakes elsewhere), deletes
// the startup values and the shortcuts that start them.
void DisarmInstallFolder(AppContext& context, const ProtectedFolders& protectedFolders, const std::string& folder,
                         CleanBackup& backup) {
  Platform& platform = context.platform;
  // The lambdas capture platform and backup by reference. They are valid only while this call
  // runs, and DisarmFolder uses them before it returns.
  DisarmServices services{platform.files,
                          context.view.pump,
                          context.view.statusBar,
                          context.state.shortcutMap,
                          protectedFolders,
                          [&platform](const std::string&, const std::string& path) {
                            // The first argument is ignored. Processes are matched by full image
                            // path, so same-named programs elsewhere keep running.
                            TerminateByImageName(platform, path);
                          },
                          [&platform, &backup](const std::string& path) {
                            // Each startup value is handed to the backup before removal. The
                            // callback returns SaveValue's result to RemoveStartupValuesFor.
                            RemoveStartupValuesFor(platform, path,
                                                   [&backup](RegistryRoot root, std::string_view keyPath,
                                                             std::string_view valueName) {
                                                     return backup.SaveValue(root, kStartupView, keyPath, valueName);
                                                   });
                          },
                          &backup};
  DisarmFolder(services, folder);
}

// The folder's contents to the Recycle Bin, then the folder itself; true
// when they went (or were already gone).
bool RecycleWholeFolder(Platform& platform, const ProtectedFolders& protectedFolders, const std::string& folder) {
  // kAlreadyGone also counts as success, so a folder deleted by the program's own processes is not
  // reported as left.
  const FolderRemovalResult result = RecycleFolder(platform.shell, platform.files, protectedFolders, folder);
  return result == FolderRemovalResult::kRecycled || result == FolderRemovalResult::kAlreadyGone;
}

std::string ReasonText(LeftReason reason) {
  switch (reason) {
    case LeftReason::kNotAFullPath: return "it is not a full path";
    case LeftReason::kDriveRoot: return "it is a drive's root folder";
    case LeftReason::kProtectedFolder: return "it is a system or shared folder";
    case LeftReason::kSharedShortcuts: return "it holds other programs' shortcuts";
    case LeftReason::kRecycleFailed: return "it could not be moved to the Recycle Bin";
  }
  // Reached only for a value outside the enum, for example a cast number; the status line then
  // ends with "as .".
  return "";
}

}  // namespace

bool UninstallProgram(Processes& processes, const InstalledProgram& program) {
  // An empty or all-space command is refused here, so Start never gets a blank command line.
  if (program.uninstallString.find_first_not_of(' ') == std::string::npos) return false;
  return processes.Start(program.uninstallString);
}

std::string FindStartMenuFolder(const ShortcutMap& shortcutMap, std::string_view userStartMenu,
                                std::string_view commonStartMenu, std::string_view installLocation) {
  std::string result;
  if (installLocation.empty()) return result;
  const std::string lowerLocation = ToLower(installLocation);
  // Every matching line overwrites result, so the folder of the last match in the map wins.
  for (int i = 0; i < shortcutMap.Count(); ++i) {
    const std::string& line = shortcutMap.Line(i);
    // The Start-menu paths are matched case-sensitively as they appear in the line, while the
    // install location is matched case-insensitively below.
    const bool inStartMenu = (!userStartMenu.empty() && line.find(userStartMenu) != std::string::npos) ||
                             (!commonStartMenu.empty() && line.find(commonStartMenu) != std::string::npos);
    if (!inStartMenu || ToLower(line).find(lowerLocation) == std::string::npos) continue;
    // The folder of the shortcut's link path, not the line text, becomes the result.
    result = WithoutFinalBackslashes(FolderPart(shortcutMap[i].linkPath));
  }
  return result;
}

bool DeleteRegistryKeyTree(Registry& registry, RegistryRoot root, std::string_view keyPath, RegistryView view) {
  if (keyPath.empty()) return false;
  // The whole-tree delete is tried first. The manual walk below runs only when it fails.
  if (registry.DeleteKeyTree(root, keyPath, view)) return true;
  // If the key cannot even be opened for reading, it is taken as already deleted and counted as
  // success.
  if (!registry.OpenKey(root, keyPath, RegistryAccess::kRead, view)) return true;  // gone after all
  // Take away what can be taken, level by level, with a stack of its own.
  std::vector<std::string> pending{std::string(keyPath)};
  // Pops from the back, so keys are handled depth first. A subkey whose tree delete fails is
  // pushed and revisited on its own.
  while (!pending.empty()) {
    const std::string current = std::move(pending.back());
    pending.pop_back();
    auto key = registry.OpenKey(root, current, RegistryAccess::kFullAccess, view);
    if (!key) continue;
    const std::vector<std::string> subkeys = key->SubkeyNames();
    // A key without subkeys is skipped, and its values are left in place.
    if (subkeys.empty()) continue;
    // The values of a key that has subkeys are deleted before those subkeys are tried.
    for (const std::string& value : key->ValueNames()) key->DeleteValue(value);
    for (const std::string& subkey : subkeys) {
      const std::string path = current + "\\" + subkey;
      if (!registry.DeleteKeyTree(root, path, view)) pending.push_back(path);
    }
  }
  // After the walk the starting key still exists, so the result is false even if much below it
  // went.
  return false;
}

ForceUninstallOutcome ForceUninstallProgram(AppContext& context, const InstalledProgram& program) {
  ForceUninstallOutcome outcome;
  Platform& platform = context.platform;
  // Rebuilt before the location check so FindStartMenuFolder sees the current shortcuts.
  BuildShortcutMap(context);
  // With no install location nothing is touched and hadInstallLocation stays false, which
  // suppresses the status line's key message.
  if (program.installLocation.empty()) return outcome;
  outcome.hadInstallLocation = true;

  const ProtectedFolders protectedFolders = ProtectedFolders::Collect(platform.system, platform.registry);
  const std::string installLocation = WithoutFinalBackslashes(program.installLocation);
  // A refused location is the only entry in left when refused is set, which ForceUninstallStatus
  // relies on by reading left.front().
  if (const std::optional<LeftReason> refusal = RefusalOf(program.installLocation, protectedFolders)) {
    // A location that may name more than the program touches nothing: its
    // disarming would end and unhook other programs too.
    outcome.left.push_back(LeftFolder{program.installLocation, *refusal});
    outcome.refused = true;
    return outcome;
  }

  const std::string userStartMenu = platform.system.SpecialFolder(csidl::kStartMenu);
  const std::string commonStartMenu = platform.system.SpecialFolder(csidl::kCommonStartMenu);
  outcome.startMenuFolder =
      FindStartMenuFolder(context.state.shortcutMap, userStartMenu, commonStartMenu, installLocation);
  const std::string& startMenuFolder = outcome.startMenuFolder;
  // A match equal to a Start menu itself (the shortcut lies directly in it) is never recycled and
  // is not reported as left.
  if (!startMenuFolder.empty() && !EqualsIgnoreCase(startMenuFolder, userStartMenu) &&
      !EqualsIgnoreCase(startMenuFolder, commonStartMenu)) {
    std::optional<LeftReason> refusal = RefusalOf(startMenuFolder, protectedFolders);
    // A folder that passes RefusalOf but is not strictly below either Start menu is reported as
    // protected.
    if (!refusal && !LiesBelow(startMenuFolder, userStartMenu) && !LiesBelow(startMenuFolder, commonStartMenu)) {
      refusal = LeftReason::kProtectedFolder;  // not a Start-menu folder after all
    }
    if (!refusal && HoldsOtherProgramsShortcuts(platform, startMenuFolder, installLocation)) {
      refusal = LeftReason::kSharedShortcuts;
    }
    if (refusal) {
      outcome.left.push_back(LeftFolder{startMenuFolder, *refusal});
    } else if (RecycleWholeFolder(platform, protectedFolders, startMenuFolder)) {
      outcome.startMenuFolderRecycled = true;
      // Rebuilt so the disarm step below does not act on shortcuts that were just recycled.
      BuildShortcutMap(context);
    } else {
      outcome.left.push_back(LeftFolder{startMenuFolder, LeftReason::kRecycleFailed});
    }
  }

  // Without a settings folder no backup can be written, and so no registry
  // entry or shortcut is deleted.
  CleanBackup backup = BeginBackup(platform, kUninstallBackupName);
  DisarmInstallFolder(context, protectedFolders, installLocation, backup);
  // Disarming comes first so running program files are ended before the recycle attempt.
  outcome.installFolderRecycled = RecycleWholeFolder(platform, protectedFolders, installLocation);
  // A folder that failed to recycle but no longer exists is not listed as left.
  if (!outcome.installFolderRecycled && platform.files.DirectoryExists(installLocation)) {
    outcome.left.push_back(LeftFolder{installLocation, LeftReason::kRecycleFailed});
  }
  // Short-circuit order: an empty keyPath or a failed backup means DeleteRegistryKeyTree is never
  // called and the key counts as not deleted.
  outcome.uninstallKeyDeleted =
      !program.keyPath.empty() && backup.SaveKeyTree(program.root, program.view, program.keyPath) &&
      DeleteRegistryKeyTree(platform.registry, program.root, program.keyPath, program.view);
  outcome.backupPath = backup.FilePath();
  return outcome;
}

std::string ForceUninstallStatus(const ForceUninstallOutcome& outcome) {
  if (outcome.refused) {
    // When refused is true, left holds exactly the refused install location.
    const LeftFolder& folder = outcome.left.front();
    return "Nothing removed: \"" + folder.path + "\" was left, as " + ReasonText(folder.reason) + ".";
  }
  std::string text = "Done..";
  for (const LeftFolder& folder : outcome.left) {
    text += " \"" + folder.path + "\" was left, as " + ReasonText(folder.reason) + ".";
  }
  if (outcome.hadInstallLocation && !outcome.uninstallKeyDeleted) text += " The uninstall key could not be deleted.";
  return text;
}

}  // namespace veltrane
