// Puts back what a clean's backup holds: the registry entries of its .reg
// file (through the registry seam) and the copied add-on files. An entry
// that exists again is never overwritten; the output says so. A value that
// the clean rewrote is put back only while it still holds what the clean
// wrote there.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "platform/file_system.h"
#include "platform/registry.h"

namespace veltrane {

struct RestoreOutcome {
  // One line per entry: "Restored: ...", "Not restored, it exists again: ..."
  // or "Cannot restore: ...".
  std::vector<std::string> lines;
  int restored = 0;
  int existing = 0;  // left alone: they exist again
  int failed = 0;
};

// Restores the backup whose .reg file is regFilePath (its file copies lie
// beside it). An error when the file cannot be read or is not a registry
// file: then nothing is restored.
Result<RestoreOutcome> RestoreBackup(Registry& registry, FileSystem& files, std::string_view regFilePath);

struct BackupListEntry {
  std::string path;  // the .reg file
  std::string name;  // its file name
  FileTime lastWrite;
};

// The backups (.reg files) in the folder, newest first.
std::vector<BackupListEntry> ListBackups(FileSystem& files, std::string_view backupsFolder);

// The backup that target names: "latest" (the newest), a file name in the
// folder (".reg" may be left off) or a full path.
Result<std::string> FindBackup(FileSystem& files, std::string_view backupsFolder, std::string_view target);

}  // namespace veltrane
