// The password prompt of protected reports (Windows), built from its stored layout; its caption
// and label are looked up under keys the string tables do not hold, so they show the keys.
#pragma once

#include "report/frxOutputServices.h"
#include "ui/forms.h"

class TButton;
class TEdit;
class TImage;
class TLabel;

class TfrxPasswordForm : public TForm {
  VELMORA_CLASS(TfrxPasswordForm, TForm)

 public:
  explicit TfrxPasswordForm(TComponent* owner) : TForm(owner) {}

  void FormCreate(TObject* Sender);

  TLabel* PasswordL = nullptr;
  TEdit* PasswordE = nullptr;
  TImage* Image1 = nullptr;
  TButton* OkB = nullptr;
  TButton* CancelB = nullptr;

  static void Published(TPublished<TfrxPasswordForm>& p);

 protected:
  void Loaded() override;
};

// The prompt shown modally, as the report engine's hook asks for it.
TfrxPasswordAnswer AskReportPassword();
