// Pictures of views and bare graphics in and out of the cache: a graphic saves its own format,
// and a view tells the format from the bytes when it loads them back.
#include "report/frxPictureCache.h"

#include "report/frxPictureView.h"
#include "ui/picture.h"

namespace {
Bytes GraphicBytes(TGraphic* graphic) {
  TBytesStream stream;
  graphic->SaveToStream(stream);
  return stream.GetBytes();
}
}  // namespace

void TfrxPictureCache::AddPicture(TfrxPictureView* picture) {
  TGraphic* graphic = picture->Picture()->Graphic();
  picture->ImageIndex = graphic != nullptr ? AddBytes(GraphicBytes(graphic)) : 0;
}

void TfrxPictureCache::GetPicture(TfrxPictureView* picture) {
  const Bytes bytes = PictureBytes(picture->ImageIndex);
  if (bytes.empty()) {
    picture->Picture()->SetGraphic(nullptr);
    return;
  }
  TBytesStream stream(bytes);
  picture->LoadPictureFromStream(stream);
}

void TfrxPictureCache::AddPicture(TGraphic* graphic, int& imageIndex) {
  if (graphic != nullptr) imageIndex = AddBytes(GraphicBytes(graphic));
}

void TfrxPictureCache::GetPicture(TGraphic* graphic, int imageIndex) {
  const Bytes bytes = PictureBytes(imageIndex);
  if (bytes.empty()) return;
  TBytesStream stream(bytes);
  graphic->LoadFromStream(stream);
}

void TfrxPictureCache::ForgetPicture(TfrxPictureView* picture) { picture->Picture()->SetGraphic(nullptr); }
