// Tab and page-control handlers: the page area's section by the tabs' side, tabs painted row by
// row from the farthest with the active one last, a tab the control cannot place, the caption
// colour an owner-draw handler chooses, tab images tinted only from an alpha list, and a page
// showing the control's page area or, while the control has none to show, nothing.
#include "skin/controls/tabctl_win.h"

#include <commctrl.h>

#include "painted_fixture.h"
#include "skin/engine/backgrounds.h"
#include "skin/engine/formrender.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skindispatch.h"
#include "skin/graphics/alphaimagelist_win.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/pixelops.h"
#include "ui/application.h"
#include "ui/extctrls.h"
#include "ui/imagelist.h"
#include "ui/pagecontrol.h"
#include "ui/stdctrls.h"

namespace {

// A tab control whose first tab has no rectangle (as for a tab not shown).
LRESULT CALLBACK TabWithoutRectProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == TCM_GETITEMRECT && wParam == 0) {
    *reinterpret_cast<RECT*>(lParam) = RECT{};
    return FALSE;
  }
  return ::CallWindowProcW(SubclassedBelow(), wnd, msg, wParam, lParam);
}

// A page-control handler that has no picture to show yet: it answers an empty bitmap, and
// painting into it leaves it empty.
class TNothingToShowPageControlWnd : public TacPageControlWnd {
 public:
  void acWndProc(TMessage& message) override {
    static TBitmap empty;
    if (message.Msg == SM_SKINCMD && HIWORD(message.WParam) == SKINCMD_GETBACKGROUND) {
      auto& query = *reinterpret_cast<TacBackgroundQuery*>(message.LParam);
      query.Bmp = &empty;
      query.BgType = 2;
      return;
    }
    if (message.Msg == WM_PAINT && message.WParam != 0) return;
    TacPageControlWnd::acWndProc(message);
  }
};

// A page-control handler whose page area is a picture of its own coordinates: each pixel's red
// and green are its x and y.
class TCoordinatePageControlWnd : public TacPageControlWnd {
 public:
  void acWndProc(TMessage& message) override {
    if (message.Msg == SM_SKINCMD && HIWORD(message.WParam) == SKINCMD_GETBACKGROUND) {
      auto& query = *reinterpret_cast<TacBackgroundQuery*>(message.LParam);
      query.Bmp = &CoordinatePicture();
      query.BgType = 2;
      query.OffsetX = query.OffsetY = 0;
      return;
    }
    TacPageControlWnd::acWndProc(message);
  }
};

class TRedCaptions : public TObject {
 public:
  bool Change = true;
  void Draw(TPageControl* control, int, const TRect&, bool) {
    if (Change) control->Canvas()->Font()->SetColor(clRed);
  }
};

class TabControls : public PaintedControls {
 protected:
  static constexpr TColor PageColor = 0x40A040, TabColor = 0xD0D0D0, TabFont = 0x0000F0;
  void SetUp() override {
    PaintedControls::SetUp();
    Section(u"PANEL", 0x808080);
    Section(u"TRANSPARENT", 0xFFFFFF, 0, 1, 100);
    Section(u"PAGECONTROL", PageColor);
    Section(u"PAGECONTROLBOTTOM", 0x2020A0);
    const std::int32_t tab = Section(u"TABTOP", TabColor, TabFont, 3);
    manager->gd[static_cast<std::size_t>(tab)].Props[2].FontColor.Color = TabFont;
    TsMaskData frame;
    frame.SkinIndex = tab;
    frame.ClassName = u"TABTOP";
    frame.PropertyName = u"BORDERSMASK";
    manager->ma.push_back(frame);
    manager->InitConstantIndexes();
  }
  // A page control with one page, its window made.
  TPageControl* OnePage(TTabSheet*& sheet) {
    auto* control = new TPageControl(form.get());
    control->SetParent(form.get());
    control->SetBounds(10, 10, 280, 150);
    sheet = new TTabSheet(form.get());
    sheet->SetPageControl(control);
    sheet->SetCaption(u"Checkbooks");
    sheet->HandleNeeded();
    return control;
  }
  HWND Tabs(DWORD style, int count, int width = 280) {
    HWND wnd = Native(WC_TABCONTROLW, style, L"", 10, 10, width, 120);
    for (int i = 0; i < count; ++i) {
      std::wstring text = L"Register " + std::to_wstring(i);
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = text.data();
      ::SendMessageW(wnd, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
    return wnd;
  }
};

TEST_F(TabControls, ThePageAreaTakesTheSectionTheTabsSideChooses) {
  const struct {
    DWORD Style;
    int Tabs;
    const char16_t* Given;
    const char16_t* Used;
  } cases[] = {
      {0, 0, u"", u"TRANSPARENT"},
      {0, 2, u"", u"PAGECONTROL"},
      {TCS_BOTTOM, 2, u"", u"PAGECONTROLBOTTOM"},
      {TCS_BOTTOM, 2, u"PANEL", u"PANEL"},
  };
  for (const auto& c : cases) {
    HWND wnd = Tabs(c.Style, c.Tabs);
    auto& handler = Attach<TacTabControlWnd>(wnd, c.Given);
    Printed(wnd);
    EXPECT_EQ(handler.SkinData->SkinIndex, manager->GetSkinIndex(c.Used))
        << StringToUtf8(String(c.Used));
    ::DestroyWindow(wnd);
  }
}

TEST_F(TabControls, OuterRowsArePaintedFirstAndTheActiveTabLast) {
  HWND wnd = Tabs(TCS_MULTILINE, 5, 200);
  ::SendMessageW(wnd, TCM_SETCURSEL, 1, 0);
  ASSERT_GE(::SendMessageW(wnd, TCM_GETROWCOUNT, 0, 0), 2);
  auto& handler = Attach<TacTabControlWnd>(wnd);
  auto shot = Printed(wnd);
  ASSERT_EQ(handler.PaintedTabs.size(), 5u);
  EXPECT_EQ(handler.PaintedTabs.back(), handler.ActiveTabIndex());
  for (std::size_t i = 1; i + 1 < handler.PaintedTabs.size(); ++i)
    EXPECT_LE(handler.TabRow(handler.PaintedTabs[i - 1]), handler.TabRow(handler.PaintedTabs[i]));
  // The active tab stands over the page area's edge in the tab colour.
  const TRect active = handler.SkinTabRect(handler.ActiveTabIndex(), true);
  EXPECT_EQ(At(*shot, active.Left + 3, active.Bottom - 2), TabColor);
}

TEST_F(TabControls, ATwoRowControlWithATabWithoutRectanglePaints) {
  HWND wnd = Tabs(TCS_MULTILINE, 5, 200);
  SubclassForTest(wnd, &TabWithoutRectProc);
  ::SendMessageW(wnd, TCM_SETCURSEL, 3, 0);
  auto& handler = Attach<TacTabControlWnd>(wnd);
  Printed(wnd);
  EXPECT_EQ(handler.TabRow(0), 1);
  EXPECT_EQ(handler.PaintedTabs.front(), 0);
}

TEST_F(TabControls, AnOwnerDrawHandlerThatChangesTheColourGetsItsCaptions) {
  auto* control = new TPageControl(form.get());
  control->SetParent(form.get());
  control->SetBounds(10, 10, 280, 150);
  control->SetOwnerDraw(true);
  auto* sheet = new TTabSheet(form.get());
  sheet->SetPageControl(control);
  sheet->SetCaption(u"WWWWWW");
  TRedCaptions red;
  control->OnDrawTab = TDrawTabEvent(&red, &TRedCaptions::Draw);
  auto& handler = Attach<TacPageControlWnd>(control->Handle(), u"", control);
  auto countIn = [&](TColor color) {
    auto shot = Printed(control->Handle());
    const TRect r = handler.SkinTabRect(0, true);
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) n += At(*shot, x, y) == color ? 1 : 0;
    return n;
  };
  EXPECT_GT(countIn(clRed), 0);
  red.Change = false;
  EXPECT_EQ(countIn(clRed), 0);
  EXPECT_GT(countIn(TabFont), 0);
}

TEST_F(TabControls, APageShowsThePageAreaOfItsControl) {
  TTabSheet* sheet = nullptr;
  TPageControl* control = OnePage(sheet);
  auto& handler = Attach<TacPageControlWnd>(control->Handle(), u"", control);
  ASSERT_EQ(handler.PageHandlers.size(), 1u);
  Printed(control->Handle());
  auto page = Printed(sheet->Handle());
  EXPECT_EQ(At(*page, page->Width() / 2, page->Height() / 2), PageColor);
}

TEST_F(TabControls, APageWhoseControlHasNothingToShowStaysAsItIs) {
  TTabSheet* sheet = nullptr;
  TPageControl* control = OnePage(sheet);
  auto& handler = Attach<TNothingToShowPageControlWnd>(control->Handle(), u"", control);
  ASSERT_EQ(handler.PageHandlers.size(), 1u);
  TBitmap target;
  target.SetPixelFormat(pf32bit);
  target.SetSize(40, 40);
  target.Canvas()->Brush()->SetColor(clFuchsia);
  target.Canvas()->FillRect(Rect(0, 0, 40, 40));
  const LRESULT result = ::SendMessageW(sheet->Handle(), WM_ERASEBKGND,
                                        reinterpret_cast<WPARAM>(target.Canvas()->Handle()), 0);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(At(target, 20, 20), clFuchsia);
}

// The band of a bordered page shows the page area behind it, as its client area does, and its
// children ask for the page area by their places inside the band.
TEST_F(TabControls, APageWithABorderBandShowsThePageAreaBehindItInBandAndClientAlike) {
  TTabSheet* sheet = nullptr;
  TPageControl* control = OnePage(sheet);
  control->SetActivePage(sheet);
  sheet->SetBorderWidth(6);
  Attach<TCoordinatePageControlWnd>(control->Handle(), u"", control);
  ::RedrawWindow(form->Handle(), nullptr, nullptr,
                 RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Application->ProcessMessages();
  const int x = sheet->Left(), y = sheet->Top();
  HDC screen = ::GetWindowDC(sheet->Handle());
  EXPECT_EQ(::GetPixel(screen, 2, 40), RGB(x + 2, y + 40, 0)) << "the band";
  EXPECT_EQ(::GetPixel(screen, 40, 2), RGB(x + 40, y + 2, 0)) << "the band";
  EXPECT_EQ(::GetPixel(screen, 20, 30), RGB(x + 20, y + 30, 0)) << "the client area";
  ::ReleaseDC(sheet->Handle(), screen);
  TacBackgroundQuery query;
  QueryWindowBackground(query, sheet->Handle(), false);
  EXPECT_EQ(query.OffsetX, x + 6);
  EXPECT_EQ(query.OffsetY, y + 6);
}

// A skinned page prints only its client area, and the form's snapshot puts it inside the page's
// border band: its picture of the control's page area, its graphic children and its windowed
// children all where the screen shows them.
TEST_F(TabControls, ASnapshotOfAPageWithABorderBandIsWhatTheScreenShowsInside) {
  TTabSheet* sheet = nullptr;
  TPageControl* control = OnePage(sheet);
  control->SetActivePage(sheet);
  sheet->SetBorderWidth(6);
  auto* panel = AddControl<TPanel>(sheet, 10, 10, 30, 20);
  panel->SetBevelOuter(bvNone);
  panel->SetColor(clRed);
  auto* image = AddControl<TImage>(sheet, 50, 10, 20, 20);
  TBitmap* picture = image->Picture()->Bitmap();
  picture->SetSize(20, 20);
  picture->Canvas()->Brush()->SetColor(clBlue);
  picture->Canvas()->FillRect(Rect(0, 0, 20, 20));
  panel->HandleNeeded();
  Attach<TacPageControlWnd>(control->Handle(), u"", control);
  ::RedrawWindow(form->Handle(), nullptr, nullptr,
                 RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Application->ProcessMessages();
  auto snapshot = NewDibBitmap32(sheet->Width(), sheet->Height());
  RenderControlToBitmap(*snapshot, sheet, 0, 0, nullptr, false);
  EXPECT_EQ(At(*snapshot, 16, 16), clRed);
  EXPECT_EQ(At(*snapshot, 56, 16), clBlue);
  EXPECT_EQ(At(*snapshot, 55, 15), PageColor);
  HDC screen = ::GetWindowDC(sheet->Handle());
  int differing = 0;
  for (int y = 6; y < sheet->Height() - 6; ++y)
    for (int x = 6; x < sheet->Width() - 6; ++x)
      differing += static_cast<TColor>(::GetPixel(screen, x, y)) != At(*snapshot, x, y);
  ::ReleaseDC(sheet->Handle(), screen);
  EXPECT_EQ(differing, 0);
}

// How many pixels of the picture's rectangle r pass the test.
template <class Test>
int CountIn(TBitmap& picture, const TRect& r, Test test) {
  int n = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) n += test(picture.Canvas()->Pixels(x, y)) ? 1 : 0;
  return n;
}

// The skin discolours glyphs: an alpha list's image on a tab in its normal state is tinted toward
// the tab's colour (grey here), on the active tab it is not; any other list draws its images as
// they are.
TEST_F(TabControls, OnlyAnAlphaListsImagesAreTintedAndOnlyOnATabInItsNormalState) {
  constexpr TColor ImageColor = 0xFF0000;
  auto picture = NewDibBitmap32(16, 16);
  const TPixelView view = PixelViewOf(*picture);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) view.Pixel(x, y) = 0xFF000000u | ColorToArgbOrder(ImageColor);
  TImageList plain(nullptr, 16, 16);
  ASSERT_EQ(plain.Add(picture.get(), nullptr), 0);
  TsAlphaImageList alpha(nullptr);
  alpha.AfterConstruction();
  ASSERT_EQ(alpha.Add(picture.get(), nullptr), 0);
  TTabSheet* sheet = nullptr;
  TPageControl* control = OnePage(sheet);
  auto* second = new TTabSheet(form.get());
  second->SetPageControl(control);
  second->SetCaption(u"Cards");
  sheet->SetImageIndex(0);
  second->SetImageIndex(0);
  auto& handler = Attach<TacPageControlWnd>(control->Handle(), u"", control);
  manager->Effects()->SetEffect(1, true);  // discoloured glyphs
  // Blending an opaque pixel may leave it a step off its colour.
  const auto image = [](TColor c) { return GetBValue(c) >= 0xF0 && GetRValue(c) < 0x10 && GetGValue(c) < 0x10; };
  const auto darkGrey = [](TColor c) {
    return GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c) && GetRValue(c) < 0x80;
  };
  const struct {
    const char* List;
    TCustomImageList* Images;
    bool Tinted;
  } cases[] = {{"plain", &plain, false}, {"alpha", &alpha, true}};
  for (const auto& c : cases) {
    control->SetImages(c.Images);
    auto shot = Printed(control->Handle());
    EXPECT_EQ(CountIn(*shot, handler.SkinTabRect(0, true), image), 16 * 16) << c.List << ": the active tab";
    const TRect normal = handler.SkinTabRect(1, false);
    EXPECT_EQ(CountIn(*shot, normal, image), c.Tinted ? 0 : 16 * 16) << c.List;
    if (c.Tinted) {
      EXPECT_EQ(CountIn(*shot, normal, darkGrey), 16 * 16) << c.List;
    }
  }
  control->SetImages(nullptr);
}

// The procedure of the form in the run-time adoption test: it records the requests to adopt
// whatever is new under the form (a request naming no control).
int AdoptionRequests = 0;
LRESULT CALLBACK AdoptionRecorder(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == SM_SKINCMD && HIWORD(wParam) == SKINCMD_ADOPTCONTROLS && lParam == 0) ++AdoptionRequests;
  return ::CallWindowProcW(SubclassedBelow(), wnd, msg, wParam, lParam);
}

TEST_F(TabControls, AnEditMadeAtRunTimeOnAPageAsksTheFormToAdoptIt) {
  TTabSheet* sheet = nullptr;
  TPageControl* control = OnePage(sheet);
  ASSERT_EQ(Attach<TacPageControlWnd>(control->Handle(), u"", control).PageHandlers.size(), 1u);
  SubclassForTest(form->Handle(), AdoptionRecorder);
  AdoptionRequests = 0;
  auto* edit = new TEdit(form.get());
  edit->SetParent(sheet);
  edit->SetBounds(10, 10, 80, 22);
  edit->HandleNeeded();
  EXPECT_GE(AdoptionRequests, 1);
  SubclassForTest(form->Handle(), SubclassedBelow());
}

}  // namespace
