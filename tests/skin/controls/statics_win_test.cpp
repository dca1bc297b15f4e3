// Static handlers over a parent that answers a colour: an empty static shows that colour, a
// bitmap static shows the bitmap it holds now (also after STM_SETIMAGE deleted the old one), a
// static with a tab stop keeps its own painting, an edge static gets the skin's 2-pixel frame
// around its own picture, a link shows its words without the tags, underlined, and a static
// text's bevels choose its section.
#include "skin/controls/statics_win.h"

#include "painted_fixture.h"
#include "skin/controls/handlerpaint_win.h"
#include "ui/gdi_handles.h"
#include "ui/stdctrls.h"

namespace {

// A 24-bit bitmap of one colour (a 32-bit one would be drawn by its alpha channel).
HBITMAP SolidBitmap(int w, int h, COLORREF color) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bmp = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, bmp);
  HBRUSH brush = ::CreateSolidBrush(color);
  RECT r{0, 0, w, h};
  ::FillRect(dc, &r, brush);
  ::DeleteObject(brush);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  return bmp;
}

// The number of pixels of a row that differ from the background.
int MarkedInRow(TBitmap& bmp, int y, TColor background) {
  int marked = 0;
  for (int x = 0; x < bmp.Width(); ++x)
    if (bmp.Canvas()->Pixels(x, y) != background) ++marked;
  return marked;
}

class Statics : public PaintedControls {
 protected:
  void SetUp() override {
    PaintedControls::SetUp();
    Section(u"TRANSPARENT", 0xFFFFFF, 0x000000, 1, 100);
    Section(u"EDIT", 0x00C000);
  }
};

TEST_F(Statics, AnEmptyStaticShowsItsParentsBackground) {
  HWND wnd = Native(L"STATIC", SS_LEFT, L"", 10, 10, 60, 20);
  Attach<TacStaticWnd>(wnd);
  auto shown = Printed(wnd);
  EXPECT_EQ(At(*shown, 0, 0), ParentColor);
  EXPECT_EQ(At(*shown, 59, 19), ParentColor);
  EXPECT_EQ(MarkedInRow(*shown, 10, ParentColor), 0);
}

TEST_F(Statics, ABitmapStaticShowsTheBitmapItHoldsNow) {
  HWND wnd = Native(L"STATIC", SS_BITMAP, L"", 10, 10, 40, 30);
  Attach<TacIconWnd>(wnd);
  HBITMAP red = SolidBitmap(20, 10, RGB(255, 0, 0));
  ::SendMessageW(wnd, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(red));
  auto first = Printed(wnd);
  EXPECT_EQ(At(*first, 5, 5), clRed);

  // The control takes a new bitmap and its owner deletes the old one.
  HBITMAP blue = SolidBitmap(20, 10, RGB(0, 0, 255));
  auto old = reinterpret_cast<HBITMAP>(
      ::SendMessageW(wnd, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(blue)));
  EXPECT_EQ(old, red);
  ::DeleteObject(red);
  HBITMAP reused = SolidBitmap(20, 10, RGB(0, 255, 0));  // may take the old handle's place
  auto second = Printed(wnd);
  EXPECT_EQ(At(*second, 5, 5), clBlue);
  ::DestroyWindow(wnd);
  ::DeleteObject(blue);
  ::DeleteObject(reused);
}

TEST_F(Statics, AnEmptyBitmapStaticShowsNothing) {
  HWND wnd = Native(L"STATIC", SS_BITMAP, L"", 10, 10, 40, 30);
  Attach<TacIconWnd>(wnd);
  auto shown = Printed(wnd);
  // The cache is not copied: the bitmap keeps what it was made with.
  EXPECT_NE(At(*shown, 5, 5), ParentColor);
}

TEST_F(Statics, AStaticWithATabStopKeepsItsOwnPainting) {
  HWND own = Native(L"STATIC", SS_LEFT | WS_TABSTOP, L"Name", 10, 10, 60, 20);
  HWND skinned = Native(L"STATIC", SS_LEFT, L"Name", 10, 40, 60, 20);
  TacStaticWnd& ownHandler = Attach<TacStaticWnd>(own);
  TacStaticWnd& skinnedHandler = Attach<TacStaticWnd>(skinned);
  ::UpdateWindow(form->Handle());
  Printed(own);
  Printed(skinned);
  EXPECT_EQ(ownHandler.SkinData->FCacheBmp->Width(), 0);
  EXPECT_EQ(skinnedHandler.SkinData->FCacheBmp->Width(), 60);
}

TEST_F(Statics, AnEdgeStaticGetsTheSkinsFrameAroundItsOwnPicture) {
  HWND wnd = Native(L"STATIC", SS_BITMAP, L"", 10, 10, 40, 30, WS_EX_STATICEDGE);
  HBITMAP red = SolidBitmap(60, 60, RGB(255, 0, 0));
  ::SendMessageW(wnd, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(red));
  ::SetWindowPos(wnd, nullptr, 0, 0, 40, 30, SWP_NOMOVE | SWP_NOZORDER);
  Attach<TacEdgeWnd>(wnd, u"EDIT");
  auto shown = Printed(wnd);
  EXPECT_EQ(At(*shown, 0, 0), TColor(0x00C000));
  EXPECT_EQ(At(*shown, 1, 15), TColor(0x00C000));
  EXPECT_EQ(At(*shown, 20, 15), clRed);
  ::DestroyWindow(wnd);
  ::DeleteObject(red);
}

TEST_F(Statics, ALinkShowsItsWordsUnderlinedWithoutTheTags) {
  HWND tagged = Native(L"STATIC", SS_LEFT, L"<A>word</A>", 10, 10, 80, 20);
  HWND plain = Native(L"STATIC", SS_LEFT, L"word", 10, 40, 80, 20);
  Attach<TacLinkWnd>(tagged);
  Attach<TacLinkWnd>(plain);
  auto a = Printed(tagged);
  auto b = Printed(plain);
  int longest = 0;
  for (int y = 0; y < a->Height(); ++y) {
    for (int x = 0; x < a->Width(); ++x) ASSERT_EQ(At(*a, x, y), At(*b, x, y)) << x << "," << y;
    longest = std::max(longest, MarkedInRow(*a, y, ParentColor));
  }
  // The underline: one row marked across the whole word.
  EXPECT_GE(longest, 15);
}

TEST_F(Statics, AStaticTextsBevelsChooseItsSection) {
  auto* text = new TStaticText(form.get());
  text->SetParent(form.get());
  text->SetBevelKind(bkFlat);
  text->SetBevelOuter(bvRaised);
  text->SetBevelInner(bvLowered);
  auto* plain = new TStaticText(form.get());
  plain->SetParent(form.get());
  plain->SetTop(40);
  EXPECT_EQ(Attach<TacStaticTextWnd>(text->Handle(), u"", text).SkinData->SkinSection(),
            u"GROUPBOX");
  EXPECT_EQ(Attach<TacStaticTextWnd>(plain->Handle(), u"", plain).SkinData->SkinSection(),
            u"TRANSPARENT");
}

}  // namespace

namespace {

// Whether the two pictures hold the same pixels.
bool SamePicture(TBitmap& a, TBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Canvas()->Pixels(x, y) != b.Canvas()->Pixels(x, y)) return false;
  return true;
}

TEST_F(Statics, AWindowWithoutAFontDrawsItsTextInTheMessageFont) {
  HWND bare = Native(L"STATIC", SS_LEFT, L"Wgy 123", 10, 10, 90, 20);
  HWND given = Native(L"STATIC", SS_LEFT, L"Wgy 123", 10, 40, 90, 20);
  const TFontHandle messageFont(CreateNonClientFont(5));
  ASSERT_TRUE(messageFont);
  ::SendMessageW(given, WM_SETFONT, reinterpret_cast<WPARAM>(messageFont.Get()), FALSE);
  ASSERT_EQ(::SendMessageW(bare, WM_GETFONT, 0, 0), 0);
  Attach<TacStaticWnd>(bare);
  Attach<TacStaticWnd>(given);
  auto bareShown = Printed(bare);
  auto givenShown = Printed(given);
  EXPECT_GT(MarkedInRow(*bareShown, 10, ParentColor), 0);
  EXPECT_TRUE(SamePicture(*bareShown, *givenShown));
}

}  // namespace
