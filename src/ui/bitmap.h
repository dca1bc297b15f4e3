// TBitmap: a picture of pixels held in a DIB section, with its own canvas, direct row access,
// pixel formats, transparency by a key colour and BMP files in and out.
#pragma once

#include <memory>

#include "ui/canvas.h"
#include "ui/dib_format.h"
#include "ui/gdi_handles.h"
#include "ui/graphic.h"

VELMORA_ENUM(TPixelFormat, pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit,
             pfCustom);
VELMORA_ENUM(TBitmapHandleType, bmDIB, bmDDB);
VELMORA_ENUM(TTransparentMode, tmAuto, tmFixed);

// The pixels always live in a DIB section, so that every row can be reached. A device-dependent
// bitmap (HandleType bmDDB, PixelFormat pfDevice, the state of a new bitmap) is one of the
// screen's depth, taken as 32 bits, or a monochrome one; only HandleType tells it apart.
// Resizing keeps the pixels at the top left and fills the rest with the canvas's brush (white
// before the canvas exists). Converting the pixel format goes through GDI: to 1 bit, white stays
// white and everything else becomes black; to 4 bits the VGA colours, to 8 bits the halftone
// palette.
class TBitmap : public TGraphic {
  VELMORA_CLASS(TBitmap, TGraphic)

 public:
  TBitmap();
  ~TBitmap() override;

  // From a bitmap, a copy of its pixels and settings; nullptr empties the bitmap. Other
  // pictures (a JPEG image) give their pixels when they know how.
  void Assign(const TPersistent* source) override;

  // Drawing on the bitmap; kept while the bitmap lives.
  TCanvas* Canvas();

  // The DIB section (nullptr while the bitmap is empty); it stays the bitmap's.
  HBITMAP Handle();
  // Takes a bitmap handle over: a DIB section is used as it is, a device-dependent bitmap is
  // copied into one and freed.
  void SetHandle(HBITMAP value);
  // Gives the DIB section up to the caller, who frees it: the bitmap is empty after, with its
  // other settings kept.
  HBITMAP ReleaseHandle();
  bool HandleAllocated() const { return static_cast<bool>(FHandle); }
  TBitmapHandleType HandleType() const { return FHandleType; }
  void SetHandleType(TBitmapHandleType value);
  TPixelFormat PixelFormat() const;
  // Raises EInvalidGraphic "Invalid pixel format" for pfCustom.
  void SetPixelFormat(TPixelFormat value);
  bool Monochrome() const { return FFormat.BitCount == 1; }
  void SetMonochrome(bool value);
  // The palette of an indexed bitmap, made from its colour table; setting one hands it over to
  // the bitmap and gives an indexed bitmap the palette's colours.
  HPALETTE Palette() override;
  void SetPalette(HPALETTE value) override;

  // Row `row` counted from the top; rows are stored bottom-up, so the address of row 1 minus
  // that of row 0 is the negative stride. Raises EInvalidGraphicOperation "Scan line index out
  // of range" outside 0 .. Height - 1.
  Byte* ScanLine(int row);
  // The layout of the pixels.
  const TDibFormat& Format() const { return FFormat; }

  // The colour left out when the bitmap draws transparently, with 0x02000000 added: in tmAuto
  // mode the bottom-left pixel (white for a monochrome bitmap), else the colour set.
  TColor TransparentColor();
  // clDefault switches to tmAuto, any other colour to tmFixed.
  void SetTransparentColor(TColor value);
  TTransparentMode TransparentMode() const { return FTransparentMode; }
  void SetTransparentMode(TTransparentMode value);

  bool Empty() const override { return !FHandle; }
  int Width() const override { return FFormat.Width; }
  void SetWidth(int value) override { SetSize(value, FFormat.Height); }
  int Height() const override { return FFormat.Height; }
  void SetHeight(int value) override { SetSize(FFormat.Width, value); }
  void SetSize(int width, int height);

  // A BMP file. Loading an empty stream gives an empty bitmap.
  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) override;
  // A 32-bit length, then the BMP file (length 0 and nothing else for an empty bitmap).
  void ReadData(TStream& stream) override;
  void WriteData(TStream& stream) override;

  void Draw(TCanvas& canvas, const TRect& rect) override;

 private:
  // Replaces the pixels by a new DIB of `format`: the old pixels are copied in when `copy`
  // is set, the rest is filled.
  void NewImage(const TDibFormat& format, bool copy);
  void TakeImage(TBitmapHandle handle, Byte* bits, const TDibFormat& format, bool topDown);
  void ReadStream(TStream& stream, std::int64_t size);
  void WriteStream(TStream& stream, bool withSize);
  void FreeContext();

  TDibFormat FFormat;
  TBitmapHandle FHandle;
  Byte* FBits = nullptr;
  bool FTopDown = false;  // only DIB sections handed over with SetHandle are
  TBitmapHandleType FHandleType = bmDDB;
  TPaletteHandle FPalette;
  TColor FTransparentColor = clDefault;
  TTransparentMode FTransparentMode = tmAuto;
  std::unique_ptr<TCanvas> FCanvas;
};

// A DIB section of the format, its bits uninitialised. Raises EOutOfResources when the system
// cannot make it.
TBitmapHandle CreateDibSection(const TDibFormat& format, Byte*& bits);
