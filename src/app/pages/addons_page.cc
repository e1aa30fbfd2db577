#include "app/pages/addons_page.h"

#include <string>
#include <vector>

#include "engine/constants.h"
#include "engine/finding_codec.h"
#include "scanners/browser_addons.h"

namespace veltrane {

void RefreshAddons(AppContext& context) {
  CollectAddons(context);
  ListViewPort& rows = context.view.badoList;
  rows.Clear();

  // A copy: the pump below may run another refresh that rebuilds AddonList.
  const std::vector<Addon> addons(context.state.addonList.begin(), context.state.addonList.end());
  for (const Addon& addon : addons) {
    context.view.pump.ProcessPendingMessages();
    const std::string status = ScoreAddon(context.state.definitions, addon, AddonScoring::kPage);
    const int row = rows.AddRow(AddonLineName(addon));
    rows.SetSubItem(row, 1, addon.browser);
    rows.SetSubItem(row, 2, addon.date);
    rows.SetSubItem(row, 3, status);
  }

  context.view.label70.SetText("Browser Add-ons (" + std::to_string(addons.size()) + ")");
  context.view.sb1.SetText(kApplicationTitle);
}

}  // namespace veltrane
