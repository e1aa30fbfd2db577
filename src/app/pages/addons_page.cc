#include "app/pages/addons_page.h"

#include <string>
#include <vector>

#include "base/fields.h"
#include "engine/constants.h"
#include "scanners/browser_addons.h"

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

}  // namespace veltrane
