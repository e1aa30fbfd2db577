// The startup entries page: its refresh, Delete Values and the recent-row
// rule.
#pragma once

#include "engine/app_context.h"

namespace veltrane {

// The legend's colour, which recent rows are painted in: the system colour
// COLOR_INFOBK (clInfoBk), by its GetSysColor index.
inline constexpr int kRecentStartupRowSystemColour = 24;

// The Refresh button (Panel14), also run when the page is opened and after
// Delete Values: one row per startup value (the resolved file, and the date
// its history gives), then the count caption. A location file or history
// that could not be read or saved is reported on the status line.
void RefreshStartupPage(AppContext& context);

// The Delete Values button (Panel13): deletes the value of every checked or
// selected row (only that value: a key's default value never takes its key
// along), then refreshes the page. Values that could not be deleted are
// reported on the status line.
void DeleteValuesClick(AppContext& context);

// The rows to mark with the legend's colour: the file was written, or the
// entry first recorded, within the last ten days.
bool IsRecentStartupRow(AppContext& context, int row);

}  // namespace veltrane
