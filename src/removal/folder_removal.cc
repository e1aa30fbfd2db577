/*
 * Decides whether a folder path may be acted on, walks a folder to disarm the programs in it, and
 * sends a folder to the Recycle Bin. DisarmFolder and RecycleFolder both check
 * IsRemovableFolderPath first and refuse a reparse point, so neither reaches past the folder
 * found. The walk ends processes and removes startup values only through the callbacks it is
 * given, and removes the shortcuts in the map. RecycleFolder recycles the contents first and the
 * folder after them.
 */
#include "removal/folder_removal.h"

#include <memory>
#include <vector>

#include "base/text.h"

namespace veltrane {
namespace {

// IsProgramFile searches this as one string, not as a list of whole extensions.
constexpr std::string_view kProgramExtensions = ".com.exe.scr";

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Stops at three characters, so "C:\" keeps its root backslash. Trims both slash kinds.
std::string WithoutTrailingBackslashes(std::string_view path) {
  while (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.remove_suffix(1);
  return std::string(path);
}

// A path with no attributes (missing or unreadable) does not count as a reparse point.
bool IsReparsePoint(FileSystem& files, std::string_view path) {
  const std::optional<uint32_t> attributes = files.Attributes(path);
  return attributes && (*attributes & file_attribute::kReparsePoint) != 0;
}

// Deletes every shortcut of the map whose target is the program file.
void DeleteShortcutsTo(DisarmServices& services, const std::string& fileName, const std::string& path) {
  // Only the file's name and path are lowercased. The map's targetName and targetPath are compared
  // as stored, so they match only when they are already lowercase.
  const std::string name = ToLower(fileName);
  const std::string target = ToLower(path);
  for (const Shortcut& shortcut : services.shortcutMap) {
    if (shortcut.targetName != name || shortcut.targetPath != target || shortcut.linkPath.empty()) continue;
    // A shortcut whose copy could not be saved is skipped and stays in place.
    if (services.backup != nullptr && !services.backup->SaveFile(shortcut.linkPath)) continue;
    services.files.TryDeleteFile(shortcut.linkPath);
  }
}

// Processes are ended before their startup values and shortcuts are removed. A callback that is
// not set is skipped.
void DisarmProgramFile(DisarmServices& services, const std::string& fileName, const std::string& path) {
  if (services.endProcesses) services.endProcesses(fileName, path);
  if (services.removeStartupValues) services.removeStartupValues(path);
  DeleteShortcutsTo(services, fileName, path);
}

}  // namespace

// "C:\a" is the shortest path accepted. "C:\a\\b" has an empty step and "C:\a\b." has a final dot,
// so both are refused.
bool IsRemovableFolderPath(std::string_view path, const ProtectedFolders& protectedFolders) {
  if (path.size() < 4 || !IsDriveLetter(path[0]) || path[1] != ':' || (path[2] != '\\' && path[2] != '/')) {
    return false;
  }
  if (path.find_first_of("*?\"<>|") != std::string_view::npos || path.find('\0') != std::string_view::npos) {
    return false;
  }
  const std::string trimmed = WithoutTrailingBackslashes(path);
  // Drops "X:\", leaving only the steps below the root.
  const std::string_view steps = std::string_view(trimmed).substr(3);
  if (steps.empty()) return false;
  size_t start = 0;
  // Using <= also checks the step after the last separator.
  while (start <= steps.size()) {
    size_t end = steps.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = steps.size();
    const std::string_view step = steps.substr(start, end - start);
    // Windows drops a step's final dots and spaces: "C:\Windows." would reach "C:\Windows".
    if (step.empty() || step.back() == '.' || step.back() == ' ') return false;
    start = end + 1;
  }
  return !protectedFolders.IsProtected(trimmed);
}

// "setup.EXE" gives ".exe", which is found; "a." and "a" are refused.
bool IsProgramFile(std::string_view fileName) {
  const size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == fileName.size()) return false;
  return kProgramExtensions.find(ToLower(fileName.substr(dot))) != std::string_view::npos;
}

void DisarmFolder(DisarmServices& services, std::string_view folder) {
  if (!IsRemovableFolderPath(folder, services.protectedFolders)) return;
  if (IsReparsePoint(services.files, folder)) return;

  // An explicit stack of open listings: a tree thousands of levels deep
  // must not overflow the program's stack. Same order as a recursive walk.
  struct Level {
    std::string folder;  // with a final backslash
    std::unique_ptr<DirectoryListing> listing;
  };
  std::vector<Level> levels;
  // top ends in exactly one backslash, so "*.*" and entry names join directly.
  const std::string top = WithTrailingBackslash(WithoutTrailingBackslashes(folder));
  if (auto listing = services.files.List(top + "*.*")) levels.push_back({top, std::move(listing)});
  DirectoryEntry entry;
  while (!levels.empty()) {
    Level& level = levels.back();
    // Any status other than kEntry, an error included, closes that level and goes back to its
    // parent.
    if (level.listing->Next(&entry) != ListingStatus::kEntry) {
      levels.pop_back();
      continue;
    }
    services.pump.ProcessPendingMessages();
    const std::string path = level.folder + entry.name;
    if (entry.IsDirectory()) {
      if (entry.name == "." || entry.name == ".." || entry.IsReparsePoint()) continue;
      const std::string below = path + "\\";
      if (auto listing = services.files.List(below + "*.*")) levels.push_back({below, std::move(listing)});
      continue;
    }
    // Every file is shown, whether it is a program or not.
    services.statusLine.SetText(path);
    if (IsProgramFile(entry.name)) DisarmProgramFile(services, entry.name, path);
  }
}

FolderRemovalResult RecycleFolder(Shell& shell, FileSystem& files, const ProtectedFolders& protectedFolders,
                                  std::string_view folder) {
  if (!IsRemovableFolderPath(folder, protectedFolders)) return FolderRemovalResult::kRefused;
  const std::string path = WithoutTrailingBackslashes(folder);
  const std::optional<uint32_t> attributes = files.Attributes(path);
  if (!attributes) return FolderRemovalResult::kAlreadyGone;
  // The contents of a link would be those of its target: never followed.
  if ((*attributes & file_attribute::kReparsePoint) != 0 || (*attributes & file_attribute::kDirectory) == 0) {
    return FolderRemovalResult::kRefused;
  }
  // The contents go first, through the wildcard. When they are refused, the folder itself is never
  // tried.
  switch (shell.TryRecycle(path + "\\*.*")) {
    case PlatformError::kNone: break;
    case PlatformError::kNotFound: return FolderRemovalResult::kAlreadyGone;
    case PlatformError::kAccessDenied:
    case PlatformError::kOther: return FolderRemovalResult::kFailed;
  }
  // This result is not checked: the outcome reported is that of the contents.
  shell.TryRecycle(path);
  return FolderRemovalResult::kRecycled;
}

}  // namespace veltrane
