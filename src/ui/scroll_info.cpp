/*
 * Skips SetScrollInfo when the bar already holds the range, and the page and position as the
 * system would clamp them, so repeated layouts do not redraw it.
 */
#include "ui/scroll_info.h"

#include <algorithm>

void SetScrollBarInfo(HWND window, int bar, const SCROLLINFO& wanted) {
  const int span = wanted.nMax - wanted.nMin + 1;
  const int page = std::min(static_cast<int>(wanted.nPage), span);
  // For a range of 0..99 with page 10, last is 90, so a wanted position of 95 is compared as 90.
  const int last = std::max(wanted.nMin, wanted.nMax - std::max(page - 1, 0));
  const int pos = std::clamp(wanted.nPos, wanted.nMin, last);
  SCROLLINFO held{};
  held.cbSize = sizeof held;
  held.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  if (::GetScrollInfo(window, bar, &held) && held.nMin == wanted.nMin && held.nMax == wanted.nMax &&
      static_cast<int>(held.nPage) == page && held.nPos == pos)
    return;
  ::SetScrollInfo(window, bar, &wanted, TRUE);
}
