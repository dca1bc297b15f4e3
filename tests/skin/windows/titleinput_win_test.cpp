// The mouse on a skinned form's title-bar items, as the system sends it to the form window or,
// with extended borders, to the border window: hot and pressed codes, tabs, hints, clicks.
#include "ui/win32.h"

#include <gtest/gtest.h>

#include <memory>

#include "skin/engine/commondata.h"
#include "skin/windows/titlebar_win.h"
#include "skinnedform_fixture.h"
#include "ui/application.h"
#include "ui/hintwindow.h"

namespace {

struct TitleInputClicks : TObject {
  int N = 0;
  void Click(TObject*) { ++N; }
};

class TitleInput : public SkinnedFormTest {
 protected:
  void SetUp() override {
    SkinnedFormTest::SetUp();
    bar = new TsTitleBar(form.get());
    savedPause = Application->HintPause();
    Application->SetHintPause(40);
  }
  void TearDown() override {
    Application->SetHintPause(savedPause);
    SkinnedFormTest::TearDown();
  }
  TacTitleBarItem* AddItem(TacBtnStyle style, const char16_t* caption) {
    TacTitleBarItem* item = bar->Items()->Add();
    item->SetStyle(style);
    item->SetCaption(caption);
    return item;
  }
  // Shown, with the items laid out in the window that takes the caption's mouse.
  void ShowFramed() {
    form->Show();
    provider->UpdateBorderForm(manager->ExtendedBorders());
    provider->UpdateTitleBar();
    provider->FCommonData->BGChanged = true;
    provider->PaintAll();
    harness.ProcessMessages();
  }
  HWND MouseWindow() const {
    if (provider->BorderForm != nullptr && provider->BorderForm->AForm != nullptr)
      return provider->BorderForm->AForm->Handle();
    return form->Handle();
  }
  // The screen point in the middle of the item; the cursor is put there too.
  LPARAM Over(const TacTitleBarItem* item) const {
    RECT wr{};
    ::GetWindowRect(MouseWindow(), &wr);
    const TRect& r = item->Rect;
    const POINT p{wr.left + (r.Left + r.Right) / 2, wr.top + (r.Top + r.Bottom) / 2};
    ::SetCursorPos(p.x, p.y);
    return MAKELPARAM(p.x, p.y);
  }
  // What the system sends: the border window's messages carry no code of their own.
  void Send(UINT msg, std::int32_t code, LPARAM at) {
    const bool bordered = MouseWindow() != form->Handle();
    ::SendMessageW(MouseWindow(), msg, bordered ? HTCAPTION : static_cast<WPARAM>(code), at);
  }
  void Wait(int ms) {
    for (int waited = 0; waited < ms; waited += 10) {
      harness.ProcessMessages();
      ::Sleep(10);
    }
  }
  // Hot, hinted after the pause, pressed, released: one click; a tab goes down without a press.
  void HoverPressRelease() {
    TacTitleBarItem* button = AddItem(bsButton, u"Go");
    button->SetHint(u"Go on");
    button->SetShowHint(true);
    TitleInputClicks clicks;
    button->OnClick = TNotifyEvent(&clicks, &TitleInputClicks::Click);
    TacTitleBarItem* tab = AddItem(bsTab, u"Cards");
    tab->SetIntValue(8, 1);
    ShowFramed();
    ASSERT_GT(button->Rect.Right, button->Rect.Left);

    const LPARAM onButton = Over(button);
    Send(WM_NCMOUSEMOVE, 2000, onButton);
    EXPECT_EQ(provider->CurrentHT, 2000);
    EXPECT_EQ(button->State(), 1);
    EXPECT_EQ(button->HintWnd, nullptr) << "not before the pause";
    Wait(200);
    EXPECT_NE(button->HintWnd, nullptr) << "shown after the pause";
    Send(WM_NCLBUTTONDOWN, 2000, onButton);
    EXPECT_EQ(button->HintWnd, nullptr) << "a press hides it";
    EXPECT_EQ(provider->CurrentHT, 2000);
    EXPECT_TRUE(provider->biClicked);
    EXPECT_EQ(button->State(), 2);
    Send(WM_NCLBUTTONUP, 2000, onButton);
    EXPECT_EQ(clicks.N, 1);
    EXPECT_FALSE(provider->biClicked);

    const LPARAM onTab = Over(tab);
    Send(WM_NCMOUSEMOVE, 2001, onTab);
    EXPECT_EQ(provider->CurrentHT, 2001);
    Send(WM_NCLBUTTONDOWN, 2001, onTab);
    EXPECT_FALSE(provider->biClicked) << "a tab records no press";
    EXPECT_TRUE(tab->Down());
    Send(WM_NCLBUTTONUP, 2001, onTab);
  }

  TsTitleBar* bar = nullptr;
  int savedPause = 0;
};

}  // namespace

TEST_F(TitleInput, ItemsAreHotHintedPressedAndClickedThroughTheCaption) {
  HoverPressRelease();
  EXPECT_EQ(provider->BorderForm, nullptr);
}

TEST_F(TitleInput, TheSameInputArrivesThroughTheBorderWindow) {
  manager->SetExtendedBorders(true);
  HoverPressRelease();
  EXPECT_NE(provider->BorderForm, nullptr);
}

TEST_F(TitleInput, OnlyTheFirstHundredAndOneItemsTurnHot) {
  for (int i = 0; i < 101; ++i) AddItem(bsButton, u"")->SetFlag(2, false);  // invisible
  TacTitleBarItem* last = AddItem(bsButton, u"Last");
  ShowFramed();
  const LPARAM on = Over(last);
  EXPECT_EQ(provider->HitTest({LOWORD(on), HIWORD(on)}), 2101);
  Send(WM_NCMOUSEMOVE, 2101, on);
  EXPECT_EQ(provider->CurrentHT, 0);
  EXPECT_EQ(last->State(), 0);
}
