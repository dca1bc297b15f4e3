// A new holder's name and telephone for the account entered in the main window.
#include "app/unit5_new_holder.h"

#include "app/checkbook_steps.h"
#include "app/notices.h"
#include "app/unit1_main_window.h"
#include "app/unit3_data_module.h"
#include "app/unit9_checkbook_number.h"
#include "base/numbers.h"
#include "ui/storeddesc.h"

TForm5* Form5 = nullptr;

void TForm5::Published(TPublished<TForm5>& p) {
  p.Method(u"FormShow", &TForm5::FormShow);
  p.Method(u"FormClose", &TForm5::FormClose);
  p.Method(u"Edit1KeyPress", &TForm5::Edit1KeyPress);
  p.Method(u"Edit2KeyPress", &TForm5::Edit2KeyPress);
  p.Method(u"SpeedButton1Click", &TForm5::SpeedButton1Click);
  p.Method(u"SpeedButton2Click", &TForm5::SpeedButton2Click);
}

void TForm5::Loaded() {
  TForm::Loaded();
  Edit1 = FindComponentAs<TEdit>(this, u"Edit1");
  Edit2 = FindComponentAs<TEdit>(this, u"Edit2");
  SpeedButton1 = FindComponentAs<TSpeedButton>(this, u"SpeedButton1");
}

void TForm5::FormShow(TObject*) { Edit1->SetFocus(); }

// Clears the name, the telephone and the main window's account box, so the next request starts
// empty, and puts the focus back in that box for the next account.
void TForm5::FormClose(TObject*, TCloseAction&) {
  Edit1->Clear();
  Edit2->Clear();
  Form1->Edit1->Clear();
  Form1->Edit1->SetFocus();
}

// Enter in the name moves to the telephone; Enter in the telephone saves.
void TForm5::Edit1KeyPress(TObject*, Char& Key) {
  if (Key == u'\r') Edit2->SetFocus();
}

void TForm5::Edit2KeyPress(TObject*, Char& Key) {
  if (Key == u'\r') SpeedButton1->Click();
}

void TForm5::SpeedButton1Click(TObject*) {
  // Only the name is required. An empty telephone is saved as empty text.
  if (Edit1->Text().empty()) {
    ShowNotice(u"Veuillez saisir Le Nom et Pr\u00E9nom      ");
    Edit1->SetFocus();
    return;
  }
  // StrToInt raises on an account that is not a number, and it does so before anything is
  // inserted.
  DataModule3->RunStatement(kInsertHolder, {{u"NCCP", StrToInt(Form1->Edit1->Text())},
                                            {u"NP", Edit1->Text()},
                                            {u"TEL", Edit2->Text()}});
  // The row just inserted: the account may have older entries that a lookup would find first.
  Form9->Panel1->SetCaption(DataModule3->LastInsertedId());
  // Refreshes the grid so the new row shows. This comes after LastInsertedId has read the number
  // through Query.
  TDataModule3::Refresh(DataModule3->carnet);
  ShowNotice(u"Carnet Enregistr\u00E9                   ");
  // Tells Form9 this is a new number, as against "NUMERO EXIST" from the further-checkbook dialog.
  Form9->Label3->SetCaption(u"NOUVEAU NUMERO");
  Form9->ShowModal();
  // Runs after Form9 closes, so the remaining quantity includes this checkbook.
  UpdateRemainingQuantity();
  Form1->SpeedButton7->Click();
}

void TForm5::SpeedButton2Click(TObject*) {
  // Cancel clears only the name here; FormClose clears the rest.
  Edit1->Clear();
  Close();
}
