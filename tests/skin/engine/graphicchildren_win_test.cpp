// Graphic children painted through a memory DC over their parent's background: tool-bar
// buttons are left to their bar, a colour answer still shows the parent's frame margins from its
// picture, a speed button being designed paints itself on its canvas, and a child whose place
// lands on the key colour is left out whole.
#include "skin/engine/graphicchildren.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "skin/engine/skincommands.h"
#include "skin/engine/skindispatch.h"
#include "ui/bitmap.h"
#include "ui/buttons.h"
#include "ui/canvas.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/gdi_handles.h"
#include "ui/toolbar.h"

namespace {

constexpr COLORREF Untouched = RGB(255, 255, 255);
constexpr COLORREF AnswerColour = RGB(0, 0, 255);
constexpr COLORREF FramePicture = RGB(255, 0, 0);
constexpr COLORREF Face = RGB(0, 128, 0);
constexpr COLORREF Key = RGB(255, 0, 255);

// A graphic control that paints its face and leaves the key colour at one point of its own.
class TKeyedChild : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  TPoint KeyAt{-1, -1};

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(static_cast<TColor>(Face));
    Canvas()->FillRect(TRect{0, 0, Width(), Height()});
    ::SetPixelV(Canvas()->Handle(), KeyAt.X, KeyAt.Y, Key);
  }
};

// Counts the WM_PAINT messages that reach a control's WindowProc; with Swallow they end there,
// as with a handler that paints the control somewhere else.
class TPaintWatch : public TObject {
 public:
  explicit TPaintWatch(TControl* control) : FHook(control, TWndMethod(this, &TPaintWatch::See)) {}
  int Paints = 0;
  bool Swallow = false;

 private:
  void See(TMessage& message) {
    if (message.Msg == WM_PAINT) {
      ++Paints;
      if (Swallow) return;
    }
    FHook.CallPrevious(message);
  }
  TWindowProcHook FHook;
};

// A parent that answers the background question with a colour, and with its picture and the
// widths of its frame.
class TFramedAnswer : public TObject {
 public:
  TFramedAnswer(TControl* control, TBitmap* picture, TRect margins)
      : FPicture(picture), FMargins(margins), FHook(control, TWndMethod(this, &TFramedAnswer::See)) {}

 private:
  void See(TMessage& message) {
    if (message.Msg == SM_SKINCMD && HIWORD(message.WParam) == SKINCMD_GETBACKGROUND) {
      auto& query = *reinterpret_cast<TacBackgroundQuery*>(message.LParam);
      query.BgType = 1;
      query.Color = static_cast<TColor>(AnswerColour);
      query.Bmp = FPicture;
      query.OffsetX = query.OffsetY = 0;
      query.FillRect = FMargins;
      message.Result = 1;
      return;
    }
    FHook.CallPrevious(message);
  }
  TBitmap* FPicture;
  TRect FMargins;
  TWindowProcHook FHook;
};

class GraphicChildren : public testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(10, 10, 300, 200);
    panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(0, 0, 200, 100);
    panel->SetColor(static_cast<TColor>(AnswerColour));
    panel->HandleNeeded();
    target = std::make_unique<TBitmap>();
    target->SetPixelFormat(pf32bit);
    target->SetSize(200, 100);
    target->Canvas()->Brush()->SetColor(static_cast<TColor>(Untouched));
    target->Canvas()->FillRect(TRect{0, 0, 200, 100});
  }
  void Paint() { PaintGraphicChildren(target->Canvas()->Handle(), panel, false, TPoint{0, 0}); }
  COLORREF At(int x, int y) { return ::GetPixel(target->Canvas()->Handle(), x, y); }

  std::unique_ptr<TForm> form;
  TPanel* panel = nullptr;
  std::unique_ptr<TBitmap> target;
};

TEST_F(GraphicChildren, ToolBarButtonsAreLeftToTheirBarButSeparatorsPaint) {
  for (auto [style, painted] : {std::tuple{tbsButton, false}, std::tuple{tbsCheck, false},
                                std::tuple{tbsDropDown, false}, std::tuple{tbsSeparator, true},
                                std::tuple{tbsDivider, true}}) {
    SCOPED_TRACE(static_cast<int>(style));
    auto button = std::make_unique<TToolButton>(nullptr);
    button->SetParent(panel);
    button->SetStyle(style);
    button->SetBounds(10, 10, 23, 22);
    TPaintWatch watch(button.get());
    Paint();
    EXPECT_EQ(watch.Paints, painted ? 1 : 0);
    button->SetParent(nullptr);
  }
}

TEST_F(GraphicChildren, AColourAnswerShowsTheFrameMarginsFromThePicture) {
  auto picture = std::make_unique<TBitmap>();
  picture->SetPixelFormat(pf32bit);
  picture->SetSize(200, 100);
  picture->Canvas()->Brush()->SetColor(static_cast<TColor>(FramePicture));
  picture->Canvas()->FillRect(TRect{0, 0, 200, 100});
  TFramedAnswer answer(panel, picture.get(), TRect{4, 5, 6, 7});
  // Transparent labels without text leave exactly what was put behind them.
  auto corner = new TLabel(form.get());
  corner->SetParent(panel);
  corner->SetBounds(0, 0, 20, 20);
  auto opposite = new TLabel(form.get());
  opposite->SetParent(panel);
  opposite->SetBounds(180, 80, 20, 20);
  for (TLabel* label : {corner, opposite}) {
    label->SetAutoSize(false);
    label->SetCaption(u"");
    label->SetTransparent(true);
  }
  Paint();
  EXPECT_EQ(At(3, 10), FramePicture) << "left margin";
  EXPECT_EQ(At(10, 4), FramePicture) << "top margin";
  EXPECT_EQ(At(4, 5), AnswerColour) << "inside the frame";
  EXPECT_EQ(At(193, 85), AnswerColour);
  EXPECT_EQ(At(194, 85), FramePicture) << "right margin";
  EXPECT_EQ(At(185, 93), FramePicture) << "bottom margin";
  EXPECT_EQ(At(100, 50), Untouched) << "no child there";
}

TEST_F(GraphicChildren, ASpeedButtonBeingDesignedPaintsOnItsCanvas) {
  for (bool designing : {false, true}) {
    SCOPED_TRACE(designing);
    auto button = std::make_unique<TSpeedButton>(nullptr);
    button->SetParent(panel);
    button->SetBounds(30, 30, 40, 30);
    button->SetDesigning(designing);
    TPaintWatch watch(button.get());
    watch.Swallow = true;
    target->Canvas()->FillRect(TRect{0, 0, 200, 100});
    Paint();
    EXPECT_EQ(watch.Paints, designing ? 0 : 1);
    EXPECT_EQ(At(50, 45) != AnswerColour, designing) << "its face covers the background";
    button->SetParent(nullptr);
  }
}

// Whether a child goes to the target is read once, at its place moved by the offset in the
// memory picture: there the key colour leaves the child out whole; elsewhere it goes in whole,
// its own key pixels too.
TEST_F(GraphicChildren, AChildWhosePlaceLandsOnTheKeyColourIsLeftOutWhole) {
  struct Case {
    const char* name;
    TPoint keyAt;   // in the child, which lies at (20, 20, 50, 40)
    TPoint offset;
    bool copied;
  };
  for (const Case& c : {Case{"no key colour", {-1, -1}, {0, 0}, true},
                        Case{"key at its top-left", {0, 0}, {0, 0}, false},
                        Case{"key inside", {10, 5}, {0, 0}, true},
                        Case{"key where the moved place lands", {5, 3}, {5, 3}, false},
                        Case{"key at its top-left, moved away", {0, 0}, {5, 3}, true}}) {
    SCOPED_TRACE(c.name);
    auto child = std::make_unique<TKeyedChild>(nullptr);
    child->SetParent(panel);
    child->SetBounds(20, 20, 30, 20);
    child->KeyAt = c.keyAt;
    target->Canvas()->FillRect(TRect{0, 0, 200, 100});
    PaintGraphicChildren(target->Canvas()->Handle(), panel, false, c.offset);
    const int left = 20 + c.offset.X, top = 20 + c.offset.Y;
    EXPECT_EQ(At(left + 1, top + 1), c.copied ? Face : Untouched);
    EXPECT_EQ(At(left + 29, top + 19), c.copied ? Face : Untouched) << "its far corner";
    EXPECT_EQ(At(left + 30, top + 20), Untouched) << "beyond it";
    if (c.copied && c.keyAt.X >= 0) {
      EXPECT_EQ(At(left + c.keyAt.X, top + c.keyAt.Y), Key) << "its own key pixel goes in with it";
    }
    child->SetParent(nullptr);
  }
}

}  // namespace
