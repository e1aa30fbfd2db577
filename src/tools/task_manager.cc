/*
 * Lists the running programs by image path and keeps a history of when each path was first seen.
 * RefreshTaskHistory loads the history file, collects paths through EnumerateProcessPaths, adds
 * any path not yet in the history with a date, and writes the file back. FirstSeenDate reads a
 * date back from a history line.
 */
#include "tools/task_manager.h"

#include <optional>

#include "base/text.h"
#include "base/fields.h"

namespace veltrane {

bool EnumerateProcessPaths(Processes& processes, std::vector<std::string>* paths) {
  const std::optional<std::vector<ProcessEntry>> snapshot = processes.Snapshot();
  if (!snapshot) return false;
  for (const ProcessEntry& entry : *snapshot) {
    if (entry.id == 0) continue;  // the idle process
    ProcessError error = ProcessError::kNone;
    std::string name = processes.ImagePath(entry.id, &error);
    if (name.empty()) {
      if (error != ProcessError::kAccessDenied) continue;  // gone, or opened without a readable path
      name = entry.imageName;                              // not to be opened: its bare name stays
    }
    if (name.empty() || name == "System") continue;
    paths->push_back(std::move(name));
  }
  return true;
}

TaskRefreshOutcome RefreshTaskHistory(Platform& platform, std::string_view settingsFolder, StringList& currentTasks,
                                      StringList& taskHistory) {
  TaskRefreshOutcome outcome;
  // Sorting and duplicate dropping are switched on before the lists are cleared, loaded and
  // filled, so every line loaded or added afterwards goes through these settings.
  taskHistory.SetSorted(true);
  taskHistory.SetIgnoreDuplicates(true);
  currentTasks.SetSorted(true);
  currentTasks.SetIgnoreDuplicates(true);
  currentTasks.Clear();

  const std::string path = std::string(settingsFolder) + kTaskHistoryFileName;
  // Without a settings folder the history lives in memory only.
  bool historyReadable = !settingsFolder.empty();
  if (historyReadable && platform.files.FileExists(path)) {
    const std::optional<std::string> bytes = platform.files.ReadFile(path);
    if (bytes) {
      taskHistory.Assign(SplitLines(BytesToUtf8(*bytes)));
    } else {
      // An unreadable history is not loaded and, through this flag, is not written back.
      historyReadable = false;
      outcome.history = Error{"Cannot read file \"" + path + "\"."};
    }
  }
  // Dates stay blank when the history starts empty, so the programs running at the first refresh
  // are not all dated that day. When the file is missing or unreadable, a history passed in
  // non-empty keeps its lines.
  const bool firstRun = taskHistory.Empty();

  std::vector<std::string> running;
  outcome.snapshotTaken = EnumerateProcessPaths(platform.processes, &running);
  const std::string today = platform.clock.FormatShortDate(platform.clock.Now());
  for (const std::string& task : running) {
    currentTasks.Add(task);
    if (taskHistory.IndexOfName(task) < 0) taskHistory.Add(task + "=;" + (firstRun ? "" : today) + ";");
  }

  // A history that could not be read is not overwritten by a partial one.
  if (historyReadable && !platform.files.WriteFile(path, taskHistory.Text())) {
    outcome.history = Error{"Cannot create file \"" + path + "\"."};
  }
  return outcome;
}

std::string FirstSeenDate(const StringList& taskHistory, std::string_view path) {
  const int index = taskHistory.IndexOfName(path);
  // For "C:\a.exe=;<date>;", field 1 is the text between the first and second semicolons.
  return index < 0 ? std::string() : SplitField(taskHistory[index], 1, U';');
}

}  // namespace veltrane
