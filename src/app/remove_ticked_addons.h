// The add-ons page's "Uninstall" action: removes the ticked add-ons.
#pragma once

#include "app/app_context.h"

namespace veltrane {

// Asks "Do you wish to delete selected add-on(s)?"; on Yes removes, for
// each ticked row of badoList, every add-on of the same name and date (in
// either browser), then rebuilds the page. A row is taken by its line of
// AddonList (rows and lines are built one for one); a row whose line no
// longer shows the same add-on (the list was collected afresh meanwhile)
// is left alone.
void RemoveTickedAddons(AppContext& context);

}  // namespace veltrane
