// Showing a gold card's registration number: a modal dialog, created at start-up and reused.
#pragma once

#include "ui/extctrls.h"
#include "ui/forms.h"

class TForm13 : public TForm {
  VELMORA_CLASS(TForm13, TForm)

 public:
  explicit TForm13(TComponent* owner) : TForm(owner) {}

  TPanel* Panel1 = nullptr;  // its caption is the number the gold-card register gives it

 protected:
  void Loaded() override;
};

extern TForm13* Form13;
