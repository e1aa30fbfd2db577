// Reads the targets of a clean out of the scan's found-object records.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "removal/addon_removal.h"
#include "removal/registry_entry.h"

namespace veltrane {

// The row of field 0; -1 when it is not a number.
int FoundRecordRow(std::string_view record);

struct FolderFinding {
  int row = -1;
  std::string path;  // "" when the record cannot be read
};

// A FoundFolders record: row + ";" + path + ";PUP." + the folder's name + ";".
// The path may hold ";": it is the one whose name the caption repeats.
std::optional<FolderFinding> FolderFindingOfRecord(std::string_view record);

struct RegistryFinding {
  std::string displayName;
  RegistryEntry entry;
};

// A "[r]", "[rk]" or "[rv]" record of FoundList; nullopt for any other.
std::optional<RegistryFinding> RegistryFindingOfRecord(std::string_view record);

// An "[addon]" record of FoundList (row + ";[addon]" + an AddonList line);
// nullopt for any other. A record whose add-on line cannot be read gives an
// add-on without a path, which no removal takes.
std::optional<AddonTarget> AddonOfFoundRecord(std::string_view record);

}  // namespace veltrane
