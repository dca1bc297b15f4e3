// Standard controls: edits report changes only when the text changes, limits and letter case
// apply to typing, buttons, check boxes and radio buttons run their clicks, combo and list
// boxes keep their items and selection with and without a window, memos show their lines.
#include <gtest/gtest.h>

#include "ui/application.h"
#include "ui/comctrls.h"
#include "ui/forms.h"
#include "ui/harness.h"
#include "ui/stdctrls.h"

namespace {

// Serves both events; Changed also records the sender's text at the moment of the event, so a test
// sees what each notification carried.
class TEditEventCounter : public TObject {
 public:
  int Count = 0;
  std::vector<String> Texts;
  void Changed(TObject* sender) {
    ++Count;
    Texts.push_back(static_cast<TControl*>(sender)->Text());
  }
  void Clicked(TObject*) { ++Count; }
};

// Draws owner-drawn items as a red band and records what it was asked.
class TItemPainter : public TObject {
 public:
  struct TCall {
    int Index;
    int Height;
    bool Edit;
  };
  std::vector<TCall> Calls;
  // The rectangle's height checks the item height, and odComboBoxEdit marks the closed box's edit
  // part. The control is taken as a combo box, the only kind this painter is attached to.
  void DrawItem(TWinControl* control, int index, TRect rect, TOwnerDrawState state) {
    Calls.push_back({index, rect.Bottom - rect.Top, state.Contains(odComboBoxEdit)});
    TCanvas* canvas = static_cast<TComboBox*>(control)->Canvas();
    canvas->Brush()->SetColor(clRed);
    canvas->FillRect(rect);
  }
};

// The control is owned by the form, which frees it, and parented to it so it gets a window when
// the form shows.
template <class T>
T* AddAt(TForm& form, int left = 10, int top = 10) {
  auto* control = new T(&form);
  control->SetParent(&form);
  control->SetLeft(left);
  control->SetTop(top);
  return control;
}

}  // namespace

TEST(StdCtrlsTest, EditChangesAreReportedOnlyWhenTheTextChanges) {
  TUiHarness harness;
  TEditEventCounter counter;
  TForm form(nullptr);
  auto* edit = AddAt<TEdit>(form);
  edit->OnChange = TNotifyEvent(&counter, &TEditEventCounter::Changed);

  // Without a window yet, as when code fills a form before it shows.
  edit->SetText(u"");
  EXPECT_EQ(counter.Count, 0);
  edit->SetText(u"123");
  edit->SetText(u"123");
  EXPECT_EQ(counter.Texts, (std::vector<String>{u"123"}));

  form.Show();
  edit->SetFocus();
  // Moving the caret to the end keeps the typing from replacing the selected text.
  edit->SetSelStart(3);  // after the text the focus selected
  counter.Texts.clear();
  harness.Type(edit, u"45");
  edit->SetText(u"12345");
  edit->Clear();
  edit->Clear();
  // Typing gives "1234" and "12345"; setting the same "12345" fires nothing; the first Clear gives
  // "" and the second, on empty text, nothing.
  EXPECT_EQ(counter.Texts, (std::vector<String>{u"1234", u"12345", u""}));
}

TEST(StdCtrlsTest, TypingRespectsMaxLengthAndCharCase) {
  TUiHarness harness;
  TForm form(nullptr);
  auto* account = AddAt<TEdit>(form);
  account->SetMaxLength(10);
  auto* name = AddAt<TEdit>(form, 10, 40);
  name->SetCharCase(ecUpperCase);
  form.Show();
  account->SetFocus();
  // MaxLength 10 drops the last two of the twelve typed characters.
  harness.Type(account, u"123456789012");
  EXPECT_EQ(account->Text(), u"1234567890");
  name->SetFocus();
  harness.Type(name, u"benali");
  EXPECT_EQ(name->Text(), u"BENALI");
}

TEST(StdCtrlsTest, EditPropertiesSurviveTheWindowBeingMadeAgain) {
  TForm form(nullptr);
  auto* edit = AddAt<TEdit>(form);
  edit->SetText(u"0612");
  edit->SetMaxLength(4);
  edit->SetReadOnly(true);
  form.Show();
  edit->SetAlignment(taCenter);  // recreates the window
  EXPECT_EQ(edit->Text(), u"0612");
  EXPECT_TRUE(::GetWindowLongPtrW(edit->Handle(), GWL_STYLE) & ES_CENTER);
  EXPECT_TRUE(::GetWindowLongPtrW(edit->Handle(), GWL_STYLE) & ES_READONLY);
  // The text, read-only style and length limit set before the window are carried into the new one.
  EXPECT_EQ(::SendMessageW(edit->Handle(), EM_GETLIMITTEXT, 0, 0), 4);
}

TEST(StdCtrlsTest, EditBorderFollowsCtl3DAndTheHintSurvivesTheWindow) {
  TForm form(nullptr);
  auto* edit = AddAt<TEdit>(form);
  edit->SetTextHint(u"Numero");
  form.Show();
  EXPECT_TRUE(::GetWindowLongPtrW(edit->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  edit->SetCtl3D(false);  // recreates the window: a plain border of its own, no sunken edge
  EXPECT_FALSE(::GetWindowLongPtrW(edit->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  // The hint and the bevel defaults remain after the window is made again.
  EXPECT_EQ(edit->TextHint(), u"Numero");
  EXPECT_EQ(edit->BevelKind(), bkNone);
  EXPECT_EQ(edit->BevelInner(), bvRaised);
  EXPECT_EQ(edit->BevelOuter(), bvLowered);
}

TEST(StdCtrlsTest, CheckBoxTogglesOnClickAndReportsIt) {
  TUiHarness harness;
  TEditEventCounter counter;
  TForm form(nullptr);
  auto* box = AddAt<TCheckBox>(form);
  box->OnClick = TNotifyEvent(&counter, &TEditEventCounter::Clicked);
  form.Show();
  harness.Click(box);
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(::SendMessageW(box->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
  harness.Click(box);
  EXPECT_FALSE(box->Checked());
  box->SetChecked(true);  // by code, as a click
  // Three: the two clicks and the SetChecked from code.
  EXPECT_EQ(counter.Count, 3);
}

TEST(StdCtrlsTest, CheckingARadioButtonClearsItsSiblingsAndRunsItsClick) {
  TUiHarness harness;
  TEditEventCounter counter;
  TForm form(nullptr);
  auto* first = AddAt<TRadioButton>(form, 10, 10);
  auto* second = AddAt<TRadioButton>(form, 10, 40);
  second->OnClick = TNotifyEvent(&counter, &TEditEventCounter::Clicked);
  // Checked before any window exists, so the check must still be cleared in the window when second
  // is clicked.
  first->SetChecked(true);
  form.Show();
  harness.Click(second);
  EXPECT_TRUE(second->Checked());
  EXPECT_FALSE(first->Checked());
  EXPECT_EQ(::SendMessageW(first->Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  second->SetChecked(true);  // already checked: no click
  EXPECT_EQ(counter.Count, 1);
}

TEST(StdCtrlsTest, ComboBoxKeepsItsItemsAndSelectionAcrossItsWindow) {
  TUiHarness harness;
  TEditEventCounter counter;
  TForm form(nullptr);
  auto* combo = AddAt<TComboBox>(form);
  combo->SetStyle(csDropDownList);
  combo->Items()->Add(u"ALGER CENTRE");
  combo->Items()->Add(u"ORAN");
  combo->SetItemIndex(1);
  EXPECT_EQ(combo->Text(), u"ORAN");  // read from a form that never shows

  // Changed is used as the click handler so the text at the moment of the click is recorded.
  combo->OnClick = TNotifyEvent(&counter, &TEditEventCounter::Changed);
  form.Show();
  EXPECT_EQ(::SendMessageW(combo->Handle(), CB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(combo->Text(), u"ORAN");

  // The person picks the first item.
  ::SendMessageW(combo->Handle(), CB_SETCURSEL, 0, 0);
  ::SendMessageW(form.Handle(), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo->Handle()));
  // The selection change is sent to the form as the system would send it, and reaches the combo
  // box's OnClick with the new item's text.
  EXPECT_EQ(counter.Texts, (std::vector<String>{u"ALGER CENTRE"}));

  combo->Items()->Delete(0);
  // Deleting an item reaches the window at once, and the list survives the window being made
  // again.
  EXPECT_EQ(::SendMessageW(combo->Handle(), CB_GETCOUNT, 0, 0), 1);
  combo->SetStyle(csDropDown);  // recreates the window
  EXPECT_EQ(combo->Items()->Count(), 1);
  EXPECT_EQ(::SendMessageW(combo->Handle(), CB_GETCOUNT, 0, 0), 1);
}

TEST(StdCtrlsTest, ListBoxReportsClicksAndDoubleClicks) {
  TUiHarness harness;
  TEditEventCounter clicks, doubles;
  TForm form(nullptr);
  auto* list = AddAt<TListBox>(form);
  list->Items()->Add(u"un");
  list->Items()->Add(u"deux");
  list->OnClick = TNotifyEvent(&clicks, &TEditEventCounter::Clicked);
  list->OnDblClick = TNotifyEvent(&doubles, &TEditEventCounter::Clicked);
  form.Show();
  int itemHeight = static_cast<int>(::SendMessageW(list->Handle(), LB_GETITEMHEIGHT, 0, 0));
  // A point 1.5 item heights down lies in the second item, index 1; half an item height lies in
  // the first.
  harness.Click(list, 5, itemHeight + itemHeight / 2);
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_EQ(clicks.Count, 1);
  harness.DoubleClick(list, 5, itemHeight / 2);
  EXPECT_EQ(list->ItemIndex(), 0);
  EXPECT_EQ(doubles.Count, 1);
}

TEST(StdCtrlsTest, MemoLinesAreTheLinesOfItsText) {
  TForm form(nullptr);
  auto* memo = AddAt<TMemo>(form);
  memo->Lines()->Add(u"APP  VELM");
  memo->Lines()->Add(u"seconde ligne");
  // Lines are joined with CR LF and no line break follows the last.
  EXPECT_EQ(memo->Text(), u"APP  VELM\r\nseconde ligne");
  form.Show();
  memo->Lines()->SetStrings(0, u"premiere");
  memo->Lines()->Delete(1);
  EXPECT_EQ(memo->Lines()->Count(), 1);
  EXPECT_EQ(memo->Text(), u"premiere");
  // Once the window exists, changes to Lines go into it: one line remains.
  EXPECT_EQ(::SendMessageW(memo->Handle(), EM_GETLINECOUNT, 0, 0), 1);
}

TEST(StdCtrlsTest, LabelSizesItselfToItsCaption) {
  TForm form(nullptr);
  auto* label = AddAt<TLabel>(form, 100, 10);
  label->SetCaption(u"N° CCP");
  int width = label->Width();
  // The label sizes itself to its caption, so a longer caption makes it wider.
  EXPECT_GT(width, 0);
  label->SetCaption(u"N° CCP N° CCP");
  EXPECT_GT(label->Width(), width);

  auto* right = AddAt<TLabel>(form, 100, 40);
  right->SetAlignment(taRightJustify);
  right->SetCaption(u"Quantité");
  int rightEdge = right->Left() + right->Width();
  right->SetCaption(u"Quantité des carnets restantes :");
  // A right-justified label grows to the left, keeping its right edge where it was.
  EXPECT_EQ(right->Left() + right->Width(), rightEdge);
}

TEST(StdCtrlsTest, SingleSelectionListsAnswerAsTheSystemControl) {
  TUiHarness harness;
  TForm form(nullptr);
  auto list = new TListBox(&form);
  list->SetParent(&form);
  list->Items()->SetCommaText(u"a,b");
  // A single-selection list answers -1, as the system's list box does for such lists.
  EXPECT_EQ(list->SelCount(), -1);
  list->SetSelected(1, true);
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_TRUE(list->Selected(1));
  list->SetSelected(1, false);
  // Deselecting the selected item leaves no item index.
  EXPECT_EQ(list->ItemIndex(), -1);
}

TEST(StdCtrlsTest, MultiSelectListsSelectSeveralItems) {
  TUiHarness harness;
  TForm form(nullptr);
  auto list = new TListBox(&form);
  list->SetParent(&form);
  list->Items()->SetCommaText(u"a,b,c");
  list->SetMultiSelect(true);
  list->SetSelected(0, true);
  list->SetSelected(2, true);
  EXPECT_EQ(list->SelCount(), 2);
  EXPECT_FALSE(list->Selected(1));
  list->SetSelected(0, false);
  EXPECT_EQ(list->SelCount(), 1);
  // A negative index raises rather than answering false.
  EXPECT_THROW(list->Selected(-1), EListError);
  // The item index is the focused item, which it selects.
  list->SetItemIndex(1);
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_EQ(list->SelCount(), 2);
}

TEST(StdCtrlsTest, OwnerDrawnComboBoxItemsAreDrawnByTheHandlerAtTheirHeight) {
  TUiHarness harness;
  TItemPainter painter;
  TForm form(nullptr);
  auto* combo = AddAt<TComboBox>(form);
  combo->SetStyle(csOwnerDrawFixed);
  combo->SetItemHeight(34);
  combo->Items()->Add(u"Default");
  combo->Items()->Add(u"Split big pages");
  combo->SetItemIndex(1);
  combo->OnDrawItem = TDrawItemEvent(&painter, &TItemPainter::DrawItem);
  form.Show();
  // The item height set before the window is given to it.
  EXPECT_EQ(::SendMessageW(combo->Handle(), CB_GETITEMHEIGHT, 0, 0), 34);

  // The closed box shows the selected item, drawn by the handler.
  std::unique_ptr<TBitmap> picture = harness.Snapshot(combo);
  ASSERT_FALSE(painter.Calls.empty());
  // The last drawing call is for the selected item 1 in the closed box's edit part, at the
  // 34-pixel item height, and its red fill shows in the snapshot.
  EXPECT_EQ(painter.Calls.back().Index, 1);
  EXPECT_TRUE(painter.Calls.back().Edit);
  EXPECT_EQ(painter.Calls.back().Height, 34);
  EXPECT_EQ(picture->Canvas()->Pixels(10, combo->Height() / 2), clRed);
}

TEST(StdCtrlsTest, UpDownHoldsItsAssociatesNumberWithinItsRange) {
  TUiHarness harness;
  TForm form(nullptr);
  auto* edit = AddAt<TEdit>(form);
  auto* upDown = AddAt<TUpDown>(form);
  upDown->SetMin(1);
  upDown->SetMax(1000);
  upDown->SetPosition(3);
  upDown->SetAssociate(edit);
  // Min, max and position are kept without a window, and the associate shows the position once it
  // has one.
  EXPECT_EQ(upDown->Position(), 3);  // no window yet
  form.Show();
  EXPECT_EQ(edit->Text(), u"3");

  const struct {
    String Typed;
    int Position;
  } cases[] = {{u"12", 12}, {u"5000", 1000}, {u"0", 1}, {u"1000", 1000}};
  for (const auto& c : cases) {
    edit->SetText(c.Typed);
    EXPECT_EQ(upDown->Position(), c.Position) << StringToUtf8(c.Typed);
  }
  upDown->SetPosition(2500);
  // A position set by code is clamped the same way and written into the edit.
  EXPECT_EQ(upDown->Position(), 1000);
  EXPECT_EQ(edit->Text(), u"1000");
  // The arrow key steps the number in the edit.
  upDown->SetPosition(7);
  ::SendMessageW(edit->Handle(), WM_KEYDOWN, VK_UP, 0);
  // The up arrow in the edit steps the position by one, 7 to 8, and the edit shows it.
  EXPECT_EQ(edit->Text(), u"8");
  EXPECT_EQ(upDown->Position(), 8);
}
TEST(StdCtrlsTest, AStaticTextIsAlignedAsAskedAndShowsItsNewCaption) {
  TUiHarness harness;
  TForm form(nullptr);
  auto* text = AddAt<TStaticText>(form);
  text->SetCaption(u"Total");
  text->SetAlignment(taRightJustify);
  form.Show();
  // SS_TYPEMASK isolates the alignment part of the static control's style.
  EXPECT_EQ(::GetWindowLongW(text->Handle(), GWL_STYLE) & SS_TYPEMASK, SS_RIGHT);
  text->SetCaption(u"Sum");
  wchar_t shown[16] = {};
  ::GetWindowTextW(text->Handle(), shown, 16);
  // A caption change after the window exists reaches the window text.
  EXPECT_STREQ(shown, L"Sum");
}
