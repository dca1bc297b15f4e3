// Showing a checkbook's registration number: a modal dialog, created at start-up and reused.
#pragma once

#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

class TForm9 : public TForm {
  VELMORA_CLASS(TForm9, TForm)

 public:
  explicit TForm9(TComponent* owner) : TForm(owner) {}

  void FormClose(TObject* Sender, TCloseAction& Action);

  TPanel* Panel1 = nullptr;  // its caption is the number
  TLabel* Label3 = nullptr;  // whether the number is new

  static void Published(TPublished<TForm9>& p);

 protected:
  void Loaded() override;
};

extern TForm9* Form9;
