// FakeProcesses: an in-memory process table for tests.
//
// Processes get ids from 1000 upwards in the order they are added and are
// listed by a snapshot in that order. A process's image name is the file
// name of its image path. Starting a program adds a process; ending one
// removes it at once. With a file system given, a start needs the program
// file to exist (as CreateProcess does), and the program part of a command
// line is found as CreateProcess finds it: a quoted path, or else the
// shortest run of words up to a space that names an existing file.
//
// Fault injection (by process id, until ClearFaults):
//   ExitAfterSnapshot  the next snapshot lists the process, which exits right
//                      after it: opening it then finds it gone;
//   DenyAccess         every open is refused (a process of another user, a
//                      protected process): path and terminate fail;
//   DenyTerminate      the path can be read, ending it is refused;
//   HidePath           the process opens, but no name of its image can be
//                      read.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/processes.h"

namespace veltrane {

class FakeProcesses : public Processes {
 public:
  // files: checked by Start when given.
  explicit FakeProcesses(FileSystem* files = nullptr) : files_(files) {}

  // Processes
  std::optional<std::vector<ProcessEntry>> Snapshot() override;
  std::string ImagePath(uint32_t processId, ProcessError* error = nullptr) override;
  bool Terminate(uint32_t processId, ProcessError* error = nullptr) override;
  uint32_t CurrentProcessId() override { return currentId_; }
  bool Start(std::string_view commandLine, ProcessError* error = nullptr, uint32_t* processId = nullptr) override;

  // --- Setup ---
  // Adds a running process of the image at path ("C:\\x\\a.exe"); returns its id.
  uint32_t AddProcess(std::string_view imagePath);
  // The idle process (id 0, "[System Process]") and "System" (id 4), as
  // Windows lists them first; neither may be opened.
  void AddSystemProcesses();
  // Adds a process for the running program itself; CurrentProcessId gives it.
  uint32_t AddCurrentProcess(std::string_view imagePath);
  // Every later snapshot fails (nullopt).
  void FailSnapshot(bool fail) { failSnapshot_ = fail; }
  // Every later start fails with kOther.
  void FailStart(bool fail) { failStart_ = fail; }

  // --- Fault injection ---
  void ExitAfterSnapshot(uint32_t processId) { exitAfterSnapshot_.insert(processId); }
  void DenyAccess(uint32_t processId) { denyAccess_.insert(processId); }
  void DenyTerminate(uint32_t processId) { denyTerminate_.insert(processId); }
  void HidePath(uint32_t processId) { hidePath_.insert(processId); }
  void ClearFaults();

  // --- Inspection ---
  bool IsRunning(uint32_t processId) const { return processes_.count(processId) != 0; }
  // The image paths of the running processes, in snapshot order.
  std::vector<std::string> RunningPaths() const;
  // The ids ended by Terminate, in order.
  const std::vector<uint32_t>& Terminated() const { return terminated_; }
  // Every command line given to Start, also those that failed.
  const std::vector<std::string>& StartedCommandLines() const { return started_; }

 private:
  struct Process {
    std::string imageName;
    std::string imagePath;
  };
  uint32_t Add(uint32_t id, std::string imageName, std::string imagePath);
  // The program file of a command line; "" when none is found.
  std::string ProgramOf(std::string_view commandLine) const;

  FileSystem* files_;
  std::map<uint32_t, Process> processes_;
  std::vector<uint32_t> order_;
  uint32_t nextId_ = 1000;
  uint32_t currentId_ = 0;
  bool failSnapshot_ = false;
  bool failStart_ = false;
  std::set<uint32_t> exitAfterSnapshot_;
  std::set<uint32_t> denyAccess_;
  std::set<uint32_t> denyTerminate_;
  std::set<uint32_t> hidePath_;
  std::vector<uint32_t> terminated_;
  std::vector<std::string> started_;
};

}  // namespace veltrane
