// A further checkbook for an account entered once: a modal dialog, created at start-up and reused.
#pragma once

#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

class TForm6 : public TForm {
  VELMORA_CLASS(TForm6, TForm)

 public:
  explicit TForm6(TComponent* owner) : TForm(owner) {}

  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormKeyPress(TObject* Sender, Char& Key);
  void SpeedButton1Click(TObject* Sender);
  void SpeedButton2Click(TObject* Sender);

  TEdit* Edit1 = nullptr;  // account number, shown
  TEdit* Edit2 = nullptr;  // takes the focus so that Enter can save
  TEdit* Edit3 = nullptr;  // registration number, hidden
  TSpeedButton* SpeedButton1 = nullptr;

  static void Published(TPublished<TForm6>& p);

 protected:
  void Loaded() override;
};

extern TForm6* Form6;
