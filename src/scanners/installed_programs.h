// The installed programs: the machine-wide uninstall entries, kept in
// ProgramList (the programs page in app/pages shows them). Programs are not
// detections: nothing here touches FoundList, List1, ScanLog or the counters.
#pragma once

#include <string_view>

#include "engine/app_context.h"
#include "platform/registry.h"

namespace veltrane {

// The two uninstall keys below HKEY_LOCAL_MACHINE, read in this order: the
// 32-bit programs' key in the 32-bit view, then the plain key in the 64-bit
// view, so a 32-bit build lists 64-bit programs too.
inline constexpr std::string_view kUninstallKeyWow64 =
    "SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
inline constexpr std::string_view kUninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// Adds the programs below basePath to ProgramList (which it does not
// clear). A key without a DisplayName, or one whose name is already listed
// (ignoring case), is passed over. With honourAbort the walk stops when
// AbortRequested is set; a page refresh outside a scan passes false, so a
// flag left over from an aborted scan does not empty the page.
void ReadUninstallKey(AppContext& context, RegistryRoot root, std::string_view basePath, RegistryView view,
                      bool honourAbort);

}  // namespace veltrane
