// The layout rules of skinned push buttons and speed buttons.
#include "skin/controls/buttonlayout.h"

#include <algorithm>

namespace {

// Moves the whole rectangle one pixel right and down. Each layout applies it as its last step, so
// every part gets the same pressed offset.
TRect MovedByButtonShift(TRect r, bool shift) {
  if (!shift) return r;
  return {r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1};
}

}  // namespace

std::int32_t ButtonDrawnState(std::int32_t logicalState, std::int32_t sectionStates) {
  // A section with fewer than 4 states has no picture for the default state (3), so that state is
  // drawn as hot (1).
  if (logicalState == ButtonStateDefault && sectionStates < 4) return 1;
  // Clamps to 0..sectionStates-1. For example, pressed (2) in a 2-state section draws state 1, and
  // a section count of 0 gives max(0, -1) = 0.
  return std::max(0, std::min(logicalState, sectionStates - 1));
}

TRect ButtonCaptionRect(TPoint size, TPoint text, bool shift) {
  // Uses integer halves. For example, a 75 x 23 button with 40 x 13 text gives x = 17 and y = 5,
  // so the rectangle is (16, 5, 60, 18) before any shift.
  const std::int32_t x = (size.X - text.X) / 2;
  const std::int32_t y = (size.Y - text.Y) / 2;
  return MovedByButtonShift({x - 1, y, size.X - x + 2, size.Y - y}, shift);
}

std::int32_t ButtonMaxCaptionWidth(bool emptyCaption, std::int32_t width,
                                   std::int32_t glyphWidth) {
  if (emptyCaption) return 0;
  // Without a glyph, the caption may use the whole width plus one.
  if (glyphWidth == 0) return width + 1;
  // Clamped at zero, so a glyph wider than the button never yields a negative wrap width.
  return std::max(0, width - glyphWidth);
}

TRect ButtonFocusRect(const TRect& caption, std::int32_t height) {
  // Grows the caption by two pixels on each side and one above and below, then keeps the top at 3
  // or more and the bottom at height - 3 or less. For example, height 23 with caption top 5 and
  // bottom 18 gives 4 and 19.
  return {caption.Left - 2, std::max(caption.Top - 1, 3), caption.Right + 2,
          std::min(caption.Bottom + 1, height - 3)};
}

TRect SplitButtonArrowRect(TPoint size) {
  // The arrow zone starts 2 * 8 + 6 = 22 pixels from the right edge. A 100-pixel-wide button gets
  // Left = 78.
  return {size.X - 2 * SplitArrowHalfWidth - 6, 0, size.X, size.Y};
}

TRect SplitButtonCaptionRect(TPoint size, TPoint text, bool shift) {
  TRect r = ButtonCaptionRect(size, text, shift);
  // Both edges move left by the same amount, so the caption keeps its width and centres in the
  // room left of the arrow.
  r.Left -= SplitArrowHalfWidth;
  r.Right -= SplitArrowHalfWidth;
  return r;
}

TRect BitButtonGlyphRect(TPoint size, TPoint glyph, TPoint text, std::int32_t spacing,
                         bool emptyCaption, TacGlyphSide side, bool shift) {
  // Spacing counts only when there is both a glyph width and a caption.
  const std::int32_t s = glyph.X > 0 && !emptyCaption ? spacing : 0;
  // x0 and y0 are the start of the glyph + spacing + text block, centred along each axis.
  const std::int32_t x0 = (size.X - glyph.X - text.X - s) / 2;
  const std::int32_t y0 = (size.Y - glyph.Y - text.Y - s) / 2;
  std::int32_t x = 0, y = 0;
  switch (side) {
    case TacGlyphSide::Left:
      x = x0;
      y = (size.Y - glyph.Y) / 2;
      break;
    case TacGlyphSide::Right:
      // The glyph is placed just after the centred text block. For example, size 100, glyph 16,
      // text 40 and spacing 4 give x = (100 - 16 + 4 + 40) / 2 = 64, where the text ends at 60.
      x = (size.X - glyph.X + s + text.X) / 2;
      y = (size.Y - glyph.Y) / 2;
      break;
    case TacGlyphSide::Top:
      // Top and bottom glyphs centre horizontally, plus one extra pixel to the right.
      x = (size.X - glyph.X) / 2 + 1;
      y = y0;
      break;
    case TacGlyphSide::Bottom:
      x = (size.X - glyph.X) / 2 + 1;
      // A bottom glyph mirrors y0 up from the bottom edge.
      y = size.Y - y0 - glyph.Y;
      break;
  }
  return MovedByButtonShift(Bounds(x, y, glyph.X, glyph.Y), shift);
}

std::int32_t BitButtonMaxCaptionWidth(bool emptyCaption, std::int32_t width,
                                      std::int32_t margin, TPoint glyph, std::int32_t spacing,
                                      TacGlyphSide side) {
  if (emptyCaption) return 0;
  // Subtracts the margin from both sides. A left or right glyph with non-zero height also takes
  // its width plus the spacing.
  std::int32_t room = width - 2 * margin;
  if ((side == TacGlyphSide::Left || side == TacGlyphSide::Right) && glyph.Y != 0)
    room -= glyph.X + spacing;
  return room;
}

TRect BareButtonGlyphRect(const TRect& caption, TPoint glyph, std::int32_t height, bool down) {
  // A glyph without width gives an empty rectangle.
  if (glyph.X == 0) return {};
  // The glyph's right edge sits two pixels left of the caption. When down, it moves one pixel
  // lower only, not to the right.
  const std::int32_t right = caption.Left - 2;
  const std::int32_t top = (height - glyph.Y) / 2 + (down ? 1 : 0);
  return {right - glyph.X, top, right, top + glyph.Y};
}

TRect ImageButtonCaptionRect(const TacImageButton& b) {
  const std::int32_t bw = b.Size.X, bh = b.Size.Y, tw = b.Text.X, th = b.Text.Y;
  // By default the text is centred both ways, with l and r, and t and bottom, symmetric about the
  // middle.
  std::int32_t l = (bw - tw) / 2, r = bw - l, t = (bh - th) / 2, bottom = bh - t;
  if (b.HasImage) {
    switch (b.Side) {
      case TacImageSide::Left:
        // The text centres in the room right of margin + 3 + image width. For example, width 100,
        // margin 2, image 16 and text 40 give l = 21, then 21 + (100 - 21 - 40) / 2 = 40.
        l = b.Margins.Left + 3 + b.Image.X;
        l += (bw - l - tw) / 2;
        r = l + tw;
        break;
      case TacImageSide::Right:
        // The text centres in the room from the left edge up to the image's zone of margin + 3 +
        // image width.
        l = (bw - (b.Margins.Right + 3 + b.Image.X) - tw) / 2;
        r = l + tw;
        break;
      case TacImageSide::Top:
        t = b.Margins.Top + 3 + b.Image.Y;
        t += (bh - t - th) / 2;
        bottom = t + th;
        break;
      case TacImageSide::Bottom:
        t = (bh - (b.Margins.Bottom + 3 + b.Image.Y) - th) / 2;
        bottom = t + th;
        break;
      case TacImageSide::Center:
        break;
    }
  }
  // Uses the same widening as ButtonCaptionRect: one pixel on the left, two on the right.
  return MovedByButtonShift({l - 1, t, r + 2, bottom}, b.Shift);
}

TRect ImageButtonGlyphRect(const TacImageButton& b) {
  if (!b.HasImage) return {};
  const std::int32_t bw = b.Size.X, bh = b.Size.Y, iw = b.Image.X, ih = b.Image.Y;
  // Starts centred both ways; each side then overrides only one axis.
  TPoint at{(bw - iw) / 2, (bh - ih) / 2};
  switch (b.Side) {
    case TacImageSide::Left:
      // The image sits 3 pixels inside its margin.
      at.X = b.Margins.Left + 3;
      break;
    case TacImageSide::Right:
      at.X = bw - b.Margins.Right - 3 - iw;
      break;
    case TacImageSide::Top:
      at.Y = b.Margins.Top + 3;
      break;
    case TacImageSide::Bottom:
      at.Y = bh - b.Margins.Bottom - 3 - ih;
      break;
    case TacImageSide::Center:
      break;
  }
  return MovedByButtonShift(Bounds(at.X, at.Y, iw, ih), b.Shift);
}

std::int32_t ImageButtonImageIndex(const std::array<std::int32_t, 5>& indexes,
                                   std::int32_t count, bool disabled, std::int32_t state,
                                   bool focused) {
  std::int32_t which = state;
  // The order of priority is disabled, then pressed, then focused; otherwise the logical state is
  // used. This means the default state (3) picks the selected slot.
  if (disabled)
    which = 4;
  else if (state == ButtonStatePressed)
    which = 2;
  else if (focused)
    which = 3;
  // The clamp keeps the array index in range for any state value.
  which = std::clamp(which, 0, 4);
  const std::int32_t index = indexes[static_cast<std::size_t>(which)];
  // An index outside the image list falls back to indexes[0], taken as given.
  return index >= 0 && index < count ? index : indexes[0];
}

TRect SpeedButtonGlyphRect(const TacSpeedButtonShape& b) {
  const std::int32_t w = b.Size.X, h = b.Size.Y, gw = b.Glyph.X, gh = b.Glyph.Y;
  const bool hasText = b.Text.X > 0 || b.Text.Y > 0;
  // Spacing is counted per axis only when the glyph has extent on that axis and there is text.
  const std::int32_t s1 = gw > 0 && hasText ? b.Spacing : 0;
  const std::int32_t s2 = gh > 0 && hasText ? b.Spacing : 0;
  const std::int32_t x0 = (w - (gw + s1 + b.Text.X)) / 2;
  const std::int32_t y0 = (h - (gh + s2 + b.Text.Y)) / 2;
  // A margin of -1 centres the glyph + text block. Any other value places the glyph that many
  // pixels from its own side.
  const bool centred = b.Margin == -1;
  std::int32_t x = 0, y = 0;
  switch (b.Side) {
    case TacGlyphSide::Left:
      x = centred ? x0 : b.Margin;
      y = (h - gh) / 2;
      break;
    case TacGlyphSide::Right:
      // A centred right glyph mirrors x0 from the right edge. For example, w 80, glyph 16, text 30
      // and spacing 4 give x0 = 15 and x = 80 - 15 - 16 = 49.
      x = centred ? w - x0 - gw : w - gw - b.Margin;
      y = (h - gh) / 2;
      break;
    case TacGlyphSide::Top:
      x = (w - gw) / 2;
      y = centred ? y0 : b.Margin;
      break;
    case TacGlyphSide::Bottom:
      x = (w - gw) / 2;
      y = centred ? h - y0 - gh : h - gh - b.Margin;
      break;
  }
  return MovedByButtonShift(Bounds(x, y, gw, gh), b.Shift);
}

TRect SpeedButtonCaptionRect(const TacSpeedButtonShape& b) {
  const std::int32_t w = b.Size.X, h = b.Size.Y, tw = b.Text.X, th = b.Text.Y;
  // The shift is added to both coordinates at the end. Under a top glyph, whose rectangle already
  // carries it, the shift is first taken back off at.Y.
  const std::int32_t p = b.Shift ? 1 : 0;
  TPoint at{(w - tw) / 2, (h - th) / 2};
  // Without a glyph, the text stays centred unless a margin is set, which puts it that many pixels
  // from its side.
  if (b.Glyph.X == 0 && b.Glyph.Y == 0) {
    if (b.Margin != -1) {
      switch (b.Side) {
        case TacGlyphSide::Left:
          at.X = b.Margin;
          break;
        case TacGlyphSide::Right:
          at.X = w - b.Margin - tw;
          break;
        case TacGlyphSide::Top:
          at.Y = b.Margin;
          break;
        case TacGlyphSide::Bottom:
          at.Y = h - b.Margin - th;
          break;
      }
    }
  } else {
    const TRect g = SpeedButtonGlyphRect(b);
    switch (b.Side) {
      case TacGlyphSide::Left:
        at.X = g.Right + b.Spacing;
        break;
      case TacGlyphSide::Right:
        at.X = g.Left - (b.Spacing + tw);
        break;
      case TacGlyphSide::Top:
        at.Y = g.Bottom + b.Spacing - p;
        break;
      case TacGlyphSide::Bottom:
        at.Y = g.Top - (b.Spacing + th);
        break;
    }
  }
  return Bounds(at.X + p, at.Y + p, tw, th);
}

std::int32_t GlyphStripImageWidth(std::int32_t stripWidth, std::int32_t numGlyphs) {
  // A zero or negative glyph count treats the strip as a single image. A 64-pixel strip of 4
  // glyphs gives 16.
  return numGlyphs > 0 ? stripWidth / numGlyphs : stripWidth;
}
