#include "app/pages/programs_page.h"

#include <string>
#include <vector>

#include "engine/constants.h"
#include "removal/program_uninstall.h"
#include "scanners/installed_programs.h"

namespace veltrane {

void RefreshPrograms(AppContext& context) {
  context.state.programList.Clear();
  ReadUninstallKey(context, RegistryRoot::kLocalMachine, kUninstallKeyWow64, RegistryView::k32, false);
  ReadUninstallKey(context, RegistryRoot::kLocalMachine, kUninstallKey, RegistryView::k64, false);

  ListViewPort& rows = context.view.programsLV;
  rows.BeginUpdate();
  rows.Clear();
  for (const TMyPUninstall& program : context.state.programList) {
    if (program.DisplayName.empty()) continue;
    const int row = rows.AddRow(program.DisplayName);
    rows.SetSubItem(row, 1, program.Publisher);
    rows.SetSubItem(row, 2, program.DisplayVersion);
    rows.SetSubItem(row, 3, program.Status);
  }
  rows.EndUpdate();

  context.view.label84.SetText("Programs And Features (" + std::to_string(context.state.programList.Count()) +
                               ")");
  context.view.sb1.SetText(kApplicationTitle);
}

namespace {

// The program of the first selected row, or nullptr.
const TMyPUninstall* SelectedProgram(AppContext& context) {
  const std::vector<int> selected = context.view.programsLV.SelectedRows();
  if (selected.empty()) return nullptr;
  const int row = selected.front();
  if (row < 0 || row >= context.state.programList.Count()) return nullptr;
  return &context.state.programList[row];
}

}  // namespace

void UninstallClick(AppContext& context) {
  if (const TMyPUninstall* program = SelectedProgram(context)) {
    (void)UninstallProgram(context.platform.processes, *program);
  }
}

void ForceUninstallClick(AppContext& context) {
  if (context.view.messageBox.Show(kForceUninstallQuestion, kApplicationTitle, MessageBoxButtons::kYesNo,
                                   MessageBoxIcon::kQuestion) != MessageBoxAnswer::kYes) {
    return;
  }
  const TMyPUninstall* selected = SelectedProgram(context);
  if (selected == nullptr) return;
  const TMyPUninstall program = *selected;  // the refresh below rebuilds the list
  const ForceUninstallOutcome outcome = ForceUninstallProgram(context, program);
  if (!outcome.hadInstallLocation) return;
  RefreshPrograms(context);
  context.view.sb1.SetText(ForceUninstallStatus(outcome));
}

}  // namespace veltrane
