// The page layout of a preview workspace: one rectangle per prepared page at the workspace's
// zoom, laid out in centred rows, with the lookups that painting, scrolling and the mouse use.
// Portable: no window is involved, so the host build tests it.
#pragma once

#include <vector>

#include "base/graphtypes.h"
#include "base/numbers.h"

// One laid-out page, in workspace pixels at the workspace's zoom. OffsetX is the left edge
// before right-to-left mirroring.
struct TfrxPageItem {
  int Height = 0;
  int Width = 0;
  int OffsetX = 0;
  int OffsetY = 0;
};

class TfrxPageList {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  const TfrxPageItem& Items(int index) const { return FItems[static_cast<size_t>(index)]; }
  void Clear();

  // Appends a page of AWidth x AHeight page pixels scaled by `zoom`; its place comes with
  // CalcBounds.
  void AddPage(int width, int height, Extended zoom);
  // Rows from y = 10, 10 pixels apart, each centred in `clientWidth` with at least 10 pixels on
  // its left; a page wider than the client still gets a row of its own.
  void CalcBounds(int clientWidth);
  // The page at a layout position, or -1 above the first row. With offsetX = 0 (a scroll
  // position) a page counts once its top is within a fifth of its height below offsetY; with
  // offsetX given (a pointer) the page whose rectangle holds the point, looked for among the 41
  // pages around the row found.
  int FindPage(int offsetY, int offsetX = 0) const;
  // The page's rectangle, mirrored in `clientWidth` for right-to-left; an index outside the
  // list gives a centred A4 page at `scale`.
  TRect GetPageBounds(int index, int clientWidth, bool rightToLeft, Extended scale) const;
  // (widest row with its gaps, bottom of the last page); (0, 0) when empty.
  TPoint GetMaxBounds() const;

 private:
  std::vector<TfrxPageItem> FItems;
  int FMaxWidth = 0;
};
