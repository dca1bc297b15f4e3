// Delivering the checkbook selected in the main window: a modal dialog, created at start-up and
// reused.
#pragma once

#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

class TForm4 : public TForm {
  VELMORA_CLASS(TForm4, TForm)

 public:
  explicit TForm4(TComponent* owner) : TForm(owner) {}

  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void Edit3KeyPress(TObject* Sender, Char& Key);
  void SpeedButton1Click(TObject* Sender);
  void SpeedButton2Click(TObject* Sender);

  TEdit* Edit1 = nullptr;  // registration number
  TEdit* Edit2 = nullptr;  // account number
  TEdit* Edit3 = nullptr;  // takes the focus so that Enter can deliver
  TSpeedButton* SpeedButton1 = nullptr;

  static void Published(TPublished<TForm4>& p);

 protected:
  void Loaded() override;
};

extern TForm4* Form4;
