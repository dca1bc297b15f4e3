// The window-free rules of a skinned system dialog's frame.
#include "skin/dialogs/dialogrules.h"

#include <vector>

// Only none, sizeable or dialog come out. The first test holds when the popup bit is set and
// neither caption bit is, so 0x80000000 gives none while a popup with a caption falls through.
// Thick frame is tested before modal frame, so a style with both is sizeable.
TacBorderStyle DialogBorderStyle(std::uint32_t style) {
  if ((style & (DlgStylePopup | DlgStyleCaption)) == DlgStylePopup) return acbsNone;
  if (style & DlgStyleThickFrame) return acbsSizeable;
  if (style & DlgStyleModalFrame) return acbsDialog;
  return acbsSizeable;
}

// Restore appears only for single or sizeable frames that also kept the system-menu bit.
bool TacDialogState::VisibleRestore() const {
  return (BorderStyle == acbsSingle || BorderStyle == acbsSizeable) && VisibleClose();
}

bool TacDialogState::EnabledMax() const {
  return VisibleMax() && !Zoomed &&
         (BorderStyle == acbsSingle || BorderStyle == acbsSizeable ||
          BorderStyle == acbsSizeToolWin);
}

bool TacDialogState::VisibleSize() const {
  return BorderStyle != acbsDialog && BorderStyle != acbsNone && BorderStyle != acbsToolWindow;
}

bool TacDialogState::BigGlyphs() const {
  return BorderStyle == acbsDialog || BorderStyle == acbsSingle || BorderStyle == acbsSizeable;
}

// Move is always visible and close is always enabled, so for close only its visibility varies.
std::array<TacSysMenuItemState, 6> DialogSysMenuItems(const TacDialogState& s) {
  return {{{s.VisibleRestore(), s.EnabledRestore()},
           {true, s.EnabledMove()},
           {s.VisibleSize(), s.EnabledSize()},
           {s.VisibleMin(), s.EnabledMin()},
           {s.VisibleMax(), s.EnabledMax()},
           {s.VisibleClose(), true}}};
}

namespace {

// Tests x alone, both edges inclusive; the caller has already checked the row.
bool DialogBandSpanHolds(const TRect& r, std::int32_t x) { return x >= r.Left && x <= r.Right; }

}  // namespace

std::int32_t DialogCaptionHit(const TacDialogState& s, const TacCaptionBand& band, TPoint p) {
  // Top of the button row, centered in caption plus plain border: caption 24, close 21 and border
  // 4 give (24-21+4)/2 = 3, so rows 3 to 24 count.
  const std::int32_t a = (band.CaptionHeight - band.CloseHeight + band.PlainBorder) / 2;
  if (p.Y >= a && p.Y <= a + band.CloseHeight) {
    // Clicks from the border to one small icon's width past it hit the system menu, whatever is
    // shown.
    if (p.X >= band.BorderWidth && p.X <= band.BorderWidth + band.SmallIconWidth)
      return DlgHitSysMenu;
    // Positions from the right: close, then maximize, minimize and help when shown.
    std::vector<const TRect*> shown{&band.Close};
    if (s.VisibleMax()) shown.push_back(&band.Max);
    if (s.VisibleMin() || s.Iconic) shown.push_back(&band.Min);
    if (s.VisibleHelp()) shown.push_back(&band.Help);
    // position is the 1-based index of the first shown span holding x, or 0 when none does and the
    // point reads as caption.
    std::size_t position = 0;
    for (std::size_t i = 0; i < shown.size() && position == 0; ++i)
      if (DialogBandSpanHolds(*shown[i], p.X)) position = i + 1;
    const bool minSlot = s.VisibleMin() || s.Iconic;
    switch (position) {
      case 1:
        return s.EnabledClose() ? DlgHitClose : DlgHitNowhere;
      case 2:
        if (s.VisibleMax())
          return s.EnabledMax() || s.EnabledRestore() ? DlgHitMax : DlgHitCaption;
        if (minSlot) return s.EnabledMin() ? DlgHitMin : DlgHitCaption;
        return s.VisibleHelp() ? DlgHitHelp : DlgHitCaption;
      case 3:
        if (minSlot) return s.Iconic || s.EnabledMin() ? DlgHitMin : DlgHitCaption;
        return s.VisibleHelp() ? DlgHitHelp : DlgHitCaption;
      case 4:
        return s.VisibleHelp() && s.VisibleMax() ? DlgHitHelp : DlgHitCaption;
      default:
        return DlgHitCaption;
    }
  }
  // Within 2 pixels of the left or top edge or 4 of the right or bottom: a 500-wide window catches
  // x from 496 on.
  const bool aboveBorder = p.X < 2 || p.Y < 2 || p.X >= band.WindowSize.cx - 4 ||
                           p.Y >= band.WindowSize.cy - 4;
  if (s.Zoomed && aboveBorder) return DlgHitTransparent;
  return DlgHitNoMatch;
}
