// The persistent drawing tools of a canvas: TFont, TPen and TBrush. Each keeps its properties,
// makes its GDI handle on first use, drops it when a property changes and tells OnChange.
#pragma once

#include <cstdint>

#include "base/graphtypes.h"
#include "base/persistent.h"
#include "ui/gdi_handles.h"

class TBitmap;

VELMORA_ENUM(TFontStyle, fsBold, fsItalic, fsUnderline, fsStrikeOut);
VELMORA_SET(TFontStyles, TFontStyle);
VELMORA_ENUM(TFontPitch, fpDefault, fpVariable, fpFixed);
VELMORA_ENUM(TPenStyle, psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame);
VELMORA_ENUM(TPenMode, pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot,
             pmMaskPenNot, pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask,
             pmXor, pmNotXor);
VELMORA_ENUM(TBrushStyle, bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal,
             bsCross, bsDiagCross);

// A Windows character set (DEFAULT_CHARSET, ARABIC_CHARSET, ...).
using TFontCharset = std::uint8_t;
// Character sets stream under their Windows names ("DEFAULT_CHARSET").
const TTypeInfo* CharsetTypeInfo();

// What the three tools share: the change notification and the cached handle's lifetime.
class TGraphicsObject : public TPersistent {
  VELMORA_CLASS(TGraphicsObject, TPersistent)

 public:
  // Called after every change of a property (a canvas listens to its own tools this way).
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& value) { FOnChange = value; }

  bool HandleAllocated() const { return HandleValue() != nullptr; }

 protected:
  TGraphicsObject() = default;
  // Drops the handle made for the old properties, then tells the listener.
  void Changed();
  virtual void FreeHandle() = 0;
  virtual HGDIOBJ HandleValue() const = 0;

 private:
  TNotifyEvent FOnChange;
};

// Size is in points and Height in pixels at PixelsPerInch (96): Size 8 is Height -11. A negative
// height measures the characters, a positive one the cell.
class TFont : public TGraphicsObject {
  VELMORA_CLASS(TFont, TGraphicsObject)

 public:
  TFont() = default;

  void Assign(const TPersistent* source) override;

  const String& Name() const { return FName; }
  void SetName(const String& value);  // an empty name is ignored
  int Size() const;
  void SetSize(int value);
  int Height() const { return FHeight; }
  void SetHeight(int value);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles value);
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  TFontCharset Charset() const { return FCharset; }
  void SetCharset(TFontCharset value);
  TFontPitch Pitch() const { return FPitch; }
  void SetPitch(TFontPitch value);
  // Tenths of a degree, counter-clockwise.
  int Orientation() const { return FOrientation; }
  void SetOrientation(int value);
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int value) { FPixelsPerInch = value; }

  HFONT Handle();

  static void Published(TPublished<TFont>& p);

 protected:
  void FreeHandle() override { FHandle.Reset(); }
  HGDIOBJ HandleValue() const override { return FHandle.Get(); }

 private:
  String FName = u"Tahoma";
  int FHeight = -11;
  TFontStyles FStyle;
  TColor FColor = clWindowText;
  TFontCharset FCharset = DEFAULT_CHARSET;
  TFontPitch FPitch = fpDefault;
  int FOrientation = 0;
  int FPixelsPerInch = 96;
  TFontHandle FHandle;
};

class TPen : public TGraphicsObject {
  VELMORA_CLASS(TPen, TGraphicsObject)

 public:
  TPen() = default;

  void Assign(const TPersistent* source) override;

  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  int Width() const { return FWidth; }
  void SetWidth(int value);  // negative widths are ignored
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle value);
  // The raster operation a canvas applies when it draws with this pen.
  TPenMode Mode() const { return FMode; }
  void SetMode(TPenMode value);

  HPEN Handle();

  static void Published(TPublished<TPen>& p);

 protected:
  void FreeHandle() override { FHandle.Reset(); }
  HGDIOBJ HandleValue() const override { return FHandle.Get(); }

 private:
  TColor FColor = clBlack;
  int FWidth = 1;
  TPenStyle FStyle = psSolid;
  TPenMode FMode = pmCopy;
  TPenHandle FHandle;
};

// Hatched styles draw the hatch in Color over whatever lies below. A clear brush turns solid
// when it is given a colour; setting bsClear makes the colour white.
class TBrush : public TGraphicsObject {
  VELMORA_CLASS(TBrush, TGraphicsObject)

 public:
  TBrush() = default;

  void Assign(const TPersistent* source) override;

  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle value);
  // A pattern brush from the bitmap, which stays the caller's: it must outlive the brush's use.
  TBitmap* Bitmap() const { return FBitmap; }
  void SetBitmap(TBitmap* value);

  HBRUSH Handle();

  static void Published(TPublished<TBrush>& p);

 protected:
  void FreeHandle() override { FHandle.Reset(); }
  HGDIOBJ HandleValue() const override { return FHandle.Get(); }

 private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
  TBitmap* FBitmap = nullptr;
  TBrushHandle FHandle;
};

// The Win32 raster operation of a pen mode.
int PenModeToROP2(TPenMode mode);
