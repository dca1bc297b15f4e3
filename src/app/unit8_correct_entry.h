// Correcting a register entry chosen by a double click in the main grid: a modal dialog, created at
// start-up and reused.
#pragma once

#include "ui/forms.h"
#include "ui/stdctrls.h"

class TForm8 : public TForm {
  VELMORA_CLASS(TForm8, TForm)

 public:
  explicit TForm8(TComponent* owner) : TForm(owner) {}

  TEdit* Edit1 = nullptr;  // account number
  TEdit* Edit2 = nullptr;  // name
  TEdit* Edit3 = nullptr;  // registration number, hidden
  TEdit* Edit5 = nullptr;  // telephone

 protected:
  void Loaded() override;
};

extern TForm8* Form8;
