// A skinned form changing state under the "Counter" skin: its maximized size, sizing, the show
// animation the manager asks for, double clicks on its caption, Alt+Space, and the commands of
// an MDI child with the parent's update bracket.
#include "ui/win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "skin/engine/commondata.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/windows/framemetrics_win.h"
#include "skin/windows/skinnedform_fixture.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/dialogs.h"
#include "ui/harness.h"
#include "ui/menus.h"

namespace {

// What the provider asked of the engine's show animation.
struct TShowCall {
  std::uint16_t Time = 0;
  Byte Alpha = 0;
  TacAnimType Mode = atFading;
};
std::vector<TShowCall> ShowCalls;

void RecordShowAnimation(TacProviderBase*, std::uint16_t time, Byte alpha, TacAnimType mode) {
  ShowCalls.push_back({time, alpha, mode});
}

class TResizeCounter : public TObject {
 public:
  void Resized(TObject*) { ++Count; }
  int Count = 0;
};

// The update region a form's own procedure finds when WM_SIZE reaches it: made before the
// provider, it lies behind it, so the region holds what the provider invalidated on its way.
class TSizeUpdateRegion : public TObject {
 public:
  explicit TSizeUpdateRegion(TControl* c)
      : Hook(c, TWndMethod(this, &TSizeUpdateRegion::See)), Form(c) {}
  void See(TMessage& m) {
    if (m.Msg == WM_SIZE) {
      HRGN rgn = ::CreateRectRgn(0, 0, 0, 0);
      RECT box{};
      if (::GetUpdateRgn(static_cast<TWinControl*>(Form)->Handle(), rgn, FALSE) != NULLREGION)
        ::GetRgnBox(rgn, &box);
      ::DeleteObject(rgn);
      Box = TRect(box.left, box.top, box.right, box.bottom);
    }
    Hook.CallPrevious(m);
  }
  TRect Box;  // empty when nothing was invalid
  TWindowProcHook Hook;
  TControl* Form;
};

class ProviderStates : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = CounterSkinManager();
    ASSERT_TRUE(manager->CommonSkinData.Active);
    previousShow = std::exchange(ProviderShowAnimation, &RecordShowAnimation);
    ShowCalls.clear();
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(40, 40, 300, 200);
    form->HandleNeeded();
  }
  void TearDown() override {
    MDIParentProvider = nullptr;
    form.reset();
    manager.reset();
    ProviderShowAnimation = previousShow;
  }
  static TsSkinProvider* NewProvider(TCustomForm* f) {
    auto* provider = new TsSkinProvider(f);
    provider->AfterConstruction();
    return provider;
  }

  TUiHarness harness;
  std::unique_ptr<TsSkinManager> manager;
  std::unique_ptr<TForm> form;
  TProviderShowAnimation previousShow = nullptr;
};

}  // namespace

TEST_F(ProviderStates, TheMaximizedSizeCoversTheWorkAreaAndTheFrame) {
  NewProvider(form.get());
  MINMAXINFO info{};
  form->Perform(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  const TRect area = GetFormWorkArea(form.get());
  EXPECT_EQ(info.ptMaxPosition.x, -4);
  EXPECT_EQ(info.ptMaxPosition.y, -4);
  EXPECT_EQ(info.ptMaxSize.x, area.Right - area.Left + 8);
  EXPECT_EQ(info.ptMaxSize.y, area.Bottom - area.Top + 8);
}

TEST_F(ProviderStates, SizingRaisesOnResizeOnceAndShowingAnimatesAsTheManagerSays) {
  manager->AnimEffects()->FormShow->FTime = 240;
  manager->AnimEffects()->FormShow->FMode = atDropDown;
  TsSkinProvider* provider = NewProvider(form.get());
  form->Show();
  harness.ProcessMessages();
  ASSERT_EQ(ShowCalls.size(), 1u);
  EXPECT_EQ(ShowCalls[0].Time, 240);
  EXPECT_EQ(ShowCalls[0].Alpha, 255);
  EXPECT_EQ(ShowCalls[0].Mode, atDropDown);
  EXPECT_EQ(::GetWindowLongPtrW(form->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED, 0)
      << "the form is not left layered";
  EXPECT_FALSE(provider->fAnimating);

  TResizeCounter resized;
  form->OnResize = TNotifyEvent(&resized, &TResizeCounter::Resized);
  form->SetBounds(40, 40, 260, 180);
  EXPECT_EQ(resized.Count, 1);
  EXPECT_EQ(provider->LastClientRect, TRect(0, 0, form->ClientWidth(), form->ClientHeight()));
}

// Shrinking leaves the grip at the new corner and the section's right-hand corner images at the
// old one: both are invalidated, nothing else (the resize itself redraws nothing here).
TEST_F(ProviderStates, ShrinkingInvalidatesTheGripAndTheCornerImagesOnly) {
  const auto size = [&](std::int32_t index) {
    const TsMaskData& m = manager->ma.at(static_cast<std::size_t>(index));
    return TPoint(m.Width, m.Height);
  };
  const TPoint corner = size(manager->GetMaskIndex(u"FORM", u"IMGBTMRIGHT"));
  ASSERT_EQ(corner, size(manager->GetMaskIndex(u"FORM", u"IMGTOPRIGHT")));
  const TPoint grip = size(manager->ConstData.GripRightBottom);
  struct TCase {
    const char* What;
    TsGripMode Grip;
    int Change;  // added to the width and the height
    bool GripShown, Corners;
  };
  const TCase cases[] = {{"shrinking with the grip", gmRightBottom, -2, true, true},
                         {"shrinking without the grip", gmNone, -2, false, true},
                         {"growing", gmRightBottom, 10, false, false}};
  for (const TCase& c : cases) {
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(40, 40, 300, 200);
    TSizeUpdateRegion seen(form.get());
    TsSkinProvider* provider = NewProvider(form.get());
    provider->SetGripMode(c.Grip);
    form->Show();
    harness.ProcessMessages();
    HWND wnd = form->Handle();
    const int oldWidth = form->ClientWidth(), oldHeight = form->ClientHeight();
    ::ValidateRect(wnd, nullptr);
    ::SetWindowPos(wnd, nullptr, 0, 0, form->Width() + c.Change, form->Height() + c.Change,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    const int width = form->ClientWidth(), height = form->ClientHeight();
    // Both kinds reach the new bottom-right corner, the window's own edge cutting the old one.
    TRect expected{width, height, width, height};
    if (c.Corners) {
      expected.Left = oldWidth - corner.X;
      expected.Top = oldHeight - corner.Y;
    }
    if (c.GripShown) {
      expected.Left = std::min(expected.Left, width - grip.X);
      expected.Top = std::min(expected.Top, height - grip.Y);
    }
    if (!c.Corners && !c.GripShown) expected = TRect{};
    EXPECT_EQ(seen.Box, expected) << c.What;
    form.reset();
  }
}

TEST_F(ProviderStates, AMessageDialogLaidOutAtOneHundredPercentTakesTheManagersScaleWhenShown) {
  manager->Options()->SetScaleMode(sm150);
  ASSERT_TRUE(manager->CommonSkinData.Active);
  TMessageDlgRequest request;
  request.Message = u"Carnet";
  request.Caption = u"Notice";
  request.Buttons = TMsgDlgButtons{mbOK};
  // The message dialog is scaled; a form of another class keeps its size.
  for (const bool messageForm : {true, false}) {
    std::unique_ptr<TForm> shown(messageForm ? CreateMessageDialog(request) : new TForm(nullptr));
    if (!messageForm) shown->SetBounds(40, 40, 300, 200);
    const int width = shown->Width(), height = shown->Height();
    NewProvider(shown.get());
    shown->Show();
    harness.ProcessMessages();
    SCOPED_TRACE(messageForm ? "message form" : "form");
    EXPECT_EQ(shown->Width(), messageForm ? ::MulDiv(width, 150, 100) : width);
    EXPECT_EQ(shown->Height(), messageForm ? ::MulDiv(height, 150, 100) : height);
    // Shown again, it is already at the manager's scale.
    shown->Hide();
    shown->Show();
    harness.ProcessMessages();
    EXPECT_EQ(shown->Width(), messageForm ? ::MulDiv(width, 150, 100) : width);
    shown->Hide();
  }
  // The library's pictures follow the scale: back to the size the other tests expect.
  manager->Options()->SetScaleMode(smOldMode);
}

TEST_F(ProviderStates, DoubleClicksOnTheCaptionMaximizeAndRestoreAndOnTheIconClose) {
  TsSkinProvider* provider = NewProvider(form.get());
  form->Show();
  harness.ProcessMessages();
  HWND wnd = form->Handle();
  provider->RgnChanged = false;
  form->Perform(WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
  EXPECT_TRUE(::IsZoomed(wnd));
  // The frame is made again: the frame paint that follows applies the maximized region.
  EXPECT_FALSE(provider->RgnChanged);
  HRGN region = ::CreateRectRgn(0, 0, 0, 0);
  RECT box{}, window{};
  ASSERT_NE(::GetWindowRgn(wnd, region), ERROR);
  ::GetRgnBox(region, &box);
  ::DeleteObject(region);
  ::GetWindowRect(wnd, &window);
  EXPECT_EQ(box.right - box.left, window.right - window.left - 2 * box.left);
  EXPECT_GT(box.left, 0);
  form->Perform(WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
  EXPECT_FALSE(::IsZoomed(wnd));
  form->Perform(WM_NCLBUTTONDBLCLK, HTSYSMENU, 0);
  harness.ProcessMessages();
  EXPECT_FALSE(form->Visible());
}

TEST_F(ProviderStates, AltSpaceDropsTheSystemMenuBelowTheIconHigherWhenIconic) {
  // The system's own menu would open behind the provider: its keyboard command stops there.
  TCommandsSeen seen(form.get());
  seen.Swallow = [](WPARAM command) { return command == SC_KEYMENU; };
  TsSkinProvider* provider = NewProvider(form.get());
  form->Show();
  harness.ProcessMessages();
  HWND wnd = form->Handle();
  std::vector<POINT> drops;
  TPopupTrackerOverride tracker([&](HMENU, int x, int y) -> UINT {
    drops.push_back(POINT{x, y});
    return 0;
  });
  const auto expected = [&] {
    const TPoint origin = provider->FormLeftTop();
    return POINT{WindowBorderWidth(wnd, nullptr, true) + origin.X,
                 origin.Y + provider->BorderHeight(true) + provider->FIconRect.Bottom -
                     provider->FIconRect.Top};
  };
  const POINT normal = expected();
  form->Perform(WM_SYSCOMMAND, SC_KEYMENU, 32);
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0].x, normal.x);
  EXPECT_EQ(drops[0].y, normal.y);
  form->Perform(WM_SYSCOMMAND, SC_KEYMENU, 'x');
  EXPECT_EQ(drops.size(), 1u) << "only Alt+Space";

  form->SetWindowState(wsMinimized);
  harness.ProcessMessages();
  ASSERT_TRUE(::IsIconic(wnd));
  const POINT iconic = expected();
  form->Perform(WM_SYSCOMMAND, SC_KEYMENU, 32);
  ASSERT_EQ(drops.size(), 2u);
  EXPECT_EQ(drops[1].x, iconic.x);
  EXPECT_EQ(drops[1].y, iconic.y - 16);
}

TEST_F(ProviderStates, AnMdiChildsCommandsEndTheParentsUpdateAndCloseWithoutAParentProvider) {
  form.reset();
  auto parent = NewMDIParentForm(20, 20, 600, 450);
  parent->Show();
  harness.ProcessMessages();
  TRegisteredDescription description(u"TSkinnedDocument", kSkinnedDocument);
  const auto newChild = [&] {
    auto* child = new TSkinnedDocument(parent.get());
    child->AfterConstruction();
    harness.ProcessMessages();
    return child;
  };

  TSkinnedDocument* alone = newChild();
  TCommandsSeen aloneSeen(alone);  // behind the provider: the child's own procedure
  NewProvider(alone);
  alone->Perform(WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(aloneSeen.Count(SC_CLOSE), 1) << "closed with no parent provider";

  TsSkinProvider* parentProvider = NewProvider(parent.get());
  MDIParentProvider = parentProvider;
  TSkinnedDocument* child = newChild();
  TCommandsSeen seen(child);
  NewProvider(child);
  for (WPARAM command : {SC_MAXIMIZE, SC_KEYMENU, SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE,
                         SC_MAXIMIZE, SC_MOVE, SC_CLOSE}) {
    child->Perform(WM_SYSCOMMAND, command, 0);
    harness.ProcessMessages();
    EXPECT_FALSE(parentProvider->FCommonData->ReadUpdating()) << command;
    EXPECT_GE(parentProvider->FCommonData->FUpdateCount, 0) << command;
  }
  EXPECT_EQ(seen.Count(SC_KEYMENU), 0);
  EXPECT_EQ(seen.Count(SC_MINIMIZE), 1);
}

namespace {

// The states of the system menu's items, read while the menu is open; then the menu closes.
struct TOpenMenuReader {
  static inline HWND Form = nullptr;
  static inline std::vector<UINT> States;
  static void CALLBACK Read(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    HMENU menu = ::GetSystemMenu(Form, FALSE);
    States.clear();
    for (UINT command : {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE})
      States.push_back(::GetMenuState(menu, command, MF_BYCOMMAND) & MF_GRAYED);
    ::EndMenu();
  }
};

}  // namespace

TEST_F(ProviderStates, WithoutSkinnedPopupsARightClickShowsTheWindowsOwnMenuGreyedByTheRules) {
  manager->SetSkinnedPopups(false);
  form->SetBorderStyle(bsSingle);
  form->SetBorderIcons(TBorderIcons{biSystemMenu, biMinimize});
  NewProvider(form.get());
  form->Show();
  harness.ProcessMessages();
  ::SetForegroundWindow(form->Handle());
  ::SetActiveWindow(form->Handle());
  harness.ProcessMessages();
  TOpenMenuReader::Form = form->Handle();
  TOpenMenuReader::States.clear();
  ::SetTimer(nullptr, 0, 50, &TOpenMenuReader::Read);
  // A right click on the caption.
  const LPARAM at = MAKELPARAM(form->Left() + 100, form->Top() + 12);
  form->Perform(WM_NCRBUTTONDOWN, HTCAPTION, at);
  form->Perform(WM_NCRBUTTONUP, HTCAPTION, at);
  const UINT grey = MF_GRAYED;
  // Restore, Move, Size, Minimize, Maximize, Close of a normal single-bordered form without a
  // maximize box.
  EXPECT_EQ(TOpenMenuReader::States, (std::vector<UINT>{grey, 0, grey, 0, grey, 0}));
  EXPECT_NE(::GetWindowLongPtrW(form->Handle(), GWL_STYLE) & WS_VISIBLE, 0);
}

TEST_F(ProviderStates, AHidingIconicFormOnTheReducedPathTakesNoSnapshotAndAGoneWindowEndsTheRetries) {
  manager->AnimEffects()->FormHide->FActive = true;
  manager->Effects()->AllowAnimation = true;
  for (bool iconic : {false, true}) {
    TForm hidden(nullptr);
    hidden.SetBounds(40, 40, 300, 200);
    TsSkinProvider* provider = NewProvider(&hidden);
    hidden.Show();
    harness.ProcessMessages();
    if (iconic) ::ShowWindow(hidden.Handle(), SW_MINIMIZE);
    ASSERT_EQ(::IsIconic(hidden.Handle()) != FALSE, iconic);
    provider->FCommonData->SkinIndex = -1;  // the reduced path, the skin still active
    ASSERT_FALSE(provider->FCommonData->Skinned());
    hidden.Perform(CM_VISIBLECHANGED, 0, 0);  // carries no window position
    EXPECT_EQ((provider->FFormState & FS_ANIMCLOSING) != 0, !iconic) << "iconic " << iconic;
    EXPECT_EQ(provider->CoverForm != nullptr, !iconic) << "iconic " << iconic;
    provider->SetFormState(0);
  }

  HWND gone = ::CreateWindowExW(WS_EX_LAYERED, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                nullptr, nullptr, nullptr);
  HWND kept = ::CreateWindowExW(WS_EX_LAYERED, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                nullptr, nullptr, nullptr);
  ::DestroyWindow(gone);
  RemoveLayeredStyle(gone);  // returns: there is nothing to retry on
  RemoveLayeredStyle(kept);
  EXPECT_EQ(::GetWindowLongPtrW(kept, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  ::DestroyWindow(kept);
}
