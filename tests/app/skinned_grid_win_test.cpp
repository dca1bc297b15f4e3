// The register's main grid under a skin: it takes the skin's fixed and title colours, a dragged
// thumb moves its rows with it, and when skinning ends every property is as it was.
#include "app/register_windows.h"

#include <memory>

#include "app/unit1_main_window.h"
#include "data/dbgrids.h"
#include "skin/controls/gridwnd_win.h"
#include "skin/engine/commondata.h"
#include "skin/engine/skinmanager.h"

namespace {

// Three hundred pending rows, ids 1000000 to 1000299 held by "HOLDER 0" to "HOLDER 299": enough
// for the grid's vertical bar to show, which the test asserts before dragging its thumb.
std::vector<TCarnetRow> ManyRows() {
  std::vector<TCarnetRow> rows;
  for (int i = 0; i < 300; ++i) rows.push_back(Pending(1000000 + i, u"HOLDER " + IntToStr(i)));
  return rows;
}

// The palette entries the test sets; the grid's fixed colour must become the first and its title
// font colour the second.
constexpr TColor kSkinMain = 0x336699, kSkinLabel = 0x112233;

class SkinnedGrid : public RegisterWindows {
 protected:
  SkinnedGrid() : RegisterWindows(ManyRows()) {}
  // The skin is built by hand instead of loaded: one "EDIT" section for the grid's handler, two
  // palette entries, and the skin data marked active.
  void SetUp() override {
    RegisterWindows::SetUp();
    ShowMainWindow();
    manager = std::make_unique<TsSkinManager>(nullptr);
    manager->AddNewSection(u"EDIT", -1, 0x101010, 0xFFFFFF, 0, 2);
    manager->Palette[pcMainColor] = kSkinMain;
    manager->Palette[pcLabelText] = kSkinLabel;
    manager->CommonSkinData.Active = true;
  }
  // The handler is unhooked while the grid's window still exists, before the base destroys the
  // forms; the Destroyed check skips it when the test has already unhooked it. The manager goes
  // last because the handler was made with it.
  void TearDown() override {
    if (handler && !handler->Destroyed) UnhookScrollHandler(handler->CtrlHandle, true, false, handler);
    handler.reset();
    RegisterWindows::TearDown();
    manager.reset();
  }
  TacGridWnd& Attach(TDBGrid* grid) {
    TacSkinParams params;
    params.Control = grid;
    params.SkinSection = u"EDIT";
    handler = TacMainWnd::Create<TacGridWnd>(grid->Handle(), nullptr, manager.get(), params, true);
    ::RedrawWindow(grid->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW);
    return static_cast<TacGridWnd&>(*handler);
  }

  std::unique_ptr<TsSkinManager> manager;
  std::unique_ptr<TacMainWnd> handler;
};

// Every grid property the skin may change, compared whole through the defaulted == to show
// skinning gave each one back.
struct TGridLook {
  TColor FixedColor, TitleFontColor, Color, FontColor, GradientStart, GradientEnd;
  TGridDrawingStyle DrawingStyle;
  TScrollStyle ScrollBars;
  friend bool operator==(const TGridLook&, const TGridLook&) = default;
};

TGridLook LookOf(const TDBGrid& grid) {
  return {grid.FixedColor(),         grid.TitleFont()->Color(), grid.Color(),        grid.Font()->Color(),
          grid.GradientStartColor(), grid.GradientEndColor(),   grid.DrawingStyle(), grid.ScrollBars()};
}

TEST_F(SkinnedGrid, TheRegisterGridTakesTheSkinFollowsTheThumbAndGetsItsLookBack) {
  TDBGrid* grid = Form1->DBGrid1;
  const TGridLook before = LookOf(*grid);
  TacGridWnd& h = Attach(grid);
  EXPECT_EQ(grid->FixedColor(), kSkinMain);
  EXPECT_EQ(grid->TitleFont()->Color(), kSkinLabel);
  ASSERT_TRUE(h.sBarVert->fScrollVisible);

  // Drag the thumb down: at every step the grid's own bar and its top row are where the thumb is.
  const TRect bar = VertScrollBarRect(h, grid->Handle());
  const int x = (bar.Left + bar.Right) / 2;
  const int arrow = ScrollBarMetric(h.sBarVert.get(), false);
  // The press lands 3 pixels past the top arrow, on the thumb while the grid still shows its first
  // rows.
  POINT client{x, bar.Top + arrow + 3};
  ::SendMessageW(grid->Handle(), WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(client.x, client.y));
  ASSERT_TRUE(h.fThumbTracking);
  int moved = 0;
  // Moves start 13 pixels past the arrow and step 25 pixels until the bottom arrow. `moved` counts
  // the steps whose position has left 0; more than 3 such steps and a top row past 100 show the
  // rows followed the thumb.
  for (int y = bar.Top + arrow + 13; y < bar.Bottom - arrow; y += 25) {
    POINT p{x, y};
    ::ScreenToClient(grid->Handle(), &p);
    ::SendMessageW(grid->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    SCROLLINFO info{sizeof(info), SIF_POS};
    ::GetScrollInfo(grid->Handle(), SB_VERT, &info);
    EXPECT_EQ(info.nPos, h.sBarVert->ScrollInfo.nTrackPos) << y;
    moved += info.nPos > 0 ? 1 : 0;
  }
  ::SendMessageW(grid->Handle(), WM_LBUTTONUP, 0, 0);
  EXPECT_GT(moved, 3);
  EXPECT_GT(grid->TopRow(), 100);

  // After unhooking, each property captured before Attach must be back.
  UnhookScrollHandler(grid->Handle(), true, true, handler);
  EXPECT_EQ(LookOf(*grid), before);
}

}  // namespace
