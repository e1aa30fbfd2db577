// The rule that marks recent rows on the tool pages: a row is recent when
// its file was last written, or its entry first seen, within the last ten
// days. Worked out on calendar dates, so it holds in every locale and across
// month and year ends.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace veltrane {

inline constexpr int kRecentDays = 10;

// Days since 1970-01-01 of a calendar date (proleptic Gregorian).
int64_t DayNumber(int year, int month, int day);

// True when the file at path was last written between today - days and
// today (local dates); otherwise, when firstSeenDate (a date in the user's
// short date format, as the history files hold it) is one of those days.
// A missing file falls back to the first-seen date; an empty or unreadable
// first-seen date is not recent.
bool IsRecent(Platform& platform, std::string_view path, std::string_view firstSeenDate, int days = kRecentDays);

}  // namespace veltrane
