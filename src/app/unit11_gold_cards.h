// The gold-card register: a modal dialog, created at start-up and reused.
#pragma once

#include "ui/forms.h"

class TForm11 : public TForm {
  VELMORA_CLASS(TForm11, TForm)

 public:
  explicit TForm11(TComponent* owner) : TForm(owner) {}
};

extern TForm11* Form11;
