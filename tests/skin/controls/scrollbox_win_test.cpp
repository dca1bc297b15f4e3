// Scroll-box handlers: the client area painted from the section with the child controls left
// out and the frame from the cache, the skinned bars following the box's scrolling, and the
// native variant leaving the client area to the control's own painting.
#include "skin/controls/scrollbox_win.h"

#include "painted_fixture.h"
#include "screen_capture.h"
#include "ui/extctrls.h"
#include "ui/scrollbox.h"

namespace {

constexpr TColor BoxColor = 0x30B0E0, OwnRed = 0x0000FF;

// A container that paints its client area itself.
class TSelfPainted : public TCustomControl {
 public:
  explicit TSelfPainted(TComponent* owner) : TCustomControl(owner) {
    TControlStyle style = ControlStyle();
    style.Include(csAcceptsControls);
    SetControlStyle(style);
  }

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(OwnRed);
    Canvas()->FillRect(ClientRect());
  }
};

class ScrollBoxes : public PaintedControls {
 protected:
  void SetUp() override {
    PaintedControls::SetUp();
    Section(u"PANEL_LOW", BoxColor);
    Section(u"TRANSPARENT", 0xFFFFFF, 0, 1, 100);
  }
  TScrollBox* Box() { return AddControl<TScrollBox>(form.get(), 10, 10, 100, 80); }
  void TearDown() override {
    for (auto& h : handlers)
      if (h && !h->Destroyed) UnhookScrollHandler(h->CtrlHandle, true, false, h);
    PaintedControls::TearDown();
  }
};

TEST_F(ScrollBoxes, TheClientAreaComesFromTheSectionWithTheChildrenLeftOut) {
  TScrollBox* box = Box();
  AddControl<TPanel>(box, 10, 10, 30, 20);
  auto& handler = Attach<TacScrollBoxWnd>(box->Handle(), u"", box);
  EXPECT_EQ(handler.SkinData->SkinSection(), u"PANEL_LOW");
  auto printed = Printed(box->Handle());
  EXPECT_EQ(At(*printed, 0, 0), BoxColor) << "the frame";
  EXPECT_EQ(At(*printed, 70, 60), BoxColor) << "the client area";
  EXPECT_NE(At(*printed, 20, 20), BoxColor) << "the child's place";
}

TEST_F(ScrollBoxes, TheSkinnedBarFollowsTheBoxsScrolling) {
  TScrollBox* box = Box();
  AddControl<TPanel>(box, 10, 200, 30, 20);  // below the client area: the box scrolls
  auto& handler = Attach<TacScrollBoxWnd>(box->Handle(), u"", box);
  ::RedrawWindow(box->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW);
  ASSERT_TRUE(handler.sBarVert->fScrollVisible);
  for (int step = 1; step <= 3; ++step) {
    ::SendMessageW(box->Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_GT(box->ScrollPos().Y, 0);
    // The frame's next painting shows the bar where the box scrolled to.
    ::RedrawWindow(box->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(handler.sBarVert->ScrollInfo.nPos, ::GetScrollPos(box->Handle(), SB_VERT)) << step;
  }
}

TEST_F(ScrollBoxes, ANativePaintControlPaintsItsClientAndTheSkinItsFrame) {
  auto* control = AddControl<TSelfPainted>(form.get(), 10, 10, 100, 80);
  ::SetWindowLongPtrW(control->Handle(), GWL_EXSTYLE,
                      ::GetWindowLongPtrW(control->Handle(), GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
  auto& handler = Attach<TacNativePaint>(control->Handle(), u"", control);
  EXPECT_EQ(handler.SkinData->SkinSection(), u"TRANSPARENT");
  ::RedrawWindow(control->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW);
  auto shown = CaptureWholeWindow(control->Handle());
  EXPECT_EQ(At(*shown, 50, 40), OwnRed) << "the control's own painting";
  // The frame is the handler's: the cache it rendered from the section.
  auto printed = Printed(control->Handle());
  TBitmap& cache = *handler.SkinData->FCacheBmp;
  for (const TPoint p : {TPoint{0, 0}, TPoint{99, 79}, TPoint{1, 40}})
    EXPECT_EQ(At(*printed, p.X, p.Y), At(cache, p.X, p.Y)) << p.X << "," << p.Y;
}

}  // namespace
