// The installation settings: the post office's name (Latin and Arabic script) and code, fixed
// items of hidden, disabled controls that other windows read as text. Never shown.
#pragma once

#include "ui/forms.h"
#include "ui/stdctrls.h"

class TForm14 : public TForm {
  VELMORA_CLASS(TForm14, TForm)

 public:
  explicit TForm14(TComponent* owner) : TForm(owner) {}

  TComboBox* ComboBox1 = nullptr;  // office name, Latin script
  TEdit* Edit2 = nullptr;          // postal code
  TComboBox* ComboBox2 = nullptr;  // office name, Arabic script
  TEdit* Edit4 = nullptr;          // office code as printed in the Arabic header

 protected:
  void Loaded() override;
};

extern TForm14* Form14;
