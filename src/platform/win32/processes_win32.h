// Processes over Toolhelp snapshots, OpenProcess with the least rights each
// question needs, TerminateProcess, and CreateProcessW (ShellExecuteExW for
// a program that asks for elevation).
#pragma once

#include "platform/processes.h"

namespace veltrane {

class ProcessesWin32 final : public Processes {
 public:
  std::optional<std::vector<ProcessEntry>> Snapshot() override;
  std::string ImagePath(uint32_t processId, ProcessError* error = nullptr) override;
  bool Terminate(uint32_t processId, ProcessError* error = nullptr) override;
  uint32_t CurrentProcessId() override;
  bool Start(std::string_view commandLine, ProcessError* error = nullptr, uint32_t* processId = nullptr) override;
};

// The image path of a process opened with limited query rights only, where
// the main module cannot be read: the fallback ImagePath takes. "" on failure.
std::string FullImageNameWithLimitedQuery(uint32_t processId);

}  // namespace veltrane
