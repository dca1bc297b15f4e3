// Picture views: what they store, their difference text, auto size, and loading pictures from
// files, blob fields and streams by signature.
#include "report/frxPictureView.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/colors.h"
#include "base/streams.h"
#include "report/frxDataSet.h"
#include "report/frxDiffText.h"
#include "report/frxRes.h"

namespace {

// Little-endian: the bytes 0x34, 0x12 give 0x1234.
std::uint16_t Word(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

// Two little-endian words, the low one first.
std::uint32_t DWord(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(Word(bytes)) | static_cast<std::uint32_t>(Word(bytes + 2)) << 16;
}

}  // namespace

TfrxPictureFormat frxDetectPictureFormat(TStream& stream, std::int64_t& dataStart) {
  static constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::int64_t start = stream.Position();
  const std::int64_t size = stream.Size();
  std::array<std::uint8_t, 100> data{};
  // The header counts only when its length field equals the stream size minus 8: a 1008-byte
  // stream whose field reads 1000 has its picture start at offset 8. Otherwise the 8 bytes read
  // are simply re-read below.
  if (size - start >= 8) {
    stream.ReadBuffer(data.data(), 8);
    if (Word(data.data()) == 1 && Word(data.data() + 2) == 0x0100 &&
        static_cast<std::int64_t>(DWord(data.data() + 4)) == size - 8)
      start += 8;
  }
  dataStart = start;
  const std::int64_t left = size - start;
  data.fill(0);
  stream.SetPosition(start);
  // At most 100 bytes are read and the rest of the buffer stays zero, so each test below first
  // checks that enough bytes remain.
  if (left > 0) stream.ReadBuffer(data.data(), static_cast<std::int32_t>(std::min<std::int64_t>(left, 100)));
  stream.SetPosition(start);
  const std::uint8_t* d = data.data();
  // The order matters: the icon test is the loosest (any second word of 0 or 1 passes), so every
  // stricter signature is tried before it.
  if (left >= 14 && Word(d) == 0x4D42) return pfBitmap;
  if (left >= 2 && d[0] == 0xFF && d[1] == 0xD8) return pfJPEG;
  if (left >= 8 && std::memcmp(d, kPngSignature, 8) == 0) return pfPNG;
  if (left >= 22 && DWord(d) == 0x9AC6CDD7u) return pfMetafile;
  // This metafile test looks at bytes 40 to 43, so it needs a full 100-byte look.
  if (left >= 100 && DWord(d + 40) == 0x464D4520u) return pfMetafile;
  if (left >= 6 && Word(d + 2) <= 1) return pfIcon;
  return pfNone;
}

TfrxPictureView::TfrxPictureView(TComponent* owner) : TfrxView(owner) {
  FComponentStyle.Exclude(csDefaultDiff);
  CreatePicture();
}

TfrxPictureView::~TfrxPictureView() = default;

String TfrxPictureView::GetDescription() const { return ReportResources().Get(u"obPicture"); }

// Clearing AutoSize keeps the current size; setting it resizes only when the picture has both a
// width and a height.
void TfrxPictureView::SetAutoSize(bool value) {
  FAutoSize = value;
  if (FAutoSize && PictureWidth() > 0 && PictureHeight() > 0) {
    SetWidth(PictureWidth());
    SetHeight(PictureHeight());
  }
}

// Each change re-applies AutoSize and marks the picture for storing in the prepared pages again.
void TfrxPictureView::PictureChangedEvent(TObject*) {
  SetAutoSize(FAutoSize);
  FPictureChanged = true;
}

// ImageIndex is always written; Transparent and TransparentColor only when they differ from their
// defaults.
void TfrxPictureView::WriteDiff(String& out, TfrxComponent* component) {
  // The prepared pages store a changed picture in their picture cache before they ask for the
  // difference (TfrxPreviewPages::WriteObject), so ImageIndex is current here.
  out += u' ';
  inherited::WriteDiff(out, component);
  AppendDiff(out, u"ImageIndex", IntToStr(ImageIndex));
  if (Transparent) AppendDiff(out, u"Transparent", u"1");
  if (TransparentColor != clWhite)
    AppendDiff(out, u"TransparentColor", ColorText(TransparentColor));
}

TRect TfrxPictureView::PictureRect(int pictureWidth, int pictureHeight) const {
  TRect r = Rect(FX, FY, FX1, FY1);
  auto R = [](Extended x) { return static_cast<int>(Round(x)); };
  // Stretched without KeepAspectRatio, the picture fills the whole device rectangle.
  if (Stretched) {
    if (KeepAspectRatio) {
      // A picture dimension of 0 gives a ratio of 0 instead of a division by zero.
      const Extended kx = pictureWidth != 0 ? static_cast<Extended>(FDX) / pictureWidth : 0;
      const Extended ky = pictureHeight != 0 ? static_cast<Extended>(FDY) / pictureHeight : 0;
      // The smaller ratio keeps the whole picture inside: for an area of 200 × 100 (FDX, FDY) and
      // a 400 × 100 picture, kx 0.5 is below ky 1, so the rectangle becomes 200 × 50, and Center
      // then moves it down by 25.
      if (kx < ky)
        r.Bottom = r.Top + R(pictureHeight * kx);
      else
        r.Right = r.Left + R(pictureWidth * ky);
      if (Center) {
        const int dx = (FDX + r.Left - r.Right) / 2, dy = (FDY + r.Top - r.Bottom) / 2;
        r = Rect(r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy);
      }
    }
    return r;
  }
  // Unstretched, the picture keeps its own size times the view's scale; Center splits the spare
  // room, so a 100-pixel picture in a 200-pixel area moves right by 50.
  const int w = R(FScaleX * pictureWidth), h = R(FScaleY * pictureHeight);
  if (Center) {
    r.Left += (FDX - w) / 2;
    r.Top += (FDY - h) / 2;
  }
  r.Right = r.Left + w;
  r.Bottom = r.Top + h;
  return r;
}

void TfrxPictureView::Published(TPublished<TfrxPictureView>& p) {
  using V = TfrxPictureView;
  p.Property(u"Cursor", &V::Cursor, &V::SetCursor).Default(0);
  p.Property(u"AutoSize", &V::AutoSize, &V::SetAutoSize).Default(false);
  p.Property(u"Center", &V::Center).Default(false);
  p.Property(u"DataField", &V::DataField, &V::SetDataField);
  // DataSet is not stored; DataSetName is the property that names the dataset in stored reports.
  p.Property(u"DataSet", &V::DataSet, &V::SetDataSet).Stored(false);
  p.Property(u"DataSetName", &V::DataSetName, &V::SetDataSetName);
  p.Property(u"Frame", &V::Frame, &V::SetFrame);
  p.Property(u"FillType", &V::FillType, &V::SetFillType).Default(ftBrush);
  p.Property(u"Fill", &V::Fill, &V::SetFill);
  p.Property(u"FileLink", &V::FileLink);
  p.Property(u"ImageIndex", &V::ImageIndex).Default(0);
  p.Property(u"KeepAspectRatio", &V::KeepAspectRatio).Default(true);
  PublishPicture(p);
  p.Property(u"Stretched", &V::Stretched).Default(true);
  p.Property(u"TagStr", &V::TagStr, &V::SetTagStr);
  p.Property(u"URL", &V::URL, &V::SetURL);
  p.Property(u"HightQuality", &V::HightQuality).Default(false);
  p.Property(u"Transparent", &V::Transparent).Default(false);
  p.Property(u"TransparentColor", &V::TransparentColor).Type(ColorTypeInfo()).Default(clWhite);
}
