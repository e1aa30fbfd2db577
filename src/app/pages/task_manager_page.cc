/*
 * Runs the task manager page: a refresh that records the running programs' paths and first-seen
 * dates, End Task, and the recent-row rule. Rows follow currentTasks, so row i is currentTasks[i]
 * of the last refresh. End Task first takes its paths from the rows, then refreshes the history.
 * It then ends each program's processes by image name and rebuilds the page. Finally it reports
 * the summed ended, failed and spared counts.
 */
#include "app/pages/task_manager_page.h"

#include <string>
#include <vector>

#include "engine/constants.h"
#include "engine/folders.h"
#include "tools/file_name.h"
#include "tools/process_termination.h"
#include "tools/recent_rows.h"
#include "tools/task_manager.h"

namespace veltrane {
namespace {

// The settings folder, or "" with the reason on the status line.
std::string SettingsFolderOrReport(AppContext& context, std::string* problem) {
  // On failure the reason goes to *problem, which must point to a string, and "" is returned.
  Result<std::string> folder = SettingsFolder(context.platform);
  if (folder) return folder.value();
  *problem = folder.error();
  return "";
}

}  // namespace

void RefreshTaskPage(AppContext& context) {
  std::string problem;
  // A missing settings folder still lets the refresh run with "", and its reason outranks the
  // history's error.
  const std::string settings = SettingsFolderOrReport(context, &problem);
  const TaskRefreshOutcome outcome =
      RefreshTaskHistory(context.platform, settings, context.state.currentTasks, context.state.taskHistory);
  if (problem.empty() && !outcome.history.ok()) problem = outcome.history.error();

  ListViewPort& rows = context.view.taskList;
  rows.BeginUpdate();
  rows.Clear();
  for (const std::string& path : context.state.currentTasks) {
    const int row = rows.AddRow(path);
    rows.SetSubItem(row, 1, FirstSeenDate(context.state.taskHistory, path));
  }
  rows.EndUpdate();
  context.view.taskCountLabel.SetText("Active tasks (" + std::to_string(context.state.currentTasks.Count()) + ")");
  context.view.statusBar.SetText(problem.empty() ? std::string(kApplicationTitle) : problem);
}

void EndTaskClick(AppContext& context) {
  if (context.view.messageBox.Show(kEndTaskQuestion, kEndTaskQuestionCaption, MessageBoxButtons::kYesNo,
                                   MessageBoxIcon::kQuestion) != MessageBoxAnswer::kYes) {
    return;
  }
  // The rows stand for the programs of the last refresh, in its order; they
  // are taken before the history is refreshed again.
  ListViewPort& rows = context.view.taskList;
  // One flag per row; selections outside the list are ignored.
  std::vector<bool> picked(static_cast<size_t>(rows.RowCount()), false);
  for (int row : rows.SelectedRows()) {
    if (row >= 0 && row < rows.RowCount()) picked[static_cast<size_t>(row)] = true;
  }
  std::vector<std::string> paths;
  // Bounded by both the rows and currentTasks, so a row beyond the last refresh's tasks is
  // skipped.
  for (int row = 0; row < rows.RowCount() && row < context.state.currentTasks.Count(); ++row) {
    if (picked[static_cast<size_t>(row)] || rows.IsChecked(row)) paths.push_back(context.state.currentTasks[row]);
  }

  std::string problem;
  const std::string settings = SettingsFolderOrReport(context, &problem);
  (void)RefreshTaskHistory(context.platform, settings, context.state.currentTasks, context.state.taskHistory);

  TerminateOutcome total;
  for (const std::string& path : paths) {
    // The file name part is the image name to match, and the full path is passed along with it.
    const TerminateOutcome outcome = TerminateByImageName(context.platform, FileNamePart(path), path);
    // Sums over all paths. Example: outcomes of {2 ended, 0 failed, 1 spared} and {1, 1, 0} give 3
    // ended, 1 failed, 1 spared.
    total.ended += outcome.ended;
    total.failed += outcome.failed;
    total.spared += outcome.spared;
  }
  RefreshTaskPage(context);
  // The status line is overwritten only when something failed or was spared; otherwise the
  // refresh's text stays. Example: 3 ended and 1 failed give "Ended 3 task(s). 1 could not be
  // ended.".
  if (total.failed > 0 || total.spared > 0) {
    // Appended piece by piece: GCC 12 at -O3 warns falsely about chains of +.
    std::string text = "Ended ";
    text += std::to_string(total.ended);
    text += " task(s).";
    if (total.failed > 0) {
      text += ' ';
      text += std::to_string(total.failed);
      text += " could not be ended.";
    }
    if (total.spared > 0) {
      text += ' ';
      text += std::to_string(total.spared);
      text += " left running: Windows programs or Veltrane itself.";
    }
    context.view.statusBar.SetText(text);
  }
}

bool IsRecentTaskRow(AppContext& context, int row) {
  // Rows outside currentTasks of the last refresh are never recent.
  if (row < 0 || row >= context.state.currentTasks.Count()) return false;
  const std::string& path = context.state.currentTasks[row];
  return IsRecent(context.platform, path, FirstSeenDate(context.state.taskHistory, path));
}

}  // namespace veltrane
