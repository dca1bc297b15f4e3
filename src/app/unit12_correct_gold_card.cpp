// Correcting or deleting a gold card.
#include "app/unit12_correct_gold_card.h"

#include "app/notices.h"
#include "app/unit3_data_module.h"
#include "base/numbers.h"
#include "ui/dialogs.h"
#include "ui/storeddesc.h"

// Filled by Application->CreateForm in StartApplication; the gold-card register fills its boxes
// through it before showing it.
TForm12* Form12 = nullptr;

void TForm12::Published(TPublished<TForm12>& p) {
  p.Method(u"FormShow", &TForm12::FormShow);
  p.Method(u"Edit1KeyPress", &TForm12::Edit1KeyPress);
  p.Method(u"SpeedButton1Click", &TForm12::SpeedButton1Click);
  p.Method(u"SpeedButton2Click", &TForm12::SpeedButton2Click);
}

void TForm12::Loaded() {
  TForm::Loaded();
  Edit1 = FindComponentAs<TEdit>(this, u"Edit1");
  Edit2 = FindComponentAs<TEdit>(this, u"Edit2");
  Edit10 = FindComponentAs<TEdit>(this, u"Edit10");
  Edit3 = FindComponentAs<TEdit>(this, u"Edit3");
  Edit4 = FindComponentAs<TEdit>(this, u"Edit4");
  SpeedButton1 = FindComponentAs<TSpeedButton>(this, u"SpeedButton1");
  SpeedButton2 = FindComponentAs<TSpeedButton>(this, u"SpeedButton2");
}

void TForm12::Finish() {
  // The register's query is read again so its grid shows the change. Edit10 is not emptied here,
  // because DBGrid1DblClick in the register sets it before every show.
  TDataModule3::Refresh(DataModule3->golden_cards);
  Edit1->Clear();
  Edit2->Clear();
  Edit3->Clear();
  Close();
}

void TForm12::FormShow(TObject*) { Edit4->SetFocus(); }

void TForm12::Edit1KeyPress(TObject*, Char& Key) {
  if (Key == u'\r') Edit2->SetFocus();
}

void TForm12::SpeedButton1Click(TObject*) {
  // Edit3 is not checked: it is hidden and is always set by the register's double click. StrToInt
  // on it throws if it holds no number.
  if (Edit1->Text().empty() || Edit2->Text().empty() || Edit10->Text().empty()) {
    ShowNotice(u"Entrer le nom et le pr\u00E9nom");
    return;
  }
  const int rows = DataModule3->RunStatement(kCorrectGoldCard, {{u"LN", Edit1->Text()},
                                                                {u"FN", Edit2->Text()},
                                                                {u"CN", Edit10->Text()},
                                                                {u"ID", StrToInt(Edit3->Text())}});
  // When RowWasFound refuses the count, the dialog stays open with its text, and the grid is not
  // refreshed.
  if (!RowWasFound(rows)) return;
  ShowNotice(u"       Modifi\u00E9                 ");
  Finish();
}

void TForm12::SpeedButton2Click(TObject*) {
  // The holder's name is composed once, so the question and the confirmation name the same holder.
  const String holder = Edit1->Text() + u" " + Edit2->Text();
  if (MessageDlg(u"Ete vous sur de supprimer \" " + holder + u" \" de la liste de carte d'OR ",
                 mtWarning, mbYesNo) != mrYes)
    return;
  // Runs only after an explicit Yes; any other answer returns before the statement.
  const int rows = DataModule3->RunStatement(kDeleteGoldCard, {{u"ID", StrToInt(Edit3->Text())}});
  if (!RowWasFound(rows)) return;
  MessageDlg(holder + u" a \u00E9t\u00E9 supprim\u00E9 de la liste de carte d'OR ", mtInformation,
             TMsgDlgButtons{mbOK});
  Finish();
}
