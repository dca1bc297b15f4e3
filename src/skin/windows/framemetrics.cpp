// The frame geometry of a skinned form, from one record of inputs.
#include "skin/windows/framemetrics.h"

#include <algorithm>

namespace {

// Caption buttons, MDI child buttons and user title buttons of a skin without their elements.
constexpr std::int32_t DefaultCaptionButton = 21;
// Used for MDI child buttons when the skin lacks the small close element.
constexpr std::int32_t DefaultMDIButton = 16;
// The caption width of a minimized form that is not the main form.
constexpr std::int32_t IconicCaptionWidth = 160;

bool FrameHasCaptionStyle(const TacFrameInputs& in) {
  // WS_CAPTION is both of these bits together, so either one alone counts as a caption style here.
  return (in.Style & (FrameStyleBorder | FrameStyleDlgFrame)) != 0;
}

const TacFrameElement& FrameGlyphElement(const TacFrameInputs& in, TacTitleGlyph glyph) {
  // A glyph outside the array gets this empty element, whose Valid is False, so callers fall back
  // to their defaults.
  static const TacFrameElement none;
  const auto index = static_cast<std::size_t>(glyph);
  return index < in.TitleGlyphs.size() ? in.TitleGlyphs[index] : none;
}

// num / den to the nearest integer, halves to the even neighbour; den > 0.
std::int32_t FrameDivideToEven(std::int64_t num, std::int64_t den) {
  std::int64_t q = num / den;
  const std::int64_t r2 = 2 * (num % den);
  // Rounds up when twice the remainder passes den, or equals it while q is odd. So 7/2 gives 4,
  // 5/2 gives 2 and 8/3 gives 3.
  if (r2 > den || (r2 == den && (q % 2) != 0)) ++q;
  return static_cast<std::int32_t>(q);
}

std::int32_t FrameHorzBar(const TacFrameInputs& in) {
  return in.HorzBarShown ? in.HorzBarThickness : 0;
}

}  // namespace

std::int32_t ExtBorderWidth(const TacFrameInputs& in) {
  // Non-zero only for a border window that has a skin manager.
  return in.HasBorderForm && in.BorderFormHasManager ? in.ExBorderWidth : 0;
}

// Rules in order. The skin's extended width applies when checkSkin is set. A thick frame takes the
// border window's answer, else CxFrame, plus 4 with a border window on VersionLevel 8 or above (4
// becomes 8). WS_BORDER takes the dialog-frame answer unless ExDrawMode is 1. Anything else is 0.
std::int32_t WindowBorderWidth(const TacFrameInputs& in, bool withBorderForm, bool checkSkin) {
  const bool borderForm = withBorderForm && in.HasBorderForm;
  if (checkSkin && borderForm && ExtBorderWidth(in) != 0) return ExtBorderWidth(in);
  const bool asked = borderForm && in.BorderFormHasManager;
  if (in.Style & FrameStyleThick) {
    if (asked) return in.FrameAnswer;
    return borderForm && in.VersionLevel >= 8 ? in.CxFrame + 4 : in.CxFrame;
  }
  if (in.Style & FrameStyleBorder)
    return asked && in.ExDrawMode != 1 ? in.DlgFrameAnswer : in.CxDlgFrame;
  return 0;
}

std::int32_t PlainBorderWidth(const TacFrameInputs& in, bool checkSkin) {
  // A form with a border window has no plain border of its own.
  return in.HasBorderForm ? 0 : WindowBorderWidth(in, false, checkSkin);
}

std::int32_t ExtraBorderWidth(const TacFrameInputs& in) {
  if (!in.HasBorderForm) return 0;
  // The skin's extended width less the system width; ExBorderWidth 10 against a FrameAnswer of 4
  // gives 6.
  return WindowBorderWidth(in, true, true) - WindowBorderWidth(in, true, false);
}

std::int32_t FrameBorderWidth(const TacFrameInputs& in, bool checkSkin) {
  return WindowBorderWidth(in, true, checkSkin) + in.FormBorderWidth;
}

// With extended borders the vertical frame is the form's own border width alone.
std::int32_t FrameBorderHeight(const TacFrameInputs& in, bool checkSkin) {
  // PlainBorderWidth is 0 with a border window, so only FormBorderWidth remains then.
  return PlainBorderWidth(in, checkSkin) + in.FormBorderWidth;
}

std::int32_t StdCaptionHeight(const TacFrameInputs& in) {
  const bool tool =
      in.BorderStyle == TacFrameStyle::ToolWindow || in.BorderStyle == TacFrameStyle::SizeToolWin;
  // Tool windows use the small caption height unless minimized.
  return tool && !in.Iconic ? in.CySmCaption : in.CyCaption;
}

std::int32_t BorderFormTitleHeight(const TacFrameInputs& in) {
  if (!in.HasBorderForm) return 0;
  // The skin's maximized title height while zoomed, its normal title height otherwise.
  return in.Zoomed ? in.ExMaxHeight : in.ExTitleHeight;
}

std::int32_t ExtraCaptionHeight(const TacFrameInputs& in) {
  if (!in.HasBorderForm) return 0;
  // The skin caption's extra height beyond the plain caption and the window border.
  return in.BorderFormCaptionSkin - in.BorderFormCaptionPlain - WindowBorderWidth(in, true, false);
}

bool FormHasFrame(const TacFrameInputs& in) {
  return in.BorderStyle != TacFrameStyle::None || (in.Style & FrameStyleChild) != 0;
}

std::int32_t FrameCaptionHeight(const TacFrameInputs& in, bool checkSkin) {
  // Zero unless the form is framed with a caption style, or is minimized. With SysExHeight the
  // result is at least the system height plus 4: system 19 gives 23, and a skin title of 30 keeps
  // 30.
  if (!((FormHasFrame(in) && FrameHasCaptionStyle(in)) || in.Iconic)) return 0;
  const std::int32_t r = checkSkin ? BorderFormTitleHeight(in) : 0;
  const std::int32_t system = StdCaptionHeight(in);
  if (in.SysExHeight) return std::max(r, system + 4);
  return r != 0 ? r : system;
}

std::int32_t ExtBorderTitleHeight(const TacFrameInputs& in, bool max) {
  // max forces the maximized height; otherwise a maximized form uses it only when the skin sets
  // one.
  return max || (in.ExMaxHeight != 0 && in.Maximized) ? in.ExMaxHeight : in.ExTitleHeight;
}

std::int32_t ExtTitleExcess(const TacFrameInputs& in, bool max) {
  const std::int32_t h = ExtBorderTitleHeight(in, max);
  const std::int32_t standard = StdCaptionHeight(in) + 4;
  // How far the skin title exceeds the standard caption plus 4: a title of 30 over a caption of 19
  // gives 7, and anything shorter gives 0.
  return h > standard ? h - standard : 0;
}

std::int32_t FrameHeaderHeight(const TacFrameInputs& in) {
  // Without a border window the header is the non-client height less the bottom border. For
  // example, window 500, client 450 and border 4 give 46.
  const std::int32_t frame = in.WindowSize.cy - in.ClientSize.cy;
  std::int32_t result;
  if (in.HasBorderForm)
    result = PlainBorderWidth(in, true) + FrameCaptionHeight(in, true);
  else if (FrameCaptionHeight(in, true) != 0)
    result = frame - FrameBorderHeight(in, true);
  else
    result = frame - ((in.Style & FrameStyleBorder) ? FrameBorderHeight(in, true) : 0);
  // Clamped at 0 before the minimized and scroll bar adjustments.
  result = std::max(result, 0);
  if (in.Iconic) result += PlainBorderWidth(in, false);
  // The skinned horizontal scroll bar's thickness is taken out of the header.
  if (in.Skinned) result -= FrameHorzBar(in);
  return result;
}

bool HasMenuLine(const TacFrameInputs& in) {
  // Differs from MenuPresent: this needs a non-zero item count, while MenuPresent needs a visible
  // top item. Both rule out dialogs, MDI children and auto-merge menus.
  return in.HasMenu && !in.MenuAutoMerge && in.MenuItemCount > 0 && !in.MDIChild &&
         in.BorderStyle != TacFrameStyle::Dialog;
}

bool MenuPresent(const TacFrameInputs& in) {
  if (in.BorderStyle == TacFrameStyle::Dialog || in.MDIChild) return false;
  if (!in.HasMenu || in.MenuAutoMerge) return false;
  return in.MenuHasVisibleItem;
}

// One pixel less than the system menu height; CyMenu 19 gives 18.
std::int32_t MenuHeight(const TacFrameInputs& in) { return HasMenuLine(in) ? in.CyMenu - 1 : 0; }

// A stored count other than -1 is returned as is. The 0 for no menu, minimized or no item
// rectangle is not stored, so the next call counts again.
std::int32_t MenuLinesCount(const TacFrameInputs& in, std::int32_t& linesCount) {
  if (linesCount != -1) return linesCount;
  if (!in.HasMenu || in.Minimized || !in.MenuItem0Bottom) return 0;
  const std::int32_t b0 = *in.MenuItem0Bottom;
  const std::int32_t hs = in.HorzBarShown ? in.CyHScroll : 0;
  // bc is the screen row where the menu area ends. Each row past item 0's bottom adds a line per
  // CyMenu - 2 pixels: FormTop 100, frame 80, border 4 give bc 176, and b0 140 with CyMenu 19
  // gives 1 + 36/17 = 3 lines.
  const std::int32_t bc = in.FormTop + in.WindowSize.cy - in.ClientSize.cy -
                          FrameBorderHeight(in, false) - hs - 2 * in.FormBorderWidth;
  std::int32_t count = 1;
  if (b0 < bc && in.CyMenu - 2 > 0) count += (bc - b0) / (in.CyMenu - 2);
  linesCount = count;
  return count;
}

TRect FrameShadowSize(const TacFrameInputs& in) {
  // Only a form with a border window has a shadow margin.
  return in.HasBorderForm ? in.FormShadowSize : TRect{};
}

// With a border window, the border plus the left shadow. Otherwise it is half the horizontal frame
// after taking out the vertical bar; window 816 and client 800 give 8.
std::int32_t FrameOffsetX(const TacFrameInputs& in) {
  if (in.HasBorderForm) return FrameBorderWidth(in, true) + FrameShadowSize(in).Left;
  const std::int32_t v = in.VertBarShown ? in.VertBarThickness : 0;
  return (in.WindowSize.cx - in.ClientSize.cx - v) / 2;
}

// With a border window it is the sum of caption, menu rows, form border, top shadow and one
// separator pixel when there is a menu. Otherwise it is the non-client height less the bottom
// border (only with WS_BORDER) and the horizontal bar.
std::int32_t FrameOffsetY(const TacFrameInputs& in, std::int32_t& linesCount) {
  if (in.HasBorderForm) {
    const std::int32_t menu = MenuHeight(in);
    return FrameCaptionHeight(in, true) + MenuLinesCount(in, linesCount) * menu +
           in.FormBorderWidth + FrameShadowSize(in).Top + (menu != 0 ? 1 : 0);
  }
  const std::int32_t border = (in.Style & FrameStyleBorder) ? FrameBorderWidth(in, true) : 0;
  return in.WindowSize.cy - in.ClientSize.cy - border - FrameHorzBar(in);
}

std::int32_t FrameCaptionWidth(const TacFrameInputs& in) {
  const TRect shadow = FrameShadowSize(in);
  // A minimized non-main form uses the fixed iconic width. Other forms add the extra border on
  // both sides and both shadows: 800, 6 and 10/10 give 832.
  const std::int32_t width = in.Iconic && !in.IsMainForm
                                 ? IconicCaptionWidth
                                 : in.WindowSize.cx + 2 * ExtraBorderWidth(in);
  return width + shadow.Left + shadow.Right;
}

std::int32_t CaptionButtonWidth(const TacFrameInputs& in, TacTitleGlyph glyph) {
  const TacFrameElement& e = FrameGlyphElement(in, glyph);
  return e.Valid ? e.Width : DefaultCaptionButton;
}

std::int32_t CaptionButtonHeight(const TacFrameInputs& in) {
  // The height comes from the close element alone, whatever glyph the buttons use.
  const TacFrameElement& e = FrameGlyphElement(in, tgClose);
  return e.Valid ? e.Height : DefaultCaptionButton;
}

std::int32_t MDIButtonWidth(const TacFrameInputs& in) {
  const TacFrameElement& e = FrameGlyphElement(in, tgSmallClose);
  return e.Valid ? e.Width : DefaultMDIButton;
}

std::int32_t MDIButtonHeight(const TacFrameInputs& in) {
  const TacFrameElement& e = FrameGlyphElement(in, tgSmallClose);
  return e.Valid ? e.Height : DefaultMDIButton;
}

// The larger of the glyph width plus 2 and one image of the skin element. A glyph of 16 gives 18,
// an 84-wide element of 4 images gives 21, so the result is 21.
std::int32_t UserButtonWidth(const TacFrameInputs& in, std::size_t index) {
  const std::int32_t glyph =
      index < in.UserButtonGlyphWidths.size() ? in.UserButtonGlyphWidths[index] : 0;
  const std::int32_t w = glyph > 0 ? glyph + 2 : 0;
  const std::int32_t e = in.UserButtonElement.Valid && in.UserButtonImageCount > 0
                             ? in.UserButtonElement.Width / in.UserButtonImageCount
                             : DefaultCaptionButton;
  return std::max(w, e);
}

// Invisible user buttons count too: the layout keeps their place.
std::int32_t CaptionButtonsWidth(const TacFrameInputs& in) {
  // Spacing counts only with big buttons. System buttons count only with a skinned system menu and
  // biSystemMenu. Margin 2, close 21, max 21 and spacing 1 give 45.
  const std::int32_t s = in.BigButtons ? in.BISpacing : 0;
  std::int32_t result = in.BIRightMargin;
  if (in.SystemMenuMade && in.SystemMenuIcon) {
    result += CaptionButtonWidth(in, in.CloseGlyph);
    if (in.VisibleMax) result += s + CaptionButtonWidth(in, in.MaxGlyph);
    if (in.VisibleMin) result += s + CaptionButtonWidth(in, in.MinGlyph);
    if (in.HelpIcon) result += s + CaptionButtonWidth(in, in.HelpGlyph);
  }
  // A 6-pixel gap separates the user buttons from the system buttons.
  if (!in.UserButtonGlyphWidths.empty()) result += 6;
  for (std::size_t i = 0; i < in.UserButtonGlyphWidths.size(); ++i)
    result += s + UserButtonWidth(in, i);
  return result;
}

std::int32_t SysButtonsCount(const TacFrameInputs& in) {
  // Uses the same conditions as CaptionButtonsWidth, so the count matches the buttons measured
  // there.
  if (!in.SystemMenuMade || !in.SystemMenuIcon) return 0;
  return 1 + (in.VisibleMax ? 1 : 0) + (in.VisibleMin ? 1 : 0) + (in.HelpIcon ? 1 : 0);
}

std::int32_t TitleBarElementWidth(const TacFrameInputs& in, std::int32_t elementWidth) {
  return 2 * elementWidth + CaptionButtonsWidth(in);
}

// Steps the available height down to an icon size: a caption of 19 less a margin of 2 gives 17,
// which becomes 16.
std::int32_t SnapIconSize(std::int32_t height) {
  if (height <= 8) return 1;
  if (height <= 16) return 8;
  if (height <= 47) return 16;
  if (height <= 64) return 24;
  return 32;
}

bool TitleIconShown(const TacFrameInputs& in) {
  const bool framed =
      in.BorderStyle == TacFrameStyle::Single || in.BorderStyle == TacFrameStyle::Sizeable;
  return in.TitleIconVisible && framed && in.ShowAppIcon && in.WindowHasSystemMenu;
}

std::int32_t FrameTitleIconHeight(const TacFrameInputs& in) {
  if (!TitleIconShown(in)) return 0;
  // An explicit height wins; otherwise the snapped size of the caption less its top margin.
  if (in.TitleIconHeight != 0) return in.TitleIconHeight;
  return SnapIconSize(FrameCaptionHeight(in, true) - in.BITopMargin);
}

// A form whose caption style went while its icon still counts has no caption height to scale
// the glyph by: the icon keeps the snapped size.
std::int32_t FrameTitleIconWidth(const TacFrameInputs& in) {
  if (!TitleIconShown(in)) return 0;
  if (in.TitleIconWidth != 0) return in.TitleIconWidth;
  const std::int32_t caption = FrameCaptionHeight(in, true);
  const std::int32_t s = SnapIconSize(caption - in.BITopMargin);
  if (in.TitleIconGlyphWidth == 0 || caption <= 0) return s;
  // Scales the snapped size by glyph width over caption height, rounding halves to even: s 16,
  // glyph 23 and caption 20 give 368/20, which rounds to 18.
  return FrameDivideToEven(std::int64_t{s} * in.TitleIconGlyphWidth, caption);
}

TPoint GripPosition(const TacFrameInputs& in, std::optional<TSize> cacheSize, TSize elementSize) {
  // Without a cache size there is nothing to place against.
  if (!cacheSize) return {0, 0};
  const TRect shadow = FrameShadowSize(in);
  const std::int32_t border = WindowBorderWidth(in, true, true);
  // One pixel inside the border and shadow from the bottom-right: cache 800x600, element 16x16,
  // border 4 and no shadow give (779, 579).
  return {cacheSize->cx - elementSize.cx - border - shadow.Right - 1,
          cacheSize->cy - elementSize.cy - border - shadow.Bottom - 1};
}

std::int32_t SnapDistance(std::int32_t a, std::int32_t b, std::int32_t d) {
  // Both ends of the range count: a 103, b 100 and d 5 give 3, while 110 gives 0. An exact match
  // also gives 0.
  return a >= b - d && a <= b + d ? a - b : 0;
}

std::int32_t BorderWidthAnswer(std::int32_t scrollLeftEdge, std::int32_t windowWidth,
                               std::int32_t clientWidth, std::int32_t formBorderWidth,
                               std::int32_t lParam) {
  // Without scroll bars, window 816, client 800 and form border 0 give 8. A result of 0 returns
  // lParam instead.
  const std::int32_t result = scrollLeftEdge != 0
                                  ? scrollLeftEdge - formBorderWidth
                                  : (windowWidth - clientWidth) / 2 - formBorderWidth;
  return result != 0 ? result : lParam;
}
