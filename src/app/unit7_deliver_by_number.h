// Delivering a checkbook found by registration or account number: a modal dialog, created at
// start-up and reused.
#pragma once

#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

class TForm7 : public TForm {
  VELMORA_CLASS(TForm7, TForm)

 public:
  explicit TForm7(TComponent* owner) : TForm(owner) {}

  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  // Both radio buttons: the mode decides what the number box holds.
  void RadioButton1Click(TObject* Sender);
  void Edit5KeyPress(TObject* Sender, Char& Key);
  void SpeedButton2Click(TObject* Sender);

  TRadioButton* RadioButton1 = nullptr;  // by account number
  TRadioButton* RadioButton2 = nullptr;  // by registration number
  TLabel* Label9 = nullptr;
  TEdit* Edit5 = nullptr;  // the number looked for
  TSpeedButton* SpeedButton2 = nullptr;

  static void Published(TPublished<TForm7>& p);

 protected:
  void Loaded() override;
};

extern TForm7* Form7;
