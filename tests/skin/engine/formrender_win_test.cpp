// Snapshots of control trees and the output window: panels of known colours rendered into a
// bitmap, read back pixel by pixel.
#include "skin/engine/formrender.h"

#include <gtest/gtest.h>

#include <memory>

#include "skin/engine/skinconstants.h"
#include "skin/graphics/bitmaps_win.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/pagecontrol.h"

namespace {

class FormRender : public testing::Test {
 protected:
  // Each test starts from a white 300 x 200 form holding a blue 280 x 160 panel, host, under which
  // the tests build.
  void SetUp() override {
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(10, 10, 300, 200);
    form->SetColor(static_cast<TColor>(RGB(255, 255, 255)));
    host = Panel(form.get(), 0, 0, 280, 160, RGB(0, 0, 255));
  }
  TPanel* Panel(TWinControl* parent, int x, int y, int w, int h, COLORREF color) {
    // Panels are owned by the form whatever their parent, so they are freed with it. The bevel is
    // turned off so that the panel's colour is all there is to read back.
    auto panel = new TPanel(form.get());
    panel->SetParent(parent);
    panel->SetBounds(x, y, w, h);
    panel->SetBevelOuter(bvNone);
    panel->SetColor(static_cast<TColor>(color));
    panel->HandleNeeded();
    return panel;
  }
  static COLORREF At(TBitmap& bmp, int x, int y) { return ::GetPixel(bmp.Canvas()->Handle(), x, y); }

  std::unique_ptr<TForm> form;
  TPanel* host = nullptr;
};

TEST_F(FormRender, ChildrenAndLaterOverlappingSiblingsButNoOutputWindow) {
  TPanel* target = Panel(host, 20, 20, 100, 80, RGB(255, 0, 0));
  Panel(target, 10, 10, 20, 20, RGB(0, 255, 0));        // a child
  Panel(host, 90, 60, 50, 50, RGB(255, 255, 0));        // a later sibling over a corner
  auto output = new TOutputWindow(form.get());
  output->SetParent(host);
  output->SetBounds(20, 20, 30, 30);
  output->SetVisible(true);
  output->HandleNeeded();
  auto bmp = NewDibBitmap32(100, 80);
  // With the last argument true, the render takes in the child and the later sibling. The sibling
  // covers target's (70, 40) to (120, 90), so (80, 50) is yellow.
  RenderControlToBitmap(*bmp, target, 0, 0, nullptr, true);
  EXPECT_EQ(At(*bmp, 50, 30), RGB(255, 0, 0));
  EXPECT_EQ(At(*bmp, 15, 15), RGB(0, 255, 0));
  EXPECT_EQ(At(*bmp, 80, 50), RGB(255, 255, 0));  // the sibling at (90, 60) is at (70, 40)
  EXPECT_EQ(At(*bmp, 5, 5), RGB(255, 0, 0));      // the output window is left out
  auto alone = NewDibBitmap32(100, 80);
  RenderControlToBitmap(*alone, target, 0, 0, nullptr, false);
  // With false, the sibling is left out and (80, 50) stays red.
  EXPECT_EQ(At(*alone, 80, 50), RGB(255, 0, 0));
}

TEST_F(FormRender, ClearedCornersAreTransparentBlack) {
  auto bmp = NewDibBitmap32(10, 10);
  ::PatBlt(bmp->Canvas()->Handle(), 0, 0, 10, 10, WHITENESS);
  // Cleared rectangles get 0 in all four bytes, while the centre keeps its white colour bits.
  ClearRegionRects({Rect(0, 0, 2, 2), Rect(8, 8, 10, 10)}, *bmp);
  const TPixelView pixels = PixelViewOf(*bmp);
  EXPECT_EQ(pixels.Pixel(0, 0), 0u);
  EXPECT_EQ(pixels.Pixel(9, 9), 0u);
  EXPECT_NE(pixels.Pixel(5, 5) & 0xFFFFFF, 0u);
}

TEST_F(FormRender, PlaceAfterSibling) {
  TPanel* a = Panel(host, 0, 0, 10, 10, RGB(1, 1, 1));
  TPanel* b = Panel(host, 0, 0, 10, 10, RGB(2, 2, 2));
  TPanel* c = Panel(host, 0, 0, 10, 10, RGB(3, 3, 3));
  // Each call moves the first control to just after the second in the parent's order. c after a
  // gives a, c, b, and then a after b gives c, b, a.
  PlaceAfterSibling(c, a);
  EXPECT_EQ(host->Controls(1), c);
  EXPECT_EQ(host->Controls(2), b);
  PlaceAfterSibling(a, b);
  EXPECT_EQ(host->Controls(0), c);
  EXPECT_EQ(host->Controls(1), b);
  EXPECT_EQ(host->Controls(2), a);
  // Without a parent nothing changes.
  TOutputWindow lone(nullptr);
  PlaceAfterSibling(&lone, a);
  EXPECT_EQ(host->Controls(2), a);
}

TEST_F(FormRender, OutputWindowIsNeverSkinnedAndNeverErases) {
  TOutputWindow output(nullptr);
  // The output window carries the exclusion tag and starts hidden. It answers the erase with 1,
  // and its window is a popup, not a child.
  EXPECT_TRUE(IsExcludedFromSkinning(output.Tag()));
  EXPECT_FALSE(output.Visible());
  EXPECT_EQ(output.Perform(WM_ERASEBKGND, 0, 0), 1);
  const HWND wnd = output.Handle();
  EXPECT_EQ(::GetWindowLongPtrW(wnd, GWL_STYLE) & (WS_POPUP | WS_CHILD), WS_POPUP);
}

// A plain sheet with a border band: the sheet paints its band and client area itself and its
// child lies inside the band, exactly where the screen shows it.
TEST_F(FormRender, ASheetWithABorderBandLooksAsOnScreen) {
  auto pages = new TPageControl(form.get());
  pages->SetParent(host);
  pages->SetBounds(0, 0, 260, 150);
  auto sheet = new TTabSheet(form.get());
  sheet->SetPageControl(pages);
  sheet->SetCaption(u"Register");
  // Inside the 6-pixel band, the red panel at (10, 10) shows at (16, 16) in the sheet's own image,
  // while (15, 15) and (3, 3) are the yellow sheet.
  sheet->SetBorderWidth(6);
  sheet->SetColor(static_cast<TColor>(RGB(255, 255, 0)));
  Panel(sheet, 10, 10, 30, 20, RGB(255, 0, 0));
  pages->SetActivePage(sheet);
  form->Show();
  ::RedrawWindow(form->Handle(), nullptr, nullptr,
                 RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  // Processes the pending messages so the redraw is finished before the screen is read.
  Application->ProcessMessages();
  auto bmp = NewDibBitmap32(sheet->Width(), sheet->Height());
  RenderControlToBitmap(*bmp, sheet, 0, 0, nullptr, false);
  EXPECT_EQ(At(*bmp, 16, 16), RGB(255, 0, 0));
  EXPECT_EQ(At(*bmp, 15, 15), RGB(255, 255, 0));
  EXPECT_EQ(At(*bmp, 3, 3), RGB(255, 255, 0));
  // The window DC covers the whole window, matching the full Width by Height image it is compared
  // with.
  HDC screen = ::GetWindowDC(sheet->Handle());
  int differing = 0;
  for (int y = 0; y < sheet->Height(); ++y)
    for (int x = 0; x < sheet->Width(); ++x) differing += ::GetPixel(screen, x, y) != At(*bmp, x, y);
  ::ReleaseDC(sheet->Handle(), screen);
  EXPECT_EQ(differing, 0);
}

}  // namespace
