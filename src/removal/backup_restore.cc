/*
 * Puts back what a clean saved in a ".reg" backup and finds such backups. RestoreBackup parses the
 * file, has a Restorer write each key and value in the 64-bit view, then restores files and
 * folders recorded in the file's comments, whose copies lie beside the .reg file. Nothing that
 * exists again is overwritten: such items are reported as existing. Each item adds a line and one
 * count to the RestoreOutcome. ListBackups and FindBackup pick a backup by date or by name.
 */
#include "removal/backup_restore.h"

#include <algorithm>
#include <optional>

#include "base/text.h"
#include "base/utf16.h"
#include "removal/clean_backup.h"
#include "removal/file_tree_copy.h"
#include "removal/reg_file_reader.h"
#include "removal/reg_file_writer.h"

namespace veltrane {
namespace {

// Keys are put back by the names the 64-bit registry editor uses: a
// "Wow6432Node" path in the 64-bit view reaches the 32-bit view's key.
constexpr RegistryView kNativeView = RegistryView::k64;

std::string ValueLabel(const std::string& keyName, const std::string& valueName) {
  // An empty value name is the key's default value and is labelled so; other names are quoted as
  // in a .reg file.
  return keyName + ", " + (valueName.empty() ? std::string("default value") : "value " + QuoteRegFileText(valueName));
}

// The text after the given start of a comment, between quotes.
std::optional<std::string> QuotedAfter(std::string_view comment, std::string_view start, size_t* pos) {
  // pos is set just past start so ReadQuotedRegFileText reads the quoted text that follows, and
  // the caller reads on from pos.
  if (!StartsWith(comment, start)) return std::nullopt;
  *pos = start.size();
  std::string text;
  if (!ReadQuotedRegFileText(comment, pos, &text)) return std::nullopt;
  return text;
}

class Restorer {
 public:
  Restorer(Registry& registry, FileSystem& files, std::string folder)
      : registry_(registry), files_(files), folder_(std::move(folder)) {}

  void RestoreKey(const RegFileKey& key) {
    RegistryRoot root;
    std::string path;
    // Deletion entries, names that do not split into a root and a path, and bare roots are all
    // refused.
    if (key.remove || !SplitRegFileKeyName(key.name, &root, &path) || path.empty()) {
      Fail(key.name + " (not a key this backup can put back)");
      return;
    }
    // Checked before CreateKey so the outcome can tell a key that was already there from one this
    // call made.
    const bool existed = registry_.OpenKey(root, path, RegistryAccess::kRead, kNativeView) != nullptr;
    auto handle = registry_.CreateKey(root, path, kNativeView);
    if (handle == nullptr) {
      Fail(key.name);
      return;
    }
    // A key with no values counts as one item; otherwise each value is its own item and the key
    // itself is not counted.
    if (key.values.empty()) {
      if (existed) {
        Exists(key.name);
      } else {
        Restored(key.name);
      }
      return;
    }
    for (const RegFileValue& value : key.values) RestoreValue(*handle, key.name, value);
  }

  void RestoreCopy(const std::string& comment) {
    size_t pos = 0;
    bool folder = false;
    // A file-copy comment is tried first, then a folder-copy comment; anything else is not a copy
    // record.
    std::optional<std::string> original = QuotedAfter(comment, kFileCopyComment, &pos);
    if (!original) {
      original = QuotedAfter(comment, kFolderCopyComment, &pos);
      folder = true;
    }
    if (!original) return;  // another comment
    std::string_view rest = std::string_view(comment).substr(pos);
    std::string relative;
    // restPos starts after the saved-as text so the quoted relative name after it is read.
    size_t restPos = kSavedAsComment.size();
    if (!StartsWith(rest, kSavedAsComment) || !ReadQuotedRegFileText(rest, &restPos, &relative)) {
      Fail(*original + " (the backup's record of it is damaged)");
      return;
    }
    // Anything at the original path, file or folder, is left as it is.
    if (files_.Attributes(*original)) {
      Exists(*original);
      return;
    }
    // relative is joined to the backup's own folder: "C:\B\" and "x\1.dat" give "C:\B\x\1.dat".
    const std::string copy = folder_ + relative;
    const size_t slash = original->rfind('\\');
    // An original with no backslash has no parent folder to make and fails.
    const bool parentReady = slash != std::string::npos && CreateFolderPath(files_, original->substr(0, slash));
    bool done = false;
    if (parentReady && folder) {
      done = files_.DirectoryExists(copy) && CopyFolderTree(files_, copy, *original);
    } else if (parentReady) {
      const std::optional<std::string> bytes = files_.ReadFile(copy);
      // A file is read whole and written back; a missing copy or a failed write fails.
      done = bytes && files_.WriteFile(*original, *bytes);
    }
    if (done) {
      Restored(*original);
    } else {
      Fail(*original);
    }
  }

  // Moves the outcome out, so a second call gets a moved-from outcome.
  RestoreOutcome Take() { return std::move(outcome_); }

 private:
  void RestoreValue(RegistryKey& key, const std::string& keyName, const RegFileValue& entry) {
    const std::string label = ValueLabel(keyName, entry.value.name);
    // A value the .reg file deletes cannot be put back.
    if (entry.remove) {
      Fail(label + " (the file deletes it)");
      return;
    }
    // A value present again is overwritten only while it still holds what the clean wrote.
    if (key.ValueType(entry.value.name) && !StillAsTheCleanLeftIt(key, entry)) {
      Exists(label);
      return;
    }
    if (key.WriteRawValue(entry.value.name, entry.value.type, entry.value.bytes)) {
      Restored(label);
    } else {
      Fail(label);
    }
  }

  // A value that the clean rewrote may be put back while it holds exactly
  // the text the clean wrote.
  static bool StillAsTheCleanLeftIt(RegistryKey& key, const RegFileValue& entry) {
    for (const std::string& comment : entry.comments) {
      size_t pos = 0;
      const std::optional<std::string> written = QuotedAfter(comment, kRewrittenComment, &pos);
      if (!written) continue;
      // Only the first rewritten comment counts: the loop returns on it.
      const std::optional<RawRegistryValue> now = key.ReadRawValue(entry.value.name);
      // The stored bytes must be the UTF-16LE text plus a two-byte terminator: "ab" must read as
      // 61 00 62 00 00 00.
      return now && now->type == RegistryValueType::kString &&
             now->bytes == Utf8ToUtf16Le(*written) + std::string(2, '\0');
    }
    return false;
  }

  void Restored(const std::string& what) {
    outcome_.lines.push_back("Restored: " + what);
    ++outcome_.restored;
  }
  void Exists(const std::string& what) {
    outcome_.lines.push_back("Not restored, it exists again: " + what);
    ++outcome_.existing;
  }
  void Fail(const std::string& what) {
    outcome_.lines.push_back("Cannot restore: " + what);
    ++outcome_.failed;
  }

  Registry& registry_;
  FileSystem& files_;
  std::string folder_;
  RestoreOutcome outcome_;
};

std::string QuotedPath(std::string_view path) {
  std::string quoted;
  quoted.reserve(path.size() + 2);
  quoted.append(1, '"').append(path).append(1, '"');
  return quoted;
}

std::string FolderOf(std::string_view path) {
  const size_t slash = path.rfind('\\');
  // "C:\b\x.reg" gives "C:\b\"; a path without a backslash gives an empty string.
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

}  // namespace

Result<RestoreOutcome> RestoreBackup(Registry& registry, FileSystem& files, std::string_view regFilePath) {
  const std::optional<std::string> bytes = files.ReadFile(regFilePath);
  const std::string quotedPath = QuotedPath(regFilePath);
  if (!bytes) return Error{"cannot read " + quotedPath};
  Result<RegFile> file = ParseRegFile(*bytes);
  if (!file) return Error{quotedPath + ": " + file.error()};
  // FolderOf keeps the trailing backslash that Restorer joins relative copy names to.
  Restorer restorer(registry, files, FolderOf(regFilePath));
  // Keys and values are restored before any file or folder copies.
  for (const RegFileKey& key : file->keys) restorer.RestoreKey(key);
  for (const std::string& comment : file->comments) restorer.RestoreCopy(comment);
  return restorer.Take();
}

std::vector<BackupListEntry> ListBackups(FileSystem& files, std::string_view backupsFolder) {
  const std::string folder = WithTrailingBackslash(backupsFolder);
  std::vector<BackupListEntry> backups;
  auto listing = files.List(folder + "*.reg");
  if (listing == nullptr) return backups;
  DirectoryEntry entry;
  while (listing->Next(&entry) == ListingStatus::kEntry) {
    // Names are checked again for a ".reg" ending, case ignored, rather than relying on the
    // pattern alone.
    if (entry.IsDirectory() || !EndsWith(ToLower(entry.name), ".reg")) continue;
    backups.push_back({folder + entry.name, entry.name, entry.lastWrite});
  }
  // Newest first; a clean's name holds its start, so names break ties.
  std::sort(backups.begin(), backups.end(), [](const BackupListEntry& a, const BackupListEntry& b) {
    // Newer writes come first; equal times fall back to names in descending order, case ignored.
    if (a.lastWrite.ticks != b.lastWrite.ticks) return a.lastWrite.ticks > b.lastWrite.ticks;
    return CompareIgnoreCase(a.name, b.name) > 0;
  });
  return backups;
}

Result<std::string> FindBackup(FileSystem& files, std::string_view backupsFolder, std::string_view target) {
  // "latest" is the first entry of ListBackups, the newest one.
  if (target == "latest") {
    const auto backups = ListBackups(files, backupsFolder);
    if (backups.empty()) return Error{"there is no backup in \"" + std::string(backupsFolder) + "\""};
    return backups.front().path;
  }
  std::string path(target);
  // A bare name, with no backslash or colon, is looked up in the backups folder.
  if (path.find('\\') == std::string::npos && path.find(':') == std::string::npos) {
    path = WithTrailingBackslash(backupsFolder) + path;
  }
  if (files.FileExists(path)) return path;
  // "clean1" is tried as given, then as "clean1.reg"; a name already ending in ".reg" gets no
  // second try.
  if (!EndsWith(ToLower(path), ".reg") && files.FileExists(path + ".reg")) return path + ".reg";
  return Error{"no backup \"" + std::string(target) + "\""};
}

}  // namespace veltrane
