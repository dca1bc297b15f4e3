// The grid handler on a class-library grid: the published colours follow the skin and come
// back exactly, a dragged thumb moves the grid's own position at once, and the end of skinning
// gives the grid the system's bars again.
#include "skin/controls/gridwnd_win.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "base/colors.h"
#include "skin/engine/commondata.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "ui/forms.h"

namespace {

// A data-aware grid as far as the handler can tell: it publishes DataSource and a title font,
// and shows 300 rows ten at a time.
class TSkinTestGrid : public TCustomGrid {
  // DataSource always returns nullptr. Only its being published matters to the handler here.
  VELMORA_CLASS(TSkinTestGrid, TCustomGrid)

 public:
  explicit TSkinTestGrid(TComponent* owner) : TCustomGrid(owner), FTitleFont(std::make_unique<TFont>()) {}
  TObject* DataSource() const { return nullptr; }
  TFont* TitleFont() const { return FTitleFont.get(); }
  static void Published(TPublished<TSkinTestGrid>& p) {
    p.Property(u"DataSource", &TSkinTestGrid::DataSource, nullptr);
    p.Property(u"TitleFont", &TSkinTestGrid::TitleFont, nullptr);
  }

 protected:
  // Sets the vertical range to 0..299 with a page of 10. The highest reachable position is then
  // 299 - 10 + 1 = 290, the largest value the tracking test uses.
  void CreateWindowExtras() override {
    TCustomGrid::CreateWindowExtras();
    SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 299, 10, 0, 0};
    ::SetScrollInfo(Handle(), SB_VERT, &info, FALSE);
  }

 private:
  std::unique_ptr<TFont> FTitleFont;
};

// The grid of another library that moves only when told the thumb's final position; it
// records the scroll codes it is sent.
class TwwDBGrid : public TSkinTestGrid {
  // Records every WM_VSCROLL before the base class handles it, so the test sees the exact order of
  // codes the handler sends.
  VELMORA_CLASS(TwwDBGrid, TSkinTestGrid)

 public:
  explicit TwwDBGrid(TComponent* owner) : TSkinTestGrid(owner) {}
  std::vector<std::pair<int, int>> Scrolls;  // code, position

 protected:
  void WndProc(TMessage& message) override {
    // The low word holds the scroll code and the high word the position.
    if (message.Msg == WM_VSCROLL) Scrolls.emplace_back(LOWORD(message.WParam), HIWORD(message.WParam));
    TSkinTestGrid::WndProc(message);
  }
};

class GridHandlers : public testing::Test {
 protected:
  void SetUp() override {
    manager = std::make_unique<TsSkinManager>(nullptr);
    // The EDIT section the handler is attached with. The palette entries below are the values the
    // colour test expects on the grid.
    manager->AddNewSection(u"EDIT", -1, 0x101010, 0xFFFFFF, 0, 2);
    manager->Palette[pcMainColor] = 0x336699;
    manager->Palette[pcLabelText] = 0x112233;
    manager->Palette[pcEditBG] = 0xF0F0F0;
    manager->CommonSkinData.Active = true;
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(10, 10, 400, 300);
    form->Show();
    grid = new TSkinTestGrid(form.get());
    grid->SetParent(form.get());
    grid->SetBounds(10, 10, 300, 200);
    // A non-default title font colour and drawing style let the test see both changed by skinning
    // and then restored.
    grid->TitleFont()->SetColor(clBlue);
    grid->SetDrawingStyle(gdsThemed);
  }
  void TearDown() override {
    // Unhooks a still-live handler before the form and its grid are destroyed. The resets that
    // follow run in that same order: handler, form, manager.
    if (handler && !handler->Destroyed) UnhookScrollHandler(handler->CtrlHandle, true, false, handler);
    handler.reset();
    form.reset();
    manager.reset();
  }
  TacGridWnd& Attach() {
    TacSkinParams params;
    params.Control = grid;
    params.SkinSection = u"EDIT";
    // Assigning to handler destroys any earlier handler. The scroll-bar test relies on this when
    // it attaches twice.
    handler = TacMainWnd::Create<TacGridWnd>(grid->Handle(), nullptr, manager.get(), params, true);
    ::RedrawWindow(grid->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW);
    return static_cast<TacGridWnd&>(*handler);
  }

  std::unique_ptr<TsSkinManager> manager;
  std::unique_ptr<TForm> form;
  std::unique_ptr<TacMainWnd> handler;
  TSkinTestGrid* grid = nullptr;
};

TEST_F(GridHandlers, TheGridTakesTheSkinsColoursAndGetsItsOwnBackExactly) {
  // The colour is read before attaching, because the test expects the same value once the handler
  // is unhooked.
  const TColor color = grid->Color();
  Attach();
  EXPECT_EQ(grid->FixedColor(), 0x336699u);
  EXPECT_EQ(grid->TitleFont()->Color(), 0x112233u);
  EXPECT_EQ(grid->DrawingStyle(), gdsGradient);
  EXPECT_EQ(grid->GradientEndColor(), 0x336699u);
  // Unhooking with restore enabled is what puts the grid's own colours and style back.
  UnhookScrollHandler(grid->Handle(), true, false, handler);
  EXPECT_EQ(grid->FixedColor(), clBtnFace);
  EXPECT_EQ(grid->TitleFont()->Color(), clBlue);
  EXPECT_EQ(grid->DrawingStyle(), gdsThemed);
  EXPECT_EQ(grid->GradientStartColor(), clWhite);
  EXPECT_EQ(grid->GradientEndColor(), clBtnFace);
  EXPECT_EQ(grid->Color(), color);
}

TEST_F(GridHandlers, ATrackedThumbIsTheGridsOwnPositionAtOnce) {
  TacGridWnd& h = Attach();
  ASSERT_TRUE(h.sBarVert->fScrollVisible);
  // For each value, the tracked position is set on the skinned bar and SB_THUMBTRACK is sent. The
  // grid's own position must already equal it when the message returns.
  for (int tracked : {120, 7, 290}) {
    h.sBarVert->ScrollInfo.nTrackPos = tracked;
    ::SendMessageW(grid->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, tracked), 0);
    SCROLLINFO info{sizeof(info), SIF_POS};
    ::GetScrollInfo(grid->Handle(), SB_VERT, &info);
    EXPECT_EQ(info.nPos, tracked);
  }
}

TEST_F(GridHandlers, TheEndOfADragFirstTellsThatOtherLibrarysGridTheThumbsPosition) {
  // Replaces the fixture's grid with the recording one. Deleting the old grid and reassigning the
  // pointer makes Attach and TearDown use the new grid.
  auto* other = new TwwDBGrid(form.get());
  other->SetParent(form.get());
  other->SetBounds(10, 10, 300, 200);
  delete grid;
  grid = other;
  TacGridWnd& h = Attach();
  h.sBarVert->ScrollInfo.nTrackPos = 42;
  // Clears any scroll messages recorded while attaching, so only the end of the drag is checked.
  other->Scrolls.clear();
  ::SendMessageW(other->Handle(), WM_VSCROLL, SB_ENDSCROLL, 0);
  // Expected: SB_THUMBPOSITION carrying the tracked 42 arrives first, then the original
  // SB_ENDSCROLL.
  EXPECT_EQ(other->Scrolls, (std::vector<std::pair<int, int>>{{SB_THUMBPOSITION, 42}, {SB_ENDSCROLL, 0}}));
}

TEST_F(GridHandlers, WhenSkinningEndsTheGridGetsTheSystemsBarsAgain) {
  Attach();
  // The scroll bars are changed while a handler is attached. The second Attach replaces the first
  // handler.
  grid->SetScrollBars(ssVertical);
  Attach();
  ::SendMessageW(grid->Handle(), SM_SKINCMD, SkinCommandWParam(SKINCMD_SKINREMOVED),
                 reinterpret_cast<LPARAM>(manager.get()));
  EXPECT_EQ(grid->ScrollBars(), ssVertical);
  const LONG_PTR style = ::GetWindowLongPtrW(grid->Handle(), GWL_STYLE);
  // After the skin is removed, the window style must show the vertical bar only, matching
  // ssVertical.
  EXPECT_NE(style & WS_VSCROLL, 0);
  EXPECT_EQ(style & WS_HSCROLL, 0);
}

}  // namespace
