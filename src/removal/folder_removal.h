// Removing a found folder: first disarmed (its programs ended, their
// startup values and shortcuts removed), then moved to the Recycle Bin.
// Neither step ever acts on a path that could name more than the folder
// found: an empty or relative path, a drive root, a protected folder.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/findings.h"
#include "platform/file_system.h"
#include "platform/shell.h"
#include "platform/ui.h"
#include "removal/clean_backup.h"
#include "scanners/protected_folders.h"

namespace veltrane {

// True for "X:\name..." with at least one step below the drive root, no
// empty step, no step ending in "." or " " (which Windows would drop, so
// that "C:\Windows." names "C:\Windows"; "." and ".." among them) and no
// wildcard, that is not protected (not a drive root, not one of the
// protected folders, not a folder holding one).
bool IsRemovableFolderPath(std::string_view path, const ProtectedFolders& protectedFolders);

// A file whose extension (with its dot) is a piece of ".com.exe.scr",
// letter case ignored: ".exe", ".EXE", ".Scr" and also ".ex" or ".c". A name
// without a dot, or ending in one, is none.
bool IsProgramFile(std::string_view fileName);

struct DisarmServices {
  FileSystem& files;
  MessagePump& pump;
  LabelPort& statusLine;
  const ShortcutMap& shortcutMap;
  const ProtectedFolders& protectedFolders;
  // Ends the running processes of a program file (its name and full path).
  std::function<void(const std::string& fileName, const std::string& path)> endProcesses;
  // Removes the startup values that start a program file (its full path).
  std::function<void(const std::string& path)> removeStartupValues;
  // When given, each shortcut is copied there before it is deleted, and
  // stays when that fails.
  CleanBackup* backup = nullptr;
};

// Walks the folder and every folder below it (never into a reparse point,
// nor at all when the folder itself is one, or is not removable), in the
// order of the listings. For each program file: its processes are ended,
// its startup values removed, and every shortcut whose target is that file
// deleted (shortcuts to other targets stay). A folder that cannot be listed
// is passed over. Lets pending messages run before each entry.
void DisarmFolder(DisarmServices& services, std::string_view folder);

enum class FolderRemovalResult {
  kRecycled,     // the contents (and, as a rule, the folder) are in the Recycle Bin
  kAlreadyGone,  // nothing was there to remove
  kRefused,      // not a removable path, or a reparse point: nothing was touched
  kFailed,       // the Recycle Bin did not take the contents; the folder stays
};

// Moves the folder's contents to the Recycle Bin and then, only if that
// worked, the folder itself. The result is that of the contents: a folder
// whose contents went but which itself stayed is kRecycled. Nothing is ever
// deleted for good.
FolderRemovalResult RecycleFolder(Shell& shell, FileSystem& files, const ProtectedFolders& protectedFolders,
                                  std::string_view folder);

}  // namespace veltrane
