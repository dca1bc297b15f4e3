// Host builds have no pictures: a view stores none and reads none back.
#include "report/frxPictureCache.h"

#include "report/frxPictureView.h"

void TfrxPictureCache::AddPicture(TfrxPictureView* picture) { picture->ImageIndex = 0; }

void TfrxPictureCache::GetPicture(TfrxPictureView*) {}

void TfrxPictureCache::ForgetPicture(TfrxPictureView*) {}
