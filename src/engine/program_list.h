// ProgramList: the installed programs, sorted by display name ignoring case,
// duplicates (equal names ignoring case) dropped: the first program met
// under a name is kept. Row i of the programs page stands for entry i.
#pragma once

#include <string>
#include <vector>

#include "platform/registry.h"

namespace veltrane {

// One program's uninstall entry, with the values of its uninstall key.
struct InstalledProgram {
  std::string displayName;      // "DisplayName"
  std::string displayVersion;   // "DisplayVersion"
  std::string installLocation;  // "InstallLocation"
  std::string uninstallString;  // "UninstallString"
  std::string publisher;        // "Publisher"
  std::string keyPath;          // base path + "\" + subkey name
  std::string status;           // "Ok" or "ADW." + tag
  RegistryRoot root = RegistryRoot::kLocalMachine;
  // The registry view the key was read in, so forced uninstall deletes the
  // key it was read from.
  RegistryView view = RegistryView::kDefault;
};

class ProgramList {
 public:
  // Adds in sorted position; returns false (and adds nothing) when a program
  // of the same name, ignoring case, is already listed.
  bool Add(InstalledProgram program);
  void Clear() { programs_.clear(); }
  int Count() const { return static_cast<int>(programs_.size()); }
  const InstalledProgram& operator[](int index) const { return programs_[static_cast<size_t>(index)]; }
  auto begin() const { return programs_.begin(); }
  auto end() const { return programs_.end(); }

 private:
  std::vector<InstalledProgram> programs_;
};

}  // namespace veltrane
