// Panels, images and the other controls of their family, speed buttons, date pickers, progress
// bars, scroll boxes and timers; pixels are read off screen.
#include <gtest/gtest.h>

#include "base/datetime.h"
#include "ui/application.h"
#include "ui/buttons.h"
#include "ui/comctrls.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/harness.h"

namespace {

// Counts every event it receives; LastIndex is updated only when the sender is a TRadioGroup, so
// it stays at -2 for other senders.
class TClickCounter : public TObject {
 public:
  int Count = 0;
  int LastIndex = -2;
  void Clicked(TObject* sender) {
    ++Count;
    if (auto* group = dynamic_cast<TRadioGroup*>(sender)) LastIndex = group->ItemIndex();
  }
};

// Creates a T with `owner` passed to its constructor, separately from `parent`, so a control can
// sit inside one container while another component owns it (the scroll box test parents a panel to
// the box but gives it the form as owner).
template <class T>
T* Add(TWinControl* parent, TComponent* owner, int left, int top, int width, int height) {
  auto* control = new T(owner);
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

// Reads one pixel of a snapshot through its canvas; the result is compared directly with TColor
// constants.
TColor At(TBitmap& bitmap, int x, int y) { return bitmap.Canvas()->Pixels(x, y); }

}  // namespace

// Both paths into the group's OnClick are checked: a programmatic SetItemIndex and a real click on
// one of its buttons. Setting the index it already has must not run OnClick again.
TEST(ExtCtrlsTest, SettingTheItemIndexOfARadioGroupRunsItsClick) {
  TUiHarness harness;
  TClickCounter counter;
  TForm form(nullptr);
  auto* group = Add<TRadioGroup>(&form, &form, 8, 8, 201, 91);
  group->Items()->Add(u"N° CCP");
  group->Items()->Add(u"NOM ET PRENOM");
  group->OnClick = TNotifyEvent(&counter, &TClickCounter::Clicked);
  form.Show();

  group->SetItemIndex(0);
  EXPECT_EQ(counter.Count, 1);
  EXPECT_EQ(counter.LastIndex, 0);
  group->SetItemIndex(0);  // no change, no click
  EXPECT_EQ(counter.Count, 1);

  // The person clicks the second button.
  auto* second = dynamic_cast<TRadioButton*>(group->Controls(1));
  // Controls(1) is the button built for the second item; the assertion stops the test before a
  // null dereference.
  ASSERT_NE(second, nullptr);
  harness.Click(second);
  EXPECT_EQ(group->ItemIndex(), 1);
  EXPECT_EQ(counter.Count, 2);
  EXPECT_EQ(counter.LastIndex, 1);
  // Checking the second button must uncheck the first, so the group's buttons stay mutually
  // exclusive.
  EXPECT_FALSE(dynamic_cast<TRadioButton*>(group->Controls(0))->Checked());
}

// The group keeps one child button per item, in item order, stacked downwards, and deleting an
// item removes its button.
TEST(ExtCtrlsTest, ARadioGroupBuildsAButtonPerItem) {
  TForm form(nullptr);
  auto* group = Add<TRadioGroup>(&form, &form, 8, 8, 201, 91);
  group->Items()->Add(u"un");
  group->Items()->Add(u"deux");
  group->Items()->Add(u"trois");
  ASSERT_EQ(group->ControlCount(), 3);
  EXPECT_EQ(group->Controls(2)->Caption(), u"trois");
  EXPECT_LT(group->Controls(0)->Top(), group->Controls(1)->Top());
  group->Items()->Delete(0);
  EXPECT_EQ(group->ControlCount(), 2);
  EXPECT_EQ(group->Controls(0)->Caption(), u"deux");
}

TEST(ExtCtrlsTest, ASpeedButtonClicksWhenReleasedOverItAndGroupsStayExclusive) {
  TUiHarness harness;
  TClickCounter counter;
  TForm form(nullptr);
  auto* save = Add<TSpeedButton>(&form, &form, 10, 10, 115, 28);
  save->SetCaption(u"SAVE");
  save->SetFlat(true);
  save->OnClick = TNotifyEvent(&counter, &TClickCounter::Clicked);
  auto* left = Add<TSpeedButton>(&form, &form, 10, 50, 23, 22);
  auto* right = Add<TSpeedButton>(&form, &form, 40, 50, 23, 22);
  left->SetGroupIndex(1);
  right->SetGroupIndex(1);
  form.Show();

  harness.Click(save);
  EXPECT_EQ(counter.Count, 1);
  EXPECT_EQ(save->State(), bsUp);
  // Pressed over the button, released outside it: no click.
  ::SendMessageW(form.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
  ::SendMessageW(form.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(300, 20));
  // Form point (20, 20) lies inside `save`, which spans 10..124 by 10..37, but x = 300 is well
  // outside it. The press-then-release-elsewhere sequence must leave the count at 1.
  EXPECT_EQ(counter.Count, 1);

  // `left` and `right` share GroupIndex 1, so at most one of them can be down.
  harness.Click(left);
  EXPECT_TRUE(left->Down());
  harness.Click(right);
  EXPECT_TRUE(right->Down());
  EXPECT_FALSE(left->Down());
  harness.Click(right);  // AllowAllUp is off: it stays down
  EXPECT_TRUE(right->Down());
}

TEST(ExtCtrlsTest, PanelsAndLabelsPaintWhereTheyStand) {
  TUiHarness harness;
  TForm form(nullptr);
  form.SetBorderStyle(bsNone);
  form.SetBounds(0, 0, 200, 100);
  form.SetColor(clWhite);
  auto* band = Add<TPanel>(&form, &form, 0, 0, 200, 40);
  band->SetBevelOuter(bvNone);
  band->SetColor(TColor(0x62B0FF));  // RGB #FFB062
  auto* dark = Add<TPanel>(&form, &form, 20, 50, 60, 30);
  dark->SetBevelOuter(bvNone);
  dark->SetColor(TColor(0x414141));
  auto* label = Add<TLabel>(&form, &form, 120, 60, 50, 20);
  label->SetAutoSize(false);
  label->SetColor(clRed);
  form.Show();

  auto pixels = harness.Snapshot(&form);
  ASSERT_EQ(pixels->Width(), 200);
  // The band covers 0..199 by 0..39, so (199, 39) is its last pixel and (100, 41) falls just below
  // it.
  EXPECT_EQ(At(*pixels, 5, 5), TColor(0x62B0FF));
  EXPECT_EQ(At(*pixels, 199, 39), TColor(0x62B0FF));
  EXPECT_EQ(At(*pixels, 100, 41), clWhite);
  // `dark` starts at (20, 50), so (21, 51) lies inside it and (19, 51) is one pixel to its left.
  EXPECT_EQ(At(*pixels, 21, 51), TColor(0x414141));
  EXPECT_EQ(At(*pixels, 19, 51), clWhite);
  // The label's AutoSize is off, so it keeps its 50 x 20 box from (120, 60) and fills it with its
  // red colour.
  EXPECT_EQ(At(*pixels, 121, 61), clRed);
}

TEST(ExtCtrlsTest, AStretchedImageFillsItsControl) {
  TUiHarness harness;
  TForm form(nullptr);
  form.SetBorderStyle(bsNone);
  form.SetBounds(0, 0, 100, 100);
  form.SetColor(clWhite);
  auto* image = Add<TImage>(&form, &form, 10, 10, 40, 30);
  TBitmap picture;
  picture.SetPixelFormat(pf24bit);
  picture.SetSize(2, 2);
  picture.Canvas()->Brush()->SetColor(clBlue);
  picture.Canvas()->FillRect(Rect(0, 0, 2, 2));
  image->Picture()->SetGraphic(&picture);
  form.Show();

  // Unstretched, the 2 x 2 picture covers only (10..11, 10..11), so (20, 20) still shows the
  // form's white.
  auto unstretched = harness.Snapshot(&form);
  EXPECT_EQ(At(*unstretched, 10, 10), clBlue);
  EXPECT_EQ(At(*unstretched, 20, 20), clWhite);
  image->SetStretch(true);
  auto stretched = harness.Snapshot(&form);
  EXPECT_EQ(At(*stretched, 10, 10), clBlue);
  // Stretched, the picture fills the whole 40 x 30 control: (10..49, 10..39). (50, 40) is the
  // first pixel past it.
  EXPECT_EQ(At(*stretched, 49, 39), clBlue);
  EXPECT_EQ(At(*stretched, 50, 40), clWhite);
}

TEST(ExtCtrlsTest, ADatePickerKeepsItsTimeOfDay) {
  TUiHarness harness;
  TClickCounter counter;
  TForm form(nullptr);
  auto* picker = Add<TDateTimePicker>(&form, &form, 10, 10, 186, 21);
  picker->OnChange = TNotifyEvent(&counter, &TClickCounter::Clicked);
  const TDateTime afternoon = EncodeDate(2024, 3, 15) + EncodeTime(14, 30, 0, 0);
  picker->SetDateTime(afternoon);
  // SetDate replaces only the date part, so the 14:30 set just before must survive.
  picker->SetDate(EncodeDate(2024, 2, 14));
  EXPECT_DOUBLE_EQ(picker->Date(), EncodeDate(2024, 2, 14) + EncodeTime(14, 30, 0, 0));

  form.Show();
  SYSTEMTIME shown{};
  ::SendMessageW(picker->Handle(), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown));
  EXPECT_EQ(shown.wMonth, 2);
  EXPECT_EQ(shown.wDay, 14);

  // The person picks 1 March in the calendar, which reports midnight.
  NMDATETIMECHANGE change{};
  change.nmhdr.hwndFrom = picker->Handle();
  change.nmhdr.code = DTN_DATETIMECHANGE;
  change.dwFlags = GDT_VALID;
  // SYSTEMTIME fields run year, month, day of week, day, then hour, minute, second and
  // milliseconds, so this is 1 March 2024 at midnight.
  change.st = SYSTEMTIME{2024, 3, 5, 1, 0, 0, 0, 0};
  ::SendMessageW(form.Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&change));
  // The midnight from the notification is dropped and the picker's earlier 14:30 kept; the change
  // also runs OnChange exactly once.
  EXPECT_DOUBLE_EQ(picker->DateTime(), EncodeDate(2024, 3, 1) + EncodeTime(14, 30, 0, 0));
  EXPECT_EQ(counter.Count, 1);
}

TEST(ExtCtrlsTest, AProgressBarKeepsItsPositionInRange) {
  TForm form(nullptr);
  auto* bar = Add<TProgressBar>(&form, &form, 10, 10, 193, 17);
  bar->SetMax(7);
  bar->SetPosition(9);
  // With Max 7, positions are clamped: 9 becomes 7 and -1 becomes 0.
  EXPECT_EQ(bar->Position(), 7);
  bar->SetPosition(-1);
  EXPECT_EQ(bar->Position(), 0);
  form.Show();
  bar->SetStep(3);
  bar->StepIt();
  // From position 0, a step of 3 gives 3; the value is read from the native control, not the
  // property, to check that the window was updated.
  EXPECT_EQ(::SendMessageW(bar->Handle(), PBM_GETPOS, 0, 0), 3);
}

TEST(ExtCtrlsTest, AScrollBoxScrollsAChildIntoView) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 300);
  auto* box = Add<TScrollBox>(&form, &form, 0, 0, 200, 100);
  auto* distant = Add<TPanel>(box, &form, 10, 250, 50, 30);
  form.Show();
  SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE};
  ::GetScrollInfo(box->Handle(), SB_VERT, &info);
  // The panel spans 250..279 inside the box, so the vertical range ends at 279.
  EXPECT_EQ(info.nMax, 279);
  box->ScrollInView(distant);
  EXPECT_GE(distant->Top(), 0);
  EXPECT_LE(distant->Top() + distant->Height(), box->ClientHeight());
  // Scrolling just far enough puts the panel's bottom edge (250 + 30 = 280) at the box's bottom.
  // Its Top, now in scrolled client coordinates, then lies within the visible area.
  EXPECT_EQ(box->ScrollPos().Y, 250 + 30 - box->ClientHeight());
}

TEST(ExtCtrlsTest, EnablingARunningTimerDoesNotRestartIt) {
  // A timer of 400 ms is enabled again every 100 ms. Were enabling to restart it, it would
  // never fire.
  struct TTicks : TObject {
    TTimer* Slow = nullptr;
    int SlowFired = 0;
    int Kicks = 0;
    void OnSlow(TObject*) { ++SlowFired; }
    void OnKick(TObject*) {
      ++Kicks;
      Slow->SetEnabled(true);
    }
  } ticks;
  TTimer slow(nullptr), kick(nullptr);
  ticks.Slow = &slow;
  slow.SetInterval(400);
  slow.SetOnTimer(TNotifyEvent(&ticks, &TTicks::OnSlow));
  kick.SetInterval(100);
  kick.SetOnTimer(TNotifyEvent(&ticks, &TTicks::OnKick));
  // The 10-second deadline ends the loop if the slow timer never fires, so a failure cannot hang
  // the run.
  ULONGLONG deadline = ::GetTickCount64() + 10000;
  while (ticks.SlowFired == 0 && ::GetTickCount64() < deadline) Application->HandleMessage();
  // The loop stops at the first slow tick, so exactly one is expected.
  EXPECT_EQ(ticks.SlowFired, 1);
  // At least two kicks show that the slow timer was enabled again while it was already running,
  // yet it still fired.
  EXPECT_GE(ticks.Kicks, 2);
}

TEST(ExtCtrlsTest, ADisabledTimerStaysQuiet) {
  struct TTicks : TObject {
    int Fired = 0;
    void OnTimer(TObject*) { ++Fired; }
  } ticks;
  TTimer timer(nullptr), stop(nullptr);
  timer.SetEnabled(false);
  timer.SetInterval(50);
  timer.SetOnTimer(TNotifyEvent(&ticks, &TTicks::OnTimer));
  bool done = false;
  struct TDone : TObject {
    bool* Done;
    void OnTimer(TObject*) { *Done = true; }
  } finisher;
  finisher.Done = &done;
  stop.SetInterval(300);
  stop.SetOnTimer(TNotifyEvent(&finisher, &TDone::OnTimer));
  while (!done) Application->HandleMessage();
  // By the time the 300 ms stop timer fires, a 50 ms timer would have fired several times if it
  // were enabled.
  EXPECT_EQ(ticks.Fired, 0);
}

TEST(ExtCtrlsTest, ABitButtonDrawsTheGlyphOfItsState) {
  TUiHarness harness;
  TForm form(nullptr);
  auto* button = Add<TBitBtn>(&form, &form, 10, 10, 80, 30);
  // Two 8 x 8 images, red (up) and blue (disabled); each one's bottom-left pixel is transparent.
  TBitmap strip;
  strip.SetPixelFormat(pf24bit);
  strip.SetSize(16, 8);
  strip.Canvas()->Brush()->SetColor(clRed);
  strip.Canvas()->FillRect(Rect(0, 0, 8, 8));
  strip.Canvas()->Brush()->SetColor(clBlue);
  strip.Canvas()->FillRect(Rect(8, 0, 16, 8));
  // The bottom-left pixel of each 8 x 8 half is set to lime, the transparent colour.
  strip.Canvas()->SetPixels(0, 7, clLime);
  strip.Canvas()->SetPixels(8, 7, clLime);
  button->SetGlyph(&strip);
  // Two glyphs split the 16-pixel-wide strip into two 8 x 8 images: the first is drawn when up,
  // the second when disabled.
  button->SetNumGlyphs(2);
  button->SetMargin(6);
  form.Show();
  EXPECT_EQ(::GetWindowLongW(button->Handle(), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);

  // The frame takes 2 pixels; the glyph stands Margin further in, vertically centred.
  auto up = harness.Snapshot(button);
  // Centring an 8-pixel glyph in 30 pixels puts it at rows 11..18, so row 15 is inside it. Column
  // 2 + 6 + 3 is 3 pixels into the glyph.
  EXPECT_EQ(At(*up, 2 + 6 + 3, 15), clRed);
  // (8, 18) is the glyph's bottom-left pixel, column 2 + 6 and row 11 + 7. It must show the button
  // face, not lime.
  EXPECT_NE(At(*up, 2 + 6, 18), clLime);  // the transparent corner shows the face
  button->SetEnabled(false);
  auto disabled = harness.Snapshot(button);
  EXPECT_EQ(At(*disabled, 2 + 6 + 3, 15), clBlue);
}

// A single border adds a client edge that takes 2 pixels on each side: 100 - 4 = 96.
TEST(ExtCtrlsTest, APanelWithASingleBorderHasASunkenEdge) {
  TUiHarness harness;
  TForm form(nullptr);
  auto* panel = Add<TPanel>(&form, &form, 10, 10, 100, 50);
  form.Show();
  EXPECT_EQ(panel->BorderStyle(), bsNone);
  EXPECT_EQ(panel->ClientWidth(), 100);
  panel->SetBorderStyle(bsSingle);
  EXPECT_NE(::GetWindowLongW(panel->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
  EXPECT_EQ(panel->ClientWidth(), 96);
}
