#include "tools/process_termination.h"

#include <string>

#include "base/text.h"
#include "tools/file_name.h"

namespace veltrane {
namespace {

// Upper-cases ASCII letters only, as the comparison of image names does.
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// True when path lies in folder or below it (folder without final "\").
bool LiesIn(std::string_view path, std::string_view folder) {
  while (!folder.empty() && folder.back() == '\\') folder.remove_suffix(1);
  if (folder.empty() || path.size() <= folder.size()) return false;
  return path[folder.size()] == '\\' && EqualsIgnoreCase(path.substr(0, folder.size()), folder);
}

}  // namespace

TerminateOutcome TerminateByImageName(Platform& platform, std::string_view name, std::string_view pickedPath) {
  TerminateOutcome outcome;
  if (name.empty()) return outcome;
  const auto snapshot = platform.processes.Snapshot();
  if (!snapshot) return outcome;
  const uint32_t ownId = platform.processes.CurrentProcessId();
  const std::string windowsFolder = platform.system.WindowsFolder();
  for (const ProcessEntry& entry : *snapshot) {
    if (entry.id == 0) continue;
    ProcessError pathError = ProcessError::kNone;
    const std::string imagePath = platform.processes.ImagePath(entry.id, &pathError);
    if (imagePath.empty() && pathError == ProcessError::kGone) continue;
    const bool matches = EqualsIgnoreAsciiCase(FileNamePart(entry.imageName), name) ||
                         EqualsIgnoreAsciiCase(entry.imageName, name) ||
                         (!imagePath.empty() && EqualsIgnoreAsciiCase(imagePath, name));
    if (!matches) continue;
    if (entry.id == ownId) {
      ++outcome.spared;
      continue;
    }
    // A system program shares its name with anything an unwanted program
    // may call its files; only the very row the user picked may end one.
    const bool picked = !pickedPath.empty() && EqualsIgnoreCase(imagePath.empty() ? entry.imageName : imagePath,
                                                                pickedPath);
    const bool mayBeSystem = imagePath.empty() || windowsFolder.empty() || LiesIn(imagePath, windowsFolder);
    if (mayBeSystem && !picked) {
      ++outcome.spared;
      continue;
    }
    ProcessError error = ProcessError::kNone;
    if (platform.processes.Terminate(entry.id, &error)) {
      ++outcome.ended;
    } else if (error != ProcessError::kGone) {
      ++outcome.failed;
    }
  }
  return outcome;
}

}  // namespace veltrane
