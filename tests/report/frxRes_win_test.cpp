// The report engine's pictures from the program's resources: the preview button images and the
// cursors registered at start-up.
#include "report/frxRes_win.h"

#include <gtest/gtest.h>

#include "ui/screen.h"

namespace {

TEST(ReportPictures, PreviewButtonImagesAreReadOnce) {
  TImageList* list = ReadPreviewButtonImages();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Width(), 16);
  EXPECT_EQ(list->Count(), 25);
  // A second read would add the strip again.
  EXPECT_EQ(ReadPreviewButtonImages(), list);
  EXPECT_EQ(list->Count(), 25);
}

TEST(ReportPictures, TheCursorsAreTheProgramsOwn) {
  HCURSOR arrow = ::LoadCursorW(nullptr, IDC_ARROW);
  for (TCursor cursor : {crHand, crZoom, crFormat}) {
    HCURSOR handle = Screen->Cursors(cursor);
    EXPECT_NE(handle, nullptr);
    EXPECT_NE(handle, arrow);
  }
}

}  // namespace
