// The per-control skin state on a test form under a default manager with a skin built in memory,
// and the window routines that deliver the library message and find skin data from a window.
#include "skin/engine/commondata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>

#include "skin/engine/hintat.h"
#include "skin/engine/seam.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin_state_fixture.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/frames.h"
#include "ui/application.h"
#include "ui/hintwindow.h"
#include "ui/stdctrls.h"

namespace {

// A name that differs only in case is resolved again: the stored name takes the section's own
// spelling and one refresh command goes out. Writing the identical name sends none.
TEST_F(SkinState, SectionNamesReResolveUnlessExactlyTheSame) {
  TsCommonData data(buttonControl, true);
  data.Loaded(false);
  data.WriteSkinSection(u"BUTTON");
  EXPECT_EQ(data.SkinIndex, button);
  // Counting starts after the first write, so only the rewrites are counted.
  commands.clear();
  data.WriteSkinSection(u"button");
  EXPECT_EQ(data.SkinSection(), u"BUTTON");
  EXPECT_EQ(CountOf(SKINCMD_SKINREFRESH), 1) << "a differently cased name re-resolves";
  data.WriteSkinSection(u"BUTTON");
  EXPECT_EQ(CountOf(SKINCMD_SKINREFRESH), 1) << "the same name does nothing";
}

// Each nested BeginUpdate sends a begin command. The first EndUpdate already clears FUpdating and
// the 0x800 bit of CtrlSkinState but sends no end command; only the outermost call sends it.
TEST_F(SkinState, EndUpdateNotifiesOnlyAtTheOutermostLevel) {
  TsCommonData data(buttonControl, false);
  data.BeginUpdate();
  data.BeginUpdate();
  EXPECT_EQ(CountOf(SKINCMD_BEGINUPDATE), 2);
  data.EndUpdate(false);
  EXPECT_FALSE(data.FUpdating);
  EXPECT_EQ(data.CtrlSkinState & 0x800, 0);
  EXPECT_EQ(CountOf(SKINCMD_ENDUPDATE), 0);
  data.EndUpdate(false);
  EXPECT_EQ(CountOf(SKINCMD_ENDUPDATE), 1);
}

// A focused panel is not hot. An edit of kind 2 is hot only while focused, even with the mouse
// above it. A button of kind 0 with the mouse above is hot while focus is elsewhere, until the
// NoMouseHover option is set.
TEST_F(SkinState, HotState) {
  TsCommonData panel(panelControl, false);
  form->Show();
  ::SetFocus(panelControl->Handle());
  EXPECT_EQ(IsControlHot(&panel), 0) << "a focused panel is not hot";
  TsCommonData editData(editControl, false);
  editData.COC = 2;
  editData.FMouseAbove = true;
  ::SetFocus(buttonControl->Handle());
  EXPECT_EQ(IsControlHot(&editData), 0) << "an edit is hot through the focus only";
  ::SetFocus(editControl->Handle());
  EXPECT_EQ(IsControlHot(&editData), 1);
  TsCommonData buttonData(buttonControl, false);
  buttonData.COC = 0;
  buttonData.FMouseAbove = true;
  ::SetFocus(panelControl->Handle());
  EXPECT_EQ(IsControlHot(&buttonData), 1);
  manager->Options()->SetBoolOption(TacOptions::NoMouseHover, true);
  EXPECT_EQ(IsControlHot(&buttonData), 0);
  form->Hide();
}

// Loading the EDIT section gives the edit colour 0x202020 while kind 10 keeps its font colour.
// After switching to kind 2, applying the colours sets the font colour 0x000020. Once custom flag
// 0 is set, a colour given to the control survives applying the colours again.
TEST_F(SkinState, SkinColoursOnEditKinds) {
  editControl->Font()->SetColor(0x0000FF);
  TsCommonData data(editControl, false);
  data.COC = 10;
  data.WriteSkinSection(u"EDIT");
  data.Loaded(true);
  EXPECT_EQ(editControl->Color(), 0x202020u);
  EXPECT_EQ(editControl->Font()->Color(), 0x0000FFu) << "kind 10 keeps its font colour";
  data.COC = 2;
  data.ApplySkinColors(false);
  EXPECT_EQ(editControl->Font()->Color(), 0x000020u);
  data.SetCustomFlag(0, true);
  editControl->SetColor(0x00FF00);
  data.ApplySkinColors(false);
  EXPECT_EQ(editControl->Color(), 0x00FF00u) << "a custom colour stays";
}

TEST_F(SkinState, ToneAndAdjustmentReloadOnChange) {
  TsCommonData data(buttonControl, false);
  data.WriteSkinSection(u"BUTTON");
  // Loading is set by hand only as a marker that a reload clears.
  data.Loading = true;
  data.WriteColorTone(0x123456);
  EXPECT_FALSE(data.Loading) << "reloaded";
  EXPECT_EQ(data.FColorTone, 0x123456u);
  data.Loading = true;
  data.WriteColorTone(0x123456);
  EXPECT_TRUE(data.Loading) << "an unchanged value does nothing";
  // The adjustment write with slot 1 stores 30 in FSaturation and reloads.
  data.WriteAdjustment(1, 30);
  EXPECT_FALSE(data.Loading);
  EXPECT_EQ(data.FSaturation, 30);
}

TEST_F(SkinState, FreeingTheDataHidesItsGlow) {
  // The real routine is saved and put back as soon as the data's scope ends, so later tests get it
  // again.
  TSkinLayerRoutines saved = SkinLayerRoutines();
  std::vector<std::int32_t> hidden;
  SkinLayerRoutines().HideGlowWindow = [&](std::int32_t& id, bool) {
    hidden.push_back(id);
    id = -1;
  };
  {
    TsCommonData data(buttonControl, false);
    // The data is destroyed at the closing brace, and GlowID 7 must reach the routine then.
    data.GlowID = 7;
  }
  SkinLayerRoutines() = saved;
  EXPECT_EQ(hidden, std::vector<std::int32_t>{7});
}

// Lookup from a window finds only data that is still alive. Restoring a freed pointer, or storing
// an arbitrary value, in the ACSDATA property finds nothing. The command then goes out through
// SendMessageW and is counted once.
TEST_F(SkinState, OnlyLiveSkinDataIsFoundFromAWindow) {
  const HWND wnd = buttonControl->Handle();
  EXPECT_EQ(GetWindowSkinData(wnd), nullptr);
  auto data = std::make_unique<TsCommonData>(buttonControl, false);
  EXPECT_EQ(GetWindowSkinData(wnd), data.get());
  EXPECT_TRUE(IsWindowSkinned(wnd));
  // Freed while the window keeps its property (as when the application ends).
  TsCommonData* freed = data.get();
  data.reset();
  ::SetPropW(wnd, L"ACSDATA", freed);
  EXPECT_EQ(GetWindowSkinData(wnd), nullptr);
  EXPECT_FALSE(IsWindowSkinned(wnd));
  commands.clear();
  EXPECT_EQ(SendSkinCommand(wnd, SKINCMD_ISSKINNED, 0), 0) << "through SendMessageW";
  EXPECT_EQ(CountOf(SKINCMD_ISSKINNED), 1);
  ::SetPropW(wnd, L"ACSDATA", reinterpret_cast<HANDLE>(0x1234));
  EXPECT_EQ(GetWindowSkinData(wnd), nullptr);
  ::RemovePropW(wnd, L"ACSDATA");
}

HHOOK CallHook = nullptr;
int HookedSkinCommands = 0;
// The hook counts every library message that this thread delivers through the message-sending
// calls it sees.
LRESULT CALLBACK SeeCalls(int code, WPARAM wParam, LPARAM lParam) {
  if (code >= 0 && reinterpret_cast<CWPSTRUCT*>(lParam)->message == SM_SKINCMD) ++HookedSkinCommands;
  return ::CallNextHookEx(CallHook, code, wParam, lParam);
}

// The WH_CALLWNDPROC hook on this thread sees messages delivered by SendMessage. For each control
// kind the command arrives once while the hook counts none, which shows that delivery calls the
// saved procedure directly.
TEST_F(SkinState, DeliveryReachesTheSavedProcedureWithoutSending) {
  for (TWinControl* control :
       {buttonControl, editControl, panelControl, comboControl, groupControl}) {
    SCOPED_TRACE(testing::Message() << "control at " << control->Left() << "," << control->Top());
    TsCommonData data(control, false);
    CallHook = ::SetWindowsHookExW(WH_CALLWNDPROC, SeeCalls, nullptr, ::GetCurrentThreadId());
    HookedSkinCommands = 0;
    commands.clear();
    SendSkinCommand(control->Handle(), SKINCMD_ISSKINNED, 0);
    ::UnhookWindowsHookEx(CallHook);
    EXPECT_EQ(CountOf(SKINCMD_ISSKINNED), 1);
    EXPECT_EQ(HookedSkinCommands, 0);
  }
}

TEST_F(SkinState, BroadcastStopsAtAChildBeingDestroyed) {
  commands.clear();
  // Marking the edit as destroying means only one command is counted in the whole broadcast.
  editControl->Destroying();
  TMessage message{SM_SKINCMD, SkinCommandWParam(SKINCMD_SETBGCHANGED, 1), 0, 0};
  BroadcastToChildControls(form.get(), message);
  EXPECT_EQ(CountOf(SKINCMD_SETBGCHANGED), 1) << "the button only";
}

// With the edit moved into the plain panel, the broadcast counts five commands, the edit's
// included. Once the panel has skin data, it takes the command itself and the edit is no longer
// counted, giving four.
TEST_F(SkinState, BroadcastReachesControlsInsideAPlainContainerButNotASkinnedOne) {
  editControl->SetParent(panelControl);
  TMessage message{SM_SKINCMD, SkinCommandWParam(SKINCMD_SETBGCHANGED, 1), 0, 0};
  commands.clear();
  BroadcastToChildControls(form.get(), message);
  EXPECT_EQ(CountOf(SKINCMD_SETBGCHANGED), 5) << "the edit inside the panel too";
  // A skinned panel tells its own children.
  TsCommonData panel(panelControl, false);
  ASSERT_TRUE(IsWindowSkinned(panelControl->Handle()));
  commands.clear();
  BroadcastToChildControls(form.get(), message);
  EXPECT_EQ(CountOf(SKINCMD_SETBGCHANGED), 4) << "the edit is left to the panel";
}

TEST_F(SkinState, WhatLiesUnderTheMouse) {
  form->Show();
  // The point is in the button's client coordinates and is turned into screen coordinates for the
  // cursor.
  POINT centre{40, 12};
  ::ClientToScreen(buttonControl->Handle(), &centre);
  ::SetCursorPos(centre.x, centre.y);
  EXPECT_EQ(ControlAtCursor(), buttonControl);
  EXPECT_TRUE(IsMouseOverControl(buttonControl));
  EXPECT_TRUE(IsMouseOverWindow(buttonControl->Handle()));
  EXPECT_FALSE(IsMouseOverControl(editControl));
  ::SetCursorPos(2000, 2000);
  EXPECT_FALSE(IsMouseOverWindow(buttonControl->Handle()));
  form->Hide();
}

// The two top-aligned children of heights 20 and 30 sum to 50; the left-aligned child is not
// counted.
TEST_F(SkinState, ChildrenAlignedAsTheirParent) {
  auto container = new TPanel(form.get());
  container->SetParent(form.get());
  container->SetAlign(alTop);
  for (int height : {20, 30}) {
    auto child = new TPanel(form.get());
    child->SetParent(container);
    child->SetHeight(height);
    child->SetAlign(alTop);
  }
  auto other = new TPanel(form.get());
  other->SetParent(container);
  other->SetAlign(alLeft);
  EXPECT_EQ(SumAlignedChildSizes(container, false), 50);
  const TRect client = GetClientRectInWindow(form->Handle());
  EXPECT_EQ(client.Right - client.Left, form->ClientWidth());
}

// Empty text gives no hint. A hint for point (100, 100) is placed at (108, 116). Near the work
// area's bottom-right corner it is pulled back inside, with 4 pixels allowed at the bottom.
TEST(WindowRoutines, PlainHintBelowRightOfThePointInsideTheWorkArea) {
  EXPECT_EQ(ShowHintAt(u"", Rect(0, 0, 0, 0)), nullptr);
  std::unique_ptr<THintWindow> hint(ShowHintAt(u"Counter hint", Rect(100, 100, 100, 100)));
  ASSERT_NE(hint, nullptr);
  RECT r{};
  ::GetWindowRect(hint->Handle(), &r);
  EXPECT_EQ(r.left, 108);
  EXPECT_EQ(r.top, 116);
  EXPECT_TRUE(::IsWindowVisible(hint->Handle()));
  const TRect work = GetWorkAreaAtPoint(Rect(5, 5, 5, 5));
  hint.reset(ShowHintAt(u"Counter hint", Rect(work.Right - 3, work.Bottom - 3, 0, 0)));
  ::GetWindowRect(hint->Handle(), &r);
  EXPECT_LE(r.right, work.Right);
  EXPECT_LE(r.bottom - 4, work.Bottom);
}

// Alignment 0 gives left and 2 gives centre. Right-to-left mode turns 0 into right and 1 into left
// and adds right-to-left reading, while the no-align mode keeps 1 as right. The application itself
// stays left to right.
TEST_F(SkinState, TextFlagsFollowTheAlignmentAndTheReadingOrder) {
  EXPECT_EQ(AlignmentDrawTextFlags(buttonControl, 0), static_cast<UINT>(DT_LEFT | 0x44));
  EXPECT_EQ(AlignmentDrawTextFlags(buttonControl, 2), static_cast<UINT>(DT_CENTER | 0x44));
  buttonControl->SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(AlignmentDrawTextFlags(buttonControl, 0), static_cast<UINT>(DT_RIGHT | 0x44 | DT_RTLREADING));
  EXPECT_EQ(AlignmentDrawTextFlags(buttonControl, 1), static_cast<UINT>(DT_LEFT | 0x44 | DT_RTLREADING));
  buttonControl->SetBiDiMode(bdRightToLeftNoAlign);
  EXPECT_EQ(AlignmentDrawTextFlags(buttonControl, 1), static_cast<UINT>(DT_RIGHT | 0x44 | DT_RTLREADING));
  EXPECT_EQ(Application->BiDiMode(), bdLeftToRight);
  EXPECT_FALSE(Application->UseRightToLeftReading());
}

// A popup window of a class of its own, with the window procedure a test gives.
class TTestWindow {
 public:
  // Each instance registers its class and unregisters it when destroyed, so two live windows
  // cannot share one class name.
  TTestWindow(const wchar_t* className, WNDPROC proc) : FClassName(className) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = className;
    ::RegisterClassW(&wc);
    Handle = ::CreateWindowExW(0, className, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               wc.hInstance, nullptr);
  }
  ~TTestWindow() {
    ::DestroyWindow(Handle);
    ::UnregisterClassW(FClassName, ::GetModuleHandleW(nullptr));
  }
  TTestWindow(const TTestWindow&) = delete;
  TTestWindow& operator=(const TTestWindow&) = delete;
  HWND Handle = nullptr;

 private:
  // Only the pointer passed in is kept, so the name must outlive the window.
  const wchar_t* FClassName;
};

// A window that says its text has 10 characters but copies 3.
LRESULT CALLBACK ShortText(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The text must be read by the count actually copied rather than the announced length, which is
  // why the expected text is "abc".
  if (msg == WM_GETTEXTLENGTH) return 10;
  if (msg == WM_GETTEXT && wParam > 3) {
    std::wcscpy(reinterpret_cast<wchar_t*>(lParam), L"abc");
    return 3;
  }
  return ::DefWindowProcW(wnd, msg, wParam, lParam);
}

TEST_F(SkinState, ControlsOfAFrameBeingDesignedStayUnskinned) {
  auto outer = new TFrame(form.get());
  auto inner = new TFrame(outer);
  auto onInner = new TButton(inner);
  auto onOuter = new TButton(outer);
  // The nearest frame owning a component is found: the inner frame for its button, the outer frame
  // for its own button and for the inner frame. A frame owned by the form, a form control and null
  // all give none.
  for (auto [component, owner] : std::initializer_list<std::pair<TComponent*, TCustomFrame*>>{
           {onInner, inner}, {onOuter, outer}, {inner, outer}, {outer, nullptr},
           {buttonControl, nullptr}, {nullptr, nullptr}})
    EXPECT_EQ(GetOwnerFrame(component), owner);

  onOuter->SetParent(outer);
  outer->SetParent(form.get());
  TsCommonData data(onOuter, true);
  data.Loaded(false);
  data.WriteSkinSection(u"BUTTON");
  EXPECT_EQ(data.SkinIndex, button);
  // Designing the outer frame makes its button drop its skin index to -1.
  outer->SetDesigning(true);
  data.UpdateIndexes(true);
  EXPECT_EQ(data.SkinIndex, -1);
  // Designing a form (no frame between) keeps the skin.
  TsCommonData onForm(buttonControl, true);
  onForm.Loaded(false);
  onForm.WriteSkinSection(u"BUTTON");
  form->SetDesigning(true);
  onForm.UpdateIndexes(true);
  EXPECT_EQ(onForm.SkinIndex, button);
  form->SetDesigning(false);
}

// A popup with no parent is its own top-level window. A window that answers nothing reads as not
// skinned, and a rectangle far off every screen gives an empty work area.
TEST(WindowRoutines, PlainAnswers) {
  {
    TTestWindow window(L"VelmoraShortText", ShortText);
    ASSERT_NE(window.Handle, nullptr);
    EXPECT_EQ(GetWindowTextString(window.Handle), u"abc");
    EXPECT_EQ(TopLevelWindow(window.Handle), window.Handle);
    EXPECT_EQ(WindowClassName(window.Handle), u"VelmoraShortText");
    EXPECT_FALSE(SkinCommandAnswersOne(window.Handle, SKINCMD_ISSKINNED));
  }
  EXPECT_EQ(GetWorkAreaAtPoint(Rect(-50000, -50000, -49990, -49990)), TRect{});
  EXPECT_NE(GetWorkAreaAtPoint(Rect(5, 5, 10, 10)), TRect{});
}

// Answers a fixed value to every library command.
LRESULT CALLBACK Answers(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Every library command is answered with the value stored in the window's user data.
  if (msg == SM_SKINCMD) return static_cast<LRESULT>(::GetWindowLongPtrW(wnd, GWLP_USERDATA));
  return ::DefWindowProcW(wnd, msg, wParam, lParam);
}

// Only an answer of exactly 1 counts, so 2 and -1 do not. With the answer set to 1, the window
// reads as skinned even though it has no skin data.
TEST(WindowRoutines, SkinCommandAnswersOneOnlyForOne) {
  TTestWindow window(L"VelmoraAnswers", Answers);
  for (LONG_PTR answer : {1, 2, -1}) {
    ::SetWindowLongPtrW(window.Handle, GWLP_USERDATA, answer);
    EXPECT_EQ(SkinCommandAnswersOne(window.Handle, SKINCMD_ISSKINNED), answer == 1) << answer;
  }
  ::SetWindowLongPtrW(window.Handle, GWLP_USERDATA, 1);
  EXPECT_TRUE(IsWindowSkinned(window.Handle));
}

}  // namespace
