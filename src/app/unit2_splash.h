// The splash window: shown once over the main window after the register is loaded, it closes
// itself 4 s later.
#pragma once

#include "ui/extctrls.h"
#include "ui/forms.h"

class TForm2 : public TForm {
  VELMORA_CLASS(TForm2, TForm)

 public:
  explicit TForm2(TComponent* owner) : TForm(owner) {}

  void FormShow(TObject* Sender);
  void Timer1Timer(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);

  TTimer* Timer1 = nullptr;

  static void Published(TPublished<TForm2>& p);

 protected:
  void Loaded() override;
};

extern TForm2* Form2;
