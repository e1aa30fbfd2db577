// Until the removal routines exist this clean removes nothing, and says so:
// every ticked object is reported as not cleaned.
#include "app/clean_run.h"

#include <string>

#include "engine/constants.h"
#include "engine/finding_codec.h"
#include "engine/scan_log.h"

namespace veltrane {
namespace {

bool IsTicked(ListViewPort& list, int row) {
  return row >= 0 && row < list.RowCount() && list.IsChecked(row);
}

// Marks a ticked finding's row as not cleaned; returns whether it was ticked.
bool ReportNotCleaned(AppContext& context, const Finding& finding) {
  ListViewPort& list = context.view.list1;
  if (!IsTicked(list, finding.row)) return false;
  list.SetCaption(finding.row, "Error");
  AddProgressLine(context, ": " + FindingObjectText(finding) + "--> Err");
  return true;
}

}  // namespace

CleanResult RunClean(AppContext& context) {
  EngineState& state = context.state;
  MainView& view = context.view;
  const bool outerClean = state.cleanRunning;
  state.cleanRunning = true;
  AddProgressLine(context, ": Cleaning please wait...");
  view.label7.SetText("Cleaning...");
  state.abortRequested = false;
  CleanResult result;

  for (int i = 0; i < state.foundFolders.Count(); ++i) {
    if (ReportNotCleaned(context, state.foundFolders[i])) ++result.failed;
  }
  // By index: the messages let run between findings may touch the list.
  for (int i = 0; i < state.foundList.Count(); ++i) {
    view.pump.ProcessPendingMessages();
    if (state.abortRequested || i >= state.foundList.Count()) {
      for (int left = i; left < state.foundList.Count(); ++left) {
        if (IsTicked(view.list1, state.foundList[left].row)) ++result.notReached;
      }
      break;
    }
    if (ReportNotCleaned(context, state.foundList[i])) ++result.failed;
  }

  if (result.failed == 0) {
    view.messageBox.Show("Done..", kApplicationTitle, MessageBoxButtons::kOk, MessageBoxIcon::kInformation);
  } else {
    view.messageBox.Show("Done, Cannot clean some object(s)", kApplicationTitle, MessageBoxButtons::kOk,
                         MessageBoxIcon::kError);
  }
  view.sb1.SetText("Done..");
  Result<std::string> saved = SaveAndOpenLog(context);
  if (saved) {
    result.logPath = saved.value();
  } else {
    result.status = Error{saved.error()};
  }
  state.cleanRunning = outerClean;
  return result;
}

}  // namespace veltrane
