// The alpha hints with the default template: taking over the application's hints, measuring,
// the arrow corner at the monitor's edges, the hide and clean-up timers, the show animation
// stepped by hand (frames recorded where they enter the layered windows), the picture's alpha
// under its text, and the template file of the component.
#include "skin/engine/hintcomponent_win.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/files.h"
#include "base/streams.h"
#include "skin/engine/formhide.h"
#include "skin/engine/hintat.h"
#include "skin/engine/hintwindows_win.h"
#include "skin/engine/skinmanager.h"
#include "skin/graphics/bitmaps_win.h"
#include "ui/bitmap.h"
#include "ui/forms.h"
#include "ui/frames.h"
#include "ui/extctrls.h"
#include "ui/harness.h"
#include "ui/screen.h"

namespace {

// Loaded as if read from a stored description, which is what makes it serve the application.
class TServingHints : public TsAlphaHints {
  VELMORA_CLASS(TServingHints, TsAlphaHints)

 public:
  // The tag is set before AfterConstruction and Loaded, so it is already in place when loading
  // decides whether to serve; the first test shows that tags 256 and 257 keep it from serving.
  explicit TServingHints(TComponent* owner, std::intptr_t tag = 0) : TsAlphaHints(owner) {
    SetTag(tag);
    AfterConstruction();
    Loaded();
  }
};

// One frame recorded where it enters a layered window: which window it went to and the alpha it
// was given.
struct THintFrame {
  HWND Wnd;
  Byte Alpha;
};

class AlphaHints : public testing::Test {
 protected:
  void SetUp() override {
    // The observer is installed before anything else, so every frame of every hint is recorded.
    // The bitmap is ignored here; tests that need pixels install their own observer.
    LayeredFrameObserver = [this](HWND wnd, TBitmap&, Byte alpha, std::uint32_t) { frames.push_back({wnd, alpha}); };
    form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(100, 100, 300, 200);
    for (int i = 0; i < 2; ++i) {
      auto* panel = new TPanel(form.get());
      panel->SetParent(form.get());
      // The panels lie at x 10 and x 160, each 120 wide, so a cursor over one is never over the
      // other.
      panel->SetBounds(10 + 150 * i, 10, 120, 80);
      panels[i] = panel;
    }
    form->Show();
    // Animated hints change Application's hint pause (the fade test expects 100 while a hint is
    // shown), so the value is saved here and restored in TearDown.
    savedPause = Application->HintPause();
  }
  void TearDown() override {
    // The component is freed first, while the observer and the form still exist. The observer is
    // then cleared so no later frame is pushed into this fixture's vector, and the cursor is moved
    // far off so it lies over no control in the next test.
    hints.reset();
    LayeredFrameObserver = nullptr;
    form.reset();
    ::SetCursorPos(2000, 2000);
    Application->SetHintPause(savedPause);
  }
  // Assigning a new unique_ptr builds the new component before the old one is freed. Loops
  // therefore call hints.reset() before serving again, so the old component has already given the
  // application back.
  void Serve(std::intptr_t tag = 0) { hints = std::make_unique<TServingHints>(nullptr, tag); }
  void CursorOver(TControl* control) {
    // (5, 5) in client coordinates lies inside any of the panels.
    const TPoint p = control->ClientToScreen(Point(5, 5));
    ::SetCursorPos(p.X, p.Y);
  }
  static std::int32_t WindowLeft(TCustomForm& window) {
    RECT r{};
    ::GetWindowRect(window.Handle(), &r);
    return r.left;
  }
  // Calls the timer's handler directly, giving one tick without waiting for its interval.
  static void Tick(TacThreadedTimer& timer) { timer.OnTimer()(&timer); }
  // Steps the show animation to its end; the number of ticks it took.
  int RunShowAnimation() {
    int ticks = 0;
    // The cap of 100 makes an animation whose timer never stops fail the tick-count check instead
    // of hanging the test.
    while (hints->ShowTimer && hints->ShowTimer->Enabled() && ticks < 100) {
      hints->ShowTimer->IntOnTimer(hints->ShowTimer.get());
      ++ticks;
    }
    return ticks;
  }

  TUiHarness harness;
  std::unique_ptr<TForm> form;
  TPanel* panels[2] = {};
  std::unique_ptr<TsAlphaHints> hints;
  std::vector<THintFrame> frames;
  int savedPause = 0;
};

TEST_F(AlphaHints, TheComponentServesTheApplicationUnlessTaggedAndGivesItBackWhenFreed) {
  Serve();
  EXPECT_EQ(DefaultAlphaHints, hints.get());
  EXPECT_EQ(Application->HintWindowClass(), TacPngHintWindow::StaticClass());
  // 5000 is the hide pause the component hands the application by default.
  EXPECT_EQ(Application->HintHidePause(), 5000);
  EXPECT_EQ(hints->SkinSection, u"HINT");
  hints->SetPauseHide(3000);
  EXPECT_EQ(Application->HintHidePause(), 3000);
  // Deactivating gives the application back its plain hint window class and clears the default
  // component.
  hints->SetActive(false);
  EXPECT_EQ(DefaultAlphaHints, nullptr);
  EXPECT_EQ(Application->HintWindowClass(), THintWindow::StaticClass());
  // After it is reactivated and then freed, the same hand-back holds, and OnShowHint is left empty
  // as well.
  hints->SetActive(true);
  hints.reset();
  EXPECT_EQ(DefaultAlphaHints, nullptr);
  EXPECT_EQ(Application->HintWindowClass(), THintWindow::StaticClass());
  EXPECT_FALSE(Application->OnShowHint);

  for (std::intptr_t tag : {256, 257}) {
    Serve(tag);
    EXPECT_EQ(DefaultAlphaHints, nullptr) << tag;
    EXPECT_EQ(Application->HintWindowClass(), THintWindow::StaticClass());
    hints.reset();
  }
}

TEST_F(AlphaHints, TextIsMeasuredInsideTheTemplateMarginsAndMaxWidthZeroTakesTheScreen) {
  Serve();
  TacPngHintWindow window(nullptr);
  const String text = u"one two three four five six seven eight nine ten eleven twelve";
  const TRect narrow = window.CalcHintRect(0, text, nullptr);
  // 11 + 16 = 27 pixels of width go to the template rather than the text.
  const std::int32_t margins = 11 + 16;  // the default template's left and right margins
  EXPECT_LE(narrow.Right - narrow.Left, 120 + margins);
  // With MaxWidth 0 the text may take the screen's width, so it lays out wider than 147 and in
  // fewer rows.
  hints->MaxWidth = 0;
  const TRect wide = window.CalcHintRect(0, text, nullptr);
  EXPECT_GT(wide.Right - wide.Left, 120 + margins);
  EXPECT_LT(wide.Bottom - wide.Top, narrow.Bottom - narrow.Top);  // a single row

  TacHintTemplate* blue = hints->Templates()->Add();
  blue->Name = u"Blue";
  // "BLUE" still finds the template named "Blue" at index 0: the name match ignores case.
  hints->SetTemplateName(u"BLUE");
  EXPECT_EQ(hints->TemplateIndex(), 0);
  hints->InitTemplate();
  EXPECT_EQ(CurrentTemplate, blue);
  // A name that matches no template makes InitTemplate fall back to the default template.
  hints->SetTemplateName(u"Green");
  hints->InitTemplate();
  EXPECT_EQ(CurrentTemplate, DefaultHintTemplate());
}

TEST_F(AlphaHints, HideTimeZeroWatchesTheCursorAndAnyOtherHidesOnItsTick) {
  Serve();
  hints->Animated = false;
  CursorOver(panels[0]);
  hints->ShowHint(panels[0], u"Hint", 0);
  ASSERT_TRUE(hints->HideTimer);
  // A hide time of 0 turns the hide timer into a 300 ms watch on the cursor.
  EXPECT_EQ(hints->HideTimer->Interval(), 300u);
  // While the cursor is still over panels[0], a tick keeps the hint.
  Tick(*hints->HideTimer);
  EXPECT_TRUE(hints->HintWindow);  // still over its control
  ::SetCursorPos(2000, 2000);
  // Once the cursor has left, the next tick closes both windows and disables the timer.
  Tick(*hints->HideTimer);
  EXPECT_FALSE(hints->HintWindow);
  EXPECT_FALSE(hints->AnimWindow);
  EXPECT_FALSE(hints->HideTimer->Enabled());

  CursorOver(panels[0]);
  hints->ShowHint(panels[0], u"Hint", 2000);
  // A nonzero hide time is used as the interval itself, and the first tick hides the hint wherever
  // the cursor is.
  EXPECT_EQ(hints->HideTimer->Interval(), 2000u);
  Tick(*hints->HideTimer);
  EXPECT_FALSE(hints->HintWindow);
  EXPECT_FALSE(hints->HideTimer->Enabled());
}

TEST_F(AlphaHints, OnDemandHintsShowWhateverOnShowHintSaysAndANilControlDoesNothing) {
  Serve();
  hints->Animated = false;
  struct THandler : TObject {
    // Although the handler sets canShow to false, the test expects the hint to be shown with the
    // changed text.
    void Show(String& text, bool& canShow, THintInfo&, TCustomFrame*&) {
      canShow = false;
      text = u"Changed";
    }
  } handler;
  hints->OnShowHint = TacShowHintEvent(&handler, &THandler::Show);
  hints->ShowHint(nullptr, u"Hint", 0);
  // With a nil control nothing is shown, so not even a hide timer is created.
  EXPECT_FALSE(hints->HideTimer);
  hints->ShowHint(panels[0], u"Hint", 0);
  ASSERT_TRUE(hints->HintWindow);
  EXPECT_EQ(static_cast<TacCustomHintWindow*>(hints->HintWindow.get())->Text, u"Changed");
  ASSERT_TRUE(hints->AnimWindow);
  EXPECT_TRUE(::IsWindowVisible(hints->AnimWindow->Handle()));
  // The handler is a local object; the event is cleared before it goes out of scope.
  hints->OnShowHint = TacShowHintEvent();
}

TEST_F(AlphaHints, AHintAtAPointIsTheirsWhileTheyServeTheApplication) {
  Serve();
  hints->Animated = false;
  THintWindow* hint = ShowHintAt(u"At a point", Rect(300, 300, 300, 300));
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint, hints->HintWindow.get());
  EXPECT_EQ(hints->HideTimer->Interval(), static_cast<std::uint32_t>(Application->HintHidePause()));
  // The point receives the template body's corner; the picture starts 6 pixels left of it and 5
  // above it, the size of its shadow.
  EXPECT_EQ(hints->NewBounds.Left, 300 - 6);  // the body, not its shadow, at the point
  EXPECT_EQ(hints->NewBounds.Top, 300 - 5);
}

TEST_F(AlphaHints, AHintAtAPointOverAnotherControlFirstHidesEveryHint) {
  Serve();
  hints->Animated = false;
  int hidden = 0;
  struct TCounter : TObject {
    int* Count;
    void Hidden(TObject*) { ++*Count; }
  } counter;
  counter.Count = &hidden;
  hints->OnHideHint = TNotifyEvent(&counter, &TCounter::Hidden);
  CursorOver(panels[0]);
  hints->ShowHint(Point(300, 300), u"First", 0);
  // The count is taken after the first show, because showing it may itself have hidden earlier
  // hints.
  const int afterFirst = hidden;
  hints->ShowHint(Point(320, 300), u"Same control", 0);
  EXPECT_EQ(hidden, afterFirst);
  CursorOver(panels[1]);
  hints->ShowHint(Point(340, 300), u"Other control", 0);
  EXPECT_GT(hidden, afterFirst);
  // HintTimeCtrl follows the control under the cursor, here the second panel.
  EXPECT_EQ(hints->HintTimeCtrl, panels[1]);
  hints->OnHideHint = TNotifyEvent();
}

TEST_F(AlphaHints, NearTheMonitorsBottomTheHintTurnsItsArrowCorner) {
  Serve();
  hints->Animated = false;
  // The cases are placed on the monitor that holds the screen point (0, 0).
  const TRect monitor = Screen->MonitorFromPoint(Point(0, 0))->BoundsRect;
  struct TCase {
    TPoint At;
    TacMousePosition Expected;
  } cases[] = {{Point(monitor.Left + 100, monitor.Top + 100), mpLeftTop},
               {Point(monitor.Left + 100, monitor.Bottom - 5), mpLeftBottom},
               {Point(monitor.Right - 5, monitor.Bottom - 5), mpRightBottom}};
  for (const TCase& c : cases) {
    hints->ShowHint(c.At, u"A hint of some words", 0);
    ASSERT_TRUE(hints->HintWindow);
    const auto* window = static_cast<TacCustomHintWindow*>(hints->HintWindow.get());
    EXPECT_EQ(window->MousePos(), c.Expected) << c.At.X << "," << c.At.Y;
    // The picture stays on the monitor.
    EXPECT_LE(hints->NewBounds.Bottom, monitor.Bottom + 8);
    EXPECT_LE(hints->NewBounds.Right, monitor.Right + 7);
  }
}

TEST_F(AlphaHints, TheShowAnimationFadesInAtOnePlaceAndSlidesByFifthsToAnother) {
  Serve();
  CursorOver(panels[0]);
  hints->ShowHint(Point(300, 300), u"Fading", 0);
  ASSERT_TRUE(hints->ShowTimer);
  EXPECT_EQ(Application->HintPause(), 100);
  frames.clear();
  EXPECT_EQ(RunShowAnimation(), 21);
  const HWND anim = hints->AnimWindow->Handle();
  ASSERT_EQ(frames.size(), 21u);
  for (const THintFrame& f : frames) EXPECT_EQ(f.Wnd, anim);  // no second window: a fade only
  // 255 / 20 = 12.75, which rounds to 13.
  EXPECT_EQ(frames[0].Alpha, 13);  // 255 / 20, rounded
  EXPECT_EQ(frames.back().Alpha, 255);
  // A fade in one place needs no second window.
  EXPECT_FALSE(hints->NewWindow);

  const TRect first = hints->NewBounds;
  hints->ShowHint(Point(500, 300), u"Sliding", 0);
  frames.clear();
  ASSERT_TRUE(hints->ShowTimer);
  hints->ShowTimer->IntOnTimer(hints->ShowTimer.get());
  ASSERT_TRUE(hints->NewWindow);
  // The first step covers a fifth of the way; both pictures stand at the same place.
  const TRect& target = hints->NewBounds;
  // The left edge moves a fifth of the distance, using integer division; for a target 200 pixels
  // to the right, the window moves 40.
  EXPECT_EQ(WindowLeft(*hints->AnimWindow), first.Left + (target.Left - first.Left) / 5);
  EXPECT_EQ(WindowLeft(*hints->NewWindow), WindowLeft(*hints->AnimWindow));
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].Alpha + frames[1].Alpha, 255);  // one fades out as the other fades in
  RunShowAnimation();
  EXPECT_FALSE(hints->NewWindow);
  RECT placed{};
  ::GetWindowRect(hints->AnimWindow->Handle(), &placed);
  EXPECT_EQ(placed.left, target.Left);
  EXPECT_EQ(placed.top, target.Top);

  // The clean-up after the hint closed gives the hint pause back.
  hints->HideAll();
  ASSERT_TRUE(hints->CheckTimer);
  // One tick of the clean-up timer after HideAll puts back the hint pause saved in SetUp.
  Tick(*hints->CheckTimer);
  EXPECT_EQ(Application->HintPause(), savedPause);
}

TEST_F(AlphaHints, AFrameHandedOverPaintsItsControlsIntoThePictureOpaque) {
  Serve();
  hints->Animated = false;
  // Read as 0x00BBGGRR, this is red A0, green 60, blue 20.
  constexpr TColor panelColour = 0x2060A0;  // 0x00BBGGRR
  struct TFrameGiver : TObject {
    TCustomFrame* Frame = nullptr;
    TWndMethod ProcBefore;
    void Show(String&, bool&, THintInfo&, TCustomFrame*& frame) {
      Frame = new TCustomFrame(nullptr);
      Frame->SetBounds(0, 0, 80, 40);
      auto* panel = new TPanel(Frame);
      panel->SetParent(Frame);
      panel->SetBevelOuter(bvNone);
      panel->SetParentBackground(false);
      panel->SetColor(panelColour);
      panel->SetBounds(10, 5, 30, 20);
      // The frame's procedure is recorded so the test can check that the component put it back
      // after painting.
      ProcBefore = Frame->WindowProc();
      frame = Frame;
    }
  } giver;
  hints->OnShowHint = TacShowHintEvent(&giver, &TFrameGiver::Show);
  std::unique_ptr<TBitmap> picture;
  LayeredFrameObserver = [&](HWND, TBitmap& frame, Byte, std::uint32_t) {
    picture = NewDibBitmap32(frame.Width(), frame.Height());
    ::BitBlt(picture->Canvas()->Handle(), 0, 0, frame.Width(), frame.Height(), frame.Canvas()->Handle(), 0, 0, SRCCOPY);
  };
  hints->ShowHint(Point(300, 300), u"Frame", 0);
  ASSERT_NE(giver.Frame, nullptr);
  ASSERT_TRUE(picture);
  EXPECT_EQ(giver.Frame->WindowProc(), giver.ProcBefore) << "the frame's own procedure is back";
  // The panel's pixels, opaque (premultiplied at 255 as the whole picture is: channel * 255 >> 8),
  // and nothing else of that colour.
  const TPixelView body = PixelViewOf(*picture);
  // Worked through: 0xA0 * 255 >> 8 = 159 (0x9F), 0x60 gives 95 (0x5F) and 0x20 gives 31 (0x1F),
  // so the expected pixel is 0xFF9F5F1F.
  const std::uint32_t panelPixel = 0xFF000000u | (0xA0u * 255 >> 8) << 16 | (0x60u * 255 >> 8) << 8 | (0x20u * 255 >> 8);
  int panelPixels = 0;
  TPoint first{-1, -1};
  for (std::int32_t y = 0; y < body.Height; ++y)
    for (std::int32_t x = 0; x < body.Width; ++x)
      if (body.Pixel(x, y) == panelPixel) {
        if (panelPixels++ == 0) first = {x, y};
      }
  // Exactly 30 x 20 such pixels means the whole panel was drawn and nothing else in the picture
  // has that colour.
  EXPECT_EQ(panelPixels, 30 * 20);
  // In scan order the first match is the panel's top-left corner, 10 right of and 5 below the
  // frame's own position in the picture.
  EXPECT_EQ(giver.Frame->Left() + 10, first.X);
  EXPECT_EQ(giver.Frame->Top() + 5, first.Y);
  hints->OnShowHint = TacShowHintEvent();
}

TEST_F(AlphaHints, ASkinnedHintFadesToItsSectionsOpacityAndItsKeyColourIsClear) {
  struct TCase {
    TColor Color;
    std::int32_t Transparency;
    Byte FinalAlpha;
    std::uint32_t Corner;  // the picture's pixel at (1, 1)
  } cases[] = {{0xFF00FF, 40, 153, 0}, {0x204060, 0, 255, 0xFF604020}};
  for (const TCase& c : cases) {
    auto manager = std::make_unique<TsSkinManager>(nullptr);
    const std::int32_t section = manager->AddNewSection(u"HINT", -1, 0, c.Color, c.Transparency, 3);
    // The transparency is also written straight into the section's first property.
    manager->gd[static_cast<std::size_t>(section)].Props[0].Transparency = c.Transparency;
    manager->CommonSkinData.Active = true;
    Serve();
    hints->UseSkinData = true;
    ASSERT_TRUE(TsAlphaHints::Skinned());
    hints->ShowHint(Point(300, 300), u"Skinned", 0);
    frames.clear();
    RunShowAnimation();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().Alpha, c.FinalAlpha);
    ASSERT_TRUE(hints->OldAlphaBmp);
    EXPECT_EQ(PixelViewOf(*hints->OldAlphaBmp).Pixel(1, 1), c.Corner);
    // The component is freed before the loop ends, so it is gone before this iteration's manager
    // is destroyed.
    hints.reset();
  }
}

TEST_F(AlphaHints, ARecordDrivenHintTakesTheRecordsSizeAndDrawsItsPictureBesideTheCaption) {
  Serve();
  hints->Animated = false;
  auto picture = NewDibBitmap32(16, 16);
  const TPixelView view = PixelViewOf(*picture);
  for (std::int32_t y = 0; y < 16; ++y)
    for (std::int32_t x = 0; x < 16; ++x) view.Pixel(x, y) = 0xFFFF0000;
  TacShowHintData data;
  data.Width = 120;
  data.Height = 40;
  data.Position = Point(300, 300);
  data.Caption = u"Caption";
  data.Image = picture.get();
  hints->ShowHint(data, 0);
  // The component empties its stored record once the record has been shown.
  EXPECT_EQ(hints->TmpShowData.Width, 0);  // used up
  // The record's area inside the default template's margins (11, 8, 16, 15).
  EXPECT_EQ(hints->NewBounds.Right - hints->NewBounds.Left, 120 + 11 + 16);
  EXPECT_EQ(hints->NewBounds.Bottom - hints->NewBounds.Top, 40 + 8 + 15);
  ASSERT_TRUE(hints->OldAlphaBmp);
  // The picture stands at the area's left, centred in its height.
  const std::uint32_t pixel = PixelViewOf(*hints->OldAlphaBmp).Pixel(11 + 4, 8 + 12 + 4);
  EXPECT_EQ(pixel & 0xFF00FFFFu, 0xFF000000u);  // opaque, no green or blue
  // The check is 0xF0 rather than 0xFF, leaving room for premultiplying: 0xFF * 255 >> 8 = 254.
  EXPECT_GE((pixel >> 16) & 0xFF, 0xF0u);
}

TEST_F(AlphaHints, WithoutAnimationClosingAHintLeavesTheHintPause) {
  Serve();
  hints->Animated = false;
  Application->SetHintPause(777);
  hints->ShowHint(Point(300, 300), u"Still", 0);
  // Without animation no show timer is created.
  EXPECT_FALSE(hints->ShowTimer);
  hints->HideAll();
  ASSERT_TRUE(hints->CheckTimer);
  Tick(*hints->CheckTimer);
  EXPECT_EQ(Application->HintPause(), 777);
  EXPECT_FALSE(hints->AnimWindow);
}

TEST_F(AlphaHints, TextOnTheTemplatePictureKeepsThePicturesAlpha) {
  Serve();
  TacPngHintWindow window(nullptr);
  // Both pictures are measured for the longer text, so they have the same size and can be compared
  // pixel by pixel.
  const TRect r = window.CalcHintRect(0, u"WWWW WWWW", nullptr);
  hints->NewBounds = r;
  std::vector<std::uint32_t> alphas[2];
  std::vector<std::uint32_t> colours[2];
  for (int i = 0; i < 2; ++i) {
    window.Text = i == 0 ? u"" : u"WWWW WWWW";
    window.CreateAlphaBmp(r.Right, r.Bottom);
    const TPixelView view = PixelViewOf(*window.AlphaBmp);
    for (std::int32_t y = 0; y < view.Height; ++y)
      for (std::int32_t x = 0; x < view.Width; ++x) {
        alphas[i].push_back(view.Pixel(x, y) >> 24);
        colours[i].push_back(view.Pixel(x, y) & 0xFFFFFF);
      }
  }
  // Text changes the colours but leaves each pixel's alpha as the template picture gave it.
  EXPECT_EQ(alphas[0], alphas[1]);
  EXPECT_NE(colours[0], colours[1]);
  // Premultiplied: no colour brighter than its alpha.
  for (std::size_t i = 0; i < alphas[1].size(); ++i) EXPECT_LE(colours[1][i] & 0xFF, alphas[1][i]);
}

TEST_F(AlphaHints, TheComponentSavesItsCurrentTemplateAndNamesALoadedOneAfterTheFile) {
  Serve();
  TMemoryStream stream;
  hints->SaveToStream(stream);
  const std::string data(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
  // The stream holds exactly the bytes of the serialised default template.
  EXPECT_EQ(data, SaveHintTemplate(*DefaultHintTemplate()));

  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "velmora_hints";
  std::filesystem::create_directories(dir);
  const String fileName = Utf8ToString((dir / "Blue.Sky.hnt").string());
  hints->SaveToFile(fileName);
  TacHintTemplate* loaded = hints->LoadFromFile(fileName);
  ASSERT_NE(loaded, nullptr);
  // The loaded template is named after the file name up to its first dot: "Blue.Sky.hnt" gives
  // "Blue".
  EXPECT_EQ(loaded->Name, u"Blue");
  // The template list held none before, so the loaded template is its only entry.
  EXPECT_EQ(hints->Templates()->Count(), 1);
  std::filesystem::remove_all(dir);
}

}  // namespace
