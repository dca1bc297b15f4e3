// The glyph-and-caption layout of buttons. Divisions truncate towards zero, as the skins'
// pixel positions were measured that way.
#include "skin/graphics/glyphlayout.h"

#include <algorithm>
#include <utility>

#include "skin/graphics/utils.h"

namespace {
constexpr std::int32_t TextRightToLeft = 2;  // DT_RIGHT
}

void CalcGlyphCaptionLayout(const TRect& client, TPoint gs, TPoint ts, Byte layout,
                            Byte alignment, std::int32_t margin, std::int32_t spacing,
                            TPoint& glyphPos, TRect& textBounds, std::int32_t textFlags,
                            Byte verticalAlignment) {
  // Right-to-left text swaps the two side-by-side layouts, 0 (glyph before text) and 1 (text
  // before glyph). Layouts 2 (glyph above text) and 3 (text above glyph) stay as they are.
  if ((textFlags & TextRightToLeft) != 0 && layout <= 1) layout = layout == 0 ? 1 : 0;
  const TPoint cs{client.Right - client.Left, client.Bottom - client.Top};
  const bool sideBySide = layout <= 1;
  textBounds = {0, 0, ts.X, ts.Y};
  glyphPos = {0, 0};
  TPoint tp{0, 0};
  if (sideBySide) {
    // Side by side, glyph and text are both centred vertically, with the top gap rounded up: a
    // client 20 high with a glyph 15 high gives 3.
    glyphPos.Y = (cs.Y - gs.Y + 1) / 2;
    tp.Y = (cs.Y - ts.Y + 1) / 2;
  } else if (layout <= 3) {
    glyphPos.X = (cs.X - gs.X + 1) / 2;
    tp.X = (cs.X - ts.X + 1) / 2;
  }
  // A missing glyph or caption needs no gap.
  if (ts.X == 0 || gs.X == 0) spacing = 0;

  // Margin -1 asks for an automatic margin. If spacing is also negative, the free space is split
  // in thirds: width 100, glyph 16 and text 40 give a margin and spacing of 14.
  if (margin == -1) {
    if (spacing < 0) {
      margin = sideBySide ? (cs.X - gs.X - ts.X) / 3 : (cs.Y - gs.Y - ts.Y) / 3;
      spacing = margin;
    } else {
      // Otherwise the margin is 2 for vertical alignments 0 and 1. It is also 2 for vertical
      // alignment 2, unless alignment 2 centres the glyph-spacing-text group. Other vertical
      // alignments leave it at -1.
      const TPoint t = alignment < 2 ? cs : TPoint{gs.X + spacing + ts.X, gs.Y + spacing + ts.Y};
      if (verticalAlignment <= 1)
        margin = 2;
      else if (verticalAlignment == 2)
        margin = alignment == 2 ? (sideBySide ? (cs.X - t.X + 1) / 2 : (cs.Y - t.Y + 1) / 2) : 2;
    }
  }
  // A given margin with a negative spacing puts half the remaining space between glyph and text:
  // 100 - 16 - 4 - 40 halves to 20.
  if (margin >= 0 && spacing < 0)
    spacing = sideBySide ? (cs.X - gs.X - margin - ts.X) / 2 : (cs.Y - gs.Y - margin - ts.Y) / 2;

  switch (layout) {
    case 0:
      if (alignment == 0) {
        if (gs.X == 0) {
          tp.X = margin;
          textBounds.Right = margin + ts.X;
        } else {
          glyphPos.X = margin;
          tp.X = margin + gs.X + spacing;
          textBounds.Right = client.Right - margin - tp.X;
        }
      } else if (alignment == 1) {
        tp.X = cs.X - margin - ts.X;
        glyphPos.X = tp.X - spacing - gs.X;
      } else if (alignment == 2) {
        // Centred, but never nearer the edge than the margin: width 100, text 40, spacing 4 and
        // glyph 16 give 20.
        margin = std::max((cs.X - ts.X - spacing - gs.X) / 2, margin);
        glyphPos.X = margin;
        tp.X = margin + spacing + gs.X;
      }
      break;
    case 1:
      if (alignment == 0) {
        glyphPos.X = ts.X + margin + spacing;
        tp.X = margin;
      } else if (alignment == 1) {
        glyphPos.X = cs.X - margin - gs.X;
        tp.X = 0;
        textBounds.Right = glyphPos.X - spacing;
      } else if (alignment == 2) {
        tp.X = (cs.X - ts.X - spacing - gs.X) / 2;
        glyphPos.X = tp.X + spacing + ts.X;
      }
      break;
    case 2:
      glyphPos.Y = (cs.Y - gs.Y - spacing - ts.Y) / 2;
      tp.Y = glyphPos.Y + gs.Y + spacing;
      break;
    case 3:
      glyphPos.Y = cs.Y - gs.Y - (cs.Y - gs.Y - spacing - ts.Y) / 2;
      tp.Y = glyphPos.Y - spacing - ts.Y;
      break;
    default:
      break;
  }

  // Positions so far are relative to the client; here they move to its origin.
  glyphPos = {glyphPos.X + client.Left, glyphPos.Y + client.Top};
  textBounds = OffsetRectBy(textBounds, client.Left + tp.X, client.Top + tp.Y);

  // Vertical alignment 0 puts the top at m, 1 puts the bottom at client.Bottom - m, and any other
  // value keeps the centring. A negative margin counts as 0. In the stacked layouts, glyph and
  // text move by the same amount, keeping their gap.
  const std::int32_t m = std::max(0, margin);
  auto moveText = [&](std::int32_t dy) { textBounds = OffsetRectBy(textBounds, 0, dy); };
  if (verticalAlignment == 0) {
    if (sideBySide) {
      glyphPos.Y = m;
      moveText(m - textBounds.Top);
    } else if (layout == 2) {
      moveText(m - glyphPos.Y);
      glyphPos.Y = m;
    } else if (layout == 3) {
      std::int32_t dy = m - textBounds.Top;
      glyphPos.Y += dy;
      moveText(dy);
    }
  } else if (verticalAlignment == 1) {
    const std::int32_t bottom = client.Bottom - m;
    if (sideBySide) {
      glyphPos.Y = bottom - gs.Y;
      moveText(bottom - textBounds.Bottom);
    } else if (layout == 2) {
      std::int32_t dy = bottom - textBounds.Bottom;
      glyphPos.Y += dy;
      moveText(dy);
    } else if (layout == 3) {
      moveText(bottom - glyphPos.Y - gs.Y);
      glyphPos.Y = bottom - gs.Y;
    }
  }
}
