/*
 * Copies a folder tree one level at a time through the FileSystem seam and creates a folder path
 * level by level. Both serve the backups that keep copies of add-on files. CopyLevel creates each
 * target folder before it lists the source, recurses into subfolders, and reads and writes each
 * file whole, stopping at the first failure. Trailing backslashes are trimmed first, so the "\\"
 * joins do not double them.
 */
#include "removal/file_tree_copy.h"

#include <optional>
#include <string>

namespace veltrane {
namespace {

// Deep enough for any real add-on; a loop that reparse points would make is
// cut off anyway since they are not followed.
constexpr int kMaxDepth = 200;

// At least one character is kept: "\" stays "\" and "C:\a\\" becomes "C:\a".
std::string WithoutTrailingBackslashes(std::string_view path) {
  while (path.size() > 1 && path.back() == '\\') path.remove_suffix(1);
  return std::string(path);
}

bool CopyLevel(FileSystem& files, const std::string& from, const std::string& to, int depth) {
  if (depth > kMaxDepth || !CreateFolderPath(files, to)) return false;
  auto listing = files.List(from + "\\*");
  // With no listing, the copy succeeds only when the source is still a folder; its target folder
  // has already been made.
  if (listing == nullptr) return files.DirectoryExists(from);
  DirectoryEntry entry;
  for (;;) {
    const ListingStatus status = listing->Next(&entry);
    if (status == ListingStatus::kNoMoreFiles) return true;
    if (status == ListingStatus::kError) return false;
    // Reparse points are left out, whether they are files or folders.
    if (entry.name == "." || entry.name == ".." || entry.IsReparsePoint()) continue;
    const std::string source = from + "\\" + entry.name;
    const std::string target = to + "\\" + entry.name;
    if (entry.IsDirectory()) {
      if (!CopyLevel(files, source, target, depth + 1)) return false;
      continue;
    }
    const std::optional<std::string> bytes = files.ReadFile(source);
    if (!bytes || !files.WriteFile(target, *bytes)) return false;
  }
}

}  // namespace

bool CreateFolderPath(FileSystem& files, std::string_view folder) {
  const std::string path = WithoutTrailingBackslashes(folder);
  if (path.empty()) return false;
  if (files.DirectoryExists(path)) return true;
  // Each level from the top; levels that exist (drive, share) are skipped.
  for (size_t slash = path.find('\\'); slash != std::string::npos; slash = path.find('\\', slash + 1)) {
    const std::string level = path.substr(0, slash);
    if (level.empty() || level.back() == '\\' || level.back() == ':' || level.back() == '?') continue;
    if (!files.DirectoryExists(level)) files.CreateDirectory(level);
  }
  // Succeeds only when the folder exists after the last create.
  return files.CreateDirectory(path) && files.DirectoryExists(path);
}

bool CopyFolderTree(FileSystem& files, std::string_view from, std::string_view to) {
  return CopyLevel(files, WithoutTrailingBackslashes(from), WithoutTrailingBackslashes(to), 0);
}

// "C:\a\b\" gives "b"; a path with no backslash is returned whole.
std::string PathLeafName(std::string_view path) {
  while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  const size_t slash = path.rfind('\\');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace veltrane
