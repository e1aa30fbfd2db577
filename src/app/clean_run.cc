#include "app/clean_run.h"

#include <optional>
#include <string>
#include <vector>

#include "app/found_record_targets.h"
#include "base/text.h"
#include "engine/constants.h"
#include "engine/folders.h"
#include "engine/scan_log.h"
#include "removal/folder_removal.h"
#include "tools/process_termination.h"
#include "tools/startup_values.h"

namespace veltrane {
namespace {

bool IsTicked(ListViewPort& list, int row) { return row >= 0 && row < list.RowCount() && list.IsChecked(row); }

void SetCaption(ListViewPort& list, int row, std::string_view caption) {
  if (row >= 0 && row < list.RowCount()) list.SetCaption(row, caption);
}

ProtectedFolders CollectProtectedFolders(AppContext& context) {
  return ProtectedFolders::Collect(context.platform.system, context.platform.registry);
}

}  // namespace

void CleanFolder(AppContext& context, const ProtectedFolders& protectedFolders, int row, const std::string& path,
                 int& failures) {
  ListViewPort& list = context.view.list1;
  SetCaption(list, row, "Cleaning");
  Platform& platform = context.platform;
  // Ends the program's processes wherever they run from, but never this
  // program's own nor one whose image lies in the Windows folder.
  DisarmServices services{platform.files,
                          context.view.pump,
                          context.view.sb1,
                          context.state.shortcutMap,
                          protectedFolders,
                          [&platform](const std::string& fileName, const std::string&) {
                            TerminateByImageName(platform, fileName);
                          },
                          [&platform](const std::string& path) { RemoveStartupValuesFor(platform, path); }};
  DisarmFolder(services, path);
  const FolderRemovalResult result =
      RecycleFolder(context.platform.shell, context.platform.files, protectedFolders, path);
  if (result == FolderRemovalResult::kRecycled || result == FolderRemovalResult::kAlreadyGone) {
    SetCaption(list, row, "Clean");
    AddProgressLine(context, ": " + path + "--> Clean");
  } else {
    SetCaption(list, row, "Error");
    AddProgressLine(context, ": " + path + "--> Err");
    ++failures;
  }
}

void CleanRegistryEntry(AppContext& context, int row, const std::string& displayName, const RegistryEntry& entry,
                        int& cleaned, int& failures, CleanBackup* backup) {
  ListViewPort& list = context.view.list1;
  context.view.sb1.SetText("Cleaning...");
  SetCaption(list, row, "Cleaning...");
  const int code = DeleteRegistryEntry(context.platform.registry, context.state.definitions, entry, backup);
  const std::string key = std::string(RootName(entry.root)) + "\\" + entry.keyPath;
  if (IsCleanedResult(code)) {
    ++cleaned;
    SetCaption(list, row, "Clean");
    AddProgressLine(context, ": Registry key cleaned successfully (" + displayName + ") " + key);
  } else {
    ++failures;
    SetCaption(list, row, "Error");
    AddProgressLine(context, ": Cannot clean registry key (" + displayName + ") " + key);
  }
}

void RemoveAddonFinding(AppContext& context, const ProtectedFolders& protectedFolders, int row,
                        const AddonTarget& addon, int& cleaned, int& failures, CleanBackup* backup) {
  AddonRemovalServices services{context.platform.files, context.platform.shell, context.view.pump,
                                protectedFolders, backup};
  std::vector<AddonRemoval> removals;
  // The add-on found first, then the same add-on in the browser's other profiles.
  removals.push_back({addon, addon.path.empty() ? AddonRemovalResult::kNotRemovable
                                                : RemoveOneAddon(services, addon)});
  for (AddonRemoval& other :
       RemoveAddon(services, context.state.addonList, addon.name, AddonFilter{addon.browser, std::nullopt})) {
    if (!EqualsIgnoreCase(other.addon.path, addon.path)) removals.push_back(std::move(other));
  }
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
    SetCaption(context.view.list1, row, "Clean");
    AddProgressLine(context, ": Cleaned successfully " + addon.name);
  } else {
    ++failures;
    SetCaption(context.view.list1, row, "Error");
  }
}

void CleanFoundList(AppContext& context, int& failures, CleanBackup* backup) {
  EngineState& state = context.state;
  ListViewPort& list = context.view.list1;
  int cleaned = 0;
  std::optional<ProtectedFolders> protectedFolders;
  // By index: the messages let run between records may touch the list.
  for (int i = 0; i < state.foundList.Count(); ++i) {
    context.view.pump.ProcessPendingMessages();
    if (state.abortRequested || i >= state.foundList.Count()) break;
    const std::string record = state.foundList[i];
    const int row = FoundRecordRow(record);
    if (!IsTicked(list, row)) continue;
    if (std::optional<AddonTarget> addon = AddonOfFoundRecord(record)) {
      if (!protectedFolders) protectedFolders = CollectProtectedFolders(context);
      RemoveAddonFinding(context, *protectedFolders, row, *addon, cleaned, failures, backup);
      continue;
    }
    if (std::optional<RegistryFinding> finding = RegistryFindingOfRecord(record)) {
      CleanRegistryEntry(context, row, finding->displayName, finding->entry, cleaned, failures, backup);
    }
  }
}

Status RunClean(AppContext& context) {
  EngineState& state = context.state;
  MainView& view = context.view;
  const bool outerClean = state.cleanRunning;
  state.cleanRunning = true;
  AddProgressLine(context, ": Cleaning please wait...");
  view.label7.SetText("Cleaning...");
  state.abortRequested = false;
  int failures = 0;

  if (!state.foundFolders.Empty()) {
    const ProtectedFolders protectedFolders = CollectProtectedFolders(context);
    // A copy: the messages let run during a folder's disarm may touch the list.
    const std::vector<std::string> folders = state.foundFolders.Lines();
    for (const std::string& record : folders) {
      const std::optional<FolderFinding> folder = FolderFindingOfRecord(record);
      if (!folder || !IsTicked(view.list1, folder->row)) continue;
      CleanFolder(context, protectedFolders, folder->row, folder->path, failures);
    }
  }
  // Without a settings folder no backup can be written, and so nothing is
  // deleted: a folder name that cannot be created stands in for it.
  const Result<std::string> settings = SettingsFolder(context.platform);
  CleanBackup backup(context.platform.registry, context.platform.files, context.platform.clock,
                     settings ? settings.value() + std::string(kBackupsFolderName) : std::string("?"));
  backup.Begin();
  CleanFoundList(context, failures, &backup);
  if (!backup.FilePath().empty()) AddProgressLine(context, ": " + BackupLogText(backup.FilePath()));

  if (failures == 0) {
    view.messageBox.Show("Done..", kApplicationTitle, MessageBoxButtons::kOk, MessageBoxIcon::kInformation);
  } else {
    view.messageBox.Show("Done, Cannot clean some object(s)", kApplicationTitle, MessageBoxButtons::kOk,
                         MessageBoxIcon::kError);
  }
  view.sb1.SetText("Done..");
  Status saved = SaveAndOpenLog(context);
  state.cleanRunning = outerClean;
  return saved;
}

}  // namespace veltrane
