// The clean run: removes the objects of the last scan whose list1 rows are
// still ticked, reports the outcome and saves and opens the log. Started by
// a Yes to the scan's removal offer and by the Uninstall button.
#pragma once

#include <string>

#include "base/result.h"
#include "engine/app_context.h"
#include "removal/addon_removal.h"
#include "removal/registry_entry.h"
#include "scanners/protected_folders.h"

namespace veltrane {

// Folders first, in FoundFolders' order, each on the row its record names;
// then CleanFoundList, with a backup in the settings folder's "Backups"
// (the log names it). Unticked rows are not touched. Shows "Done.." or
// "Done, Cannot clean some object(s)", then saves and opens the log; the
// failure to save it is returned and the log is then not opened.
Status RunClean(AppContext& context);

// The walk over FoundList: each ticked record to the add-on removal or the
// registry cleaning. Stops before the next record once AbortRequested is
// set. Failures are added to failures. With a backup, every registry entry
// and add-on is saved there before it goes, and stays when that fails.
void CleanFoundList(AppContext& context, int& failures, CleanBackup* backup = nullptr);

// One found folder on its row: disarmed, then moved to the Recycle Bin.
// "Clean" and "--> Clean" when it went (or was already gone); "Error" and
// "--> Err", one more failure, when it stayed or its path may not be removed.
void CleanFolder(AppContext& context, const ProtectedFolders& protectedFolders, int row, const std::string& path,
                 int& failures);

// One registry finding on its row: DeleteRegistryEntry, then the caption
// "Clean" or "Error", the log line and the count.
void CleanRegistryEntry(AppContext& context, int row, const std::string& displayName, const RegistryEntry& entry,
                        int& cleaned, int& failures, CleanBackup* backup = nullptr);

// One add-on finding on its row: the add-on itself (its path) and every
// same-named add-on of its browser. "Clean" when all of them are gone,
// "Error" with a log line for each that stayed or cannot be removed.
void RemoveAddonFinding(AppContext& context, const ProtectedFolders& protectedFolders, int row,
                        const AddonTarget& addon, int& cleaned, int& failures, CleanBackup* backup = nullptr);

}  // namespace veltrane
