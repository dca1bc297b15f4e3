// Showing a checkbook's registration number: a modal dialog, created at start-up and reused.
#pragma once

#include "ui/forms.h"

class TForm9 : public TForm {
  VELMORA_CLASS(TForm9, TForm)

 public:
  explicit TForm9(TComponent* owner) : TForm(owner) {}
};

extern TForm9* Form9;
