// Confirming a delivery found by number.
#include "app/unit10_confirm_delivery.h"

#include "app/checkbook_steps.h"
#include "app/unit1_main_window.h"
#include "app/unit7_deliver_by_number.h"
#include "ui/dialogs.h"
#include "ui/storeddesc.h"

TForm10* Form10 = nullptr;

void TForm10::Published(TPublished<TForm10>& p) {
  p.Method(u"FormShow", &TForm10::FormShow);
  p.Method(u"SpeedButton1Click", &TForm10::SpeedButton1Click);
  p.Method(u"SpeedButton2Click", &TForm10::SpeedButton2Click);
}

void TForm10::Loaded() {
  TForm::Loaded();
  Edit1 = FindComponentAs<TEdit>(this, u"Edit1");
  Edit2 = FindComponentAs<TEdit>(this, u"Edit2");
  Edit3 = FindComponentAs<TEdit>(this, u"Edit3");
}

void TForm10::FormShow(TObject*) { Edit3->SetFocus(); }

// When DeliverCheckbook returns false, nothing is cleared and the dialog stays open. Otherwise the
// main window's search box and Form7's Edit5 are emptied, so neither still holds the delivered
// checkbook's number.
void TForm10::SpeedButton1Click(TObject*) {
  if (!DeliverCheckbook(Edit1->Text())) return;
  Form1->Edit6->Clear();
  ShowMessage(u"Carnet Livr\u00E9 ");
  Form7->Edit5->Clear();
  Close();
}

void TForm10::SpeedButton2Click(TObject*) { Close(); }
