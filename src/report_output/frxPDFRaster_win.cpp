// Drawing views on 32-bit bitmaps for the PDF export: the image, its key-colour or alpha mask,
// and the JPEG encoding.
#include "report_output/frxPDFRaster_win.h"

#include <algorithm>

#include "base/colors.h"
#include "report/frxMemoView.h"
#include "report/frxPictureView.h"
#include "report/frxShapes.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/jpeg.h"
#include "ui/picture.h"

namespace {

std::unique_ptr<TBitmap> FilledBitmap(int width, int height, TColor color) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf32bit);
  bitmap->SetSize(width, height);
  if (color == clNone) {
    // No key colour: fully transparent black, so that the alpha a picture draws comes through.
    for (int y = 0; y < height; ++y) std::fill_n(bitmap->ScanLine(y), 4 * width, Byte(0));
  } else {
    bitmap->Canvas()->Brush()->SetColor(color);
    bitmap->Canvas()->FillRect(TRect{0, 0, width, height});
  }
  return bitmap;
}

// The view at the plan's scale and offset.
void DrawScaled(TfrxView* view, TBitmap& bitmap, const TfrxPDFRasterPlan& plan) {
  view->Draw(bitmap.Canvas(), plan.Scale, plan.Scale, plan.DrawOffsetX, plan.DrawOffsetY);
}

bool IsBarCode(const TfrxView* view) { return view->ClassName() == u"TfrxBarCodeView"; }

// Pixels of the key colour give 0, all others 255.
std::string KeyMask(TBitmap& bitmap, TColor key) {
  const TColor rgb = ColorToRGB(key);
  const Byte r = Byte(rgb), g = Byte(rgb >> 8), b = Byte(rgb >> 16);
  std::string mask(static_cast<std::size_t>(bitmap.Width()) * bitmap.Height(), '\xFF');
  char* out = mask.data();
  for (int y = 0; y < bitmap.Height(); ++y) {
    const Byte* p = bitmap.ScanLine(y);
    for (int x = 0; x < bitmap.Width(); ++x, p += 4)
      *out++ = p[0] == b && p[1] == g && p[2] == r ? '\0' : '\xFF';
  }
  return mask;
}

std::string AlphaMask(TBitmap& bitmap) {
  std::string mask;
  mask.reserve(static_cast<std::size_t>(bitmap.Width()) * bitmap.Height());
  for (int y = 0; y < bitmap.Height(); ++y) {
    const Byte* p = bitmap.ScanLine(y);
    for (int x = 0; x < bitmap.Width(); ++x) mask += static_cast<char>(p[4 * x + 3]);
  }
  return mask;
}

}  // namespace

TfrxPDFRasterView RasterViewOf(TfrxView* view) {
  TfrxPDFRasterView v;
  v.Left = view->AbsLeft();
  v.Top = view->AbsTop();
  v.Width = view->Width();
  v.Height = view->Height();
  v.RealBounds = view->GetRealBounds();
  v.IsMemo = dynamic_cast<TfrxCustomMemoView*>(view) != nullptr;
  v.IsBarCode = IsBarCode(view);
  v.SolidOrClearBrush = view->BrushStyle() == bsSolid || view->BrushStyle() == bsClear;
  if (auto* picture = dynamic_cast<TfrxPictureView*>(view)) {
    v.IsPicture = true;
    v.Transparent = picture->Transparent;
    v.Center = picture->Center;
    v.Stretched = picture->Stretched;
    v.KeepAspectRatio = picture->KeepAspectRatio;
    v.PictureWidth = picture->PictureWidth();
    v.PictureHeight = picture->PictureHeight();
  }
  return v;
}

TfrxPDFRaster RasterizeView(TfrxView* view, const TfrxPDFRasterPlan& plan, bool transparency,
                            int quality) {
  const int width = plan.BitmapWidth, height = plan.BitmapHeight;
  auto* picture = dynamic_cast<TfrxPictureView*>(view);
  TGraphic* graphic = picture && picture->Picture() ? picture->Picture()->Graphic() : nullptr;

  TColor key = clWhite;
  bool transparent = view->Color() == clNone && transparency;
  bool keyMask = transparent;
  if (picture) {
    key = picture->TransparentColor;
    transparent = picture->Transparent && transparency;
    if (graphic && graphic->Empty()) transparent = transparent && graphic->Transparent();
    keyMask = transparent && key != clNone;
  }

  TfrxPDFRaster raster;
  raster.Transparent = transparent;
  auto bitmap = FilledBitmap(width, height, transparent ? key : clWhite);
  if (keyMask) {
    auto masked = FilledBitmap(width, height, key);
    view->SetDrawAsMask(true);
    try {
      DrawScaled(view, *masked, plan);
    } catch (const Exception&) {
      // The mask keeps what was drawn before the failure.
    }
    view->SetDrawAsMask(false);
    raster.Mask = KeyMask(*masked, key);
  }
  auto draw = [&](TBitmap& target) {
    try {
      if (!plan.DrawsView && graphic)
        target.Canvas()->Draw(0, 0, graphic);
      else
        DrawScaled(view, target, plan);
    } catch (const Exception&) {
      // The image is written from whatever the bitmap holds.
    }
  };
  draw(*bitmap);
  if (transparent && !keyMask) {
    raster.Mask = AlphaMask(*bitmap);
    // A drawing without an alpha channel (GDI leaves it at 0) has nothing transparent in it: as
    // a mask its zeros would hide the whole picture, so it is drawn again on white, opaque.
    if (raster.Mask.find_first_not_of('\0') == std::string::npos) {
      raster.Transparent = false;
      raster.Mask.clear();
      bitmap = FilledBitmap(width, height, clWhite);
      draw(*bitmap);
    }
  }

  // Bar codes, lines and shapes are sharp-edged: a little more quality keeps their edges clean.
  const bool sharp = IsBarCode(view) || dynamic_cast<TfrxCustomLineView*>(view) ||
                     dynamic_cast<TfrxShapeView*>(view);
  TJPEGImage jpeg;
  jpeg.SetCompressionQuality(sharp ? std::min(quality + 5, 100) : quality);
  jpeg.Assign(bitmap.get());
  TBytesStream data;
  jpeg.SaveToStream(data);
  const Bytes bytes = data.GetBytes();
  raster.Jpeg.assign(bytes.begin(), bytes.end());
  raster.Width = width;
  raster.Height = height;
  return raster;
}
