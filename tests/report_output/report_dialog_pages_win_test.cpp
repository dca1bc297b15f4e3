// Dialog pages of a report shown through the report output's form: the page's and its controls'
// script events run from keys and clicks, and the report is prepared with what they set.
#include <gtest/gtest.h>

#include "report/frxBands.h"
#include "report/frxDialogPage_win.h"
#include "report/frxMemoView.h"
#include "report/frxPreviewPages.h"
#include "report_output/frxDialogForm_win.h"
#include "report_output/frxOutputStartup.h"
#include "script/fs_script.h"
#include "ui/harness.h"
#include "ui/stdctrls.h"
#include "ui/uiclasses.h"

namespace {

// The system has no concrete dialog control: the tests' own wraps a button whose click runs the
// control's OnClick script event.
class TfrxScriptButtonControl : public TfrxDialogControl {
  VELMORA_CLASS(TfrxScriptButtonControl, TfrxDialogControl)

 public:
  explicit TfrxScriptButtonControl(TComponent* owner) : TfrxDialogControl(owner) {
    auto button = std::make_unique<TButton>(nullptr);
    button->OnClick = TNotifyEvent(this, &TfrxScriptButtonControl::Clicked);
    InitControl(std::move(button));
  }
  TButton* Button() const { return static_cast<TButton*>(Control()); }

 private:
  void Clicked(TObject*) { Report()->DoNotifyEvent(this, OnClick, true); }
};

struct TDialogReport : TObject {
  TDialogReport() {
    RegisterUiClasses();
    StartReportOutput();
    // The objects below must stay the ones the report runs with.
    Report.EngineOptions().DestroyForms = false;
    Dialog = new TfrxDialogPage(&Report);
    Dialog->SetName(u"DialogPage1");
    Dialog->SetBounds(100, 100, 300, 200);
    First = AddButton(u"Button1", 10);
    Second = AddButton(u"Button2", 50);
    auto* page = new TfrxReportPage(&Report);
    page->SetName(u"Page1");
    auto* title = new TfrxReportTitle(page);
    title->SetName(u"ReportTitle1");
    title->SetBounds(0, 0, 700, 20);
    Memo = new TfrxMemoView(title);
    Memo->SetName(u"Memo1");
    Memo->SetBounds(0, 0, 300, 20);
  }

  TfrxScriptButtonControl* AddButton(const String& name, Extended top) {
    auto* control = new TfrxScriptButtonControl(Dialog);
    control->SetName(name);
    control->SetBounds(10, top, 80, 25);
    return control;
  }

  // The first memo's text on the first prepared page.
  String PreparedText() {
    TfrxReportPage* prepared = Report.PreviewPages()->GetPage(0);
    auto* memo = prepared != nullptr ? dynamic_cast<TfrxMemoView*>(prepared->FindObject(u"Memo1"))
                                     : nullptr;
    return memo != nullptr ? Trim(memo->Text()) : u"(none)";
  }

  TUiHarness Harness;
  TfrxReport Report{nullptr};
  TfrxDialogPage* Dialog;
  TfrxScriptButtonControl *First, *Second;
  TfrxMemoView* Memo;
};

TEST(DialogPageRun, ScriptEventsRunFromKeysAndClicksAndTheReportShowsTheirValues) {
  TDialogReport f;
  f.Dialog->OnShow = u"DialogShow";
  f.Dialog->OnActivate = u"DialogActivate";
  f.First->OnClick = u"Button1Click";
  f.First->Button()->SetModalResult(mrOk);
  f.Memo->SetText(u"[Shown]/[Activated]/[Clicked]");
  f.Report.ScriptText().SetText(
      u"procedure DialogShow(Sender: TObject);\r\nbegin\r\n  Set('Shown', 1);\r\nend;\r\n"
      u"procedure DialogActivate(Sender: TObject);\r\nbegin\r\n  Set('Activated', 2);\r\nend;\r\n"
      u"procedure Button1Click(Sender: TfrxComponent);\r\nbegin\r\n  Set('Clicked', 3);\r\nend;\r\n"
      u"begin\r\nend.");
  f.Harness.WhenModal(f.Dialog->Form(), [&f] {
    auto* form = dynamic_cast<TfrxDialogForm*>(f.Harness.ModalForm());
    ASSERT_NE(form, nullptr);
    TButton* first = f.First->Button();
    TButton* second = f.Second->Button();
    first->SetFocus();
    f.Harness.PressKey(first, VK_TAB);
    EXPECT_EQ(form->ActiveControl(), second) << "Tab";
    f.Harness.PressKey(second, VK_UP);
    EXPECT_EQ(form->ActiveControl(), first) << "Up";
    f.Harness.PressKey(first, VK_DOWN);
    EXPECT_EQ(form->ActiveControl(), second) << "Down";
    f.Harness.Click(first);
  });
  ASSERT_TRUE(f.Report.PrepareReport()) << StringToUtf8(f.Report.Errors().Text());
  f.Harness.Check();
  EXPECT_EQ(f.PreparedText(), u"1/2/3");
}

TEST(DialogPageRun, TheScriptsCloseQueryDecidesWhetherTheFormCloses) {
  TDialogReport f;
  f.Dialog->OnCloseQuery = u"DialogCloseQuery";
  f.First->Button()->SetModalResult(mrOk);
  f.Report.ScriptText().SetText(
      u"var Tries: Integer;\r\n"
      u"procedure DialogCloseQuery(Sender: TObject; var CanClose: Boolean);\r\nbegin\r\n"
      u"  Tries := Tries + 1;\r\n  CanClose := Tries > 1;\r\nend;\r\n"
      u"begin\r\nend.");
  f.Harness.WhenModal(f.Dialog->Form(), [&f] {
    f.Harness.Click(f.First->Button());
    f.Harness.PostWhen(
        u"the script refusing the first close",
        [&f] {
          return f.Dialog->Form()->ModalResult() == mrNone &&
                 f.Report.Script()->FindLocal(u"Tries")->Value().AsInteger() == 1;
        },
        [&f] {
          EXPECT_TRUE(f.Dialog->Form()->Visible());
          f.Harness.Click(f.First->Button());
        });
    // The pointer comes over the form: the page's handler of the move handles the messages
    // waiting, and the second click must still wait for the modal loop to ask the script.
    f.Harness.MouseMove(f.Dialog->Form(), 5, 5);
  });
  ASSERT_TRUE(f.Report.PrepareReport()) << StringToUtf8(f.Report.Errors().Text());
  f.Harness.Check();
  EXPECT_EQ(f.Dialog->ModalResult(), mrOk);
}

}  // namespace
