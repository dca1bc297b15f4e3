// A further checkbook for an account entered once: a modal dialog, created at start-up and reused.
#pragma once

#include "ui/forms.h"

class TForm6 : public TForm {
  VELMORA_CLASS(TForm6, TForm)

 public:
  explicit TForm6(TComponent* owner) : TForm(owner) {}
};

extern TForm6* Form6;
