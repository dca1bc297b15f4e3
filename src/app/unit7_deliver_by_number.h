// Delivering a checkbook found by registration or account number: a modal dialog, created at
// start-up and reused.
#pragma once

#include "ui/forms.h"

class TForm7 : public TForm {
  VELMORA_CLASS(TForm7, TForm)

 public:
  explicit TForm7(TComponent* owner) : TForm(owner) {}
};

extern TForm7* Form7;
