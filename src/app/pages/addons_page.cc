/*
 * Fills the add-ons page from AddonList and removes the ticked add-ons. Both loops pump window
 * messages, which may rebuild AddonList, so they walk a copy of it. Before removing, each row is
 * matched against its copied line. Removal ends with RefreshAddons, which collects afresh and
 * rebuilds every row in list order, so row i again stands for line i.
 */
#include "app/pages/addons_page.h"

#include <string>
#include <vector>

#include "engine/constants.h"
#include "engine/finding_codec.h"
#include "removal/addon_removal.h"
#include "scanners/browser_addons.h"
#include "scanners/protected_folders.h"

namespace veltrane {

void RefreshAddons(AppContext& context) {
  // Collecting first makes the rows and the copy below come from the same fresh list.
  CollectAddons(context);
  ListViewPort& rows = context.view.addonsList;
  rows.Clear();

  // A copy: the pump below may run another refresh that rebuilds AddonList.
  const std::vector<Addon> addons(context.state.addonList.begin(), context.state.addonList.end());
  for (const Addon& addon : addons) {
    context.view.pump.ProcessPendingMessages();
    const std::string status = ScoreAddon(context.state.definitions, addon, AddonScoring::kPage);
    // One row per add-on, in list order; RemoveTickedAddons maps row i to line i on this basis.
    const int row = rows.AddRow(AddonLineName(addon));
    rows.SetSubItem(row, 1, addon.browser);
    rows.SetSubItem(row, 2, addon.date);
    rows.SetSubItem(row, 3, status);
  }

  // The caption counts the copied add-ons, for example "Browser Add-ons (3)".
  context.view.addonsTitleLabel.SetText("Browser Add-ons (" + std::to_string(addons.size()) + ")");
  context.view.statusBar.SetText(kApplicationTitle);
}

void RemoveTickedAddons(AppContext& context) {
  MainView& view = context.view;
  if (view.messageBox.Show("Do you wish to delete selected add-on(s)?", kApplicationTitle,
                           MessageBoxButtons::kYesNo, MessageBoxIcon::kQuestion) != MessageBoxAnswer::kYes) {
    return;
  }
  const ProtectedFolders protectedFolders =
      ProtectedFolders::Collect(context.platform.system, context.platform.registry);
  // Each add-on is copied to a backup first ("Backups\Add-ons <date time>"),
  // and one whose copy cannot be written stays.
  CleanBackup backup = BeginBackup(context.platform, kAddonsBackupName);
  AddonRemovalServices services{context.platform.files, context.platform.shell, view.pump, protectedFolders,
                                &backup};
  // A copy: the messages let run below may collect the add-ons afresh.
  const std::vector<Addon> addons(context.state.addonList.begin(), context.state.addonList.end());
  // The count is read once; rows that vanish meanwhile are caught by the bound checks inside the
  // loop.
  const int rows = view.addonsList.RowCount();
  for (int row = 0; row < rows; ++row) {
    view.pump.ProcessPendingMessages();
    if (row >= view.addonsList.RowCount() || !view.addonsList.IsChecked(row)) continue;
    if (row >= static_cast<int>(addons.size())) continue;
    const Addon& addon = addons[static_cast<size_t>(row)];
    // Caption, browser and date must all still agree with the copied line; otherwise the row is
    // skipped.
    if (AddonLineName(addon) != view.addonsList.Caption(row) || addon.browser != view.addonsList.SubItem(row, 1) ||
        addon.date != view.addonsList.SubItem(row, 2)) {
      continue;
    }
    // The filter gives no browser and only the date, so every same-named add-on of that date goes,
    // whichever browser it belongs to.
    RemoveAddon(services, context.state.addonList, addon.name, AddonFilter{std::nullopt, addon.date});
  }
  RefreshAddons(context);
}

}  // namespace veltrane
