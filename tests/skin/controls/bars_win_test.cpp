// Tool-bar and status-bar handlers: the bar's drawing events answered from the skin and never
// left pointing at a freed handler, its background around its graphic children with the parent
// in its corners and its frame repainted with it, hot tracking of a bar that is not flat, and
// status-bar panels with dividers between them (none after the last, none in simple mode), drawn
// by the application where it asks.
#include "skin/controls/bars_win.h"

#include <commctrl.h>

#include "painted_fixture.h"
#include "screen_capture.h"
#include "skin/controls/handlerpaint_win.h"
#include "skin/graphics/pixelops.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skindispatch.h"
#include "skin/engine/skinoptions.h"
#include "skin/graphics/bitmaps_win.h"
#include "ui/extctrls.h"
#include "ui/menus.h"
#include "ui/statusbar.h"
#include "user_input.h"

namespace {

class TAppToolBarDrawing : public TObject {
 public:
  void Background(TToolBar*, const TRect&, TCustomDrawStage, bool&) {}
};

class TStatusPanelPainter : public TObject {
 public:
  void Draw(TStatusBar* bar, TStatusPanel, const TRect& r) {
    bar->Canvas()->Brush()->SetColor(clLime);
    bar->Canvas()->FillRect(r);
  }
};

class Bars : public PaintedControls {
 protected:
  static constexpr TColor BarColor = 0xB0B0B0, ButtonColor = 0x20A020, StatusColor = 0xC8C8C8,
                          DividerColor = 0x2020C0;
  void SetUp() override {
    PaintedControls::SetUp();
    Section(u"TOOLBAR", BarColor);
    Section(u"TOOLBUTTON", ButtonColor, 0, 3);
    Section(u"STATUSBAR", StatusColor);
    // A divider two pixels wide: its frame element's sides are one pixel each.
    const std::int32_t divider = Section(u"DIVIDER", DividerColor);
    TsMaskData frame;
    frame.SkinIndex = divider;
    frame.ClassName = u"DIVIDER";
    frame.PropertyName = u"BORDERSMASK";
    frame.WL = frame.WR = 1;
    manager->ma.push_back(frame);
    manager->InitConstantIndexes();
  }
  TToolBar* AddToolBar(bool flat) {
    auto* bar = new TToolBar(form.get());
    bar->SetParent(form.get());
    bar->SetFlat(flat);
    for (int i = 0; i < 4; ++i) {
      buttons[i] = new TToolButton(form.get());
      bar->Add(buttons[i]);
    }
    buttons[1]->SetEnabled(false);
    buttons[2]->SetStyle(tbsSeparator);
    return bar;
  }
  static LPARAM Over(TToolButton* b) {
    return MAKELPARAM(b->Left() + b->Width() / 2, b->Top() + b->Height() / 2);
  }
  TStatusBar* AddStatusBar(int panels) {
    auto* bar = new TStatusBar(form.get());
    bar->SetParent(form.get());
    for (int i = 0; i < panels; ++i) bar->AddPanel(80);
    return bar;
  }
  TToolButton* buttons[4] = {};
};

TEST_F(Bars, TheToolBarDrawsFromTheSkinAndPlainlyOnceItsHandlerIsFreed) {
  TToolBar* bar = AddToolBar(true);
  TAppToolBarDrawing app;
  bar->OnAdvancedCustomDraw = TTBAdvancedCustomDrawEvent(&app, &TAppToolBarDrawing::Background);
  auto& handler = Attach<TacToolBarVCLWnd>(bar->Handle(), u"", bar);
  // The application's event is replaced, not chained.
  EXPECT_EQ(bar->OnAdvancedCustomDraw.Method().Data, &handler);
  EXPECT_EQ(handler.SkinData->SkinSection(), u"TOOLBAR");
  auto shot = Printed(bar->Handle());
  const TRect b0 = buttons[0]->BoundsRect();
  EXPECT_EQ(At(*shot, bar->Width() - 3, 3), BarColor);
  EXPECT_EQ(At(*shot, b0.Left + 5, b0.Top + 5), ButtonColor);

  handlers.clear();
  EXPECT_FALSE(bar->OnAdvancedCustomDraw);
  EXPECT_FALSE(bar->OnAdvancedCustomDrawButton);
  shot = Printed(bar->Handle());
  EXPECT_EQ(At(*shot, bar->Width() - 3, 3), ColorToRGB(clBtnFace));
  EXPECT_EQ(At(*shot, b0.Left + 5, b0.Top + 5), ColorToRGB(clBtnFace));
}

// The bar's section gets a frame three pixels wide whose corner pixels are the key colour.
void FrameTheBarSection(TsSkinManager& manager, TColor color) {
  TsMaskData frame;
  frame.SkinIndex = manager.GetSkinIndex(u"TOOLBAR");
  frame.ClassName = u"TOOLBAR";
  frame.PropertyName = u"BORDERSMASK";
  frame.ImageCount = 1;
  frame.R = {0, 0, 9, 9};
  frame.WL = frame.WT = frame.WR = frame.WB = 3;
  frame.CornerType = 1;
  frame.Bmp = std::make_shared<TPixelBuffer>(9, 9);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x)
      frame.Bmp->Pixel(x, y) = (x == 0 || x == 8) && (y == 0 || y == 8) ? KeyPixel : 0xFF000000u | ColorToArgbOrder(color);
  manager.ma.push_back(frame);
  manager.InitConstantIndexes();
}

// What the bar's background event draws into a picture of the bar's size that starts in `start`.
std::unique_ptr<TBitmap> DrawnBackground(TacToolBarVCLWnd& handler, TToolBar* bar, TColor start) {
  auto picture = NewDibBitmap32(bar->Width(), bar->Height());
  picture->Canvas()->Brush()->SetColor(start);
  picture->Canvas()->FillRect(Rect(0, 0, bar->Width(), bar->Height()));
  bar->Canvas()->SetHandle(picture->Canvas()->Handle());
  bool defaultDraw = true;
  handler.OurAdvancedCustomDraw(bar, bar->ClientRect(), cdPrePaint, defaultDraw);
  bar->Canvas()->SetHandle(nullptr);
  EXPECT_TRUE(defaultDraw) << "the bar goes on to draw its buttons";
  return picture;
}

// The background shows the bar's parent in the frame's see-through corners as the parent looks
// at each paint, and leaves the areas of the bar's graphic children to them: tool buttons to the
// button drawing that follows, other children painted over the bar's background right away.
// While the skin shows standard images transparent, the background runs under them too.
TEST_F(Bars, TheBackgroundShowsTheParentInItsCornersAndLeavesGraphicChildrenTheirAreas) {
  constexpr TColor FrameColor = 0x402080, FormColor = 0x80C0E0, Start = 0x0000FF, ImageColor = 0xFF0000;
  FrameTheBarSection(*manager, FrameColor);
  form->SetColor(FormColor);
  TToolBar* bar = AddToolBar(true);
  auto* image = new TImage(form.get());
  image->Picture()->Bitmap()->SetSize(10, 10);
  image->Picture()->Bitmap()->Canvas()->Brush()->SetColor(ImageColor);
  image->Picture()->Bitmap()->Canvas()->FillRect(Rect(0, 0, 10, 10));
  image->SetBounds(0, 0, 10, 10);
  bar->Add(image);
  auto& handler = Attach<TacToolBarVCLWnd>(bar->Handle(), u"", bar);
  const TRect b0 = buttons[0]->BoundsRect(), img = image->BoundsRect();
  const struct {
    bool StdImagesTransparent;
    TColor ButtonArea;
  } cases[] = {{false, Start}, {true, BarColor}};
  for (const auto& c : cases) {
    manager->Options()->SetBoolOption(TacOptions::StdImgTransparency, c.StdImagesTransparent);
    auto drawn = DrawnBackground(handler, bar, Start);
    EXPECT_EQ(At(*drawn, 0, 0), FormColor) << c.StdImagesTransparent;
    EXPECT_EQ(At(*drawn, bar->Width() - 1, bar->Height() - 1), FormColor) << c.StdImagesTransparent;
    EXPECT_EQ(At(*drawn, 1, 0), FrameColor) << c.StdImagesTransparent;
    EXPECT_EQ(At(*drawn, bar->Width() - 4, bar->Height() / 2), BarColor) << c.StdImagesTransparent;
    EXPECT_EQ(At(*drawn, b0.Left + 5, b0.Top + 5), c.ButtonArea) << c.StdImagesTransparent;
    EXPECT_EQ(At(*drawn, img.Left + 5, img.Top + 5), ImageColor) << c.StdImagesTransparent;
  }
}

TEST_F(Bars, OnlyABarThatIsNotFlatTracksItsHotButtonAndOnlyOverEnabledButtons) {
  TToolBar* bar = AddToolBar(false);
  auto& handler = Attach<TacToolBarVCLWnd>(bar->Handle(), u"", bar);
  const struct {
    TToolButton* Over;
    int Hot;
  } moves[] = {{buttons[0], 0}, {buttons[1], 0}, {buttons[3], 3}, {buttons[2], -1}};
  for (const auto& m : moves) {
    ::SendMessageW(bar->Handle(), WM_MOUSEMOVE, 0, Over(m.Over));
    EXPECT_EQ(handler.HotButtonIndex, m.Hot) << m.Over->Index();
  }
  ::SendMessageW(bar->Handle(), WM_MOUSEMOVE, 0, Over(buttons[0]));
  bar->Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(handler.HotButtonIndex, -1);

  TToolBar* flat = AddToolBar(true);
  auto& flatHandler = Attach<TacToolBarVCLWnd>(flat->Handle(), u"", flat);
  ::SendMessageW(flat->Handle(), WM_MOUSEMOVE, 0, Over(buttons[0]));
  EXPECT_EQ(flatHandler.HotButtonIndex, -1);
}

TEST_F(Bars, PanelsGetDividersExceptTheLastAndTheSimplePanelNone) {
  TStatusBar* bar = AddStatusBar(3);
  auto& handler = Attach<TacStatusBarWnd>(bar->Handle(), u"", bar);
  RefreshHandlerRects(handler);
  handler.PrepareCache();
  TBitmap& cache = *handler.SkinData->FCacheBmp;
  const int y = bar->Height() / 2;
  for (int i = 0; i < 2; ++i) {
    const TRect r = handler.PartRect(i);
    EXPECT_EQ(At(cache, r.Right - 2, y), DividerColor) << i;
  }
  const TRect last = handler.PartRect(2);
  EXPECT_EQ(At(cache, last.Right - 2, y), StatusColor);

  bar->SetSimplePanel(true);
  handler.PrepareCache();
  EXPECT_EQ(At(cache, handler.PartRect(0).Right - 2, y), StatusColor);
}

TEST_F(Bars, AnOwnerDrawnPanelIsTheApplicationsAndWithoutAHandlerShowsItsText) {
  TStatusBar* bar = AddStatusBar(2);
  bar->Panels(0).SetStyle(psOwnerDraw);
  bar->Panels(0).SetText(u"WWWWWWW");
  auto& handler = Attach<TacStatusBarWnd>(bar->Handle(), u"", bar);
  RefreshHandlerRects(handler);
  auto panelShows = [&](TColor color) {
    handler.PrepareCache();
    TBitmap& cache = *handler.SkinData->FCacheBmp;
    const TRect r = handler.PartRect(0);
    for (int x = r.Left + 4; x < r.Right - 6; ++x)
      for (int y = r.Top + 3; y < r.Bottom - 3; ++y)
        if (At(cache, x, y) == color) return true;
    return false;
  };
  // Without OnDrawPanel the text is drawn as for any panel.
  EXPECT_TRUE(panelShows(TColor(0)));
  TStatusPanelPainter painter;
  bar->OnDrawPanel = TDrawPanelEvent(&painter, &TStatusPanelPainter::Draw);
  EXPECT_TRUE(panelShows(clLime));
  EXPECT_FALSE(panelShows(TColor(0)));
}

// A down arrow of three frames, one colour each: normal, hot, pressed.
constexpr TColor ArrowColors[3] = {0x808000, 0x008080, 0x800080};

// Whether the rectangle of the picture holds a pixel of the colour.
bool Holds(TBitmap& picture, const TRect& r, TColor color) {
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x)
      if (picture.Canvas()->Pixels(x, y) == color) return true;
  return false;
}

TEST_F(Bars, ADropDownArrowIsDrawnPressedWhileItsMenuIsOpen) {
  const std::int32_t arrowSection = Section(u"SCROLLBTNBOTTOM", 0x909090, 0, 3);
  TsMaskData arrow;
  arrow.SkinIndex = arrowSection;
  arrow.ClassName = u"SCROLLBTNBOTTOM";
  arrow.PropertyName = u"GLYPHMASK";
  arrow.ImgType = itisaGlyph;
  arrow.Width = arrow.Height = 6;
  arrow.ImageCount = 3;
  arrow.R = {0, 0, 18, 6};
  arrow.Bmp = std::make_shared<TPixelBuffer>(18, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 18; ++x) arrow.Bmp->Pixel(x, y) = 0xFF000000u | ColorToArgbOrder(ArrowColors[x / 6]);
  manager->ma.push_back(arrow);
  manager->InitConstantIndexes();
  ASSERT_GE(manager->ConstData.ScrollBtns[asBottom].GlyphIndex, 0);

  TPopupMenu menu(form.get());
  auto item = std::make_unique<TMenuItem>(&menu);
  item->SetCaption(u"Open");
  menu.Items()->Add(std::move(item));
  TToolBar* bar = AddToolBar(false);
  buttons[3]->SetStyle(tbsDropDown);
  buttons[3]->SetDropdownMenu(&menu);
  auto& handler = Attach<TacToolBarVCLWnd>(bar->Handle(), u"", bar);
  ::RedrawWindow(bar->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  PumpFor(50);
  const TRect b = buttons[3]->BoundsRect();
  EXPECT_TRUE(Holds(*CaptureWholeWindow(bar->Handle()), b, ArrowColors[0]));

  // The menu's loop: what the screen shows of the bar while the menu is open.
  std::unique_ptr<TBitmap> whileOpen;
  TPopupTrackerOverride tracker([&](HMENU, int, int) -> UINT {
    ::UpdateWindow(bar->Handle());
    whileOpen = CaptureWholeWindow(bar->Handle());
    return 0;
  });
  RECT w{};
  ::GetWindowRect(bar->Handle(), &w);
  SendMouseMove(w.left + b.Right - 4, w.top + (b.Top + b.Bottom) / 2);  // on the arrow
  SendLeftClick();
  ASSERT_TRUE(whileOpen != nullptr) << "no menu opened";
  EXPECT_TRUE(Holds(*whileOpen, b, ArrowColors[2]));
  // Closed: the arrow is hot again under the pointer, no longer pressed.
  EXPECT_EQ(handler.DroppedButton, nullptr);
  auto after = CaptureWholeWindow(bar->Handle());
  EXPECT_FALSE(Holds(*after, b, ArrowColors[2]));
}

TEST_F(Bars, AToolBarWithAFramePaintsAndPrintsTheFrameFromTheSkin) {
  TToolBar* bar = AddToolBar(true);
  ::SetWindowLongPtrW(bar->Handle(), GWL_STYLE, ::GetWindowLongPtrW(bar->Handle(), GWL_STYLE) | WS_BORDER);
  ::SetWindowPos(bar->Handle(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  auto& handler = Attach<TacToolBarVCLWnd>(bar->Handle(), u"", bar);
  ::RedrawWindow(bar->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW);
  EXPECT_EQ(At(*CaptureWholeWindow(bar->Handle()), 0, 0), BarColor);
  // A repaint of the client area alone paints the frame too.
  HDC dc = ::GetWindowDC(bar->Handle());
  const RECT top{0, 0, bar->Width(), 1};
  ::FillRect(dc, &top, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  ::ReleaseDC(bar->Handle(), dc);
  ::InvalidateRect(bar->Handle(), nullptr, FALSE);
  ::UpdateWindow(bar->Handle());
  EXPECT_EQ(At(*CaptureWholeWindow(bar->Handle()), 20, 0), BarColor);
  auto printed = Printed(bar->Handle());
  EXPECT_EQ(At(*printed, 0, 0), BarColor);
  // The client area printed at its place inside the frame: the first button one pixel in.
  const TRect b0 = buttons[0]->BoundsRect();
  EXPECT_EQ(At(*printed, b0.Left + 6, b0.Top + 6), ButtonColor);
  // A child asking for the background is answered with the client area's origin in the cache,
  // past the frame.
  TacBackgroundQuery query;
  ::SendMessageW(bar->Handle(), SM_SKINCMD, SkinCommandWParam(SKINCMD_GETBACKGROUND),
                 reinterpret_cast<LPARAM>(&query));
  EXPECT_EQ(query.Bmp, handler.SkinData->FCacheBmp.get());
  EXPECT_EQ(query.OffsetX, 1);
  EXPECT_EQ(query.OffsetY, 1);
}

}  // namespace
