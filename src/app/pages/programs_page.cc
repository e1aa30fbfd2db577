#include "app/pages/programs_page.h"

#include <string>

#include "engine/constants.h"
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

}  // namespace veltrane
