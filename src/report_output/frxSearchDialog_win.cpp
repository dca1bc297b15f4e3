// The find-text dialog: captions from the string table, the remembered text, help on F1.
#include "report_output/frxSearchDialog_win.h"

#include "report/frxRes.h"
#include "ui/extctrls.h"
#include "ui/flipchildren.h"
#include "ui/stdctrls.h"
#include "ui/storeddesc.h"

// One text shared by every dialog, for as long as the program runs.
String& LastSearchText() {
  static String text;
  return text;
}

void TfrxSearchDialog::Published(TPublished<TfrxSearchDialog>& p) {
  p.Method(u"FormCreate", &TfrxSearchDialog::FormCreate);
  p.Method(u"FormShow", &TfrxSearchDialog::FormShow);
  p.Method(u"FormActivate", &TfrxSearchDialog::FormActivate);
  p.Method(u"FormHide", &TfrxSearchDialog::FormHide);
  p.Method(u"FormKeyDown", &TfrxSearchDialog::FormKeyDown);
}

void TfrxSearchDialog::Loaded() {
  TForm::Loaded();
  ReplacePanel = FindComponentAs<TPanel>(this, u"ReplacePanel");
  ReplaceL = FindComponentAs<TLabel>(this, u"ReplaceL");
  ReplaceE = FindComponentAs<TEdit>(this, u"ReplaceE");
  TextL = FindComponentAs<TLabel>(this, u"TextL");
  TextE = FindComponentAs<TEdit>(this, u"TextE");
  OkB = FindComponentAs<TButton>(this, u"OkB");
  CancelB = FindComponentAs<TButton>(this, u"CancelB");
  SearchL = FindComponentAs<TGroupBox>(this, u"SearchL");
  CaseCB = FindComponentAs<TCheckBox>(this, u"CaseCB");
  TopCB = FindComponentAs<TCheckBox>(this, u"TopCB");
}

void TfrxSearchDialog::FormCreate(TObject*) {
  // The captions come from the string table by number, so they follow the current language.
  SetCaption(ResourceStringById(300));
  TextL->SetCaption(ResourceStringById(301));
  SearchL->SetCaption(ResourceStringById(302));
  ReplaceL->SetCaption(ResourceStringById(303));
  TopCB->SetCaption(ResourceStringById(304));
  CaseCB->SetCaption(ResourceStringById(305));
  OkB->SetCaption(ResourceStringById(1));
  CancelB->SetCaption(ResourceStringById(2));
  if (UseRightToLeftAlignment()) FlipChildren(this, true);
}

// Each showing starts from the last confirmed text, even in a new dialog.
void TfrxSearchDialog::FormShow(TObject*) { TextE->SetText(LastSearchText()); }

void TfrxSearchDialog::FormActivate(TObject*) {
  // All of it is selected, so typing replaces the remembered text.
  TextE->SetFocus();
  TextE->SelectAll();
}

void TfrxSearchDialog::FormHide(TObject*) {
  // Only an OK close remembers the text; a cancelled dialog keeps the earlier one.
  if (ModalResult() == mrOk) LastSearchText() = TextE->Text();
}

void TfrxSearchDialog::FormKeyDown(TObject*, WORD& Key, TShiftState) {
  // Key is left as it is, so F1 still goes on to other handlers.
  if (Key == VK_F1) ReportResources().Help(this);
}
