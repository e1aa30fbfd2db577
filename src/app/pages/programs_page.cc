#include "app/pages/programs_page.h"

#include <string>
#include <vector>

#include "app/constants.h"
#include "removal/program_uninstall.h"
#include "scanners/installed_programs.h"

namespace veltrane {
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
