// The text engine with the system's fonts: the line breaks of a monospaced font at 600 dpi, and
// lines drawn on bitmaps at several zooms and on a printer's canvas.
#include "report/frxDrawText.h"

#include <gtest/gtest.h>

#include "base/textmeasure.h"
#include "report/frxPrinterCanvas_win.h"
#include "text_layout_fixture.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"

namespace {

int R2(Extended x) { return static_cast<int>(Round(x)); }

const TFont& Courier10() {
  static TFont font;
  font.SetName(u"Courier New");
  font.SetSize(10);
  font.SetColor(clBlack);
  return font;
}

// A memo's text rectangle: `memoWidth` less its gaps of 2 and the one pixel the memo adds back.
void Prepare(TfrxDrawText& engine, TStringList& text, const String& source, int memoWidth,
             Extended scale = 1, Extended lineSpacing = 2, Extended printScale = 1) {
  engine.SetFont(Courier10());
  engine.SetOptions(true, false, false, false, true, true, 0);
  engine.SetGaps(0, 0, lineSpacing);
  const TRect design = Rect(2, 1, memoWidth - 1, 400);
  const TRect scaled = Rect(R2(2 * scale), R2(1 * scale), R2((memoWidth - 1) * scale), R2(400 * scale));
  engine.SetDimensions(scale, scale, printScale, design, scaled);
  text.SetText(source);
  engine.SetText(text);
}

std::vector<String> LinesOf(const TfrxDrawText& engine) {
  std::vector<String> lines;
  for (const TfrxWrappedLine& line : engine.Lines()) lines.push_back(line.Text);
  return lines;
}

struct TDrawTextSheet {
  TBitmap Bitmap;
  explicit TDrawTextSheet(int width, int height) {
    Bitmap.SetPixelFormat(pf24bit);
    Bitmap.SetSize(width, height);
    Bitmap.Canvas()->Brush()->SetColor(clWhite);
    Bitmap.Canvas()->FillRect(Rect(0, 0, width, height));
  }
  // Leftmost and rightmost column with ink in rows [top, bottom); -1 when none.
  std::pair<int, int> InkColumns(int top, int bottom) {
    int left = -1, right = -1;
    for (int x = 0; x < Bitmap.Width(); ++x)
      for (int y = top; y < bottom; ++y)
        if (Bitmap.Canvas()->Pixels(x, y) != clWhite) {
          if (left < 0) left = x;
          right = x;
          break;
        }
    return {left, right};
  }
  // The first columns of the runs of columns with ink in rows [top, bottom).
  std::vector<int> InkRunStarts(int top, int bottom) {
    std::vector<int> starts;
    bool previous = false;
    for (int x = 0; x < Bitmap.Width(); ++x) {
      bool ink = false;
      for (int y = top; y < bottom && !ink; ++y) ink = Bitmap.Canvas()->Pixels(x, y) != clWhite;
      if (ink && !previous) starts.push_back(x);
      previous = ink;
    }
    return starts;
  }
};

TEST(DrawTextWin, TheLayoutFontAdvancesFiftyUnitsACharacter) {
  TfrxDrawText engine;
  engine.SetFont(Courier10());
  EXPECT_EQ(engine.MeasuringFont().Height(), -83);
  std::vector<std::int32_t> extents;
  MeasureTextExtents(engine.MeasuringFont(), kFox, extents);
  for (size_t i = 0; i < extents.size(); ++i) ASSERT_EQ(extents[i], 50 * static_cast<int>(i + 1));
}

TEST(DrawTextWin, LineBreaksOfAMonospacedFont) {
  using TLines = std::vector<String>;
  struct TCase {
    int MemoWidth;
    String Text;
    TLines Lines;
  } cases[] = {
      {100, kFox, {u"The quick", u"brown fox", u"jumps over", u"the lazy dog"}},
      {150, kFox, {u"The quick brown", u"fox jumps over the", u"lazy dog"}},
      {60, kFox, {u"The", u"quick", u"brown", u"fox", u"jumps", u"over", u"the", u"lazy", u"dog"}},
      {100, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", {u"ABCDEFGHIJKL", u"MNOPQRSTUVWX", u"YZ"}},
      {100, u"Hi Supercalifragilistic end", {u"Hi", u"Supercalifra", u"gilistic end"}},
  };
  TfrxDrawText engine;
  TStringList text;
  for (const TCase& c : cases) {
    Prepare(engine, text, c.Text, c.MemoWidth);
    EXPECT_EQ(LinesOf(engine), c.Lines) << c.MemoWidth << " " << StringToUtf8(c.Text);
  }
  Prepare(engine, text, kFox, 10000);
  EXPECT_NEAR(engine.CalcWidth(), 43 * 50 / 6.25, 1e-9);
  EXPECT_NEAR(engine.TextHeight(), 13.28, 1e-9);
}

TEST(DrawTextWin, AWrappedTextKeepsItsBreaksAndScalesItsWidthWithTheZoom) {
  TfrxDrawText engine;
  TStringList text;
  for (int zoom = 1; zoom <= 3; ++zoom) {
    Prepare(engine, text, kFox, 100, zoom);
    EXPECT_EQ(LinesOf(engine), (std::vector<String>{u"The quick", u"brown fox", u"jumps over",
                                                     u"the lazy dog"}))
        << zoom;
  }
  // The distance from the first to the last of nine equal glyphs: 8 advances of 50 layout units.
  int span[3] = {};
  for (int zoom = 1; zoom <= 2; ++zoom) {
    Prepare(engine, text, u"I I I I I", 100, zoom);
    TDrawTextSheet sheet(400, 100);
    engine.DrawText(sheet.Bitmap.Canvas(), haLeft, vaTop);
    std::vector<int> starts = sheet.InkRunStarts(0, 14 * zoom);
    ASSERT_EQ(starts.size(), 5u) << zoom;
    span[zoom] = starts.back() - starts.front();
  }
  EXPECT_EQ(span[1], 64);
  EXPECT_NEAR(span[2], 2 * span[1], 1);
}

TEST(DrawTextWin, AJustifiedLineWithoutSpacesIsDrawnLeftAligned) {
  TfrxDrawText engine;
  TStringList text;
  TDrawTextSheet justified(200, 100), left(200, 100);
  Prepare(engine, text, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 150);
  engine.DrawText(justified.Bitmap.Canvas(), haBlock, vaTop);
  Prepare(engine, text, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 150);
  engine.DrawText(left.Bitmap.Canvas(), haLeft, vaTop);
  EXPECT_EQ(justified.InkColumns(0, 16), left.InkColumns(0, 16));

  // A line with spaces reaches the right edge of the rectangle.
  TDrawTextSheet spread(200, 100);
  Prepare(engine, text, kFox, 150);
  engine.DrawText(spread.Bitmap.Canvas(), haBlock, vaTop);
  EXPECT_NEAR(spread.InkColumns(0, 14).second, 149, 3);
}

TEST(DrawTextWin, RotatedTextRunsUpTheRectangle) {
  TfrxDrawText engine;
  TStringList text;
  engine.SetFont(Courier10());
  engine.SetOptions(true, false, false, false, true, true, 450);  // 450 is 90
  engine.SetGaps(0, 0, 2);
  const TRect rect = Rect(10, 10, 40, 190);
  engine.SetDimensions(1, 1, 1, rect, rect);
  text.SetText(u"ABCDEFGHIJ");
  engine.SetText(text);
  ASSERT_EQ(LinesOf(engine), (std::vector<String>{u"ABCDEFGHIJ"}));  // laid out along the height
  TDrawTextSheet sheet(60, 200);
  engine.DrawText(sheet.Bitmap.Canvas(), haLeft, vaTop);
  int top = 200, bottom = -1;
  for (int y = 0; y < 200; ++y)
    if (sheet.InkColumns(y, y + 1).first >= 0) {
      top = std::min(top, y);
      bottom = y;
    }
  const auto columns = sheet.InkColumns(0, 200);
  // Ten characters of 8 pixels upwards from the bottom edge, one line across.
  EXPECT_NEAR(bottom - top, 80, 4);
  EXPECT_NEAR(bottom, 189, 2);
  EXPECT_LT(columns.second - columns.first, 16);
}

// A printer of 600 dots per inch whose sheet is a bitmap.
class TDrawTextPrinter : public TfrxCustomPrinter {
 public:
  TDrawTextPrinter() : TfrxCustomPrinter(u"Test", u"FILE:") { FDPI = {600, 600}; }
};

TEST(DrawTextWin, OneLineOnAPrinterCanvasAndNegativeLineSpacingDraw) {
  TDrawTextPrinter printer;
  TDrawTextSheet sheet(700, 200);
  TfrxPrinterCanvas canvas(&printer);
  canvas.SetHandle(sheet.Bitmap.Canvas()->Handle());
  TfrxDrawText engine;
  TStringList text;
  // At 600 dpi a 10 pt line is 83 pixels high and its laid-out height differs from it by 1.
  Prepare(engine, text, u"Total", 100, 6.25);
  engine.DrawText(&canvas, haLeft, vaTop);
  EXPECT_EQ(canvas.Font()->Height(), -83);
  canvas.SetHandle(nullptr);
  const auto ink = sheet.InkColumns(0, 200);
  ASSERT_GE(ink.first, 0);
  // Five characters of 50 units at 600 dpi: the line is about 250 pixels wide.
  EXPECT_NEAR(ink.second - ink.first, 250, 30);

  TDrawTextSheet overlapping(200, 200);
  Prepare(engine, text, kFox, 100, 1, -13.28);
  engine.DrawText(overlapping.Bitmap.Canvas(), haLeft, vaCenter);
  EXPECT_GE(overlapping.InkColumns(0, 200).first, 0);
}

TEST(DrawTextWin, ASourceLineOfFortyThousandCharactersDraws) {
  String source(40000, u'x');
  for (size_t i = 7; i < source.size(); i += 8) source[i] = u' ';
  TfrxDrawText engine;
  TStringList text;
  Prepare(engine, text, source, 100);
  EXPECT_EQ(LinesOf(engine).front(), u"xxxxxxx");
  TDrawTextSheet sheet(120, 60);
  engine.DrawText(sheet.Bitmap.Canvas(), haBlock, vaTop);
  EXPECT_GE(sheet.InkColumns(0, 14).first, 0);
}

}  // namespace
