/*
 * Checks IsRecent and DayNumber. IsRecent takes a file's write time and a first-seen date text and
 * tells whether either falls within the last ten calendar days. DayNumber counts days from 1
 * January 1970.
 */
#include "tools/recent_rows.h"

#include <gtest/gtest.h>

#include "platform/fake/platform_fake.h"

namespace veltrane {
namespace {

TEST(RecentRowsTest, FileDatesCountInCalendarDaysAcrossMonthAndYearEnds) {
  struct Case {
    LocalDateTime now;
    LocalDateTime written;
    bool recent;
  };
  // Hours do not count. 29 November at 23:00 is ten days before 9 December at 12:00 and still
  // recent, while 28 November is eleven days back. 30 December 2026 to 3 January 2027 is four
  // days.
  const Case cases[] = {
      {{2026, 12, 9, 12, 0, 0}, {2026, 12, 9, 1, 0, 0}, true},
      {{2026, 12, 9, 12, 0, 0}, {2026, 11, 29, 23, 0, 0}, true},   // ten days, the month before
      {{2026, 12, 9, 12, 0, 0}, {2026, 11, 28, 23, 0, 0}, false},  // eleven days
      {{2027, 1, 3, 12, 0, 0}, {2026, 12, 30, 8, 0, 0}, true},     // over the year's end
      {{2026, 12, 9, 12, 0, 0}, {2026, 12, 10, 8, 0, 0}, false},   // in the future
      {{2026, 12, 9, 12, 0, 0}, {2025, 12, 9, 8, 0, 0}, false},    // a year ago, same day
  };
  for (const Case& c : cases) {
    FakePlatform fake;
    fake.clock.SetNow(c.now);
    fake.files.AddFile("C:\\App\\a.exe", "MZ", FakeClock::ToFileTime(c.written));
    EXPECT_EQ(IsRecent(fake.platform(), "C:\\App\\a.exe", ""), c.recent)
        << c.written.year << "-" << c.written.month << "-" << c.written.day;
  }
}

TEST(RecentRowsTest, FirstSeenDatesAreReadInTheLocalesOwnFormat) {
  FakePlatform fake;
  fake.clock.SetNow({2026, 1, 4, 12, 0, 0});
  fake.files.AddFile("C:\\App\\old.exe", "MZ", FakeClock::ToFileTime({2020, 1, 1, 0, 0, 0}));
  fake.clock.SetShortDatePattern("M/d/yyyy");
  // With now at 4 January 2026, 28 December 2025 is seven days back and 24 December is eleven.
  EXPECT_TRUE(IsRecent(fake.platform(), "C:\\App\\old.exe", "12/28/2025"));
  EXPECT_FALSE(IsRecent(fake.platform(), "C:\\App\\old.exe", "12/24/2025"));
  EXPECT_FALSE(IsRecent(fake.platform(), "C:\\App\\old.exe", "28.12.2025"));  // another locale's text
  EXPECT_FALSE(IsRecent(fake.platform(), "C:\\App\\old.exe", ""));
  // A missing file leaves the first-seen date to decide.
  EXPECT_TRUE(IsRecent(fake.platform(), "C:\\Missing\\gone.exe", "1/4/2026"));
  fake.clock.SetShortDatePattern("yyyy-MM-dd");
  EXPECT_TRUE(IsRecent(fake.platform(), "", "2025-12-25"));
}

TEST(RecentRowsTest, DayNumbersAreCalendarDays) {
  EXPECT_EQ(DayNumber(1970, 1, 1), 0);
  // 2000 is divisible by 400 and has a 29 February; 2100 is divisible by 100 only and has none.
  EXPECT_EQ(DayNumber(2000, 3, 1) - DayNumber(2000, 2, 28), 2);  // a leap year
  EXPECT_EQ(DayNumber(2100, 3, 1) - DayNumber(2100, 2, 28), 1);  // not one
}

}  // namespace
}  // namespace veltrane
