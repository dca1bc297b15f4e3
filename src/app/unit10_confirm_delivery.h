// Confirming a delivery found by number: a modal dialog, created at start-up and reused.
#pragma once

#include "ui/forms.h"

class TForm10 : public TForm {
  VELMORA_CLASS(TForm10, TForm)

 public:
  explicit TForm10(TComponent* owner) : TForm(owner) {}
};

extern TForm10* Form10;
