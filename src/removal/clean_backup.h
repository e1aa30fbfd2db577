// The way back from a clean: before a registry key or value is deleted or
// its data rewritten, and before an add-on's file or folder is deleted, the
// clean saves it here. The tool pages' deletions (startup values, a forced
// uninstall, add-ons) are saved the same way. One backup per run, in the
// settings folder's "Backups" folder: a .reg file that the registry editor
// imports as it is (a double click in Explorer puts the entries back), and
// beside it a folder with copies of the files.
//
// Contract for the caller: each Save* returns false when the backup could
// not be written; the deletion or rewrite must then not happen and the
// object is reported as not cleaned. Saving something that does not exist
// (a key or value or file already gone) succeeds and writes nothing. Nothing
// throws.
//
// In a clean: one CleanBackup per run, Begin() at its start; SaveKeyTree
// before a key tree is deleted, SaveValue before a value is deleted,
// SaveValueBeforeRewrite before a value's data is cut back, SaveFile or
// SaveFolder before an add-on's file or folder goes. At the end, when
// FilePath() is not empty, the log gets the line
// time + ": " + BackupLogText(FilePath()).
#pragma once

#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "removal/reg_file_writer.h"

namespace veltrane {

// The settings folder's folder of backups.
inline constexpr std::string_view kBackupsFolderName = "Backups";

// What a backup's name starts with: the run that made it.
inline constexpr std::string_view kCleanBackupName = "Clean";
inline constexpr std::string_view kStartupBackupName = "Startup";
inline constexpr std::string_view kUninstallBackupName = "Uninstall";
inline constexpr std::string_view kAddonsBackupName = "Add-ons";

// The comment lines that tie a backup's file copies and rewritten values to
// the .reg file (the registry editor skips them).
inline constexpr std::string_view kFileCopyComment = "file ";
inline constexpr std::string_view kFolderCopyComment = "folder ";
inline constexpr std::string_view kSavedAsComment = " saved as ";
inline constexpr std::string_view kRewrittenComment = "rewritten by the clean as ";

class CleanBackup {
 public:
  // backupsFolder: the settings folder + "Backups" (with or without the
  // final backslash); created with the first save.
  CleanBackup(Registry& registry, FileSystem& files, Clock& clock, std::string backupsFolder);

  // Names this run's backup after what it is for and the clock
  // ("Clean 2026-12-13 04-05-16.reg", with " (2)" and so on when that name
  // is taken). Nothing is written until the first save. A second Begin
  // starts a new backup.
  void Begin(std::string_view action = kCleanBackupName);

  // The key with its values and everything below it, as it is in the view.
  bool SaveKeyTree(RegistryRoot root, RegistryView view, std::string_view path);
  // One value (name "" is the default value), under its key's line.
  bool SaveValue(RegistryRoot root, RegistryView view, std::string_view path, std::string_view name);
  // One value whose data the clean is about to replace with newText
  // (REG_SZ): the restore puts the old data back only while the value still
  // holds newText.
  bool SaveValueBeforeRewrite(RegistryRoot root, RegistryView view, std::string_view path,
                              std::string_view name, std::string_view newText);
  // A copy of the file, or of the folder with everything in it (reparse
  // points are not followed).
  bool SaveFile(std::string_view path);
  bool SaveFolder(std::string_view path);

  // The backup's .reg file once something was saved, "" before.
  std::string FilePath() const { return saved_ ? regPath_ : std::string(); }

 private:
  bool SaveValueWithNote(RegistryRoot root, RegistryView view, std::string_view path, std::string_view name,
                         const std::string* newText);
  bool WriteKeyTree(RegistryRoot root, RegistryView view, const std::string& path, int depth);
  // The copy's folder for the next file or folder: "<name> files\<n>".
  std::string NextCopyFolder(std::string* relative);
  bool EnsureFolder(const std::string& folder);
  // Writes the whole .reg file; on failure the text goes back to before.
  bool Flush(std::string textBefore);

  Registry& registry_;
  FileSystem& files_;
  Clock& clock_;
  std::string folder_;   // ends with a backslash
  std::string stem_;     // "Clean 2026-12-13 04-05-16"
  std::string regPath_;  // folder_ + stem_ + ".reg"
  RegFileWriter writer_;
  int copies_ = 0;
  bool saved_ = false;
};

// A run's backup in the settings folder's "Backups", begun for action
// (kCleanBackupName, ...). Without a settings folder every save fails, and
// so nothing is deleted.
CleanBackup BeginBackup(Platform& platform, std::string_view action);

// The clean log's line (after the time and ": ") naming the backup.
std::string BackupLogText(std::string_view regFilePath);

}  // namespace veltrane
