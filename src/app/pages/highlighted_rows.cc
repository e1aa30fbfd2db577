/*
 * Decides from a row's status sub-item whether a programs-list or add-ons-list row is painted
 * grey.
 */
#include "app/pages/highlighted_rows.h"

namespace veltrane {
namespace {

constexpr int kStatusSubItem = 3;

}  // namespace

bool IsHighlightedStatus(std::string_view status) {
  return status.find("ADW.") != std::string_view::npos || status.find("Riskware") != std::string_view::npos;
}

bool IsHighlightedRow(ListViewPort& list, int row) {
  if (list.SubItemCount(row) < kStatusSubItem) return false;
  return IsHighlightedStatus(list.SubItem(row, kStatusSubItem));
}

}  // namespace veltrane
