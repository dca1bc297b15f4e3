// The edit family's handler on edits, memos and list boxes: focus colours, the frame from the
// cache on screen and in print, what the control's own painting is spared, and the colours the
// owner gets back when skinning ends.
#include "skin/controls/editwnd_win.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/colors.h"
#include "skin/controls/screen_capture.h"
#include "skin/engine/commondata.h"
#include "skin/engine/skinmanager.h"
#include "skin/graphics/bitmaps_win.h"
#include "ui/bitmap.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"
#include "painted_fixture.h"

namespace {

// Counts what reaches the control's own handling below the skin handler.
template <class T>
class TCounting : public T {
 public:
  explicit TCounting(TComponent* owner) : T(owner) {}
  int Paints = 0;
  int NCPaints = 0;
  // Each message is counted before it is forwarded, so a count stays zero only when the skin
  // handler kept that message from the control's own WndProc.
  void WndProc(TMessage& message) override {
    if (message.Msg == WM_PAINT) ++Paints;
    if (message.Msg == WM_NCPAINT) ++NCPaints;
    T::WndProc(message);
  }
};

// Four distinct colours, so each check tells which state's colours the owner received.
constexpr TColor kNormalColor = 0xE0F0FF, kNormalFont = 0x101010;
constexpr TColor kActiveColor = 0xC0FFC0, kActiveFont = 0x800000;

class EditHandlers : public testing::Test {
 protected:
  void SetUp() override {
    manager = std::make_unique<TsSkinManager>(nullptr);
    edit = manager->AddNewSection(u"EDIT", -1, kNormalFont, kNormalColor, 0, 2);
    // gd is indexed by the section number AddNewSection returned; Props[1], the second of EDIT's
    // two states, gets the active colours.
    TsGenState& active = manager->gd[static_cast<std::size_t>(edit)].Props[1];
    active.Color = kActiveColor;
    active.FontColor.Color = kActiveFont;
    // FLAT has a single state, so it has no active look to switch to.
    manager->AddNewSection(u"FLAT", -1, kNormalFont, kNormalColor, 0, 1);
    manager->Palette[pcBorder] = 0x404040;
    manager->CommonSkinData.Active = true;
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(10, 10, 400, 260);
    form->Show();
  }
  void TearDown() override {
    // Live handlers are unhooked first, while their windows and the manager still exist; then the
    // form and its windows go, and the manager last.
    for (auto& h : handlers)
      if (h && !h->Destroyed) UnhookScrollHandler(h->CtrlHandle, true, false, h);
    handlers.clear();
    form.reset();
    manager.reset();
  }

  template <class T>
  T* Add(int left, int top, int width, int height) {
    return AddControl<T>(form.get(), left, top, width, height);
  }
  // The vector owns the handlers through unique_ptr, so the returned reference stays valid when
  // later Attach calls grow it; the forced redraw with RDW_FRAME and RDW_UPDATENOW paints frame
  // and client before the caller checks anything.
  TacEditWnd& Attach(HWND wnd, TControl* control, const String& section = u"EDIT") {
    TacSkinParams params;
    params.Control = control;
    params.SkinSection = section;
    handlers.push_back(TacMainWnd::Create<TacEditWnd>(wnd, nullptr, manager.get(), params, true));
    ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW);
    return static_cast<TacEditWnd&>(*handlers.back());
  }
  static TColor PixelAt(TBitmap& bmp, int x, int y) { return ::GetPixel(bmp.Canvas()->Handle(), x, y); }
  // Walks a's size, so b must be at least as large as a.
  static int DifferentPixels(TBitmap& a, TBitmap& b) {
    int count = 0;
    for (int y = 0; y < a.Height(); ++y)
      for (int x = 0; x < a.Width(); ++x) count += PixelAt(a, x, y) != PixelAt(b, x, y) ? 1 : 0;
    return count;
  }

  std::unique_ptr<TsSkinManager> manager;
  std::unique_ptr<TForm> form;
  std::vector<std::unique_ptr<TacMainWnd>> handlers;
  std::int32_t edit = -1;
};

TEST_F(EditHandlers, FocusGivesTheOwnerTheActiveColoursAndLosingItTheNormalOnes) {
  auto* e = Add<TEdit>(10, 10, 120, 24);
  auto* other = Add<TEdit>(10, 50, 120, 24);
  auto* flat = Add<TEdit>(10, 90, 120, 24);
  // Another edit holds focus first, so e is attached unfocused and starts with the normal colours.
  other->SetFocus();
  Attach(e->Handle(), e);
  Attach(flat->Handle(), flat, u"FLAT");
  EXPECT_EQ(e->Color(), kNormalColor);
  EXPECT_EQ(e->Font()->Color(), kNormalFont);
  e->SetFocus();
  EXPECT_EQ(e->Color(), kActiveColor);
  EXPECT_EQ(e->Font()->Color(), kActiveFont);
  other->SetFocus();
  EXPECT_EQ(e->Color(), kNormalColor);
  EXPECT_EQ(e->Font()->Color(), kNormalFont);

  // A section of one state has no active look: focus changes nothing and repaints nothing.
  ::UpdateWindow(flat->Handle());
  // The update region was emptied just before, so any region left after SetFocus would be a
  // repaint caused by the focus change.
  flat->SetFocus();
  EXPECT_FALSE(::GetUpdateRect(flat->Handle(), nullptr, FALSE));
  EXPECT_EQ(flat->Color(), kNormalColor);
  EXPECT_EQ(flat->Font()->Color(), kNormalFont);
}

TEST_F(EditHandlers, TheFrameComesFromTheCacheOnScreenAndInPrint) {
  // A VCL edit and a native EDIT with a client edge; the native one may have no owning control,
  // hence the null check on owner below.
  for (HWND wnd : {Add<TEdit>(10, 10, 120, 24)->Handle(),
                   ::CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"native", WS_CHILD | WS_VISIBLE, 10, 50, 120, 24,
                                     form->Handle(), nullptr, ::GetModuleHandleW(nullptr), nullptr)}) {
    TControl* owner = FindControl(wnd);
    TacEditWnd& handler = Attach(wnd, owner);
    // With a zero edge the frame loop would compare no pixel, so the test stops here.
    ASSERT_GT(handler.cxLeftEdge, 0);
    std::unique_ptr<TBitmap> screen = CaptureWholeWindow(wnd);
    TBitmap& cache = *handler.SkinData->FCacheBmp;
    ASSERT_EQ(screen->Width(), cache.Width());
    // Every pixel of the frame strips is the cache's.
    const int w = screen->Width(), h = screen->Height(), edge = handler.cxLeftEdge;
    int wrong = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if ((x < edge || y < edge || x >= w - edge || y >= h - edge) && PixelAt(*screen, x, y) != PixelAt(cache, x, y))
          ++wrong;
    EXPECT_EQ(wrong, 0);
    if (owner != nullptr) {
      EXPECT_EQ(PixelAt(*screen, edge + 1, h / 2), handler.Color) << "the client shows the skin's colour";
    }

    // Printing the window into a bitmap of the same size must give the same pixels as the screen
    // capture.
    TBitmap printed;
    printed.SetPixelFormat(pf32bit);
    printed.SetSize(w, h);
    ::SendMessageW(wnd, WM_PRINT, reinterpret_cast<WPARAM>(printed.Canvas()->Handle()),
                   PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
    EXPECT_EQ(DifferentPixels(printed, *screen), 0);
  }
}

TEST_F(EditHandlers, WhatTheControlsOwnPaintingIsSpared) {
  {
    SCOPED_TRACE("a disabled single-line edit is drawn wholly from the cache");
    auto* e = Add<TCounting<TEdit>>(10, 10, 120, 24);
    e->SetText(u"disabled");
    e->SetEnabled(false);
    Attach(e->Handle(), e);
    // Reset so that paints from setting up and from Attach's redraw are not counted.
    e->Paints = 0;
    ::RedrawWindow(e->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    EXPECT_EQ(e->Paints, 0);
    // No paint reaching the control and no update region left means the handler validated the
    // window itself.
    EXPECT_FALSE(::GetUpdateRect(e->Handle(), nullptr, FALSE));
  }
  {
    SCOPED_TRACE("a memo with a visible bar paints no frame of its own");
    auto* m = Add<TCounting<TMemo>>(150, 10, 120, 80);
    m->SetScrollBars(ssVertical);
    // Thirty lines in one go: each line added alone sets the shown memo's whole text again.
    String text = u"line";
    for (int i = 1; i < 30; ++i) text += u"\r\nline";
    m->SetText(text);
    ASSERT_EQ(m->Lines()->Count(), 30);
    TacEditWnd& handler = Attach(m->Handle(), m);
    // The frame check means something only while the bar is shown, which the 30 lines ensure.
    ASSERT_TRUE(handler.ScrollVisible(false));
    m->NCPaints = 0;
    ::RedrawWindow(m->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    ::SendMessageW(m->Handle(), WM_NCPAINT, 1, 0);
    EXPECT_EQ(m->NCPaints, 0);
  }
  {
    SCOPED_TRACE("a paint into a DC with an empty clip box validates and draws nothing");
    auto* e = Add<TCounting<TEdit>>(10, 120, 120, 24);
    Attach(e->Handle(), e);
    TBitmap target;
    target.SetPixelFormat(pf32bit);
    target.SetSize(20, 20);
    target.Canvas()->Brush()->SetColor(clRed);
    target.Canvas()->FillRect(Rect(0, 0, 20, 20));
    HDC dc = target.Canvas()->Handle();
    HRGN empty = ::CreateRectRgn(0, 0, 0, 0);
    ::SelectClipRgn(dc, empty);
    ::DeleteObject(empty);
    ::InvalidateRect(e->Handle(), nullptr, TRUE);
    e->Paints = 0;
    ::SendMessageW(e->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    // The control gets no paint and the window is validated, yet the red fill at 5,5 stays, so
    // nothing was drawn into the DC.
    EXPECT_EQ(e->Paints, 0);
    EXPECT_FALSE(::GetUpdateRect(e->Handle(), nullptr, FALSE));
    ::SelectClipRgn(dc, nullptr);
    EXPECT_EQ(PixelAt(target, 5, 5), clRed);
  }
}

TEST_F(EditHandlers, AnEmptyListBoxHasNoTopItemAndANegativeEdgeBecomesTwo) {
  auto* list = Add<TListBox>(10, 10, 120, 80);
  Attach(list->Handle(), list);
  // LB_GETTOPINDEX gives -1 while the list is empty and 0 once it holds an item.
  EXPECT_EQ(::SendMessageW(list->Handle(), LB_GETTOPINDEX, 0, 0), -1);
  list->Items()->Add(u"one");
  EXPECT_EQ(::SendMessageW(list->Handle(), LB_GETTOPINDEX, 0, 0), 0);

  TacEditWnd& handler = static_cast<TacEditWnd&>(*handlers.back());
  // A negative edge is replaced by 2 on the next WM_NCPAINT and stays 2 when painted again.
  handler.cxLeftEdge = -3;
  ::SendMessageW(list->Handle(), WM_NCPAINT, 1, 0);
  EXPECT_EQ(handler.cxLeftEdge, 2);
  ::SendMessageW(list->Handle(), WM_NCPAINT, 1, 0);
  EXPECT_EQ(handler.cxLeftEdge, 2);
}

TEST_F(EditHandlers, AfterSkinningEndsTheOwnersLookAsBefore) {
  // The register's read-only totals: fuchsia bold text.
  TEdit* totals[2];
  for (int i = 0; i < 2; ++i) {
    totals[i] = Add<TEdit>(10 + 130 * i, 10, 113, 36);
    totals[i]->SetReadOnly(true);
    totals[i]->Font()->SetColor(clFuchsia);
    totals[i]->Font()->SetStyle(TFontStyles{fsBold});
    totals[i]->Font()->SetHeight(-23);
    totals[i]->SetText(u"12");
  }
  // No caret in the captures.
  ::SetFocus(form->Handle());
  ::UpdateWindow(form->Handle());
  // Captured before any handler is attached, for comparison after unhooking.
  std::unique_ptr<TBitmap> before[2] = {CaptureWholeWindow(totals[0]->Handle()), CaptureWholeWindow(totals[1]->Handle())};
  for (TEdit* e : totals) Attach(e->Handle(), e);
  totals[0]->SetFocus();
  totals[1]->SetFocus();
  // totals[0] has lost focus to totals[1], so it shows the skin's normal font colour rather than
  // its own fuchsia.
  EXPECT_EQ(totals[0]->Font()->Color(), kNormalFont);
  for (auto& h : handlers) UnhookScrollHandler(h->CtrlHandle, true, true, h);
  handlers.clear();
  ::SetFocus(form->Handle());
  // After unhooking, each edit's own font colour and clWindow come back, and a full redraw matches
  // its capture pixel for pixel.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(totals[i]->Font()->Color(), clFuchsia);
    EXPECT_EQ(totals[i]->Color(), clWindow);
    ::RedrawWindow(totals[i]->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    std::unique_ptr<TBitmap> after = CaptureWholeWindow(totals[i]->Handle());
    EXPECT_EQ(DifferentPixels(*before[i], *after), 0) << i;
  }
}

TEST_F(EditHandlers, AChildMadeInsideIsOfferedForSkinningOnlyUnderTheThirdPartyRule) {
  auto* list = Add<TListBox>(10, 10, 120, 80);
  TacEditWnd& handler = Attach(list->Handle(), list);
  for (bool thirdParty : {false, true}) {
    TacSkinningRules rules = manager->SkinningRules();
    if (thirdParty) rules.Include(srThirdParty); else rules.Exclude(srThirdParty);
    manager->SetSkinningRules(rules);
    // Reset before each child is made, so the flag reflects only that child: set when srThirdParty
    // is included, left false when it is excluded.
    handler.CtrlListChanged = false;
    HWND child = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, list->Handle(), nullptr,
                                   ::GetModuleHandleW(nullptr), nullptr);
    EXPECT_EQ(handler.CtrlListChanged, thirdParty);
    ::DestroyWindow(child);
  }
}

}  // namespace
