// The console's restore command: lists the backups that cleans made, or
// puts one back.
#pragma once

#include <string_view>

#include "cli/console_output.h"
#include "platform/platform.h"

namespace veltrane {

// target "": lists the backups, newest first (exit 0). "latest", a backup's
// file name or a path: restores it, one line per entry on standard output;
// exit 0 when everything was put back, 1 when something was not (it exists
// again, or could not be written), 2 when there is no such backup or it
// cannot be read.
int RunRestoreCommand(std::string_view target, Platform& platform, ConsoleOutput& out);

}  // namespace veltrane
