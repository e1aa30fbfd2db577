// The task manager's logic: the running programs by image path, and their
// history "proc.dat" (in the settings folder) with the day each path was
// first seen running.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "base/string_list.h"
#include "platform/platform.h"

namespace veltrane {

inline constexpr const char* kTaskHistoryFileName = "proc.dat";

// Fills paths with the image paths of the running processes, in snapshot
// order, duplicates included. The idle process (id 0) is left out, and so is
// any name that is exactly "System". A process that cannot be opened is
// listed by its bare image name; one that exited meanwhile, or whose image
// path cannot be read although it opened, is left out. False (and nothing
// added) when no snapshot can be taken.
bool EnumerateProcessPaths(Processes& processes, std::vector<std::string>* paths);

struct TaskRefreshOutcome {
  bool snapshotTaken = false;
  // The error when "proc.dat" could not be read (the file is then left as
  // it was, not rewritten) or saved; ok otherwise.
  Status history;
};

// Loads taskHistory from "proc.dat" in settingsFolder (ending with "\"),
// rebuilds currentTasks (sorted, duplicates dropped, ignoring case) from the
// running processes, adds "<path>=;<today>;" for each path that no history
// line names ("<path>=;;" for all when the history was empty or missing) and
// saves the history again (also when nothing changed). An empty
// settingsFolder keeps the history in memory only.
TaskRefreshOutcome RefreshTaskHistory(Platform& platform, std::string_view settingsFolder, StringList& currentTasks,
                                      StringList& taskHistory);

// The first-seen date of the history line named path, "" when none.
std::string FirstSeenDate(const StringList& taskHistory, std::string_view path);

}  // namespace veltrane
