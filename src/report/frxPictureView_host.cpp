// Host builds hold no pictures: picture views there are empty.
#include "report/frxPictureView.h"

void TfrxPictureDeleter::operator()(TPicture*) const {}

void TfrxPictureView::CreatePicture() {}

void TfrxPictureView::SetPicture(const TPicture*) {}

int TfrxPictureView::PictureWidth() const { return 0; }

int TfrxPictureView::PictureHeight() const { return 0; }

void TfrxPictureView::PublishPicture(TPublished<TfrxPictureView>&) {}
