/*
 * Runs the restore command. It finds the backups folder under the settings folder, then either
 * lists the backups there or restores the one named by target. After a restore it prints each
 * outcome line and a summary of the counts. Every failure goes to standard error and gives exit
 * code 2.
 */
#include "cli/console_restore.h"

#include <string>

#include "engine/folders.h"
#include "cli/console_app.h"
#include "removal/backup_restore.h"
#include "removal/clean_backup.h"

namespace veltrane {

int RunRestoreCommand(std::string_view target, Platform& platform, ConsoleOutput& out) {
  const Result<std::string> settings = SettingsFolder(platform);
  if (!settings) {
    out.Err("veltrane-cli: " + settings.error() + "\n");
    return kExitError;
  }
  const std::string folder = *settings + std::string(kBackupsFolderName);
  // An empty target only lists; finding no backups at all still exits clean.
  if (target.empty()) {
    const auto backups = ListBackups(platform.files, folder);
    if (backups.empty()) {
      out.Out("There are no backups in \"" + folder + "\".\n");
      return kExitClean;
    }
    out.Out("Backups in \"" + folder + "\", newest first:\n");
    for (const auto& backup : backups) out.Out("  " + backup.name + "\n");
    out.Out("Restore one with \"veltrane-cli restore latest\" or \"veltrane-cli restore NAME\".\n");
    return kExitClean;
  }
  const Result<std::string> path = FindBackup(platform.files, folder, target);
  if (!path) {
    out.Err("veltrane-cli: " + path.error() + "\n");
    return kExitError;
  }
  // The path being restored goes to standard error, so standard output keeps only the result
  // lines.
  out.Err("Restoring \"" + *path + "\"\n");
  const Result<RestoreOutcome> outcome = RestoreBackup(platform.registry, platform.files, *path);
  if (!outcome) {
    out.Err("veltrane-cli: " + outcome.error() + "\n");
    return kExitError;
  }
  for (const std::string& line : outcome->lines) out.Out(line + "\n");
  out.Out(std::to_string(outcome->restored) + " restored, " + std::to_string(outcome->existing) +
          " left as they are (they exist again), " + std::to_string(outcome->failed) + " could not be restored.\n");
  // Any entry that exists again or failed gives exit 1. For example, 5 restored, 1 existing and 0
  // failed gives 1, while 5, 0 and 0 gives 0.
  return outcome->existing == 0 && outcome->failed == 0 ? kExitClean : kExitFound;
}

}  // namespace veltrane
