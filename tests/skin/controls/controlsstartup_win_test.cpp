// The handlers' start-up finds the scroll-bar entry points and fills the engine's routines for
// handlers; shut-down gives both back. A missing entry point is skipped by its users.
#include "skin/controls/controlsstartup_win.h"

#include <gtest/gtest.h>

#include "skin/controls/scrollwnd_win.h"
#include "skin/engine/scrolldata.h"
#include "skin/engine/seam.h"
#include "skin/engine/skinmanager.h"

namespace {

TEST(ControlsStartup, EntryPointsAreFoundAndTheEngineMakesHandlersUntilShutDown) {
  // Start-up fills ScrollEntryPoints, and the engine's flat-bar routine is the very pointer found
  // there.
  StartSkinControls();
  EXPECT_NE(ScrollEntryPoints.GetScrollBarInfo, nullptr);
  EXPECT_NE(ScrollEntryPoints.InitializeFlatSB, nullptr);
  EXPECT_NE(ScrollEntryPoints.UninitializeFlatSB, nullptr);
  EXPECT_EQ(SkinLayerRoutines().InitializeFlatSB, ScrollEntryPoints.InitializeFlatSB);

  HWND wnd = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                               nullptr, nullptr);
  TacSkinParams params;
  // While the controls are started, CreateHandler gives a live handler even for a plain STATIC
  // window with no control or manager.
  TacHandlerBase* handler = SkinLayerRoutines().CreateHandler(wnd, nullptr, nullptr, params, false);
  ASSERT_NE(handler, nullptr);
  EXPECT_TRUE(TacHandlerBase::IsLive(handler));
  // UnhookWindowHandler takes the handler pointer by reference and leaves it null, as the next
  // check shows.
  SkinLayerRoutines().UnhookWindowHandler(wnd, true, handler);
  EXPECT_EQ(handler, nullptr);
  ::DestroyWindow(wnd);

  StopSkinControls();
  // After shut-down the entry points and routines are null, yet CreateHandler can still be called
  // and returns null.
  EXPECT_EQ(ScrollEntryPoints.GetScrollBarInfo, nullptr);
  EXPECT_EQ(SkinLayerRoutines().InitializeFlatSB, nullptr);
  TacHandlerBase* none = SkinLayerRoutines().CreateHandler(nullptr, nullptr, nullptr, params, false);
  EXPECT_EQ(none, nullptr);
}

TEST(ControlsStartup, WithoutGetScrollBarInfoABarIsShownByItsStyle) {
  HWND wnd = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VSCROLL, 0, 0, 50, 50, nullptr,
                               nullptr, nullptr, nullptr);
  StartSkinControls();
  // Cleared after start-up, so the handler is built without GetScrollBarInfo; the window has only
  // WS_VSCROLL, so the vertical bar must show and the horizontal one must not.
  ScrollEntryPoints.GetScrollBarInfo = nullptr;  // an old system
  TacSkinParams params;
  auto handler = TacMainWnd::Create<TacScrollWnd>(wnd, nullptr, nullptr, params, false);
  auto* scroll = dynamic_cast<TacScrollWnd*>(handler.get());
  EXPECT_TRUE(IsScrollBarShown(*scroll->sBarVert));
  EXPECT_FALSE(IsScrollBarShown(*scroll->sBarHorz));
  // The handler is released before StopSkinControls, while start-up's state is still in place.
  handler.reset();
  StopSkinControls();
  ::DestroyWindow(wnd);
}

TEST(ControlsStartup, WithoutTheFlatBarEntryPointsBarHandlersAreStillMadeAndDropped) {
  HWND wnd = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VSCROLL, 0, 0, 50, 50, nullptr,
                               nullptr, nullptr, nullptr);
  StartSkinControls();
  SkinLayerRoutines().InitializeFlatSB = nullptr;  // a system without flat bars
  SkinLayerRoutines().UninitializeFlatSB = nullptr;
  TsSkinManager manager(nullptr);
  manager.AddNewSection(u"EDIT", -1, 0x101010, 0xFFFFFF, 0, 1);
  manager.CommonSkinData.Active = true;
  TsScrollWndData data(nullptr, true);
  data.WriteSkinManager(&manager);
  data.WriteSkinSection(u"EDIT");
  // The section must be found and its index set before SyncScrollHandler makes a handler; setting
  // SkinIndex to -1 then makes the same call drop it.
  data.UpdateIndexes(true);
  std::unique_ptr<TacMainWnd> handler;
  SyncScrollHandler(data, wnd, handler);
  EXPECT_NE(handler, nullptr);
  data.SkinIndex = -1;  // the skin is gone
  SyncScrollHandler(data, wnd, handler);
  EXPECT_EQ(handler, nullptr);
  StopSkinControls();
  ::DestroyWindow(wnd);
}

}  // namespace
