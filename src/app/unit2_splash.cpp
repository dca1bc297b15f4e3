// The splash window's timer: enabled when it shows, it closes the window; any close stops it.
#include "app/unit2_splash.h"

#include "ui/storeddesc.h"

TForm2* Form2 = nullptr;

void TForm2::Published(TPublished<TForm2>& p) {
  p.Method(u"FormShow", &TForm2::FormShow);
  p.Method(u"Timer1Timer", &TForm2::Timer1Timer);
  p.Method(u"FormClose", &TForm2::FormClose);
}

void TForm2::Loaded() {
  TForm::Loaded();
  Timer1 = FindComponentAs<TTimer>(this, u"Timer1");
}

void TForm2::FormShow(TObject*) { Timer1->SetEnabled(true); }

void TForm2::Timer1Timer(TObject*) { Close(); }

void TForm2::FormClose(TObject*, TCloseAction&) { Timer1->SetEnabled(false); }
