// Delivering the checkbook selected in the main window: a modal dialog, created at start-up and
// reused.
#pragma once

#include "ui/forms.h"
#include "ui/stdctrls.h"

class TForm4 : public TForm {
  VELMORA_CLASS(TForm4, TForm)

 public:
  explicit TForm4(TComponent* owner) : TForm(owner) {}

  TEdit* Edit1 = nullptr;  // registration number
  TEdit* Edit2 = nullptr;  // account number

 protected:
  void Loaded() override;
};

extern TForm4* Form4;
