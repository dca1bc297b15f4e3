// The gold-card register's handlers: entry with the Enter-key chain, search, grid clicks and
// delivery.
#include "app/unit11_gold_cards.h"

#include "app/delivery.h"
#include "app/notices.h"
#include "app/printed_lists.h"
#include "app/unit12_correct_gold_card.h"
#include "app/unit13_gold_card_number.h"
#include "app/unit14_installation.h"
#include "app/unit3_data_module.h"
#include "base/numbers.h"
#include "base/strutils.h"
#include "ui/storeddesc.h"

// Filled by Application->CreateForm in StartApplication; other windows reach this dialog through
// it.
TForm11* Form11 = nullptr;

namespace {

// Compared with the Status field. A row with any other status text leaves the delivery controls as
// they were in DBGrid1CellClick.
constexpr char16_t kPending[] = u"NON LIVR\u00C9E";
constexpr char16_t kCardDelivered[] = u"LIVR\u00C9E";

}  // namespace

void TForm11::Published(TPublished<TForm11>& p) {
  p.Method(u"FormShow", &TForm11::FormShow);
  p.Method(u"FormClose", &TForm11::FormClose);
  p.Method(u"Edit1KeyPress", &TForm11::Edit1KeyPress);
  p.Method(u"Edit2KeyPress", &TForm11::Edit2KeyPress);
  p.Method(u"Edit6KeyPress", &TForm11::Edit6KeyPress);
  p.Method(u"Edit7KeyPress", &TForm11::Edit7KeyPress);
  p.Method(u"SpeedButton1Click", &TForm11::SpeedButton1Click);
  p.Method(u"DBGrid1CellClick", &TForm11::DBGrid1CellClick);
  p.Method(u"Edit3Change", &TForm11::Edit3Change);
  p.Method(u"DBGrid1DblClick", &TForm11::DBGrid1DblClick);
  p.Method(u"SpeedButton4Click", &TForm11::SpeedButton4Click);
  p.Method(u"SpeedButton2Click", &TForm11::SpeedButton2Click);
}

void TForm11::Loaded() {
  TForm::Loaded();
  Edit1 = FindComponentAs<TEdit>(this, u"Edit1");
  Edit2 = FindComponentAs<TEdit>(this, u"Edit2");
  Edit4 = FindComponentAs<TEdit>(this, u"Edit4");
  Edit5 = FindComponentAs<TEdit>(this, u"Edit5");
  Edit6 = FindComponentAs<TEdit>(this, u"Edit6");
  Edit7 = FindComponentAs<TEdit>(this, u"Edit7");
  SpeedButton1 = FindComponentAs<TSpeedButton>(this, u"SpeedButton1");
  Edit8 = FindComponentAs<TEdit>(this, u"Edit8");
  Edit3 = FindComponentAs<TEdit>(this, u"Edit3");
  DBGrid1 = FindComponentAs<TDBGrid>(this, u"DBGrid1");
  Edit9 = FindComponentAs<TEdit>(this, u"Edit9");
  Panel4 = FindComponentAs<TPanel>(this, u"Panel4");
  SpeedButton4 = FindComponentAs<TSpeedButton>(this, u"SpeedButton4");
  Golden_Cards_Not_Livred = FindComponentAs<TADOQuery>(this, u"Golden_Cards_Not_Livred");
  Liste_golden_cards = FindComponentAs<TfrxReport>(this, u"Liste_golden_cards");
  Edit10 = FindComponentAs<TEdit>(this, u"Edit10");
}

void TForm11::ShowDelivery(bool visible) {
  Edit9->SetVisible(visible);
  Panel4->SetVisible(visible);
}

// golden_cards is opened on every show, and FormClose closes it again.
void TForm11::FormShow(TObject*) { DataModule3->golden_cards->Open(); }

void TForm11::FormClose(TObject*, TCloseAction&) {
  DataModule3->golden_cards->Close();
  Edit1->Clear();
  Edit2->Clear();
  Edit3->Clear();  // with text in it, this searches again and leaves the grid open on all cards
  Edit6->Clear();
  Edit7->Clear();
  Edit8->Clear();
}

// The Enter key moves Edit1 to Edit2 to Edit6 to Edit7. Enter in Edit7 clicks SpeedButton1, so the
// last group's Enter saves the card.
void TForm11::Edit1KeyPress(TObject*, Char& Key) {
  if (Key == u'\r') Edit2->SetFocus();
}

void TForm11::Edit2KeyPress(TObject*, Char& Key) {
  if (Key == u'\r') Edit6->SetFocus();
}

void TForm11::Edit6KeyPress(TObject*, Char& Key) {
  if (Key == u'\r') Edit7->SetFocus();
}

void TForm11::Edit7KeyPress(TObject*, Char& Key) {
  if (Key == u'\r') SpeedButton1->Click();
}

void TForm11::SpeedButton1Click(TObject*) {
  // The four groups are joined by single spaces: groups A, B, C and D give "A B C D". Edit8 is
  // composed before the check below, so it holds the joined text even when the entry is refused.
  Edit8->SetText(Edit4->Text() + u" " + Edit5->Text() + u" " + Edit6->Text() + u" " +
                 Edit7->Text());
  // The two fixed groups in Edit4 and Edit5 are not checked; only the boxes the clerk types in
  // must be filled.
  if (Edit1->Text().empty() || Edit2->Text().empty() || Edit6->Text().empty() ||
      Edit7->Text().empty()) {
    ShowNotice(u"Saisie le Nom , le Pr\u00E9nom et Le num\u00E9ro de carte d'OR ");
    return;
  }
  DataModule3->RunStatement(
      kInsertGoldCard, {{u"LN", Edit1->Text()}, {u"FN", Edit2->Text()}, {u"CN", Edit8->Text()}});
  // Asked at once: a card number may be entered twice, so looking the number up could give an
  // older card.
  const String registrationNumber = DataModule3->LastInsertedId();
  ShowNotice(u"       Enregistr\u00E9             ");
  // The registration number is shown modally. Once that dialog closes, the grid is read again and
  // the typed boxes are emptied. Edit4 and Edit5 keep their fixed groups for the next card.
  Form13->Panel1->SetCaption(registrationNumber);
  Form13->ShowModal();
  TDataModule3::Refresh(DataModule3->golden_cards);
  Edit1->Clear();
  Edit2->Clear();
  Edit6->Clear();
  Edit7->Clear();
  Edit8->Clear();
}

// Edit10 holds the clicked row's status. A pending card puts its N_Id in Edit9 for
// SpeedButton4Click and shows the delivery controls; a delivered card hides them.
void TForm11::DBGrid1CellClick(TColumn*) {
  TADOQuery* cards = DataModule3->golden_cards;
  Edit10->SetText(cards->FieldByName(u"Status")->AsString());
  if (Edit10->Text() == kPending) {
    Edit9->SetText(cards->FieldByName(u"N_Id")->AsString());
    ShowDelivery(true);
  } else if (Edit10->Text() == kCardDelivered) {
    ShowDelivery(false);
  }
}

// Runs on every change of the search text, so the grid is narrowed keystroke by keystroke.
// QuotedStr opens with a quote, so typing BEN gives "L_Name Like'BEN%'". Edit9 and Edit10 are then
// read from the first matching row. An empty search matches every name but never shows the
// delivery controls.
void TForm11::Edit3Change(TObject*) {
  TADOQuery* cards = DataModule3->golden_cards;
  cards->Close();
  cards->SQL().SetText(u"select * from golden_cards where L_Name Like" +
                       QuotedStr(Edit3->Text() + u"%"));
  cards->Open();
  Edit9->SetText(IntToStr(cards->FieldByName(u"N_Id")->AsInteger()));
  Edit10->SetText(cards->FieldByName(u"Status")->AsString());
  ShowDelivery(!Edit3->Text().empty() && Edit10->Text() == kPending);
}

// Copies the current row into the correction dialog. Edit3 there receives N_Id, the registration
// number that its correction and delete both use.
void TForm11::DBGrid1DblClick(TObject*) {
  TADOQuery* cards = DataModule3->golden_cards;
  Form12->Edit1->SetText(cards->FieldByName(u"L_Name")->AsString());
  Form12->Edit2->SetText(cards->FieldByName(u"F_Name")->AsString());
  Form12->Edit3->SetText(cards->FieldByName(u"N_Id")->AsString());
  Form12->Edit10->SetText(cards->FieldByName(u"Card_Num")->AsString());
  Form12->ShowModal();
}

void TForm11::SpeedButton4Click(TObject*) {
  // Edit9 holds the N_Id put there by a grid click or a search; StrToInt throws on text that is no
  // number.
  const bool delivered = DeliverGoldCard(StrToInt(Edit9->Text()));
  if (delivered) ShowNotice(u"Carte d'OR Livr\u00E9e       ");
  // The grid is read again, so that it shows the card as it now is and offers it to no one
  // twice: after a delivery by emptying the search box when it holds text (which searches again).
  if (delivered && !Edit3->Text().empty())
    Edit3->Clear();
  else
    TDataModule3::Refresh(DataModule3->golden_cards);
  // Hidden after every attempt, so the card just handled is offered again only when a click or
  // search shows it.
  ShowDelivery(false);
}

void TForm11::SpeedButton2Click(TObject*) {
  // The callback reopens the pending-card query and fills Memo9 and Memo11 with the Arabic office
  // name and the office code from the installation settings.
  ShowList(Liste_golden_cards, [this] {
    ReopenQuery(Golden_Cards_Not_Livred);
    SetListMemo(Liste_golden_cards, u"Memo9", Form14->ComboBox2->Text());
    SetListMemo(Liste_golden_cards, u"Memo11", Form14->Edit4->Text());
  });
}
