// The main window driven as the clerk drives it: its first show with the splash, entering an
// account number, searching by number and by name, clicks in the grid with the delivery panel
// and its 15 s timer, and the buttons that open the dialogs, the shell and the contact box.
#include "app/register_windows.h"

#include <cmath>

#include "app/unit11_gold_cards.h"
#include "app/unit14_installation.h"
#include "app/unit1_main_window.h"
#include "app/unit2_splash.h"
#include "app/unit3_data_module.h"
#include "app/unit4_deliver.h"
#include "app/unit5_new_holder.h"
#include "app/unit6_further_checkbook.h"
#include "app/unit7_deliver_by_number.h"
#include "app/unit8_correct_entry.h"
#include "base/datetime.h"
#include "ui/application.h"
#include "ui/storeddesc.h"

namespace {

// The text Edit10 shows for a delivered row; the tests that expect the delivery panel hidden
// compare against it.
constexpr char16_t kRowDelivered[] = u"LIVR\u00C9";

// ids 1 .. 7; the grid starts with id 7 on top.
std::vector<TCarnetRow> MainWindowRows() {
  // Built from a pending row so that only Obs differs; as id 7 it tops the id-descending grid, and
  // the search for "666" finds it alone.
  TCarnetRow requestedAgain = Pending(6666666, u"KACI LEILA");
  requestedAgain.Obs = String();  // empty text after a further request: pending too
  // The order fixes the ids. Rows 4 and 5 share account 4444444, which the save test counts as
  // entered twice. Rows 2 and 5 are the two delivered rows.
  return {
      Pending(1111111, u"O'BRIEN ANNE"),     // 1
      Delivered(2222222, u"BENALI AHMED"),   // 2
      Pending(3333333, u"BENSALAH KARIM"),   // 3
      Pending(4444444, u"HADDAD SAMIRA"),    // 4
      Delivered(4444444, u"HADDAD SAMIRA"),  // 5
      Pending(5555555, u"ZERROUK FARID"),    // 6
      requestedAgain,                        // 7
  };
}

class MainWindow : public RegisterWindows {
 protected:
  MainWindow() : RegisterWindows(MainWindowRows()) {}

  // Every MainWindow test begins with the main window already shown, so the grid and the boxes
  // hold what its first show filled in.
  void SetUp() override {
    RegisterWindows::SetUp();
    ShowMainWindow();
  }

  // The data module's query behind the grid; the searches, the timer and the refresh button
  // rewrite its SQL.
  TADOQuery* Grid() const { return DataModule3->carnet; }
  String GridSql() const { return Grid()->SQL().Text(); }
  // The ids the grid shows, top to bottom.
  std::vector<int> GridIds() const {
    std::vector<int> ids;
    // The bookmark is taken before the walk and restored after it, so reading the ids leaves the
    // selected row where the test put it.
    TBookmark here = Grid()->GetBookmark();
    for (Grid()->First(); !Grid()->Eof(); Grid()->Next())
      ids.push_back(Grid()->FieldByName(u"id")->AsInteger());
    Grid()->GotoBookmark(here);
    return ids;
  }
  // Finds a control on Form1 by its component name, for controls the tests do not reach as
  // members.
  static TControl* Control(const char16_t* name) { return FindComponentAs<TControl>(Form1, name); }
  // The three controls go together: the label, the number and the "LIVRER" panel.
  bool DeliveryPanelShown() const {
    // EXPECT inside a getter: a mismatch among the three controls fails the test at the caller's
    // line, yet the call still returns Edit8's visibility.
    EXPECT_EQ(Form1->Label12->Visible(), Form1->Edit8->Visible());
    EXPECT_EQ(Control(u"Panel6")->Visible(), Form1->Edit8->Visible());
    return Form1->Edit8->Visible();
  }
  // The middle of the first cell of a row in view, counted from 1 at the top.
  static TPoint GridRow(int row) {
    // Counts rows from the first one scrolled into view, not from the dataset's start. Row 1 maps
    // to TopRow and row 2 to TopRow + 1.
    TRect cell = Form1->DBGrid1->CellRect(0, Form1->DBGrid1->TopRow() + row - 1);
    // Integer centre of the cell: a cell spanning Left 0 to Right 11 gives X 5.
    return Point((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
  }
  void ClickGridRow(int row) { Harness.Click(Form1->DBGrid1, GridRow(row).X, GridRow(row).Y); }
  void Search(int item, const String& text) {
    // The item is set before the text because the text change itself runs the search, and the SQL
    // depends on the item: n_ccp for 0, nom_prenom for 1.
    Form1->RadioGroup1->SetItemIndex(item);
    Form1->Edit6->SetText(text);
  }
};

}  // namespace

// Uses the base fixture, so the main window is not shown yet and Form1->Show itself brings the
// splash up modally.
TEST_F(RegisterWindows, SplashShowsOnceTheRegisterIsLoadedAndItsTimerClosesIt) {
  ASSERT_FALSE(Form2->Timer1->Enabled());
  EXPECT_EQ(Form2->Timer1->Interval(), 4000);
  bool sawSplash = false;
  // While the splash is up, its timer runs and the register is already open. Firing the timer is
  // what closes the splash.
  Harness.WhenModal(Form2, [&] {
    sawSplash = true;
    EXPECT_TRUE(Form2->Timer1->Enabled());
    EXPECT_TRUE(DataModule3->carnet->Active());
    EXPECT_EQ(Form1->Edit9->Text(), u"0");
    Fire(Form2->Timer1);
  });
  Form1->Show();
  Harness.Check();
  EXPECT_TRUE(sawSplash);
  EXPECT_FALSE(Form2->Visible());
  EXPECT_FALSE(Form2->Timer1->Enabled());
  EXPECT_TRUE(Form1->Visible());
}

// Closing the splash by hand must stop its timer as well, or the timer would fire later on a
// hidden form.
TEST_F(RegisterWindows, ClosingTheSplashEarlyStopsItsTimer) {
  Harness.WhenModal(Form2, [] { Form2->Close(); });
  Form1->Show();
  Harness.Check();
  EXPECT_FALSE(Form2->Visible());
  EXPECT_FALSE(Form2->Timer1->Enabled());
}

TEST_F(MainWindow, FirstShowFillsTheWindow) {
  // The first show orders by id descending. Clearing the search and the refresh button drop the
  // ORDER BY and give the engine's order 1 to 7 instead.
  EXPECT_EQ(GridSql(), u"select * from carnet\r\nORDER BY id DESC\r\n");
  EXPECT_EQ(GridIds(), (std::vector<int>{7, 6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(Form1->Label11->Caption(), Form14->ComboBox1->Text());
  EXPECT_EQ(Form1->Label3->Caption(), Form14->Edit2->Text());
  EXPECT_EQ(Form1->RadioGroup1->ItemIndex(), 0);
  EXPECT_EQ(Form1->Edit6->MaxLength(), 10);
  EXPECT_EQ(Form1->Edit6->Text(), u"");
  EXPECT_FALSE(DeliveryPanelShown());
  EXPECT_EQ(Form1->Edit9->Text(), u"5");  // the delivered rows hold 0
  EXPECT_FALSE(DataModule3->SUM_carnet->Active());
  const TDateTime now = Now();
  // Both pickers must fall within one minute (1/24/60 of a day): the first one thirty days back,
  // the second now.
  EXPECT_LT(std::fabs(Form1->DateTimePicker1->DateTime() - (now - 30)), 1.0 / 24 / 60);
  EXPECT_LT(std::fabs(Form1->DateTimePicker2->DateTime() - now), 1.0 / 24 / 60);
  EXPECT_FALSE(Form1->Timer1->Enabled());
  EXPECT_EQ(Form1->Timer1->Interval(), 15000);
  // The title band is a little wider than the client area; that must not bring scroll bars.
  EXPECT_EQ(GetWindowLongW(Form1->Handle(), GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);
}

// An empty account box gives one notice. Flags & 0xF keeps only the button-kind bits, and MB_OK is
// 0.
TEST_F(MainWindow, SaveWithAnEmptyBoxGivesTheNotice) {
  Harness.Click(Form1->SpeedButton1);
  ASSERT_EQ(Harness.Dialogs().size(), 1u);
  EXPECT_EQ(Harness.Dialogs()[0].Caption, u"VELM");
  EXPECT_EQ(Harness.Dialogs()[0].Text, u"Veuillez saisir le N\u00B0CCP             ");
  EXPECT_EQ(Harness.Dialogs()[0].Flags & 0xF, static_cast<UINT>(MB_OK));
}

// "12a" fails the integer conversion, and the error shows under its own caption. Edit3 keeps its
// text, so no count was taken.
TEST_F(MainWindow, SaveWithTextThatIsNoNumberShowsTheConversionErrorAndCountsNothing) {
  Form1->Edit1->SetText(u"12a");
  Form1->Edit3->SetText(u"untouched");
  Harness.Click(Form1->SpeedButton1);
  ASSERT_EQ(Harness.Dialogs().size(), 1u);
  EXPECT_EQ(Harness.Dialogs()[0].Caption, u"VELMORA");
  EXPECT_EQ(Harness.Dialogs()[0].Text, u"'12a' is not a valid integer value.");
  EXPECT_EQ(Form1->Edit3->Text(), u"untouched");
}

// Only an account counted exactly once opens Form6. A count of 0 or 2 opens Form5, and either way
// Edit3 shows the count.
TEST_F(MainWindow, SaveOpensTheFurtherCheckbookDialogOnlyForAnAccountEnteredOnce) {
  struct {
    const char16_t* Account;
    const char16_t* Count;
    TCustomForm* Dialog;
  } cases[] = {
      {u"1111111", u"1", Form6},  // entered once
      {u"9999999", u"0", Form5},  // never entered
      {u"4444444", u"2", Form5},  // entered twice
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.Account));
    Form1->Edit1->SetText(c.Account);
    // ModalShownBy gives the form the click showed modally, or nullptr when it showed none.
    EXPECT_EQ(Harness.ModalShownBy([&] { Harness.Click(Form1->SpeedButton1); }), c.Dialog);
    EXPECT_EQ(Form1->Edit3->Text(), c.Count);
  }
  EXPECT_TRUE(Harness.Dialogs().empty());
}

TEST_F(MainWindow, EnterInTheAccountBoxPressesSave) {
  Form1->Edit1->SetFocus();
  Form1->Edit1->SetText(u"1111111");
  // Enter in Edit1 does what a click on SpeedButton1 does, so the account entered once again opens
  // Form6.
  EXPECT_EQ(Harness.ModalShownBy([&] { Harness.PressKey(Form1->Edit1, VK_RETURN); }), Form6);
}

TEST_F(MainWindow, EnteringTheAccountBoxClearsTheSearchAndHidesTheNumber) {
  // Edit6 is focused first so that focusing Edit1 afterwards is a real change of focus, whose
  // handling clears the search.
  Form1->Edit6->SetFocus();
  Search(0, u"3333333");
  ASSERT_TRUE(DeliveryPanelShown());
  Form1->Edit1->SetFocus();
  EXPECT_EQ(Form1->Edit6->Text(), u"");
  EXPECT_FALSE(Form1->Label12->Visible());
  EXPECT_FALSE(Form1->Edit8->Visible());
}

// A number search goes through integer conversion: "00333" loses its zeros, and "12a" becomes 0. A
// name search doubles its quote. ORDER BY follows the quote with no space.
TEST_F(MainWindow, SearchTextBecomesOneLikeStatement) {
  struct {
    int Item;
    const char16_t* Text;
    const char16_t* Sql;
  } cases[] = {
      {0, u"00333", u"select * from carnet where n_ccp Like'333%'ORDER BY id DESC"},
      {0, u"12a", u"select * from carnet where n_ccp Like'0%'ORDER BY id DESC"},
      {1, u"BEN", u"select * from carnet where nom_prenom Like'BEN%'ORDER BY id DESC"},
      {1, u"O'BR", u"select * from carnet where nom_prenom Like'O''BR%'ORDER BY id DESC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.Text));
    // Each case starts from an empty box. The clear triggers its own whole-register query before
    // Search sets the next one.
    Form1->Edit6->Clear();
    Search(c.Item, c.Text);
    // A pending first row (or none at all) keeps the search on screen.
    EXPECT_EQ(GridSql(), String(c.Sql) + u"\r\n");
  }
  // Edit2 holds the converted number of the last number search, "12a" here, which became 0.
  EXPECT_EQ(Form1->Edit2->Text(), u"0");
}

// A pending first row shows the panel with its id in Edit8 and its account in Edit5, and leaves
// Edit10 empty.
TEST_F(MainWindow, SearchWhoseFirstRowIsPendingShowsTheDeliveryPanel) {
  Search(1, u"O'BR");  // the name with a quote in it
  EXPECT_EQ(GridIds(), std::vector<int>{1});
  EXPECT_TRUE(DeliveryPanelShown());
  EXPECT_EQ(Form1->Edit8->Text(), u"1");
  EXPECT_EQ(Form1->Edit5->Text(), u"1111111");
  EXPECT_EQ(Form1->Edit10->Text(), u"");

  Search(0, u"33");
  EXPECT_EQ(GridIds(), std::vector<int>{3});
  EXPECT_EQ(Form1->Edit2->Text(), u"33");
  EXPECT_EQ(Form1->Edit8->Text(), u"3");
  EXPECT_TRUE(DeliveryPanelShown());

  Search(0, u"666");  // requested again: obs is empty text
  EXPECT_EQ(Form1->Edit8->Text(), u"7");
  EXPECT_TRUE(DeliveryPanelShown());
}

// A delivered first row hides the panel, puts the delivered text in Edit10, and swaps the query
// for the whole register without ORDER BY.
TEST_F(MainWindow, SearchWhoseFirstRowIsDeliveredHidesThePanelAndShowsTheWholeRegister) {
  Search(0, u"3333333");
  ASSERT_TRUE(DeliveryPanelShown());
  Search(1, u"BENALI");
  EXPECT_FALSE(DeliveryPanelShown());
  EXPECT_EQ(Form1->Edit10->Text(), kRowDelivered);
  EXPECT_EQ(GridSql(), u"select * from carnet\r\n");
  EXPECT_EQ(GridIds().size(), 7u);
}

TEST_F(MainWindow, ClearingTheSearchBoxReturnsToTheWholeUnorderedRegister) {
  Search(0, u"3333333");
  Form1->Edit6->Clear();
  EXPECT_FALSE(DeliveryPanelShown());
  EXPECT_EQ(GridSql(), u"select * from carnet\r\n");
  EXPECT_EQ(GridIds(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

// With no match, Edit8 and Edit5 show 0, and Livrer then opens no dialog, only a box.
TEST_F(MainWindow, SearchWithoutMatchShowsZeroAndLivrerSaysTheCheckbookDoesNotExist) {
  Search(0, u"777");
  EXPECT_TRUE(DeliveryPanelShown());
  EXPECT_EQ(Form1->Edit8->Text(), u"0");
  EXPECT_EQ(Form1->Edit5->Text(), u"0");
  EXPECT_EQ(Harness.ModalShownBy([&] { Harness.Click(Form1->SpeedButton2); }), nullptr);
  ASSERT_EQ(Harness.Dialogs().size(), 1u);
  EXPECT_EQ(Harness.Dialogs()[0].Caption, u"VELMORA");
  EXPECT_EQ(Harness.Dialogs()[0].Text, u"Carnet Non Exist ");
}

// Clicking any row starts the 15 s timer, the delivered one too. When the timer fires it stops
// itself, hides the panel, clears the search and shows the whole register.
TEST_F(MainWindow, ClickOnAPendingRowShowsThePanelUntilTheFifteenSecondTimer) {
  Search(1, u"BEN");  // ids 3 (pending) and 2 (delivered)
  ASSERT_EQ(GridIds(), (std::vector<int>{3, 2}));
  // Row 2 in view is id 2, the delivered one.
  ClickGridRow(2);
  EXPECT_FALSE(DeliveryPanelShown());
  EXPECT_EQ(Form1->Edit10->Text(), kRowDelivered);
  EXPECT_TRUE(Form1->Timer1->Enabled());

  ClickGridRow(1);
  EXPECT_TRUE(DeliveryPanelShown());
  EXPECT_EQ(Form1->Edit8->Text(), u"3");
  EXPECT_EQ(Form1->Edit5->Text(), u"3333333");
  EXPECT_EQ(Form1->Timer1->Interval(), 15000);

  Fire(Form1->Timer1);
  EXPECT_FALSE(Form1->Timer1->Enabled());
  EXPECT_FALSE(DeliveryPanelShown());
  EXPECT_EQ(Form1->Edit6->Text(), u"");
  EXPECT_EQ(GridSql(), u"select * from carnet\r\n");
}

TEST_F(MainWindow, LivrerHandsTheSelectedEntryToTheDeliveryDialog) {
  // In the id-descending grid the fourth row in view is id 4 (7, 6, 5, 4).
  ClickGridRow(4);  // id 4, pending
  EXPECT_EQ(Harness.ModalShownBy([&] { Harness.Click(Form1->SpeedButton2); }), Form4);
  EXPECT_EQ(Form4->Edit1->Text(), u"4");
  EXPECT_EQ(Form4->Edit2->Text(), u"4444444");
}

TEST_F(MainWindow, DoubleClickOpensTheCorrectionDialogOnlyOnARow) {
  Search(0, u"777");  // no row
  // Title height plus half a row height is the middle of the first data row, as long as the grid
  // is not scrolled.
  const int firstRowY = Form1->DBGrid1->TitleHeight() + Form1->DBGrid1->RowHeight() / 2;
  EXPECT_EQ(Harness.ModalShownBy([&] { Harness.DoubleClick(Form1->DBGrid1, 40, firstRowY); }),
            nullptr);

  // A click selects the row first, and the double click then hands that row's fields to Form8.
  Form1->Edit6->Clear();  // the whole register, id 1 first
  ClickGridRow(1);
  EXPECT_EQ(Harness.ModalShownBy([&] { Harness.DoubleClick(Form1->DBGrid1, 40, firstRowY); }),
            Form8);
  EXPECT_EQ(Form8->Edit1->Text(), u"1111111");
  EXPECT_EQ(Form8->Edit2->Text(), u"O'BRIEN ANNE");
  EXPECT_EQ(Form8->Edit3->Text(), u"1");
  EXPECT_EQ(Form8->Edit5->Text(), u"0550 00 00 00");
}

TEST_F(MainWindow, TheGridHintSaysWhetherADoubleClickCanCorrect) {
  // The hint is chosen on mouse movement, so each check moves the pointer first. After a search
  // with no match it asks for a search first.
  Harness.MouseMove(Form1->DBGrid1, 40, 50);
  EXPECT_EQ(Form1->DBGrid1->Hint(), u"DOUBLE CLICK POUR MODIFIER LES INFORMATIONS");
  EXPECT_TRUE(Form1->DBGrid1->ShowHint());
  Search(0, u"777");
  Harness.MouseMove(Form1->DBGrid1, 40, 50);
  EXPECT_EQ(Form1->DBGrid1->Hint(), u"FAIRE UN RECHERCHE D'ABORD POUR MODIFIER LES INFORMATIONS");
}

TEST_F(MainWindow, RefreshShowsTheTableInTheEnginesOrder) {
  // SpeedButton7 reloads the table without ORDER BY, so the ids come in the engine's order.
  Harness.Click(Form1->SpeedButton7);
  EXPECT_EQ(GridSql(), u"select * from carnet\r\n");
  EXPECT_EQ(GridIds(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(MainWindow, ButtonsOpenTheirWindowsTheShellAndTheContactBox) {
  EXPECT_EQ(Harness.ModalShownBy([&] { Harness.Click(Control(u"SpeedButton12")); }), Form7);
  EXPECT_EQ(Harness.ModalShownBy([&] { Harness.Click(Control(u"SpeedButton5")); }), Form11);

  // These two clicks show no modal form. The first is recorded as a shell open and the second as a
  // message box, in that order.
  Harness.Click(Control(u"SpeedButton10"));
  Harness.Click(Control(u"SpeedButton3"));
  ASSERT_EQ(Harness.Dialogs().size(), 2u);
  EXPECT_EQ(Harness.Dialogs()[0].Kind, TShownDialog::dkShellExecute);
  EXPECT_EQ(Harness.Dialogs()[0].Operation, u"open");
  EXPECT_EQ(Harness.Dialogs()[0].Text, u"https://");
  EXPECT_EQ(Harness.Dialogs()[0].Flags, 0u);
  EXPECT_EQ(Harness.Dialogs()[1].Kind, TShownDialog::dkMessageBox);
  EXPECT_EQ(Harness.Dialogs()[1].Caption, u"CONTACT US");
}
