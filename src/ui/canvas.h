// TCanvas: drawing on a device context with a font, a pen and a brush that are selected into the
// context only when an operation needs them, and again after they change.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "base/drawingtools.h"
#include "base/graphtypes.h"
#include "base/sync.h"
#include "ui/gdi_handles.h"

class TGraphic;

enum TCanvasState : std::uint8_t {
  csHandleValid = 1,
  csFontValid = 2,
  csPenValid = 4,
  csBrushValid = 8,
};
using TCanvasStates = std::uint8_t;
constexpr TCanvasStates csAllValid = csHandleValid | csFontValid | csPenValid | csBrushValid;

// Raster operations of CopyRect and of drawing bitmaps.
using TCopyMode = std::uint32_t;
constexpr TCopyMode cmBlackness = BLACKNESS;
constexpr TCopyMode cmDstInvert = DSTINVERT;
constexpr TCopyMode cmMergeCopy = MERGECOPY;
constexpr TCopyMode cmMergePaint = MERGEPAINT;
constexpr TCopyMode cmNotSrcCopy = NOTSRCCOPY;
constexpr TCopyMode cmNotSrcErase = NOTSRCERASE;
constexpr TCopyMode cmPatCopy = PATCOPY;
constexpr TCopyMode cmPatInvert = PATINVERT;
constexpr TCopyMode cmPatPaint = PATPAINT;
constexpr TCopyMode cmSrcAnd = SRCAND;
constexpr TCopyMode cmSrcCopy = SRCCOPY;
constexpr TCopyMode cmSrcErase = SRCERASE;
constexpr TCopyMode cmSrcInvert = SRCINVERT;
constexpr TCopyMode cmSrcPaint = SRCPAINT;
constexpr TCopyMode cmWhiteness = WHITENESS;

// Coordinates are the device context's; rectangles exclude their right and bottom edges, as GDI's
// do. A plain TCanvas draws on a context attached with SetHandle and never frees it; descendants
// make their own context in CreateHandle.
class TCanvas : public TPersistent {
  VELMORA_CLASS(TCanvas, TPersistent)

 public:
  TCanvas();
  ~TCanvas() override;

  // Serialises use of the canvas between threads; re-entrant.
  void Lock();
  void Unlock();
  bool TryLock();
  int LockCount() const { return FLockCount; }

  // The device context, made through CreateHandle when there is none; raises EInvalidOperation
  // "Canvas does not allow drawing" when none can be had.
  HDC Handle();
  // Attaches a device context (nullptr detaches): the tools are deselected from the old one.
  void SetHandle(HDC dc);
  bool HandleAllocated() const { return FHandle != nullptr; }
  // Makes sure of the handle and of the selected tools named in `states`.
  void RequiredState(TCanvasStates states);
  // Selects stock objects again, so that the tools are reselected before the next use.
  void Refresh();

  TFont* Font() const { return FFont.get(); }
  void SetFont(const TFont* value) { FFont->Assign(value); }
  TPen* Pen() const { return FPen.get(); }
  void SetPen(const TPen* value) { FPen->Assign(value); }
  TBrush* Brush() const { return FBrush.get(); }
  void SetBrush(const TBrush* value) { FBrush->Assign(value); }

  TCopyMode CopyMode() const { return FCopyMode; }
  void SetCopyMode(TCopyMode value) { FCopyMode = value; }
  // ETO_ flags added to every TextOut and TextRect.
  int TextFlags() const { return FTextFlags; }
  void SetTextFlags(int value) { FTextFlags = value; }
  TPoint PenPos();
  void SetPenPos(TPoint value) { MoveTo(value.X, value.Y); }
  // The bounds of the clip region.
  TRect ClipRect();

  // The colour of a pixel (CLR_INVALID, 0xFFFFFFFF, where there is none) and setting one.
  TColor Pixels(int x, int y);
  void SetPixels(int x, int y, TColor color);

  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  // Outlined with the pen, filled with the brush.
  void Rectangle(int x1, int y1, int x2, int y2);
  void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }
  // Corner ellipses of width x3 and height y3.
  void RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
  void Ellipse(int x1, int y1, int x2, int y2);
  void Ellipse(const TRect& rect) { Ellipse(rect.Left, rect.Top, rect.Right, rect.Bottom); }
  void Polygon(std::span<const TPoint> points);
  void Polyline(std::span<const TPoint> points);
  // With the brush only / a one-pixel frame in the brush.
  void FillRect(const TRect& rect);
  void FrameRect(const TRect& rect);

  // Text in the font; the background is the brush's colour unless the brush is clear. TextOut
  // leaves the pen position after the text.
  void TextOut(int x, int y, const String& text);
  // The text at (x, y), clipped to `rect`, which is filled first unless the brush is clear.
  void TextRect(const TRect& rect, int x, int y, const String& text);
  TSize TextExtent(const String& text);
  int TextWidth(const String& text) { return TextExtent(text).cx; }
  int TextHeight(const String& text) { return TextExtent(text).cy; }

  // The graphic at its own size / stretched into `rect` (a mirrored rectangle mirrors it).
  void Draw(int x, int y, TGraphic* graphic);
  void StretchDraw(const TRect& rect, TGraphic* graphic);
  // `source` of another canvas stretched into `dest` with CopyMode.
  void CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source);

  // Around every drawing operation, so that the owner of the surface (a bitmap) knows.
  const TNotifyEvent& OnChanging() const { return FOnChanging; }
  void SetOnChanging(const TNotifyEvent& value) { FOnChanging = value; }
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& value) { FOnChange = value; }

  static void Published(TPublished<TCanvas>& p) {
    p.Property(u"Brush", &TCanvas::Brush, &TCanvas::SetBrush);
    p.Property(u"CopyMode", &TCanvas::CopyMode, &TCanvas::SetCopyMode).Default(cmSrcCopy);
    p.Property(u"Font", &TCanvas::Font, &TCanvas::SetFont);
    p.Property(u"Pen", &TCanvas::Pen, &TCanvas::SetPen);
  }

 protected:
  // Descendants make a device context here and attach it with SetHandle.
  virtual void CreateHandle() {}
  // Printers' canvases size their fonts for the device here.
  virtual void Changing();
  void Changed();

 private:
  void DeselectHandles();
  void FontChanged(TObject* sender);
  void PenChanged(TObject* sender);
  void BrushChanged(TObject* sender);
  void SelectFont();
  void SelectPen();
  void SelectBrush();

  HDC FHandle = nullptr;
  TCanvasStates FState = 0;
  std::unique_ptr<TFont> FFont;
  // The font left selected in the context, kept alive while it may be selected there.
  std::shared_ptr<const TToolHandle> FSelectedFont;
  std::unique_ptr<TPen> FPen;
  std::unique_ptr<TBrush> FBrush;
  TCopyMode FCopyMode = cmSrcCopy;
  int FTextFlags = 0;
  TCriticalSection FLock;
  int FLockCount = 0;
  TNotifyEvent FOnChanging;
  TNotifyEvent FOnChange;
};
