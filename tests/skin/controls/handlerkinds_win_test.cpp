// Each control kind's window gets the handler class the kind table names for it.
#include "skin/controls/handlerkinds_win.h"

#include <commctrl.h>

#include <functional>

#include "skin/controls/controlkinds.h"
#include "skin/controls/scrollwnd_win.h"
#include "ui/extctrls.h"
#include "ui/grids.h"
#include "ui/pagecontrol.h"
#include "ui/scrollbar.h"
#include "ui/scrollbox.h"
#include "ui/statusbar.h"
#include "ui/toolbar.h"
#include "painted_fixture.h"

namespace {

using HandlerKinds = PaintedControls;

TEST_F(HandlerKinds, EachKindsWindowGetsTheHandlerClassTheTableNames) {
  // A linear search over the kind table that returns ThirdPartyKindCount when no name matches. The
  // ASSERT_LT below reports that case.
  auto kindOf = [](StringView name) {
    std::int32_t kind = 0;
    while (kind < ThirdPartyKindCount && ControlKinds[static_cast<std::size_t>(kind)].Name != name) ++kind;
    return kind;
  };
  // Windows are built lazily, so each one exists only while its case runs.
  struct Case {
    const char16_t* kind;
    std::function<HWND()> window;
  };
  // Parents and sizes a class-library control, then returns its handle.
  auto control = [this](TWinControl* c) {
    c->SetParent(form.get());
    c->SetBounds(10, 10, 100, 60);
    return c->Handle();
  };
  // Several kinds reuse a plain window of another class, such as BitBtn and Button, or wwEdit and
  // ComboBox. Only the handler class chosen by kind is checked, not the window's real type.
  const Case cases[] = {
      {u"Edit", [&] { return Native(L"EDIT", 0, L"", 10, 10, 100, 24); }},
      {u"Button", [&] { return Native(L"BUTTON", BS_PUSHBUTTON, L"b", 10, 10, 80, 24); }},
      {u"BitBtn", [&] { return Native(L"BUTTON", BS_PUSHBUTTON, L"b", 10, 10, 80, 24); }},
      {u"CheckBox", [&] { return Native(L"BUTTON", BS_AUTOCHECKBOX, L"c", 10, 10, 80, 24); }},
      {u"ComboBox", [&] { return Native(L"COMBOBOX", CBS_DROPDOWN, L"", 10, 10, 100, 120); }},
      {u"Grid", [&] { return control(new TCustomGrid(form.get())); }},
      {u"GroupBox", [&] { return Native(L"BUTTON", BS_GROUPBOX, L"g", 10, 10, 100, 60); }},
      {u"ListView", [&] { return Native(L"SysListView32", LVS_REPORT, L"", 10, 10, 100, 60); }},
      {u"Panel", [&] { return control(new TPanel(form.get())); }},
      {u"TreeView", [&] { return Native(L"SysTreeView32", 0, L"", 10, 10, 100, 60); }},
      {u"wwEdit", [&] { return Native(L"COMBOBOX", CBS_DROPDOWN, L"", 10, 10, 100, 120); }},
      {u"GridEh", [&] { return control(new TCustomGrid(form.get())); }},
      {u"VirtualTree", [&] { return Native(L"STATIC", 0, L"", 10, 10, 100, 60); }},
      {u"PageControl", [&] { return control(new TPageControl(form.get())); }},
      {u"TabControl", [&] { return Native(WC_TABCONTROLW, 0, L"", 10, 10, 100, 60); }},
      {u"ToolBar", [&] { return control(new TToolBar(form.get())); }},
      {u"StatusBar", [&] { return control(new TStatusBar(form.get())); }},
      {u"ScrollControl", [&] { return control(new TScrollBox(form.get())); }},
      {u"UpDownBtn", [&] { return Native(UPDOWN_CLASSW, 0, L"", 10, 10, 17, 23); }},
      {u"ScrollBar", [&] { return control(new TScrollBar(form.get())); }},
      {u"StaticText", [&] { return Native(L"STATIC", SS_LEFT, L"s", 10, 10, 80, 20); }},
      {u"NativePaint", [&] { return Native(L"STATIC", SS_LEFT, L"s", 10, 10, 80, 20); }},
  };
  for (const Case& c : cases) {
    const std::int32_t kind = kindOf(c.kind);
    ASSERT_LT(kind, ThirdPartyKindCount) << StringToUtf8(c.kind);
    const TacHandlerClass make = HandlerClassOfKind(kind);
    ASSERT_NE(make, nullptr) << StringToUtf8(c.kind);
    const HWND wnd = c.window();
    TacSkinParams params;
    // Default skin params are used, since only the handler's class name is compared.
    std::unique_ptr<TacMainWnd> handler = make(wnd, nullptr, manager.get(), params, false);
    EXPECT_EQ(handler->ClassName(), ControlKinds[static_cast<std::size_t>(kind)].HandlerClass)
        << StringToUtf8(c.kind);
    // Scroll handlers are unhooked before they are destroyed, as the grid fixture also does.
    if (dynamic_cast<TacScrollWnd*>(handler.get()) != nullptr)
      UnhookScrollHandler(wnd, true, false, handler);
    handler.reset();
    ::ShowWindow(wnd, SW_HIDE);
  }
  // Speed buttons have no window; there is no kind before the first or after the last.
  EXPECT_EQ(HandlerClassOfKind(kindOf(u"SpeedButton")), nullptr);
  // Both out-of-range kinds, one below the first and one past the last, must give no handler
  // class.
  EXPECT_EQ(HandlerClassOfKind(-1), nullptr);
  EXPECT_EQ(HandlerClassOfKind(ThirdPartyKindCount), nullptr);
}

}  // namespace
