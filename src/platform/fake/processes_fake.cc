/*
 * Keeps an in-memory process table. processes_ maps each id to its image name and path, and order_
 * holds the ids in insertion order for Snapshot and RunningPaths. Terminate and the exit step
 * after a snapshot erase an id from both containers together. Fault sets keyed by id change what
 * ImagePath, Terminate, Snapshot and Start report. Each of these operations first writes kNone
 * into the optional error. Start resolves the program part of a command line with ProgramOf,
 * checks it against the optional file system, and adds the program as a new process.
 */
#include "platform/fake/processes_fake.h"

#include <algorithm>

namespace veltrane {
namespace {

// Cuts after the last backslash or colon: "C:\x\a.exe" and "C:a.exe" both give "a.exe", and a bare
// name stays as it is.
std::string FileNameOf(std::string_view path) {
  const size_t cut = path.find_last_of("\\:");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

void SetError(ProcessError* error, ProcessError value) {
  if (error != nullptr) *error = value;
}

}  // namespace

uint32_t FakeProcesses::Add(uint32_t id, std::string imageName, std::string imagePath) {
  processes_[id] = Process{std::move(imageName), std::move(imagePath)};
  order_.push_back(id);
  return id;
}

uint32_t FakeProcesses::AddProcess(std::string_view imagePath) {
  // nextId_ starts at 1000, so ids from AddProcess and Start stay clear of the system ids 0 and 4.
  return Add(nextId_++, FileNameOf(imagePath), std::string(imagePath));
}

void FakeProcesses::AddSystemProcesses() {
  Add(0, "[System Process]", "");
  Add(4, "System", "");
  denyAccess_.insert(0);
  denyAccess_.insert(4);
}

uint32_t FakeProcesses::AddCurrentProcess(std::string_view imagePath) {
  currentId_ = AddProcess(imagePath);
  return currentId_;
}

void FakeProcesses::ClearFaults() {
  exitAfterSnapshot_.clear();
  denyAccess_.clear();
  denyTerminate_.clear();
  hidePath_.clear();
  failSnapshot_ = false;
  failStart_ = false;
}

std::optional<std::vector<ProcessEntry>> FakeProcesses::Snapshot() {
  if (failSnapshot_) return std::nullopt;
  std::vector<ProcessEntry> entries;
  for (uint32_t id : order_) {
    entries.push_back(ProcessEntry{id, 0, processes_.at(id).imageName});
  }
  // Exits run only after the list is built, so this snapshot still shows the processes while a
  // later ImagePath or Terminate finds them gone. The erase check skips ids that no longer exist.
  for (uint32_t id : exitAfterSnapshot_) {
    if (processes_.erase(id) != 0) order_.erase(std::find(order_.begin(), order_.end(), id));
  }
  exitAfterSnapshot_.clear();
  return entries;
}

std::string FakeProcesses::ImagePath(uint32_t processId, ProcessError* error) {
  SetError(error, ProcessError::kNone);
  const auto found = processes_.find(processId);
  if (found == processes_.end()) {
    SetError(error, ProcessError::kGone);
    return "";
  }
  if (denyAccess_.count(processId) != 0) {
    SetError(error, ProcessError::kAccessDenied);
    return "";
  }
  // An empty image path reads as kOther, the same as a hidden one.
  if (hidePath_.count(processId) != 0 || found->second.imagePath.empty()) {
    SetError(error, ProcessError::kOther);
    return "";
  }
  return found->second.imagePath;
}

bool FakeProcesses::Terminate(uint32_t processId, ProcessError* error) {
  SetError(error, ProcessError::kNone);
  if (processes_.count(processId) == 0) {
    SetError(error, ProcessError::kGone);
    return false;
  }
  if (denyAccess_.count(processId) != 0 || denyTerminate_.count(processId) != 0) {
    SetError(error, ProcessError::kAccessDenied);
    return false;
  }
  processes_.erase(processId);
  order_.erase(std::find(order_.begin(), order_.end(), processId));
  terminated_.push_back(processId);
  return true;
}

std::string FakeProcesses::ProgramOf(std::string_view commandLine) const {
  while (!commandLine.empty() && commandLine.front() == ' ') commandLine.remove_prefix(1);
  if (!commandLine.empty() && commandLine.front() == '"') {
    const size_t close = commandLine.find('"', 1);
    // Takes the text between the quotes, or the rest of the line when no closing quote follows:
    // "C:\a b.exe" -x gives C:\a b.exe.
    return std::string(commandLine.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
  }
  if (files_ == nullptr) return std::string(commandLine.substr(0, commandLine.find(' ')));
  // Tries ever longer prefixes ending at each space, then the whole line. For C:\Program
  // Files\a.exe -x with that file present, C:\Program fails and C:\Program Files\a.exe matches.
  for (size_t space = commandLine.find(' '); ; space = commandLine.find(' ', space + 1)) {
    const std::string_view candidate = commandLine.substr(0, space);
    if (files_->FileExists(candidate)) return std::string(candidate);
    if (space == std::string_view::npos) break;
  }
  // When nothing matched it falls back to the first word, which Start then rejects because that
  // file was already found missing.
  return std::string(commandLine.substr(0, commandLine.find(' ')));
}

bool FakeProcesses::Start(std::string_view commandLine, ProcessError* error, uint32_t* processId) {
  SetError(error, ProcessError::kNone);
  if (processId != nullptr) *processId = 0;
  // Recorded before any check, so failed starts also appear in StartedCommandLines.
  started_.emplace_back(commandLine);
  if (failStart_) {
    SetError(error, ProcessError::kOther);
    return false;
  }
  const std::string program = ProgramOf(commandLine);
  if (program.empty() || (files_ != nullptr && !files_->FileExists(program))) {
    SetError(error, ProcessError::kNotFound);
    return false;
  }
  // The new process's image path is the resolved program, not the whole command line.
  const uint32_t id = AddProcess(program);
  if (processId != nullptr) *processId = id;
  return true;
}

std::vector<std::string> FakeProcesses::RunningPaths() const {
  std::vector<std::string> paths;
  for (uint32_t id : order_) paths.push_back(processes_.at(id).imagePath);
  return paths;
}

}  // namespace veltrane
