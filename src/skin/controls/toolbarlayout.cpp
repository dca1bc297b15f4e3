// Layout of skinned native and class-library tool bars.
#include "skin/controls/toolbarlayout.h"

#include "skin/graphics/textutils.h"

// A disabled button draws as state 0 with no shift even when its pressed bit is set, and a pressed
// one draws as 2 whether or not the cursor is over it. Only an enabled, unpressed button turns hot
// (1) under the cursor.
TacNativeButtonState NativeToolButtonState(std::uint8_t tbState, bool cursorOnButton) {
  constexpr std::uint8_t enabledBit = 4, pressedBit = 2;
  if (!(tbState & enabledBit)) return {0, 0};
  if (tbState & pressedBit) return {2, 1};
  return {cursorOnButton ? 1 : 0, 0};
}

// For w = 24, h = 22 this gives {11, 2, 15, 20}: four pixels about the middle, inset 2 at top and
// bottom.
TRect NativeSeparatorStrip(std::int32_t w, std::int32_t h) {
  return {w / 2 - 1, 2, w / 2 + 3, h - 2};
}

// Only a plain image button (no text, not a whole drop-down) centres its image vertically; the
// others put it 4 below the top so text fits under it. A whole drop-down with an arrow centres
// image and arrow together. Without text the arrow sits at the right edge, one pixel in.
TacNativeButtonContent NativeToolButtonContent(const TacNativeButtonShape& b) {
  const std::int32_t o = b.Shift, w = b.Width, h = b.Height;
  const TPoint img = b.Image;
  TacNativeButtonContent c;
  if (b.WholeDropDown && b.HasArrow) {
    c.DrawArrow = true;
    c.ArrowPos = b.HasText ? TPoint{(w - b.Arrow.X) / 2 + o, (h - b.Arrow.Y) / 2 + o}
                           : TPoint{w - b.Arrow.X - o - 1, (h - b.Arrow.Y) / 2 + o};
    c.ImagePos = {(w - img.X - b.Arrow.X) / 2 + o, o + 4};
  } else if (b.WholeDropDown || b.HasText) {
    c.ImagePos = {(w - img.X) / 2 + o, o + 4};
  } else {
    c.ImagePos = {(w - img.X) / 2 + o, (h - img.Y) / 2 + o};
  }
  // The text starts 2 pixels below the image, or 2 from the top without one: with o = 0 and a
  // 16-high image its top is 20.
  c.Text = {o + 2, o + 2 + (img.Y != 0 ? img.Y + 2 : 0), w - 2 + o, h - 2 + o};
  return c;
}

// Word i stops the scan when the words before it are wider than `width`, or when it is the last
// word. The break then falls before word i - 1, so the last word never stands alone on the second
// line. For "a b c" that fits: Line1 "a", Line2 "b c". For two words Line1 is empty. For empty
// text (n = 0) the loop does not run and both lines are empty.
TacCaptionLines SplitToolButtonCaption(StringView text, std::int32_t width,
                                       const std::function<std::int32_t(StringView)>& measure) {
  const TCharSet spaces = MakeCharSet(" ");
  const std::int32_t n = WordCount(text, spaces);
  // The text before word i without the space in front of it (positions are 1-based).
  const auto before = [&](std::int32_t i) {
    const std::int32_t pos = i >= 1 ? WordPosition(i, text, spaces) : 0;
    return text.substr(0, static_cast<std::size_t>(pos >= 2 ? pos - 2 : 0));
  };
  for (std::int32_t i = 1; i <= n; ++i) {
    if (measure(before(i)) <= width && i != n) continue;
    // Reached only for i = 1, which happens when the text has one word, or when even the empty
    // prefix is measured wider than the button.
    if (i - 1 < 1) break;
    // WordPosition is 1-based, so subtracting 1 gives the 0-based start of word i - 1 for substr.
    const std::int32_t from = WordPosition(i - 1, text, spaces) - 1;
    return {String(before(i - 1)), String(text.substr(static_cast<std::size_t>(from)))};
  }
  return {String(), String(text)};
}

// For a scroll-bar width of 17, the drop-down part is 15 wide; every other style has no drop-down
// part.
std::int32_t ToolButtonDropDownWidth(TacToolButtonStyle style, std::int32_t vscrollWidth) {
  return style == TacToolButtonStyle::DropDown ? vscrollWidth - 2 : 0;
}

std::int32_t ToolButtonDrawnState(bool marked, bool indeterminate, bool plainDrawState,
                                  bool selectedOrChecked) {
  // A marked or indeterminate button is never drawn as 0, even when its draw state is plain.
  if (!marked && !indeterminate && plainDrawState) return 0;
  return selectedOrChecked || marked || indeterminate ? 2 : 1;
}

// List buttons put the caption to the right of the image, or from x = 1 without one. Other buttons
// centre the caption horizontally and the image-plus-text block vertically. Example: Height 40,
// image 16, text 13 high gives g = 4, top = 23, bottom = 36. ContentWidth 50 and text 30 wide give
// x = 10, so left 9 and right 42.
TRect ToolButtonCaptionRect(const TacToolButtonCaption& b) {
  TRect t;
  if (b.List) {
    const std::int32_t left = b.HasImages && b.ButtonHasImage ? b.ImageSize.X + 6 : 1;
    t = {left, 2, b.ContentWidth - 2, b.Height - 2};
  } else {
    const std::int32_t x = (b.ContentWidth - b.Text.X) / 2;
    std::int32_t g = 0, top = 0;
    if (b.HasImages) {
      g = (b.Height - b.ImageSize.Y - b.Text.Y - 3) / 2;
      top = g + b.ImageSize.Y + 3;
    } else {
      g = (b.Height - b.Text.Y) / 2;
      top = g;
    }
    t = {x - 1, top, b.ContentWidth - x + 2, b.Height - g};
  }
  // Pressed buttons move the caption one pixel right and down, both corners alike.
  if (b.Shift) t = {t.Left + 1, t.Top + 1, t.Right + 1, t.Bottom + 1};
  return t;
}

// Rectangles are half-open (Right and Bottom excluded). The first rectangle that holds the point
// decides. A separator or later style found there gives -1 without looking at the buttons after
// it. Only Button, Check and DropDown come before Separator in the enum.
std::int32_t ToolButtonIndexAt(const std::vector<TacToolButtonHit>& buttons, TPoint p) {
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const TRect& r = buttons[i].Rect;
    if (p.X < r.Left || p.X >= r.Right || p.Y < r.Top || p.Y >= r.Bottom) continue;
    return buttons[i].Style < TacToolButtonStyle::Separator ? static_cast<std::int32_t>(i) : -1;
  }
  return -1;
}

TacHotMove ToolBarHotMove(std::int32_t hot, std::int32_t index,
                          const std::function<bool(std::int32_t)>& enabled,
                          const std::function<bool(std::int32_t)>& down) {
  TacHotMove move;
  move.Hot = hot;
  // When index is -1, enabled is not called and the hot button is simply dropped. A disabled
  // target leaves hot unchanged and asks for no repaint.
  if (index == hot || (index >= 0 && !enabled(index))) return move;
  move.Hot = index;
  // Example: hot 2 moving to 5 gives Hot 5, with 2 and 5 repainted unless that button is down.
  if (hot >= 0 && !down(hot)) move.RepaintOld = hot;
  if (index >= 0 && !down(index)) move.RepaintNew = index;
  return move;
}
