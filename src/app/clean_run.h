// The clean run: removes the objects of the last scan whose foundList rows are
// still ticked, reports the outcome and saves and opens the log. Started by
// a Yes to the scan's removal offer and by the Uninstall button. Every
// target comes from a finding's typed fields, never from text.
#pragma once

#include "app/run_result.h"
#include "engine/app_context.h"
#include "engine/findings.h"
#include "removal/clean_backup.h"
#include "scanners/protected_folders.h"

namespace veltrane {

// Folders first, in FoundFolders' order, each on the row its finding names;
// then CleanFoundList, with a backup in the settings folder's "Backups"
// (the log names it). Unticked rows are not touched. Shows "Done.." or
// "Done, Cannot clean some object(s)", then saves and opens the log.
// Returns the counts and the log's path, or the failure to save the log
// (the log is then not opened).
CleanResult RunClean(AppContext& context);

// The walk over FoundList: each ticked finding to RemoveAddonLine or
// CleanRegistryLine. Stops before the next finding once AbortRequested is
// set (what is left ticked counts as not reached). With a backup, every
// registry entry and add-on is saved there before it goes, and stays when
// that fails.
void CleanFoundList(AppContext& context, CleanResult& result, CleanBackup* backup = nullptr);

// One found folder on its row: disarmed, then moved to the Recycle Bin.
// "Clean" and "--> Clean" when it went (or was already gone); "Error" and
// "--> Err" when it stayed or its path may not be removed. True when cleaned.
// With a backup, the startup values and shortcuts the disarm deletes are
// saved there first (and stay when that fails).
bool CleanFolder(AppContext& context, const ProtectedFolders& protectedFolders, const Finding& folder,
                 CleanBackup* backup = nullptr);

// A registry finding ("[r]", "[rv]", "[rk]"): DeleteRegistryEntry in the
// finding's view, then the row's caption "Clean" or "Error", the log line
// and the count. False, with nothing done, for any other finding.
bool CleanRegistryLine(AppContext& context, const Finding& finding, int& cleaned, int& failures,
                       CleanBackup* backup = nullptr);

// An add-on finding: the add-on itself (its path) and every same-named
// add-on of its browser (the other profiles). "Clean" when all of them are
// gone (or were), "Error" with a log line for each that stayed or cannot be
// removed (such as a Chrome add-on without a path). False, with nothing
// done, for any other finding.
bool RemoveAddonLine(AppContext& context, const ProtectedFolders& protectedFolders, const Finding& finding,
                     int& cleaned, int& failures, CleanBackup* backup = nullptr);

}  // namespace veltrane
