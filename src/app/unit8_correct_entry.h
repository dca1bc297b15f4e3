// Correcting a register entry chosen by a double click in the main grid: a modal dialog, created at
// start-up and reused.
#pragma once

#include "ui/forms.h"
#include "ui/stdctrls.h"

class TForm8 : public TForm {
  VELMORA_CLASS(TForm8, TForm)

 public:
  explicit TForm8(TComponent* owner) : TForm(owner) {}

  void FormShow(TObject* Sender);
  void SpeedButton1Click(TObject* Sender);

  TEdit* Edit1 = nullptr;  // account number
  TEdit* Edit2 = nullptr;  // name
  TEdit* Edit3 = nullptr;  // registration number, hidden
  TEdit* Edit4 = nullptr;  // takes the focus off the boxes to correct
  TEdit* Edit5 = nullptr;  // telephone

  static void Published(TPublished<TForm8>& p);

 protected:
  void Loaded() override;
};

extern TForm8* Form8;
