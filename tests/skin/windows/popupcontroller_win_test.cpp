// Pop-up forms under a control: where they open, the frames of their reveal, what closes them
// and what does not, and a controller freed before its former pop-up.
#include "skin/windows/popupcontroller_win.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "skin/engine/animtimer.h"
#include "skin/engine/formhide.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "skin/windows/popupgeometry.h"
#include "ui/application.h"
#include "ui/harness.h"
#include "ui/screen.h"
#include "ui/stdctrls.h"

namespace {

// What a window's procedure chain saw at one place of it.
class TMessageLog : public TObject {
 public:
  // The hook joins the chain where the log is made, so what it records depends on the hooks added
  // before it; every message is passed on.
  TMessageLog(TControl* control) : Hook(control, TWndMethod(this, &TMessageLog::Seen)) {}
  void Seen(TMessage& message) {
    if (message.Msg == WM_LBUTTONDOWN) Entries.push_back("down");
    if (message.Msg == WM_NCACTIVATE) Entries.push_back("ncactivate " + std::to_string(message.WParam));
    if (message.Msg == SM_SKINCMD && HIWORD(message.WParam) == SKINCMD_POPUPCLOSED)
      Entries.push_back("closed");
    // LParam points at the bounds; an entry reads "bounds 300x200 255".
    if (message.Msg == SM_SKINCMD && HIWORD(message.WParam) == SKINCMD_POPUPBOUNDS) {
      const auto& b = *reinterpret_cast<const TacPopupBounds*>(message.LParam);
      Entries.push_back("bounds " + std::to_string(b.Width) + "x" + std::to_string(b.Height) +
                        " " + std::to_string(b.Alpha));
    }
    Hook.CallPrevious(message);
  }
  std::vector<std::string> Entries;
  TWindowProcHook Hook;
};

class TCloseHandlers : public TObject {
 public:
  TCloseAction Answer = caHide;
  int Closes = 0;
  int Deactivations = 0;
  // Counts each close and answers with Answer, so caNone refuses it.
  void Close(TObject*, TCloseAction& action) {
    ++Closes;
    action = Answer;
  }
  void Deactivate(TObject*) { ++Deactivations; }
};

class PopupController : public ::testing::Test {
 protected:
  // The pop-up is borderless, 300 by 200 and not shown; the button under the foreground parent is
  // 120 wide, which the reveal test reads as its starting width.
  void SetUp() override {
    parent = std::make_unique<TForm>(nullptr);
    parent->SetBounds(100, 100, 400, 300);
    owner = new TButton(parent.get());
    owner->SetParent(parent.get());
    owner->SetBounds(10, 10, 120, 24);
    parent->Show();
    ::SetForegroundWindow(parent->Handle());
    popup = std::make_unique<TForm>(nullptr);
    popup->SetBorderStyle(bsNone);
    popup->SetBounds(0, 0, 300, 200);
    controller = std::make_unique<TsPopupController>(nullptr);
    harness.ProcessMessages();
  }
  // The controller goes first, before the forms it hooked; the parent frees the button.
  void TearDown() override {
    controller.reset();
    popup.reset();
    parent.reset();
  }
  // Screen coordinates, the same space as the pop-up's Left and Top.
  TRect OwnerRect() const {
    RECT r{};
    ::GetWindowRect(owner->Handle(), &r);
    return {r.left, r.top, r.right, r.bottom};
  }
  bool Shown() const { return ::IsWindowVisible(popup->Handle()) != FALSE; }
  // Throws if the controller holds no form handler yet.
  TacFormHandler& Handler() { return *controller->FormHandlers.at(0); }
  // The 100 ms check is driven by the tests: another program in front would close the pop-up.
  void StopChecks() {
    for (const auto& handler : controller->FormHandlers)
      if (handler->CheckTimer) handler->CheckTimer->SetEnabled(false);
  }

  TUiHarness harness;
  std::unique_ptr<TForm> parent;
  TButton* owner = nullptr;
  std::unique_ptr<TForm> popup;
  std::unique_ptr<TsPopupController> controller;
};

}  // namespace

TEST_F(PopupController, OpensUnderItsControlOrAboveItWithoutRoomBelow) {
  controller->ShowForm(popup.get(), owner);
  StopChecks();
  EXPECT_TRUE(Shown());
  EXPECT_EQ(popup->Left(), OwnerRect().Left);
  // The pop-up overlaps the control's bottom edge by 2 pixels.
  EXPECT_EQ(popup->Top(), OwnerRect().Bottom - 2);
  EXPECT_EQ(controller->AnimDirection, 0);
  EXPECT_EQ(OpenDropDownForm, popup.get());
  popup->Close();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(OpenDropDownForm, nullptr);

  const TRect work = Screen->WorkAreaRect();
  // Eighty pixels above the work area's bottom leaves no room for 200 pixels below the button, so
  // the pop-up opens above it, 1 pixel clear.
  parent->SetTop(work.Bottom - 80);
  controller->ShowForm(popup.get(), owner);
  StopChecks();
  EXPECT_EQ(popup->Top() + popup->Height(), OwnerRect().Top - 1);
  EXPECT_EQ(controller->AnimDirection, PopupAbove);
}

TEST_F(PopupController, TheRevealSendsItsBoundsAfterEachFrame) {
  controller->ShowForm(popup.get(), owner);  // no skin manager: shown at once, shadow made
  popup->Close();
  TMessageLog log(popup.get());  // in front of the shadow, which keeps the bounds to itself
  LayeredFrameObserver = [&](HWND, TBitmap&, Byte alpha, std::uint32_t) {
    log.Entries.push_back("frame " + std::to_string(alpha));
  };
  // With a manager alive, the next show with 120 as its third argument is expected to run the
  // reveal frame by frame.
  TsSkinManager manager(nullptr);
  controller->ShowForm(popup.get(), owner, 120);
  StopChecks();
  LayeredFrameObserver = nullptr;

  // Tenths of 255 with halves going to the even neighbour: 25.5 to 26, 76.5 to 76, 127.5 to 128;
  // the last frame repeats 255.
  const int alphas[] = {26, 51, 76, 102, 128, 153, 178, 204, 230, 255, 255};
  // Width starts at the button's 120 and height at 0, both reaching 300 by 200 by the sixth frame.
  const char* sizes[] = {"120x0",   "249x143", "285x184", "296x195", "299x199", "300x200",
                         "300x200", "300x200", "300x200", "300x200", "300x200"};
  // A frame at alpha 0 first, then a frame and its bounds for each step, and one closing frame at
  // 255.
  std::vector<std::string> expected{"frame 0"};
  for (int i = 0; i < 11; ++i) {
    expected.push_back("frame " + std::to_string(alphas[i]));
    expected.push_back(std::string("bounds ") + sizes[i] + " " + std::to_string(alphas[i]));
  }
  expected.push_back("frame 255");
  EXPECT_EQ(log.Entries, expected);
  EXPECT_TRUE(Shown());

  popup->Close();
  log.Entries.clear();
  LayeredFrameObserver = [&](HWND, TBitmap&, Byte alpha, std::uint32_t) {
    log.Entries.push_back("frame " + std::to_string(alpha));
  };
  // With 11 the reveal is expected to give two full frames and send no bounds.
  controller->ShowForm(popup.get(), owner, 11);
  StopChecks();
  LayeredFrameObserver = nullptr;
  EXPECT_EQ(log.Entries, (std::vector<std::string>{"frame 255", "frame 255"}));
}

TEST_F(PopupController, AClickOnTheOwnerClosesThePopupUnseenAndTheNextReachesIt) {
  // The first click is taken by the handler: the control only hears that the pop-up closed, and
  // the second click reaches it as a button down.
  TMessageLog log(owner);  // behind the handler's hook: what the control itself gets
  controller->ShowForm(popup.get(), owner);
  StopChecks();
  harness.Click(owner);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(log.Entries, (std::vector<std::string>{"closed"}));
  harness.Click(owner);
  EXPECT_EQ(log.Entries, (std::vector<std::string>{"closed", "down"}));
}

TEST_F(PopupController, ForbiddenClosingAndANoneActionKeepItOpen) {
  controller->ShowForm(popup.get(), owner);
  StopChecks();
  // While forbidden, a click on the owner is expected to leave the pop-up open.
  controller->ClosingForbide(popup.get());
  harness.Click(owner);
  EXPECT_TRUE(Shown());
  popup->Close();
  EXPECT_FALSE(Shown()) << "its own Close still hides it";
  controller->ClosingAllow(popup.get());

  TCloseHandlers handlers;
  handlers.Answer = caNone;
  TForm refusing(nullptr);
  refusing.SetBounds(0, 0, 100, 50);
  refusing.OnClose = TCloseEvent(&handlers, &TCloseHandlers::Close);
  controller->ShowForm(&refusing, owner);
  StopChecks();
  // OnClose is asked once and refuses with caNone, so the form stays visible.
  harness.Click(owner);
  EXPECT_TRUE(::IsWindowVisible(refusing.Handle()));
  EXPECT_EQ(handlers.Closes, 1);
}

TEST_F(PopupController, AForeignCaptureClosesItAtTheNextCheck) {
  TForm foreign(nullptr);
  foreign.Show();
  ::SetForegroundWindow(parent->Handle());
  controller->ShowForm(popup.get(), owner);
  StopChecks();
  ::SetForegroundWindow(parent->Handle());
  // Without a capture elsewhere the check leaves the pop-up open; a capture by another window of
  // the application closes it at the next check.
  Handler().CheckTimerTick(nullptr);
  EXPECT_TRUE(Shown()) << "no capture";
  ::SetCapture(foreign.Handle());
  Handler().CheckTimerTick(nullptr);
  ::ReleaseCapture();
  EXPECT_FALSE(Shown());
}

TEST_F(PopupController, DeactivatingTheApplicationClosesItAndDrawsTheParentInactive) {
  controller->ShowForm(popup.get(), owner);
  StopChecks();
  // The desktop window belongs to another process: in front, it deactivates this application.
  ::SetForegroundWindow(::GetDesktopWindow());
  harness.ProcessMessages();
  ASSERT_FALSE(Application->Active());
  // Made after the deactivation, so it holds only what the check sends: the parent's frame drawn
  // inactive, once.
  TMessageLog log(parent.get());
  Handler().CheckTimerTick(nullptr);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(OpenDropDownForm, nullptr);
  EXPECT_EQ(log.Entries, (std::vector<std::string>{"ncactivate 0"}));
}

TEST_F(PopupController, AFreedControllerLeavesTheFormsOwnHandlersAndIsNeverCalled) {
  TCloseHandlers handlers;
  const TCloseEvent ownClose(&handlers, &TCloseHandlers::Close);
  const TNotifyEvent ownDeactivate(&handlers, &TCloseHandlers::Deactivate);
  popup->OnClose = ownClose;
  popup->OnDeactivate = ownDeactivate;
  TForm bare(nullptr);
  bare.SetBounds(0, 0, 100, 50);
  controller->ShowForm(popup.get(), owner);
  StopChecks();
  controller->ShowForm(&bare, owner);
  StopChecks();
  // Freeing the controller puts back the pop-up's own handlers and leaves the bare form with none;
  // only the pop-up's own OnClose then runs, once.
  controller.reset();
  EXPECT_EQ(popup->OnClose, ownClose);
  EXPECT_EQ(popup->OnDeactivate, ownDeactivate);
  EXPECT_FALSE(bare.OnClose);
  EXPECT_FALSE(bare.OnDeactivate);
  popup->Close();
  bare.Close();
  EXPECT_EQ(handlers.Closes, 1);
  EXPECT_FALSE(Shown());
}

TEST_F(PopupController, AtAPointWithoutOwnerControlAndOnePixelFurtherLeftAtTheEdge) {
  TMessageLog log(owner);
  controller->ShowFormPos(popup.get(), {200, 150});
  StopChecks();
  EXPECT_TRUE(Shown());
  EXPECT_EQ(popup->Left(), 200);
  // Opened at a point, the top is expected 2 pixels above it.
  EXPECT_EQ(popup->Top(), 148);
  EXPECT_EQ(Handler().PopupCtrl, nullptr);
  harness.Click(owner);
  EXPECT_TRUE(Shown()) << "no owner control to close it";
  EXPECT_EQ(log.Entries, (std::vector<std::string>{"down"}));
  popup->Close();

  const TRect work = Screen->WorkAreaRect();
  // Ten pixels from the work area's right edge the 300-pixel client does not fit, so the pop-up is
  // pushed to end 1 pixel inside that edge.
  controller->ShowFormPos(popup.get(), {work.Right - 10, 150});
  StopChecks();
  EXPECT_EQ(popup->Left(), work.Right - 1 - popup->ClientWidth());
  EXPECT_EQ(controller->AnimDirection, PopupPushedLeft);
}
