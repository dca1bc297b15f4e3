// Delivering the checkbook selected in the main window.
#include "app/unit4_deliver.h"

#include "app/checkbook_steps.h"
#include "app/unit1_main_window.h"
#include "ui/dialogs.h"
#include "ui/storeddesc.h"

TForm4* Form4 = nullptr;

void TForm4::Published(TPublished<TForm4>& p) {
  p.Method(u"FormShow", &TForm4::FormShow);
  p.Method(u"FormClose", &TForm4::FormClose);
  p.Method(u"Edit3KeyPress", &TForm4::Edit3KeyPress);
  p.Method(u"SpeedButton1Click", &TForm4::SpeedButton1Click);
  p.Method(u"SpeedButton2Click", &TForm4::SpeedButton2Click);
}

void TForm4::Loaded() {
  TForm::Loaded();
  Edit1 = FindComponentAs<TEdit>(this, u"Edit1");
  Edit2 = FindComponentAs<TEdit>(this, u"Edit2");
  Edit3 = FindComponentAs<TEdit>(this, u"Edit3");
  SpeedButton1 = FindComponentAs<TSpeedButton>(this, u"SpeedButton1");
}

void TForm4::FormShow(TObject*) { Edit3->SetFocus(); }

// Either button closes through here, so the main window's search box Edit6 is cleared whether or
// not anything was delivered.
void TForm4::FormClose(TObject*, TCloseAction&) { Form1->Edit6->Clear(); }

void TForm4::Edit3KeyPress(TObject*, Char& Key) {
  // Enter in Edit3 acts as the deliver button.
  if (Key == u'\r') SpeedButton1->Click();
}

// When DeliverCheckbook returns false, the dialog stays open and the main window's panel is left
// as it was. Only a successful delivery closes the dialog, hides the panel and clears the search
// box.
void TForm4::SpeedButton1Click(TObject*) {
  if (!DeliverCheckbook(Edit1->Text())) return;
  ShowMessage(u"Carnet Livr\u00E9 ");
  Close();
  Form1->ShowDeliveryPanel(false);
  Form1->Edit6->Clear();
}

// Cancelling delivers nothing, but FormClose still clears Edit6.
void TForm4::SpeedButton2Click(TObject*) { Close(); }
