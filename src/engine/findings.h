// The found objects of a scan and the lists the scanners collect, as typed
// records. Removal takes its targets from these fields, never from the text
// lines or the rows, which the codec (engine/finding_codec.h) makes from
// them: a name or path may hold ";", "=", "->" or quotes, and read back from
// its text it would name another key, value, folder or file.
#pragma once

#include <string>

#include "engine/record_list.h"
#include "platform/registry.h"

namespace veltrane {

// A browser add-on as collected from its description file. AddonList keeps
// them in the order of their lines.
struct Addon {
  std::string name;     // as the description file gives it
  std::string browser;  // "Chrome" or "Firefox"
  // What removal takes away: Chrome, the extension's folder (the parent of
  // the version folder holding "manifest.json"; "" when the manifest has no
  // source address); Firefox, the add-on's ".xpi" file.
  std::string path;
  std::string date;     // the description file's date, short date format
  std::string address;  // the source address as the description file gives it
  std::string kind;     // "dir" (Chrome) or "file" (Firefox)

  bool operator==(const Addon&) const = default;
};

// A shell shortcut and the program file it points at.
struct Shortcut {
  std::string targetName;  // the target's file name, lower case
  std::string targetPath;  // lower case
  std::string linkPath;    // the shortcut file, as found

  bool operator==(const Shortcut&) const = default;
};

enum class FindingKind {
  kFolder,         // a folder: FoundFolders
  kRegistryValue,  // "[r]": a value whose name matched
  kRegistryData,   // "[rv]": a value whose string data matched
  kRegistryKey,    // "[rk]": a key whose name matched
  kAddon,          // "[addon]": a suspicious add-on
};

// One found object. Which fields are set depends on the kind.
struct Finding {
  FindingKind kind = FindingKind::kFolder;
  int row = -1;          // the list1 row that shows it
  std::string caption;   // that row's caption: "PUP." + tag or folder name; an add-on's status
  std::string tag;       // registry findings: the matched tag, lower case

  // Registry findings: the key (kRegistryKey: the key found; otherwise the
  // key holding the value) in its root and in the view it was read in.
  RegistryRoot root = RegistryRoot::kCurrentUser;
  RegistryView view = RegistryView::kDefault;
  std::string keyPath;
  std::string valueName;  // kRegistryValue, kRegistryData
  std::string valueData;  // kRegistryData: the data as it was read

  std::string folderPath;  // kFolder: the full path without a final "\"
  Addon addon;             // kAddon: the add-on (addon.path is what removal takes)

  bool operator==(const Finding&) const = default;
};

std::string FindingRecord(const Finding& finding);
std::string AddonLine(const Addon& addon);
std::string ShortcutLine(const Shortcut& shortcut);

// FoundFolders and FoundList: the findings in the order of their records.
using FindingList = RecordList<Finding, FindingRecord>;
// AddonList: sorted by line, duplicates dropped.
using AddonList = RecordList<Addon, AddonLine>;
// ShortcutMap: sorted by line, duplicates dropped.
using ShortcutMap = RecordList<Shortcut, ShortcutLine>;

}  // namespace veltrane
