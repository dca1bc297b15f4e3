// The Windows side of the shared report routines: the error box and the bitmap drawing.
#include "report/frxUtils_win.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "report/frxUtils.h"
#include "base/colors.h"
#include "ui/application.h"
#include "ui/dib_format.h"
#include "ui/gdi_handles.h"
#include "ui/metafile.h"

// Through the application's dialog service, which tests answer in place of a person.
void ShowPlatformErrorBox(const String& text, const String& caption) {
  // MB_OK and MB_ICONERROR give the box its single OK button and its error icon.
  Application->MessageBox(text, caption, MB_OK | MB_ICONERROR);
}

namespace {

// Sets a stretch mode for the scope; halftone needs the brush origin reset after it.
class TStretchModeScope {
 public:
  // The previous mode and the previous brush origin are both kept, and the destructor puts them
  // back in reverse order.
  TStretchModeScope(HDC dc, int mode) : FDC(dc), FOldMode(::SetStretchBltMode(dc, mode)) {
    ::SetBrushOrgEx(dc, 0, 0, &FOldOrigin);
  }
  ~TStretchModeScope() {
    ::SetBrushOrgEx(FDC, FOldOrigin.x, FOldOrigin.y, nullptr);
    ::SetStretchBltMode(FDC, FOldMode);
  }
  TStretchModeScope(const TStretchModeScope&) = delete;
  TStretchModeScope& operator=(const TStretchModeScope&) = delete;

 private:
  HDC FDC;
  int FOldMode;
  POINT FOldOrigin{};
};

// The pixels of a bitmap as a device-independent image: its DIB section's header (with the
// colour table) and rows, which need no copy.
class TDibImage {
 public:
  // GdiFlush below makes drawing that GDI has not yet done reach the pixels before they are read.
  explicit TDibImage(TBitmap& bitmap) : FInfo(bitmap.Format()) {
    ::GdiFlush();
    Byte* top = bitmap.ScanLine(0);
    Byte* bottom = bitmap.ScanLine(bitmap.Height() - 1);
    // Row 0 at the lower address means the rows run top-down in memory, which a DIB header states
    // with a negative height; bottom-up rows keep the positive height.
    if (top < bottom) FInfo.Get()->bmiHeader.biHeight = -bitmap.Height();
    // In both cases the lower of the two addresses is where the pixel block begins.
    FBits = std::min(top, bottom);
  }

  const BITMAPINFO* Info() { return FInfo.Get(); }
  const Byte* Bits() const { return FBits; }

 private:
  TBitmapInfo FInfo;
  const Byte* FBits;
};

// Stretching needs a bitmap with pixels and a target of positive width and height; an empty or
// inverted rect draws nothing.
bool Drawable(TBitmap* bitmap, const TRect& rect) {
  return bitmap != nullptr && !bitmap->Empty() && rect.Right > rect.Left && rect.Bottom > rect.Top;
}

}  // namespace

void MakeBitmapGrey(TBitmap* bitmap) {
  if (bitmap == nullptr || bitmap->Empty()) return;
  const TDibFormat& format = bitmap->Format();
  // Indexed, compressed, 15-bit and 16-bit formats become 24-bit, so each pixel below has one byte
  // per colour channel; the fourth byte of 32-bit pixels is left untouched.
  if (format.Compression != BI_RGB || (format.BitCount != 24 && format.BitCount != 32))
    bitmap->SetPixelFormat(pf24bit);
  ::GdiFlush();
  const int bytesPerPixel = bitmap->Format().BitCount / 8;
  for (int y = 0; y < bitmap->Height(); ++y) {
    Byte* pixel = bitmap->ScanLine(y);
    for (int x = 0; x < bitmap->Width(); ++x, pixel += bytesPerPixel) {
      // Integer mean of the three colour bytes: (30, 60, 90) gives 60, and 60 / 3 = 20 plus 150
      // gives 170; black gives 150, the darkest result.
      const int mean = (pixel[0] + pixel[1] + pixel[2]) / 3;
      const auto grey = static_cast<Byte>(std::lround(mean / 3.0) + 150);  // at most 235
      pixel[0] = pixel[1] = pixel[2] = grey;
    }
  }
}

void CutBitmapIntoImageList(TBitmap* bitmap, int tileWidth, int tileHeight, TImageList* mainList,
                            TImageList* greyList) {
  if (bitmap == nullptr || bitmap->Empty() || tileWidth <= 0 || tileHeight <= 0) return;
  TBitmap tile;
  tile.SetSize(tileWidth, tileHeight);
  const TRect whole = Rect(0, 0, tileWidth, tileHeight);
  for (int top = 0; top < bitmap->Height(); top += tileHeight) {
    for (int left = 0; left < bitmap->Width(); left += tileWidth) {
      // The one tile is reused: each cut overwrites it, and it goes to the main list before
      // greying, so the grey copy is masked by its own greyed transparent colour.
      tile.Canvas()->CopyRect(whole, bitmap->Canvas(),
                              Rect(left, top, left + tileWidth, top + tileHeight));
      mainList->AddMasked(&tile, tile.TransparentColor());
      if (greyList != nullptr) {
        MakeBitmapGrey(&tile);
        greyList->AddMasked(&tile, tile.TransparentColor());
      }
    }
  }
}

void DrawBitmapTransparent(TCanvas& canvas, int x, int y, TBitmap* bitmap) {
  if (bitmap == nullptr || bitmap->Empty()) return;
  // A list holding one image the size of the bitmap; drawing image 0 through it applies the mask
  // made from the transparent colour.
  TImageList list(nullptr, bitmap->Width(), bitmap->Height());
  list.AddMasked(bitmap, bitmap->TransparentColor());
  list.Draw(canvas, x, y, 0);
}

void StretchBitmapDDB(HDC dc, const TRect& rect, TBitmap* bitmap) {
  if (!Drawable(bitmap, rect)) return;
  // Halftone applies while stretching between the two device contexts; the mode and the brush
  // origin are restored when the scope ends.
  TStretchModeScope mode(dc, HALFTONE);
  ::StretchBlt(dc, rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top,
               bitmap->Canvas()->Handle(), 0, 0, bitmap->Width(), bitmap->Height(), SRCCOPY);
}

void StretchBitmapDIB(HDC dc, const TRect& rect, TBitmap* bitmap) {
  if (!Drawable(bitmap, rect)) return;
  // The bitmap's own DIB header and rows are passed to StretchDIBits, without a copy.
  TDibImage image(*bitmap);
  TStretchModeScope mode(dc, HALFTONE);
  ::StretchDIBits(dc, rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top, 0, 0,
                  bitmap->Width(), bitmap->Height(), image.Bits(), image.Info(), DIB_RGB_COLORS,
                  SRCCOPY);
}

void DrawTransparentStretched(TCanvas& canvas, const TRect& rect, TBitmap* bitmap, bool useDIB,
                              TColor transparentColor) {
  if (!Drawable(bitmap, rect)) return;
  // Paint, AND a mask that is black under the image's pixels, paint again, both paints by
  // exclusive-or: the image stays where the mask was black, the canvas comes back elsewhere.
  HDC dc = canvas.Handle();
  HDC source = bitmap->Canvas()->Handle();
  const int width = rect.Right - rect.Left;
  const int height = rect.Bottom - rect.Top;
  // Built only for the DIB path; paintInverted checks it to choose StretchDIBits over StretchBlt.
  std::optional<TDibImage> image;
  if (useDIB) image.emplace(*bitmap);
  // Monochrome bitmaps are shrunk with BLACKONWHITE, which keeps black pixels over white ones; all
  // others use halftone.
  TStretchModeScope mode(dc, bitmap->Monochrome() ? BLACKONWHITE : HALFTONE);
  const auto paintInverted = [&] {
    if (image) {
      ::StretchDIBits(dc, rect.Left, rect.Top, width, height, 0, 0, bitmap->Width(),
                      bitmap->Height(), image->Bits(), image->Info(), DIB_RGB_COLORS, SRCINVERT);
    } else {
      ::StretchBlt(dc, rect.Left, rect.Top, width, height, source, 0, 0, bitmap->Width(),
                   bitmap->Height(), SRCINVERT);
    }
  };
  paintInverted();

  // The mask is a one-bit bitmap already of the target size, so the mask pass below is a plain 1:1
  // BitBlt.
  TDCHandle maskDC(GdiCheck(::CreateCompatibleDC(dc)));
  TBitmapHandle mask(GdiCheck(::CreateBitmap(width, height, 1, 1, nullptr)));
  {
    // While the mask is selected, the source's background is set to transparentColor with only its
    // RGB bytes kept, and the source's own background colour is restored right after the copy.
    TSelectGuard selectMask(maskDC.Get(), mask.Get());
    // Converting to one bit turns the source's background colour white and the rest black.
    const COLORREF sourceBack = ::SetBkColor(source, ColorToRGB(transparentColor) & 0xFFFFFF);
    ::StretchBlt(maskDC.Get(), 0, 0, width, height, source, 0, 0, bitmap->Width(),
                 bitmap->Height(), SRCCOPY);
    ::SetBkColor(source, sourceBack);
    // Copying a one-bit bitmap to colour maps 0 bits to the text colour and 1 bits to the
    // background colour, so black and white keep the mask as it is for the AND.
    const COLORREF text = ::SetTextColor(dc, RGB(0, 0, 0));
    const COLORREF back = ::SetBkColor(dc, RGB(255, 255, 255));
    ::BitBlt(dc, rect.Left, rect.Top, width, height, maskDC.Get(), 0, 0, SRCAND);
    ::SetTextColor(dc, text);
    ::SetBkColor(dc, back);
  }
  // The second exclusive-or undoes the first where the mask was white (c ^ i ^ i = c) and leaves
  // the image where the AND made black (0 ^ i = i).
  paintInverted();
}

void DrawGraphicScaled(TCanvas& canvas, const TRect& rect, TGraphic* graphic,
                       TColor transparentColor, bool transparent, bool highQuality, bool printing) {
  if (graphic == nullptr) return;
  canvas.Brush()->SetColor(clWhite);
  // An exact class match, so subclasses of TBitmap do not count as plain bitmaps here.
  const bool plainBitmap = graphic->ClassType() == TBitmap::StaticClass();
  const bool metafile = graphic->InheritsFrom(TMetafile::StaticClass());
  // Metafiles always take the direct path below, even when printing.
  if (!metafile && (printing || (transparent && !plainBitmap) || highQuality)) {
    TBitmap image;
    // 32-bit when printing, where the pixels go to StretchDIBits; 24-bit on the screen path.
    image.SetPixelFormat(printing ? pf32bit : pf24bit);
    image.SetSize(graphic->Width(), graphic->Height());
    // Filling first makes the graphic's own transparent areas come out in transparentColor, which
    // the transparent drawing below then leaves out.
    if (transparentColor != clNone) {
      image.Canvas()->Brush()->SetColor(transparentColor);
      image.Canvas()->FillRect(Rect(0, 0, image.Width(), image.Height()));
    }
    image.Canvas()->Draw(0, 0, graphic);
    if (transparent && transparentColor != clNone)
      DrawTransparentStretched(canvas, rect, &image, printing, transparentColor);
    else if (!printing)
      StretchBitmapDDB(canvas.Handle(), rect, &image);
    else
      StretchBitmapDIB(canvas.Handle(), rect, &image);
    return;
  }
  // On the direct path the graphic's own Transparent setting governs StretchDraw; only a plain
  // bitmap goes through the mask routine, drawn from its device context.
  graphic->SetTransparent(transparent);
  if (transparent && plainBitmap)
    DrawTransparentStretched(canvas, rect, static_cast<TBitmap*>(graphic), false, transparentColor);
  else
    canvas.StretchDraw(rect, graphic);
}
