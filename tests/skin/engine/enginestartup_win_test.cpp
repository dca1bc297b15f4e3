// The engine's start-up values under Wine, the version switch, the library's auxiliary window,
// and the animation timer's steps.
#include "skin/engine/enginestartup.h"

#include <gtest/gtest.h>

#include "skin/engine/animtimer.h"
#include "skin/engine/glowform.h"
#include "skin/engine/layeredwindows.h"
#include "skin/engine/neverskinned.h"
#include "skin/engine/skinconstants.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/skinlibrary_win.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/dialogs.h"

namespace {

// Every value here is read from globals filled in by the start-up that the test environment ran
// before any test. The caption height is compared with the live system metric rather than with a
// constant, so it follows the display settings.
TEST(SkinEngineStartup, ValuesUnderWine) {
  EXPECT_EQ(WindowsVersionLevel, 6);
  EXPECT_TRUE(IsNTPlatform);
  EXPECT_EQ(CachedCaptionHeight, ::GetSystemMetrics(SM_CYCAPTION));
  // Each of the six window-command captions must have some text; the streamed index names the
  // failing one.
  for (int caption : {scClose, scRestore, scSize, scMove, scMaximize, scMinimize})
    EXPECT_FALSE(SkinCaptions[caption].empty()) << caption;
  // This caption is the only one checked against an exact text.
  EXPECT_EQ(SkinCaptions[scAvailableStyles], u"Available styles");
  EXPECT_NE(SetProcessDPIAwareProc, nullptr);
  EXPECT_NE(SetWindowThemeProc, nullptr);
  // ASSERT rather than EXPECT, because the next two lines dereference the returned list.
  ASSERT_NE(NeverSkinnedClasses(), nullptr);
  // The list holds exactly seven class names, and the application class is among them.
  EXPECT_EQ(NeverSkinnedClasses()->Count(), 7);
  EXPECT_TRUE(IsNeverSkinnedClass(u"TApplication"));
}

// Both built-in shadows must be 33 by 33 with no pixel equal to 0x00FFFFFF. The two Pixels()
// results must differ from each other.
TEST(SkinEngineStartup, BuiltInShadowsComeFromTheProgram) {
  for (TPixelBuffer* shadow : {&BuiltInActiveShadow, &BuiltInInactiveShadow}) {
    ASSERT_EQ(shadow->Width(), 33);
    ASSERT_EQ(shadow->Height(), 33);
    for (std::uint32_t pixel : shadow->Pixels()) ASSERT_NE(pixel, 0x00FFFFFFu);
  }
  EXPECT_NE(BuiltInActiveShadow.Pixels(), BuiltInInactiveShadow.Pixels());
}

// Dialog double. Message boxes answer IDOK, queries and file dialogs report a cancel, and shell
// calls return 0. Only MessageDlg records its text, so a case can count the messages it showed and
// read them.
class TStartupDialogs : public TDialogService {
 public:
  int MessageBox(const TMessageBoxRequest&) override { return IDOK; }
  TModalResult MessageDlg(const TMessageDlgRequest& request) override {
    Messages.push_back(request.Message);
    return mrOk;
  }
  bool InputQuery(TInputQueryRequest&) override { return false; }
  bool FileDialog(TFileDialogRequest&) override { return false; }
  INT_PTR ShellExecute(const TShellExecuteRequest&) override { return 0; }
  std::vector<String> Messages;
};

// A case is a command line and the number of messages the switch shows. The switch matches
// regardless of case and only as a whole argument, so /acverx shows nothing. Giving it twice still
// shows one message. The first argument is the program's name and is never read as a switch.
TEST(SkinEngineStartup, VersionSwitch) {
  struct Case {
    std::vector<String> Arguments;
    std::size_t Shown;
  };
  const Case cases[] = {{{u"velmora.exe", u"/ACVER", u"/acver"}, 1},
                        {{u"velmora.exe", u"/acverx"}, 0},
                        {{u"/acver"}, 0},  // the program's own name is no argument
                        {{u"velmora.exe", u"x", u"/AcVer"}, 1}};
  for (const Case& c : cases) {
    TStartupDialogs dialogs;
    // The double and its guard are built inside the loop, so each case starts with an empty
    // message list.
    TDialogServiceOverride guard(dialogs);
    AnswerVersionSwitch(c.Arguments);
    // The last argument is streamed to name the failing case.
    ASSERT_EQ(dialogs.Messages.size(), c.Shown) << StringToUtf8(c.Arguments.back());
    if (c.Shown == 1) {
      EXPECT_EQ(dialogs.Messages[0], u"TesseraSkin v12.12");
    }
  }
}

// The environment has already started the library, so it is stopped first to count GDI objects in
// a stopped state. A full start and stop must return to that count. The library is then started
// again so that later tests find it running.
TEST(SkinEngineStartup, StartAndStopLeaveNoGdiObject) {
  StopSkinLibrary();
  const DWORD before = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
  StartSkinLibrary();
  StopSkinLibrary();
  EXPECT_EQ(::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS), before);
  StartSkinLibrary();
  // Shows that the restart rebuilt the built-in shadow at its 33-pixel size.
  EXPECT_EQ(BuiltInActiveShadow.Width(), 33) << "started again";
}

// A glow form is shown while another form holds the foreground, and it must take neither the
// foreground nor activation.
TEST(GlowForm, NeverActivatedShadowedOrHit) {
  TForm other(nullptr);
  other.SetBounds(0, 0, 200, 100);
  other.Show();
  ::SetForegroundWindow(other.Handle());
  {
    TacGlowForm glow(nullptr);
    glow.SetBounds(50, 50, 60, 40);
    glow.Show();
    // Other test programs share the display and may take the foreground meanwhile, so the check
    // is that the glow itself never becomes active, not which window is in front.
    EXPECT_NE(::GetForegroundWindow(), glow.Handle());
    EXPECT_NE(::GetActiveWindow(), glow.Handle());
    // Besides the exclusion tag, its class lacks CS_DROPSHADOW and its window has
    // WS_EX_NOACTIVATE.
    EXPECT_EQ(glow.Tag(), SkinExclusionTag);
    EXPECT_EQ(::GetClassLongPtrW(glow.Handle(), GCL_STYLE) & CS_DROPSHADOW, 0);
    EXPECT_NE(::GetWindowLongPtrW(glow.Handle(), GWL_EXSTYLE) & WS_EX_NOACTIVATE, 0);
    // The bounds (50, 50, 60, 40) span x 50..110 and y 50..90, so (60, 60) lies inside. With
    // TransparentMouse on, the hit test still answers HTTRANSPARENT.
    EXPECT_EQ(::SendMessageW(glow.Handle(), WM_NCHITTEST, 0, MAKELPARAM(60, 60)), HTTRANSPARENT);
    glow.TransparentMouse = false;
    // With TransparentMouse off, the same point hits the window.
    EXPECT_NE(::SendMessageW(glow.Handle(), WM_NCHITTEST, 0, MAKELPARAM(60, 60)), HTTRANSPARENT);
    glow.Hide();
    EXPECT_FALSE(::IsWindowVisible(glow.Handle()));
  }
}

TEST(GlowForm, LayeredWithItsAlpha) {
  TacGlowForm glow(nullptr);
  glow.SetBounds(20, 20, 40, 30);
  glow.Show();
  // The first layering with alpha 120 returns true and sets WS_EX_LAYERED with LWA_ALPHA.
  EXPECT_TRUE(SetWindowLayered(glow.Handle(), true, 120));
  EXPECT_NE(::GetWindowLongPtrW(glow.Handle(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(::GetLayeredWindowAttributes(glow.Handle(), nullptr, &alpha, &flags));
  EXPECT_EQ(alpha, 120);
  EXPECT_EQ(flags & LWA_ALPHA, static_cast<DWORD>(LWA_ALPHA));
  // A repeat while already layered returns false. Removal also returns false, yet still clears
  // WS_EX_LAYERED.
  EXPECT_FALSE(SetWindowLayered(glow.Handle(), true, 60)) << "already layered";
  EXPECT_FALSE(SetWindowLayered(glow.Handle(), false, 0));
  EXPECT_EQ(::GetWindowLongPtrW(glow.Handle(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);

  TacGlowForm other(nullptr);
  other.SetBounds(80, 20, 40, 30);
  other.Show();
  std::unique_ptr<TBitmap> picture = NewDibBitmap32(40, 30);
  // A window that was never layered gets the style from UpdateLayeredWindowBitmap and stays
  // visible.
  UpdateLayeredWindowBitmap(other.Handle(), picture.get(), 200, nullptr);
  EXPECT_NE(::GetWindowLongPtrW(other.Handle(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  EXPECT_TRUE(::IsWindowVisible(other.Handle()));
}

// Counts the steps an animation runs; a tick is given by hand, as the message loop would.
std::int32_t StepsCalled = 0;
// Step callback for InitData; it counts calls and always returns true.
bool CountStep(TObject*, std::int32_t) {
  ++StepsCalled;
  return true;
}

// Ticks by hand until the timer disables itself, capped at 100 ticks so that a timer which never
// stops ends the loop instead of hanging. Returns only the steps run in this call.
std::int32_t RunToEnd(TacThreadedTimer& timer) {
  StepsCalled = 0;
  for (int i = 0; i < 100 && timer.Enabled(); ++i) timer.Tick(nullptr);
  return StepsCalled;
}

TEST(AnimationTimer, StepsOfAFade) {
  struct Case {
    double Glow;
    std::int32_t StateBefore, State;
    bool Fast;
    std::int32_t Steps;
  };
  // The fields are glow, state before, target state, the fast flag and the total steps. Glow 255
  // falling to state 0 takes 12 steps, and the fast flag halves that to 6.
  const Case cases[] = {{0, -1, 1, false, 6},   {255, -1, 1, false, 1}, {255, -1, 0, false, 12},
                        {255, -1, 0, true, 6},  {255, -1, 2, false, 6}, {0, 2, 1, false, 6}};
  for (const Case& c : cases) {
    TacThreadedTimer timer(nullptr);
    timer.Glow = c.Glow;
    timer.State = c.StateBefore;
    timer.InitData(nullptr, 0, c.Fast, c.State, CountStep);
    // The interval is 12 for every case, fast or not.
    EXPECT_EQ(timer.Interval(), 12u);
    // InitData keeps the state set before it in OldState.
    EXPECT_EQ(timer.OldState, c.StateBefore);
    SCOPED_TRACE(testing::Message() << "glow " << c.Glow << " state " << c.State);
    // A rise to state 1 from below starts at iteration 0 with glow 0, or at 6 with glow 255.
    if (c.State == 1 && c.StateBefore < 1) {
      EXPECT_EQ(timer.Iteration, c.Glow == 0 ? 0 : 6);
    }
    const std::int32_t start = timer.Iteration;
    // The steps run are the total minus the starting iteration, floored at zero. For glow 255
    // rising to state 1 that is 1 - 6, so no step runs at all.
    EXPECT_EQ(RunToEnd(timer), std::max(0, c.Steps - start));
    EXPECT_FALSE(timer.Enabled());
  }
}

TEST(AnimationTimer, StepsLeftAndStopping) {
  TacThreadedTimer* timer = nullptr;
  // With a null pointer, PrepareAnimTimer creates the timer at glow 255 and returns 0.
  EXPECT_EQ(PrepareAnimTimer(timer, nullptr, false), 0);
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->Glow, 255);
  timer->InitData(nullptr, 0, false, 0, CountStep);
  for (int i = 0; i < 5; ++i) timer->Tick(nullptr);
  EXPECT_EQ(timer->Iteration, 5);
  // After five ticks of a non-fast fade to state 0 from glow 255 (12 steps in the table above), it
  // returns 7, which is 12 - 5 steps left.
  EXPECT_EQ(PrepareAnimTimer(timer, nullptr, false), 7);
  // A bitmap is put in BmpOut so that its release by StopAnimation can be seen.
  timer->BmpOut = NewDibBitmap32(4, 4);
  StopAnimation(timer);
  EXPECT_FALSE(timer->Enabled());
  EXPECT_EQ(timer->State, -1);
  EXPECT_FALSE(timer->BmpOut);

  timer->InitData(nullptr, 0, false, 1, CountStep);
  StepsCalled = 0;
  // For a timer heading to state 1, FinishAnimation runs exactly one step and leaves Glow at 255
  // and Iteration at its last index, Iterations - 1.
  FinishAnimation(timer);
  EXPECT_EQ(StepsCalled, 1);
  EXPECT_EQ(timer->Glow, 255);
  EXPECT_EQ(timer->Iteration, timer->Iterations - 1);
  delete timer;
}

TEST(AnimationTimer, CopyFromResizesTheDestinationFirst) {
  std::unique_ptr<TBitmap> source = NewDibBitmap32(20, 20);
  ::SetPixel(source->Canvas()->Handle(), 5, 6, RGB(10, 20, 30));
  std::unique_ptr<TBitmap> destination = NewDibBitmap32(3, 3);
  // The rectangle (4, 4, 14, 12) is 10 by 8, so the destination is resized to that. The source
  // pixel at (5, 6) lands at (5 - 4, 6 - 4) = (1, 2).
  TacThreadedTimer::CopyFrom(destination, *source, Rect(4, 4, 14, 12));
  EXPECT_EQ(destination->Width(), 10);
  EXPECT_EQ(destination->Height(), 8);
  EXPECT_EQ(::GetPixel(destination->Canvas()->Handle(), 1, 2), RGB(10, 20, 30));
  std::unique_ptr<TBitmap> made;
  // An empty pointer gets a new bitmap of the rectangle's size.
  TacThreadedTimer::CopyFrom(made, *source, Rect(0, 0, 7, 5));
  ASSERT_TRUE(made);
  EXPECT_EQ(made->Width(), 7);
}

// Once Terminate has been processed, a newly initialised timer runs no step, either through
// RunToEnd or through a direct tick.
TEST(OwnProcess_AnimationTimer, ATimerMadeWhileTheApplicationEndsNeverSteps) {
  Application->Terminate();
  Application->ProcessMessages();
  ASSERT_TRUE(Application->Terminated());
  TacThreadedTimer timer(nullptr);
  timer.InitData(nullptr, 0, false, 1, CountStep);
  EXPECT_EQ(RunToEnd(timer), 0);
  StepsCalled = 0;
  timer.Tick(nullptr);
  EXPECT_EQ(StepsCalled, 0);
}

}  // namespace
