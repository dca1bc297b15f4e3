// A new holder's name and telephone for the account entered in the main window: a modal dialog,
// created at start-up and reused.
#pragma once

#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

class TForm5 : public TForm {
  VELMORA_CLASS(TForm5, TForm)

 public:
  explicit TForm5(TComponent* owner) : TForm(owner) {}

  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void Edit1KeyPress(TObject* Sender, Char& Key);
  void Edit2KeyPress(TObject* Sender, Char& Key);
  void SpeedButton1Click(TObject* Sender);
  void SpeedButton2Click(TObject* Sender);

  TEdit* Edit1 = nullptr;  // name and first name
  TEdit* Edit2 = nullptr;  // telephone
  TSpeedButton* SpeedButton1 = nullptr;

  static void Published(TPublished<TForm5>& p);

 protected:
  void Loaded() override;
};

extern TForm5* Form5;
