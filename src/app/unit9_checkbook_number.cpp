// Showing a checkbook's registration number; closing it closes the dialog that recorded it.
#include "app/unit9_checkbook_number.h"

#include "app/unit5_new_holder.h"
#include "app/unit6_further_checkbook.h"
#include "ui/storeddesc.h"

TForm9* Form9 = nullptr;

void TForm9::Published(TPublished<TForm9>& p) { p.Method(u"FormClose", &TForm9::FormClose); }

void TForm9::Loaded() {
  TForm::Loaded();
  Panel1 = FindComponentAs<TPanel>(this, u"Panel1");
  Label3 = FindComponentAs<TLabel>(this, u"Label3");
}

void TForm9::FormClose(TObject*, TCloseAction&) {
  Form5->Close();
  Form6->Close();
  Label3->SetCaption(String());
}
