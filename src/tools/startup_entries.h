// The startup page's logic: the string values of the startup locations of
// "RegBase.rgk", each resolved to the file it starts, and their history
// "regk.dat" (in the settings folder).
//
// A current entry's line: "<file name>=;<folder>;<root code>;<key path>;
// <value name>;str;<value data>;"; a history line adds "<date>;" (empty on
// the first refresh). The lines are for display and the history; deleting
// takes its target from the typed entry of the same row.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "base/string_list.h"
#include "engine/startup_entry.h"
#include "platform/platform.h"

namespace veltrane {

inline constexpr const char* kStartupHistoryFileName = "regk.dat";

// The file that a startup command starts: lower case, the tokens
// "%systemroot%", "%systemdir%", "%windir%" and "%winroot%" replaced by the
// Windows folder, quotes removed; tried below the system folder, below the
// Windows folder and as it is; then, from its drive letter on, cut one
// character at a time from the end until an existing file remains. "" when
// none does.
std::string ResolveStartupPath(Platform& platform, std::string_view text);

struct StartupRefreshOutcome {
  // False when "RegBase.rgk" could not be read: nothing listed, nothing saved.
  bool locationsRead = false;
  // False when a count or code line was not a number: the entries before it
  // are listed, "regk.dat" is not written.
  bool locationsComplete = false;
  // The error when "regk.dat" could not be read (it is then left as it was)
  // or saved; ok otherwise.
  Status history;
};

// Rebuilds current from the startup locations and appends each entry's line
// with today's date (or "" on the first refresh) to history, loaded from
// and saved to "regk.dat" in settingsFolder (ending with "\"; "" keeps the
// history in memory only).
StartupRefreshOutcome RefreshStartupEntries(Platform& platform, std::string_view settingsFolder,
                                            StartupEntries& current, StringList& history);

// The date (field 7) of the first history line, in its sorted order, whose
// name part equals fileName ignoring case; "" when none.
std::string StartupEntryDate(const StringList& history, std::string_view fileName);

// Deletes the entry's value, and only it: an empty value name deletes the
// key's default value, never the key. False when it could not be deleted.
bool DeleteStartupValue(Platform& platform, const StartupEntry& entry);

}  // namespace veltrane
