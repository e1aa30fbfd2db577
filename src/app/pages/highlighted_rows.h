// The row-colour rule of the programs page and the add-ons page: a row whose
// status names a threat is painted grey.
#pragma once

#include <string_view>

#include "platform/ui.h"

namespace veltrane {

// The background of a highlighted row of programsLV and badoList
// (0x00BBGGRR); the lists' own background is 0x757575.
inline constexpr unsigned kHighlightedRowColour = 0x808080;

// A row is painted grey when its "Status" text contains "ADW." or "Riskware"
// (case-sensitive).
bool IsHighlightedStatus(std::string_view status);
// The same rule for a row of either list: the "Status" column is sub-item 3
// of both; a row without it keeps the list's colours.
bool IsHighlightedRow(ListViewPort& list, int row);

}  // namespace veltrane
