// The one codec of found objects: every text made from a Finding, Addon or
// Shortcut (the program's records, the log lines, the rows) comes from here,
// and EncodeFinding/DecodeFinding carry a finding as text without loss.
//
// Records (";"-ended fields; nothing escaped, as the program has always
// written them: their texts are for people and for the lists' order, never
// read back for a target):
//   folder  row;folderPath;caption;                            e.g. 11;C:\Program Files\SearchBarX;PUP.SearchBarX;
//   [r]     row;[r]code,keyPath->valueName;caption;view;;;
//   [rv]    row;[rv]code,keyPath->valueName->data;caption;view;;;
//   [rk]    row;[rk]code,keyPath;caption;view;;;
//   [addon] row;[addon]addonLine
// code: the RootCode; view: "32", "64", or "" for the default view.
// AddonList line: name + "=;" + browser + ";" + path + ";" + date + ";" + address + ";" + kind + ";",
// with ";" (and "=" in the name) left out of name and address.
// ShortcutMap line: targetName + "=;" + targetPath + ";" + linkPath + ";".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/findings.h"

namespace veltrane {

// Field 1 of a finding's record: the object as the record names it.
std::string FindingObjectText(const Finding& finding);
// The log line's text after its time, beginning with ": ".
std::string FindingLogText(const Finding& finding);
// The row's location column (sub-item 1).
std::string FindingLocation(const Finding& finding);

// The view field of a registry record: "32", "64", or "".
std::string_view RegistryViewField(RegistryView view);

// The AddonList line's name part (the name without ";" and "=").
std::string AddonLineName(const Addon& addon);

// A finding as one line of ";"-ended fields in which "%", ";", CR and LF are
// written as "%25", "%3B", "%0D" and "%0A": DecodeFinding gives back an
// equal finding whatever its texts hold. nullopt for a line that is not such
// an encoding.
std::string EncodeFinding(const Finding& finding);
std::optional<Finding> DecodeFinding(std::string_view line);

}  // namespace veltrane
