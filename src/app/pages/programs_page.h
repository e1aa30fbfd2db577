// The programs page: the installed programs with their publisher, version
// and status.
#pragma once

#include "engine/app_context.h"

namespace veltrane {

// Rebuilds ProgramList from both uninstall keys and refills programsLV and
// its title label.
void RefreshPrograms(AppContext& context);

}  // namespace veltrane
