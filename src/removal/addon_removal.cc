#include "removal/addon_removal.h"

#include "base/text.h"
#include "base/fields.h"
#include "removal/folder_removal.h"

namespace veltrane {
namespace {

// "X:\" + something: a path that names one place whatever the current folder.
bool IsFullFilePath(std::string_view path) {
  return path.size() > 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
         path[1] == ':' && path[2] == '\\' && path.find("\\..") == std::string_view::npos &&
         path.find_first_of("*?") == std::string_view::npos;
}

bool Takes(const AddonFilter& filter, const AddonTarget& addon) {
  if (filter.browser && addon.browser != *filter.browser) return false;
  if (filter.date && (filter.date->empty() || addon.date != *filter.date)) return false;
  return filter.browser || filter.date;
}

}  // namespace

std::optional<AddonTarget> AddonTargetOfLine(std::string_view line) {
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos || line.substr(equals, 2) != "=;") return std::nullopt;
  const std::string_view fields = line.substr(equals + 2);
  if (CountSeparators(fields, U';') != 5 || !EndsWith(fields, ";")) return std::nullopt;
  AddonTarget addon;
  addon.name = std::string(line.substr(0, equals));
  addon.browser = SplitField(fields, 0, U';');
  addon.path = SplitField(fields, 1, U';');
  addon.date = SplitField(fields, 2, U';');
  addon.isFile = SplitField(fields, 4, U';') == "file";
  return addon;
}

AddonRemovalResult RemoveOneAddon(AddonRemovalServices& services, const AddonTarget& addon) {
  if (!addon.isFile) {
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
    return services.files.Attributes(addon.path) ? AddonRemovalResult::kFailed : AddonRemovalResult::kRemoved;
  }
  if (!IsFullFilePath(addon.path)) return AddonRemovalResult::kNotRemovable;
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
      return services.files.DirectoryExists(addon.path) ? AddonRemovalResult::kNotRemovable
                                                        : AddonRemovalResult::kFailed;
  }
  return services.files.Attributes(addon.path) ? AddonRemovalResult::kFailed : AddonRemovalResult::kRemoved;
}

std::vector<AddonRemoval> RemoveAddon(AddonRemovalServices& services, const StringList& addonList,
                                      std::string_view name, const AddonFilter& filter) {
  std::vector<AddonRemoval> removals;
  // A copy: the messages let run below may rebuild the list.
  const std::vector<std::string> lines = addonList.Lines();
  for (const std::string& line : lines) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos || !EqualsIgnoreCase(std::string_view(line).substr(0, equals), name)) continue;
    services.pump.ProcessPendingMessages();
    const std::optional<AddonTarget> addon = AddonTargetOfLine(line);
    if (!addon) {
      // Its fields cannot be told apart: reported, never guessed at.
      removals.push_back({AddonTarget{std::string(line.substr(0, equals)), "", "", "", false},
                          AddonRemovalResult::kNotRemovable});
      continue;
    }
    if (!Takes(filter, *addon)) continue;
    removals.push_back({*addon, RemoveOneAddon(services, *addon)});
  }
  return removals;
}

}  // namespace veltrane
