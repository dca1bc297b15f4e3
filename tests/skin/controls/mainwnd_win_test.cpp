// Window handlers on native windows and class-library controls: how they hook and give the
// window back (also under a later subclass and during the adapter's teardown), that every
// message they do not finish reaches the previous procedure exactly once, and their answers to
// the library commands.
#include "skin/controls/mainwnd_win.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "skin/controls/handlercache_win.h"
#include "skin/engine/commondata.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

namespace {

// The procedure of the native test windows: counts every message it gets.
std::map<UINT, int> NativeMessages;
LRESULT CALLBACK RecordingProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ++NativeMessages[msg];
  // 77 tells a command passed on to this procedure apart from one the handler answered itself.
  if (msg == SM_SKINCMD) return 77;
  return ::DefWindowProcW(wnd, msg, wParam, lParam);
}

// Someone else's subclass installed after the handler.
WNDPROC BelowLaterSubclass = nullptr;
LRESULT CALLBACK LaterSubclassProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return ::CallWindowProcW(BelowLaterSubclass, wnd, msg, wParam, lParam);
}

HWND MakeNativeWindow() {
  // Registers the class once per process; later calls reuse the atom.
  static const ATOM windowClass = [] {
    WNDCLASSW c{};
    c.lpfnWndProc = RecordingProc;
    c.hInstance = ::GetModuleHandleW(nullptr);
    c.lpszClassName = L"VelmoraHandlerTest";
    return ::RegisterClassW(&c);
  }();
  return ::CreateWindowExW(0, MAKEINTATOM(windowClass), L"start", WS_OVERLAPPEDWINDOW, 0, 0,
                           200, 100, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

WNDPROC ProcOf(HWND wnd) {
  return reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(wnd, GWLP_WNDPROC));
}

// A default manager with an active skin of one EDIT section.
class Handlers : public testing::Test {
 protected:
  void SetUp() override {
    manager = std::make_unique<TsSkinManager>(nullptr);
    // The default manager is required; edit keeps the index that SETSECTION is later expected to
    // set.
    ASSERT_TRUE(manager->IsDefault());
    edit = manager->AddNewSection(u"EDIT", -1, 0x000020, 0x202020, 0, 3);
    manager->CommonSkinData.Active = true;
    NativeMessages.clear();
  }
  void TearDown() override {
    // Restores the layer routines, which one test replaces, so that change does not reach later
    // tests.
    SkinLayerRoutines() = DefaultSkinLayerRoutines();
    manager.reset();
  }

  std::unique_ptr<TacMainWnd> Attach(HWND wnd, TControl* control = nullptr) {
    TacSkinParams params;
    params.Control = control;
    params.SkinSection = u"EDIT";
    return TacMainWnd::Create<TacMainWnd>(wnd, nullptr, manager.get(), params, false);
  }

  LRESULT Command(HWND wnd, std::uint32_t command, LPARAM lParam) {
    return ::SendMessageW(wnd, SM_SKINCMD, SkinCommandWParam(command), lParam);
  }

  std::unique_ptr<TsSkinManager> manager;
  std::int32_t edit = -1;
};

// A native window gets NewWndProcInstance as its procedure, and RecordingProc becomes OldProc. A
// control keeps its procedure, and the handler chains into WindowProc instead. Unhooking with
// false restores both and marks the handler Destroyed but leaves the object alive. Unhooking with
// true frees it and nulls the pointer.
TEST_F(Handlers, ANativeWindowIsSubclassedAndAControlIsChained) {
  HWND wnd = MakeNativeWindow();
  auto handler = Attach(wnd);
  EXPECT_EQ(ProcOf(wnd), handler->NewWndProcInstance);
  EXPECT_EQ(handler->OldProc, RecordingProc);
  UnhookWindowHandler(wnd, false, false, handler);
  EXPECT_TRUE(handler->Destroyed);
  EXPECT_EQ(ProcOf(wnd), RecordingProc);
  handler.reset();
  ::DestroyWindow(wnd);

  TForm form(nullptr);
  auto* control = new TEdit(&form);
  control->SetParent(&form);
  const WNDPROC before = ProcOf(control->Handle());
  const TWndMethod chainBefore = control->WindowProc();
  auto chained = Attach(control->Handle(), control);
  EXPECT_EQ(ProcOf(control->Handle()), before);
  EXPECT_FALSE(control->WindowProc() == chainBefore);
  // Library messages delivered past the chain reach the handler through the skin data.
  EXPECT_EQ(DeliverWindowMessage(control->Handle(), SM_SKINCMD,
                                 SkinCommandWParam(SKINCMD_GETHANDLER), 0),
            reinterpret_cast<LRESULT>(static_cast<TacHandlerBase*>(chained.get())));
  UnhookWindowHandler(control->Handle(), false, false, chained);
  EXPECT_TRUE(chained->Destroyed);
  EXPECT_TRUE(control->WindowProc() == chainBefore);
  EXPECT_TRUE(chained->SkinData->WndProc == chainBefore);
  EXPECT_EQ(ProcOf(control->Handle()), before);
  UnhookWindowHandler(control->Handle(), true, false, chained);
  EXPECT_EQ(chained, nullptr);
}

// Under a later subclass, unhooking cannot restore the procedure without dropping that subclass.
// The handler stays attached, not Destroyed, and still answers ISSKINNED. Once freed, its stub
// still passes each of 1000 messages to RecordingProc exactly once, also after the subclass
// removes itself. WM_NCDESTROY arrives once.
TEST_F(Handlers, UnderALaterSubclassTheChainStaysAndTheFreedHandlerPassesThrough) {
  HWND wnd = MakeNativeWindow();
  auto handler = Attach(wnd);
  BelowLaterSubclass = ProcOf(wnd);
  ::SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(LaterSubclassProc));

  UnhookWindowHandler(wnd, false, false, handler);
  EXPECT_FALSE(handler->Destroyed);
  EXPECT_EQ(ProcOf(wnd), LaterSubclassProc);
  EXPECT_EQ(Command(wnd, SKINCMD_ISSKINNED, 0), 1) << "still attached";

  handler.reset();
  NativeMessages.clear();
  for (int i = 0; i < 1000; ++i) ::SendMessageW(wnd, WM_APP + 5, 0, 0);
  EXPECT_EQ(NativeMessages[WM_APP + 5], 1000);
  // The later subclass unhooks itself and puts the stub back: it still passes through.
  ::SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BelowLaterSubclass));
  ::SendMessageW(wnd, WM_APP + 5, 0, 0);
  EXPECT_EQ(NativeMessages[WM_APP + 5], 1001);
  ::DestroyWindow(wnd);
  EXPECT_EQ(NativeMessages[WM_NCDESTROY], 1);
}

// With RemovingAdapterItems reporting true, freeing the handler still restores the control's
// WindowProc, and WM_SETTEXT then works through the original chain.
TEST_F(Handlers, AHandlerFreedInTheAdaptersTeardownTakesItsHookOffTheControl) {
  TForm form(nullptr);
  auto* control = new TEdit(&form);
  control->SetParent(&form);
  const TWndMethod chainBefore = control->WindowProc();
  auto handler = Attach(control->Handle(), control);
  SkinLayerRoutines().RemovingAdapterItems = [] { return true; };
  handler.reset();
  EXPECT_TRUE(control->WindowProc() == chainBefore);
  control->Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"lives on"));
  EXPECT_EQ(control->Text(), u"lives on");
}

TEST_F(Handlers, EveryMessageNotFinishedReachesThePreviousProcedureOnce) {
  HWND wnd = MakeNativeWindow();
  auto handler = Attach(wnd);
  // Messages the handler does not finish; each must arrive at RecordingProc exactly once, neither
  // dropped nor doubled.
  const UINT passed[] = {WM_SIZE,      WM_MOUSEMOVE, WM_CONTEXTMENU, WM_KEYDOWN,
                         WM_APP + 9,   WM_NCHITTEST, WM_ERASEBKGND,  WM_GETTEXTLENGTH};
  NativeMessages.clear();
  for (UINT msg : passed) ::SendMessageW(wnd, msg, 0, 0);
  for (UINT msg : passed) EXPECT_EQ(NativeMessages[msg], 1) << std::hex << msg;
  // A command the handler passes on untouched: SKINREFRESH of another manager.
  NativeMessages.clear();
  EXPECT_EQ(Command(wnd, SKINCMD_SKINREFRESH, 1234), 77);
  EXPECT_EQ(NativeMessages[SM_SKINCMD], 1);

  ::SendMessageW(wnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"renamed"));
  // WM_SETTEXT passes through once, and the handler also updates its Caption.
  EXPECT_EQ(NativeMessages[WM_SETTEXT], 1);
  EXPECT_EQ(handler->Caption, u"renamed");
  ::SendMessageW(wnd, WM_UPDATEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
  // A UI-state message that hides focus is finished by the handler and never passes on.
  EXPECT_EQ(NativeMessages[WM_UPDATEUISTATE], 0);
  handler.reset();
  ::DestroyWindow(wnd);
}

TEST_F(Handlers, LibraryCommandsAreAnsweredByTheHandler) {
  HWND wnd = MakeNativeWindow();
  auto handler = Attach(wnd);
  NativeMessages.clear();
  EXPECT_EQ(Command(wnd, SKINCMD_ISSKINNED, 0), 1);
  EXPECT_EQ(Command(wnd, SKINCMD_GETHANDLER, 0),
            reinterpret_cast<LRESULT>(static_cast<TacHandlerBase*>(handler.get())));
  EXPECT_EQ(Command(wnd, SKINCMD_GETSKINDATA, 0), reinterpret_cast<LRESULT>(handler->SkinData));
  // SETSECTION with a null lParam fails with 0; with a pointer to a section name it returns 1 and
  // sets SkinIndex to that section.
  EXPECT_EQ(Command(wnd, SKINCMD_SETSECTION, 0), 0);
  const String section = u"EDIT";
  EXPECT_EQ(Command(wnd, SKINCMD_SETSECTION, reinterpret_cast<LPARAM>(&section)), 1);
  EXPECT_EQ(handler->SkinData->SkinSection(), u"EDIT");
  EXPECT_EQ(handler->SkinData->SkinIndex, edit);
  // None of these commands reached RecordingProc.
  EXPECT_EQ(NativeMessages[SM_SKINCMD], 0);
  EXPECT_TRUE(IsWindowSkinned(wnd));

  // An inactive manager: the handler is a transparent filter.
  manager->SetActive(false);
  NativeMessages.clear();
  EXPECT_EQ(Command(wnd, SKINCMD_ISSKINNED, 0), 77);
  EXPECT_EQ(NativeMessages[SM_SKINCMD], 1);
  ::SendMessageW(wnd, WM_UPDATEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
  EXPECT_EQ(NativeMessages[WM_UPDATEUISTATE], 0) << "a first treatment still applies";
  handler.reset();
  ::DestroyWindow(wnd);
}

// Destruction passes WM_DESTROY and WM_NCDESTROY on once each and marks the handler Destroyed; the
// object stays alive until reset.
TEST_F(Handlers, DestroyingTheWindowDetachesTheHandlerWithoutFreeingIt) {
  HWND wnd = MakeNativeWindow();
  auto handler = Attach(wnd);
  ::DestroyWindow(wnd);
  EXPECT_EQ(NativeMessages[WM_DESTROY], 1);
  EXPECT_EQ(NativeMessages[WM_NCDESTROY], 1);
  EXPECT_TRUE(handler->Destroyed);
  handler.reset();
}

TEST_F(Handlers, ASectionWithoutHoverStatesNeverLooksHot) {
  TForm form(nullptr);
  auto* control = new TEdit(&form);
  control->SetParent(&form);
  auto handler = Attach(control->Handle(), control);
  TsCommonData* data = handler->SkinData;
  // A border item is created so the hot check has a border to look at; States on the section then
  // decides it: 1 gives false, 2 gives true.
  data->BorderIndex = manager->MakeNewItem(edit, u"BORDERS", u"EDIT", itisaBorder,
                                           TRect{0, 0, 12, 12}, 1, 0, 1);
  manager->gd[edit].States = 1;
  EXPECT_FALSE(CanShowHotState(data, false));
  manager->gd[edit].States = 2;
  EXPECT_TRUE(CanShowHotState(data, false));
  // NoMouseHover turns the check false only when its second argument is true.
  manager->Options()->SetBoolOption(TacOptions::NoMouseHover, true);
  EXPECT_FALSE(CanShowHotState(data, true));
  EXPECT_TRUE(CanShowHotState(data, false));
}

TEST_F(Handlers, OnlyKindsLitByTheFocusAloneAreNeverHotUnderTheMouse) {
  TForm form(nullptr);
  auto* control = new TEdit(&form);
  control->SetParent(&form);
  auto handler = Attach(control->Handle(), control);
  TsCommonData* data = handler->SkinData;
  data->BorderIndex = manager->MakeNewItem(edit, u"BORDERS", u"EDIT", itisaBorder,
                                           TRect{0, 0, 12, 12}, 1, 0, 1);
  // The kinds for which a true second argument must give false; all 256 values must still give
  // true when it is false.
  const auto focusOnly = [](int kind) {
    return (kind >= 2 && kind <= 18) || (kind >= 76 && kind <= 85) ||
           (kind >= 132 && kind <= 140) || kind == 231;
  };
  for (int kind = 0; kind < 256; ++kind) {
    data->COC = kind;
    EXPECT_EQ(CanShowHotState(data, true), !focusOnly(kind)) << "kind " << kind;
    EXPECT_TRUE(CanShowHotState(data, false)) << "kind " << kind;
  }
}

}  // namespace
