/*
 * Tests which package statuses grey a row and which column IsHighlightedRow reads them from.
 * Statuses match only in their exact case; a row is judged by its column 3 alone.
 */
#include "app/pages/highlighted_rows.h"

#include <gtest/gtest.h>

#include "platform/fake/ui_fake.h"

namespace veltrane {
namespace {

TEST(RowHighlightTest, GreyForAdwareAndRiskwareStatusOnly) {
  struct Case {
    const char* status;
    bool highlighted;
  };
  const Case cases[] = {
      {"ADW.toolbar", true}, {"Riskware", true},      {"ADW.MyToolbar", true}, {"Ok", false},
      {"adw.toolbar", false}, {"RISKWARE", false},    {"MAL.MyToolbar", false}, {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsHighlightedStatus(c.status), c.highlighted) << c.status;
  }

  FakeListView list;
  const int full = list.AddRow("Bad Tool");
  list.SetSubItem(full, 1, "Publisher");
  list.SetSubItem(full, 2, "ADW.in-version-column");
  list.SetSubItem(full, 3, "ADW.toolbar");
  // This row has "Riskware" only in column 2 and nothing in column 3, so it is not highlighted.
  const int shortRow = list.AddRow("No status");
  list.SetSubItem(shortRow, 2, "Riskware");
  EXPECT_TRUE(IsHighlightedRow(list, full));
  EXPECT_FALSE(IsHighlightedRow(list, shortRow));
}

}  // namespace
}  // namespace veltrane
