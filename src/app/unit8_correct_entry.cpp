// Correcting a register entry chosen by a double click in the main grid.
#include "app/unit8_correct_entry.h"

#include "app/notices.h"
#include "app/typed_number.h"
#include "app/unit3_data_module.h"
#include "base/numbers.h"
#include "ui/storeddesc.h"

TForm8* Form8 = nullptr;

void TForm8::Published(TPublished<TForm8>& p) {
  p.Method(u"FormShow", &TForm8::FormShow);
  p.Method(u"SpeedButton1Click", &TForm8::SpeedButton1Click);
}

void TForm8::Loaded() {
  TForm::Loaded();
  Edit1 = FindComponentAs<TEdit>(this, u"Edit1");
  Edit2 = FindComponentAs<TEdit>(this, u"Edit2");
  Edit3 = FindComponentAs<TEdit>(this, u"Edit3");
  Edit4 = FindComponentAs<TEdit>(this, u"Edit4");
  Edit5 = FindComponentAs<TEdit>(this, u"Edit5");
}

void TForm8::FormShow(TObject*) { Edit4->SetFocus(); }

void TForm8::SpeedButton1Click(TObject*) {
  const int rows = DataModule3->RunStatement(kCorrectEntry, {{u"NCCP", TypedNumber(Edit1)},
                                                             {u"NP", Edit2->Text()},
                                                             {u"TEL", Edit5->Text()},
                                                             {u"ID", StrToInt(Edit3->Text())}});
  // A vanished entry keeps what was typed, so nothing the clerk entered is lost.
  if (RowWasFound(rows)) {
    ShowNotice(u"Modification Effectu\u00E9es");
    Edit1->Clear();
    Edit2->Clear();
    Edit3->Clear();
    Edit5->Clear();
    Close();
  }
  TDataModule3::Refresh(DataModule3->carnet);
}
