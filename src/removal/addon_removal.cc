/*
 * Removes browser add-ons found by a scan and checks afterwards that each is gone. Folder add-ons
 * go through RecycleFolder, file add-ons through TryDeleteFile; both may save a backup first and
 * re-read the path's attributes to tell removed from failed. RemoveAddon picks add-ons by name and
 * filter from a copy of the list.
 */
#include "removal/addon_removal.h"

#include "base/text.h"
#include "removal/folder_removal.h"

namespace veltrane {
namespace {

// "X:\" + something: a path that names one place whatever the current folder.
bool IsFullFilePath(std::string_view path) {
  // "C:\x" passes; "C:\" is too short, and any "\.." step or wildcard is refused.
  return path.size() > 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
         path[1] == ':' && path[2] == '\\' && path.find("\\..") == std::string_view::npos &&
         path.find_first_of("*?") == std::string_view::npos;
}

bool Takes(const AddonFilter& filter, const Addon& addon) {
  if (filter.browser && addon.browser != *filter.browser) return false;
  if (filter.date && (filter.date->empty() || addon.date != *filter.date)) return false;
  // A filter with neither field set takes nothing; with both set, an add-on must match both.
  return filter.browser || filter.date;
}

}  // namespace

AddonRemovalResult RemoveOneAddon(AddonRemovalServices& services, const Addon& addon) {
  if (addon.kind != "file") {
    // The backup is only made for a path that IsRemovableFolderPath accepts, so a refused path is
    // never copied.
    if (services.backup != nullptr && IsRemovableFolderPath(addon.path, services.protectedFolders) &&
        !services.backup->SaveFolder(addon.path)) {
      return AddonRemovalResult::kFailed;
    }
    switch (RecycleFolder(services.shell, services.files, services.protectedFolders, addon.path)) {
      case FolderRemovalResult::kRecycled: break;
      case FolderRemovalResult::kAlreadyGone: return AddonRemovalResult::kAlreadyGone;
      case FolderRemovalResult::kRefused: return AddonRemovalResult::kNotRemovable;
      case FolderRemovalResult::kFailed: return AddonRemovalResult::kFailed;
    }
    // kRecycled is believed only once the path no longer has attributes.
    return services.files.Attributes(addon.path) ? AddonRemovalResult::kFailed : AddonRemovalResult::kRemoved;
  }
  if (!IsFullFilePath(addon.path)) return AddonRemovalResult::kNotRemovable;
  // A file already missing has nothing to copy, so the backup is skipped and the delete still
  // runs.
  if (services.backup != nullptr && services.files.FileExists(addon.path) && !services.backup->SaveFile(addon.path)) {
    return AddonRemovalResult::kFailed;
  }
  switch (services.files.TryDeleteFile(addon.path)) {
    case PlatformError::kNone: break;
    case PlatformError::kNotFound:
      // A folder at that path is no add-on file: left alone.
      return services.files.Attributes(addon.path) ? AddonRemovalResult::kNotRemovable
                                                   : AddonRemovalResult::kAlreadyGone;
    case PlatformError::kAccessDenied:
    case PlatformError::kOther:
      // A folder at the path makes the failure a refusal rather than a failed removal.
      return services.files.DirectoryExists(addon.path) ? AddonRemovalResult::kNotRemovable
                                                        : AddonRemovalResult::kFailed;
  }
  return services.files.Attributes(addon.path) ? AddonRemovalResult::kFailed : AddonRemovalResult::kRemoved;
}

std::vector<AddonRemoval> RemoveAddon(AddonRemovalServices& services, const AddonList& addonList,
                                      std::string_view name, const AddonFilter& filter) {
  std::vector<AddonRemoval> removals;
  // A copy: the messages let run below may collect the list afresh.
  const std::vector<Addon> addons(addonList.begin(), addonList.end());
  for (const Addon& addon : addons) {
    if (!EqualsIgnoreCase(addon.name, name)) continue;
    // Runs for every same-named add-on, even one the filter then skips.
    services.pump.ProcessPendingMessages();
    if (!Takes(filter, addon)) continue;
    removals.push_back({addon, RemoveOneAddon(services, addon)});
  }
  return removals;
}

}  // namespace veltrane
