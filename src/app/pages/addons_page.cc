#include "app/pages/addons_page.h"

#include <optional>
#include <string>
#include <vector>

#include "base/fields.h"
#include "engine/constants.h"
#include "removal/addon_removal.h"
#include "scanners/browser_addons.h"
#include "scanners/protected_folders.h"

namespace veltrane {

void RefreshAddons(AppContext& context) {
  // Scored before any row is added: the pump below may run another refresh
  // that rebuilds AddonList.
  const std::vector<ScoredAddon> addons = CollectScoredAddons(context, AddonScoring::kPage);
  ListViewPort& rows = context.view.badoList;
  rows.Clear();

  for (const ScoredAddon& addon : addons) {
    context.view.pump.ProcessPendingMessages();
    const int row = rows.AddRow(AddonName(addon.line));
    rows.SetSubItem(row, 1, SplitField(addon.line, 1, U';'));
    rows.SetSubItem(row, 2, SplitField(addon.line, 3, U';'));
    rows.SetSubItem(row, 3, addon.status);
  }

  context.view.label70.SetText("Browser Add-ons (" + std::to_string(addons.size()) + ")");
  context.view.sb1.SetText(kApplicationTitle);
}

void RemoveTickedAddons(AppContext& context) {
  MainView& view = context.view;
  if (view.messageBox.Show("Do you wish to delete selected add-on(s)?", kApplicationTitle,
                           MessageBoxButtons::kYesNo, MessageBoxIcon::kQuestion) != MessageBoxAnswer::kYes) {
    return;
  }
  const ProtectedFolders protectedFolders =
      ProtectedFolders::Collect(context.platform.system, context.platform.registry);
  AddonRemovalServices services{context.platform.files, context.platform.shell, view.pump, protectedFolders};
  // A copy: the messages let run below may collect the add-ons afresh.
  const std::vector<std::string> lines = context.state.addonList.Lines();
  const int rows = view.badoList.RowCount();
  for (int row = 0; row < rows; ++row) {
    view.pump.ProcessPendingMessages();
    if (row >= view.badoList.RowCount() || !view.badoList.IsChecked(row)) continue;
    if (row >= static_cast<int>(lines.size())) continue;
    const std::optional<AddonTarget> addon = AddonTargetOfLine(lines[static_cast<size_t>(row)]);
    if (!addon || addon->name != view.badoList.Caption(row) || addon->browser != view.badoList.SubItem(row, 1) ||
        addon->date != view.badoList.SubItem(row, 2)) {
      continue;
    }
    RemoveAddon(services, context.state.addonList, addon->name, AddonFilter{std::nullopt, addon->date});
  }
  RefreshAddons(context);
}

}  // namespace veltrane
