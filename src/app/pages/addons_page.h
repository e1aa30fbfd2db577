// The add-ons page: the browser add-ons with their browser, date and status.
#pragma once

#include "engine/app_context.h"

namespace veltrane {

// Rebuilds AddonList and refills addonsList and its title label.
void RefreshAddons(AppContext& context);

// The page's "Uninstall" action. Asks "Do you wish to delete selected
// add-on(s)?"; on Yes removes, for each ticked row, every add-on of the same
// name and date (in either browser), then rebuilds the page. A row is taken
// by its line of AddonList (rows and lines are built one for one); a row
// whose line no longer shows the same add-on (the list was collected afresh
// meanwhile) is left alone.
void RemoveTickedAddons(AppContext& context);

}  // namespace veltrane
