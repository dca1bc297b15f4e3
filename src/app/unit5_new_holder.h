// A new holder's name and telephone for the account entered in the main window: a modal dialog,
// created at start-up and reused.
#pragma once

#include "ui/forms.h"

class TForm5 : public TForm {
  VELMORA_CLASS(TForm5, TForm)

 public:
  explicit TForm5(TComponent* owner) : TForm(owner) {}
};

extern TForm5* Form5;
