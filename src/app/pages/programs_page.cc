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

  ListViewPort& rows = context.view.programsList;
  rows.BeginUpdate();
  rows.Clear();
  for (const InstalledProgram& program : context.state.programList) {
    if (program.displayName.empty()) continue;
    const int row = rows.AddRow(program.displayName);
    rows.SetSubItem(row, 1, program.publisher);
    rows.SetSubItem(row, 2, program.displayVersion);
    rows.SetSubItem(row, 3, program.status);
  }
  rows.EndUpdate();

  context.view.programsTitleLabel.SetText("Programs And Features (" +
                                          std::to_string(context.state.programList.Count()) + ")");
  context.view.statusBar.SetText(kApplicationTitle);
}

namespace {

// The program of the first selected row, or nullptr.
const InstalledProgram* SelectedProgram(AppContext& context) {
  const std::vector<int> selected = context.view.programsList.SelectedRows();
  if (selected.empty()) return nullptr;
  const int row = selected.front();
  if (row < 0 || row >= context.state.programList.Count()) return nullptr;
  return &context.state.programList[row];
}

}  // namespace

void UninstallClick(AppContext& context) {
  if (const InstalledProgram* program = SelectedProgram(context)) {
    (void)UninstallProgram(context.platform.processes, *program);
  }
}

void ForceUninstallClick(AppContext& context) {
  if (context.view.messageBox.Show(kForceUninstallQuestion, kApplicationTitle, MessageBoxButtons::kYesNo,
                                   MessageBoxIcon::kQuestion) != MessageBoxAnswer::kYes) {
    return;
  }
  const InstalledProgram* selected = SelectedProgram(context);
  if (selected == nullptr) return;
  const InstalledProgram program = *selected;  // the refresh below rebuilds the list
  const ForceUninstallOutcome outcome = ForceUninstallProgram(context, program);
  if (!outcome.hadInstallLocation) return;
  RefreshPrograms(context);
  context.view.statusBar.SetText(ForceUninstallStatus(outcome));
}

}  // namespace veltrane
