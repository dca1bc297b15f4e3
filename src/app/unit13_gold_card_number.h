// Showing a gold card's registration number: a modal dialog, created at start-up and reused.
#pragma once

#include "ui/forms.h"

class TForm13 : public TForm {
  VELMORA_CLASS(TForm13, TForm)

 public:
  explicit TForm13(TComponent* owner) : TForm(owner) {}
};

extern TForm13* Form13;
