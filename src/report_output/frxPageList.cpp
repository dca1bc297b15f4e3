// Row layout and page lookup of the preview workspace.
#include "report_output/frxPageList.h"

#include <algorithm>

namespace {

// The gap between pages and rows, and the least left margin of a row.
constexpr int kGap = 10;
// How far a pointer lookup looks on each side of the row the binary search found.
constexpr int kPointerProbe = 20;
// The page assumed for an index outside the list: A4 in page pixels.
constexpr int kDefaultPageWidth = 794;
constexpr int kDefaultPageHeight = 1123;

}  // namespace

void TfrxPageList::Clear() {
  FItems.clear();
  FMaxWidth = 0;
}

void TfrxPageList::AddPage(int width, int height, Extended zoom) {
  TfrxPageItem item;
  // A 794-pixel page at zoom 1.5 rounds to 1191 pixels.
  item.Width = static_cast<int>(Round(width * zoom));
  item.Height = static_cast<int>(Round(height * zoom));
  FItems.push_back(item);
}

// OffsetY grows with the index, which FindPage's binary search depends on.
void TfrxPageList::CalcBounds(int clientWidth) {
  FMaxWidth = 0;
  int y = kGap;
  size_t i = 0;
  while (i < FItems.size()) {
    int rowWidth = 0;
    int rowHeight = 0;
    size_t j = i;
    for (; j < FItems.size(); ++j) {
      TfrxPageItem& item = FItems[j];
      // The first page of a row is always placed, so a page wider than the client still fills a
      // row alone.
      if (rowWidth > 0 && rowWidth + item.Width > clientWidth) break;
      item.OffsetX = rowWidth;
      item.OffsetY = y;
      rowHeight = std::max(rowHeight, item.Height);
      rowWidth += item.Width + kGap;
    }
    FMaxWidth = std::max(FMaxWidth, rowWidth);
    // rowWidth holds the gap after the last page, so the row proper is rowWidth - 10 wide.
    const int shift = std::max(0, (clientWidth - rowWidth + kGap) / 2) + kGap;
    for (size_t k = i; k < j; ++k) FItems[k].OffsetX += shift;
    y += rowHeight + kGap;
    i = j;
  }
}

int TfrxPageList::FindPage(int offsetY, int offsetX) const {
  int lo = 0;
  int hi = Count() - 1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const TfrxPageItem& item = Items(mid);
    // For a scroll lookup a page 1000 high whose top is at 1150 already counts from offsetY 950.
    const int add = offsetX == 0 ? static_cast<int>(Round(item.Height / Extended(5))) : 0;
    if (item.OffsetY > offsetY + add)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  // hi is the last page whose top passes the test, or -1.
  if (offsetX == 0) return hi;
  const int first = std::max(0, hi - kPointerProbe);
  const int last = std::min(Count() - 1, hi + kPointerProbe);
  for (int i = first; i <= last; ++i) {
    const TfrxPageItem& item = Items(i);
    if (offsetX >= item.OffsetX && offsetX < item.OffsetX + item.Width && offsetY >= item.OffsetY &&
        offsetY < item.OffsetY + item.Height)
      return i;
  }
  // Returns the row's page when no rectangle in the probe holds the point.
  return hi;
}

TRect TfrxPageList::GetPageBounds(int index, int clientWidth, bool rightToLeft,
                                  Extended scale) const {
  TRect r;
  if (index >= 0 && index < Count()) {
    const TfrxPageItem& item = Items(index);
    r.Left = rightToLeft ? clientWidth - item.Width - item.OffsetX : item.OffsetX;
    r.Top = item.OffsetY;
    r.Right = r.Left + item.Width;
    r.Bottom = r.Top + item.Height;
    return r;
  }
  const Extended width = scale * kDefaultPageWidth;
  // When the client is narrower than the page, the page starts at x = 10.
  r.Left = clientWidth >= width ? static_cast<int>(Round((clientWidth - width) / 2)) : kGap;
  r.Top = static_cast<int>(Round(scale * kGap));
  r.Right = static_cast<int>(Round(width)) + r.Left;
  r.Bottom = static_cast<int>(Round(scale * kDefaultPageHeight)) + r.Top;
  return r;
}

TPoint TfrxPageList::GetMaxBounds() const {
  if (FItems.empty()) return {};
  const TfrxPageItem& last = FItems.back();
  // The width includes the trailing gap of the widest row.
  return {FMaxWidth, last.OffsetY + last.Height};
}
