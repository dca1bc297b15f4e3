// The mouse on a skinned form's caption under the "Counter" skin: hit tests, hot buttons,
// presses and releases turned into system commands, the system menu from the icon and from a
// right click, and the hover look fading in its own window or drawn at once with its glow.
#include "ui/win32.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "skin/engine/commondata.h"
#include "skin/engine/formhide.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/windows/captionanim_win.h"
#include "skin/windows/framemetrics_win.h"
#include "skin/windows/glowwindows_win.h"
#include "skin/windows/moveblend_win.h"
#include "skin/windows/skinnedform_fixture.h"
#include "skin/windows/skinprovider_win.h"
#include "skin/windows/titlebar_win.h"
#include "ui/application.h"
#include "ui/harness.h"
#include "ui/menus.h"

namespace {

// Where the tests drop the menus the provider opens.
struct TMenuDrops {
  // Each time a menu would be tracked, the tracker records its screen point and returns 0, so no
  // command is picked.
  std::vector<POINT> Points;
  TPopupTrackerOverride Tracker{[this](HMENU, int x, int y) -> UINT {
    Points.push_back(POINT{x, y});
    return 0;
  }};
};

// Counts the down and up events that title buttons and title-bar items raise.
class TTitleButtonEvents : public TObject {
 public:
  void Down(TObject*, TMouseButton, TShiftState, int, int) { ++Downs; }
  void Up(TObject*, TMouseButton, TShiftState, int, int) { ++Ups; }
  int Downs = 0, Ups = 0;
};

// Each test gets a shown 320 x 220 form under the "Counter" skin with a provider attached, and a
// TCommandsSeen that records the system commands reaching the form.
class CaptionMouse : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = CounterSkinManager();
    ASSERT_TRUE(manager->CommonSkinData.Active);
    // The commands are checked as they reach the form, without the engine's animations.
    manager->AnimEffects()->Minimizing->FActive = false;
    manager->AnimEffects()->SkinChanging->FActive = false;
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(40, 40, 320, 220);
    form->HandleNeeded();
    seen = std::make_unique<TCommandsSeen>(form.get());
    provider = new TsSkinProvider(form.get());
    provider->AfterConstruction();
    form->Show();
    // Settle paints the frame and drains the message queue before any test reads the provider's
    // button rectangles.
    Settle();
  }
  void TearDown() override {
    // The observer is cleared first because one test sets it to a lambda that captures a vector
    // local to that test.
    LayeredFrameObserver = nullptr;
    form.reset();
    seen.reset();
    manager.reset();
    harness.ProcessMessages();
  }
  void Settle() {
    ::RedrawWindow(form->Handle(), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    harness.ProcessMessages();
  }
  // The screen point at the middle of r, r in window coordinates.
  LPARAM At(const TRect& r) const {
    RECT w{};
    ::GetWindowRect(form->Handle(), &w);
    // The rectangle's middle is moved by the window's screen origin, since non-client mouse
    // messages carry screen points.
    return MAKELPARAM(w.left + (r.Left + r.Right) / 2, w.top + (r.Top + r.Bottom) / 2);
  }
  // A point of the caption between the icon and the buttons, in the system's caption too.
  LPARAM Caption() const {
    RECT w{};
    ::GetWindowRect(form->Handle(), &w);
    // The point is 100 pixels in, and half a system caption below the sizing frame, so both the
    // skin and the system treat it as caption.
    return MAKELPARAM(w.left + 100, w.top + ::GetSystemMetrics(SM_CYSIZEFRAME) +
                                        ::GetSystemMetrics(SM_CYCAPTION) / 2);
  }
  LRESULT Send(UINT msg, WPARAM wParam, LPARAM lParam) {
    return ::SendMessageW(form->Handle(), msg, wParam, lParam);
  }
  // A fresh start for the next press: nothing hot, nothing held, nothing recorded.
  void Reset() {
    // WM_MOUSELEAVE clears the hot element and any held press; the hover test shows CurrentHT
    // dropping to -1 and biClicked being cleared.
    Send(WM_MOUSELEAVE, 0, 0);
    seen->Commands.clear();
  }

  TUiHarness harness;
  std::unique_ptr<TsSkinManager> manager;
  std::unique_ptr<TForm> form;
  std::unique_ptr<TCommandsSeen> seen;
  TsSkinProvider* provider = nullptr;
};

}  // namespace

TEST_F(CaptionMouse, TheHitTestAnswersButtonsTheGripAndLeavesTheFrameToTheSystem) {
  // The grip is only laid out after the next paint, so Settle follows.
  provider->SetGripMode(gmRightBottom);
  Settle();
  RECT w{};
  ::GetWindowRect(form->Handle(), &w);
  struct Case {
    const char* where;
    LPARAM point;
    LRESULT code;
  };
  const Case cases[] = {
      {"close", At(provider->ButtonClose.cpRect), HTCLOSE},
      {"maximize", At(provider->ButtonMax.cpRect), HTMAXBUTTON},
      {"minimize", At(provider->ButtonMin.cpRect), HTMINBUTTON},
      {"caption", Caption(), HTCAPTION},
      {"client", MAKELPARAM(w.left + 150, w.top + 110), HTCLIENT},
      {"grip in the client corner", MAKELPARAM(w.right - 10, w.bottom - 10), HTBOTTOMRIGHT},
      {"left border", MAKELPARAM(w.left + 1, w.top + 110), HTLEFT},
  };
  for (const Case& c : cases) EXPECT_EQ(Send(WM_NCHITTEST, 0, c.point), c.code) << c.where;
}

TEST_F(CaptionMouse, HoveringMakesOneButtonHotAndLeavingEndsItAndAnyPress) {
  const TRect close = provider->ButtonClose.cpRect;
  // A move over a button makes it hot (cpState 1, CurrentHT HTCLOSE) and makes this form the
  // manager's active control; a move onto the caption puts CurrentHT at 0, and a leave puts it at
  // -1.
  Send(WM_NCMOUSEMOVE, HTCLOSE, At(close));
  EXPECT_EQ(provider->CurrentHT, HTCLOSE);
  EXPECT_EQ(provider->ButtonClose.cpState, 1);
  EXPECT_EQ(manager->ActiveControl(), form->Handle());
  Send(WM_NCMOUSEMOVE, HTCAPTION, Caption());
  EXPECT_EQ(provider->CurrentHT, 0);
  EXPECT_EQ(provider->ButtonClose.cpState, 0);

  Send(WM_NCMOUSEMOVE, HTMAXBUTTON, At(provider->ButtonMax.cpRect));
  Send(WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(provider->CurrentHT, -1);
  EXPECT_EQ(provider->ButtonMax.cpState, 0);

  Send(WM_NCLBUTTONDOWN, HTCLOSE, At(close));
  EXPECT_TRUE(provider->biClicked);
  EXPECT_EQ(provider->ButtonClose.cpState, 2);
  // A press sets biClicked and cpState 2; the skin's own mouse-leave command clears both, not just
  // the hot look.
  Send(SM_SKINCMD, SkinCommandWParam(SKINCMD_MOUSELEAVE), 0);
  EXPECT_FALSE(provider->biClicked);
  EXPECT_EQ(provider->ButtonClose.cpState, 0);

  form->SetEnabled(false);
  Send(WM_NCMOUSEMOVE, HTCLOSE, At(close));
  EXPECT_EQ(provider->ButtonClose.cpState, 0) << "a disabled form has nothing hot";
}

TEST_F(CaptionMouse, AReleaseActsOnlyOnTheElementThatWasPressed) {
  const TRect close = provider->ButtonClose.cpRect;
  const TRect min = provider->ButtonMin.cpRect;
  const TRect max = provider->ButtonMax.cpRect;
  struct Case {
    const char* what;
    WPARAM down;  // 0: no press
    TRect downAt;
    WPARAM up;
    LPARAM upAt;
  };
  // The cases cover a release with no press, and a press on one element released on another; none
  // of them may run a command.
  const Case cases[] = {
      {"close without a press", 0, {}, HTCLOSE, At(close)},
      {"minimize without a press", 0, {}, HTMINBUTTON, At(min)},
      {"maximize without a press", 0, {}, HTMAXBUTTON, At(max)},
      {"close released on the caption", HTCLOSE, close, HTCAPTION, Caption()},
      {"minimize released on close", HTMINBUTTON, min, HTCLOSE, At(close)},
      {"close released on maximize", HTCLOSE, close, HTMAXBUTTON, At(max)},
  };
  for (const Case& c : cases) {
    Reset();
    if (c.down != 0) Send(WM_NCLBUTTONDOWN, c.down, At(c.downAt));
    Send(WM_NCLBUTTONUP, c.up, c.upAt);
    // Messages are drained so that any posted command would arrive before the checks.
    harness.ProcessMessages();
    EXPECT_TRUE(seen->Commands.empty()) << c.what;
    EXPECT_FALSE(provider->biClicked) << c.what;
    EXPECT_TRUE(::IsWindowVisible(form->Handle())) << c.what;
    EXPECT_FALSE(::IsZoomed(form->Handle()) || ::IsIconic(form->Handle())) << c.what;
  }
}

TEST_F(CaptionMouse, PressAndReleaseCarryOutTheButtonsCommands) {
  HWND wnd = form->Handle();
  const auto click = [&](WPARAM code, const TRect& r) {
    Reset();
    Send(WM_NCLBUTTONDOWN, code, At(r));
    Send(WM_NCLBUTTONUP, code, At(r));
    harness.ProcessMessages();
  };
  // The same maximize button restores the form once it is zoomed. Settle repaints after each
  // change of state, so the next click reads the current rectangles.
  click(HTMAXBUTTON, provider->ButtonMax.cpRect);
  EXPECT_EQ(seen->Commands, std::vector<WPARAM>{SC_MAXIMIZE});
  EXPECT_TRUE(::IsZoomed(wnd));
  EXPECT_FALSE(provider->biClicked);
  Settle();
  click(HTMAXBUTTON, provider->ButtonMax.cpRect);
  EXPECT_EQ(seen->Commands, std::vector<WPARAM>{SC_RESTORE}) << "a maximized form restores";
  EXPECT_FALSE(::IsZoomed(wnd));
  Settle();
  click(HTMINBUTTON, provider->ButtonMin.cpRect);
  EXPECT_EQ(seen->Commands, std::vector<WPARAM>{SC_MINIMIZE});
  EXPECT_TRUE(::IsIconic(wnd));
  form->SetWindowState(wsNormal);
  Settle();

  form->SetBorderIcons(TBorderIcons{biSystemMenu, biHelp});
  form->SetBorderStyle(bsDialog);
  Settle();
  // Only the context-help command is swallowed; the close that follows still reaches the form and
  // hides it.
  seen->Swallow = [](WPARAM command) { return command == SC_CONTEXTHELP; };
  click(HTHELP, provider->ButtonHelp.cpRect);
  EXPECT_EQ(seen->Commands, std::vector<WPARAM>{SC_CONTEXTHELP});
  click(HTCLOSE, provider->ButtonClose.cpRect);
  EXPECT_EQ(seen->Commands, std::vector<WPARAM>{SC_CLOSE});
  EXPECT_FALSE(::IsWindowVisible(wnd));
}

TEST_F(CaptionMouse, UserTitleButtonsHearTheirPressAndItsRelease) {
  auto* button = static_cast<TsTitleButton*>(provider->TitleButtons()->Add());
  TTitleButtonEvents events;
  button->OnMouseDown = TMouseEvent(&events, &TTitleButtonEvents::Down);
  button->OnMouseUp = TMouseEvent(&events, &TTitleButtonEvents::Up);
  provider->FCommonData->BGChanged = true;
  Settle();
  const TRect r = button->Data.cpRect;
  // The first user title button answers the hit code 1000.
  ASSERT_EQ(Send(WM_NCHITTEST, 0, At(r)), 1000);
  // A release with no press raises no event and leaves the button alone.
  Send(WM_NCLBUTTONUP, 1000, At(r));
  EXPECT_EQ(events.Ups, 0) << "no press";
  Send(WM_NCLBUTTONDOWN, 1000, At(r));
  EXPECT_EQ(button->Data.cpState, 2);
  Send(WM_NCLBUTTONUP, 1000, At(r));
  // By the release, both events have fired once, and the button is back to cpState 0.
  EXPECT_EQ(events.Downs, 1);
  EXPECT_EQ(events.Ups, 1);
  EXPECT_EQ(button->Data.cpState, 0);
  EXPECT_FALSE(provider->biClicked);
}

TEST_F(CaptionMouse, TheSystemMenuDropsBelowTheIconAndAtARightClick) {
  ASSERT_TRUE(manager->SkinnedPopups());
  ::SetForegroundWindow(form->Handle());
  harness.ProcessMessages();
  TMenuDrops drops;
  const TRect icon = provider->FIconRect;
  ASSERT_GT(icon.Bottom, icon.Top);
  Send(WM_NCLBUTTONDOWN, HTSYSMENU, At(icon));
  RECT w{};
  ::GetWindowRect(form->Handle(), &w);
  const TacFrameInputs in = provider->FrameInputs();
  ASSERT_EQ(drops.Points.size(), 1u);
  // The system menu drops at the left border's width in from the window's left, and below the
  // caption's top border, the icon's height and the plain border width.
  EXPECT_EQ(drops.Points[0].x, w.left + WindowBorderWidth(form->Handle(), nullptr, false));
  EXPECT_EQ(drops.Points[0].y, w.top + provider->BorderHeight(true) + icon.Bottom - icon.Top +
                                   PlainBorderWidth(in, false));

  Send(WM_NCRBUTTONUP, HTCAPTION, Caption());
  // A right release without its right press opens nothing. After a press, which answers 0, the
  // release opens the menu at the cursor and clears RightPressed.
  EXPECT_EQ(drops.Points.size(), 1u) << "a right release without its press";
  EXPECT_EQ(Send(WM_NCRBUTTONDOWN, HTCAPTION, Caption()), 0);
  Send(WM_NCRBUTTONUP, HTCAPTION, Caption());
  ASSERT_EQ(drops.Points.size(), 2u);
  EXPECT_EQ(drops.Points[1].x, LParamX(Caption()));
  EXPECT_EQ(drops.Points[1].y, LParamY(Caption()));
  EXPECT_FALSE(provider->RightPressed);
}

TEST_F(CaptionMouse, ACaptionPressWithBlendOnMovingDragsTheActivatedForm) {
  BOOL full = FALSE;
  ::SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &full, 0);
  ::SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, TRUE, nullptr, 0);
  manager->AnimEffects()->BlendOnMoving->FActive = true;
  const auto systemDrag = RunCaptionDrag;
  int drags = 0;
  bool blending = false;
  RunCaptionDrag = [&](HWND) {
    ++drags;
    blending = (provider->FFormState & FS_BLENDMOVING) != 0;
  };
  provider->FormActive = false;
  Send(WM_NCLBUTTONDOWN, HTCAPTION, Caption());
  // The drag routine and the system setting are put back before the checks run.
  RunCaptionDrag = systemDrag;
  ::SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, full, nullptr, 0);
  EXPECT_EQ(drags, 1);
  EXPECT_TRUE(blending);
  // Pressing the caption of an inactive form activates it, sets FS_BLENDMOVING for the drag and
  // clears the flag afterwards.
  EXPECT_TRUE(provider->FormActive);
  EXPECT_EQ(provider->FFormState & FS_BLENDMOVING, 0u);
}

TEST_F(CaptionMouse, AHoverFadesInItsOwnWindowAndLeavesTheCacheAlone) {
  std::vector<int> alphas;
  LayeredFrameObserver = [&](HWND, TBitmap&, Byte alpha, std::uint32_t) {
    alphas.push_back(alpha);
  };
  manager->Effects()->AllowAnimation = false;
  TBitmap& cache = *provider->FCommonData->FCacheBmp;
  // A copy of the frame cache is kept so it can be compared pixel by pixel after the hover.
  auto before = NewDibBitmap32(cache.Width(), cache.Height());
  ::BitBlt(before->Canvas()->Handle(), 0, 0, cache.Width(), cache.Height(),
           cache.Canvas()->Handle(), 0, 0, SRCCOPY);
  Send(WM_NCMOUSEMOVE, HTCLOSE, At(provider->ButtonClose.cpRect));
  ASSERT_NE(provider->ButtonClose.cpTimer, nullptr);
  EXPECT_EQ(alphas, std::vector<int>{255}) << "the hot look at once, without animation";
  ::GdiFlush();
  const TPixelView a = PixelViewOf(*before), b = PixelViewOf(cache);
  std::int64_t changed = 0;
  for (std::int32_t y = 0; y < a.Height; ++y)
    for (std::int32_t x = 0; x < a.Width; ++x) changed += a.Pixel(x, y) != b.Pixel(x, y);
  // The hover look is drawn only in the overlay; the cache keeps every pixel it had.
  EXPECT_EQ(changed, 0);

  Send(WM_MOUSELEAVE, 0, 0);
  auto* fade = dynamic_cast<TacSBAnimation*>(provider->ButtonClose.cpTimer);
  ASSERT_NE(fade, nullptr);
  // Up to three ticks are allowed for the fade out to remove the overlay.
  for (int i = 0; i < 3 && fade->AForm != nullptr; ++i) fade->OnAnimTimer(nullptr);
  EXPECT_EQ(fade->AForm, nullptr) << "leaving takes the hot look away";
}

TEST_F(CaptionMouse, AnImmediateHotLookGlowsAndTheGlowGoesWithIt) {
  // A stretched form is in a state of its own: its buttons do not fade.
  provider->SetFormState(FS_MAXWIDTH);
  TsCaptionButton& close = provider->ButtonClose;
  Send(WM_NCMOUSEMOVE, HTCLOSE, At(close.cpRect));
  // With FS_MAXWIDTH, the hot look is drawn at once with no timer, and a glow window is shown;
  // moving away sets cpGlowID back to -1.
  EXPECT_EQ(close.cpTimer, nullptr);
  ASSERT_GE(close.cpGlowID, 0);
  ASSERT_NE(GlowEffectOf(close.cpGlowID), nullptr);
  EXPECT_TRUE(::IsWindowVisible(GlowEffectOf(close.cpGlowID)->Wnd->Handle()));
  Send(WM_NCMOUSEMOVE, HTCAPTION, Caption());
  EXPECT_EQ(close.cpGlowID, -1);
  // The form state is put back to 0 for teardown.
  provider->SetFormState(0);
}

// The form is the application's main form here: once a process.
TEST(CaptionMouseMainForm, OwnProcess_MinimizingTheMainFormSkipsTheAnimationAroundTheCommand) {
  TUiHarness harness;
  auto manager = CounterSkinManager();
  manager->AnimEffects()->SkinChanging->FActive = false;
  TForm* main = nullptr;
  // CreateForm makes this the application's main form, which a process can have only once, so this
  // test keeps its own process.
  Application->CreateForm(main);
  ASSERT_EQ(Application->MainForm(), main);
  main->SetBounds(40, 40, 320, 220);
  TCommandsSeen seen(main);
  auto* provider = new TsSkinProvider(main);
  provider->AfterConstruction();
  bool skipped = false;
  // The callback records SkipAnimation when SC_MINIMIZE arrives, and returns false so the command
  // goes on and the form minimizes.
  seen.Swallow = [&](WPARAM command) {
    if (command == SC_MINIMIZE) skipped = provider->SkipAnimation;
    return false;
  };
  main->Show();
  harness.ProcessMessages();
  RECT w{};
  ::GetWindowRect(main->Handle(), &w);
  const TRect& r = provider->ButtonMin.cpRect;
  const LPARAM at = MAKELPARAM(w.left + (r.Left + r.Right) / 2, w.top + (r.Top + r.Bottom) / 2);
  ::SendMessageW(main->Handle(), WM_NCLBUTTONDOWN, HTMINBUTTON, at);
  ::SendMessageW(main->Handle(), WM_NCLBUTTONUP, HTMINBUTTON, at);
  EXPECT_EQ(seen.Count(SC_MINIMIZE), 1);
  EXPECT_TRUE(skipped);
  // SkipAnimation is true only around the command and false again once the press and release have
  // been handled.
  EXPECT_FALSE(provider->SkipAnimation);
  EXPECT_TRUE(::IsIconic(main->Handle()));
}

TEST_F(CaptionMouse, TitleBarItemsHearTheirPressesAndReleases) {
  auto* bar = new TsTitleBar(form.get());
  TacTitleBarItem* item = bar->Items()->Add();
  item->SetStyle(bsButton);
  item->SetCaption(u"Print");
  TTitleButtonEvents events;
  item->OnMouseDown = TMouseEvent(&events, &TTitleButtonEvents::Down);
  item->OnMouseUp = TMouseEvent(&events, &TTitleButtonEvents::Up);
  provider->UpdateTitleBar();
  provider->FCommonData->BGChanged = true;
  Settle();
  const LPARAM at = At(item->Rect);
  // The first title-bar item answers the hit code 2000.
  ASSERT_EQ(Send(WM_NCHITTEST, 0, at), 2000);
  TMenuDrops drops;
  Send(WM_NCLBUTTONDOWN, 2000, at);
  Send(WM_NCLBUTTONUP, 2000, at);
  EXPECT_EQ(events.Downs, 1);
  EXPECT_EQ(events.Ups, 1);
  EXPECT_FALSE(provider->biClicked);
  // A right press and release on an item raise its own events a second time and open no system
  // menu.
  Send(WM_NCRBUTTONDOWN, 2000, at);
  Send(WM_NCRBUTTONUP, 2000, at);
  EXPECT_EQ(events.Downs, 2);
  EXPECT_EQ(events.Ups, 2);
  EXPECT_TRUE(drops.Points.empty()) << "an item's right click is its own";
}
