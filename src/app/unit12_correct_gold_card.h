// Correcting or deleting a gold card chosen by a double click in the gold-card register: a modal
// dialog, created at start-up and reused.
#pragma once

#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

class TForm12 : public TForm {
  VELMORA_CLASS(TForm12, TForm)

 public:
  explicit TForm12(TComponent* owner) : TForm(owner) {}

  void FormShow(TObject* Sender);
  void Edit1KeyPress(TObject* Sender, Char& Key);
  void SpeedButton1Click(TObject* Sender);
  void SpeedButton2Click(TObject* Sender);

  TEdit* Edit1 = nullptr;   // last name
  TEdit* Edit2 = nullptr;   // first name
  TEdit* Edit10 = nullptr;  // card number
  TEdit* Edit3 = nullptr;   // registration number, hidden
  TEdit* Edit4 = nullptr;   // focus sink
  TSpeedButton* SpeedButton1 = nullptr;
  TSpeedButton* SpeedButton2 = nullptr;

  static void Published(TPublished<TForm12>& p);

 protected:
  void Loaded() override;

 private:
  // After a correction or delete: the register shows the change and the dialog closes empty.
  void Finish();
};

extern TForm12* Form12;
