// The extended-border window of a skinned form under the "Counter" skin: its placement, region
// and life, and the input it takes for the form. The form's frame image is a plain picture
// here, put in the provider's cache by the test.
#include "skin/windows/borderform_win.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "skin/engine/commondata.h"
#include "skin/engine/formhide.h"
#include "skin/engine/glowform.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/pixelops.h"
#include "skin/windows/borderpaint_win.h"
#include "skin/windows/counterskin_win.h"
#include "skin/windows/framemetrics_win.h"
#include "skin/windows/moveblend_win.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/bitmap.h"
#include "ui/forms.h"
#include "ui/harness.h"
#include "ui/menus.h"
#include "ui/screen.h"

namespace {

// Records the non-client presses the form gets, and keeps them from the system, whose caption
// press would start a drag that waits for the mouse, unless they are to be passed on.
class TPressRecorder : public TObject {
 public:
  // Hooks the control's window procedure so each of its messages passes through See first.
  explicit TPressRecorder(TControl* control)
      : Hook(control, TWndMethod(this, &TPressRecorder::See)) {}
  void See(TMessage& message) {
    // The library's command number is carried in the high word of WParam.
    if (message.Msg == SM_SKINCMD) Commands.push_back(HIWORD(message.WParam));
    if (message.Msg == WM_NCLBUTTONDOWN || message.Msg == WM_NCLBUTTONUP) {
      // WParam is kept as a signed 32-bit value, so a hit code of −1 is recorded as −1 and
      // compares with the tests' expectations.
      Presses.push_back({message.Msg, static_cast<std::int32_t>(message.WParam)});
      // Unless PassOn is set, a non-client press stops here and never reaches the previous window
      // procedure.
      if (!PassOn) return;
    }
    Hook.CallPrevious(message);
  }
  bool PassOn = false;
  struct Press {
    UINT Msg;
    std::int32_t WParam;
    // Defaulted equality lets whole vectors of presses be compared in one EXPECT_EQ.
    bool operator==(const Press&) const = default;
  };
  std::vector<Press> Presses;
  std::vector<std::uint32_t> Commands;  // the library's commands the form's own code hears
  // Declared last, the hook is destroyed first, so it is taken off the window before the recorded
  // vectors go.
  TWindowProcHook Hook;
};

class BorderForm : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = NewCounterSkinManager();
    manager->SetExtendedBorders(true);
    ASSERT_TRUE(manager->CommonSkinData.Active);
    // The tests click and hit-test inside the shadow band, so the skin must have one.
    ASSERT_GT(manager->FormShadowSize.Left, 0);
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(200, 150, 320, 240);
    provider = new TsSkinProvider(form.get());
    provider->AfterConstruction();
    form->Show();
    // The border window is built by hand and linked both ways, so each test can drive it directly.
    border = new TacBorderForm(provider);
    border->SkinData = provider->FCommonData;
    provider->BorderForm = border;
    PaintFrameImage();
    // Counts each upload of a frame image to a layered window; tests compare the count before and
    // after a call.
    LayeredFrameObserver = [this](HWND, TBitmap&, Byte, std::uint32_t) { ++uploads; };
  }
  void TearDown() override {
    // The observer captures this fixture, so it is cleared before anything is torn down.
    LayeredFrameObserver = nullptr;
    if (provider != nullptr) provider->BorderForm = nullptr;
    // Deleting a null border is harmless, which TheProviderGivesItToFramedTopLevelFormsOnly relies
    // on after it frees the border itself.
    delete border;
    form.reset();
    manager.reset();
    // Drains the messages the destruction leaves, so they do not reach the next test.
    harness.ProcessMessages();
  }
  // The frame image: the form's window grown by the border offsets on every side.
  void PaintFrameImage() {
    const std::int32_t w = form->Width() + 2 * border->OffsetX();
    // The image is 20 pixels taller than the form plus offsets;
    // LiesAroundTheFormWithTheHoleWhereItsClientIs shows that the border window takes the cache's
    // height, not one worked out from the form.
    const std::int32_t h = form->Height() + 2 * border->OffsetY() + 20;
    provider->FCommonData->FCacheBmp = NewDibBitmap32(w, h);
    FillRectArgb(PixelViewOf(*provider->FCommonData->FCacheBmp), {0, 0, w, h}, clNavy, 255);
    // Marks the freshly painted cache as current.
    provider->FCommonData->BGChanged = false;
  }
  HWND BorderWindow() const { return border->AForm->Handle(); }
  RECT BorderRect() const {
    RECT r{};
    ::GetWindowRect(BorderWindow(), &r);
    return r;
  }
  // Turns a point in the border window's coordinates into the screen coordinates that WM_NCHITTEST
  // and the non-client mouse messages carry, packed as x in the low word and y in the high word.
  LPARAM At(std::int32_t x, std::int32_t y) const {
    const RECT r = BorderRect();
    return MAKELPARAM(r.left + x, r.top + y);
  }
  LRESULT Send(UINT msg, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessageW(BorderWindow(), msg, wParam, lParam);
  }
  // The point is in the border window's own coordinates. A window with no region (GetWindowRgn
  // returns ERROR) counts the whole window as in.
  bool InRegion(std::int32_t x, std::int32_t y) const {
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    const bool has = ::GetWindowRgn(BorderWindow(), region) != ERROR;
    const bool in = !has || ::PtInRegion(region, x, y);
    ::DeleteObject(region);
    return in;
  }

  TUiHarness harness;
  std::unique_ptr<TsSkinManager> manager;
  std::unique_ptr<TForm> form;
  TsSkinProvider* provider = nullptr;
  TacBorderForm* border = nullptr;
  int uploads = 0;
};

}  // namespace

TEST_F(BorderForm, LiesAroundTheFormWithTheHoleWhereItsClientIs) {
  border->UpdateExBordersPos(true, 255);
  ASSERT_NE(border->AForm, nullptr);
  EXPECT_TRUE(::IsWindowVisible(BorderWindow()));
  // The first placement uploads the frame image once.
  EXPECT_EQ(uploads, 1);
  const TBitmap& cache = *provider->FCommonData->FCacheBmp;
  const RECT r = BorderRect();
  EXPECT_EQ(r.left, form->Left() - border->OffsetX());
  EXPECT_EQ(r.top, form->Top() - border->OffsetY());
  EXPECT_EQ(r.right - r.left, cache.Width());
  EXPECT_EQ(r.bottom - r.top, cache.Height());
  // The border window is layered and owned by the form.
  EXPECT_EQ(::GetWindowLongPtrW(BorderWindow(), GWL_EXSTYLE) & WS_EX_LAYERED, WS_EX_LAYERED);
  EXPECT_EQ(reinterpret_cast<HWND>(::GetWindowLongPtrW(BorderWindow(), GWLP_HWNDPARENT)),
            form->Handle());
  // The provider's offsets put the client hole's top-left corner in the border window's
  // coordinates.
  const std::int32_t x = provider->OffsetX();
  const std::int32_t y = provider->OffsetY();
  // One pixel left of the hole is frame. The hole's last pixel is still cut, while the first pixel
  // past its right edge is frame again.
  EXPECT_TRUE(InRegion(x - 1, y + 5)) << "the frame";
  EXPECT_FALSE(InRegion(x + 5, y + 5)) << "the client hole";
  EXPECT_FALSE(InRegion(x + form->ClientWidth() - 1, y + form->ClientHeight() - 1));
  EXPECT_TRUE(InRegion(x + form->ClientWidth(), y + 5));

  // A plain move only moves the border window.
  form->SetBounds(form->Left() + 30, form->Top() + 10, form->Width(), form->Height());
  // Without a repaint request, the move uploads nothing, and the count stays at 1.
  border->UpdateExBordersPos(false, 255);
  EXPECT_EQ(uploads, 1);
  EXPECT_EQ(BorderRect().left, form->Left() - border->OffsetX());
  EXPECT_EQ(BorderRect().top, form->Top() - border->OffsetY());
}

// While its form (the one form aligning) lays out its controls, the form's size is not settled:
// the border window stays where it is. A form aligning inside another's does not hold it.
TEST_F(BorderForm, WaitsWhileItsFormAlignsItsControls) {
  border->UpdateExBordersPos(true, 255);
  ASSERT_NE(border->AForm, nullptr);
  // Level 1 is the form's own alignment and holds the border; level 2 stands for a form aligning
  // inside another, and level 0 for no alignment.
  for (int level : {1, 2, 0}) {
    for (int i = 0; i < level; ++i) Screen->DisableAlign();
    form->SetBounds(form->Left() + 10, form->Top(), form->Width(), form->Height());
    border->UpdateExBordersPos(false, 255);
    for (int i = 0; i < level; ++i) Screen->EnableAlign();
    const bool follows = level != 1;
    EXPECT_EQ(BorderRect().left == form->Left() - border->OffsetX(), follows) << level;
    // After a held round, a second call catches the border up, so the next round's check starts
    // from a settled position.
    if (!follows) border->UpdateExBordersPos(false, 255);
  }
}

TEST_F(BorderForm, NoBorderWindowWhileHiddenOrWhileAShowAnimationRuns) {
  form->Hide();
  border->UpdateExBordersPos(true, 255);
  EXPECT_EQ(border->AForm, nullptr);
  // A hidden form leaves the cache marked as changed, which is why the frame image is painted
  // again before the next try.
  EXPECT_TRUE(provider->FCommonData->BGChanged);
  // A running show animation also keeps the border window from being made, even with a fresh
  // image.
  provider->FFormState = FS_ANIMSHOWING;
  form->Show();
  PaintFrameImage();
  border->UpdateExBordersPos(true, 255);
  EXPECT_EQ(border->AForm, nullptr);
  provider->FFormState = 0;
  border->UpdateExBordersPos(true, 255);
  ASSERT_NE(border->AForm, nullptr);
  EXPECT_TRUE(::IsWindowVisible(BorderWindow()));
  EXPECT_TRUE(border->MainRgnReady);
}

TEST_F(BorderForm, ABlendMoveCutsWhatLiesAboveTheWorkArea) {
  border->UpdateExBordersPos(true, 255);
  // The border window is put 12 pixels above the work area's top. With FS_BLENDMOVING set, MakeRgn
  // cuts those rows: row 11 is out and row 12 is in.
  const TRect work = GetFormWorkArea(form.get());
  ::SetWindowPos(BorderWindow(), nullptr, 100, work.Top - 12, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  provider->FFormState = FS_BLENDMOVING;
  HRGN region = border->MakeRgn(0, 0);
  ASSERT_NE(region, nullptr);
  EXPECT_FALSE(::PtInRegion(region, 50, 11));
  EXPECT_TRUE(::PtInRegion(region, 50, 12));
  EXPECT_TRUE(border->MovRgnChanged);
  ::DeleteObject(region);
}

TEST_F(BorderForm, FramePointsAreNonClientAndShadowPointsLetTheMouseThrough) {
  // Drawn in mode 1 the resize reach ends at the shadow's inner edge.
  manager->CommonSkinData.ExDrawMode = 1;
  border->UpdateExBordersPos(true, 255);
  const TRect s = border->ShadowSize();
  // A point 2 pixels inside the shadow's inner edge is frame and answers HTOBJECT. The outermost
  // column answers HTTRANSPARENT.
  EXPECT_EQ(Send(WM_NCHITTEST, 0, At(s.Left + 2, 60)), HTOBJECT);
  EXPECT_EQ(Send(WM_NCHITTEST, 0, At(0, 60)), HTTRANSPARENT);
  // A click on the shadow takes the pixel under it out of the region for the window below.
  const RECT r = BorderRect();
  TForm below(nullptr);
  // The window below starts 20 pixels left of the border window and 40 down, so it lies under the
  // shadow point (0, 60).
  below.SetBounds(r.left - 20, r.top + 40, 60, 60);
  below.Show();
  ::SetWindowPos(BorderWindow(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ASSERT_TRUE(InRegion(0, 60));
  // The press takes out only pixel (0, 60); (0, 61) stays, and ResetRgn asks for the region to be
  // rebuilt, which UpdateRgn does.
  Send(WM_LBUTTONDOWN, 0, MAKELPARAM(0, 60));
  EXPECT_FALSE(InRegion(0, 60));
  EXPECT_EQ(::WindowFromPoint(POINT{r.left, r.top + 60}), below.Handle())
      << "the click's next messages reach the window below";
  EXPECT_TRUE(InRegion(0, 61));
  EXPECT_TRUE(border->ResetRgn);
  border->UpdateRgn();
  EXPECT_TRUE(InRegion(0, 60));
}

TEST_F(BorderForm, CaptionButtonHoversAndPressesReachTheFormAsItsOwnAndClose) {
  border->UpdateExBordersPos(true, 255);
  TPressRecorder recorder(form.get());
  recorder.PassOn = true;  // to the provider: no caption press here
  // (255, 15) lies inside the close button's rectangle {250, 12, 270, 30} set below.
  TMessage hit{WM_NCHITTEST, 0, At(255, 15), 0};
  // A disabled form answers nothing anywhere.
  form->SetEnabled(false);
  // −1 is the hit test's answer for nowhere.
  EXPECT_EQ(border->Ex_WMNCHitTest(hit), -1);
  form->SetEnabled(true);
  provider->ButtonClose.cpRect = {250, 12, 270, 30};
  ASSERT_NE(provider->SystemMenu, nullptr);
  ASSERT_EQ(border->Ex_WMNCHitTest(hit), HTCLOSE);
  const RECT r = BorderRect();
  ::SetCursorPos(r.left + 255, r.top + 15);
  // The message carries HTOBJECT, but the provider's current hit code becomes HTCLOSE.
  Send(WM_NCMOUSEMOVE, HTOBJECT, At(255, 15));
  EXPECT_EQ(provider->CurrentHT, HTCLOSE) << "the hover is the form's";
  Send(WM_NCLBUTTONDOWN, HTOBJECT, At(255, 15));
  Send(WM_NCLBUTTONUP, HTOBJECT, At(255, 15));
  // The form gets both presses with a hit code of −1 rather than HTCLOSE.
  EXPECT_EQ(recorder.Presses,
            (std::vector<TPressRecorder::Press>{{WM_NCLBUTTONDOWN, -1}, {WM_NCLBUTTONUP, -1}}));
  // The close finishes only once queued messages are processed.
  harness.ProcessMessages();
  EXPECT_FALSE(::IsWindowVisible(form->Handle())) << "closed";
}

namespace {

// The form's own answer to the border window's hit test.
class TExtHitAnswer : public TObject {
 public:
  // Counts each call and answers with Code; a Code of 0 stands for no answer.
  void Answer(TMessage& message) {
    ++Calls;
    message.Result = Code;
  }
  LRESULT Code = HTCLOSE;
  int Calls = 0;
};

}  // namespace

TEST_F(BorderForm, TheFormsOwnHitTestIsAskedFirst) {
  border->UpdateExBordersPos(true, 255);
  TExtHitAnswer answer;
  provider->OnExtHitTest = TacNCHitTest(&answer, &TExtHitAnswer::Answer);
  TMessage onShadow{WM_NCHITTEST, 0, At(0, 60), 0};
  // A shadow point, which the frame alone would let through, takes the form's answer.
  EXPECT_EQ(border->Ex_WMNCHitTest(onShadow), HTCLOSE) << "its answer stands";
  answer.Code = 0;
  EXPECT_NE(border->Ex_WMNCHitTest(onShadow), HTCLOSE) << "without one the frame decides";
  // The form is asked on both calls, including the one its answer of 0 leaves to the frame.
  EXPECT_EQ(answer.Calls, 2);
}

TEST_F(BorderForm, DoubleClicksOnTheSidesStretchTheFormAndGiveItBack) {
  border->UpdateExBordersPos(true, 255);
  const TRect work = GetFormWorkArea(form.get());
  const TRect s = border->ShadowSize();
  const TRect before = form->BoundsRect();
  const std::int32_t extra = SkinLayerRoutines().ExtraBorderWidth(border);
  // A double click 2 pixels left of the shadow's inner edge, on the left side. It stretches the
  // form across the work area less the extra border width on each side: Left is work.Left + extra,
  // Width is the work width − 2 × extra, and Top is kept.
  Send(WM_NCLBUTTONDBLCLK, HTOBJECT, At(s.Left - 2, 120));
  EXPECT_EQ(form->Left(), work.Left + extra);
  EXPECT_EQ(form->Width(), work.Right - work.Left - 2 * extra);
  EXPECT_EQ(form->Top(), before.Top);
  EXPECT_NE(provider->FFormState & FS_MAXWIDTH, 0u);
  // A second double click on the same side gives back the old bounds and clears FS_MAXWIDTH.
  Send(WM_NCLBUTTONDBLCLK, HTOBJECT, At(s.Left - 2, 120));
  EXPECT_EQ(form->BoundsRect(), before);
  EXPECT_EQ(provider->FFormState & FS_MAXWIDTH, 0u);

  // Re-placed so At maps to where the border window now lies around the restored form.
  border->UpdateExBordersPos(true, 255);
  // The top side stretches the height instead, starting below the work area's top by the extra
  // caption height.
  Send(WM_NCLBUTTONDBLCLK, HTOBJECT, At(150, s.Top - 2));
  EXPECT_EQ(form->Top(), work.Top + SkinLayerRoutines().ExtraCaptionHeight(border));
  EXPECT_NE(provider->FFormState & FS_MAXHEIGHT, 0u);
  Send(WM_NCLBUTTONDBLCLK, HTOBJECT, At(150, s.Top - 2));
  EXPECT_EQ(form->BoundsRect(), before);
}

TEST_F(BorderForm, AMaximizedFormDraggedByItsCaptionIsRestoredPastFivePixels) {
  TPressRecorder recorder(form.get());
  form->SetWindowState(wsMaximized);
  border->UpdateExBordersPos(true, 255);
  const RECT r = BorderRect();
  // A press 10 pixels below the shadow's top, in the caption of the maximized form.
  const POINT press{r.left + 120, r.top + border->ShadowSize().Top + 10};
  ::SetCursorPos(press.x, press.y);
  Send(WM_NCLBUTTONDOWN, HTOBJECT, MAKELPARAM(press.x, press.y));
  EXPECT_TRUE(border->MaxMoving);
  ::SetCursorPos(press.x + 5, press.y);
  // A 5-pixel move keeps the form maximized; the sixth pixel restores it.
  Send(WM_NCMOUSEMOVE, HTOBJECT, MAKELPARAM(press.x + 5, press.y));
  EXPECT_EQ(form->WindowState(), wsMaximized);
  ::SetCursorPos(press.x + 6, press.y);
  Send(WM_NCMOUSEMOVE, HTOBJECT, MAKELPARAM(press.x + 6, press.y));
  EXPECT_EQ(form->WindowState(), wsNormal);
  // The restored form is centred on the cursor: x = cursor x − Width / 2. Top is −8 when the press
  // y lies in 0 to 24, and press y − 8 otherwise.
  EXPECT_EQ(form->Left(), press.x + 6 - form->Width() / 2);
  EXPECT_EQ(form->Top(), press.y >= 0 && press.y <= 24 ? -8 : press.y - 8);
  EXPECT_FALSE(border->MaxMoving);
  // The drag goes on as the restored form's caption drag.
  EXPECT_EQ(recorder.Presses,
            (std::vector<TPressRecorder::Press>{{WM_NCLBUTTONDOWN, HTCAPTION}}));
}

TEST_F(BorderForm, TheProviderGivesItToFramedTopLevelFormsOnly) {
  // Frees the fixture's border and nulls it, so TearDown's delete does nothing.
  provider->BorderForm = nullptr;
  delete border;
  border = nullptr;
  // The provider makes its own border window, sharing its common data.
  provider->UpdateBorderForm(true);
  ASSERT_NE(provider->BorderForm, nullptr);
  EXPECT_EQ(provider->BorderForm->SkinData, provider->FCommonData);
  // False frees it again.
  provider->UpdateBorderForm(false);
  EXPECT_EQ(provider->BorderForm, nullptr);
  provider->FAllowExtBorders = false;
  provider->UpdateBorderForm(true);
  EXPECT_EQ(provider->BorderForm, nullptr);
  provider->FAllowExtBorders = true;
  // With native borders for maximized forms, a maximized form gets no border window.
  manager->Options()->SetBoolOption(TacOptions::NativeBordersMaximized, true);
  form->SetWindowState(wsMaximized);
  provider->UpdateBorderForm(true);
  EXPECT_EQ(provider->BorderForm, nullptr);
  form->SetWindowState(wsNormal);
  provider->UpdateBorderForm(true);
  EXPECT_NE(provider->BorderForm, nullptr) << "freed with the provider";
}

TEST_F(BorderForm, TheShadowTemplateLiesAroundTheFrameImage) {
  const TRect s = manager->FormShadowSize;
  // Paints a 300 × 200 opaque picture and lays the extended border over it with the given state,
  // caption 22, title 30, border 4 and the skin's shadow.
  auto paint = [&](bool active, bool drawEx) {
    auto cache = NewDibBitmap32(300, 200);
    FillRectArgb(PixelViewOf(*cache), {0, 0, 300, 200}, 0x332211, 255);
    TacExBorderPaint p;
    p.Active = active;
    p.DrawEx = drawEx;
    p.CaptionHeight = 22;
    p.TitleHeight = 30;
    p.BorderWidth = 4;
    p.Shadow = s;
    PaintExtendedBorder(*cache, *manager, p);
    return cache;
  };
  // The pixel that GetPixel32 reads back where the fill of 0x332211 at alpha 255 was left
  // untouched.
  const std::uint32_t fill = 0xFF112233;
  auto active = paint(true, false);
  const TPixelView a = PixelViewOf(*active);
  EXPECT_NE(GetPixel32(a, 0, 0), fill) << "the shadow's corner";
  EXPECT_NE(GetPixel32(a, 150, 0), fill) << "the shadow's top";
  EXPECT_EQ(GetPixel32(a, 150, 100), fill) << "the frame image inside is kept";
  // Without DrawEx, a point 2 pixels inside the shadow's inner edge keeps the fill.
  EXPECT_EQ(GetPixel32(a, s.Left + 2, 100), fill) << "the frame's own border";
  // Drawn in mode 1 the border image reaches over the frame's border too.
  auto whole = paint(true, true);
  EXPECT_NE(GetPixel32(PixelViewOf(*whole), s.Left + 2, 100), fill);
  EXPECT_EQ(GetPixel32(PixelViewOf(*whole), 150, 100), fill);
  // The inactive form wears the other template.
  auto inactive = paint(false, false);
  bool differs = false;
  const TPixelView i = PixelViewOf(*inactive);
  // Row 1 lies in the shadow's top band. The two pictures differ there only when the active and
  // inactive templates point at different bits.
  for (std::int32_t x = 0; x < 300 && !differs; ++x) differs = GetPixel32(a, x, 1) != GetPixel32(i, x, 1);
  EXPECT_EQ(differs, !(manager->ShdaTemplate.View().Bits == manager->ShdiTemplate.View().Bits));
}

TEST_F(BorderForm, ACaptionPressStartsTheMoveWithBlendingOnTheBorderWindow) {
  border->UpdateExBordersPos(true, 255);
  TPressRecorder recorder(form.get());
  const auto systemDrag = RunCaptionDrag;
  HWND dragged = nullptr;
  bool blending = false;
  RunCaptionDrag = [&](HWND wnd) {
    dragged = wnd;
    blending = (provider->FFormState & FS_BLENDMOVING) != 0;
  };
  manager->AnimEffects()->BlendOnMoving->FActive = true;
  Send(WM_NCLBUTTONDOWN, HTOBJECT, At(150, border->ShadowSize().Top + 10));
  RunCaptionDrag = systemDrag;
  EXPECT_EQ(dragged, BorderWindow());
  EXPECT_TRUE(blending);
  // FS_BLENDMOVING is cleared once the drag returns.
  EXPECT_EQ(provider->FFormState & FS_BLENDMOVING, 0u) << "ended with the drag";
  EXPECT_TRUE(recorder.Presses.empty()) << "the press is the border window's own";
}

TEST_F(BorderForm, ADropOnTheWorkAreasTopEdgeMaximizesASizeableForm) {
  RECT work{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const auto systemDrag = RunCaptionDrag;
  manager->AnimEffects()->BlendOnMoving->FActive = true;
  // Dropping 1 pixel below the work area's top leaves the form as it is, while dropping on the top
  // row maximizes it.
  for (const auto& [dropY, maximized] : {std::pair{work.top + 1, false}, std::pair{work.top, true}}) {
    form->SetWindowState(wsNormal);
    border->UpdateExBordersPos(true, 255);
    // A new recorder each round, so Commands holds only that round's commands.
    TPressRecorder recorder(form.get());
    RunCaptionDrag = [dropY = dropY, &work](HWND) { ::SetCursorPos(work.left + 300, dropY); };
    Send(WM_NCLBUTTONDOWN, HTOBJECT, At(150, border->ShadowSize().Top + 10));
    EXPECT_EQ(form->WindowState() == wsMaximized, maximized) << "dropped at " << dropY;
    std::vector<std::uint32_t> order;
    for (std::uint32_t command : recorder.Commands)
      if (command == SKINCMD_MOVEBLENDSTART || command == SKINCMD_BORDERMOVESTART || command == SKINCMD_FORMUPDATED)
        order.push_back(command);
    EXPECT_EQ(order, (std::vector<std::uint32_t>{SKINCMD_MOVEBLENDSTART, SKINCMD_BORDERMOVESTART,
                                                 SKINCMD_FORMUPDATED}));
  }
  RunCaptionDrag = systemDrag;
}

TEST_F(BorderForm, TheFocusBringsBackAHiddenBorderWindow) {
  border->UpdateExBordersPos(true, 255);
  ::ShowWindow(BorderWindow(), SW_HIDE);
  // The focus shows the hidden border window again.
  form->Perform(WM_SETFOCUS, 0, 0);
  EXPECT_TRUE(::IsWindowVisible(BorderWindow()));
  // A system settings change uploads the image again.
  const int before = uploads;
  form->Perform(CM_WININICHANGE, 0, 0);
  EXPECT_EQ(uploads, before + 1);
}

TEST_F(BorderForm, AMaximizedFormsTallerTitleLiesAboveTheWorkAreaByWhatItExceeds) {
  // ExMaxHeight is set 10 above the standard title height, so the title exceeds it by 10.
  const std::int32_t standard = StdCaptionHeight(provider->FrameInputs()) + 4;
  manager->CommonSkinData.ExMaxHeight = standard + 10;
  const std::int32_t a = WindowBorderWidth(form->Handle(), nullptr, false);
  const TRect area = GetFormWorkArea(form.get());
  auto maxInfo = [&] {
    MINMAXINFO info{};
    form->Perform(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return std::pair<std::int32_t, std::int32_t>{info.ptMaxPosition.y, info.ptMaxSize.y};
  };
  // The taller title is applied only while FS_MAXIMIZING is set; it is cleared again at the end.
  provider->SetFormState(provider->FFormState | FS_MAXIMIZING);
  // The maximized form starts 10 − a down and is 10 shorter than the work area grown by a on each
  // side. With a = 8 and a work height of 1040 this gives y 2 and height 1046.
  EXPECT_EQ(maxInfo(), std::pair(10 - a, area.Bottom - area.Top + 2 * a - 10));
  EXPECT_TRUE(provider->FSysExHeight) << "the title is taller while maximizing";

  manager->CommonSkinData.ExMaxHeight = standard;
  // With no excess, the form starts at −a and takes the whole grown height.
  EXPECT_EQ(maxInfo(), std::pair(-a, area.Bottom - area.Top + 2 * a)) << "no excess";
  EXPECT_FALSE(provider->FSysExHeight);

  manager->CommonSkinData.ExMaxHeight = standard + 10;
  manager->Options()->SetBoolOption(TacOptions::NativeBordersMaximized, true);
  EXPECT_EQ(maxInfo().first, -a) << "a maximized form takes the system's borders";
  manager->Options()->SetBoolOption(TacOptions::NativeBordersMaximized, false);
  provider->SetFormState(provider->FFormState & ~FS_MAXIMIZING);

  // The border is re-linked afterwards, so the later steps see the fixture as it was.
  provider->BorderForm = nullptr;
  EXPECT_EQ(maxInfo().first, -a) << "without a border window";
  provider->BorderForm = border;
}

TEST_F(BorderForm, WithAMenuLineTheHoleStartsBelowIt) {
  // The form owns the menu, and the item is moved into the menu's items.
  auto* menu = new TMainMenu(form.get());
  auto item = std::make_unique<TMenuItem>(nullptr);
  item->SetCaption(u"Carnets");
  menu->Items()->Add(std::move(item));
  form->SetMenu(menu);
  harness.ProcessMessages();
  provider->FLinesCount = -1;
  PaintFrameImage();
  border->UpdateExBordersPos(true, 255);
  // The hole is where the form's client is, in the border window's coordinates.
  POINT client{0, 0};
  ::ClientToScreen(form->Handle(), &client);
  const RECT r = BorderRect();
  // The form's client origin in the border window's coordinates.
  const std::int32_t x = client.x - r.left, y = client.y - r.top;
  ASSERT_GT(y, provider->CaptionHeight(true)) << "the menu line lies between caption and client";
  EXPECT_TRUE(InRegion(x + 5, y - 1)) << "the menu line";
  EXPECT_FALSE(InRegion(x + 5, y)) << "the client";
  // The hole starts at the provider's OffsetY, below the caption and the menu line.
  EXPECT_EQ(y, provider->OffsetY());
}
