/*
 * Runs the startup page: a refresh that rereads the startup values and their history into state
 * and the list, the Delete Values action, and the recent-row rule. Row i shows entries[i] and
 * lines[i] of the last refresh. Delete Values and IsRecentStartupRow read that same state by row
 * index. Only the first problem met reaches the status line.
 */
#include "app/pages/startup_page.h"

#include <string>
#include <vector>

#include "engine/constants.h"
#include "engine/folders.h"
#include "removal/clean_backup.h"
#include "tools/recent_rows.h"
#include "tools/startup_entries.h"
#include "tools/startup_locations.h"

namespace veltrane {
namespace {

// The text before the first '=', or the whole line when there is none. Example: "Foo=C:\x.exe"
// gives "Foo".
std::string NamePart(const std::string& line) { return line.substr(0, line.find('=')); }

}  // namespace

void RefreshStartupPage(AppContext& context) {
  std::string problem;
  std::string settings;
  // Without a settings folder the refresh still runs with "", and that reason outranks every later
  // problem.
  if (Result<std::string> folder = SettingsFolder(context.platform)) {
    settings = folder.value();
  } else {
    problem = folder.error();
  }
  StartupEntries& current = context.state.currentStartup;
  const StartupRefreshOutcome outcome =
      RefreshStartupEntries(context.platform, settings, current, context.state.startupHistory);
  // The order of this chain sets precedence: an unreadable locations file first, then a damaged
  // one, then the history's own error.
  if (problem.empty() && !outcome.locationsRead) {
    problem = "Cannot read file \"" + StartupLocationsPath(context.platform.system) + "\".";
  } else if (problem.empty() && !outcome.locationsComplete) {
    problem = "The startup locations file \"" + StartupLocationsPath(context.platform.system) +
              "\" is damaged; the history was not saved.";
  } else if (problem.empty() && !outcome.history.ok()) {
    problem = outcome.history.error();
  }

  ListViewPort& rows = context.view.startupList;
  rows.BeginUpdate();
  rows.Clear();
  for (int i = 0; i < current.lines.Count(); ++i) {
    // Row i shows entries[i]'s path and the date that the history records for the name part of
    // lines[i].
    const int row = rows.AddRow(current.entries[static_cast<size_t>(i)].path);
    rows.SetSubItem(row, 1, StartupEntryDate(context.state.startupHistory, NamePart(current.lines[i])));
  }
  rows.EndUpdate();
  context.view.startupCountLabel.SetText("Startup Files (" + std::to_string(current.lines.Count()) + ")");
  context.view.statusBar.SetText(problem.empty() ? std::string(kApplicationTitle) : problem);
}

void DeleteValuesClick(AppContext& context) {
  ListViewPort& rows = context.view.startupList;
  const StartupEntries& current = context.state.currentStartup;
  // One flag per row; selections outside the list are ignored.
  std::vector<bool> picked(static_cast<size_t>(rows.RowCount()), false);
  for (int row : rows.SelectedRows()) {
    if (row >= 0 && row < rows.RowCount()) picked[static_cast<size_t>(row)] = true;
  }
  // Each picked row's value once, also when it is both checked and selected.
  std::vector<StartupEntry> targets;
  // Bounded by both the rows and the entries, so rows beyond the last refresh's entries are never
  // deleted.
  for (int row = 0; row < rows.RowCount() && row < static_cast<int>(current.entries.size()); ++row) {
    if (picked[static_cast<size_t>(row)] || rows.IsChecked(row)) targets.push_back(current.entries[static_cast<size_t>(row)]);
  }
  // Each value is saved to a backup first ("Backups\Startup <date time>.reg",
  // which `restore` puts back); one whose backup cannot be written stays.
  CleanBackup backup = BeginBackup(context.platform, kStartupBackupName);
  int failed = 0;
  for (const StartupEntry& entry : targets) {
    // The || skips the delete when the backup fails, and that value counts as failed just like a
    // failed delete.
    if (!backup.SaveValue(entry.root, kStartupView, entry.keyPath, entry.valueName) ||
        !DeleteStartupValue(context.platform, entry)) {
      ++failed;
    }
  }
  // The refresh rewrites the status line, so the failure count goes after it. Example: two
  // failures show "2 value(s) could not be deleted.".
  RefreshStartupPage(context);
  if (failed > 0) context.view.statusBar.SetText(std::to_string(failed) + " value(s) could not be deleted.");
}

bool IsRecentStartupRow(AppContext& context, int row) {
  const StartupEntries& current = context.state.currentStartup;
  // Rows outside the entries of the last refresh are never recent.
  if (row < 0 || row >= static_cast<int>(current.entries.size())) return false;
  const std::string date = StartupEntryDate(context.state.startupHistory, NamePart(current.lines[row]));
  return IsRecent(context.platform, current.entries[static_cast<size_t>(row)].path, date);
}

}  // namespace veltrane
