// The pop-up menu window handler under a manager with flat menu sections built in memory: on a
// plain pop-up window it is driven directly (hidden until painted, opacity, frame source, the
// painter's region commands); on a real pop-up with a submenu, opened through the menu loop,
// it follows the pop-ups' lives until the last one closes.
#include "ui/win32.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "skin/engine/commondata.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "skin/windows/menusupport_win.h"
#include "skin/windows/mnuwnd_win.h"
#include "skin/windows/pointer_away_win.h"
#include "skin/windows/skinmenus_win.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/forms.h"
#include "ui/menus.h"

namespace {

// Colour given to both sections; the frame test expects it at the frame's left edge whenever the
// painter's background does not fit the window, so it must differ from the background colour
// below.
constexpr TColor MenuWndSectionColor = 0xC0D0E0;
// Fill colour for the prepared background; reading one frame pixel tells which of the two colours
// drew the frame.
constexpr TColor MenuWndBackgroundColor = 0x2040A0;
// Size of every pop-up made by HookedPopup; the frame test derives its background sizes from it,
// and only width minus 6 at the full height is expected to be used.
constexpr std::int32_t MenuWndWidth = 80;
constexpr std::int32_t MenuWndHeight = 50;

// The class is registered once, through the function-static initialiser, with the default
// procedure, so any skin answer the window gives comes from the handler attached to it later.
ATOM MenuWndTestClass() {
  static const ATOM atom = [] {
    WNDCLASSW c{};
    c.lpfnWndProc = ::DefWindowProcW;
    c.hInstance = ::GetModuleHandleW(nullptr);
    c.lpszClassName = L"VelmoraMenuWndTest";
    return ::RegisterClassW(&c);
  }();
  return atom;
}

// Alpha stays 255 when the window has no layered style, since nothing is read back then.
struct TLayeredState {
  bool Layered = false;
  BYTE Alpha = 255;
};

// The layered attributes are only asked for when the extended style carries WS_EX_LAYERED; the
// colour key and flags are read and dropped.
TLayeredState LayeredStateOf(HWND wnd) {
  TLayeredState s;
  s.Layered = (::GetWindowLongW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
  DWORD flags = 0;
  COLORREF key = 0;
  if (s.Layered) ::GetLayeredWindowAttributes(wnd, &key, &s.Alpha, &flags);
  return s;
}

class MenuWindows : public ::testing::Test {
 protected:
  // The manager must still be the default one before the two menu sections are added; each gets
  // the section colour, no border image and is entered in ConstData.Sections under its kind so
  // menu code looks it up there.
  void SetUp() override {
    manager = std::make_unique<TsSkinManager>(nullptr);
    manager->CommonSkinData.Active = true;
    ASSERT_TRUE(manager->IsDefault());
    for (auto [name, kind] : {std::pair{u"MAINMENU", ssMainMenu}, {u"MENUITEM", ssMenuItem}}) {
      const std::int32_t i = manager->AddNewSection(name, -1, 0, MenuWndSectionColor, 0, 2);
      manager->gd[static_cast<std::size_t>(i)].BorderIndex = -1;
      manager->ConstData.Sections[kind] = i;
    }
    menus()->SetSkinBorderWidth(-1);
    // Set by hand here; the submenu test expects the library to clear it once the last pop-up
    // closes.
    SkinnedMenuActive = true;
  }
  // The window goes before the handlers are freed, and the manager is reset last because menus()
  // and support() read from it.
  void TearDown() override {
    if (wnd != nullptr) ::DestroyWindow(wnd);
    FreeMenuWndHandlers();
    TsSkinableMenus::ReleaseMenuBackgrounds();
    SkinnedMenuActive = false;
    manager.reset();
  }

  TsSkinableMenus* menus() { return static_cast<TsSkinableMenus*>(manager->SkinableMenus()); }
  TacMenuSupport* support() { return static_cast<TacMenuSupport*>(manager->MenuSupport()); }

  // A plain pop-up window standing for a menu window, with a menu handler of its own.
  TacMnuWnd& HookedPopup(bool visible) {
    // Each call replaces wnd and handler, so loops must reset the handler and destroy the window
    // before the next call, as the tests do.
    wnd = ::CreateWindowExW(0, MAKEINTATOM(MenuWndTestClass()), L"",
                            WS_POPUP | (visible ? WS_VISIBLE : 0), 30, 30, MenuWndWidth,
                            MenuWndHeight, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    TacSkinParams params;
    params.SkinSection = u"MAINMENU";
    handler = TacMainWnd::Create<TacMnuWnd>(wnd, nullptr, manager.get(), params, false);
    return static_cast<TacMnuWnd&>(*handler);
  }

  LRESULT Command(std::uint32_t command) {
    return ::SendMessageW(wnd, SM_SKINCMD, SkinCommandWParam(command), 0);
  }

  std::unique_ptr<TsSkinManager> manager;
  HWND wnd = nullptr;
  std::unique_ptr<TacMainWnd> handler;
};

TEST_F(MenuWindows, APopupIsTransparentFromItsShowRequestUntilItsFirstFramePaint) {
  struct TCase {
    Byte AlphaBlend;
    bool LayeredAfterPaint;
  };
  // With 255 the layered style is expected to be gone after the first frame paint; with 200 it
  // stays, at that alpha.
  for (const TCase c : {TCase{255, false}, TCase{200, true}}) {
    SCOPED_TRACE(c.AlphaBlend);
    support()->SetAlphaBlend(c.AlphaBlend);
    TacMnuWnd& h = HookedPopup(false);
    // SWP_NOREDRAW marks a show request that draws nothing, and the handler is expected to leave
    // the window unlayered for it.
    WINDOWPOS quiet{wnd, nullptr, 0, 0, 0, 0,
                    SWP_SHOWWINDOW | SWP_NOREDRAW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER};
    h.ProcessMessage(WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&quiet));
    EXPECT_FALSE(LayeredStateOf(wnd).Layered);  // nothing is shown without a redraw
    WINDOWPOS show = quiet;
    show.flags &= ~static_cast<UINT>(SWP_NOREDRAW);
    // Without SWP_NOREDRAW the same request makes the window layered at alpha 0 and leaves Shown
    // false until the frame is painted.
    h.ProcessMessage(WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&show));
    EXPECT_TRUE(LayeredStateOf(wnd).Layered);
    EXPECT_EQ(LayeredStateOf(wnd).Alpha, 0);
    EXPECT_FALSE(h.Shown);
    // A wParam of 1 asks for the whole frame to be painted, which is what sets Shown.
    h.ProcessMessage(WM_NCPAINT, 1, 0);
    EXPECT_TRUE(h.Shown);
    EXPECT_EQ(LayeredStateOf(wnd).Layered, c.LayeredAfterPaint);
    if (c.LayeredAfterPaint) {
      EXPECT_EQ(LayeredStateOf(wnd).Alpha, c.AlphaBlend);
    }
    // wnd is cleared so TearDown does not destroy the window a second time.
    handler.reset();
    ::DestroyWindow(wnd);
    wnd = nullptr;
  }
}

TEST_F(MenuWindows, TheFrameComesFromThePaintersBackgroundOnlyWhenItFitsTheWindowExactly) {
  struct TCase {
    std::int32_t Width, Height;
    bool FromBackground;
  };
  // PrepareMenuBG takes an item, so the menu holds one.
  TPopupMenu menu(nullptr);
  auto item = std::make_unique<TMenuItem>(nullptr);
  item->SetCaption(u"Item");
  TMenuItem* first = item.get();
  menu.Items()->Add(std::move(item));
  for (const TCase c : {TCase{MenuWndWidth - 6, MenuWndHeight, true},
                        TCase{MenuWndWidth, MenuWndHeight, false},
                        TCase{MenuWndWidth - 6, MenuWndHeight - 1, false}}) {
    // Width and height packed into one trace value: 74 by 50 shows as 74050.
    SCOPED_TRACE(c.Width * 1000 + c.Height);
    TacMnuWnd& h = HookedPopup(true);
    menus()->PrepareMenuBG(first, c.Width, c.Height, wnd);
    // The background is found by the window handle it was prepared for.
    TBitmap* bg = menus()->GetMenuInfo(nullptr, 0, 0, nullptr, wnd).Bmp;
    ASSERT_NE(bg, nullptr);
    bg->Canvas()->Brush()->SetColor(MenuWndBackgroundColor);
    bg->Canvas()->FillRect(TRect{0, 0, c.Width, c.Height});
    ::SetWindowRgn(wnd, nullptr, FALSE);
    h.ProcessMessage(WM_NCPAINT, 1, 0);
    // A window DC covers the frame; x 1 at half the height lies inside its left edge.
    HDC dc = ::GetWindowDC(wnd);
    EXPECT_EQ(static_cast<TColor>(::GetPixel(dc, 1, MenuWndHeight / 2)),
              c.FromBackground ? MenuWndBackgroundColor : MenuWndSectionColor);
    ::ReleaseDC(wnd, dc);
    // Freed each round so the next size is prepared afresh.
    TsSkinableMenus::ReleaseMenuBackgrounds();
    handler.reset();
    ::DestroyWindow(wnd);
    wnd = nullptr;
  }
}

TEST_F(MenuWindows, TheRegionQueryAnswersOneFromAVisibleRegionNoticeUntilTheNextErase) {
  HookedPopup(false);
  // The menu window answers 1 to this query and 0 to a command it does not handle.
  EXPECT_EQ(Command(SKINCMD_ISSKINNED), 1);
  EXPECT_EQ(Command(SKINCMD_GETHANDLER), 0);  // a command the menu window does not know
  Command(14);
  // Command 14 sent while the window is hidden is expected to leave command 8 answering 0.
  EXPECT_EQ(Command(8), 0);  // the notice counts only while the window shows
  ::ShowWindow(wnd, SW_SHOWNOACTIVATE);
  Command(14);
  EXPECT_EQ(Command(8), 1);
  // A second read gives 1 again, so the query itself does not reset the answer.
  EXPECT_EQ(Command(8), 1);
  HDC dc = ::GetDC(wnd);
  // Only the background erase, answered 1, is expected to bring the query back to 0.
  EXPECT_EQ(::SendMessageW(wnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
  ::ReleaseDC(wnd, dc);
  EXPECT_EQ(Command(8), 0);
}

// What the steps of the menu loop saw, read from timers while the pop-ups were open.
struct TMenuLoopProbe {
  HWND Popup = nullptr;
  std::size_t HandlersWithPopup = 0;
  std::size_t HandlersWithSubmenu = 0;
  TLayeredState PopupOpacity;
  std::size_t HandlersAfterSubmenu = 0;
  bool SubmenuHandlerDestroyed = false;
  bool PopupHandlerLive = false;
  bool PopupBackgroundBuiltAgain = false;
  TsSkinableMenus* Menus = nullptr;
};
// The probe outlives each test, so the test resets it before the menu opens.
TMenuLoopProbe& MenuLoopProbe() {
  static TMenuLoopProbe probe;
  return probe;
}

HHOOK MenuWndTestHook = nullptr;
// Each window created on this thread, menu pop-ups included, is handed to SkinMenuWindow at
// creation before the hook chain goes on.
LRESULT CALLBACK SkinMenuWindowsAtCreation(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) SkinMenuWindow(reinterpret_cast<HWND>(wParam));
  return ::CallNextHookEx(MenuWndTestHook, code, wParam, lParam);
}

// Searches MenuWndHandlers for a menu handler of this window; nullptr if there is none.
TacMnuWnd* MenuHandlerOf(HWND wnd) {
  for (const auto& entry : MenuWndHandlers)
    if (auto h = dynamic_cast<TacMnuWnd*>(entry.get()); h != nullptr && h->CtrlHandle == wnd)
      return h;
  return nullptr;
}

// The menu loop takes these from the queue, so each key arrives as a down followed by an up.
void KeyToMenu(WPARAM key) {
  ::PostMessageW(MenuLoopProbe().Popup, WM_KEYDOWN, key, 0);
  ::PostMessageW(MenuLoopProbe().Popup, WM_KEYUP, key, 0);
}

// The timer is killed first so the step runs once; a handler other than the pop-up's that is not
// Destroyed clears the flag, and EndMenu ends the loop so Popup returns.
void CALLBACK AfterSubmenuClosed(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  TMenuLoopProbe& p = MenuLoopProbe();
  p.HandlersAfterSubmenu = MenuWndHandlers.size();
  p.SubmenuHandlerDestroyed = true;
  for (const auto& entry : MenuWndHandlers)
    if (auto h = dynamic_cast<TacMnuWnd*>(entry.get()); h != nullptr && h->CtrlHandle != p.Popup)
      p.SubmenuHandlerDestroyed = p.SubmenuHandlerDestroyed && h->Destroyed;
  const TacMnuWnd* popup = MenuHandlerOf(p.Popup);
  p.PopupHandlerLive = popup != nullptr && !popup->Destroyed;
  p.PopupBackgroundBuiltAgain = p.Menus->GetMenuInfo(nullptr, 0, 0, nullptr, p.Popup).Bmp != nullptr;
  ::EndMenu();
}

// Runs 300 ms after the submenu was asked for; Left then closes it, and the last step follows 300
// ms later.
void CALLBACK WithSubmenuOpen(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  TMenuLoopProbe& p = MenuLoopProbe();
  p.HandlersWithSubmenu = MenuWndHandlers.size();
  KeyToMenu(VK_LEFT);
  ::SetTimer(nullptr, 0, 300, AfterSubmenuClosed);
}

// "#32768" is the system class of menu windows; Down selects "More" and Right opens its submenu.
void CALLBACK WithPopupOpen(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  TMenuLoopProbe& p = MenuLoopProbe();
  p.Popup = ::FindWindowW(L"#32768", nullptr);
  p.HandlersWithPopup = MenuWndHandlers.size();
  p.PopupOpacity = LayeredStateOf(p.Popup);
  KeyToMenu(VK_DOWN);
  KeyToMenu(VK_RIGHT);
  ::SetTimer(nullptr, 0, 300, WithSubmenuOpen);
}

TEST_F(MenuWindows, ClosingASubmenuKeepsTheHandlersAndTheLastPopupFreesThemAll) {
  support()->SetAlphaBlend(200);
  TForm form(nullptr);
  form.SetBounds(10, 10, 200, 150);
  form.Show();
  TPopupMenu menu(nullptr);
  auto sub = std::make_unique<TMenuItem>(nullptr);
  sub->SetCaption(u"More");
  for (const char16_t* caption : {u"Inner one", u"Inner two"}) {
    auto inner = std::make_unique<TMenuItem>(nullptr);
    inner->SetCaption(caption);
    sub->Add(std::move(inner));
  }
  menu.Items()->Add(std::move(sub));
  auto last = std::make_unique<TMenuItem>(nullptr);
  last->SetCaption(u"Last");
  menu.Items()->Add(std::move(last));
  // The hook and window handle are set before Popup so the pop-up windows get skinned.
  menus()->HookPopupMenu(&menu, true);
  menu.SetWindowHandle(form.Handle());
  // Fields left from an earlier test would otherwise pass the checks below.
  MenuLoopProbe() = TMenuLoopProbe{};
  MenuLoopProbe().Menus = menus();
  MenuWndTestHook =
      ::SetWindowsHookExW(WH_CBT, SkinMenuWindowsAtCreation, nullptr, ::GetCurrentThreadId());
  ::SetTimer(nullptr, 0, 400, WithPopupOpen);
  // The pointer away from the pop-up: resting on "More" it would open the submenu by itself.
  MovePointerAway(600, 500);
  // Blocks in the menu loop; the timers run inside it and EndMenu lets it return.
  menu.Popup(40, 40);
  ::UnhookWindowsHookEx(MenuWndTestHook);
  const TMenuLoopProbe& p = MenuLoopProbe();
  ASSERT_NE(p.Popup, nullptr);
  EXPECT_EQ(p.HandlersWithPopup, 1u);
  EXPECT_TRUE(p.PopupOpacity.Layered);
  EXPECT_EQ(p.PopupOpacity.Alpha, 200);
  EXPECT_EQ(p.HandlersWithSubmenu, 2u);
  // The closed submenu's handler is still listed, only marked Destroyed, until the last pop-up
  // closes.
  EXPECT_EQ(p.HandlersAfterSubmenu, 2u);
  EXPECT_TRUE(p.SubmenuHandlerDestroyed);
  EXPECT_TRUE(p.PopupHandlerLive);
  EXPECT_TRUE(p.PopupBackgroundBuiltAgain);
  EXPECT_TRUE(MenuWndHandlers.empty());
  EXPECT_FALSE(SkinnedMenuActive);
}

}  // namespace
