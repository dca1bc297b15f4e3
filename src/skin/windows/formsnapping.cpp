// Where a dragged form snaps.
#include "skin/windows/formsnapping.h"

namespace {

// v's distance past edge when it lies within the buffer of it, else 0.
std::int32_t NearEdge(std::int32_t v, std::int32_t edge, std::int32_t buffer) {
  // Example with edge 100 and buffer 10: v 95 gives -5, v 108 gives 8, v 111 gives 0. A v exactly
  // on the edge also gives 0, the same as no edge near.
  return edge - buffer <= v && v <= edge + buffer ? v - edge : 0;
}

}  // namespace

TRect WidenedRect(const TRect& r, const TRect& m) {
  return TRect{r.Left - m.Left, r.Top - m.Top, r.Right + m.Right, r.Bottom + m.Bottom};
}

TRect NarrowedRect(const TRect& r, const TRect& m) {
  return TRect{r.Left + m.Left, r.Top + m.Top, r.Right - m.Right, r.Bottom - m.Bottom};
}

TPoint SnapOffsets(const TRect& area, const TRect& formRect, std::int32_t x, std::int32_t y, std::int32_t buffer) {
  // The near edges are tested with the top-left corner. The far edges are tried only when that
  // gave 0, with the form's size added. Example: area.Right 1000, a form 200 wide and x 795 give
  // 995 - 1000 = -5.
  TPoint d{NearEdge(x, area.Left, buffer), NearEdge(y, area.Top, buffer)};
  if (d.X == 0) d.X = NearEdge(x + formRect.Right - formRect.Left, area.Right, buffer);
  if (d.Y == 0) d.Y = NearEdge(y + formRect.Bottom - formRect.Top, area.Bottom, buffer);
  return d;
}

bool SnapAgainstForm(TPoint& d, const TRect& other, const TRect& workArea, const TRect& formRect,
                     const TRect& margins, std::int32_t x, std::int32_t y, std::int32_t buffer) {
  // Each strip runs from one side of the other form out to the work area's edge, within the other
  // form's span on the other axis.
  const struct {
    TRect Strip;
    bool Across;  // overlaps it vertically (left and right strips) or horizontally
  } strips[] = {
      {TRect{workArea.Left, other.Top, other.Left, other.Bottom}, true},
      {TRect{other.Left, workArea.Top, other.Right, other.Top}, false},
      {TRect{other.Right, other.Top, workArea.Right, other.Bottom}, true},
      {TRect{other.Left, other.Bottom, other.Right, workArea.Bottom}, false},
  };
  for (const auto& [strip, vertical] : strips) {
    // Once both axes have an offset the rest is skipped, so earlier strips win.
    if (d.X != 0 && d.Y != 0) break;
    const TRect area = NarrowedRect(strip, margins);
    // A strip beside the other form counts only while the form's vertical span meets it. A strip
    // above or below counts only while the horizontal span meets it.
    const bool counts = vertical ? formRect.Top <= area.Bottom && formRect.Bottom >= area.Top
                                 : formRect.Right >= area.Left && formRect.Left <= area.Right;
    if (!counts) continue;
    const TPoint s = SnapOffsets(area, formRect, x, y, buffer);
    // Components already set, by an earlier strip or by the caller, are kept.
    if (d.X == 0) d.X = s.X;
    if (d.Y == 0) d.Y = s.Y;
  }
  return d.X != 0 && d.Y != 0;
}

bool RectsTouch(const TRect& m, const TRect& s) {
  // Only the opposite edges are compared for equality. Two rectangles far apart along the shared
  // line still count as touching.
  return s.Top == m.Bottom || s.Left == m.Right || m.Top == s.Bottom || m.Left == s.Right;
}
