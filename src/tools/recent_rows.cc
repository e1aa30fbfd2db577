#include "tools/recent_rows.h"

#include <optional>

namespace veltrane {
namespace {

// The calendar date that lies dayNumber days after 1970-01-01.
LocalDateTime DateOfDayNumber(int64_t dayNumber) {
  // Inverse of DayNumber (H. Hinnant's civil_from_days).
  const int64_t z = dayNumber + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t dayOfEra = z - era * 146097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t mp = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  LocalDateTime date;
  date.year = year;
  date.month = month;
  date.day = day;
  return date;
}

}  // namespace

int64_t DayNumber(int year, int month, int day) {
  const int64_t y = month <= 2 ? year - 1 : year;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yearOfEra = y - era * 400;
  const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

bool IsRecent(Platform& platform, std::string_view path, std::string_view firstSeenDate, int days) {
  const LocalDateTime now = platform.clock.Now();
  const int64_t today = DayNumber(now.year, now.month, now.day);
  if (!path.empty()) {
    if (const std::optional<FileTime> written = platform.files.LastWriteTime(path)) {
      const LocalDateTime local = platform.clock.ToLocal(*written);
      const int64_t age = today - DayNumber(local.year, local.month, local.day);
      if (age >= 0 && age <= days) return true;
    }
  }
  if (firstSeenDate.empty()) return false;
  // The stored text is compared with the same format applied to each of the
  // days in question: no parsing of a locale's date format needed.
  for (int back = 0; back <= days; ++back) {
    if (platform.clock.FormatShortDate(DateOfDayNumber(today - back)) == firstSeenDate) return true;
  }
  return false;
}

}  // namespace veltrane
