// Delivering a checkbook found by registration or account number.
#include "app/unit7_deliver_by_number.h"

#include "app/checkbook_steps.h"
#include "app/delivery.h"
#include "app/unit10_confirm_delivery.h"
#include "app/unit1_main_window.h"
#include "app/unit3_data_module.h"
#include "base/numbers.h"
#include "ui/dialogs.h"
#include "ui/storeddesc.h"

TForm7* Form7 = nullptr;

namespace {

// Whether the entry at the query's current row waits for its delivery; one delivered already is
// told to the clerk and offered to no one.
bool IsWaiting(TADOQuery* entry) {
  if (entry->FieldByName(u"obs")->AsString().empty()) return true;
  const int id = entry->FieldByName(u"id")->AsInteger();
  ShowCheckbookAlreadyDelivered(id, *entry->FieldByName(u"date_livrer_carnet"));
  ForgetWaitingEntry(id);
  return false;
}

}  // namespace

void TForm7::Published(TPublished<TForm7>& p) {
  p.Method(u"FormShow", &TForm7::FormShow);
  p.Method(u"FormClose", &TForm7::FormClose);
  p.Method(u"RadioButton1Click", &TForm7::RadioButton1Click);
  p.Method(u"Edit5KeyPress", &TForm7::Edit5KeyPress);
  p.Method(u"SpeedButton2Click", &TForm7::SpeedButton2Click);
}

void TForm7::Loaded() {
  TForm::Loaded();
  RadioButton1 = FindComponentAs<TRadioButton>(this, u"RadioButton1");
  RadioButton2 = FindComponentAs<TRadioButton>(this, u"RadioButton2");
  Label9 = FindComponentAs<TLabel>(this, u"Label9");
  Edit5 = FindComponentAs<TEdit>(this, u"Edit5");
  SpeedButton2 = FindComponentAs<TSpeedButton>(this, u"SpeedButton2");
}

void TForm7::FormShow(TObject*) {
  RadioButton2->SetChecked(true);
  TDataModule3::Refresh(DataModule3->carnet);
}

void TForm7::FormClose(TObject*, TCloseAction&) { Edit5->Clear(); }

void TForm7::RadioButton1Click(TObject*) {
  if (RadioButton1->Checked() && !RadioButton2->Checked()) {
    Label9->SetCaption(u"N\u00B0 CCP");
    Edit5->SetVisible(true);
    Edit5->SetFocus();
    Edit5->SetMaxLength(10);
  }
  if (RadioButton2->Checked() && !RadioButton1->Checked()) {
    Label9->SetCaption(u"N\u00B0");
    Edit5->SetVisible(true);
    Edit5->SetFocus();
    Edit5->SetMaxLength(0);
  }
}

void TForm7::Edit5KeyPress(TObject*, Char& Key) {
  if (Key == u'\r') SpeedButton2->Click();
}

void TForm7::SpeedButton2Click(TObject*) {
  // Whatever the clerk was told (delivered already, not found, not a number) or left unconfirmed,
  // the number stays in the box selected, so that the next one she types replaces it instead of
  // being added to it: "7" then "9" must not offer entry 79.
  struct TSelectTyped {
    TEdit* Edit;
    ~TSelectTyped() { Edit->SelectAll(); }
  } selectTyped{Edit5};
  Form1->SpeedButton7->Click();
  TADOQuery* carnet = DataModule3->carnet;
  if (RadioButton2->Checked()) {
    const String number = Edit5->Text();
    if (number.empty()) {
      ShowMessage(u"Entrer le  N\u00B0d'Enregistrement du carnet ");
    } else {
      carnet->Open();
      if (carnet->Locate(u"id", number)) {
        if (IsWaiting(carnet)) {
          Form10->Edit2->SetText(carnet->FieldByName(u"n_ccp")->AsString());
          Form10->Edit1->SetText(number);
          Form10->ShowModal();
        }
      } else {
        ShowMessage(u"N\u00B0 carnet de cheque  ( " + number + u" )" + u" non trouv\u00E9");
      }
    }
  }
  if (RadioButton1->Checked()) {
    const String account = Edit5->Text();
    if (account.empty()) {
      ShowMessage(u"Entrer le  N\u00B0 CCP ");
    } else {
      TADOQuery* entry =
          DataModule3->Select(kAccountEntryToDeliver, {{u"NCCP", StrToInt(account)}});
      if (!entry->IsEmpty()) {
        if (IsWaiting(entry)) {
          Form10->Edit1->SetText(entry->FieldByName(u"id")->AsString());
          Form10->Edit2->SetText(account);
          Form10->ShowModal();
        }
      } else {
        ShowMessage(u"Carnet de cheque non Enrgistr\u00E9 ( N\u00B0CCP : " + account +
                    u" non enregistr\u00E9 )");
      }
    }
  }
}
