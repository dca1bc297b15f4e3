// The persistent drawing tools of a canvas: TFont, TPen and TBrush. Each keeps its properties,
// makes its GDI handle on first use, drops it when a property changes and tells OnChange.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "base/graphtypes.h"
#include "base/ustring.h"
#include "ui/gdi_handles.h"

class TBitmap;

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
enum TFontPitch { fpDefault, fpVariable, fpFixed };
enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode {
  pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
  pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};
enum TBrushStyle {
  bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross
};

class TFontStyles {
 public:
  constexpr TFontStyles() = default;
  constexpr TFontStyles(std::initializer_list<TFontStyle> styles) {
    for (TFontStyle s : styles) Include(s);
  }
  constexpr bool Contains(TFontStyle s) const { return (FMask & Bit(s)) != 0; }
  constexpr TFontStyles& Include(TFontStyle s) {
    FMask |= Bit(s);
    return *this;
  }
  constexpr TFontStyles& Exclude(TFontStyle s) {
    FMask &= ~Bit(s);
    return *this;
  }
  constexpr bool Empty() const { return FMask == 0; }
  constexpr bool operator==(const TFontStyles&) const = default;

 private:
  static constexpr std::uint32_t Bit(TFontStyle s) { return std::uint32_t{1} << s; }
  std::uint32_t FMask = 0;
};

using TFontCharset = std::uint8_t;

// What the three tools share: the change notification and the cached handle's lifetime.
class TGraphicsObject {
 public:
  virtual ~TGraphicsObject() = default;
  TGraphicsObject(const TGraphicsObject&) = delete;
  TGraphicsObject& operator=(const TGraphicsObject&) = delete;

  // Called after every change of a property (a canvas listens to its own tools this way).
  std::function<void(TGraphicsObject* sender)> OnChange;

  bool HandleAllocated() const { return HandleValue() != nullptr; }

 protected:
  TGraphicsObject() = default;
  // Drops the handle made for the old properties, then tells the listener.
  void Changed();
  virtual void FreeHandle() = 0;
  virtual HGDIOBJ HandleValue() const = 0;
};

// Size is in points and Height in pixels at PixelsPerInch (96): Size 8 is Height -11. A negative
// height measures the characters, a positive one the cell.
class TFont : public TGraphicsObject {
 public:
  TFont() = default;

  void Assign(const TFont& source);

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
 public:
  TPen() = default;

  void Assign(const TPen& source);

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
 public:
  TBrush() = default;

  void Assign(const TBrush& source);

  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle value);
  // A pattern brush from the bitmap, which stays the caller's: it must outlive the brush's use.
  TBitmap* Bitmap() const { return FBitmap; }
  void SetBitmap(TBitmap* value);

  HBRUSH Handle();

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
