// A further checkbook for an account entered once.
#include "app/unit6_further_checkbook.h"

#include "app/checkbook_steps.h"
#include "app/notices.h"
#include "app/unit1_main_window.h"
#include "app/unit3_data_module.h"
#include "app/unit9_checkbook_number.h"
#include "base/numbers.h"
#include "ui/storeddesc.h"

TForm6* Form6 = nullptr;

void TForm6::Published(TPublished<TForm6>& p) {
  p.Method(u"FormShow", &TForm6::FormShow);
  p.Method(u"FormClose", &TForm6::FormClose);
  p.Method(u"FormKeyPress", &TForm6::FormKeyPress);
  p.Method(u"SpeedButton1Click", &TForm6::SpeedButton1Click);
  p.Method(u"SpeedButton2Click", &TForm6::SpeedButton2Click);
}

void TForm6::Loaded() {
  TForm::Loaded();
  Edit1 = FindComponentAs<TEdit>(this, u"Edit1");
  Edit2 = FindComponentAs<TEdit>(this, u"Edit2");
  Edit3 = FindComponentAs<TEdit>(this, u"Edit3");
  SpeedButton1 = FindComponentAs<TSpeedButton>(this, u"SpeedButton1");
}

// The account comes from the main window for display. The focus goes to Edit2, where Enter, caught
// by FormKeyPress, saves.
void TForm6::FormShow(TObject*) {
  Edit1->SetText(Form1->Edit1->Text());
  Edit2->SetFocus();
}

// Clears the main window's account box and returns the focus to it, however the dialog closes.
void TForm6::FormClose(TObject*, TCloseAction&) {
  Form1->Edit1->Clear();
  Form1->Edit1->SetFocus();
  Edit1->Clear();
}

// The form sees the keys first, so Enter saves wherever the focus is.
void TForm6::FormKeyPress(TObject*, Char& Key) {
  if (Key == u'\r') SpeedButton1->Click();
}

void TForm6::SpeedButton1Click(TObject*) {
  // ADOQuery1's own text takes the NCCP parameter. It is closed first so the new value applies on
  // Open. With several entries for one account, its first row is the one updated.
  TADOQuery* entry = DataModule3->ADOQuery1;
  entry->Close();
  entry->ParamByName(u"NCCP")->SetValue(Form1->Edit1->Text());
  entry->Open();
  if (entry->IsEmpty()) {
    // Deleted meanwhile (another process shares the file): nothing to update.
    ShowEntryGone();
    return;
  }
  // The id is kept hidden in Edit3, and the same text becomes Form9's number.
  Edit3->SetText(entry->FieldByName(u"id")->AsString());
  Form9->Panel1->SetCaption(Edit3->Text());
  // Gives 0 rows when the entry is deleted between the lookup and the update.
  const int rows = DataModule3->RunStatement(kFurtherCheckbook, {{u"ID", StrToInt(Edit3->Text())}});
  // The grid and the quantity are refreshed even when no row was updated, so a deletion shows as
  // well.
  TDataModule3::Refresh(DataModule3->carnet);
  UpdateRemainingQuantity();
  // When RowWasFound reports no row, Form9 is not shown.
  if (!RowWasFound(rows)) return;
  ShowNotice(u"Carnet Enregistrer                     ");
  Form9->Label3->SetCaption(u"NUMERO EXIST");
  Form9->ShowModal();
}

// Cancel clears both account boxes and closes without updating anything.
void TForm6::SpeedButton2Click(TObject*) {
  Edit1->Clear();
  Form1->Edit1->Clear();
  Close();
}
