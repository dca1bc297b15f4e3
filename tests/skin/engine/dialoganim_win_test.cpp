// The dialog animations through a dialog double whose frame is red and whose child windows
// print green; every layered frame is recorded where the animations put it.
#include "skin/engine/dialoganim.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "skin/engine/commondata.h"
#include "skin/engine/formhide.h"
#include "skin/engine/glowform.h"
#include "skin/engine/seam.h"
#include "skin/engine/skinmanager.h"
#include "provider_stub.h"
#include "skin/graphics/bitmaps_win.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/forms.h"
#include "ui/gdi_handles.h"

namespace {

// Read back later as 0xFFFF0000 once the image is made opaque.
constexpr COLORREF Red = RGB(255, 0, 0);
// Read back later as 0xFF00A000.
constexpr COLORREF Green = RGB(0, 160, 0);

void FillWith(HDC dc, const RECT& r, COLORREF color) {
  // TBrushHandle owns the brush, so it is only released after FillRect has used it.
  TBrushHandle brush(::CreateSolidBrush(color));
  ::FillRect(dc, &r, brush.Get());
}

// The frame leaves 4 pixels left, right and below the client area and 20 above it.
class TDialogDouble : public TacDialogWndBase {
 public:
  // Data is built with (nullptr, true). SkinData points at the double's own Data, so what PaintAll
  // writes is what the animation code reads.
  explicit TDialogDouble(HWND wnd) : Data(nullptr, true) {
    CtrlHandle = wnd;
    SkinData = &Data;
  }
  void AfterCreation() override {}
  LRESULT CallPrevWndProc(HWND, UINT, WPARAM, LPARAM&) override { return 0; }
  // Each WM_SETREDRAW's wParam is recorded so a test can check which redraw switches the animation
  // sent. Every message returns 0.
  LRESULT ProcessMessage(UINT msg, WPARAM wParam, LPARAM) override {
    if (msg == WM_SETREDRAW) Redraws.push_back(wParam);
    return 0;
  }
  void PaintAll() override {
    RECT client{};
    ::GetClientRect(CtrlHandle, &client);
    // The width is client + 8 (4 left, 4 right) and the height client + 24 (20 above, 4 below).
    // For the 160 x 100 window this gives 168 x 124, the size the cover form uses later.
    Data.FCacheBmp->SetSize(client.right + 8, client.bottom + 24);
    FillWith(Data.FCacheBmp->Canvas()->Handle(),
             RECT{0, 0, Data.FCacheBmp->Width(), Data.FCacheBmp->Height()}, Red);
  }
  // Must agree with PaintAll's sizing, or the printed client area would not line up with the
  // frame.
  std::int32_t OffsetX() override { return 4; }
  std::int32_t OffsetY() override { return 20; }
  TRect ShadowSize() override { return {}; }
  std::int32_t CaptionHeight(bool) override { return 0; }
  // Only counts calls.
  void UpdateDialogRegion(bool) override { ++RegionUpdates; }
  // Green covers 1000 x 1000, so wherever the animation prints child windows, the client pixels
  // come out green.
  void PrintHwndControls(HDC dc) override { FillWith(dc, RECT{0, 0, 1000, 1000}, Green); }

  TsCommonData Data;
  std::vector<WPARAM> Redraws;
  int RegionUpdates = 0;
};

struct TFrame {
  HWND Wnd;
  Byte Alpha;
};

class DialogAnimation : public testing::Test {
 protected:
  void SetUp() override {
    // Keeps only the window and alpha of each layered frame; the bitmap and the last argument are
    // ignored.
    LayeredFrameObserver = [this](HWND wnd, TBitmap&, Byte alpha, std::uint32_t) {
      frames.push_back({wnd, alpha});
    };
    window = std::make_unique<TForm>(nullptr);
    window->SetBorderStyle(bsNone);
    window->SetBounds(60, 60, 160, 100);
    dlg = std::make_unique<TDialogDouble>(window->Handle());
  }
  void TearDown() override {
    // FormHideTimer is a global that the hide tests leave set. The observer is cleared before the
    // dialog and window it captured are freed.
    delete FormHideTimer;
    LayeredFrameObserver = nullptr;
    dlg.reset();
    window.reset();
  }
  std::vector<Byte> Alphas() const {
    std::vector<Byte> result;
    for (const TFrame& f : frames) result.push_back(f.Alpha);
    return result;
  }

  std::unique_ptr<TForm> window;
  std::unique_ptr<TDialogDouble> dlg;
  std::vector<TFrame> frames;
};

std::uint32_t PixelOf(TBitmap& bmp, int x, int y) { return PixelViewOf(bmp).Pixel(x, y); }

TEST_F(DialogAnimation, ThePrintedClientAreaLiesAtTheOffsetsAndIsOpaque) {
  dlg->PaintAll();
  TBitmap& image = *dlg->Data.FCacheBmp;
  RenderDialogImage(dlg.get(), image, false);
  // Without a border form the whole image is opaque; the frame stays red.
  EXPECT_EQ(PixelOf(image, 1, 1), 0xFFFF0000u);
  // With a 160 x 100 client at (4, 20), green spans x 4..163 and y 20..119, so (163, 119) is the
  // last client pixel and (164, 120) is the frame.
  EXPECT_EQ(PixelOf(image, 4, 20), 0xFF00A000u);
  EXPECT_EQ(PixelOf(image, 163, 119), 0xFF00A000u);
  EXPECT_EQ(PixelOf(image, 164, 120), 0xFFFF0000u);

  TBorderStub border(nullptr);
  dlg->BorderForm = &border;
  dlg->PaintAll();
  RenderDialogImage(dlg.get(), image, false);
  // With a border form, the frame pixels get alpha 0.
  EXPECT_EQ(PixelOf(image, 1, 1) >> 24, 0u) << "only the client area is made opaque";
  EXPECT_EQ(PixelOf(image, 4, 20), 0xFF00A000u);
  dlg->BorderForm = nullptr;
}

TEST_F(DialogAnimation, ShowFadesInElevenFramesReachingFullAlphaOnTheLast) {
  const int components = Application->ComponentCount();
  // Time 120, alpha 255.
  AnimateDialogShow(dlg.get(), 120, 255, atDropDown);
  // Steps of 255 / 11 after the image went in invisible; then the final image.
  EXPECT_EQ(Alphas(), (std::vector<Byte>{0, 23, 46, 70, 93, 116, 139, 162, 185, 209, 232, 255,
                                         255}));
  // The sequence is one step per eleventh of 255, 23.18 each and rounded (3 x 23.18 = 69.5 gives
  // 70), after the first image at 0. Then 255 twice: the last step and the final image.
  EXPECT_EQ(dlg->Redraws, std::vector<WPARAM>{1});
  EXPECT_TRUE(::IsWindowVisible(window->Handle()));
  EXPECT_FALSE(FormAnimationRunning);
  EXPECT_EQ(Application->ComponentCount(), components) << "the window it made is freed";
  // The first frame's window no longer exists.
  EXPECT_FALSE(::IsWindow(frames.front().Wnd));
}

TEST_F(DialogAnimation, ShowKeepsTheBorderWindowAndEndsEarlyWithoutCache) {
  TBorderStub border(nullptr);
  dlg->BorderForm = &border;
  // Time 0 with target alpha 200.
  AnimateDialogShow(dlg.get(), 0, 200, atFading);
  ASSERT_NE(border.AForm, nullptr);
  // Two frames, the last on the border's window at alpha 200, and one position update.
  EXPECT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames.back().Wnd, border.AForm->Handle());
  EXPECT_EQ(frames.back().Alpha, 200);
  EXPECT_EQ(border.PositionUpdates, 1);
  // The test frees the border window itself.
  delete border.AForm;
  dlg->BorderForm = nullptr;

  frames.clear();
  const int components = Application->ComponentCount();
  struct TNoCache : TDialogDouble {
    using TDialogDouble::TDialogDouble;
    void PaintAll() override {}
  } bare(window->Handle());
  // With no cache bitmap the animation must record no frame and leave no component behind.
  bare.Data.FCacheBmp.reset();
  AnimateDialogShow(&bare, 120, 255, atFading);
  EXPECT_TRUE(frames.empty());
  EXPECT_FALSE(FormAnimationRunning);
  EXPECT_EQ(Application->ComponentCount(), components);
}

TEST_F(DialogAnimation, HideHandsTheBorderWindowOverAndFreesTheBorderForm) {
  dlg->PaintAll();
  auto* border = new TBorderStub(nullptr);
  border->CreateNewForm();
  TacGlowForm* borderWindow = border->AForm;
  dlg->BorderForm = border;
  TsSkinManager manager(nullptr);
  // Hide takes its time and mode from the skin manager's DialogHide effect.
  manager.AnimEffects()->DialogHide->FTime = 60;
  manager.AnimEffects()->DialogHide->FMode = atFading;
  AnimateDialogHide(dlg.get());
  // The border window moves into FormHideTimer and BorderForm is cleared. The frames are 255 and
  // then 204.
  EXPECT_EQ(dlg->BorderForm, nullptr);
  ASSERT_NE(FormHideTimer, nullptr);
  EXPECT_EQ(FormHideTimer->Form, borderWindow);
  EXPECT_EQ(FormHideTimer->ParentWnd, nullptr);
  EXPECT_EQ(Alphas(), (std::vector<Byte>{255, 204}));

  // Without a border form the cover window is taken.
  frames.clear();
  auto* cover = new TacGlowForm(nullptr);
  // Sized like the dialog image, 168 x 124.
  cover->SetBounds(0, 0, 168, 124);
  dlg->CoverForm = cover;
  AnimateDialogHide(dlg.get());
  EXPECT_EQ(dlg->CoverForm, nullptr);
  EXPECT_EQ(FormHideTimer->Form, cover);
  EXPECT_FALSE(FormAnimationRunning);
}

}  // namespace
