// The speed-button handler: it paints the button from its section into the parent's DC, lays
// out the glyph of a strip, draws a button down in its group pressed, gives the button its own
// painting back when the skin is removed, and never touches a button freed before it.
#include "skin/controls/speedbutton_win.h"

#include "painted_fixture.h"
#include "skin/controls/buttonlayout.h"
#include "skin/engine/skincommands.h"
#include "ui/buttons.h"

namespace {

class SpeedButtons : public PaintedControls {
 protected:
  void SetUp() override {
    PaintedControls::SetUp();
    Section(u"SPEEDBUTTON", 0x40A040, 0x000000, 3);
    data = std::make_unique<TsCommonData>(nullptr, true);
    data->WriteSkinManager(manager.get());
  }
  void TearDown() override {
    handler.reset();
    data.reset();
    PaintedControls::TearDown();
  }
  TSpeedButton* AddButton(int left) {
    auto* btn = new TSpeedButton(form.get());
    btn->SetParent(form.get());
    btn->SetBounds(left, 10, 40, 20);
    return btn;
  }
  void Hook(TSpeedButton* btn) {
    data->FOwnerControl = btn;
    handler = std::make_unique<TacSpeedButtonHandler>(btn, u"SPEEDBUTTON", manager.get(),
                                                       data.get());
    data->UpdateIndexes(true);
  }
  // What the button paints into a DC at its origin.
  std::unique_ptr<TBitmap> Painted(TSpeedButton* btn) {
    auto bmp = std::make_unique<TBitmap>();
    bmp->SetPixelFormat(pf32bit);
    bmp->SetSize(btn->Width(), btn->Height());
    btn->Perform(WM_PAINT, reinterpret_cast<WPARAM>(bmp->Canvas()->Handle()), 0);
    return bmp;
  }

  std::unique_ptr<TsCommonData> data;
  std::unique_ptr<TacSpeedButtonHandler> handler;
};

TEST_F(SpeedButtons, AButtonIsPaintedFromItsSection) {
  TSpeedButton* btn = AddButton(10);
  Hook(btn);
  auto shown = Painted(btn);
  EXPECT_EQ(At(*shown, 20, 10), TColor(0x40A040));
}

TEST_F(SpeedButtons, AStripOfFourGlyphsShowsOneAndADownButtonIsPressed) {
  TSpeedButton* btn = AddButton(10);
  TBitmap strip;
  strip.SetPixelFormat(pf24bit);
  strip.SetSize(64, 16);
  btn->SetGlyph(&strip);
  btn->SetNumGlyphs(4);
  btn->SetGroupIndex(1);
  Hook(btn);
  const TRect glyph = handler->ImgRect();
  EXPECT_EQ(glyph.Right - glyph.Left, 16);
  EXPECT_EQ(handler->CurrentState(), 0);
  btn->SetDown(true);
  EXPECT_EQ(handler->CurrentState(), ButtonStatePressed);
  EXPECT_EQ(handler->ImgRect().Left, glyph.Left + 1);
}

TEST_F(SpeedButtons, RemovingTheSkinGivesTheButtonItsOwnPainting) {
  TSpeedButton* btn = AddButton(10);
  Hook(btn);
  btn->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_SKINREMOVED),
               reinterpret_cast<LPARAM>(manager.get()));
  EXPECT_TRUE(handler->Destroyed);
  // The button paints itself: the system's button face, not the section.
  auto shown = Painted(btn);
  EXPECT_NE(At(*shown, 20, 10), TColor(0x40A040));
  EXPECT_EQ(btn->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_ISSKINNED), 0), 0);
}

TEST_F(SpeedButtons, AButtonFreedBeforeItsHandlerIsNeverTouched) {
  TSpeedButton* btn = AddButton(10);
  Hook(btn);
  delete btn;  // no WM_DESTROY reaches the handler
  EXPECT_EQ(handler->Ctrl, nullptr);
  EXPECT_TRUE(handler->Destroyed);
  ::RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  handler.reset();
  // A button that got its WM_DESTROY first lets its handler go too.
  TSpeedButton* other = AddButton(60);
  Hook(other);
  other->Perform(WM_DESTROY, 0, 0);
  EXPECT_EQ(handler->Ctrl, nullptr);
  handler.reset();
  delete other;
}

}  // namespace
