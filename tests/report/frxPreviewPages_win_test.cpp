// Pictures on prepared pages: stored once while they do not change, read back onto their views
// by index, and cleared for an index of no picture.
#include "report/frxPreviewPages.h"

#include <gtest/gtest.h>

#include "preview_pages_fixture.h"
#include "report/frxPictureView.h"
#include "ui/bitmap.h"
#include "ui/picture.h"

namespace {

TEST(PreviewPagesPictures, APictureIsStoredOnceAndComesBackOnEveryPage) {
  TStoreFixture store;
  auto view = new TfrxPictureView(store.Band);
  view->CreateUniqueName();
  view->SetBounds(400, 0, 50, 20);
  TBitmap bitmap;
  bitmap.SetSize(8, 6);
  view->Picture()->SetGraphic(&bitmap);
  store.Build(3);
  EXPECT_EQ(store.Pages.PictureCache().Count(), 1);
  EXPECT_EQ(view->ImageIndex, 1);
  TBitmap other;
  other.SetSize(3, 4);
  view->Picture()->SetGraphic(&other);
  store.AddPages(1);
  EXPECT_EQ(store.Pages.PictureCache().Count(), 2);
  store.Pages.Finish();

  for (int page = 0; page < 4; ++page) {
    auto read = dynamic_cast<TfrxPictureView*>(store.Pages.GetPage(page)->FindObject(view->Name()));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->PictureWidth(), page < 3 ? 8 : 3) << page;
    EXPECT_EQ(read->PictureHeight(), page < 3 ? 6 : 4) << page;
  }
  // The source copy holds no picture of its own.
  auto copy = dynamic_cast<TfrxPictureView*>(store.Pages.SourcePages(0)->FindObject(view->Name()));
  EXPECT_EQ(copy->PictureWidth(), 0);
}

TEST(PreviewPagesPictures, AViewWithoutAPictureGetsIndexZeroAndReadingOneClearsIt) {
  TfrxPictureCache cache;
  TfrxPictureView view(nullptr);
  cache.AddPicture(&view);
  EXPECT_EQ(view.ImageIndex, 0);
  TBitmap bitmap;
  bitmap.SetSize(2, 2);
  view.Picture()->SetGraphic(&bitmap);
  cache.AddPicture(&view);
  EXPECT_EQ(view.ImageIndex, 1);
  for (int index : {0, 2}) {
    view.Picture()->SetGraphic(&bitmap);
    view.ImageIndex = index;
    cache.GetPicture(&view);
    EXPECT_EQ(view.PictureWidth(), 0) << index;
  }
  view.ImageIndex = 1;
  cache.GetPicture(&view);
  EXPECT_EQ(view.PictureWidth(), 2);
}

}  // namespace
