// The processes seam: a snapshot of the running processes, the full path of
// a process's image file, ending a process and starting a program.
// Failure contract: nothing throws. A snapshot that cannot be taken is
// nullopt; a path that cannot be read is "" and a terminate or start that
// fails is false, each with the reason in *error when given:
//   kGone          no process has that id any more (it exited after the
//                  snapshot, or never existed);
//   kAccessDenied  the process exists but may not be opened so;
//   kNotFound      (start only) the program file does not exist;
//   kOther         anything else (the process opened, but its path could not
//                  be read; the program could not be started).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrane {

enum class ProcessError { kNone, kGone, kAccessDenied, kNotFound, kOther };

// One entry of a process snapshot (Toolhelp's PROCESSENTRY32).
struct ProcessEntry {
  uint32_t id = 0;         // 0 is the idle process
  uint32_t parentId = 0;
  std::string imageName;   // the image's file name as the snapshot gives it (szExeFile)
};

class Processes {
 public:
  virtual ~Processes() = default;

  // Every process running when the snapshot is taken, in the system's order;
  // nullopt when no snapshot can be taken.
  virtual std::optional<std::vector<ProcessEntry>> Snapshot() = 0;

  // The full path of the process's image file: the main module's file name
  // (opened with query-information and VM-read rights), or, when that cannot
  // be read (a 64-bit process seen from a 32-bit one, a protected process),
  // the image's full name asked for with limited query rights. "" on failure,
  // with kGone, kAccessDenied (neither open was allowed) or kOther.
  virtual std::string ImagePath(uint32_t processId, ProcessError* error = nullptr) = 0;

  // Ends the process with exit code 0 and waits a short while for it to be
  // gone, so that a snapshot taken next no longer lists it. False with
  // kGone, kAccessDenied or kOther.
  virtual bool Terminate(uint32_t processId, ProcessError* error = nullptr) = 0;

  // The id of the running program's own process.
  virtual uint32_t CurrentProcessId() = 0;

  // Starts a command line (a program path, quoted when it holds spaces,
  // followed by its arguments) and does not wait for it. A program that asks
  // for elevation is started through the shell, which shows the consent
  // prompt. *processId receives the new process's id when known (0 when the
  // shell started it without telling). False with kNotFound or kOther.
  virtual bool Start(std::string_view commandLine, ProcessError* error = nullptr,
                     uint32_t* processId = nullptr) = 0;
};

}  // namespace veltrane
