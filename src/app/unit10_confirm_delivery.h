// Confirming a delivery found by number: a modal dialog, created at start-up and reused.
#pragma once

#include "ui/forms.h"
#include "ui/stdctrls.h"

class TForm10 : public TForm {
  VELMORA_CLASS(TForm10, TForm)

 public:
  explicit TForm10(TComponent* owner) : TForm(owner) {}

  void FormShow(TObject* Sender);
  void SpeedButton1Click(TObject* Sender);
  void SpeedButton2Click(TObject* Sender);

  TEdit* Edit1 = nullptr;  // registration number
  TEdit* Edit2 = nullptr;  // account number
  TEdit* Edit3 = nullptr;  // takes the focus off the value boxes

  static void Published(TPublished<TForm10>& p);

 protected:
  void Loaded() override;
};

extern TForm10* Form10;
