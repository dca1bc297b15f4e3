// The persistent drawing tools: TFont, TPen and TBrush. Their property side (holding, streaming
// and telling OnChange) is portable, so that objects which carry a font build and run on host
// too; on win each tool also makes its GDI object on first use and drops it when a property
// changes (drawingtools_win.cpp).
#pragma once

#include <cstdint>
#include <memory>

#include "base/graphtypes.h"
#include "base/persistent.h"

#ifdef _WIN32
struct HFONT__;
struct HPEN__;
struct HBRUSH__;
typedef HFONT__* HFONT;
typedef HPEN__* HPEN;
typedef HBRUSH__* HBRUSH;
#endif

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

// What a tool has made from its properties for the window system (its GDI object); dropped
// whenever a property changes. Never made on host.
class TToolHandle {
 public:
  virtual ~TToolHandle() = default;
};

// What the three tools share: the change notification and the cached handle's lifetime.
class TGraphicsObject : public TPersistent {
  VELMORA_CLASS(TGraphicsObject, TPersistent)

 public:
  // Called after every change of a property (a canvas listens to its own tools this way).
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& value) { FOnChange = value; }

  bool HandleAllocated() const { return FHandle != nullptr; }
  // What owns the GDI object, for a holder that keeps it alive after the tool lets go of it (a
  // canvas that leaves it selected); nullptr before the tool makes one.
  std::shared_ptr<const TToolHandle> HandleOwner() const { return FHandle; }

 protected:
  TGraphicsObject() = default;
  // Drops the handle made for the old properties, then tells the listener.
  void Changed();

  std::shared_ptr<TToolHandle> FHandle;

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

#ifdef _WIN32
  HFONT Handle();
#endif

  static void Published(TPublished<TFont>& p);

 private:
  String FName = u"Tahoma";
  int FHeight = -11;
  TFontStyles FStyle;
  TColor FColor = clWindowText;
  TFontCharset FCharset = 1;  // DEFAULT_CHARSET
  TFontPitch FPitch = fpDefault;
  int FOrientation = 0;
  int FPixelsPerInch = 96;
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

#ifdef _WIN32
  HPEN Handle();
#endif

  static void Published(TPublished<TPen>& p);

 private:
  TColor FColor = clBlack;
  int FWidth = 1;
  TPenStyle FStyle = psSolid;
  TPenMode FMode = pmCopy;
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

#ifdef _WIN32
  HBRUSH Handle();
#endif

  static void Published(TPublished<TBrush>& p);

 private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
};

