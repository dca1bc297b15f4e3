// The client window of a skinned MDI form under the "Counter" skin, hooked by the test with its
// handler: it shows the provider's image of the form, paints nothing under a maximized child,
// scrolls once when a thumb drag ends, and tiling keeps the frame in step.
#include "ui/win32.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "skin/controls/scrollgeometry.h"
#include "skin/engine/commondata.h"
#include "skin/windows/mdiwnd_win.h"
#include "skin/windows/skinnedform_fixture.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/bitmap.h"
#include "ui/harness.h"

namespace {

// The scroll messages that reach the system's MDI procedure below the handler, with where a
// watched child stood when each came (the system moves children itself after some).
struct TSystemScroll {
  int Code;
  int ChildTop;
  friend bool operator==(const TSystemScroll&, const TSystemScroll&) = default;
};
std::vector<TSystemScroll> SystemScrolls;
HWND WatchedChild = nullptr;
WNDPROC SystemMDIProc = nullptr;

int ScreenTopOf(HWND wnd) {
  RECT r;
  ::GetWindowRect(wnd, &r);
  return r.top;
}

LRESULT CALLBACK RecordingMDIProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_VSCROLL || msg == WM_HSCROLL)
    SystemScrolls.push_back({LOWORD(wParam), ScreenTopOf(WatchedChild)});
  return ::CallWindowProcW(SystemMDIProc, wnd, msg, wParam, lParam);
}

// Every pixel of the pattern differs from its neighbours, so a copy taken from another place
// shows.
COLORREF PatternAt(int x, int y) {
  return RGB((x * 3 + y) & 0xFF, (y * 5 + x * 2) & 0xFF, (x * 7 + y * 11) & 0xFF);
}

constexpr COLORREF kMarker = RGB(1, 2, 3);

class MdiClientHandler : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = CounterSkinManager();
    ASSERT_TRUE(manager->CommonSkinData.Active);
    parent = NewMDIParentForm(20, 20, 600, 450);
    provider = new TsSkinProvider(parent.get());
    provider->AfterConstruction();
    MDIParentProvider = provider;
    parent->Show();
    harness.ProcessMessages();
    // The tests hook the client themselves: the provider's own MDI support is dropped.
    provider->HookMDI(false);
    MDIParentProvider = provider;
    for (int i = 0; i < 3; ++i) NewDocument(40 + 30 * i, 40 + 30 * i);
    SystemScrolls.clear();
  }
  void TearDown() override {
    handler.reset();
    MDIParentProvider = nullptr;
    parent.reset();
    manager.reset();
    ScrollTracking = TacScrollTracking{};
  }

  TSkinnedDocument* NewDocument(int left, int top) {
    TRegisteredDescription description(u"TSkinnedDocument", kSkinnedDocument);
    auto* document = new TSkinnedDocument(parent.get());
    document->AfterConstruction();
    ::SetWindowPos(document->Handle(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    harness.ProcessMessages();
    return document;
  }
  HWND Client() const { return parent->ClientHandle(); }
  // The handler made as the form's MDI support makes it, over whatever procedure the client
  // has by then.
  TacMDIWnd& HookClient() {
    TacSkinParams params;
    params.SkinSection = u"CHECKBOX";
    handler = TacMainWnd::Create<TacMDIWnd>(Client(), nullptr, manager.get(), params, true);
    auto* mdi = static_cast<TacMDIWnd*>(handler.get());
    mdi->FForm = parent.get();
    mdi->MDISkinData = provider->FCommonData;
    mdi->SkinProvider = provider;
    harness.ProcessMessages();
    return *mdi;
  }
  // The provider's image replaced by the pattern and marked as up to date.
  void FillImageWithPattern() {
    if (provider->FCommonData->FCacheBmp == nullptr) provider->PaintAll();
    TBitmap* cache = provider->FCommonData->FCacheBmp.get();
    ASSERT_NE(cache, nullptr);
    ASSERT_EQ(cache->PixelFormat(), pf32bit);
    for (int y = 0; y < cache->Height(); ++y) {
      Byte* row = cache->ScanLine(y);
      for (int x = 0; x < cache->Width(); ++x) {
        const COLORREF c = PatternAt(x, y);
        row[x * 4] = GetBValue(c);
        row[x * 4 + 1] = GetGValue(c);
        row[x * 4 + 2] = GetRValue(c);
        row[x * 4 + 3] = 0xFF;
      }
    }
    provider->FCommonData->BGChanged = false;
  }
  // Where the client window stands in the form's window.
  TPoint ClientInForm() const {
    RECT client, form;
    ::GetWindowRect(Client(), &client);
    ::GetWindowRect(parent->Handle(), &form);
    return Point(client.left - form.left, client.top - form.top);
  }
  TPoint ClientSize() const {
    RECT client;
    ::GetWindowRect(Client(), &client);
    return Point(client.right - client.left, client.bottom - client.top);
  }

  TUiHarness harness;
  std::unique_ptr<TsSkinManager> manager;
  std::unique_ptr<TForm> parent;
  TsSkinProvider* provider = nullptr;
  std::unique_ptr<TacMainWnd> handler;
};

// A memory picture of the client window's size filled with the marker.
std::unique_ptr<TBitmap> MarkedPicture(TPoint size) {
  auto picture = std::make_unique<TBitmap>();
  picture->SetPixelFormat(pf32bit);
  picture->SetSize(size.X, size.Y);
  HBRUSH brush = ::CreateSolidBrush(kMarker);
  RECT all{0, 0, size.X, size.Y};
  ::FillRect(picture->Canvas()->Handle(), &all, brush);
  ::DeleteObject(brush);
  return picture;
}

// The pixels of a sampled grid of the picture that differ from the pattern taken at (dx, dy).
int PixelsOffPattern(HDC dc, TPoint size, int dx, int dy) {
  int off = 0;
  for (int y = 0; y < size.Y; y += 7)
    for (int x = 0; x < size.X; x += 7) off += ::GetPixel(dc, x, y) != PatternAt(x + dx, y + dy);
  return off;
}

int PixelsOtherThanMarker(HDC dc, TPoint size) {
  int other = 0;
  for (int y = 0; y < size.Y; y += 7)
    for (int x = 0; x < size.X; x += 7) other += ::GetPixel(dc, x, y) != kMarker;
  return other;
}

}  // namespace

TEST_F(MdiClientHandler, TheClientCopiesTheFormsImageAndPaintsNothingUnderAMaximizedChild) {
  HookClient();
  ASSERT_NE(::GetWindowLongPtrW(Client(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
  const TPoint at = ClientInForm();
  const TPoint size = ClientSize();

  // Erase: the client area, 2 pixels inside the window's place in the image.
  FillImageWithPattern();
  std::unique_ptr<TBitmap> erased = MarkedPicture(Point(size.X - 4, size.Y - 4));
  HDC erasedDC = erased->Canvas()->Handle();
  EXPECT_EQ(::SendMessageW(Client(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(erasedDC), 0), 1);
  EXPECT_EQ(PixelsOffPattern(erasedDC, Point(size.X - 4, size.Y - 4), at.X + 2, at.Y + 2), 0);

  // Print: the whole window from its place in the image.
  std::unique_ptr<TBitmap> printed = MarkedPicture(size);
  HDC printedDC = printed->Canvas()->Handle();
  EXPECT_EQ(::SendMessageW(Client(), WM_PRINT, reinterpret_cast<WPARAM>(printedDC), PRF_CLIENT), 0);
  EXPECT_EQ(PixelsOffPattern(printedDC, size, at.X, at.Y), 0);

  // Frame: the 2-pixel edge from the image; what lies inside it stays as it was.
  HDC windowDC = ::GetWindowDC(Client());
  HBRUSH brush = ::CreateSolidBrush(kMarker);
  RECT all{0, 0, size.X, size.Y};
  ::FillRect(windowDC, &all, brush);
  EXPECT_EQ(::SendMessageW(Client(), WM_NCPAINT, 1, 0), 1);
  const int midX = size.X / 2, midY = size.Y / 2;
  for (int d = 0; d < 2; ++d) {
    EXPECT_EQ(::GetPixel(windowDC, d, midY), PatternAt(at.X + d, at.Y + midY)) << d;
    EXPECT_EQ(::GetPixel(windowDC, midX, d), PatternAt(at.X + midX, at.Y + d)) << d;
    const int r = size.X - 1 - d, b = size.Y - 1 - d;
    EXPECT_EQ(::GetPixel(windowDC, r, midY), PatternAt(at.X + r, at.Y + midY)) << d;
    EXPECT_EQ(::GetPixel(windowDC, midX, b), PatternAt(at.X + midX, at.Y + b)) << d;
  }
  EXPECT_EQ(::GetPixel(windowDC, 2, midY), kMarker);
  EXPECT_EQ(::GetPixel(windowDC, midX, 2), kMarker);

  // A maximized active child covers the client: the answers stay, nothing is painted.
  TCustomForm* active = parent->ActiveMDIChild();
  ASSERT_NE(active, nullptr);
  active->SetWindowState(wsMaximized);
  harness.ProcessMessages();
  ASSERT_EQ(active->WindowState(), wsMaximized);
  FillImageWithPattern();
  std::unique_ptr<TBitmap> untouched = MarkedPicture(size);
  HDC untouchedDC = untouched->Canvas()->Handle();
  EXPECT_EQ(::SendMessageW(Client(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(untouchedDC), 0), 1);
  EXPECT_EQ(::SendMessageW(Client(), WM_PRINT, reinterpret_cast<WPARAM>(untouchedDC), PRF_CLIENT), 0);
  EXPECT_EQ(PixelsOtherThanMarker(untouchedDC, size), 0);
  ::FillRect(windowDC, &all, brush);
  EXPECT_EQ(::SendMessageW(Client(), WM_NCPAINT, 1, 0), 1);
  EXPECT_EQ(::GetPixel(windowDC, 0, midY), kMarker);
  ::DeleteObject(brush);
  ::ReleaseDC(Client(), windowDC);
}

TEST_F(MdiClientHandler, AThumbDragScrollsTheClientOnceWhenItEnds) {
  TSkinnedDocument* below = NewDocument(40, 600);
  WatchedChild = below->Handle();
  SystemMDIProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
      Client(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingMDIProc)));
  TacMDIWnd& mdi = HookClient();
  // The vertical bar the client would show for a child below its bottom (Wine's client shows
  // none again once its children fitted).
  ::ShowScrollBar(Client(), SB_VERT, TRUE);
  const SCROLLINFO range{sizeof(range), SIF_RANGE | SIF_PAGE | SIF_POS, -40, 760,
                         static_cast<UINT>(ClientSize().Y), 0, 0};
  ::SetScrollInfo(Client(), SB_VERT, &range, FALSE);
  ASSERT_TRUE(mdi.sBarVert->fScrollVisible);
  SCROLLINFO before{sizeof(before), SIF_ALL};
  ::GetScrollInfo(Client(), SB_VERT, &before);
  const int topBefore = ScreenTopOf(below->Handle());

  mdi.sBarVert->ReadScrollInfo(Client());
  TRect track;
  ASSERT_TRUE(ScrollBarRect(mdi, SB_VERT, Client(), track));
  const TacThumb thumb = GetThumbGeometry(BarGeometry(*mdi.sBarVert), track);
  const int x = (track.Left + track.Right) / 2;
  const auto moveTo = [&](int y) {
    POINT p{x, y};
    ::ScreenToClient(Client(), &p);
    ::SendMessageW(Client(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  };
  const int grip = thumb.Start + thumb.Size / 2;
  ::SendMessageW(Client(), WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(x, grip));
  ASSERT_TRUE(mdi.fThumbTracking);
  moveTo(grip + 10);
  moveTo(grip + 30);
  EXPECT_EQ(ScreenTopOf(below->Handle()), topBefore) << "nothing scrolls while the thumb moves";
  ::SendMessageW(Client(), WM_LBUTTONUP, 0, 0);

  const int last = ScrollTracking.LastThumbPos;
  EXPECT_GT(last, before.nPos);
  const int scrolled = (before.nPos - before.nMin - (last - 1)) * 8;
  EXPECT_EQ(SystemScrolls, (std::vector<TSystemScroll>{{SB_ENDSCROLL, topBefore + scrolled}}));
}

TEST_F(MdiClientHandler, TilingTakesTheActiveChildsSystemMenuAndRedrawsTheClientWithItsChildren) {
  // Tiled once unhooked, the children are where a second tiling puts them: only the handler
  // makes them repaint then.
  parent->Tile();
  harness.ProcessMessages();
  parent->Tile();
  std::vector<HWND> children;
  for (int i = 0; i < parent->MDIChildCount(); ++i) children.push_back(parent->MDIChildren(i)->Handle());
  for (HWND child : children) EXPECT_FALSE(::GetUpdateRect(child, nullptr, FALSE));
  harness.ProcessMessages();

  HookClient();
  provider->FLinesCount = 1;
  provider->FCommonData->BGChanged = false;
  HWND active = parent->ActiveMDIChild()->Handle();
  ASSERT_NE(::GetWindowLongW(active, GWL_STYLE) & WS_SYSMENU, 0);
  parent->Tile();
  EXPECT_EQ(::GetWindowLongW(active, GWL_STYLE) & WS_SYSMENU, 0);
  for (HWND child : children) {
    if (child != active) {
      EXPECT_NE(::GetWindowLongW(child, GWL_STYLE) & WS_SYSMENU, 0);
    }
  }
  for (HWND child : children) EXPECT_TRUE(::GetUpdateRect(child, nullptr, FALSE));
  EXPECT_TRUE(::GetUpdateRect(Client(), nullptr, FALSE));
  EXPECT_TRUE(provider->FCommonData->BGChanged);
  EXPECT_EQ(provider->FLinesCount, -1);
}
