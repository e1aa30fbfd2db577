// The task manager page: its refresh, End Task and the recent-row rule.
#pragma once

#include "engine/app_context.h"

namespace veltrane {

inline constexpr const char* kEndTaskQuestion = "Do you wish to terminate selected task(s)?";
inline constexpr const char* kEndTaskQuestionCaption = "Question";
// The legend's colour, which recent rows are painted in: the system colour
// COLOR_3DLIGHT (cl3DLight), by its GetSysColor index.
inline constexpr int kRecentTaskRowSystemColour = 22;

// The Refresh button (Panel11), also run when the page is opened and after
// End Task: rebuilds the running programs' rows with their first-seen
// dates and the count caption. A history that could not be read or saved is
// reported on the status line.
void RefreshTaskPage(AppContext& context);

// The End Task button (Panel10): after the question, ends the processes of
// every checked or selected row (by the row's program, see
// TerminateByImageName), then refreshes the page. What could not be ended,
// or was left running on purpose, is reported on the status line.
void EndTaskClick(AppContext& context);

// The rows to mark with the legend's colour: the program file was written,
// or first seen running, within the last ten days.
bool IsRecentTaskRow(AppContext& context, int row);

}  // namespace veltrane
