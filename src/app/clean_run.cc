/*
 * Removes the findings ticked in the found list and reports the outcome. RunClean is the entry
 * point: it starts one backup, cleans the ticked found folders through CleanFolder, then hands the
 * rest to CleanFoundList, which sends add-ons to RemoveAddonLine and everything else to
 * CleanRegistryLine. Each row's caption moves from Cleaning to Clean or Error, and a progress line
 * is added. Pending messages are processed while the clean runs, so lists are copied or read by
 * index and rechecked. abortRequested ends the found-list pass early, and every ticked row left
 * unvisited is counted as not reached.
 */
#include "app/clean_run.h"

#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "engine/constants.h"
#include "engine/scan_log.h"
#include "removal/addon_removal.h"
#include "removal/folder_removal.h"
#include "removal/registry_entry.h"
#include "tools/file_name.h"
#include "tools/process_termination.h"
#include "tools/startup_locations.h"
#include "tools/startup_values.h"

namespace veltrane {
namespace {

// A row outside the list, such as -1 or one beyond a list that has shrunk, counts as unticked, so
// a stale row is skipped rather than read.
bool IsTicked(ListViewPort& list, int row) { return row >= 0 && row < list.RowCount() && list.IsChecked(row); }

// An out-of-range row is ignored silently, with the same guard as IsTicked.
void SetCaption(ListViewPort& list, int row, std::string_view caption) {
  if (row >= 0 && row < list.RowCount()) list.SetCaption(row, caption);
}

ProtectedFolders CollectProtectedFolders(AppContext& context) {
  return ProtectedFolders::Collect(context.platform.system, context.platform.registry);
}

// The entry a registry finding names; nullopt for any other finding.
std::optional<RegistryEntry> RegistryEntryOf(const Finding& finding) {
  // The fields shared by all registry kinds are set before the switch. A key finding keeps only
  // the key path, a value finding adds the value name, and a data finding also adds kCutBackKind
  // and the data.
  RegistryEntry entry;
  entry.displayText = finding.caption;
  entry.root = finding.root;
  entry.view = finding.view;
  entry.keyPath = finding.keyPath;
  switch (finding.kind) {
    case FindingKind::kRegistryKey: return entry;
    case FindingKind::kRegistryValue:
      entry.valueName = finding.valueName;
      return entry;
    case FindingKind::kRegistryData:
      entry.valueName = finding.valueName;
      entry.kindText = std::string(kCutBackKind);
      entry.data = finding.valueData;
      return entry;
    case FindingKind::kFolder:
    case FindingKind::kAddon: break;
  }
  return std::nullopt;
}

}  // namespace

// Returns true when the folder was recycled or was already gone, and the caller adds the result to
// cleaned or failed. The caption goes Cleaning, then Clean or Error.
bool CleanFolder(AppContext& context, const ProtectedFolders& protectedFolders, const Finding& folder,
                 CleanBackup* backup) {
  ListViewPort& list = context.view.foundList;
  Platform& platform = context.platform;
  const std::string& path = folder.folderPath;
  SetCaption(list, folder.row, "Cleaning");
  // Ends the program's processes wherever they run from, but never this
  // program's own nor one whose image lies in the Windows folder.
  DisarmServices services{platform.files,
                          context.view.pump,
                          context.view.statusBar,
                          context.state.shortcutMap,
                          protectedFolders,
                          [&platform](const std::string& fileName, const std::string&) {
                            // Only the file name is used; the second argument is ignored.
                            TerminateByImageName(platform, fileName);
                          },
                          [&platform, backup](const std::string& programPath) {
                            // Each value is saved to the backup before it goes,
                            // and stays when that cannot be written.
                            RemoveStartupValuesFor(platform, programPath,
                                                   [backup](RegistryRoot root, std::string_view keyPath,
                                                            std::string_view valueName) {
                                                     // A null backup lets each value go without saving
                                                     // it, but RunClean always passes its backup.
                                                     return backup == nullptr ||
                                                            backup->SaveValue(root, kStartupView,
                                                                              std::string(keyPath),
                                                                              std::string(valueName));
                                                   });
                          },
                          backup};
  // The disarm runs before RecycleFolder, so processes are ended and startup values removed while
  // the folder is still in place.
  DisarmFolder(services, path);
  const FolderRemovalResult result = RecycleFolder(platform.shell, platform.files, protectedFolders, path);
  // kAlreadyGone counts as a success because nothing is left to remove.
  if (result == FolderRemovalResult::kRecycled || result == FolderRemovalResult::kAlreadyGone) {
    SetCaption(list, folder.row, "Clean");
    AddProgressLine(context, ": " + path + "--> Clean");
    return true;
  }
  SetCaption(list, folder.row, "Error");
  AddProgressLine(context, ": " + path + "--> Err");
  return false;
}

// Returns false only for a finding that is not a registry entry, leaving the row and the counters
// untouched. Otherwise it returns true whether or not the deletion worked, and the outcome goes
// into cleaned or failures.
bool CleanRegistryLine(AppContext& context, const Finding& finding, int& cleaned, int& failures,
                       CleanBackup* backup) {
  const std::optional<RegistryEntry> entry = RegistryEntryOf(finding);
  if (!entry) return false;
  ListViewPort& list = context.view.foundList;
  context.view.statusBar.SetText("Cleaning...");
  SetCaption(list, finding.row, "Cleaning...");
  const int code = DeleteRegistryEntry(context.platform.registry, context.state.definitions, *entry, backup);
  // The log names the key only, never the value.
  const std::string key = std::string(RootName(entry->root)) + "\\" + entry->keyPath;
  // IsCleanedResult decides from DeleteRegistryEntry's code whether the entry counts as cleaned.
  if (IsCleanedResult(code)) {
    ++cleaned;
    SetCaption(list, finding.row, "Clean");
    AddProgressLine(context, ": Registry key cleaned successfully (" + finding.caption + ") " + key);
  } else {
    ++failures;
    SetCaption(list, finding.row, "Error");
    AddProgressLine(context, ": Cannot clean registry key (" + finding.caption + ") " + key);
  }
  return true;
}

// Returns false for any finding that is not an add-on. Otherwise it returns true, with exactly one
// of cleaned or failures incremented for the whole row.
bool RemoveAddonLine(AppContext& context, const ProtectedFolders& protectedFolders, const Finding& finding,
                     int& cleaned, int& failures, CleanBackup* backup) {
  if (finding.kind != FindingKind::kAddon) return false;
  const Addon& addon = finding.addon;
  AddonRemovalServices services{context.platform.files, context.platform.shell, context.view.pump,
                                protectedFolders, backup};
  std::vector<AddonRemoval> removals;
  // The add-on found first, then the same add-on in the browser's other profiles.
  removals.push_back({addon, addon.path.empty() ? AddonRemovalResult::kNotRemovable
                                                : RemoveOneAddon(services, addon)});
  for (AddonRemoval& other :
       RemoveAddon(services, context.state.addonList, addon.name, AddonFilter{addon.browser, std::nullopt})) {
    // Skips the copy with the same path (compared ignoring case) that was already handled above,
    // so it is neither removed nor reported twice.
    if (!EqualsIgnoreCase(other.addon.path, addon.path)) removals.push_back(std::move(other));
  }
  // The row is Clean only if every copy was removed or already gone. A single failure makes the
  // whole row Error, and each failure gets its own progress line.
  bool allGone = true;
  for (const AddonRemoval& removal : removals) {
    if (removal.result == AddonRemovalResult::kRemoved || removal.result == AddonRemovalResult::kAlreadyGone) {
      continue;
    }
    allGone = false;
    const std::string why = removal.result == AddonRemovalResult::kNotRemovable ? "not removable" : "still there";
    const std::string where = removal.addon.path.empty() ? std::string() : " " + removal.addon.path;
    AddProgressLine(context, ": Cannot clean " + removal.addon.name + where + " (" + why + ")");
  }
  if (allGone) {
    ++cleaned;
    SetCaption(context.view.foundList, finding.row, "Clean");
    AddProgressLine(context, ": Cleaned successfully " + addon.name);
  } else {
    ++failures;
    SetCaption(context.view.foundList, finding.row, "Error");
  }
  return true;
}

void CleanFoundList(AppContext& context, CleanResult& result, CleanBackup* backup) {
  EngineState& state = context.state;
  ListViewPort& list = context.view.foundList;
  // Collected lazily, once, when the first ticked add-on is reached; a list with no add-ons never
  // collects them.
  std::optional<ProtectedFolders> protectedFolders;
  // By index: the messages let run between findings may touch the list.
  for (int i = 0; i < state.foundList.Count(); ++i) {
    context.view.pump.ProcessPendingMessages();
    // The count is checked again after the pump because the list may have shrunk. Example: with 10
    // findings, an abort seen at i = 4 while rows 4 and 6 are ticked adds 2 to notReached.
    if (state.abortRequested || i >= state.foundList.Count()) {
      for (int left = i; left < state.foundList.Count(); ++left) {
        if (IsTicked(list, state.foundList[left].row)) ++result.notReached;
      }
      break;
    }
    const Finding finding = state.foundList[i];  // a copy: the list may change under it
    if (!IsTicked(list, finding.row)) continue;
    if (finding.kind == FindingKind::kAddon && !protectedFolders) protectedFolders = CollectProtectedFolders(context);
    // Only add-ons go to RemoveAddonLine. Folder findings that reach CleanRegistryLine get no
    // entry from RegistryEntryOf, so nothing happens to them.
    if (finding.kind == FindingKind::kAddon &&
        RemoveAddonLine(context, *protectedFolders, finding, result.cleaned, result.failed, backup)) {
      continue;
    }
    CleanRegistryLine(context, finding, result.cleaned, result.failed, backup);
  }
}

CleanResult RunClean(AppContext& context) {
  EngineState& state = context.state;
  MainView& view = context.view;
  // The previous flag is saved and restored on return, so a clean nested inside another does not
  // clear the outer one's flag.
  const bool outerClean = state.cleanRunning;
  state.cleanRunning = true;
  AddProgressLine(context, ": Cleaning please wait...");
  view.scanStateLabel.SetText("Cleaning...");
  // Cleared before any work, so an abort left from an earlier run does not stop this clean.
  state.abortRequested = false;
  CleanResult result;
  // Without a settings folder no backup can be written, and so nothing is deleted.
  CleanBackup backup = BeginBackup(context.platform, kCleanBackupName);

  // Folders are cleaned first, then the found list, with all of them sharing one backup and one
  // result.
  if (!state.foundFolders.Empty()) {
    const ProtectedFolders protectedFolders = CollectProtectedFolders(context);
    // A copy: the messages let run during a folder's disarm may touch the list.
    const std::vector<Finding> folders(state.foundFolders.begin(), state.foundFolders.end());
    for (const Finding& folder : folders) {
      if (!IsTicked(view.foundList, folder.row)) continue;
      if (CleanFolder(context, protectedFolders, folder, &backup)) {
        ++result.cleaned;
      } else {
        ++result.failed;
      }
    }
  }
  CleanFoundList(context, result, &backup);
  // An empty backup path means no backup file was written, so no backup line is logged.
  if (!backup.FilePath().empty()) AddProgressLine(context, ": " + BackupLogText(backup.FilePath()));

  // Any single failure, whether folder, registry or add-on, switches to the error message.
  if (result.failed == 0) {
    view.messageBox.Show("Done..", kApplicationTitle, MessageBoxButtons::kOk, MessageBoxIcon::kInformation);
  } else {
    view.messageBox.Show("Done, Cannot clean some object(s)", kApplicationTitle, MessageBoxButtons::kOk,
                         MessageBoxIcon::kError);
  }
  view.statusBar.SetText("Done..");
  // A failure to save the log is recorded in status, but the result is still returned with its
  // counts.
  Result<std::string> saved = SaveAndOpenLog(context);
  if (saved) {
    result.logPath = saved.value();
  } else {
    result.status = Error{saved.error()};
  }
  state.cleanRunning = outerClean;
  return result;
}

}  // namespace veltrane
