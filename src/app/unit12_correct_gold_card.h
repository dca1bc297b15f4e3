// Correcting or deleting a gold card: a modal dialog, created at start-up and reused.
#pragma once

#include "ui/forms.h"

class TForm12 : public TForm {
  VELMORA_CLASS(TForm12, TForm)

 public:
  explicit TForm12(TComponent* owner) : TForm(owner) {}
};

extern TForm12* Form12;
