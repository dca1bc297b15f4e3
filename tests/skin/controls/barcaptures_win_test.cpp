// Range, tab and bar controls painted from the skin maker's "Captures" skin (scroll-bar controls,
// up-downs, track bars, tab and page controls, tool bars and status bars, and the native tool bar,
// container and search box of system dialogs), read back from the
// screen for captures_check.py. Where the system lays parts out (tab items, a status bar's parts,
// a track bar's channel and thumb), the scene in the skin maker names the places Wine gives them;
// the tests check that the control still gives them, so a changed layout fails here and not as a
// picture that merely differs.
#include "ui/win32.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include "skin/controls/bars_win.h"
#include "skin/controls/nativebars_win.h"
#include "skin/controls/rangectl_win.h"
#include "skin/controls/scrollctl_win.h"
#include "skin/controls/tabctl_win.h"
#include "ui/pagecontrol.h"
#include "ui/scrollbar.h"
#include "ui/statusbar.h"
#include "ui/toolbar.h"
#include "captures_fixture.h"

namespace {

TEST_F(SkinCapturesForTheChecker, ScrollBarControls) {
  manager->ScrollsOptions()->SetScrollSize(18);
  ::SetCursorPos(0, 0);
  auto add = [&](TScrollBarKind kind, int left, int w, int h, int pos) {
    auto* bar = new TScrollBar(form.get());
    bar->SetParent(form.get());
    bar->SetKind(kind);
    bar->SetBounds(left, 10, w, h);
    bar->SetPageSize(10);
    bar->SetPosition(pos);
    Attach<TacSBWnd>(bar->Handle(), u"", bar);
    Show(bar->Handle());
    return bar;
  };
  TScrollBar* vertical = add(sbVertical, 10, 18, 150, 0);
  Capture(vertical->Handle(), u"scrollbar_control_top");
  vertical->SetPosition(90);
  Show(vertical->Handle());
  Capture(vertical->Handle(), u"scrollbar_control_end");
  // The second arrow under the mouse: it is hot, and both track halves with it.
  TScrollBar* horizontal = add(sbHorizontal, 40, 150, 18, 45);
  POINT over{141, 9};
  ::ClientToScreen(horizontal->Handle(), &over);
  ::SendMessageW(horizontal->Handle(), WM_NCHITTEST, 0, MAKELPARAM(over.x, over.y));
  Show(horizontal->Handle());
  Capture(horizontal->Handle(), u"scrollbar_control_hot");
}

TEST_F(SkinCapturesForTheChecker, ScrollBarControlWithATallArrow) {
  ASSERT_TRUE(LoadCapturesSkin(*manager, u"CapturesTall"));
  manager->ScrollsOptions()->SetScrollSize(18);
  ::SetCursorPos(0, 0);
  auto* bar = new TScrollBar(form.get());
  bar->SetParent(form.get());
  bar->SetKind(sbVertical);
  bar->SetBounds(10, 10, 18, 150);
  bar->SetPageSize(10);
  bar->SetPosition(50);
  Attach<TacSBWnd>(bar->Handle(), u"", bar);
  Show(bar->Handle());
  Capture(bar->Handle(), u"scrollbar_control_tall");
}

TEST_F(SkinCapturesForTheChecker, UpDown) {
  const HWND wnd = Native(UPDOWN_CLASSW, 0, L"", 10, 10, 16, 23);
  Attach<TacSpinWnd>(wnd);
  ::SetCursorPos(0, 0);
  Show(wnd);
  Capture(wnd, u"updown_normal");
  // Each half takes its state from where the mouse is when it paints.
  POINT lower{8, 17};
  ::ClientToScreen(wnd, &lower);
  ::SetCursorPos(lower.x, lower.y);
  Show(wnd);
  Capture(wnd, u"updown_lower_hot");
  // A horizontal one takes the left and right sections, the mouse over the right half.
  const HWND horizontal = Native(UPDOWN_CLASSW, UDS_HORZ, L"", 40, 10, 31, 16);
  Attach<TacSpinWnd>(horizontal);
  POINT right{24, 8};
  ::ClientToScreen(horizontal, &right);
  ::SetCursorPos(right.x, right.y);
  Show(horizontal);
  Capture(horizontal, u"updown_horizontal");
  ::SetCursorPos(0, 0);
}

TEST_F(SkinCapturesForTheChecker, TrackBars) {
  // Over 0..10 with a tick at every step, at position 3; the thumb is the skin's size.
  const struct {
    DWORD Style;
    TRect Channel, Thumb;
    const char16_t* Scene;
  } bars[] = {{TBS_AUTOTICKS, {8, 9, 222, 13}, {68, 2, 79, 23}, u"trackbar"},
              {TBS_AUTOTICKS | TBS_TOP, {8, 19, 222, 23}, {68, 10, 79, 31}, u"trackbar_top"},
              {TBS_AUTOTICKS | TBS_BOTH, {8, 18, 222, 22}, {68, 10, 79, 31}, u"trackbar_both"},
              {TBS_NOTICKS, {8, 9, 222, 13}, {68, 2, 79, 23}, u"trackbar_noticks"}};
  ::SetCursorPos(0, 0);
  for (const auto& b : bars) {
    const HWND wnd = Native(TRACKBAR_CLASSW, b.Style, L"", 10, 10, 230, 40);
    ::SendMessageW(wnd, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
    ::SendMessageW(wnd, TBM_SETTICFREQ, 1, 0);
    ::SendMessageW(wnd, TBM_SETPOS, TRUE, 3);
    Attach<TacTrackWnd>(wnd);
    Show(wnd);
    EXPECT_EQ(Answer(wnd, TBM_GETCHANNELRECT), b.Channel);
    EXPECT_EQ(Answer(wnd, TBM_GETTHUMBRECT), b.Thumb);
    Capture(wnd, b.Scene);
    ::ShowWindow(wnd, SW_HIDE);
  }
}

TEST_F(SkinCapturesForTheChecker, VerticalTrackBar) {
  // Its ticks are plain frames in the system's button shadow colour, which the scene names.
  EXPECT_EQ(ColorToRGB(clBtnShadow), TColor(0xA6A6A6));
  ::SetCursorPos(0, 0);
  const HWND wnd = Native(TRACKBAR_CLASSW, TBS_VERT | TBS_AUTOTICKS, L"", 10, 10, 40, 150);
  ::SendMessageW(wnd, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
  ::SendMessageW(wnd, TBM_SETTICFREQ, 1, 0);
  ::SendMessageW(wnd, TBM_SETPOS, TRUE, 3);
  Attach<TacTrackWnd>(wnd);
  Show(wnd);
  EXPECT_EQ(Answer(wnd, TBM_GETCHANNELRECT), (TRect{9, 8, 13, 142}));
  EXPECT_EQ(Answer(wnd, TBM_GETTHUMBRECT), (TRect{2, 44, 23, 55}));
  Capture(wnd, u"trackbar_vertical");
}

// A font as a vertical tab's caption is drawn in: turned by the escapement, in FW_NORMAL.
HFONT TurnedTabFont(const wchar_t* face, int height, int escapement) {
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfEscapement = lf.lfOrientation = escapement;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  wcscpy(lf.lfFaceName, face);
  return ::CreateFontIndirectW(&lf);
}

TEST_F(SkinCapturesForTheChecker, TabControls) {
  // Three tabs of 60 x 20, the second active. Vertical tabs take a row each; the active one has a
  // caption, rising on the left and falling on the right, in Arial where the control's font is
  // MS Sans Serif (a face the system cannot turn).
  const struct {
    DWORD Style;
    TRect First, Display;
    int Rows, Escapement;
    const char16_t* Scene;
  } controls[] = {{0, {2, 2, 62, 22}, {4, 24, 236, 116}, 1, 0, u"tabs_top"},
                  {TCS_BOTTOM, {2, 98, 62, 118}, {4, 4, 236, 96}, 1, 0, u"tabs_bottom"},
                  {TCS_VERTICAL | TCS_MULTILINE, {22, 2, 42, 118}, {64, 4, 236, 116}, 3, -2700, u"tabs_left"},
                  {TCS_VERTICAL | TCS_RIGHT | TCS_MULTILINE, {198, 2, 218, 118}, {4, 4, 176, 116}, 3, -900,
                   u"tabs_right"}};
  HFONT font = TurnedTabFont(L"MS Sans Serif", -11, 0);
  const wchar_t caption[] = L"Gold";
  for (const auto& c : controls) {
    const HWND wnd = Native(WC_TABCONTROLW, TCS_FIXEDWIDTH | c.Style, L"", 10, 10, 240, 120);
    ::SendMessageW(wnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    ::SendMessageW(wnd, TCM_SETITEMSIZE, 0, MAKELPARAM(60, 20));
    for (int i = 0; i < 3; ++i) {
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = const_cast<wchar_t*>(i == 1 && c.Escapement != 0 ? caption : L"");
      ::SendMessageW(wnd, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
    ::SendMessageW(wnd, TCM_SETCURSEL, 1, 0);
    auto& handler = Attach<TacTabControlWnd>(wnd);
    Show(wnd);
    EXPECT_EQ(Answer(wnd, TCM_GETITEMRECT, 0), c.First);
    EXPECT_EQ(::SendMessageW(wnd, TCM_GETROWCOUNT, 0, 0), c.Rows);
    RECT r{0, 0, 240, 120};
    ::SendMessageW(wnd, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ((TRect{r.left, r.top, r.right, r.bottom}), c.Display);
    Capture(wnd, c.Scene);
    if (c.Escapement != 0) {
      // The caption centred in the active tab (on the right one moved by (-2, -1)), its start at
      // the bottom left when rising and at the top right when falling. DrawTextW measures it
      // unturned: a rising one starts at the layout's bottom less its height, a falling one at
      // its right less its width. The reference keeps the tab inside its frame of 3, in the
      // active tab's colours.
      const bool left = c.Escapement == -2700;
      TRect tab = handler.SkinTabRect(1, true);
      if (!left) tab = TRect{tab.Left - 2, tab.Top - 1, tab.Right - 2, tab.Bottom - 1};
      HFONT turned = TurnedTabFont(L"Arial", -11, c.Escapement);
      HDC dc = ::GetDC(wnd);
      HGDIOBJ old = ::SelectObject(dc, turned);
      SIZE extent{};
      ::GetTextExtentPoint32W(dc, caption, 4, &extent);
      ::SelectObject(dc, old);
      ::ReleaseDC(wnd, dc);
      const int w = tab.Right - tab.Left, h = tab.Bottom - tab.Top;
      const TRect area = handler.SkinTabRect(1, true);
      const TRect inside{area.Left + 3, area.Top + 3, area.Right - 3, area.Bottom - 3};
      const int x = tab.Left + (w - extent.cy) / 2;
      const TRect layout = left ? TRect{x, inside.Top, inside.Right, tab.Bottom - (h - extent.cx) / 2 + extent.cy}
                                : TRect{inside.Left, tab.Top + (h - extent.cx) / 2, x + extent.cy + extent.cx,
                                        inside.Bottom};
      const TsGeneralData& section = manager->gd[static_cast<std::size_t>(
          manager->GetSkinIndex(left ? u"TABLEFT" : u"TABRIGHT"))];
      SaveTextReference(captures, c.Scene, layout, turned, section.Props[1].FontColor.Color,
                        section.Props[2].Color, u"Gold",
                        DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX | (left ? DT_BOTTOM : DT_RIGHT), inside);
      ::DeleteObject(turned);
    }
    ::ShowWindow(wnd, SW_HIDE);
  }
  ::DeleteObject(font);
}

TEST_F(SkinCapturesForTheChecker, ToolBar) {
  auto* bar = new TToolBar(form.get());
  bar->SetParent(form.get());
  bar->SetFlat(false);
  TToolButton* buttons[3] = {};
  for (auto*& b : buttons) {
    b = new TToolButton(form.get());
    bar->Add(b);
  }
  buttons[2]->SetDown(true);
  Attach<TacToolBarVCLWnd>(bar->Handle(), u"", bar);
  EXPECT_EQ(bar->Height(), 24);
  EXPECT_EQ(buttons[1]->BoundsRect(), (TRect{23, 1, 46, 23}));
  ::SendMessageW(bar->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(30, 10));
  Show(bar->Handle());
  Capture(bar->Handle(), u"toolbar");
}

TEST_F(SkinCapturesForTheChecker, StatusBars) {
  auto add = [&](const char16_t* section, bool grip = true) {
    auto* bar = new TStatusBar(form.get());
    bar->SetParent(form.get());
    bar->SetSizeGrip(grip);  // before the handler: the bar gets a new window
    bar->AddPanel(80);
    bar->AddPanel(100);
    bar->AddPanel(80);
    Attach<TacStatusBarWnd>(bar->Handle(), section, bar);
    Show(bar->Handle());
    return bar;
  };
  TStatusBar* plain = add(u"");
  EXPECT_EQ(plain->Height(), 19);
  const TRect parts[] = {{0, 2, 80, 19}, {82, 2, 180, 19}, {182, 2, 320, 19}};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Answer(plain->Handle(), SB_GETRECT, i), parts[i]);
  Capture(plain->Handle(), u"statusbar_dividers");
  TStatusBar* panels = add(u"STATUSBARPANELS");
  Capture(panels->Handle(), u"statusbar_panels");
  TStatusBar* gripless = add(u"", false);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Answer(gripless->Handle(), SB_GETRECT, i), parts[i]);
  Capture(gripless->Handle(), u"statusbar_nogrip");
  TStatusBar* simple = add(u"STATUSBARPANELS");
  simple->SetSimplePanel(true);
  Show(simple->Handle());
  Capture(simple->Handle(), u"statusbar_simple");
}

// The owner's drawing of the page control's tabs only turns the captions red.
class TRedTabCaptions : public TObject {
 public:
  void Draw(TPageControl* control, int, const TRect&, bool) { control->Canvas()->Font()->SetColor(clRed); }
};

TEST_F(SkinCapturesForTheChecker, PageControl) {
  // Two pages, the second shown with a caption the owner drawing turns red: its page shows the
  // control's page area.
  auto* control = new TPageControl(form.get());
  control->SetParent(form.get());
  control->SetBounds(10, 10, 240, 120);
  control->SetOwnerDraw(true);
  TRedTabCaptions red;
  control->OnDrawTab = TDrawTabEvent(&red, &TRedTabCaptions::Draw);
  for (int i = 0; i < 2; ++i) {
    auto* sheet = new TTabSheet(form.get());
    sheet->SetPageControl(control);
    if (i == 1) sheet->SetCaption(u"Gold");
    sheet->HandleNeeded();
  }
  control->SetActivePageIndex(1);
  auto& handler = Attach<TacPageControlWnd>(control->Handle(), u"", control);
  ::RedrawWindow(control->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  EXPECT_EQ(Answer(control->Handle(), TCM_GETITEMRECT, 1), (TRect{56, 2, 110, 20}));
  RECT r{0, 0, 240, 120};
  ::SendMessageW(control->Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ((TRect{r.left, r.top, r.right, r.bottom}), (TRect{4, 22, 236, 116}));
  Capture(control->Handle(), u"pagecontrol");
  // Centred in the active tab; the reference covers it inside its frame of 3 (centring there
  // puts the caption at the same place) over the active tab's colour.
  const TRect tab = handler.SkinTabRect(1, true);
  const TRect inside{tab.Left + 3, tab.Top + 3, tab.Right - 3, tab.Bottom - 3};
  const TsGeneralData& section = manager->gd[static_cast<std::size_t>(manager->GetSkinIndex(u"TABTOP"))];
  SaveTextReference(captures, u"pagecontrol", inside, control->Font()->Handle(), clRed, section.Props[2].Color,
                    u"Gold", DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

TEST_F(SkinCapturesForTheChecker, NativeToolBarContainerAndSearchBox) {
  // One 16 x 16 picture of the colour the scene names.
  HIMAGELIST images = ::ImageList_Create(16, 16, ILC_COLOR24, 1, 0);
  {
    // Filled in a DC of its own and taken out of it again: the list copies it through another.
    HDC screen = ::GetDC(nullptr);
    HBITMAP picture = ::CreateCompatibleBitmap(screen, 16, 16);
    HDC dc = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(dc, picture);
    HBRUSH brush = ::CreateSolidBrush(0x3080C0);
    RECT all{0, 0, 16, 16};
    ::FillRect(dc, &all, brush);
    ::DeleteObject(brush);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ASSERT_EQ(::ImageList_Add(images, picture, nullptr), 0);
    ::DeleteObject(picture);
  }
  const HWND bar =
      Native(TOOLBARCLASSNAMEW, CCS_NORESIZE | CCS_NODIVIDER | CCS_NOPARENTALIGN, L"", 10, 10, 160, 26);
  ::SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  ::SendMessageW(bar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
  TBBUTTON buttons[4] = {{0, 1, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, -1},
                         {0, 2, TBSTATE_ENABLED | TBSTATE_PRESSED, BTNS_BUTTON, {}, 0, -1},
                         {8, 0, 0, BTNS_SEP, {}, 0, -1},
                         {0, 3, 0, BTNS_BUTTON, {}, 0, -1}};
  ::SendMessageW(bar, TB_ADDBUTTONSW, 4, reinterpret_cast<LPARAM>(buttons));
  Attach<TacToolBarWnd>(bar, u"TOOLBAR");
  const TRect places[] = {{0, 2, 23, 24}, {23, 2, 46, 24}, {46, 2, 54, 24}, {54, 2, 77, 24}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Answer(bar, TB_GETITEMRECT, i), places[i]) << i;
  POINT over{10, 12};
  ::ClientToScreen(bar, &over);
  ::SetCursorPos(over.x, over.y);
  Show(bar);
  Capture(bar, u"native_toolbar");
  ::SetCursorPos(0, 0);
  ::DestroyWindow(bar);

  // A button 44 wide whose one-word caption does not fit: one centred line with an ellipsis
  // below the picture, in the bar's font and the tool button's colours.
  const HWND captioned =
      Native(TOOLBARCLASSNAMEW, CCS_NORESIZE | CCS_NODIVIDER | CCS_NOPARENTALIGN, L"", 10, 10, 160, 40);
  ::SendMessageW(captioned, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  ::SendMessageW(captioned, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
  ::SendMessageW(captioned, TB_SETBUTTONWIDTH, 0, MAKELPARAM(44, 44));
  TBBUTTON withText{0, 1, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, reinterpret_cast<INT_PTR>(L"Checkbooks")};
  ::SendMessageW(captioned, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&withText));
  Attach<TacToolBarWnd>(captioned, u"TOOLBAR");
  const TRect button{0, 2, 44, 38};
  EXPECT_EQ(Answer(captioned, TB_GETITEMRECT, 0), button);
  Show(captioned);
  Capture(captioned, u"native_toolbar_caption");
  const TsGeneralData& look = manager->gd[static_cast<std::size_t>(manager->GetSkinIndex(u"TOOLBUTTON"))];
  SaveTextReference(captures, u"native_toolbar_caption",
                    TRect{button.Left + 2, button.Top + 2 + 18, button.Right - 2, button.Bottom - 2},
                    reinterpret_cast<HFONT>(::SendMessageW(captioned, WM_GETFONT, 0, 0)),
                    look.Props[0].FontColor.Color, look.Props[0].Color, u"Checkbooks",
                    DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_END_ELLIPSIS,
                    TRect{button.Left + 3, button.Top + 3, button.Right - 3, button.Bottom - 3});
  ::DestroyWindow(captioned);
  ::ImageList_Destroy(images);

  const HWND container = Native(REBARCLASSNAMEW, CCS_NORESIZE | CCS_NODIVIDER | CCS_NOPARENTALIGN, L"",
                                10, 50, 160, 40, WS_EX_CLIENTEDGE);
  Attach<TacContainerWnd>(container, u"PANEL");
  Show(container);
  Capture(container, u"native_container");

  const HWND search = Native(L"EDIT", 0, L"", 10, 100, 160, 24, WS_EX_CLIENTEDGE);
  Attach<TacSearchWnd>(search, u"EDIT");
  Show(search);
  Capture(search, u"native_search");
}

}  // namespace
