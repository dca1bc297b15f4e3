// The main window's handlers: start-up show, entry, search, grid clicks, delivery panel.
#include "app/unit1_main_window.h"

#include "app/notices.h"
#include "app/printed_lists.h"
#include "app/register_export.h"
#include "app/typed_number.h"
#include "app/unit11_gold_cards.h"
#include "app/unit14_installation.h"
#include "app/unit2_splash.h"
#include "app/unit3_data_module.h"
#include "app/unit4_deliver.h"
#include "app/unit5_new_holder.h"
#include "app/unit6_further_checkbook.h"
#include "app/unit7_deliver_by_number.h"
#include "app/unit8_correct_entry.h"
#include "base/datetime.h"
#include "base/numbers.h"
#include "base/strutils.h"
#include "ui/application.h"
#include "ui/dialogs.h"
#include "ui/storeddesc.h"

// Filled by Application->CreateForm in StartApplication as the first window; the other windows
// clear and read its boxes through it.
TForm1* Form1 = nullptr;

namespace {

// The obs text of a delivered checkbook. An empty obs marks one still to deliver (see Edit6Change
// and DBGrid1CellClick).
constexpr char16_t kDelivered[] = u"LIVR\u00C9";

// The search pattern goes straight between the two halves: the statement has no blank there.
String SearchSql(StringView head, StringView pattern) {
  // With head "...n_ccp Like" and pattern 12, the result reads "...n_ccp Like'12%'ORDER BY id
  // DESC". The closing quote from QuotedStr is what separates the pattern from ORDER, so the
  // newest entries come first.
  return String(head) + QuotedStr(String(pattern) + u"%") + u"ORDER BY id DESC";
}

}  // namespace

void TForm1::Published(TPublished<TForm1>& p) {
  p.Method(u"FormShow", &TForm1::FormShow);
  p.Method(u"Edit1Enter", &TForm1::Edit1Enter);
  p.Method(u"Edit1KeyPress", &TForm1::Edit1KeyPress);
  p.Method(u"SpeedButton1Click", &TForm1::SpeedButton1Click);
  p.Method(u"RadioGroup1Click", &TForm1::RadioGroup1Click);
  p.Method(u"Edit6Change", &TForm1::Edit6Change);
  p.Method(u"DBGrid1CellClick", &TForm1::DBGrid1CellClick);
  p.Method(u"DBGrid1DblClick", &TForm1::DBGrid1DblClick);
  p.Method(u"DBGrid1MouseMove", &TForm1::DBGrid1MouseMove);
  p.Method(u"SpeedButton2Click", &TForm1::SpeedButton2Click);
  p.Method(u"Timer1Timer", &TForm1::Timer1Timer);
  p.Method(u"SpeedButton7Click", &TForm1::SpeedButton7Click);
  p.Method(u"SpeedButton12Click", &TForm1::SpeedButton12Click);
  p.Method(u"SpeedButton5Click", &TForm1::SpeedButton5Click);
  p.Method(u"SpeedButton10Click", &TForm1::SpeedButton10Click);
  p.Method(u"SpeedButton3Click", &TForm1::SpeedButton3Click);
  p.Method(u"SpeedButton4Click", &TForm1::SpeedButton4Click);
  p.Method(u"SpeedButton6Click", &TForm1::SpeedButton6Click);
  p.Method(u"SpeedButton9Click", &TForm1::SpeedButton9Click);
  p.Method(u"SpeedButton11Click", &TForm1::SpeedButton11Click);
  p.Method(u"SpeedButton8Click", &TForm1::SpeedButton8Click);
}

void TForm1::Loaded() {
  TForm::Loaded();
  Label11 = FindComponentAs<TLabel>(this, u"Label11");
  Label3 = FindComponentAs<TLabel>(this, u"Label3");
  Edit1 = FindComponentAs<TEdit>(this, u"Edit1");
  SpeedButton1 = FindComponentAs<TSpeedButton>(this, u"SpeedButton1");
  DateTimePicker1 = FindComponentAs<TDateTimePicker>(this, u"DateTimePicker1");
  DateTimePicker2 = FindComponentAs<TDateTimePicker>(this, u"DateTimePicker2");
  RadioGroup1 = FindComponentAs<TRadioGroup>(this, u"RadioGroup1");
  Edit6 = FindComponentAs<TEdit>(this, u"Edit6");
  Label12 = FindComponentAs<TLabel>(this, u"Label12");
  Edit8 = FindComponentAs<TEdit>(this, u"Edit8");
  Panel6 = FindComponentAs<TPanel>(this, u"Panel6");
  SpeedButton2 = FindComponentAs<TSpeedButton>(this, u"SpeedButton2");
  SpeedButton7 = FindComponentAs<TSpeedButton>(this, u"SpeedButton7");
  DBGrid1 = FindComponentAs<TDBGrid>(this, u"DBGrid1");
  Edit9 = FindComponentAs<TEdit>(this, u"Edit9");
  Timer1 = FindComponentAs<TTimer>(this, u"Timer1");
  ProgressBar1 = FindComponentAs<TProgressBar>(this, u"ProgressBar1");
  Edit2 = FindComponentAs<TEdit>(this, u"Edit2");
  Edit3 = FindComponentAs<TEdit>(this, u"Edit3");
  Edit5 = FindComponentAs<TEdit>(this, u"Edit5");
  Edit10 = FindComponentAs<TEdit>(this, u"Edit10");
  carnets_saisies = FindComponentAs<TADOQuery>(this, u"carnets_saisies");
  Rapport_nbr_carnets_saisies = FindComponentAs<TfrxReport>(this, u"Rapport_nbr_carnets_saisies");
  carnets_livrees = FindComponentAs<TADOQuery>(this, u"carnets_livrees");
  Rapport_nbr_carnets_livrees = FindComponentAs<TfrxReport>(this, u"Rapport_nbr_carnets_livrees");
  carnetsNonLivree = FindComponentAs<TADOQuery>(this, u"carnetsNonLivree");
  Rapport_carnetsNonLivree = FindComponentAs<TfrxReport>(this, u"Rapport_carnetsNonLivree");
  Liste_Num_Tel = FindComponentAs<TADOQuery>(this, u"Liste_Num_Tel");
  Rapport_Liste_Num_Tel = FindComponentAs<TfrxReport>(this, u"Rapport_Liste_Num_Tel");
}

void TForm1::ShowDeliveryPanel(bool visible) {
  Label12->SetVisible(visible);
  Edit8->SetVisible(visible);
  Panel6->SetVisible(visible);
}

void TForm1::HideDeliveryPanelFor(int id) {
  // Hides the panel only when it shows this id: for id 42 it hides only if Edit8 reads "42".
  if (Edit8->Text() == IntToStr(id)) ShowDeliveryPanel(false);
}

bool TForm1::CurrentRowHasAccount() const {
  // The grid's second field is n_ccp; without a current row it reads as empty text.
  TField* account = DBGrid1->Fields(1);
  return account != nullptr && !account->AsString().empty();
}

void TForm1::FormShow(TObject*) {
  // The checkbook query is opened before anything reads it. The header labels take the office's
  // Latin name and postal code from the installation settings window.
  DataModule3->carnet->Open();
  Label11->SetCaption(Form14->ComboBox1->Text());
  Label3->SetCaption(Form14->Edit2->Text());
  RadioGroup1->SetItemIndex(0);
  Edit6->SetFocus();
  // The report range defaults to the last 30 days, because the date-time value counts whole days.
  DateTimePicker1->SetDateTime(Now() - 30);
  DateTimePicker2->SetDateTime(Now());
  Edit6->Clear();
  Label12->SetVisible(false);
  Edit8->SetVisible(false);
  Edit9->SetText(DataModule3->RemainingQuantity(true));
  // The splash window is shown modally last, over the already filled main window.
  Form2->ShowModal();
}

void TForm1::Edit1Enter(TObject*) {
  Edit6->Clear();
  Label12->SetVisible(false);
  Edit8->SetVisible(false);
}

void TForm1::Edit1KeyPress(TObject*, Char& Key) {
  if (Key == u'\r') SpeedButton1->Click();
}

void TForm1::SpeedButton1Click(TObject*) {
  if (Edit1->Text().empty()) {
    ShowNotice(u"Veuillez saisir le N\u00B0CCP             ");
    return;
  }
  // TypedNumber refuses text that is no number, leaving Edit1 selected. A count of exactly "1"
  // opens Form6; any other count, 0 included, opens Form5.
  Edit3->SetText(DataModule3->CountAccountEntries(TypedNumber(Edit1)));
  if (Edit3->Text() == u"1") {
    Form6->ShowModal();
  } else {
    Form5->ShowModal();
  }
}

void TForm1::RadioGroup1Click(TObject*) {
  // Index 0 searches by account, limited to 10 characters. Index 1 searches by name, and a
  // MaxLength of 0 means no limit. Any other index leaves the limit unchanged.
  if (RadioGroup1->ItemIndex() == 0) Edit6->SetMaxLength(10);
  if (RadioGroup1->ItemIndex() == 1) Edit6->SetMaxLength(0);
  Edit6->SetFocus();
}

void TForm1::Edit6Change(TObject* Sender) {
  TADOQuery* carnet = DataModule3->carnet;
  if (RadioGroup1->ItemIndex() == 0) {
    // The typed account is converted to an integer first, so "0012" searches for 12 and text that
    // is no number searches for 0.
    Edit2->SetText(IntToStr(StrToIntDef(Edit6->Text(), 0)));
    carnet->Close();
    carnet->SQL().SetText(SearchSql(u"select * from carnet where n_ccp Like", Edit2->Text()));
    carnet->Open();
  } else if (RadioGroup1->ItemIndex() == 1) {
    carnet->Close();
    carnet->SQL().SetText(SearchSql(u"select * from carnet where nom_prenom Like", Edit6->Text()));
    carnet->Open();
  }
  // The first matching row feeds Edit8, Edit5 and Edit10. SpeedButton2Click refuses an Edit8 that
  // reads "0".
  Edit8->SetText(IntToStr(carnet->FieldByName(u"id")->AsInteger()));
  Edit5->SetText(IntToStr(carnet->FieldByName(u"n_ccp")->AsInteger()));
  Edit10->SetText(carnet->FieldByName(u"obs")->AsString());
  // The panel opens only for a non-empty search whose first match is undelivered. Otherwise the
  // panel is hidden and SpeedButton7Click reloads the whole register, so an emptied box shows
  // every entry again.
  if (!Edit6->Text().empty() && Edit10->Text().empty()) {
    ShowDeliveryPanel(true);
  } else {
    ShowDeliveryPanel(false);
    SpeedButton7Click(Sender);
  }
}

void TForm1::DBGrid1CellClick(TColumn*) {
  TADOQuery* carnet = DataModule3->carnet;
  // Starts the timer, so Timer1Timer later empties the search and hides the panel the click may
  // open.
  Timer1->SetEnabled(true);
  Edit10->SetText(carnet->FieldByName(u"obs")->AsString());
  // An empty obs offers the row for delivery, and "LIVRÉ" hides the panel. Any other obs text
  // leaves the panel as it was.
  if (Edit10->Text().empty()) {
    Edit5->SetText(carnet->FieldByName(u"n_ccp")->AsString());
    Edit8->SetText(carnet->FieldByName(u"id")->AsString());
    ShowDeliveryPanel(true);
  } else if (Edit10->Text() == kDelivered) {
    ShowDeliveryPanel(false);
  }
}

void TForm1::DBGrid1DblClick(TObject*) {
  // Without an account in the current row, there is nothing to correct and Form8 is not shown.
  if (!CurrentRowHasAccount()) return;
  TADOQuery* carnet = DataModule3->carnet;
  Form8->Edit1->SetText(carnet->FieldByName(u"n_ccp")->AsString());
  Form8->Edit2->SetText(carnet->FieldByName(u"nom_prenom")->AsString());
  Form8->Edit5->SetText(carnet->FieldByName(u"n_tel")->AsString());
  Form8->Edit3->SetText(carnet->FieldByName(u"id")->AsString());
  Form8->ShowModal();
}

void TForm1::DBGrid1MouseMove(TObject*, TShiftState, int, int) {
  // Updated on every mouse move, so the hint follows whether a row with an account is current.
  DBGrid1->SetHint(CurrentRowHasAccount()
                       ? u"DOUBLE CLICK POUR MODIFIER LES INFORMATIONS"
                       : u"FAIRE UN RECHERCHE D'ABORD POUR MODIFIER LES INFORMATIONS");
  DBGrid1->SetShowHint(true);
}

void TForm1::SpeedButton2Click(TObject*) {
  // Edit8 reads "0" when the search's first row gave id 0; delivery then is refused before Form4
  // opens.
  if (Edit8->Text() == u"0") {
    ShowMessage(u"Carnet Non Exist ");
    return;
  }
  Form4->Edit1->SetText(Edit8->Text());
  Form4->Edit2->SetText(Edit5->Text());
  Form4->ShowModal();
}

void TForm1::Timer1Timer(TObject*) {
  // Disables itself first, so it fires once for each grid click that enabled it.
  Timer1->SetEnabled(false);
  Edit6->Clear();
  ShowDeliveryPanel(false);
}

void TForm1::SpeedButton7Click(TObject*) {
  TADOQuery* carnet = DataModule3->carnet;
  carnet->Close();
  // The whole table, with no order clause, unlike the searches, which show the newest id first.
  carnet->SQL().SetText(u"select * from carnet");
  carnet->Open();
}

void TForm1::SpeedButton12Click(TObject*) { Form7->ShowModal(); }

void TForm1::SpeedButton5Click(TObject*) { Form11->ShowModal(); }

void TForm1::SpeedButton10Click(TObject*) {
  ShellExecute(Handle(), u"open", u"https://", String(), String(), SW_HIDE);
}

void TForm1::SpeedButton3Click(TObject*) {
  Application->MessageBox(
      u"Pour toute question : contact@velmora.example  -  T\u00E9l : 021 00 00 00", u"CONTACT US",
      MB_OK);
}

void TForm1::SpeedButton4Click(TObject*) {
  // The export fills ProgressBar1 as it works, from the data module's Export_TO_Excel query.
  ExportRegisterToSpreadsheet(DataModule3->Export_TO_Excel, ProgressBar1);
}

void TForm1::SpeedButton6Click(TObject*) {
  // Entries made between the two pickers' dates are listed, and the range is shown in Memo14.
  ShowDatedList(carnets_saisies, Rapport_nbr_carnets_saisies, DateTimePicker1->DateTime(),
                DateTimePicker2->DateTime(), u"Memo14");
}

void TForm1::SpeedButton9Click(TObject*) {
  // The same range for deliveries, with the range shown in Memo15.
  ShowDatedList(carnets_livrees, Rapport_nbr_carnets_livrees, DateTimePicker1->DateTime(),
                DateTimePicker2->DateTime(), u"Memo15");
}

void TForm1::SpeedButton11Click(TObject*) {
  ShowList(Rapport_carnetsNonLivree, [this] {
    ReopenQuery(carnetsNonLivree);
    // The report header gets the office's Latin name and postal code from the installation
    // settings.
    SetListMemo(Rapport_carnetsNonLivree, u"Memo2", Form14->ComboBox1->Text());
    SetListMemo(Rapport_carnetsNonLivree, u"Memo4", Form14->Edit2->Text());
  });
}

void TForm1::SpeedButton8Click(TObject*) {
  // The phone list takes no header memos; only its query is reopened.
  ShowList(Rapport_Liste_Num_Tel, [this] { ReopenQuery(Liste_Num_Tel); });
}
