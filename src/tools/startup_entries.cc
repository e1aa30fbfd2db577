#include "tools/startup_entries.h"

#include <optional>

#include "base/text.h"
#include "base/fields.h"
#include "tools/file_name.h"
#include "tools/startup_locations.h"

namespace veltrane {
namespace {

// No file's path is longer, nor any of its names.
constexpr size_t kLongestPath = 32767;
constexpr size_t kLongestName = 255;

void ReplaceAll(std::string& text, std::string_view token, std::string_view replacement) {
  for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + replacement.size())) {
    text.replace(at, token.size(), replacement);
  }
}

// A file that exists, or that at least opens for reading with more than ten
// bytes in it. Texts that cannot be paths are not asked about.
bool IsUsableFile(FileSystem& files, std::string_view path, size_t nameLength) {
  if (path.empty() || path.size() > kLongestPath || nameLength > kLongestName) return false;
  if (files.FileExists(path)) return true;
  if (!files.Attributes(path)) return false;
  const std::optional<std::string> bytes = files.ReadFile(path);
  return bytes && bytes->size() > 10;
}

bool IsUsableFile(FileSystem& files, std::string_view path) {
  return IsUsableFile(files, path, FileNamePart(path).size());
}

}  // namespace

std::string ResolveStartupPath(Platform& platform, std::string_view text) {
  const std::string windowsFolder = platform.system.WindowsFolder();
  std::string resolved = ToLower(text);
  for (std::string_view token : {"%systemroot%", "%systemdir%", "%windir%", "%winroot%"}) {
    ReplaceAll(resolved, token, windowsFolder);
    resolved = ToLower(resolved);
  }
  ReplaceAll(resolved, "\"", "");

  if (const std::string inSystem = platform.system.SystemFolder() + "\\" + resolved;
      IsUsableFile(platform.files, inSystem)) {
    resolved = inSystem;
  }
  if (const std::string inWindows = windowsFolder + "\\" + resolved; IsUsableFile(platform.files, inWindows)) {
    resolved = inWindows;
  }
  if (IsUsableFile(platform.files, resolved)) return resolved;

  // From the drive letter on, arguments are cut off one character at a time
  // until an existing file remains (a loop: a value may be tens of thousands
  // of characters long).
  const size_t drive = resolved.find(":\\");
  if (drive == std::string::npos) return "";
  std::string_view candidate = std::string_view(resolved).substr(drive == 0 ? 0 : drive - 1);
  // A file lies in an existing folder: the cutting can start where the
  // deepest folder named by the text that exists ends. Nothing longer can be
  // a file, so the result stays the same; a value of tens of thousands of
  // characters then costs a few file-system questions, not one per character.
  const size_t rootSeparator = candidate.find(":\\") + 1;
  for (size_t separator = rootSeparator; separator != std::string_view::npos;
       separator = candidate.find('\\', separator + 1)) {
    // The root keeps its backslash ("c:\\"); "c:" alone names a current folder.
    const std::string_view folder = candidate.substr(0, separator == rootSeparator ? separator + 1 : separator);
    if (separator > kLongestPath || !platform.files.DirectoryExists(folder)) {
      candidate = candidate.substr(0, separator);
      break;
    }
  }
  size_t lastSeparator = candidate.find_last_of("\\:");
  while (candidate.find(":\\") != std::string_view::npos) {
    if (lastSeparator >= candidate.size()) lastSeparator = candidate.find_last_of("\\:");
    if (IsUsableFile(platform.files, candidate, candidate.size() - lastSeparator - 1)) {
      return std::string(candidate);
    }
    candidate.remove_suffix(1);
  }
  return "";
}

StartupRefreshOutcome RefreshStartupEntries(Platform& platform, std::string_view settingsFolder,
                                            StartupEntries& current, StringList& history) {
  StartupRefreshOutcome outcome;
  current.Clear();
  history.SetSorted(true);
  history.SetIgnoreDuplicates(true);
  history.Clear();

  const std::string historyPath = std::string(settingsFolder) + kStartupHistoryFileName;
  // Without a settings folder the history lives in memory only.
  bool historyReadable = !settingsFolder.empty();
  if (historyReadable && platform.files.FileExists(historyPath)) {
    const std::optional<std::string> bytes = platform.files.ReadFile(historyPath);
    if (bytes) {
      history.Assign(SplitLines(BytesToUtf8(*bytes)));
    } else {
      historyReadable = false;
      outcome.history = Error{"Cannot read file \"" + historyPath + "\"."};
    }
  }
  const bool firstRun = history.Empty();

  const std::optional<StartupLocations> locations = ReadStartupLocations(platform);
  if (!locations) return outcome;
  outcome.locationsRead = true;
  outcome.locationsComplete = locations->complete;
  const std::string dateField = (firstRun ? std::string() : platform.clock.FormatShortDate(platform.clock.Now())) + ";";

  for (const StartupLocation& location : locations->locations) {
    auto key = platform.registry.OpenKey(location.root, location.keyPath, RegistryAccess::kFullAccess,
                                         kStartupView);
    if (!key) continue;
    for (const std::string& name : key->ValueNames()) {
      const std::optional<std::string> data = key->ReadString(name);
      if (!data) continue;
      std::string path = ResolveStartupPath(platform, *data);
      if (path.empty()) path = *data;
      while (!path.empty() && path.back() == ' ') path.pop_back();
      if (path.empty()) continue;
      const std::string line = std::string(FileNamePart(path)) + "=;" + std::string(FolderPart(path)) + ";" +
                               std::to_string(location.code) + ";" + location.keyPath + ";" + name + ";str;" +
                               *data + ";";
      const int index = current.lines.Add(line);
      if (index >= 0) {
        current.entries.insert(current.entries.begin() + index,
                               StartupEntry{location.root, location.code, location.keyPath, name, *data, path});
      }
      history.Add(line + dateField);
    }
  }

  // An incomplete location list, or a history that could not be read, leaves
  // "regk.dat" as it was.
  if (!locations->complete || !historyReadable) return outcome;
  if (!platform.files.WriteFile(historyPath, history.Text())) {
    outcome.history = Error{"Cannot create file \"" + historyPath + "\"."};
  }
  return outcome;
}

std::string StartupEntryDate(const StringList& history, std::string_view fileName) {
  const int index = history.IndexOfName(fileName);
  return index < 0 ? std::string() : SplitField(history[index], 7, U';');
}

bool DeleteStartupValue(Platform& platform, const StartupEntry& entry) {
  auto key = platform.registry.OpenKey(entry.root, entry.keyPath, RegistryAccess::kFullAccess, kStartupView);
  return key != nullptr && key->DeleteValue(entry.valueName);
}

}  // namespace veltrane
