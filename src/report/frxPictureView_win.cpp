// Picture views on Windows: the picture they own, loading it from files, blob fields and streams
// by signature, and drawing it stretched, centred or at its own size.
#include <memory>

#include "base/files.h"
#include "base/streams.h"
#include "report/frxDataSet.h"
#include "report/frxPNGObject_win.h"
#include "report/frxPictureView.h"
#include "report/frxUtils_win.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/icon.h"
#include "ui/jpeg.h"
#include "ui/metafile.h"
#include "ui/picture.h"
#include "ui/win32.h"

namespace {

// The picture class of a format.
TClass PictureClassOf(TfrxPictureFormat format) {
  // Formats with no picture class here give nullptr, and LoadPictureFromStream then empties the
  // picture.
  switch (format) {
    case pfBitmap: return TBitmap::StaticClass();
    case pfJPEG: return TJPEGImage::StaticClass();
    case pfPNG: return TPNGObject::StaticClass();
    case pfMetafile: return TMetafile::StaticClass();
    case pfIcon: return TIcon::StaticClass();
    default: return nullptr;
  }
}

}  // namespace

// The view's picture is freed here; the host build's deleter does nothing, because that build
// never makes a picture.
void TfrxPictureDeleter::operator()(TPicture* picture) const { delete picture; }

// reset replaces any earlier picture, and the new one reports its changes to the view through
// PictureChangedEvent.
void TfrxPictureView::CreatePicture() {
  FPicture.reset(new TPicture());
  FPicture->SetOnChange(TNotifyEvent(this, &TfrxPictureView::PictureChangedEvent));
}

// The contents are assigned into the view's own picture, so FPicture keeps its object and its
// OnChange handler.
void TfrxPictureView::SetPicture(const TPicture* value) { FPicture->Assign(value); }

int TfrxPictureView::PictureWidth() const { return FPicture->Width(); }

int TfrxPictureView::PictureHeight() const { return FPicture->Height(); }

// Setting the published Picture goes through SetPicture, which assigns into the view's picture
// rather than replacing it.
void TfrxPictureView::PublishPicture(TPublished<TfrxPictureView>& p) {
  p.Property(u"Picture", &TfrxPictureView::Picture, &TfrxPictureView::SetPicture);
}

std::int32_t TfrxPictureView::LoadPictureFromStream(TStream& stream, bool resetPosition) {
  // The stream is rewound only when asked; otherwise reading starts where the caller left it.
  stream.SetPosition(resetPosition ? 0 : stream.Position());
  // When nothing is left to read, the picture is left as it was and the result is
  // frxPictureUnknown.
  if (stream.Size() - stream.Position() <= 0) return frxPictureUnknown;
  std::int64_t start = 0;
  TClass graphicClass = PictureClassOf(frxDetectPictureFormat(stream, start));
  if (graphicClass == nullptr) {
    FPicture->SetGraphic(nullptr);
    return frxPictureUnknown;
  }
  // The graphic is owned here and freed when the method returns, including when LoadFromStream
  // throws.
  std::unique_ptr<TGraphic> graphic(static_cast<TGraphic*>(graphicClass->CreateInstance()));
  graphic->LoadFromStream(stream);
  FPicture->SetGraphic(graphic.get());
  return frxPictureLoaded;
}

void TfrxPictureView::GetData() {
  // The inherited step runs first; expressions are then worked out only when the view belongs to a
  // report.
  inherited::GetData();
  if (TfrxReport* report = Report())
    GetData([report](const String& expression) { return report->Calc(expression); });
}

void TfrxPictureView::GetData(const TfrxCalc& calc) {
  // A file link takes precedence over the data field, and bracketed expressions in it are expanded
  // with calc first. A missing file empties the picture.
  if (!FileLink.empty()) {
    const String fileName = frxExpandBrackets(FileLink, calc);
    if (FileExists(fileName))
      FPicture->LoadFromFile(fileName);
    else
      FPicture->SetGraphic(nullptr);
    return;
  }
  TfrxDataSet* dataSet = DataSet();
  // Without a data set, a field name or a blob field, the picture keeps what it had.
  if (dataSet == nullptr || DataField().empty() || !dataSet->IsBlobField(DataField())) return;
  TMemoryStream blob;
  dataSet->AssignBlobTo(DataField(), &blob);
  // true rewinds the freshly filled blob, so it is read from its first byte.
  LoadPictureFromStream(blob, true);
}

void TfrxPictureView::Draw(TCanvas* canvas, Extended scaleX, Extended scaleY, Extended offsetX,
                           Extended offsetY) {
  // Order of painting: background (skipped for masks), then the picture, then the frame over both.
  SetupDrawArea(canvas, scaleX, scaleY, offsetX, offsetY);
  if (!DrawAsMask()) PaintBackground();
  TGraphic* graphic = FPicture->Graphic();
  if (graphic != nullptr && !graphic->Empty()) {
    const TRect r = PictureRect(graphic->Width(), graphic->Height());
    // Transparency applies only when a transparent colour is actually set.
    const bool transparent = Transparent && TransparentColor != clNone;
    if (Stretched) {
      DrawGraphicScaled(*canvas, r, graphic, TransparentColor, transparent, HightQuality,
                        IsPrinting());
    } else {
      // Unstretched, r can reach past the object at the picture's own size, so drawing is clipped
      // to FX,FY..FX1,FY1.
      HDC dc = canvas->Handle();
      HRGN saved = CreateRectRgn(0, 0, 0, 0);
      // GetClipRgn returns 1 and copies the region into saved when the DC already had clipping,
      // and 0 when it had none.
      const bool hadClip = GetClipRgn(dc, saved) == 1;
      IntersectClipRect(dc, FX, FY, FX1, FY1);
      DrawGraphicScaled(*canvas, r, graphic, TransparentColor, transparent, HightQuality,
                        IsPrinting());
      // Puts back the earlier clipping, or removes clipping when there was none. SelectClipRgn
      // uses a copy, so saved can then be deleted.
      SelectClipRgn(dc, hadClip ? saved : nullptr);
      DeleteObject(saved);
    }
  }
  PaintFrame();
}
