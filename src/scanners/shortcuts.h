// ShortcutMap: the shell shortcuts on the desktops and in the Start menus,
// each with the program file it points at, as typed entries (Shortcut,
// engine/findings.h) kept in the order of their lines ("links.txt"):
//   target file name + "=;" + target path + ";" + shortcut path + ";"
// The name part and the target are lower case; the shortcut path keeps its
// case. A shortcut whose target or own path holds ";", or whose target's
// file name holds "=", is left out: its line could not show it. Removal
// looks programs up in it (FindShortcut); it yields no detections.
#pragma once

#include <string>
#include <string_view>

#include "engine/app_context.h"
#include "platform/shell.h"

namespace veltrane {

inline constexpr const char* kShortcutMapFileName = "links.txt";

// Clears ShortcutMap, fills it from the user's desktop, the common desktop,
// the common Start menu and the user's Start menu (a folder the shell has no
// path for is skipped), and saves it as "links.txt" in the program's folder.
// Returns false when that file could not be written; the map is complete
// either way.
bool BuildShortcutMap(AppContext& context);

// Adds the shortcuts of one folder (and, with recurse, the folders below it
// except reparse points and folders whose name begins with "."). Stops after
// the entry it is on when AbortRequested is set.
void ScanShortcutFolder(AppContext& context, std::string_view folder, bool recurse);

// The index of the first shortcut (in map order) whose target file name
// equals fileName ignoring case, or -1.
int FindShortcut(const ShortcutMap& map, std::string_view fileName);

// The target path of a shortcut file, or "" when it cannot be read.
std::string ResolveShortcut(Shell& shell, std::string_view linkPath);

}  // namespace veltrane
