// The layout rules of skinned panels, static texts, group boxes and size grips.
#include "skin/controls/panellayout.h"

#include <algorithm>

namespace {

// The section a raised or lowered outer bevel chooses; empty for the others.
StringView SectionOfOuterBevel(TacBevel outer, TacBevel inner) {
  // A lowered outer bevel over a raised inner one, or a raised outer bevel over a lowered inner
  // one, takes "GROUPBOX". Otherwise the outer bevel alone chooses between "PANEL_LOW" and
  // "PANEL".
  switch (outer) {
    case TacBevel::Lowered:
      return inner == TacBevel::Raised ? u"GROUPBOX" : u"PANEL_LOW";
    case TacBevel::Raised:
      return inner == TacBevel::Lowered ? u"GROUPBOX" : u"PANEL";
    case TacBevel::None:
    case TacBevel::Space:
      break;
  }
  return {};
}

}  // namespace

StringView PanelSectionForBevels(TacBevel outer, TacBevel inner, bool singleBorder) {
  const StringView section = SectionOfOuterBevel(outer, inner);
  if (!section.empty()) return section;
  // The border decides only when the outer bevel is None or Space: a single border gives
  // "PANEL_LOW", no border gives "TRANSPARENT".
  return singleBorder ? u"PANEL_LOW" : u"TRANSPARENT";
}

StringView StaticTextSectionForBevels(bool hasBevelKind, TacBevel outer, TacBevel inner) {
  const StringView section = hasBevelKind ? SectionOfOuterBevel(outer, inner) : StringView{};
  return section.empty() ? StringView(u"TRANSPARENT") : section;
}

TRect PanelTextRect(const TRect& client, std::int32_t borderWidth, std::int32_t bevelWidth,
                    TacBevel outer, TacBevel inner) {
  std::int32_t inset = borderWidth;
  // Any bevel other than None adds its width, Space included. With border 2, bevel width 1 and
  // both bevels shown, the inset is 4, so {0,0,100,50} becomes {4,4,96,46}.
  if (outer != TacBevel::None) inset += bevelWidth;
  if (inner != TacBevel::None) inset += bevelWidth;
  return {client.Left + inset, client.Top + inset, client.Right - inset, client.Bottom - inset};
}

TRect CentredTextBand(const TRect& r, std::int32_t lineHeight) {
  // With Top 4, Bottom 46 and lineHeight 14, top is (50-14)/2 = 18, so the band runs from 18 to
  // 32.
  const std::int32_t top = (r.Top + r.Bottom - lineHeight) / 2;
  return {r.Left, top, r.Right, top + lineHeight};
}

TRect GroupBoxCaptionRect(std::int32_t width, TPoint caption, bool rtlReading) {
  // In a box 200 wide with a caption 50 wide, right-to-left gives left 136 and right 194;
  // left-to-right gives left 6 and right 64. A right edge past the width is pulled back to
  // width-1.
  const std::int32_t left = rtlReading ? width - caption.X - 14 : 6;
  std::int32_t right = left + caption.X + 8;
  if (right > width) right = width - 1;
  // The caption height counts as at least 4, so the rectangle is at least 6 high even for an empty
  // caption.
  return {left, 0, right, std::max(4, caption.Y) + 2};
}

TPoint GripImagePosition(TPoint size, TPoint element) {
  return {std::max(size.X - element.X, 0), std::max(size.Y - element.Y, 0)};
}
