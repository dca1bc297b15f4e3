// The password prompt: captions from the string tables, the answer after a modal run.
#include "report_output/frxPassw_win.h"

#include "report/frxRes.h"
#include "ui/application.h"
#include "ui/extctrls.h"
#include "ui/flipchildren.h"
#include "ui/stdctrls.h"
#include "ui/storeddesc.h"

// Makes FormCreate reachable by its name, so the stored layout's create event can be bound to it.
void TfrxPasswordForm::Published(TPublished<TfrxPasswordForm>& p) {
  p.Method(u"FormCreate", &TfrxPasswordForm::FormCreate);
}

void TfrxPasswordForm::Loaded() {
  TForm::Loaded();
  // The fields are looked up by component name after the layout has loaded, and they stay null
  // until then.
  PasswordL = FindComponentAs<TLabel>(this, u"PasswordL");
  PasswordE = FindComponentAs<TEdit>(this, u"PasswordE");
  Image1 = FindComponentAs<TImage>(this, u"Image1");
  OkB = FindComponentAs<TButton>(this, u"OkB");
  CancelB = FindComponentAs<TButton>(this, u"CancelB");
}

void TfrxPasswordForm::FormCreate(TObject*) {
  SetCaption(ResourceStringById(5000));
  PasswordL->SetCaption(ResourceStringById(5001));
  OkB->SetCaption(ResourceStringById(1));
  CancelB->SetCaption(ResourceStringById(2));
  if (UseRightToLeftAlignment()) FlipChildren(this, true);
}

// The form is freed when this returns.
TfrxPasswordAnswer AskReportPassword() {
  auto form = std::make_unique<TfrxPasswordForm>(Application);
  form->AfterConstruction();
  TfrxPasswordAnswer answer;
  // Text is read even after a cancel, so Confirmed tells the caller whether to use it.
  answer.Confirmed = form->ShowModal() == mrOk;
  answer.Text = form->PasswordE->Text();
  return answer;
}
