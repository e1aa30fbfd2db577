/*
 * Rebuilds the programs page. ProgramList is cleared and refilled from the 32-bit and 64-bit
 * uninstall keys, then each program becomes a row.
 */
#include "app/pages/programs_page.h"

#include <string>

#include "engine/constants.h"
#include "scanners/installed_programs.h"

namespace veltrane {

void RefreshPrograms(AppContext& context) {
  context.state.programList.Clear();
  ReadUninstallKey(context, RegistryRoot::kLocalMachine, kUninstallKeyWow64, RegistryView::k32, false);
  ReadUninstallKey(context, RegistryRoot::kLocalMachine, kUninstallKey, RegistryView::k64, false);

  ListViewPort& rows = context.view.programsLV;
  // The update bracket keeps the list from repainting once per added row.
  rows.BeginUpdate();
  rows.Clear();
  for (const TMyPUninstall& program : context.state.programList) {
    // Programs without a display name get no row, yet the caption below counts all of ProgramList.
    // The number shown can therefore exceed the rows.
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

}  // namespace veltrane
