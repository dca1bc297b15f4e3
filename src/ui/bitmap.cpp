// Bitmaps over DIB sections: their canvas, formats, transparency, BMP files and drawing.
#include "ui/bitmap.h"

#include <algorithm>
#include <cstring>

#include "base/exceptions.h"
#include "base/colors.h"

namespace {

// The canvas of a bitmap: a memory device context with the bitmap selected, made on first use
// and given up whenever the bitmap replaces its DIB section.
class TBitmapCanvas : public TCanvas {
 public:
  // Keeps only a pointer back to the bitmap; the memory DC is made later, in CreateHandle, when
  // the canvas first needs a handle.
  explicit TBitmapCanvas(TBitmap* bitmap) : FBitmap(bitmap) {}
  ~TBitmapCanvas() override { FreeContext(); }

  // Restores the object that was selected before the bitmap, then deletes the DC. A GDI bitmap can
  // be selected into only one DC at a time, so this must run before the DIB section is selected
  // elsewhere or replaced.
  void FreeContext() {
    if (!FDC) return;
    SetHandle(nullptr);
    if (FOldBitmap != nullptr) ::SelectObject(FDC.Get(), FOldBitmap);
    FOldBitmap = nullptr;
    FDC.Reset();
  }

 protected:
  // An empty bitmap still gets a DC, with the DC's default bitmap left selected. FOldBitmap is
  // remembered only when a section was selected, so that FreeContext knows whether to restore
  // anything.
  void CreateHandle() override {
    TDCHandle dc(GdiCheck(::CreateCompatibleDC(nullptr)));
    if (HBITMAP bitmap = FBitmap->Handle()) FOldBitmap = ::SelectObject(dc.Get(), bitmap);
    FDC = std::move(dc);
    SetHandle(FDC.Get());
  }

 private:
  TBitmap* FBitmap;
  TDCHandle FDC;
  HGDIOBJ FOldBitmap = nullptr;
};

// Builds the layout for a pixel format, keeping the current size and resolution. Indexed formats
// get their fixed colour table. pf15bit is plain 16-bit BI_RGB, while pf16bit uses BI_BITFIELDS
// with the 5-6-5 masks that PixelFormat checks for. pfDevice, pf32bit and pfCustom all fall to 32
// bits with no colour table.
TDibFormat FormatFor(TPixelFormat pixelFormat, const TDibFormat& current) {
  TDibFormat format;
  format.Width = current.Width;
  format.Height = current.Height;
  format.XPelsPerMeter = current.XPelsPerMeter;
  format.YPelsPerMeter = current.YPelsPerMeter;
  switch (pixelFormat) {
    case pf1bit:
      format.BitCount = 1;
      format.ColorTable = MonochromeColorTable();
      break;
    case pf4bit:
      format.BitCount = 4;
      format.ColorTable = Vga16ColorTable();
      break;
    case pf8bit:
      format.BitCount = 8;
      format.ColorTable = HalftoneColorTable();
      break;
    case pf15bit:
      format.BitCount = 16;
      break;
    case pf16bit:
      format.BitCount = 16;
      format.Compression = BI_BITFIELDS;
      format.Masks[0] = 0xF800;
      format.Masks[1] = 0x07E0;
      format.Masks[2] = 0x001F;
      break;
    case pf24bit:
      format.BitCount = 24;
      break;
    default:
      format.BitCount = 32;
      break;
  }
  return format;
}

}  // namespace

// The section has no colour-table indices (DIB_RGB_COLORS) and no file mapping. A null handle or a
// null bits pointer both raise, so a returned handle always comes with usable memory.
TBitmapHandle CreateDibSection(const TDibFormat& format, Byte*& bits) {
  TBitmapInfo info(format);
  void* memory = nullptr;
  TBitmapHandle handle(::CreateDIBSection(nullptr, info.Get(), DIB_RGB_COLORS, &memory, nullptr, 0));
  if (!handle || memory == nullptr) throw EOutOfResources(u"Out of system resources");
  bits = static_cast<Byte*>(memory);
  return handle;
}

TBitmap::TBitmap() = default;

// The canvas goes first so that its DC deselects the DIB section before FHandle frees it.
TBitmap::~TBitmap() { FCanvas.reset(); }

void TBitmap::FreeContext() {
  // The static_cast holds because Canvas() only ever makes a TBitmapCanvas.
  if (FCanvas) static_cast<TBitmapCanvas*>(FCanvas.get())->FreeContext();
}

TCanvas* TBitmap::Canvas() {
  if (!FCanvas) {
    FCanvas = std::make_unique<TBitmapCanvas>(this);
    // Drawing on the canvas reports through Changed, so anything watching the bitmap repaints.
    FCanvas->SetOnChange(TNotifyEvent(this, &TBitmap::Changed));
  }
  return FCanvas.get();
}

// Every replacement of the pixels ends here. The context is dropped so that the old section is no
// longer selected, and the cached palette is reset so that Palette() rebuilds it from the new
// colour table.
void TBitmap::TakeImage(TBitmapHandle handle, Byte* bits, const TDibFormat& format, bool topDown) {
  FreeContext();
  FHandle = std::move(handle);
  FBits = bits;
  FFormat = format;
  FTopDown = topDown;
  FPalette.Reset();
}

// A zero width or height gives no section at all, so TakeImage leaves the bitmap empty with this
// format. Otherwise the new section is filled first and then the overlap is copied. For example,
// 100x50 grown to 80x60 copies 80x50 at the top left and leaves the bottom 10 rows filled. The
// BitBlt lets GDI convert between the two formats.
void TBitmap::NewImage(const TDibFormat& format, bool copy) {
  FreeContext();
  TBitmapHandle handle;
  Byte* bits = nullptr;
  if (format.Width > 0 && format.Height > 0) {
    handle = CreateDibSection(format, bits);
    TDCHandle dc(GdiCheck(::CreateCompatibleDC(nullptr)));
    TSelectGuard select(dc.Get(), handle.Get());
    RECT all{0, 0, format.Width, format.Height};
    HBRUSH fill = FCanvas ? FCanvas->Brush()->Handle() : static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    ::FillRect(dc.Get(), &all, fill);
    // The source DC selects FHandle, which is possible only because FreeContext took it out of the
    // canvas's DC above.
    if (copy && FHandle) {
      TDCHandle source(GdiCheck(::CreateCompatibleDC(nullptr)));
      TSelectGuard selectSource(source.Get(), FHandle.Get());
      ::BitBlt(dc.Get(), 0, 0, std::min(format.Width, FFormat.Width),
               std::min(format.Height, FFormat.Height), source.Get(), 0, 0, SRCCOPY);
    }
  }
  // Replacing FHandle here also drops the old image, including a device-dependent bitmap that
  // SetHandle had parked there.
  TakeImage(std::move(handle), bits, format, false);
}

void TBitmap::Assign(const TPersistent* persistent) {
  auto* source = dynamic_cast<const TBitmap*>(persistent);
  // Pictures that are not bitmaps go to the inherited Assign.
  if (persistent != nullptr && source == nullptr) return inherited::Assign(persistent);
  if (source == this) return;
  if (source == nullptr) {
    TDibFormat format = FFormat;
    format.Width = 0;
    format.Height = 0;
    // The format is kept apart from its size, so the bitmap keeps its pixel format while empty.
    TakeImage(TBitmapHandle(), nullptr, format, false);
  } else {
    TBitmapHandle handle;
    Byte* bits = nullptr;
    if (source->FHandle) {
      ::GdiFlush();
      handle = CreateDibSection(source->FFormat, bits);
      std::memcpy(bits, source->FBits, source->FFormat.ImageSize());
    }
    // The source's row order is copied too, because its bytes are copied as they are stored.
    TakeImage(std::move(handle), bits, source->FFormat, source->FTopDown);
    FHandleType = source->FHandleType;
    FTransparentColor = source->FTransparentColor;
    FTransparentMode = source->FTransparentMode;
    // Transparent is set only when it differs.
    if (Transparent() != source->Transparent()) TGraphic::SetTransparent(source->Transparent());
  }
  Changed(this);
}

HBITMAP TBitmap::Handle() { return FHandle.Get(); }

void TBitmap::SetHandle(HBITMAP value) {
  // Passing the handle the bitmap already holds does nothing; otherwise `taken` owns the value
  // from here on.
  if (value != nullptr && value == FHandle.Get()) return;
  TBitmapHandle taken(value);
  if (value == nullptr) {
    Assign(nullptr);
    return;
  }
  DIBSECTION dib{};
  // GetObjectW fills the whole DIBSECTION only for a DIB section, and bmBits is set only then;
  // anything else is handled as a device-dependent bitmap.
  if (::GetObjectW(value, sizeof(dib), &dib) == sizeof(dib) && dib.dsBm.bmBits != nullptr) {
    TDibFormat format;
    format.Width = dib.dsBmih.biWidth;
    // A negative biHeight marks a top-down section; the height is kept positive and the order goes
    // to topDown below.
    format.Height = std::abs(dib.dsBmih.biHeight);
    format.BitCount = dib.dsBmih.biBitCount;
    format.Compression = dib.dsBmih.biCompression;
    if (format.Compression == BI_BITFIELDS)
      std::copy(std::begin(dib.dsBitfields), std::end(dib.dsBitfields), format.Masks);
    format.XPelsPerMeter = dib.dsBmih.biXPelsPerMeter;
    format.YPelsPerMeter = dib.dsBmih.biYPelsPerMeter;
    if (format.BitCount <= 8) {
      TDCHandle dc(GdiCheck(::CreateCompatibleDC(nullptr)));
      TSelectGuard select(dc.Get(), value);
      // Room for the largest possible table (16 entries at 4 bits), then trimmed to the count GDI
      // actually returned.
      format.ColorTable.resize(std::size_t{1} << format.BitCount);
      UINT count = ::GetDIBColorTable(dc.Get(), 0, static_cast<UINT>(format.ColorTable.size()),
                                      reinterpret_cast<RGBQUAD*>(format.ColorTable.data()));
      format.ColorTable.resize(count);
    }
    bool topDown = dib.dsBmih.biHeight < 0;
    TakeImage(std::move(taken), static_cast<Byte*>(dib.dsBm.bmBits), format, topDown);
    FHandleType = bmDIB;
  } else {
    BITMAP bm{};
    if (::GetObjectW(value, sizeof(bm), &bm) == 0) throw EInvalidGraphic(u"Bitmap image is not valid");
    TDibFormat format;
    format.Width = bm.bmWidth;
    format.Height = bm.bmHeight;
    if (bm.bmBitsPixel == 1) {
      format.BitCount = 1;
      format.ColorTable = MonochromeColorTable();
    }
    // The device-dependent bitmap is copied through a DC of its own as the current image.
    FreeContext();
    // The device-dependent bitmap becomes FHandle only so that NewImage's copy step reads from it.
    FHandle = std::move(taken);
    FFormat = format;
    NewImage(format, true);
    FHandleType = bmDDB;
  }
  Changed(this);
}

HBITMAP TBitmap::ReleaseHandle() {
  // The section must not stay selected in the canvas's DC once the caller owns it.
  FreeContext();
  HBITMAP handle = FHandle.Release();
  TDibFormat format = FFormat;
  format.Width = 0;
  format.Height = 0;
  // FHandle is already released, so this resets the bits, row order and palette without freeing
  // the handed-out section.
  TakeImage(TBitmapHandle(), nullptr, format, false);
  Changed(this);
  return handle;
}

void TBitmap::SetHandleType(TBitmapHandleType value) {
  if (value == FHandleType) return;
  // A device-dependent bitmap is 32-bit BI_RGB or monochrome; any other layout is converted first.
  // Switching to bmDIB changes only the flag.
  if (value == bmDDB && !Monochrome() && (FFormat.BitCount != 32 || FFormat.Compression != BI_RGB))
    NewImage(FormatFor(pf32bit, FFormat), true);
  FHandleType = value;
  Changed(this);
}

TPixelFormat TBitmap::PixelFormat() const {
  // A bmDDB bitmap reports pfDevice whatever its bit count.
  if (FHandleType == bmDDB) return pfDevice;
  bool masks = FFormat.Compression == BI_BITFIELDS;
  switch (FFormat.BitCount) {
    case 1:
      return pf1bit;
    case 4:
      return pf4bit;
    case 8:
      return pf8bit;
    case 16:
      // 16 bits without masks means the 5-5-5 layout of pf15bit. Masks other than 5-6-5, and 32
      // bits with masks, report pfCustom.
      if (!masks) return pf15bit;
      if (FFormat.Masks[0] == 0xF800 && FFormat.Masks[1] == 0x07E0 && FFormat.Masks[2] == 0x001F)
        return pf16bit;
      return pfCustom;
    case 24:
      return pf24bit;
    case 32:
      return masks ? pfCustom : pf32bit;
    default:
      return pfCustom;
  }
}

void TBitmap::SetPixelFormat(TPixelFormat value) {
  if (value == PixelFormat()) return;
  if (value == pfDevice) {
    SetHandleType(bmDDB);
    return;
  }
  // pfCustom cannot be built, since FormatFor has no layout for it.
  if (value == pfCustom) throw EInvalidGraphic(u"Invalid pixel format");
  TDibFormat format = FormatFor(value, FFormat);
  // A device-dependent bitmap already of that layout only changes its handle type.
  if (!(format == FFormat)) NewImage(format, true);
  FHandleType = bmDIB;
  Changed(this);
}

void TBitmap::SetMonochrome(bool value) {
  if (value == Monochrome()) return;
  // Turning monochrome off gives 32 bits and the bmDDB handle type. Turning it on keeps the handle
  // type.
  NewImage(FormatFor(value ? pf1bit : pf32bit, FFormat), true);
  if (!value) FHandleType = bmDDB;
  Changed(this);
}

HPALETTE TBitmap::Palette() {
  // Built once from the colour table and cached until the pixels or the palette change. Bitmaps
  // without a colour table return nullptr.
  if (!FPalette && !FFormat.ColorTable.empty()) {
    std::vector<Byte> block(sizeof(LOGPALETTE) + FFormat.ColorTable.size() * sizeof(PALETTEENTRY));
    auto* log = reinterpret_cast<LOGPALETTE*>(block.data());
    // 0x300 is the LOGPALETTE version field; the loop swaps RGBQUAD's blue-first order into
    // PALETTEENTRY's red-first order.
    log->palVersion = 0x300;
    log->palNumEntries = static_cast<WORD>(FFormat.ColorTable.size());
    for (std::size_t i = 0; i < FFormat.ColorTable.size(); ++i) {
      const TRgbQuad& c = FFormat.ColorTable[i];
      log->palPalEntry[i] = {c.rgbRed, c.rgbGreen, c.rgbBlue, 0};
    }
    FPalette.Reset(GdiCheck(::CreatePalette(log)));
  }
  return FPalette.Get();
}

void TBitmap::SetPalette(HPALETTE value) {
  TPaletteHandle taken(value);
  // Setting the palette already held: Release keeps the guard from destroying it.
  if (value == FPalette.Get()) {
    taken.Release();
    return;
  }
  if (value != nullptr && FFormat.BitCount <= 8) {
    PALETTEENTRY entries[256]{};
    UINT limit = 1u << FFormat.BitCount;
    // At most 2^BitCount entries are read, which is never more than the 256 of the array.
    UINT count = std::min(::GetPaletteEntries(value, 0, limit, entries), limit);
    std::vector<TRgbQuad> table;
    for (UINT i = 0; i < count; ++i)
      table.push_back({entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0});
    if (FHandle && !table.empty()) {
      // The section is selected into a fresh DC to write its colour table, so the canvas must let
      // go of it first.
      FreeContext();
      TDCHandle dc(GdiCheck(::CreateCompatibleDC(nullptr)));
      TSelectGuard select(dc.Get(), FHandle.Get());
      ::SetDIBColorTable(dc.Get(), 0, count, reinterpret_cast<const RGBQUAD*>(table.data()));
    }
    if (!table.empty()) FFormat.ColorTable = std::move(table);
  }
  // For a direct-colour bitmap or a null value, only the handle is stored and the colour table
  // stays.
  FPalette = std::move(taken);
  Changed(this);
}

Byte* TBitmap::ScanLine(int row) {
  // Also raises for an empty bitmap, since it has no bits.
  if (row < 0 || row >= FFormat.Height || !FHandle)
    throw EInvalidGraphicOperation(u"Scan line index out of range");
  ::GdiFlush();
  // Maps the top-based row to its stored position. For example, with a bottom-up Height of 10, row
  // 0 is stored row 9; a top-down section uses the row as it is.
  int stored = FTopDown ? row : FFormat.Height - 1 - row;
  return FBits + static_cast<std::ptrdiff_t>(stored) * FFormat.Stride();
}

TColor TBitmap::TransparentColor() {
  TColor color;
  // Auto mode reads the bottom-left pixel through the canvas, which creates the canvas if needed.
  // ColorToRGB resolves system colours in fixed mode.
  if (FTransparentColor == clDefault)
    color = Monochrome() ? clWhite : Canvas()->Pixels(0, Height() - 1);
  else
    color = ColorToRGB(FTransparentColor);
  return TColor(color | 0x02000000);
}

void TBitmap::SetTransparentColor(TColor value) {
  if (value == FTransparentColor) return;
  FTransparentMode = value == clDefault ? tmAuto : tmFixed;
  FTransparentColor = value;
  Changed(this);
}

void TBitmap::SetTransparentMode(TTransparentMode value) {
  if (value == FTransparentMode) return;
  // Going to tmFixed freezes the current colour (the auto one when in auto mode) as the fixed
  // colour. SetTransparentColor then derives the mode.
  if (value == tmAuto)
    SetTransparentColor(clDefault);
  else
    SetTransparentColor(TransparentColor());
}

void TBitmap::SetSize(int width, int height) {
  // Negative sizes count as 0, and a zero side leaves the bitmap empty through NewImage.
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == FFormat.Width && height == FFormat.Height) return;
  TDibFormat format = FFormat;
  format.Width = width;
  format.Height = height;
  NewImage(format, true);
  Changed(this);
}

void TBitmap::ReadStream(TStream& stream, std::int64_t size) {
  // A zero length empties the bitmap and keeps its format without reading anything.
  if (size == 0) {
    Assign(nullptr);
    return;
  }
  TBitmapHandle handle;
  Byte* bits = nullptr;
  TDibFormat format;
  // ReadBmp fills `format` and asks the callback for the memory of the pixels, so the section is
  // made at the size the file declares. Nothing is taken over until ReadBmp returns.
  ReadBmp(stream, size, format, [&](const TDibFormat& found) {
    handle = CreateDibSection(found, bits);
    return bits;
  });
  TakeImage(std::move(handle), bits, format, false);
  FHandleType = bmDIB;
  Changed(this);
}

void TBitmap::WriteStream(TStream& stream, bool withSize) {
  // An empty bitmap has size 0, so SaveToStream writes nothing and WriteData writes only the zero
  // length.
  std::int32_t size = Empty() ? 0 : static_cast<std::int32_t>(BmpFileSize(FFormat));
  if (withSize) stream.WriteBuffer(&size, sizeof(size));
  if (size == 0) return;
  ::GdiFlush();
  // The writer asks for rows in the bitmap's stored bottom-up order. A top-down section flips the
  // index, so with Height 4, y 0 reads stored row 3.
  WriteBmp(stream, FFormat, [this](int y) -> const Byte* {
    int stored = FTopDown ? FFormat.Height - 1 - y : y;
    return FBits + static_cast<std::ptrdiff_t>(stored) * FFormat.Stride();
  });
}

void TBitmap::LoadFromStream(TStream& stream) {
  // Reads everything from the current position to the end of the stream.
  ReadStream(stream, stream.Size() - stream.Position());
}

void TBitmap::SaveToStream(TStream& stream) { WriteStream(stream, false); }

void TBitmap::ReadData(TStream& stream) {
  std::int32_t size = 0;
  stream.ReadBuffer(&size, sizeof(size));
  // A negative length cannot be a BMP and is rejected before any read.
  if (size < 0) throw EInvalidGraphic(u"Bitmap image is not valid");
  ReadStream(stream, size);
}

void TBitmap::WriteData(TStream& stream) { WriteStream(stream, true); }

void TBitmap::Draw(TCanvas& canvas, const TRect& rect) {
  if (Empty()) return;
  // The target handle is fetched before RequiredState.
  HDC target = canvas.Handle();
  canvas.RequiredState(csAllValid);
  // The source DC is the bitmap's own canvas, which has the section selected.
  HDC source = Canvas()->Handle();
  int width = rect.Right - rect.Left;
  int height = rect.Bottom - rect.Top;
  // The whole bitmap is stretched to the rectangle. TransparentBlt gets the key colour with the
  // bits above 24 masked off, and the opaque path uses the target canvas's CopyMode.
  if (Transparent()) {
    ::TransparentBlt(target, rect.Left, rect.Top, width, height, source, 0, 0, Width(), Height(),
                     TransparentColor() & 0xFFFFFF);
  } else {
    ::StretchBlt(target, rect.Left, rect.Top, width, height, source, 0, 0, Width(), Height(),
                 canvas.CopyMode());
  }
}
