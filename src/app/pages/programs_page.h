// The programs page: the installed programs with their publisher, version
// and status, and their normal and forced uninstall.
#pragma once

#include "engine/app_context.h"

namespace veltrane {

inline constexpr const char* kForceUninstallQuestion = "Do you wish Uninstall selected object?";

// Rebuilds ProgramList from both uninstall keys and refills programsList and
// its title label.
void RefreshPrograms(AppContext& context);

// The Uninstall button (Panel20) and a double click on a row: starts the
// selected program's own uninstaller and does not wait. Nothing is shown,
// also when there is no row selected or the uninstaller cannot be started.
void UninstallClick(AppContext& context);

// The Force Uninstall button (Panel21): after the question, removes the
// selected program without its uninstaller, then refreshes the page. The
// status line says "Done.." and what was left and why. A program without an
// install location is not touched and nothing is shown.
void ForceUninstallClick(AppContext& context);

}  // namespace veltrane
