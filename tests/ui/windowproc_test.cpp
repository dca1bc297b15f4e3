// Window procedures: hooks on a control's WindowProc removed in any order, dispatch by message
// number with inherited handlers, and exceptions stopped where a window procedure returns to
// the system.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "ui/application.h"
#include "ui/forms.h"
#include "ui/harness.h"
#include "ui/objinstance.h"
#include "ui/wincontrol.h"

namespace {

// Message numbers at or above WM_APP, the only ones DefaultHandler logs, so system messages sent
// to a control never add entries to Log.
constexpr UINT WM_PING = WM_APP + 1;
constexpr UINT WM_ONLY_DERIVED = WM_APP + 2;
constexpr UINT WM_UNHANDLED = WM_APP + 3;
constexpr UINT WM_THROW = WM_APP + 4;

// Handles WM_PING by logging "base" and setting Result to 7, which Perform returns.
class TBaseControl : public TGraphicControl {
  VELMORA_CLASS(TBaseControl, TGraphicControl)
  VELMORA_MESSAGES(VELMORA_ON(WM_PING, Ping))

 public:
  explicit TBaseControl(TComponent* owner) : TGraphicControl(owner) {}
  std::vector<String> Log;

 protected:
  void DefaultHandler(TMessage& message) override {
    if (message.Msg >= WM_APP) Log.push_back(u"default");
    TGraphicControl::DefaultHandler(message);
  }

 private:
  void Ping(TMessage& message) {
    Log.push_back(u"base");
    message.Result = 7;
  }
};

// Its own WM_PING handler takes precedence over the base one and reaches it through Inherited;
// WM_ONLY_DERIVED has no handler in any ancestor.
class TDerivedControl : public TBaseControl {
  VELMORA_CLASS(TDerivedControl, TBaseControl)
  VELMORA_MESSAGES(VELMORA_ON(WM_PING, Ping), VELMORA_ON(WM_ONLY_DERIVED, OnlyDerived))

 public:
  explicit TDerivedControl(TComponent* owner) : TBaseControl(owner) {}

 private:
  void Ping(TMessage& message) {
    Log.push_back(u"derived");
    // Reaches TBaseControl::Ping, which sets Result to 7, so Perform still returns 7 through the
    // derived handler.
    Inherited(message);
  }
  void OnlyDerived(TMessage& message) {
    Log.push_back(u"only derived");
    Inherited(message);  // no ancestor handles it: the default handler does
  }
};

// A hook that logs its name and passes every message on.
class TLoggingHook : public TObject {
 public:
  // FHook is declared last, so it is initialized after FControl and FName and the hook can only
  // call Proc once both are set.
  TLoggingHook(TBaseControl* control, String name)
      : FControl(control), FName(std::move(name)),
        FHook(std::make_unique<TWindowProcHook>(control, TWndMethod(this, &TLoggingHook::Proc))) {}
  // Destroying the hook unlinks it; the tests expect this to work from any position in the chain,
  // not just the top.
  void Remove() { FHook.reset(); }

 private:
  void Proc(TMessage& message) {
    FControl->Log.push_back(FName);
    FHook->CallPrevious(message);
  }

  TBaseControl* FControl;
  String FName;
  std::unique_ptr<TWindowProcHook> FHook;
};

// Replaces WindowProc by hand, as code that keeps the previous procedure itself does.
class TForeignProc : public TObject {
 public:
  // The current WindowProc is saved before it is replaced, and Restore puts back exactly that
  // saved value, even if it belongs to a hook removed since.
  explicit TForeignProc(TBaseControl* control) : FControl(control), FPrevious(control->WindowProc()) {
    control->SetWindowProc(TWndMethod(this, &TForeignProc::Proc));
  }
  void Restore() { FControl->SetWindowProc(FPrevious); }

 private:
  void Proc(TMessage& message) {
    FControl->Log.push_back(u"foreign");
    FPrevious(message);
  }

  TBaseControl* FControl;
  TWndMethod FPrevious;
};

}  // namespace

TEST(WindowProcTest, DispatchFindsTheMostDerivedHandlerAndItsInheritedChain) {
  TDerivedControl control(nullptr);
  EXPECT_EQ(control.Perform(WM_PING), 7);
  EXPECT_EQ(control.Log, (std::vector<String>{u"derived", u"base"}));

  control.Log.clear();
  control.Perform(WM_ONLY_DERIVED);
  EXPECT_EQ(control.Log, (std::vector<String>{u"only derived", u"default"}));

  control.Log.clear();
  // An unhandled number returns 0 and goes only to DefaultHandler.
  EXPECT_EQ(control.Perform(WM_UNHANDLED), 0);
  EXPECT_EQ(control.Log, (std::vector<String>{u"default"}));
}

TEST(WindowProcTest, HooksRemovedInAnyOrderLeaveTheChainIntact) {
  const std::vector<String> names{u"A", u"B", u"C"};
  // Starts sorted, so next_permutation visits all six removal orders before returning false.
  std::array<int, 3> order{0, 1, 2};
  do {
    TBaseControl control(nullptr);
    const TWndMethod original = control.WindowProc();
    std::vector<std::unique_ptr<TLoggingHook>> hooks;
    // Installed A, B, C, so C runs first. Removing B first, for example, expects "C", "A", "base".
    for (const String& name : names) hooks.push_back(std::make_unique<TLoggingHook>(&control, name));
    std::vector<String> installed = names;
    for (int index : order) {
      hooks[static_cast<size_t>(index)]->Remove();
      std::erase(installed, names[static_cast<size_t>(index)]);
      control.Log.clear();
      EXPECT_EQ(control.Perform(WM_PING), 7);
      // The hooks still in place see the message, the last installed first, then the control.
      std::vector<String> expected(installed.rbegin(), installed.rend());
      expected.push_back(u"base");
      EXPECT_EQ(control.Log, expected) << "removal order " << order[0] << order[1] << order[2];
    }
    // With every hook removed, the control's procedure compares equal to the one it started with.
    EXPECT_TRUE(control.WindowProc() == original);
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST(WindowProcTest, AHookBelowAForeignProcedureStaysAPassThroughWhenRemoved) {
  TBaseControl control(nullptr);
  auto hook = std::make_unique<TLoggingHook>(&control, u"hook");
  TForeignProc foreign(&control);
  // The hook is removed while the foreign procedure above it still holds the hook's method as its
  // previous procedure.
  hook.reset();
  control.Perform(WM_PING);
  EXPECT_EQ(control.Log, (std::vector<String>{u"foreign", u"base"}));

  foreign.Restore();  // puts back the hook's place, which now only passes messages on
  control.Log.clear();
  control.Perform(WM_PING);
  EXPECT_EQ(control.Log, (std::vector<String>{u"base"}));
}

TEST(WindowProcTest, MethodsCompareByObjectAndMember) {
  TBaseControl a(nullptr), b(nullptr);
  // Methods compare equal only when both the object and the member match; a default-constructed
  // method is empty.
  EXPECT_TRUE(TWndMethod(&a, &TControl::WndProc) == a.WindowProc());
  EXPECT_FALSE(TWndMethod(&b, &TControl::WndProc) == a.WindowProc());
  EXPECT_FALSE(static_cast<bool>(TWndMethod()));
}

namespace {

class TThrowingForm : public TForm {
  VELMORA_CLASS(TThrowingForm, TForm)
  VELMORA_MESSAGES(VELMORA_ON(WM_THROW, Throw))

 public:
  explicit TThrowingForm(TComponent* owner) : TForm(owner) {}

 private:
  // The message has no trailing period; the dialog text checked below ends with one.
  void Throw(TMessage&) { throw EConvertError(u"'12a' is not a valid integer value"); }
};

}  // namespace

TEST(WindowProcTest, AnExceptionStopsWhereTheWindowProcedureReturnsToTheSystem) {
  TUiHarness harness;
  Application->SetTitle(u"VELMORA");
  TThrowingForm form(nullptr);
  // The message goes through the real window procedure, which stops the exception, returns 0 and
  // shows one stop dialog titled with the application's title.
  LRESULT result = ::SendMessageW(form.Handle(), WM_THROW, 0, 0);
  EXPECT_EQ(result, 0);
  ASSERT_EQ(harness.Dialogs().size(), 1u);
  EXPECT_EQ(harness.Dialogs()[0].Caption, u"VELMORA");
  EXPECT_EQ(harness.Dialogs()[0].Text, u"'12a' is not a valid integer value.");
  EXPECT_EQ(harness.Dialogs()[0].Flags, static_cast<UINT>(MB_OK | MB_ICONSTOP));
}

TEST(WindowProcTest, AUtilityWindowDeliversToItsMethod) {
  struct TCounter : TObject {
    int Count = 0;
    void Proc(TMessage& message) {
      if (message.Msg == WM_PING) ++Count;
    }
  } counter;
  // SendMessageW reaches Proc at once, while the posted message arrives only when ProcessMessages
  // runs, so the count ends at 2.
  TUtilWindow window(TWndMethod(&counter, &TCounter::Proc));
  ::SendMessageW(window.Handle(), WM_PING, 0, 0);
  ::PostMessageW(window.Handle(), WM_PING, 0, 0);
  Application->ProcessMessages();
  EXPECT_EQ(counter.Count, 2);
}

TEST(WindowProcTest, AWindowOfAnotherProcessIsNeverTakenForAControl) {
  // The desktop window belongs to the desktop's own process; a property on it that happens to
  // carry the library's name must not be read as one of this process's controls.
  HWND desktop = ::GetDesktopWindow();
  DWORD process = 0;
  ::GetWindowThreadProcessId(desktop, &process);
  // The test relies on the desktop window belonging to another process; otherwise it proves
  // nothing.
  ASSERT_NE(process, ::GetCurrentProcessId());
  ASSERT_TRUE(::SetPropW(desktop, L"VelmoraControl", reinterpret_cast<HANDLE>(0x1234)));
  EXPECT_EQ(FindControl(desktop), nullptr);
  ::RemovePropW(desktop, L"VelmoraControl");

  TForm form(nullptr);
  // The control's own window, by contrast, maps back to the form.
  EXPECT_EQ(FindControl(form.Handle()), &form);
}

namespace {

// A native window's own procedure, counting the pings it gets.
int NativePings = 0;
// Counts pings, then leaves every message to the default procedure.
LRESULT CALLBACK NativeCountingProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PING) ++NativePings;
  return ::DefWindowProcW(wnd, msg, wParam, lParam);
}

// Someone else's subclass over a stub, keeping the stub as its previous procedure.
WNDPROC ProcBelowForeignSubclass = nullptr;
// Forwards everything to the stub it replaced, so the stub stays reachable and cannot simply be
// unhooked.
LRESULT CALLBACK ForeignSubclassProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return ::CallWindowProcW(ProcBelowForeignSubclass, wnd, msg, wParam, lParam);
}

}  // namespace

TEST(WindowProcTest, AStubUnderAForeignSubclassPassesThroughAndFreesItselfWithTheWindow) {
  WNDCLASSW c{};
  c.lpfnWndProc = NativeCountingProc;
  c.hInstance = ::GetModuleHandleW(nullptr);
  c.lpszClassName = L"VelmoraPassThroughTest";
  ::RegisterClassW(&c);
  HWND wnd = ::CreateWindowExW(0, c.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               c.hInstance, nullptr);
  ASSERT_NE(wnd, nullptr);
  struct TSwallower : TObject {
    int Count = 0;
    void Proc(TMessage&) { ++Count; }
  } swallower;
  // MakeObjectInstance returns a window procedure that calls swallower.Proc; it is installed
  // first, and the foreign subclass is then placed above it.
  WNDPROC stub = MakeObjectInstance(TWndMethod(&swallower, &TSwallower::Proc));
  ::SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(stub));
  ProcBelowForeignSubclass = stub;
  ::SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ForeignSubclassProc));

  // From here on the stub forwards to NativeCountingProc instead of calling swallower, while the
  // foreign subclass above it keeps calling it.
  PassObjectInstanceThrough(stub, wnd, NativeCountingProc);
  NativePings = 0;
  // Each of the 1000 pings passes through both procedures and reaches the native one, and none
  // reaches swallower.
  for (int i = 0; i < 1000; ++i) ::SendMessageW(wnd, WM_PING, 0, 0);
  EXPECT_EQ(NativePings, 1000);
  EXPECT_EQ(swallower.Count, 0);

  ::DestroyWindow(wnd);
  // The pool hands out the record freed last first: the stub went back at WM_NCDESTROY.
  WNDPROC next = MakeObjectInstance(TWndMethod(&swallower, &TSwallower::Proc));
  EXPECT_EQ(next, stub);
  // Returns the record to the pool, since this stub is never installed on a window that would free
  // it.
  FreeObjectInstance(next);
  ::UnregisterClassW(c.lpszClassName, c.hInstance);
}
