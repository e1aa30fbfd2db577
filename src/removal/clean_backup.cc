/*
 * Builds a clean's backup: each Save* call reads the key, value, file or folder about to go, adds
 * it to the writer's text and writes the whole .reg file again through Flush. File and folder
 * copies go into numbered folders under "<stem> files" beside the .reg file, and a comment line in
 * the .reg text records where each one landed. Each save keeps the writer's text from before it,
 * so a failed read or write leaves the text as it was. Begin fixes the stem and the .reg path, and
 * each Save* calls it when no stem has been set yet.
 */
#include "removal/clean_backup.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "base/text.h"
#include "engine/folders.h"
#include "removal/file_tree_copy.h"

namespace veltrane {
namespace {

// Registry keys nest at most 512 levels; folders are cut off well before
// anything could overflow.
constexpr int kMaxDepth = 600;

// Pads to two digits so that names sort by time: 4 becomes "04".
std::string TwoDigits(int number) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", number);
  return buffer;
}

// Action "Clean" at 2026-12-13 04:05:16 gives "Clean 2026-12-13 04-05-16". The time uses hyphens
// because a Windows file name cannot hold a colon.
std::string StemFor(std::string_view action, const LocalDateTime& time) {
  return std::string(action) + " " + std::to_string(time.year) + "-" + TwoDigits(time.month) + "-" +
         TwoDigits(time.day) + " " + TwoDigits(time.hour) + "-" + TwoDigits(time.minute) + "-" + TwoDigits(time.second);
}

// With an empty parent the child's name stands alone, so the path never starts with a backslash.
std::string ChildPath(const std::string& parent, std::string_view name) {
  return parent.empty() ? std::string(name) : parent + "\\" + std::string(name);
}

}  // namespace

// folder_ is kept with a final backslash, so folder_ + stem_ joins without a separator.
CleanBackup::CleanBackup(Registry& registry, FileSystem& files, Clock& clock, std::string backupsFolder)
    : registry_(registry), files_(files), clock_(clock), folder_(WithTrailingBackslash(backupsFolder)) {}

// The loop tries " (2)", " (3)" and so on while either the .reg file or the " files" folder of
// that name exists, so a second run in the same second gets its own name. The writer, the copy
// counter and saved_ are reset, so a second Begin starts an empty backup.
void CleanBackup::Begin(std::string_view action) {
  const std::string base = StemFor(action, clock_.Now());
  stem_ = base;
  for (int n = 2; files_.Attributes(folder_ + stem_ + ".reg") || files_.Attributes(folder_ + stem_ + " files");
       ++n) {
    stem_ = base + " (" + std::to_string(n) + ")";
  }
  regPath_ = folder_ + stem_ + ".reg";
  writer_ = RegFileWriter();
  copies_ = 0;
  saved_ = false;
}

bool CleanBackup::EnsureFolder(const std::string& folder) {
  return CreateFolderPath(files_, folder);
}

// textBefore is the writer's text before this save's additions. Going back to it on failure keeps
// the next save from writing an entry whose own save failed. saved_ stays as it was.
bool CleanBackup::Flush(std::string textBefore) {
  // The whole file again: the editor's format has no safe append.
  if (EnsureFolder(folder_.substr(0, folder_.size() - 1)) && files_.WriteFile(regPath_, EncodeRegFile(writer_.Text()))) {
    saved_ = true;
    return true;
  }
  // A write that failed part way may have cut the file short: what earlier
  // saves put there is written again.
  if (saved_) files_.WriteFile(regPath_, EncodeRegFile(textBefore));
  writer_.Restore(std::move(textBefore));
  return false;
}

// The first open separates a key that is missing (success, nothing written) from one that cannot
// be opened (failure). When any key in the tree cannot be read, the writer goes back to its
// earlier text, so no part of the tree is left in it.
bool CleanBackup::SaveKeyTree(RegistryRoot root, RegistryView view, std::string_view path) {
  if (stem_.empty()) Begin();
  if (path.empty()) return false;  // a whole root is never a clean's target
  std::string before = writer_.Text();
  PlatformError error = PlatformError::kNone;
  if (registry_.OpenKey(root, path, RegistryAccess::kRead, view, &error) == nullptr) {
    return error == PlatformError::kNotFound;  // already gone: nothing to keep
  }
  if (!WriteKeyTree(root, view, std::string(path), 0)) {
    writer_.Restore(std::move(before));
    return false;
  }
  return Flush(std::move(before));
}

// Depth first, starting at 0: a key's line and values come before those of its subkeys. Past
// kMaxDepth the whole tree fails.
bool CleanBackup::WriteKeyTree(RegistryRoot root, RegistryView view, const std::string& path, int depth) {
  if (depth > kMaxDepth) return false;
  auto key = registry_.OpenKey(root, path, RegistryAccess::kRead, view);
  if (key == nullptr) return false;
  const auto values = key->ReadRawValues();
  const auto subkeys = key->ReadSubkeyNames();
  if (!values || !subkeys) return false;
  writer_.AddKey(RegFileKeyName(root, registry_.NativeKeyPath(root, path, view)), *values);
  for (const auto& subkey : *subkeys) {
    if (!WriteKeyTree(root, view, ChildPath(path, subkey), depth + 1)) return false;
  }
  return true;
}

bool CleanBackup::SaveValue(RegistryRoot root, RegistryView view, std::string_view path, std::string_view name) {
  return SaveValueWithNote(root, view, path, name, nullptr);
}

bool CleanBackup::SaveValueBeforeRewrite(RegistryRoot root, RegistryView view, std::string_view path,
                                         std::string_view name, std::string_view newText) {
  const std::string text(newText);
  return SaveValueWithNote(root, view, path, name, &text);
}

// A missing key or value succeeds without writing anything; any other open error fails. The
// rewrite note sits between the key line and the value, where the restore finds newText for its
// comparison.
bool CleanBackup::SaveValueWithNote(RegistryRoot root, RegistryView view, std::string_view path,
                                    std::string_view name, const std::string* newText) {
  if (stem_.empty()) Begin();
  PlatformError error = PlatformError::kNone;
  auto key = registry_.OpenKey(root, path, RegistryAccess::kRead, view, &error);
  if (key == nullptr) return error == PlatformError::kNotFound;
  if (!key->ValueType(name)) return true;  // already gone
  const auto value = key->ReadRawValue(name);
  if (!value) return false;
  std::string before = writer_.Text();
  writer_.AddKeyLine(RegFileKeyName(root, registry_.NativeKeyPath(root, path, view)));
  if (newText != nullptr) writer_.AddComment(std::string(kRewrittenComment) + QuoteRegFileText(*newText));
  writer_.AddValue(*value);
  writer_.EndKey();
  return Flush(std::move(before));
}

// The counter goes up before it is used, so the first copy goes to "<stem> files\1". A copy that
// later fails still uses up its number. relative is the path below folder_ that the comment line
// records.
std::string CleanBackup::NextCopyFolder(std::string* relative) {
  ++copies_;
  *relative = stem_ + " files\\" + std::to_string(copies_);
  return folder_ + *relative;
}

// When no file is there, this succeeds only if nothing at all is at the path: a folder with that
// name fails.
bool CleanBackup::SaveFile(std::string_view path) {
  if (stem_.empty()) Begin();
  if (!files_.FileExists(path)) return !files_.Attributes(path).has_value();
  const auto bytes = files_.ReadFile(path);
  if (!bytes) return false;
  std::string relative;
  const std::string copyFolder = NextCopyFolder(&relative);
  const std::string leaf = PathLeafName(path);
  // The three folder levels are created in order. The .reg comment is added only after the copy is
  // written, so it names a copy that exists.
  if (!EnsureFolder(folder_.substr(0, folder_.size() - 1)) || !EnsureFolder(folder_ + stem_ + " files") ||
      !EnsureFolder(copyFolder) || !files_.WriteFile(copyFolder + "\\" + leaf, *bytes)) {
    return false;
  }
  std::string before = writer_.Text();
  writer_.AddComment(std::string(kFileCopyComment) + QuoteRegFileText(path) + std::string(kSavedAsComment) +
                     QuoteRegFileText(relative + "\\" + leaf));
  writer_.EndKey();
  return Flush(std::move(before));
}

// When no folder is there, this succeeds only if nothing at all is at the path: a file with that
// name fails.
bool CleanBackup::SaveFolder(std::string_view path) {
  if (stem_.empty()) Begin();
  if (!files_.DirectoryExists(path)) return !files_.Attributes(path).has_value();
  std::string relative;
  const std::string copyFolder = NextCopyFolder(&relative);
  const std::string leaf = PathLeafName(path);
  if (!EnsureFolder(folder_.substr(0, folder_.size() - 1)) || !EnsureFolder(folder_ + stem_ + " files") ||
      !EnsureFolder(copyFolder) || !CopyFolderTree(files_, path, copyFolder + "\\" + leaf)) {
    return false;
  }
  std::string before = writer_.Text();
  writer_.AddComment(std::string(kFolderCopyComment) + QuoteRegFileText(path) + std::string(kSavedAsComment) +
                     QuoteRegFileText(relative + "\\" + leaf));
  writer_.EndKey();
  return Flush(std::move(before));
}

// The backup comes back with Begin already called for action, so FilePath stays "" until the first
// save.
CleanBackup BeginBackup(Platform& platform, std::string_view action) {
  // A folder name that cannot be created stands in for a missing settings folder.
  const Result<std::string> settings = SettingsFolder(platform);
  CleanBackup backup(platform.registry, platform.files, platform.clock,
                     settings ? settings.value() + std::string(kBackupsFolderName) : std::string("?"));
  backup.Begin(action);
  return backup;
}

std::string BackupLogText(std::string_view regFilePath) {
  return "Backup of the removed entries: " + std::string(regFilePath);
}

}  // namespace veltrane
