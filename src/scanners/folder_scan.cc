#include "scanners/folder_scan.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/text.h"
#include "engine/finding_codec.h"
#include "engine/scan_log.h"

namespace veltrane {
namespace {

// Walks depth first in listing order with a stack of open listings of its
// own: any program can make a tree thousands of levels deep, and a call per
// level would overflow the program's stack. A folder's status line comes
// after the walk below it, as it would after a nested call.
class FolderWalk {
 public:
  FolderWalk(AppContext& context, const ProtectedFolders& protectedFolders)
      : context_(context), state_(context.state), view_(context.view),
        protected_(protectedFolders) {}

  // What the exclusion check found for a folder's own path (ending with
  // "\\"), which begins the paths of the folders in it: a path that extends
  // an excluded one is excluded too, and one that extends a clean one can
  // only hold an exclusion that ends in what was added.
  enum class PathCheck { kNotChecked, kClean, kExcluded };

  // root ends with "\"; its names don't count.
  void Walk(const std::string& root, bool recurse) {
    recurse_ = recurse;
    folder_ = root;
    if (!Enter(root.size(), PathCheck::kNotChecked)) return;
    DirectoryEntry entry;
    while (!levels_.empty()) {
      // A failing read (not the end of the listing) ends this folder's walk.
      if (levels_.back().listing->Next(&entry) != ListingStatus::kEntry || state_.abortRequested) {
        Leave();
        continue;
      }
      view_.pump.ProcessPendingMessages();
      if (!entry.IsDirectory()) continue;
      ++state_.checkedCount;
      view_.label2.SetText(std::to_string(state_.checkedCount));
      if (entry.name != "." && entry.name != "..") HandleFolder(entry);
    }
  }

 private:
  // An open folder: its listing, the length of its path with the final "\"
  // (folder_ begins with it while it is open), the length of the part of its
  // path whose names don't count (the scan root, or the deepest protected
  // folder above), and what the exclusion check found for its path with the
  // definitions of which generation (a download may replace a list while the
  // walk lets window messages run, and the finding is void then).
  struct Level {
    std::unique_ptr<DirectoryListing> listing;
    size_t folderLength;
    size_t matchBaseLength;
    PathCheck check;
    uint64_t checkGeneration;
  };

  // Opens folder_ (ending with "\"); false when it can't be listed.
  bool Enter(size_t matchBaseLength, PathCheck check) {
    auto listing = context_.platform.files.List(folder_ + "*.*");
    if (!listing) return false;
    levels_.push_back(
        Level{std::move(listing), folder_.size(), matchBaseLength, check, state_.definitions.Generation()});
    return true;
  }

  // Closes the innermost folder and shows it on the status line.
  void Leave() {
    const size_t length = levels_.back().folderLength;
    levels_.pop_back();
    if (levels_.empty()) return;
    folder_.resize(length - 1);
    ShowChecked();
    folder_.resize(levels_.back().folderLength);
  }

  void HandleFolder(const DirectoryEntry& entry) {
    const size_t prefixLength = folder_.size();
    const Level& level = levels_.back();
    const PathCheck prefixCheck =
        level.checkGeneration == state_.definitions.Generation() ? level.check : PathCheck::kNotChecked;
    const size_t matchBaseLength = level.matchBaseLength;
    folder_ += entry.name;
    const bool isProtected = protected_.IsProtected(folder_);
    PathCheck check = PathCheck::kNotChecked;
    if (!isProtected && Matches(folder_, prefixLength, prefixCheck, matchBaseLength, &check)) {
      Report(folder_, entry.name);
    } else if (recurse_ && !entry.IsReparsePoint()) {
      folder_ += '\\';
      // Names of a protected folder and above never make a detection below it.
      if (Enter(isProtected ? folder_.size() : matchBaseLength, check)) return;
      folder_.pop_back();
    }
    ShowChecked();
    folder_.resize(prefixLength);
  }

  void ShowChecked() {
    statusText_.assign("Checking ").append(folder_);
    view_.sb1.SetText(statusText_);
  }

  // prefixLength: the length of the path's parent folder with its "\\",
  // which prefixCheck tells about; *check: what the check found for the
  // path with its "\\".
  bool Matches(const std::string& path, size_t prefixLength, PathCheck prefixCheck, size_t matchBaseLength,
               PathCheck* check) const {
    const Definitions& definitions = state_.definitions;
    const std::string full = path + "\\";
    // An exclusion anywhere in the full path still counts.
    bool excluded = true;
    switch (prefixCheck) {
      case PathCheck::kNotChecked: excluded = definitions.IsExcluded(full); break;
      case PathCheck::kClean: excluded = definitions.IsExcludedAfterClean(full, prefixLength); break;
      case PathCheck::kExcluded: break;
    }
    *check = excluded ? PathCheck::kExcluded : PathCheck::kClean;
    if (excluded) return false;
    // The part below the scan root is a tail of the clean full path.
    return !definitions.MatchFolderPathOfClean(std::string_view(full).substr(matchBaseLength)).empty();
  }

  void Report(const std::string& path, const std::string& name) {
    ++state_.foundCount;
    view_.label6.SetText(std::to_string(state_.foundCount));
    Finding finding;
    finding.kind = FindingKind::kFolder;
    finding.row = view_.list1.RowCount();
    finding.caption = "PUP." + name;
    finding.folderPath = path;
    view_.list1.AddRow(finding.caption);
    view_.list1.SetSubItem(finding.row, 1, FindingLocation(finding));
    view_.list1.SetChecked(finding.row, true);
    state_.scanLog.Add(LogTime(context_.platform) + FindingLogText(finding));
    state_.foundFolders.Add(std::move(finding));
  }


  AppContext& context_;
  EngineState& state_;
  MainView& view_;
  const ProtectedFolders& protected_;
  bool recurse_ = false;
  std::vector<Level> levels_;  // the open folders, the innermost last
  std::string folder_;         // the path being looked at; begins with the innermost open folder's
  std::string statusText_;     // one buffer for the status line of every folder
};

}  // namespace

void ScanFolder(AppContext& context, const ProtectedFolders& protectedFolders,
                std::string_view path, bool recurse) {
  const std::string root = WithTrailingBackslash(path);
  FolderWalk(context, protectedFolders).Walk(root, recurse);
}

void ScanFolder(AppContext& context, std::string_view path, bool recurse) {
  const ProtectedFolders protectedFolders =
      ProtectedFolders::Collect(context.platform.system, context.platform.registry);
  ScanFolder(context, protectedFolders, path, recurse);
}

}  // namespace veltrane
