/*
 * Log lines get a long-time stamp and go into the shared scanLog; SaveAndOpenLog writes them into
 * the settings folder and hands the file to the shell.
 */
#include "engine/scan_log.h"

#include "engine/folders.h"

namespace veltrane {

std::string LogTime(Platform& platform) {
  return platform.clock.FormatLongTime(platform.clock.Now());
}

void AddProgressLine(AppContext& context, std::string_view text) {
  // The time is joined directly to text, so text supplies its own ": " separator.
  context.state.scanLog.Add(LogTime(context.platform) + std::string(text));
}

Result<std::string> SaveAndOpenLog(AppContext& context) {
  Result<std::string> folder = SettingsFolder(context.platform);
  if (!folder) return Error{folder.error()};
  const std::string path = folder.value() + kLogFileName;
  if (!context.platform.files.WriteFile(path, context.state.scanLog.Text())) {
    return Error{"Cannot create file \"" + path + "\"."};
  }
  context.platform.shell.OpenDocument(path);
  return path;
}

}  // namespace veltrane
