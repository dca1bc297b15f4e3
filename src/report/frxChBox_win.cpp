// Drawing the check box: background, the mark for its state, then the frame. Glyph marks come
// from the "Wingdings" symbol font, the others are lines of the frame's width.
#include "report/frxChBox.h"
#include "ui/canvas.h"
#include "ui/win32.h"

namespace {

constexpr Char kCheckGlyph = 0xFC;
constexpr Char kCrossGlyph = 0xFB;
constexpr int kSymbolCharset = 2;

}  // namespace

void TfrxCheckBoxView::Draw(TCanvas* canvas, Extended scaleX, Extended scaleY, Extended offsetX,
                            Extended offsetY) {
  // The mark is drawn after the background and before the frame, so it covers the fill and the
  // frame's lines stay on top of any mark line that reaches the edge.
  SetupDrawArea(canvas, scaleX, scaleY, offsetX, offsetY);
  PaintBackground();
  DrawMark(Rect(FX, FY, FX1, FY1));
  PaintFrame();
}

void TfrxCheckBoxView::DrawMark(const TRect& r) {
  TCanvas* canvas = FCanvas;
  auto glyph = [&](Char character) {
    TFont* font = canvas->Font();
    font->SetName(u"Wingdings");
    font->SetColor(CheckColor);
    font->SetStyle({});
    // Sized from the box's height, so the glyph scales with the box: a box 20 high asks for height
    // -20.
    font->SetHeight(-(r.Bottom - r.Top));
    font->SetCharset(kSymbolCharset);
    // A clear brush keeps the glyph's text cell from painting over the background already drawn.
    canvas->Brush()->SetStyle(bsClear);
    const String text(1, character);
    // Centred across, placed at the top: left 10, right 30 and text width 14 give x = 10 + (20 -
    // 14) / 2 = 13.
    const int x = r.Left + (r.Right - r.Left - canvas->TextWidth(text)) / 2;
    canvas->TextRect(r, x, r.Top, text);
  };
  auto pen = [&] {
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetColor(CheckColor);
  };
  // Midpoints of the box: top 10 and bottom 30 give my = 20.
  const int my = r.Top + (r.Bottom - r.Top) / 2;
  const int mx = r.Left + (r.Right - r.Left) / 2;
  auto lineCross = [&] {
    pen();
    DrawLine(r.Left, r.Top, r.Right, r.Bottom, FFrameWidth);
    DrawLine(r.Left, r.Bottom, r.Right, r.Top, FFrameWidth);
  };
  auto minus = [&] {
    pen();
    // Inset 3 on the left and 2 on the right, drawn as thick as the frame.
    DrawLine(r.Left + 3, my, r.Right - 2, my, FFrameWidth);
  };

  if (Checked) {
    switch (CheckStyle) {
      case csCross: glyph(kCrossGlyph); break;
      case csCheck: glyph(kCheckGlyph); break;
      case csLineCross: lineCross(); break;
      // The plus is the minus line and a vertical one through mx, with the same insets at top and
      // bottom.
      case csPlus:
        minus();
        DrawLine(mx, r.Top + 3, mx, r.Bottom - 2, FFrameWidth);
        break;
    }
  } else {
    switch (UncheckStyle) {
      case usEmpty: break;
      // The unchecked cross uses the same glyph and CheckColor as the checked cross.
      case usCross: glyph(kCrossGlyph); break;
      case usLineCross: lineCross(); break;
      case usMinus: minus(); break;
    }
  }
}
