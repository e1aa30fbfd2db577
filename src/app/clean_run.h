// The clean run: removes the objects of the last scan whose list1 rows are
// still ticked, reports the outcome and saves and opens the log. Started by
// a Yes to the scan's removal offer and by the Uninstall button.
#pragma once

#include "app/run_result.h"
#include "engine/app_context.h"

namespace veltrane {

// Takes every target from the findings' typed fields. Returns the counts and
// the log's path, or the failure to save the log (the log is then not opened).
CleanResult RunClean(AppContext& context);

}  // namespace veltrane
