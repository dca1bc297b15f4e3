// The gold-card register driven as the clerk drives it: entering a card through the Enter-key
// chain, searching by last name, delivering a card once (also against another counter),
// correcting and deleting a card (also one that is gone meanwhile), and closing the window.
#include "app/register_windows.h"

#include "app/other_counter.h"
#include "app/unit11_gold_cards.h"
#include "app/unit12_correct_gold_card.h"
#include "app/unit13_gold_card_number.h"
#include "app/unit3_data_module.h"
#include "base/datetime.h"
#include "base/numbers.h"
#include "ui/real_input_win.h"

namespace {

// Status text a card carries until it is delivered; lines from Cards() for pending cards end in
// this text followed by "|-".
constexpr char16_t kPending[] = u"NON LIVR\u00C9E";
// Status text after delivery; tests compare both the database column and the grid's Edit10 against
// it.
constexpr char16_t kCardDelivered[] = u"LIVR\u00C9E";
// Notice for an entry with any empty box, kept with its exact spacing and trailing space because
// ExpectOneNotice compares the whole text.
constexpr char16_t kMissingCardFields[] =
    u"Saisie le Nom , le Pr\u00E9nom et Le num\u00E9ro de carte d'OR ";

// Seeds four cards before each test and opens the gold-card window; the helpers read the grid's
// dataset, the database rows and the delivery controls.
class GoldCards : public RegisterWindows {
 protected:
  // N_Id 1 .. 4; the stored grid text orders them by last name: 2, 3, 1, 4.
  GoldCards() {
    // Only card 2 is seeded delivered, so a click or search landing on it hides the delivery
    // controls, while cards 1, 3 and 4 show them.
    Register.AddGoldCards({
        {u"HADDAD", u"Samira", u"6280 7030 1111 2222"},              // 1
        DeliveredCard(u"BENALI", u"Ahmed", u"6280 7030 3333 4444"),  // 2
        {u"BENSALAH", u"Karim", u"6280 7030 5555 6666"},             // 3
        {u"O'BRIEN", u"Anne", u"6280 7030 7777 8888"},               // 4
    });
  }

  void SetUp() override {
    RegisterWindows::SetUp();
    Form11->Show();
    Harness.Check();
  }

  // The grid's dataset lives on the data module, so moving this query's cursor also moves the
  // grid's current row.
  static TADOQuery* Grid() { return DataModule3->golden_cards; }
  // The N_Id of the rows the grid shows, top to bottom.
  static std::vector<int> GridIds() {
    std::vector<int> ids;
    for (Grid()->First(); !Grid()->Eof(); Grid()->Next())
      ids.push_back(Grid()->FieldByName(u"N_Id")->AsInteger());
    // Rewinds after the walk so that later steps do not start on Eof.
    Grid()->First();
    return ids;
  }
  // Every card as the database holds it, one line each.
  std::vector<String> Cards() const {
    // Joins each row's fields with '|' and writes '-' for an empty delivery date, e.g.
    // "3|BENSALAH|Karim|6280 7030 5555 6666|" then kPending then "|-".
    return Register.Column(
        u"SELECT N_Id || '|' || L_Name || '|' || F_Name || '|' || Card_Num || '|' || Status || "
        u"'|' || IFNULL(Delivry_D, '-') FROM golden_cards ORDER BY N_Id");
  }
  // The card number box and the "LIVRER" panel go together.
  static bool DeliveryShown() {
    // Records a failure but goes on when Edit9 and Panel4 differ; the result follows Panel4 alone.
    EXPECT_EQ(Form11->Edit9->Visible(), Form11->Panel4->Visible());
    return Form11->Panel4->Visible();
  }
  void ClickGridRow(int row) {
    // TopRow skips past any scrolled rows, so row 1 is the first data row shown; ClickGridRow(2)
    // at the top lands on card 3, BENSALAH, in the stored order 2, 3, 1, 4.
    TRect cell = Form11->DBGrid1->CellRect(0, Form11->DBGrid1->TopRow() + row - 1);
    // Clicks the centre of the cell so the hit falls inside it whatever the cell's size.
    Harness.Click(Form11->DBGrid1, (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
  }
  // Form12 as a double click on the card fills it, shown without a modal loop.
  static void OpenCorrection(const String& last, const String& first, const String& number,
                             const String& id) {
    Form12->Edit1->SetText(last);
    Form12->Edit2->SetText(first);
    Form12->Edit10->SetText(number);
    // Edit3 holds the N_Id that the correction and the delete act on.
    Form12->Edit3->SetText(id);
    // Show instead of a modal loop keeps control in the test, so it can click Form12's buttons
    // directly.
    Form12->Show();
  }
  void ExpectOneNotice(const String& text) {
    // ASSERT stops the helper before it indexes an empty dialog list.
    ASSERT_EQ(Harness.Dialogs().size(), 1u);
    EXPECT_EQ(Harness.Dialogs()[0].Caption, u"VELM");
    EXPECT_EQ(Harness.Dialogs()[0].Text, text);
  }
};

}  // namespace

TEST_F(GoldCards, ACardTypedInLowerCaseIsStoredInCapitalsAndShowsItsOwnNumber) {
  EXPECT_EQ(GridIds(), (std::vector<int>{2, 3, 1, 4}));
  Form11->Edit1->SetFocus();
  Harness.Type(Form11->Edit1, u"benali");
  // Enter moves focus along the chain Edit1, Edit2, Edit6, Edit7.
  Harness.PressKey(Form11->Edit1, VK_RETURN);
  EXPECT_EQ(Form11->ActiveControl(), Form11->Edit2);
  Harness.Type(Form11->Edit2, u"Ahmed");
  Harness.PressKey(Form11->Edit2, VK_RETURN);
  EXPECT_EQ(Form11->ActiveControl(), Form11->Edit6);
  Harness.Type(Form11->Edit6, u"333344");  // at most four digits a group
  // Edit6 keeps 3333 of the six digits typed; with 6280 and 7030 in Edit4 and Edit5 this gives the
  // stored number 6280 7030 3333 4444.
  Harness.PressKey(Form11->Edit6, VK_RETURN);
  EXPECT_EQ(Form11->ActiveControl(), Form11->Edit7);
  Harness.Type(Form11->Edit7, u"4444");

  // Card 2 carries the same number: the window shows the new card's number all the same.
  EXPECT_EQ(Harness.ModalShownBy([&] { Harness.PressKey(Form11->Edit7, VK_RETURN); }), Form13);
  // Form13 shows 5, the new row's N_Id, not 2, the card with the same number.
  EXPECT_EQ(Form13->Panel1->Caption(), u"5");
  ExpectOneNotice(u"       Enregistr\u00E9             ");
  // The last name is stored in capitals and the first name as typed.
  EXPECT_EQ(Cards().back(), String(u"5|BENALI|Ahmed|6280 7030 3333 4444|") + kPending + u"|-");

  // The grid is read again in last-name order, so the new BENALI row 5 comes after card 2 and
  // before BENSALAH.
  EXPECT_EQ(GridIds(), (std::vector<int>{2, 5, 3, 1, 4}));
  for (TEdit* box : {Form11->Edit1, Form11->Edit2, Form11->Edit6, Form11->Edit7, Form11->Edit8})
    EXPECT_EQ(box->Text(), u"");
  // The first two groups stay in their boxes after a save, while every other entry box is cleared.
  EXPECT_EQ(Form11->Edit4->Text(), u"6280");
  EXPECT_EQ(Form11->Edit5->Text(), u"7030");
}

TEST_F(GoldCards, ACardWithAnEmptyBoxIsRefused) {
  // Each pass fills all four boxes and then empties one, so exactly one box is missing each time.
  for (TEdit* empty : {Form11->Edit1, Form11->Edit2, Form11->Edit6, Form11->Edit7}) {
    SCOPED_TRACE(StringToUtf8(empty->Name()));
    Form11->Edit1->SetText(u"ZIANI");
    Form11->Edit2->SetText(u"Nadia");
    Form11->Edit6->SetText(u"1234");
    Form11->Edit7->SetText(u"5678");
    empty->Clear();
    // Cleared on each pass so that ExpectOneNotice sees only this pass's notice.
    Harness.ClearDialogs();
    // nullptr means no modal form opened: a refused card never reaches Form13.
    EXPECT_EQ(Harness.ModalShownBy([&] { Harness.Click(Form11->SpeedButton1); }), nullptr);
    ExpectOneNotice(kMissingCardFields);
  }
  // Only the four seeded rows remain, so none of the refusals wrote a row.
  EXPECT_EQ(Cards().size(), 4u);
}

TEST_F(GoldCards, TheListIsInDictionaryOrderWithAccentedAndPlainLettersTogether) {
  // The window is hidden and the query closed so that Show reopens the grid with the added rows.
  Form11->Hide();
  Grid()->Close();
  Register.AddGoldCards({
      {u"\u00C9TIENNE", u"Paul", u"6280 7030 0000 0005"},
      {u"EMILE", u"Zola", u"6280 7030 0000 0006"},
      {u"O'NEIL", u"Ryan", u"6280 7030 0000 0007"},
      {u"ZOE", u"Kaci", u"6280 7030 0000 0008"},
      {u"\u00E9tienne", u"Marc", u"6280 7030 0000 0009"},
  });
  Form11->Show();
  std::vector<String> names;
  for (Grid()->First(); !Grid()->Eof(); Grid()->Next())
    names.push_back(Grid()->FieldByName(u"L_Name")->AsString());
  // É and é sort as E, between EMILE and HADDAD, with the lower-case é first.
  EXPECT_EQ(names, (std::vector<String>{u"BENALI", u"BENSALAH", u"EMILE", u"\u00E9tienne",
                                        u"\u00C9TIENNE", u"HADDAD", u"O'BRIEN", u"O'NEIL",
                                        u"ZOE"}));
}

TEST_F(GoldCards, SearchByLastNamePrefixShowsTheFirstMatchWhenItIsPending) {
  struct {
    const char16_t* Text;
    const char16_t* Sql;
    const char16_t* Number;
    bool Shown;
  } cases[] = {
      {u"BENS", u"select * from golden_cards where L_Name Like'BENS%'", u"3", true},
      {u"BENA", u"select * from golden_cards where L_Name Like'BENA%'", u"2", false},
      {u"O'B", u"select * from golden_cards where L_Name Like'O''B%'", u"4", true},
      {u"ZZ", u"select * from golden_cards where L_Name Like'ZZ%'", u"0", false},
      {u"", u"select * from golden_cards where L_Name Like'%'", u"1", false},
  };
  // Setting Edit3's text is enough to run the search; no key press is needed.
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.Text));
    Form11->Edit3->SetText(c.Text);
    // The query's SQL text is one line ending in CR LF, and the apostrophe in O'B is doubled
    // inside the literal.
    EXPECT_EQ(Grid()->SQL().Text(), String(c.Sql) + u"\r\n");
    // Edit9 shows the first match's N_Id: BENA finds card 2, which is delivered, so the controls
    // stay hidden; ZZ finds nothing and gives 0.
    EXPECT_EQ(Form11->Edit9->Text(), c.Number);
    EXPECT_EQ(DeliveryShown(), c.Shown);
  }
  EXPECT_EQ(GridIds(), (std::vector<int>{1, 2, 3, 4}));  // no order after a search
}

TEST_F(GoldCards, LivrerDeliversTheCardFoundAndClearsTheSearch) {
  Form11->Edit3->SetText(u"BENS");
  ASSERT_TRUE(DeliveryShown());
  // SpeedButton4 is the LIVRER button shown in Panel4.
  Harness.Click(Form11->SpeedButton4);
  ExpectOneNotice(u"Carte d'OR Livr\u00E9e       ");
  EXPECT_EQ(Card(3, u"Status"), kCardDelivered);
  EXPECT_TRUE(IsNow(Card(3, u"Delivry_D")));
  // Only the card that was found is delivered; card 1 stays pending.
  EXPECT_EQ(Card(1, u"Status"), kPending);
  EXPECT_EQ(Form11->Edit3->Text(), u"");
  EXPECT_FALSE(DeliveryShown());
}

TEST_F(GoldCards, ClicksOnRowsShowOrHideTheDelivery) {
  ClickGridRow(2);  // BENSALAH, pending
  EXPECT_TRUE(DeliveryShown());
  EXPECT_EQ(Form11->Edit9->Text(), u"3");
  // Edit10 mirrors the Status of the clicked row.
  EXPECT_EQ(Form11->Edit10->Text(), kPending);
  ClickGridRow(1);  // BENALI, delivered
  EXPECT_FALSE(DeliveryShown());
  EXPECT_EQ(Form11->Edit10->Text(), kCardDelivered);
}

// A card chosen by a click with the search box empty, delivered with the system's mouse: the
// grid shows it delivered and "LIVRER" is gone, so a second click delivers nothing.
TEST_F(GoldCards, ACardIsDeliveredOnceAndTheGridShowsItDelivered) {
  // Row 3 of the stored order 2, 3, 1 is card 1.
  ClickGridRow(3);  // HADDAD, pending
  ASSERT_TRUE(DeliveryShown());
  // ClickWithMouse sends input through the system's mouse, whereas Harness.Click does not.
  ClickWithMouse(Form11->SpeedButton4);
  ExpectOneNotice(u"Carte d'OR Livr\u00E9e       ");
  const String delivered = Card(1, u"Delivry_D");
  EXPECT_TRUE(IsNow(delivered));
  EXPECT_FALSE(DeliveryShown());
  // Locate finds card 1 in the grid's own dataset, showing that the grid was read again and not
  // only the database changed.
  ASSERT_TRUE(Grid()->Locate(u"N_Id", 1));
  EXPECT_EQ(Grid()->FieldByName(u"Status")->AsString(), kCardDelivered);

  Harness.ClearDialogs();
  // The button is hidden now, so this click gives no notice and leaves the delivery date
  // unchanged.
  ClickWithMouse(Form11->SpeedButton4);
  EXPECT_TRUE(Harness.Dialogs().empty());
  EXPECT_EQ(Card(1, u"Delivry_D"), delivered);
}

// Another counter delivers the card this one offers: "LIVRER" tells when, and writes nothing.
TEST_F(GoldCards, ACardDeliveredMeanwhileAtAnotherCounterIsNotDeliveredAgain) {
  Form11->Edit3->SetText(u"BENS");
  ASSERT_TRUE(DeliveryShown());
  // This write bypasses the window, after the search already offered card 3.
  WriteFromAnotherCounter(Register, u"UPDATE golden_cards SET Status = 'LIVR\u00C9E', "
                                    u"Delivry_D = 46000.25 WHERE N_Id = 3");
  // The snapshot is taken after the other counter's write, so equality afterwards proves this
  // counter wrote nothing.
  const std::vector<String> before = Cards();
  ClickWithMouse(Form11->SpeedButton4);
  ASSERT_EQ(Harness.Dialogs().size(), 1u);
  EXPECT_EQ(Harness.Dialogs()[0].Caption, u"VELM");
  EXPECT_EQ(Harness.Dialogs()[0].Text,
            u"Carte d'OR N\u00B0 3 d\u00E9j\u00E0 livr\u00E9e le 09/12/2025 \u00E0 06:00. "
            u"Rien n'a \u00E9t\u00E9 enregistr\u00E9.");
  EXPECT_EQ(Cards(), before);
  // The grid shows the card as the other counter left it, and offers it no more.
  EXPECT_FALSE(DeliveryShown());
  EXPECT_EQ(Grid()->FieldByName(u"Status")->AsString(), kCardDelivered);
}

TEST_F(GoldCards, DoubleClickHandsTheCardToTheCorrectionWindow) {
  // Selects BENSALAH first; the double click then hits that same row near its top-left corner.
  ClickGridRow(2);
  EXPECT_EQ(Harness.ModalShownBy([&] {
              TRect cell = Form11->DBGrid1->CellRect(0, Form11->DBGrid1->TopRow() + 1);
              Harness.DoubleClick(Form11->DBGrid1, cell.Left + 5, cell.Top + 5);
            }),
            Form12);
  EXPECT_EQ(Form12->Edit1->Text(), u"BENSALAH");
  EXPECT_EQ(Form12->Edit2->Text(), u"Karim");
  EXPECT_EQ(Form12->Edit3->Text(), u"3");
  EXPECT_EQ(Form12->Edit10->Text(), u"6280 7030 5555 6666");
}

TEST_F(GoldCards, CorrectionSavesTheBoxesAndClosesTheWindow) {
  // The first name and the last group differ from the stored card 3, so the saved row shows the
  // boxes were written.
  OpenCorrection(u"BENSALAH", u"Karima", u"6280 7030 5555 0000", u"3");
  // Form12 opens with focus on Edit4; pressing Enter in Edit1 then moves focus to Edit2.
  EXPECT_EQ(Form12->ActiveControl(), Form12->Edit4);
  Form12->Edit1->SetFocus();
  Harness.PressKey(Form12->Edit1, VK_RETURN);
  EXPECT_EQ(Form12->ActiveControl(), Form12->Edit2);

  Harness.Click(Form12->SpeedButton1);
  ExpectOneNotice(u"       Modifi\u00E9                 ");
  // Index 2 is card 3 because Cards orders rows by N_Id.
  EXPECT_EQ(Cards()[2], String(u"3|BENSALAH|Karima|6280 7030 5555 0000|") + kPending + u"|-");
  // A successful save hides Form12 and empties its boxes.
  EXPECT_FALSE(Form12->Visible());
  for (TEdit* box : {Form12->Edit1, Form12->Edit2, Form12->Edit3}) EXPECT_EQ(box->Text(), u"");
}

TEST_F(GoldCards, CorrectionWithAnEmptyBoxIsRefused) {
  const std::vector<String> before = Cards();
  // Passes 0, 1 and 2 blank the last name, the first name and the card number in turn, with the id
  // kept at 3.
  for (int empty = 0; empty < 3; ++empty) {
    SCOPED_TRACE(empty);
    OpenCorrection(empty == 0 ? u"" : u"BENSALAH", empty == 1 ? u"" : u"Karim",
                   empty == 2 ? u"" : u"6280 7030 5555 6666", u"3");
    Harness.ClearDialogs();
    Harness.Click(Form12->SpeedButton1);
    // An empty card number gives the same notice as an empty name.
    ExpectOneNotice(u"Entrer le nom et le pr\u00E9nom");
    EXPECT_TRUE(Form12->Visible());
  }
  EXPECT_EQ(Cards(), before);
}

TEST_F(GoldCards, DeleteAsksFirstAndRemovesTheCardOnlyOnYes) {
  OpenCorrection(u"BENSALAH", u"Karim", u"6280 7030 5555 6666", u"3");
  // Queues No as the answer to the next MessageDlg.
  Harness.AnswerMessageDlg(mrNo);
  Harness.Click(Form12->SpeedButton2);
  ASSERT_EQ(Harness.Dialogs().size(), 1u);
  const TShownDialog question = Harness.Dialogs()[0];
  EXPECT_EQ(question.Kind, TShownDialog::dkMessageDlg);
  EXPECT_EQ(question.Text,
            u"Ete vous sur de supprimer \" BENSALAH Karim \" de la liste de carte d'OR ");
  EXPECT_EQ(question.DlgType, mtWarning);
  EXPECT_EQ(question.Buttons, mbYesNo);
  // After No the card count, the open window and the id box are all unchanged.
  EXPECT_EQ(Cards().size(), 4u);
  EXPECT_TRUE(Form12->Visible());
  EXPECT_EQ(Form12->Edit3->Text(), u"3");

  Harness.ClearDialogs();
  Harness.AnswerMessageDlg(mrYes);
  Harness.Click(Form12->SpeedButton2);
  // With Yes, the same question shows again and is followed by an information message, two dialogs
  // in all.
  ASSERT_EQ(Harness.Dialogs().size(), 2u);
  EXPECT_EQ(Harness.Dialogs()[0].Text, question.Text);
  EXPECT_EQ(Harness.Dialogs()[1].Kind, TShownDialog::dkMessageDlg);
  EXPECT_EQ(Harness.Dialogs()[1].DlgType, mtInformation);
  EXPECT_EQ(Harness.Dialogs()[1].Text,
            u"BENSALAH Karim a \u00E9t\u00E9 supprim\u00E9 de la liste de carte d'OR ");
  // Card reports "<no row>" for an id that has no row.
  EXPECT_EQ(Card(3, u"N_Id"), u"<no row>");
  EXPECT_EQ(Cards().size(), 3u);
  // The grid drops card 3 from the stored order 2, 3, 1, 4.
  EXPECT_EQ(GridIds(), (std::vector<int>{2, 1, 4}));
  EXPECT_FALSE(Form12->Visible());
  for (TEdit* box : {Form12->Edit1, Form12->Edit2, Form12->Edit3}) EXPECT_EQ(box->Text(), u"");
}

TEST_F(GoldCards, ACardGoneMeanwhileGivesTheNotFoundNoticeAndChangesNothing) {
  // Question is 1 only for the delete case, whose confirmation comes before the not-found notice.
  struct {
    const char* Action;
    std::function<void()> Run;
    size_t Question;  // 1 when a question comes before the notice
  } cases[] = {
      {"deliver", [&] { Harness.Click(Form11->SpeedButton4); }, 0},
      {"correct",
       [&] {
         OpenCorrection(u"BENSALAH", u"Karim", u"6280 7030 0000 0000", u"3");
         Harness.Click(Form12->SpeedButton1);
       },
       0},
      {"delete",
       [&] {
         OpenCorrection(u"BENSALAH", u"Karim", u"6280 7030 5555 6666", u"3");
         Harness.Click(Form12->SpeedButton2);  // answered Yes
       },
       1},
  };
  // The search runs first, so LIVRER targets card 3 before it disappears.
  Form11->Edit3->SetText(u"BENS");
  ASSERT_EQ(Form11->Edit9->Text(), u"3");
  // Another process sharing the file deletes the card behind the windows' back.
  Register.Execute(u"DELETE FROM golden_cards WHERE N_Id = 3");
  const std::vector<String> before = Cards();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Action);
    Harness.ClearDialogs();
    c.Run();
    // The notice is always the last dialog; for the delete case the question comes before it.
    ASSERT_EQ(Harness.Dialogs().size(), c.Question + 1);
    const TShownDialog& notice = Harness.Dialogs().back();
    EXPECT_EQ(notice.Kind, TShownDialog::dkMessageBox);
    EXPECT_EQ(notice.Caption, u"VELM");
    // The mask keeps only the icon bits, so other MessageBox flags do not affect the comparison.
    EXPECT_EQ(notice.Flags & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
    EXPECT_EQ(Cards(), before);
  }
  // No success step ran: the search and the correction window are as they were.
  EXPECT_EQ(Form11->Edit3->Text(), u"BENS");
  EXPECT_TRUE(Form12->Visible());
  EXPECT_EQ(Form12->Edit3->Text(), u"3");
}

TEST_F(GoldCards, ClosingClearsTheBoxesAndTheSearch) {
  Form11->Edit1->SetText(u"ZIANI");
  Form11->Edit2->SetText(u"Nadia");
  Form11->Edit6->SetText(u"1234");
  Form11->Edit7->SetText(u"5678");
  Form11->Edit8->SetText(u"6280 7030 1234 5678");
  // Closing clears every entry box and the search, and also closes the grid's query.
  Form11->Close();
  for (TEdit* box :
       {Form11->Edit1, Form11->Edit2, Form11->Edit3, Form11->Edit6, Form11->Edit7, Form11->Edit8})
    EXPECT_EQ(box->Text(), u"");
  EXPECT_FALSE(Grid()->Active());

  Form11->Show();
  Form11->Edit3->SetText(u"BENS");
  // After a search, clearing Edit3 while closing runs the search again with the empty pattern.
  Form11->Close();
  EXPECT_EQ(Form11->Edit3->Text(), u"");
  // Clearing the search searched once more, with the pattern alone.
  EXPECT_TRUE(Grid()->Active());
  EXPECT_EQ(Grid()->SQL().Text(), u"select * from golden_cards where L_Name Like'%'\r\n");
  // The empty pattern matches all four cards.
  EXPECT_EQ(GridIds().size(), 4u);
}
