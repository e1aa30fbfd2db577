// Ending the running processes of one program, for the task manager's End
// Task and for the disarming of a folder before its removal.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace veltrane {

struct TerminateOutcome {
  int ended = 0;   // processes ended
  int failed = 0;  // matching processes that refused to end (access denied, ...)
  // Matching processes left running on purpose: the program's own process,
  // and processes whose image lies in the Windows folder (or whose image
  // path cannot be read, so that it might) unless the user picked it.
  int spared = 0;
};

// Ends every running process whose image name equals name, ignoring ASCII
// letter case: name is either a file name ("setup.exe": the processes of
// every image so named, wherever it lies) or a full path (the processes of
// that image file). A process's image name is compared by its file name and
// as a whole, as the process snapshot gives it, and by its full path.
//
// Never ends the running program's own process. Never ends a process whose
// image lies in the Windows folder, or whose image path cannot be read,
// unless pickedPath, the row the user picked on the task page (a full path,
// or the bare image name the page showed for an unreadable process), is that
// very image. An empty name, or no process snapshot, ends nothing.
//
// Failure contract: nothing throws; every outcome is in the counts.
TerminateOutcome TerminateByImageName(Platform& platform, std::string_view name,
                                      std::string_view pickedPath = {});

}  // namespace veltrane
