// The border of report objects: TfrxFrame with its four TfrxFrameLine sides, an optional drop
// shadow, the frame's difference text and, on win, its drawing (frxFrame_win.cpp) together with
// the thick line that shapes and lines draw with too.
#pragma once

#include <memory>

#include "base/drawingtools.h"
#include "base/graphtypes.h"
#include "base/numbers.h"
#include "base/persistent.h"

class TCanvas;
class TfrxFrame;

VELMORA_ENUM(TfrxFrameStyle, fsSolid, fsDash, fsDot, fsDashDot, fsDashDotDot, fsDouble, fsAltDot,
             fsSquare);
VELMORA_ENUM(TfrxFrameType, ftLeft, ftRight, ftTop, ftBottom);
VELMORA_SET(TfrxFrameTypes, TfrxFrameType);

class TfrxFrameLine : public TPersistent {
  VELMORA_CLASS(TfrxFrameLine, TPersistent)

 public:
  explicit TfrxFrameLine(TfrxFrame* frame) : FFrame(frame) {}
  void Assign(const TPersistent* source) override;

  TColor Color() const { return FColor; }
  void SetColor(TColor value) { FColor = value; }
  TfrxFrameStyle Style() const { return FStyle; }
  void SetStyle(TfrxFrameStyle value) { FStyle = value; }
  Extended Width() const { return FWidth; }
  void SetWidth(Extended value) { FWidth = value; }

  // Each property is stored only where it differs from the owning frame's.
  static void Published(TPublished<TfrxFrameLine>& p);

 private:
  friend class TfrxFrame;
  // Appends the line's difference to `line` under `name`: per property against `line` when the
  // frame's own value did not change against `reference`, else against its own frame's.
  void WriteDiff(String& out, const TfrxFrameLine& line, const char16_t* name, bool colorChanged,
                 bool styleChanged, bool widthChanged) const;

  TfrxFrame* FFrame;
  TColor FColor = clBlack;
  TfrxFrameStyle FStyle = fsSolid;
  Extended FWidth = 1;
};

class TfrxFrame : public TPersistent {
  VELMORA_CLASS(TfrxFrame, TPersistent)

 public:
  TfrxFrame();
  ~TfrxFrame() override;
  void Assign(const TPersistent* source) override;
  // Appends the attributes in which this frame differs from `frame`, "Frame.Color" to
  // "Frame.Width", then those of its lines: into the object's text, without a text per part.
  void WriteDiff(String& out, const TfrxFrame* frame) const;
  // Every setting and line equal, exactly.
  bool SameAs(const TfrxFrame& frame) const;
#ifdef _WIN32
  // The drop shadow, then the lines, on the device rectangle (x, y)-(x1, y1).
  void Draw(TCanvas* canvas, int x, int y, int x1, int y1, Extended scaleX, Extended scaleY);
#endif

  // Writing the frame's colour, style or width writes it into the four lines.
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  TfrxFrameStyle Style() const { return FStyle; }
  void SetStyle(TfrxFrameStyle value);
  Extended Width() const { return FWidth; }
  void SetWidth(Extended value);
  bool DropShadow() const { return FDropShadow; }
  void SetDropShadow(bool value) { FDropShadow = value; }
  Extended ShadowWidth() const { return FShadowWidth; }
  void SetShadowWidth(Extended value) { FShadowWidth = value; }
  TColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(TColor value) { FShadowColor = value; }
  TfrxFrameTypes Typ() const { return FTyp; }
  void SetTyp(TfrxFrameTypes value) { FTyp = value; }

  TfrxFrameLine* LeftLine() const { return &FLeftLine; }
  TfrxFrameLine* TopLine() const { return &FTopLine; }
  TfrxFrameLine* RightLine() const { return &FRightLine; }
  TfrxFrameLine* BottomLine() const { return &FBottomLine; }
  void SetLeftLine(const TfrxFrameLine* value) { FLeftLine.Assign(value); }
  void SetTopLine(const TfrxFrameLine* value) { FTopLine.Assign(value); }
  void SetRightLine(const TfrxFrameLine* value) { FRightLine.Assign(value); }
  void SetBottomLine(const TfrxFrameLine* value) { FBottomLine.Assign(value); }

  static void Published(TPublished<TfrxFrame>& p);

 private:
  // Inside the frame: every view has one, and a cross-tab makes and frees one per cell.
  // Mutable: published as objects, which a frame hands out from its const getters.
  mutable TfrxFrameLine FLeftLine{this}, FTopLine{this}, FRightLine{this}, FBottomLine{this};
  TColor FColor = clBlack;
  bool FDropShadow = false;
  Extended FShadowWidth = 4;
  TColor FShadowColor = clBlack;
  TfrxFrameStyle FStyle = fsSolid;
  TfrxFrameTypes FTyp;
  Extended FWidth = 1;
};

#ifdef _WIN32
// A line `width` pixels thick (0 counts as 1) drawn as that many parallel lines of the canvas's
// pen, offset across the line.
void frxDrawThickLine(TCanvas* canvas, int x, int y, int x1, int y1, int width);
// The pen style drawing a frame style: the five line styles, solid for the others.
TPenStyle frxPenStyleOf(TfrxFrameStyle style);
#endif
