#include "scanners/shortcuts.h"

#include <memory>
#include <vector>

#include "base/text.h"
#include "engine/folders.h"
#include "platform/system_info.h"

namespace veltrane {
namespace {

// True for a file whose extension (from the last dot) occurs within ".lnk":
// ".lnk", and also ".l" and ".ln".
bool HasShortcutExtension(std::string_view lowerName) {
  const size_t dot = lowerName.rfind('.');
  if (dot == std::string_view::npos) return false;
  return std::string_view(".lnk").find(lowerName.substr(dot)) != std::string_view::npos;
}

std::string FileNamePart(std::string_view path) {
  const size_t cut = path.find_last_of("\\:");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

}  // namespace

std::string ResolveShortcut(Shell& shell, std::string_view linkPath) { return shell.ResolveShortcut(linkPath); }

int FindShortcut(const ShortcutMap& map, std::string_view fileName) {
  for (int i = 0; i < map.Count(); ++i) {
    if (EqualsIgnoreCase(map[i].targetName, fileName)) return i;
  }
  return -1;
}

bool BuildShortcutMap(AppContext& context) {
  context.state.shortcutMap.Clear();
  SystemInfo& system = context.platform.system;
  const int folders[] = {csidl::kDesktop, csidl::kCommonDesktopDirectory, csidl::kCommonStartMenu,
                         csidl::kStartMenu};
  for (int folder : folders) {
    const std::string path = SpecialFolder(system, folder);
    // An empty path would be read as the root of the current drive.
    if (path.empty()) continue;
    ScanShortcutFolder(context, path, true);
  }
  const std::string programFolder = ProgramFolder(context.platform.system);
  if (programFolder.empty()) return false;
  return context.platform.files.WriteFile(programFolder + kShortcutMapFileName, context.state.shortcutMap.Text());
}

// Depth first in listing order, with a stack of open listings of its own:
// any program can make a tree thousands of levels deep, and a call per level
// would overflow the program's stack.
void ScanShortcutFolder(AppContext& context, std::string_view folder, bool recurse) {
  // An open folder: its listing and the length of its path with the final
  // "\" (folderText begins with it while it is open).
  struct Level {
    std::unique_ptr<DirectoryListing> listing;
    size_t folderLength;
  };
  std::vector<Level> levels;
  std::string folderText = WithTrailingBackslash(folder);
  auto listing = context.platform.files.List(folderText + "*.*");
  if (!listing) return;
  levels.push_back(Level{std::move(listing), folderText.size()});

  DirectoryEntry entry;
  while (!levels.empty()) {
    if (levels.back().listing->Next(&entry) != ListingStatus::kEntry) {
      levels.pop_back();
      if (levels.empty()) break;
      folderText.resize(levels.back().folderLength);
      // The entry of the folder above that was this folder is done.
      if (context.state.abortRequested) break;
      continue;
    }
    context.view.pump.ProcessPendingMessages();
    if (entry.IsDirectory()) {
      // Covers "." and "..", and hidden folders such as ".git". A junction
      // or link may lead back up the tree.
      if (recurse && !StartsWith(entry.name, ".") && !entry.IsReparsePoint()) {
        const size_t parentLength = folderText.size();
        folderText.append(entry.name).append("\\");
        if ((listing = context.platform.files.List(folderText + "*.*"))) {
          levels.push_back(Level{std::move(listing), folderText.size()});
          continue;  // this entry is done when that folder is
        }
        folderText.resize(parentLength);
      }
    } else {
      const std::string linkPath = folderText + entry.name;
      if (HasShortcutExtension(ToLower(entry.name))) {
        const std::string target = ToLower(ResolveShortcut(context.platform.shell, linkPath));
        // The line's fields end with ";": a path holding one would shift
        // them, and removal would take a wrong path for the shortcut's. Its
        // name part ends at the first "=": a file name holding one could
        // never be looked up.
        const std::string fileName = FileNamePart(target);
        if (target.find(';') == std::string::npos && linkPath.find(';') == std::string::npos &&
            fileName.find('=') == std::string::npos) {
          context.state.shortcutMap.Add(Shortcut{fileName, target, linkPath});
        }
      }
      context.view.sb1.SetText("Checking " + linkPath);
    }
    // Abort ends the walk of every folder after the entry it is on.
    if (context.state.abortRequested) break;
  }
}

}  // namespace veltrane
