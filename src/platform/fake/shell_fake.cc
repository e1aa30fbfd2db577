/*
 * Answers shell requests against a FakeFileSystem shared with the test. OpenDocument only records
 * the path, and shortcuts resolve from a table keyed by the link file's folded stored path.
 * TryRecycle does the real work: it rejects paths that are not full paths below a drive root,
 * expands a "\*" or "\*.*" pattern into the folder's entries, and checks every target for locks
 * and the denied and refused lists before it detaches any of them. RecycleToBin is TryRecycle
 * reduced to a bool.
 */
#include "platform/fake/shell_fake.h"

#include "base/text.h"

namespace veltrane {

bool FakeShell::OpenDocument(std::string_view path) {
  openedDocuments_.emplace_back(path);
  return openDocumentResult_;
}

std::string FakeShell::ResolveShortcut(std::string_view linkPath) {
  // The link file must still exist, so deleting it makes the shortcut resolve to "" even though
  // its table entry remains.
  if (!files_.FileExists(linkPath)) return "";
  const auto stored = files_.StoredPath(linkPath);
  // Keyed by the lower-cased stored spelling, so a differently cased link path finds the same
  // entry; the argument itself is used when the file system has no stored path for it.
  auto it = shortcuts_.find(ToLower(stored.value_or(std::string(linkPath))));
  return it == shortcuts_.end() ? std::string() : it->second;
}

void FakeShell::AddShortcut(std::string_view linkPath, std::string_view targetPath) {
  files_.AddFile(linkPath, "[shell link]", files_.CurrentTime());
  shortcuts_[ToLower(files_.StoredPath(linkPath).value_or(std::string(linkPath)))] = std::string(targetPath);
}

void FakeShell::AddBrokenShortcut(std::string_view linkPath) {
  files_.AddFile(linkPath, "not a shell link", files_.CurrentTime());
  // Erasing the entry makes a link that was once a working shortcut resolve to "" from now on.
  shortcuts_.erase(ToLower(files_.StoredPath(linkPath).value_or(std::string(linkPath))));
}

bool FakeShell::RecycleToBin(std::string_view pathOrPattern) {
  return TryRecycle(pathOrPattern) == PlatformError::kNone;
}

namespace {

// "C:\x..." with at least one step, none of them "." or "..".
bool IsFullPathBelowDriveRoot(std::string_view path) {
  if (path.size() < 4 || path[1] != ':' || (path[2] != '\\' && path[2] != '/')) return false;
  const char drive = path[0];
  if (!((drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z'))) return false;
  bool namesItem = false;
  size_t start = 3;
  // The test is <= so the last step, which has no separator after it, is still examined; the loop
  // ends when end reaches size and start becomes size + 1. A trailing separator yields an empty
  // step, which counts neither way.
  while (start <= path.size()) {
    size_t end = path.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view step = path.substr(start, end - start);
    if (step == "." || step == "..") return false;
    // Only a step with some character other than '*', '?' or '.' names an item, so "C:\*.*" is
    // rejected like "C:\".
    if (step.find_first_not_of("*?.") != std::string_view::npos) namesItem = true;
    start = end + 1;
  }
  return namesItem;
}

}  // namespace

PlatformError FakeShell::TryRecycle(std::string_view pathOrPattern) {
  // Recorded before any check, so RecycleCalls lists rejected calls too.
  recycleCalls_.emplace_back(pathOrPattern);
  if (!IsFullPathBelowDriveRoot(pathOrPattern)) return PlatformError::kOther;
  if (failRecycling_) return PlatformError::kOther;

  std::vector<std::string> targets;
  std::string_view folder = pathOrPattern;
  const bool contents = EndsWith(pathOrPattern, "\\*.*") || EndsWith(pathOrPattern, "\\*");
  if (contents) {
    // The folder keeps its trailing backslash, so appending an entry name forms its full path:
    // "C:\d\*.*" gives "C:\d\" and then "C:\d\a.txt".
    folder = pathOrPattern.substr(0, pathOrPattern.find_last_of('\\') + 1);
    if (!files_.DirectoryExists(folder)) return PlatformError::kNotFound;
    for (const auto& name : files_.Names(folder)) targets.push_back(std::string(folder) + name);
  } else {
    if (!files_.Exists(pathOrPattern)) return PlatformError::kNotFound;
    targets.emplace_back(pathOrPattern);
  }
  // All or nothing: check every target before moving any.
  auto includes = [this](const std::vector<std::string>& paths, const std::string& target) {
    const std::string key = ToLower(files_.StoredPath(target).value_or(target));
    for (const auto& path : paths) {
      const std::string listed = ToLower(files_.StoredPath(path).value_or(path));
      // A listed path matches a target equal to it or lying inside it. For example, denied
      // "C:\a\b.txt" blocks the target "C:\a", because "c:\a\b.txt" starts with "c:\a\".
      if (listed == key || StartsWith(listed, key + "\\")) return true;
    }
    return false;
  };
  for (const auto& target : targets) {
    // The first failing target decides the result, and the checks run in order: lock, then denied,
    // then refused.
    if (files_.IsLockedWithin(target)) return PlatformError::kOther;
    if (includes(denied_, target)) return PlatformError::kAccessDenied;
    if (includes(refused_, target)) return PlatformError::kOther;
  }
  PlatformError result = PlatformError::kNone;
  for (const auto& target : targets) {
    // Taken before Detach, while the entry still exists in the file system.
    const std::string stored = files_.StoredPath(target).value_or(target);
    if (files_.Detach(target)) {
      recycled_.push_back(stored);
    } else {
      // A failed detach does not stop the loop, so the other targets are still moved.
      result = PlatformError::kOther;
    }
  }
  return result;
}

}  // namespace veltrane
