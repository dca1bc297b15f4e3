// Container handlers: a panel's bevels and border choose its section, Tag 999 hides its caption,
// a group box's frame starts below the top of its caption with the parent's background above
// it (in a dialog it leaves the inside of its frame to the dialog), and a scroll box's client
// area shows its section.
#include "skin/controls/panels_win.h"

#include "painted_fixture.h"
#include "skin/controls/handlerpaint_win.h"
#include "skin/controls/scrollbox_win.h"
#include "ui/extctrls.h"
#include "ui/scrollbox.h"

namespace {

class Containers : public PaintedControls {
 protected:
  void SetUp() override {
    PaintedControls::SetUp();
    Section(u"PANEL", 0xA0A0A0);
    Section(u"PANEL_LOW", 0x808080);
    Section(u"GROUPBOX", 0x60C060);
    Section(u"TRANSPARENT", 0xFFFFFF, 0, 1, 100);
  }
  TPanel* AddPanel(TPanelBevel outer, TPanelBevel inner, TBorderStyle border) {
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(10, 10, 120, 60);
    panel->SetBevelOuter(outer);
    panel->SetBevelInner(inner);
    panel->SetBorderStyle(border);
    return panel;
  }
  static bool Uniform(TBitmap& bmp, TColor color) {
    for (int y = 0; y < bmp.Height(); ++y)
      for (int x = 0; x < bmp.Width(); ++x)
        if (bmp.Canvas()->Pixels(x, y) != color) return false;
    return true;
  }
};

TEST_F(Containers, APanelsBevelsChooseItsSection) {
  const struct {
    TPanelBevel outer, inner;
    TBorderStyle border;
    const char16_t* section;
  } cases[] = {
      {bvLowered, bvRaised, bsNone, u"GROUPBOX"},
      {bvNone, bvNone, bsSingle, u"PANEL_LOW"},
      {bvRaised, bvNone, bsNone, u"PANEL"},
      {bvNone, bvNone, bsNone, u"TRANSPARENT"},
  };
  for (const auto& c : cases) {
    TPanel* panel = AddPanel(c.outer, c.inner, c.border);
    auto& handler = Attach<TacPanelWnd>(panel->Handle(), u"", panel);
    EXPECT_EQ(handler.SkinData->SkinSection(), c.section) << static_cast<int>(c.outer);
  }
}

TEST_F(Containers, APanelTaggedNineHundredNinetyNineShowsNoCaption) {
  TPanel* panel = AddPanel(bvRaised, bvNone, bsNone);
  panel->SetCaption(u"Register");
  auto& handler = Attach<TacPanelWnd>(panel->Handle(), u"", panel);
  ASSERT_TRUE(handler.PrepareCache());
  EXPECT_FALSE(Uniform(*handler.SkinData->FCacheBmp, 0xA0A0A0));
  panel->SetTag(999);
  ASSERT_TRUE(handler.PrepareCache());
  EXPECT_TRUE(Uniform(*handler.SkinData->FCacheBmp, 0xA0A0A0));
}

TEST_F(Containers, AGroupBoxFrameStartsBelowTheTopOfItsCaption) {
  HWND box = Native(L"BUTTON", BS_GROUPBOX, L"Mode", 10, 10, 150, 80);
  auto& handler = Attach<TacGroupBoxWnd>(box);
  RefreshHandlerRects(handler);
  handler.PrepareCache();
  TBitmap& cache = *handler.SkinData->FCacheBmp;
  const TRect caption = handler.CaptionRect();
  EXPECT_EQ(caption.Left, 6);
  // Above the frame and behind the caption: the parent; below: the frame's section.
  EXPECT_EQ(At(cache, 140, 0), ParentColor);
  EXPECT_EQ(At(cache, caption.Left + 1, caption.Bottom / 2 + 1), ParentColor);
  EXPECT_EQ(At(cache, 140, 70), TColor(0x60C060));
}

TEST_F(Containers, ADialogsGroupBoxLeavesTheInsideOfItsFrameToTheDialog) {
  DialogControlsMode = true;
  HWND box = Native(L"BUTTON", BS_GROUPBOX, L"Mode", 10, 10, 150, 80);
  auto& handler = Attach<TacGroupBoxWnd>(box);
  DialogControlsMode = false;
  // A border element 3 pixels wide on each side (its picture does not matter here).
  TsMaskData border;
  border.Width = border.Height = 9;
  border.WL = border.WT = border.WR = border.WB = 3;
  manager->ma.push_back(border);
  handler.SkinData->BorderIndex = static_cast<std::int32_t>(manager->ma.size()) - 1;
  TBitmap printed;
  printed.SetPixelFormat(pf32bit);
  printed.SetSize(150, 80);
  printed.Canvas()->Brush()->SetColor(clFuchsia);
  printed.Canvas()->FillRect(Rect(0, 0, 150, 80));
  ::SendMessageW(box, WM_PRINT, reinterpret_cast<WPARAM>(printed.Canvas()->Handle()), 0);
  EXPECT_EQ(At(printed, 75, 50), clFuchsia);
  EXPECT_NE(At(printed, 1, 50), clFuchsia);
  EXPECT_NE(At(printed, 75, 78), clFuchsia);
}

TEST_F(Containers, AScrollBoxShowsItsSectionInItsClientArea) {
  auto* box = new TScrollBox(form.get());
  box->SetParent(form.get());
  box->SetBounds(10, 10, 100, 80);
  auto& handler = Attach<TacScrollBoxWnd>(box->Handle(), u"", box);
  EXPECT_EQ(handler.SkinData->SkinSection(), u"PANEL_LOW");
  TBitmap client;
  client.SetPixelFormat(pf32bit);
  client.SetSize(96, 76);
  ::SendMessageW(box->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(client.Canvas()->Handle()),
                 0);
  EXPECT_EQ(At(client, 48, 38), TColor(0x808080));
}

}  // namespace
