// Native tool bars and containers as system dialogs hold them: a separator's divider strip, an
// enabled button in the tool-button section and a disabled one faded toward the bar, and a
// container's frame only with a client edge, and a caption on two lines, the second from the left.
#include "skin/controls/nativebars_win.h"

#include <commctrl.h>

#include <algorithm>

#include "painted_fixture.h"

namespace {

class NativeBars : public PaintedControls {
 protected:
  static constexpr TColor BarColor = 0xF0F0F0, ButtonColor = 0x206020, DividerColor = 0x2020C0;
  void SetUp() override {
    PaintedControls::SetUp();
    Section(u"TRANSPARENT", 0xFFFFFF, 0, 1, 100);
    Section(u"BAR", BarColor);
    Section(u"TOOLBUTTON", ButtonColor, 0, 3);
    const std::int32_t divider = Section(u"DIVIDER", DividerColor);
    TsMaskData frame;
    frame.SkinIndex = divider;
    frame.ClassName = u"DIVIDER";
    frame.PropertyName = u"BORDERSMASK";
    manager->ma.push_back(frame);
    manager->InitConstantIndexes();
  }
  HWND ToolBar() {
    HWND bar = Native(TOOLBARCLASSNAMEW, CCS_NORESIZE | CCS_NODIVIDER, L"", 10, 10, 200, 30);
    ::SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    TBBUTTON buttons[3] = {};
    buttons[0] = {I_IMAGENONE, 1, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0};
    buttons[1] = {8, 0, 0, BTNS_SEP, {}, 0, 0};
    buttons[2] = {I_IMAGENONE, 2, 0, BTNS_BUTTON, {}, 0, 0};
    ::SendMessageW(bar, TB_ADDBUTTONSW, 3, reinterpret_cast<LPARAM>(buttons));
    return bar;
  }
  static std::unique_ptr<TBitmap> Canvas32(int w, int h) {
    auto bmp = std::make_unique<TBitmap>();
    bmp->SetPixelFormat(pf32bit);
    bmp->SetSize(w, h);
    return bmp;
  }
};

TEST_F(NativeBars, ASeparatorGetsItsStripAndButtonsTheirSectionADisabledOneFaded) {
  HWND wnd = ToolBar();
  auto& handler = Attach<TacToolBarWnd>(wnd, u"BAR");
  handler.PrepareCache();
  auto bmp = Canvas32(30, 22);
  bmp->Canvas()->Brush()->SetColor(clFuchsia);
  bmp->Canvas()->FillRect(Rect(0, 0, 30, 22));
  ASSERT_TRUE(handler.DrawBtn(1, TRect{0, 0, 8, 22}, bmp->Canvas()->Handle()));
  EXPECT_EQ(At(*bmp, 3, 2), DividerColor);
  EXPECT_EQ(At(*bmp, 6, 19), DividerColor);
  EXPECT_EQ(At(*bmp, 7, 10), BarColor);
  EXPECT_EQ(At(*bmp, 3, 20), BarColor);

  ASSERT_TRUE(handler.DrawBtn(0, TRect{0, 0, 20, 22}, bmp->Canvas()->Handle()));
  EXPECT_EQ(At(*bmp, 1, 1), ButtonColor);
  ASSERT_TRUE(handler.DrawBtn(2, TRect{0, 0, 20, 22}, bmp->Canvas()->Handle()));
  const TColor faded = At(*bmp, 1, 1);
  EXPECT_NE(faded, ButtonColor);
  EXPECT_NE(faded, BarColor);
  // Toward the bar: every channel between the button's and the bar's.
  for (int shift : {0, 8, 16}) {
    const int c = (faded >> shift) & 0xFF;
    EXPECT_GT(c, (ButtonColor >> shift) & 0xFF);
    EXPECT_LT(c, (BarColor >> shift) & 0xFF);
  }
  EXPECT_FALSE(handler.DrawBtn(7, TRect{0, 0, 20, 22}, bmp->Canvas()->Handle()));
}

TEST_F(NativeBars, AContainerGetsAFrameOnlyWithAClientEdge) {
  HWND plain = Native(L"STATIC", 0, L"", 10, 10, 100, 40);
  HWND edged = Native(L"STATIC", 0, L"", 10, 60, 100, 40, WS_EX_CLIENTEDGE);
  auto& plainHandler = Attach<TacContainerWnd>(plain);
  auto& edgedHandler = Attach<TacContainerWnd>(edged);
  EXPECT_EQ(plainHandler.SkinData->SkinSection(), u"TRANSPARENT");
  EXPECT_FALSE(plainHandler.AC_WMNCPaint());
  EXPECT_TRUE(edgedHandler.AC_WMNCPaint());
  EXPECT_EQ(edgedHandler.BorderWidth, 2);
}

TEST_F(NativeBars, ASecondCaptionLineStartsAtTheLeftUnderACentredFirst) {
  // "Go to it" fits: the first word alone on line 1, centred, "to it" on line 2 from the left.
  HWND bar = Native(TOOLBARCLASSNAMEW, CCS_NORESIZE | CCS_NODIVIDER, L"", 10, 10, 200, 50);
  ::SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  TBBUTTON button{I_IMAGENONE, 1, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, reinterpret_cast<INT_PTR>(L"Go to it")};
  ::SendMessageW(bar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
  auto& handler = Attach<TacToolBarWnd>(bar, u"BAR");
  handler.PrepareCache();
  auto bmp = Canvas32(80, 40);
  ASSERT_TRUE(handler.DrawBtn(0, TRect{0, 0, 80, 40}, bmp->Canvas()->Handle()));
  // Line 1 takes the first line height below the caption's top (2); line 2 lies below it.
  TEXTMETRICW tm{};
  HDC dc = ::GetDC(bar);
  HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(bar, WM_GETFONT, 0, 0)));
  ::GetTextMetricsW(dc, &tm);
  ::SelectObject(dc, old);
  ::ReleaseDC(bar, dc);
  int firstLeft = 80, secondLeft = 80;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 80; ++x) {
      int& left = y < 2 + tm.tmHeight ? firstLeft : secondLeft;
      if (At(*bmp, x, y) == TColor(0)) left = std::min(left, x);
    }
  EXPECT_GT(firstLeft, 20);
  EXPECT_LT(secondLeft, 6);
}

}  // namespace
