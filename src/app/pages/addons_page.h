// The add-ons page: the browser add-ons with their browser, date and status.
#pragma once

#include "engine/app_context.h"

namespace veltrane {

// Rebuilds AddonList and refills badoList and its title label.
void RefreshAddons(AppContext& context);

}  // namespace veltrane
