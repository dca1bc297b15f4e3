// Drawing frames on a device canvas: the drop shadow, then each side in its style, with the
// corners closed by the neighbouring sides.
#include "ui/win32.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "base/colors.h"
#include "report/frxFrame.h"
#include "report/frxUtils.h"
#include "ui/canvas.h"
#include "ui/gdi_handles.h"

namespace {

// One side: from (x, y) to (x1, y1), vertical or horizontal, with or without the sides that
// meet it at its start and at its end.
struct TSide {
  int X, Y, X1, Y1;
  bool Vertical;
  bool StartNeighbour, EndNeighbour;
  // The outer stroke of a double line lies on this side of the line (-1 left or above).
  int Outside;
};

// Geometric pens by description, kept for the thread that draws: a list page draws the four sides
// of each of its framed memos, and making and deleting a pen for each side cost more than drawing
// the page's lines and texts together. A frame keeps its sides' pen selected until it is drawn, so
// when the memory starts again it keeps that one: a selected pen cannot be deleted.
class TGeometricPens {
 public:
  TGeometricPens() = default;
  TGeometricPens(const TGeometricPens&) = delete;
  TGeometricPens& operator=(const TGeometricPens&) = delete;
  ~TGeometricPens() { Clear(nullptr); }

  // nullptr when the system cannot make the pen. `selected` is the kept pen a context holds now.
  HPEN Get(DWORD style, int width, TColor color, DWORD patternLength, const DWORD* pattern,
           HPEN selected) {
    TKey key{style, width, ColorToRGB(color), {}};
    std::copy_n(pattern, std::min<DWORD>(patternLength, 2), key.Pattern);
    for (const auto& [known, pen] : FPens)
      if (known == key) return pen;
    LOGBRUSH brush{BS_SOLID, key.Color, 0};
    HPEN pen = ::ExtCreatePen(PS_GEOMETRIC | style, static_cast<DWORD>(width), &brush,
                              patternLength, pattern);
    if (pen == nullptr) return nullptr;
    if (FPens.size() >= kKept) Clear(selected);
    FPens.emplace_back(key, pen);
    return pen;
  }

 private:
  static constexpr size_t kKept = 32;
  struct TKey {
    DWORD Style;
    int Width;
    COLORREF Color;
    DWORD Pattern[2];
    bool operator==(const TKey&) const = default;
  };
  // Deletes every pen but `kept`.
  void Clear(HPEN kept) {
    std::erase_if(FPens, [kept](const auto& entry) {
      if (entry.second == kept) return false;
      ::DeleteObject(entry.second);
      return true;
    });
  }
  std::vector<std::pair<TKey, HPEN>> FPens;
};

// The geometric pen a frame's sides are drawn with: selected when a side needs another than the
// one the context holds, and the pen it replaced put back when the canvas draws with its own and at
// the end. Sides of one line style share one selection.
class TSidePen {
 public:
  explicit TSidePen(TCanvas* canvas) : FCanvas(canvas) {}
  ~TSidePen() { Release(); }
  TSidePen(const TSidePen&) = delete;
  TSidePen& operator=(const TSidePen&) = delete;

  HDC Select(HPEN pen) {
    FCanvas->RequiredState(csHandleValid | csPenValid);
    HDC dc = FCanvas->Handle();
    // A change of the canvas pen since the last side selected another in the place of this one.
    const TCanvasPen canvasPen = TCanvasPen::Of(*FCanvas->Pen());
    if (pen == FPen && canvasPen == FCanvasPen) return dc;
    HGDIOBJ old = ::SelectObject(dc, pen);
    if (old != FPen) {
      FDC = dc;
      FOld = old;
    }
    FPen = pen;
    FCanvasPen = canvasPen;
    return dc;
  }
  HPEN Selected() const { return FPen; }
  void Release() {
    if (FPen == nullptr) return;
    ::SelectObject(FDC, FOld);
    FPen = nullptr;
  }

 private:
  struct TCanvasPen {
    TColor Color;
    int Width;
    TPenStyle Style;
    TPenMode Mode;
    static TCanvasPen Of(const TPen& pen) { return {pen.Color(), pen.Width(), pen.Style(), pen.Mode()}; }
    bool operator==(const TCanvasPen&) const = default;
  };

  TCanvas* FCanvas;
  TCanvasPen FCanvasPen{};
  HDC FDC = nullptr;
  HGDIOBJ FOld = nullptr;
  HPEN FPen = nullptr;
};

// A segment drawn with a geometric pen, or with the canvas pen when no such pen can be had. The
// patterns of frames have two entries at most.
void GeometricSegment(TSidePen& sidePen, TCanvas* canvas, int x, int y, int x1, int y1, DWORD style,
                      int width, TColor color, DWORD patternLength = 0, const DWORD* pattern = nullptr) {
  thread_local TGeometricPens pens;
  HPEN pen = pens.Get(style, width, color, patternLength, pattern, sidePen.Selected());
  if (pen == nullptr) {
    sidePen.Release();
    canvas->MoveTo(x, y);
    canvas->LineTo(x1, y1);
    return;
  }
  HDC dc = sidePen.Select(pen);
  ::MoveToEx(dc, x, y, nullptr);
  ::LineTo(dc, x1, y1);
}

void DrawSide(TSidePen& sidePen, TCanvas* canvas, const TfrxFrameLine& line, TSide side,
              Extended scaleX) {
  const int w = frxRoundToInt(line.Width() * scaleX);
  auto shrinkEnds = [&] {
    const int inwards = w / 2;
    if (side.Vertical) {
      if (!side.StartNeighbour) side.Y += inwards;
      if (!side.EndNeighbour) side.Y1 -= inwards;
    } else {
      if (!side.StartNeighbour) side.X += inwards;
      if (!side.EndNeighbour) side.X1 -= inwards;
    }
  };
  switch (line.Style()) {
    case fsSolid:
      shrinkEnds();
      GeometricSegment(sidePen, canvas, side.X, side.Y, side.X1, side.Y1, PS_SOLID | PS_ENDCAP_SQUARE, w,
                       line.Color());
      break;
    case fsDouble: {
      shrinkEnds();
      for (int stroke : {-1, 1}) {
        const bool outer = stroke == side.Outside;
        // The outer stroke reaches the neighbours' outer strokes, the inner one their inner ones.
        const int startShift = side.StartNeighbour ? (outer ? -w : w) : 0;
        const int endShift = side.EndNeighbour ? (outer ? w : -w) : 0;
        if (side.Vertical)
          GeometricSegment(sidePen, canvas, side.X + stroke * w, side.Y + startShift, side.X1 + stroke * w,
                           side.Y1 + endShift, PS_SOLID | PS_ENDCAP_SQUARE, w, line.Color());
        else
          GeometricSegment(sidePen, canvas, side.X + startShift, side.Y + stroke * w, side.X1 + endShift,
                           side.Y1 + stroke * w, PS_SOLID | PS_ENDCAP_SQUARE, w, line.Color());
      }
      break;
    }
    case fsAltDot:
    case fsSquare: {
      const bool squares = w <= 1 || line.Style() == fsSquare;
      const DWORD pattern[2] = {squares ? static_cast<DWORD>(std::max(w, 1)) : 0,
                                squares ? static_cast<DWORD>(std::max(w, 1)) : static_cast<DWORD>(2 * w)};
      GeometricSegment(sidePen, canvas, side.X, side.Y, side.X1, side.Y1,
                       PS_USERSTYLE | (squares ? PS_ENDCAP_FLAT : PS_ENDCAP_ROUND), std::max(w, 1),
                       line.Color(), 2, pattern);
      break;
    }
    default:
      sidePen.Release();
      frxDrawThickLine(canvas, side.X, side.Y, side.X1, side.Y1, w);
      break;
  }
}

}  // namespace

TPenStyle frxPenStyleOf(TfrxFrameStyle style) {
  switch (style) {
    case fsDash: return psDash;
    case fsDot: return psDot;
    case fsDashDot: return psDashDot;
    case fsDashDotDot: return psDashDotDot;
    default: return psSolid;
  }
}

void frxDrawThickLine(TCanvas* canvas, int x, int y, int x1, int y1, int width) {
  if (width == 0) width = 1;
  const bool horizontal = std::abs(y1 - y) < std::abs(x1 - x);
  for (int i = -(width / 2); i <= width - 1 - width / 2; ++i) {
    if (horizontal) {
      canvas->MoveTo(x, y + i);
      canvas->LineTo(x1, y1 + i);
    } else {
      canvas->MoveTo(x + i, y);
      canvas->LineTo(x1 + i, y1);
    }
  }
}

void TfrxFrame::Draw(TCanvas* canvas, int x, int y, int x1, int y1, Extended scaleX,
                     Extended scaleY) {
  TPen* pen = canvas->Pen();
  if (FDropShadow) {
    pen->SetStyle(psSolid);
    pen->SetColor(FShadowColor);
    const int sx = frxRoundToInt(FShadowWidth * scaleX);
    frxDrawThickLine(canvas, x1 + sx / 2, y + sx, x1 + sx / 2, y1, sx);
    const int sy = frxRoundToInt(FShadowWidth * scaleY);
    frxDrawThickLine(canvas, x + sy, y1 + sy / 2, x1 + sy, y1 + sy / 2, sy);
  }
  if (FTyp.Empty() || FColor == clNone || FWidth == 0) return;
  canvas->Brush()->SetStyle(FStyle == fsSolid ? bsSolid : bsClear);
  const bool left = FTyp.Contains(ftLeft), right = FTyp.Contains(ftRight);
  const bool top = FTyp.Contains(ftTop), bottom = FTyp.Contains(ftBottom);
  struct TEntry {
    bool Drawn;
    const TfrxFrameLine* Line;
    TSide Side;
  } sides[] = {
      {left, &FLeftLine, {x, y, x, y1, true, top, bottom, -1}},
      {right, &FRightLine, {x1, y, x1, y1, true, top, bottom, 1}},
      {top, &FTopLine, {x, y, x1, y, false, left, right, -1}},
      {bottom, &FBottomLine, {x, y1, x1, y1, false, left, right, 1}},
  };
  TSidePen sidePen(canvas);
  for (TEntry& entry : sides) {
    if (!entry.Drawn) continue;
    const TfrxFrameLine& line = *entry.Line;
    pen->SetColor(line.Color());
    if (line.Style() == fsSolid || line.Style() == fsDouble) {
      pen->SetStyle(psSolid);
      pen->SetWidth(frxRoundToInt(line.Width() * scaleX));
    } else {
      pen->SetStyle(frxPenStyleOf(line.Style()));
      pen->SetWidth(1);
    }
    if (FStyle != fsSolid) {
      if (entry.Line == &FLeftLine && pen->Width() == 2) --entry.Side.Y;
      if (entry.Line == &FBottomLine && pen->Width() == 1) ++entry.Side.X1;
    }
    DrawSide(sidePen, canvas, line, entry.Side, scaleX);
  }
}
