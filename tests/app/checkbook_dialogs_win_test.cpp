// The checkbook dialogs driven from the main window as the clerk drives them: recording a new
// holder or a further checkbook with the number window, delivering the selected entry or one found
// by number (once: an entry delivered already, here or at another counter, is told and kept as it
// is; the number typed after a notice replaces the one told), correcting an entry, an account
// number refused and typed again, and entries that vanished behind the window's back.
#include "app/register_windows.h"

#include "app/other_counter.h"
#include "app/unit10_confirm_delivery.h"
#include "app/unit1_main_window.h"
#include "app/unit2_splash.h"
#include "app/unit3_data_module.h"
#include "app/unit4_deliver.h"
#include "app/unit5_new_holder.h"
#include "app/unit6_further_checkbook.h"
#include "app/unit7_deliver_by_number.h"
#include "app/unit8_correct_entry.h"
#include "app/unit9_checkbook_number.h"
#include "base/datetime.h"
#include "base/numbers.h"
#include "ui/application.h"
#include "ui/real_input_win.h"
#include "ui/storeddesc.h"

namespace {

constexpr char16_t kCheckbookDelivered[] = u"LIVR\u00C9";
constexpr char16_t kRegisterSql[] = u"select * from carnet\r\n";
// The delivery moment of the fixture's delivered entries, as stored: a day after their entry.
constexpr char16_t kDeliveredAt[] = u"45001.5";

// ids 1 .. 5; three pending checkbooks.
std::vector<TCarnetRow> CheckbookRows() {
  return {
      Pending(1111111, u"O'BRIEN ANNE"),     // 1: entered once, pending
      Delivered(2222222, u"BENALI AHMED"),   // 2: entered once, delivered
      Delivered(4444444, u"HADDAD SAMIRA"),  // 3: entered twice, the first delivered
      Pending(4444444, u"HADDAD SAMIRA"),    // 4
      Pending(5555555, u"ZERROUK FARID"),    // 5
  };
}

class CheckbookDialogs : public RegisterWindows {
 protected:
  CheckbookDialogs() : RegisterWindows(CheckbookRows()) {}

  void SetUp() override {
    RegisterWindows::SetUp();
    ShowMainWindow();
  }

  // Every entry, one line each, to see that nothing changed.
  std::vector<String> Table() const {
    return Register.Column(
        u"SELECT id||'|'||n_ccp||'|'||nom_prenom||'|'||ifnull(n_tel,'-')||'|'||qte_carnet||'|'||"
        u"ifnull(date_saisi_carnet,'-')||'|'||ifnull(date_livrer_carnet,'-')||'|'||"
        u"ifnull(obs,'-') FROM carnet ORDER BY id");
  }
  static TSpeedButton* Button(TComponent* form, const char16_t* name) {
    return FindComponentAs<TSpeedButton>(form, name);
  }
  // The only dialog shown, as caption and text.
  std::pair<String, String> OnlyDialog() const {
    EXPECT_EQ(Harness.Dialogs().size(), 1u);
    if (Harness.Dialogs().empty()) return {};
    return {Harness.Dialogs()[0].Caption, Harness.Dialogs()[0].Text};
  }
  bool GridHas(int id) const { return DataModule3->carnet->Locate(u"id", id); }
  // Digits and small letters typed on the system's keyboard into the box with the focus.
  static void TypeWithKeyboard(const char16_t* text) {
    for (const char16_t* c = text; *c != 0; ++c)
      PressWithKeyboard(static_cast<WORD>(*c >= u'a' ? *c - u'a' + 'A' : *c));
  }
};

TEST_F(CheckbookDialogs, NewHolderGetsTheNumberOfTheRowJustInserted) {
  // The account has two entries already (3 and 4): a lookup by account would find entry 3.
  Form1->Edit1->SetText(u"4444444");
  String number, label;
  bool dialogUnderneath = false;
  Harness.WhenModal(Form5, [&] {
    EXPECT_EQ(Form5->ActiveControl(), Form5->Edit1);
    Harness.Type(Form5->Edit1, u"HADDAD SAMIRA");
    Harness.PressKey(Form5->Edit1, VK_RETURN);
    EXPECT_EQ(Form5->ActiveControl(), Form5->Edit2);
    Harness.Type(Form5->Edit2, u"0770 12 34 56");
    Harness.WhenModal(Form9, [&] {
      number = Form9->Panel1->Caption();
      label = Form9->Label3->Caption();
      dialogUnderneath = Form5->Visible();
      Form9->Close();
    });
    Harness.PressKey(Form5->Edit2, VK_RETURN);  // presses "Save"
  });
  Harness.Click(Form1->SpeedButton1);

  EXPECT_EQ(number, u"6");
  EXPECT_EQ(label, u"NOUVEAU NUMERO");
  EXPECT_TRUE(dialogUnderneath);
  EXPECT_EQ(OnlyDialog(), std::make_pair(String(u"VELM"),
                                         String(u"Carnet Enregistr\u00E9                   ")));
  EXPECT_EQ(Carnet(6, u"n_ccp"), u"4444444");
  EXPECT_EQ(Carnet(6, u"nom_prenom"), u"HADDAD SAMIRA");
  EXPECT_EQ(Carnet(6, u"n_tel"), u"0770 12 34 56");
  EXPECT_EQ(Carnet(6, u"qte_carnet"), u"1");
  EXPECT_EQ(Carnet(6, u"obs"), u"<null>");
  EXPECT_EQ(Carnet(6, u"date_livrer_carnet"), u"<null>");
  EXPECT_TRUE(IsNow(Carnet(6, u"date_saisi_carnet")));

  // Closing the number window closed the dialog, which handed the clerk back the account box.
  EXPECT_FALSE(Form9->Visible());
  EXPECT_EQ(Form9->Label3->Caption(), u"");
  EXPECT_FALSE(Form5->Visible());
  EXPECT_EQ(Form5->Edit1->Text(), u"");
  EXPECT_EQ(Form5->Edit2->Text(), u"");
  EXPECT_EQ(Form1->Edit1->Text(), u"");
  EXPECT_EQ(Form1->ActiveControl(), Form1->Edit1);
  EXPECT_EQ(Form1->Edit9->Text(), u"4");
  EXPECT_EQ(DataModule3->carnet->SQL().Text(), kRegisterSql);
  EXPECT_TRUE(GridHas(6));
}

TEST_F(CheckbookDialogs, NewHolderNeedsANameButNoTelephone) {
  Form1->Edit1->SetText(u"9999999");
  Harness.WhenModal(Form5, [&] {
    Harness.Click(Button(Form5, u"SpeedButton1"));
    EXPECT_EQ(OnlyDialog(), std::make_pair(String(u"VELM"),
                                           String(u"Veuillez saisir Le Nom et Pr\u00E9nom      ")));
    EXPECT_EQ(Form5->ActiveControl(), Form5->Edit1);
    EXPECT_EQ(Table().size(), 5u);

    Harness.WhenModal(Form9, [] { Form9->Close(); });
    Form5->Edit1->SetText(u"NOUVEAU CLIENT");
    Harness.Click(Button(Form5, u"SpeedButton1"));
  });
  Harness.Click(Form1->SpeedButton1);
  EXPECT_EQ(Carnet(6, u"nom_prenom"), u"NOUVEAU CLIENT");
  EXPECT_EQ(Carnet(6, u"n_tel"), u"");
}

TEST_F(CheckbookDialogs, CancellingTheNewHolderRecordsNothing) {
  Form1->Edit1->SetText(u"9999999");
  Harness.WhenModal(Form5, [&] {
    Form5->Edit1->SetText(u"NOUVEAU CLIENT");
    Harness.Click(Button(Form5, u"SpeedButton2"));
  });
  Harness.Click(Form1->SpeedButton1);
  EXPECT_FALSE(Form5->Visible());
  EXPECT_EQ(Table().size(), 5u);
  EXPECT_EQ(Form1->Edit1->Text(), u"");
  EXPECT_TRUE(Harness.Dialogs().empty());
}

TEST_F(CheckbookDialogs, FurtherCheckbookMakesTheEntryPendingWithOneMore) {
  struct {
    const char16_t* Account;
    int Id;
    const char16_t* Quantity;   // afterwards
    const char16_t* Remaining;  // afterwards
  } cases[] = {
      {u"1111111", 1, u"2", u"4"},  // pending: one more
      {u"2222222", 2, u"1", u"5"},  // delivered: pending again with one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.Account));
    Harness.ClearDialogs();
    Form1->Edit1->SetText(c.Account);
    String shownAccount, number, label;
    Harness.WhenModal(Form6, [&] {
      shownAccount = Form6->Edit1->Text();
      EXPECT_EQ(Form6->ActiveControl(), Form6->Edit2);
      Harness.WhenModal(Form9, [&] {
        number = Form9->Panel1->Caption();
        label = Form9->Label3->Caption();
        Form9->Close();
      });
      Harness.PressKey(Form6->Edit2, VK_RETURN);  // presses "Save"
    });
    Harness.Click(Form1->SpeedButton1);

    EXPECT_EQ(shownAccount, c.Account);
    EXPECT_EQ(number, IntToStr(c.Id));
    EXPECT_EQ(label, u"NUMERO EXIST");
    EXPECT_EQ(OnlyDialog(), std::make_pair(String(u"VELM"),
                                           String(u"Carnet Enregistrer                     ")));
    EXPECT_EQ(Carnet(c.Id, u"qte_carnet"), c.Quantity);
    EXPECT_EQ(Carnet(c.Id, u"obs"), u"");
    EXPECT_EQ(Carnet(c.Id, u"date_livrer_carnet"), u"<null>");
    EXPECT_TRUE(IsNow(Carnet(c.Id, u"date_saisi_carnet")));
    EXPECT_EQ(Form1->Edit9->Text(), c.Remaining);
    EXPECT_FALSE(Form6->Visible());
    EXPECT_EQ(Form6->Edit1->Text(), u"");
    EXPECT_EQ(Form1->Edit1->Text(), u"");
    EXPECT_EQ(Form1->ActiveControl(), Form1->Edit1);
  }
  EXPECT_EQ(Table().size(), 5u);
}

// Another counter gives the same holder a further checkbook between this counter's read of the
// entry and its update: both checkbooks are counted.
TEST_F(CheckbookDialogs, FurtherCheckbooksAtTwoCountersAtOnceAreBothCounted) {
  class TOtherCounter : public TObject {
   public:
    explicit TOtherCounter(const TScratchRegister& reg) : FRegister(reg) {}
    void AfterOpen(TDataSet*) {
      if (Done || !Form6->Visible()) return;
      Done = true;
      FRegister.Execute(u"UPDATE carnet SET qte_carnet = qte_carnet + 1 WHERE id = 1");
    }
    bool Done = false;

   private:
    const TScratchRegister& FRegister;
  } other(Register);
  TScopedValue<TDataSetNotifyEvent> hook(DataModule3->ADOQuery1->AfterOpen,
                                         TDataSetNotifyEvent(&other, &TOtherCounter::AfterOpen));
  Form1->Edit1->SetText(u"1111111");
  Harness.WhenModal(Form6, [&] {
    Harness.WhenModal(Form9, [] { Form9->Close(); });
    Harness.PressKey(Form6->Edit2, VK_RETURN);  // presses "Save"
  });
  Harness.Click(Form1->SpeedButton1);

  EXPECT_TRUE(other.Done) << "the entry was never read";
  EXPECT_EQ(OnlyDialog(), std::make_pair(String(u"VELM"),
                                         String(u"Carnet Enregistrer                     ")));
  EXPECT_EQ(Carnet(1, u"qte_carnet"), u"3");
  EXPECT_EQ(Form1->Edit9->Text(), u"5");
}

TEST_F(CheckbookDialogs, DeliveringTheSelectedEntry) {
  Form1->Edit6->SetText(u"5555555");  // the search shows entry 5 in the delivery panel
  ASSERT_TRUE(Form1->Edit8->Visible());
  Harness.WhenModal(Form4, [&] {
    EXPECT_EQ(Form4->Edit1->Text(), u"5");
    EXPECT_EQ(Form4->Edit2->Text(), u"5555555");
    EXPECT_EQ(Form4->ActiveControl(), Form4->Edit3);
    Harness.PressKey(Form4->Edit3, VK_RETURN);  // presses "Livrer"
  });
  Harness.Click(Form1->SpeedButton2);

  EXPECT_EQ(OnlyDialog(), std::make_pair(String(u"VELMORA"), String(u"Carnet Livr\u00E9 ")));
  EXPECT_EQ(Carnet(5, u"obs"), kCheckbookDelivered);
  EXPECT_EQ(Carnet(5, u"qte_carnet"), u"0");
  EXPECT_TRUE(IsNow(Carnet(5, u"date_livrer_carnet")));
  EXPECT_FALSE(Form4->Visible());
  EXPECT_FALSE(Form1->Edit8->Visible());
  EXPECT_FALSE(Form1->Panel6->Visible());
  EXPECT_EQ(Form1->Edit6->Text(), u"");
  EXPECT_EQ(Form1->Edit9->Text(), u"2");
  EXPECT_EQ(DataModule3->carnet->SQL().Text(), kRegisterSql);
}

TEST_F(CheckbookDialogs, CancellingTheDeliveryClearsTheSearchOnly) {
  Form1->Edit6->SetText(u"5555555");
  const std::vector<String> before = Table();
  Harness.WhenModal(Form4, [&] { Harness.Click(Button(Form4, u"SpeedButton2")); });
  Harness.Click(Form1->SpeedButton2);
  EXPECT_FALSE(Form4->Visible());
  EXPECT_EQ(Form1->Edit6->Text(), u"");
  EXPECT_EQ(DataModule3->carnet->SQL().Text(), kRegisterSql);
  EXPECT_EQ(Table(), before);
  EXPECT_TRUE(Harness.Dialogs().empty());
}

TEST_F(CheckbookDialogs, DeliveringByNumberOffersTheEntryThatWaits) {
  struct {
    bool ByAccount;
    const char16_t* Typed;
    int Id;  // the entry delivered
    const char16_t* Account;
    const char16_t* Label;
  } cases[] = {
      {false, u"5", 5, u"5555555", u"N\u00B0"},
      // Entry 3 comes first and is delivered already: the account's waiting entry is offered.
      {true, u"4444444", 4, u"4444444", u"N\u00B0 CCP"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.Typed));
    Harness.ClearDialogs();
    Form1->Edit6->SetText(u"5555555");
    String registration, account;
    Harness.WhenModal(Form7, [&] {
      EXPECT_EQ(Form7->ActiveControl(), Form7->Edit5);
      if (c.ByAccount) Harness.Click(Form7->RadioButton1);
      EXPECT_EQ(Form7->Label9->Caption(), c.Label);
      EXPECT_EQ(Form7->Edit5->MaxLength(), c.ByAccount ? 10 : 0);
      Harness.Type(Form7->Edit5, c.Typed);
      Harness.WhenModal(Form10, [&] {
        registration = Form10->Edit1->Text();
        account = Form10->Edit2->Text();
        EXPECT_EQ(Form10->ActiveControl(), Form10->Edit3);
        Harness.Click(Button(Form10, u"SpeedButton1"));
      });
      Harness.PressKey(Form7->Edit5, VK_RETURN);  // presses "Livrer"
      EXPECT_EQ(Form7->Edit5->Text(), u"");
      Form7->Close();
    });
    Harness.ShowModal(Form7);

    EXPECT_EQ(registration, IntToStr(c.Id));
    EXPECT_EQ(account, c.Account);
    EXPECT_EQ(OnlyDialog(), std::make_pair(String(u"VELMORA"), String(u"Carnet Livr\u00E9 ")));
    EXPECT_EQ(Carnet(c.Id, u"obs"), kCheckbookDelivered);
    EXPECT_EQ(Carnet(c.Id, u"qte_carnet"), u"0");
    EXPECT_TRUE(IsNow(Carnet(c.Id, u"date_livrer_carnet")));
    EXPECT_FALSE(Form10->Visible());
    EXPECT_EQ(Form1->Edit6->Text(), u"");
    EXPECT_EQ(DataModule3->carnet->SQL().Text(), kRegisterSql);
  }
  EXPECT_EQ(Carnet(3, u"date_livrer_carnet"), kDeliveredAt);  // the account's first, untouched
  EXPECT_EQ(Form1->Edit9->Text(), u"1");
}

// An entry delivered already, found by its number or as the only entry of its account, is told
// and offered to no one; after a further checkbook it waits again and is delivered as usual.
TEST_F(CheckbookDialogs, AnEntryDeliveredAlreadyIsToldAndNotWrittenAgain) {
  struct {
    bool ByAccount;
    const char16_t* Typed;
    const char16_t* Told;
  } cases[] = {
      {false, u"3",
       u"Carnet N\u00B0 3 d\u00E9j\u00E0 livr\u00E9 le 16/03/2023 \u00E0 12:00. "
       u"Rien n'a \u00E9t\u00E9 enregistr\u00E9."},
      {true, u"2222222",
       u"Carnet N\u00B0 2 d\u00E9j\u00E0 livr\u00E9 le 16/03/2023 \u00E0 12:00. "
       u"Rien n'a \u00E9t\u00E9 enregistr\u00E9."},
  };
  const std::vector<String> before = Table();
  Harness.WhenModal(Form7, [&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(StringToUtf8(c.Typed));
      Harness.ClearDialogs();
      Harness.Click(c.ByAccount ? Form7->RadioButton1 : Form7->RadioButton2);
      Form7->Edit5->SetText(c.Typed);
      Harness.PressKey(Form7->Edit5, VK_RETURN);  // the confirmation would time out
      ASSERT_EQ(Harness.Dialogs().size(), 1u);
      EXPECT_EQ(Harness.Dialogs()[0].Caption, u"VELM");
      EXPECT_EQ(Harness.Dialogs()[0].Text, c.Told);
      EXPECT_EQ(Harness.Dialogs()[0].Flags & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
      EXPECT_EQ(Harness.ModalForm(), Form7);
    }
    Form7->Close();
  });
  Harness.ShowModal(Form7);
  EXPECT_EQ(Table(), before);
  EXPECT_EQ(Form1->Edit9->Text(), u"3");

  DataModule3->RunStatement(kFurtherCheckbook, {{u"ID", 2}});
  Harness.ClearDialogs();
  Harness.WhenModal(Form7, [&] {
    Harness.Click(Form7->RadioButton1);
    Harness.WhenModal(Form10, [&] {
      EXPECT_EQ(Form10->Edit1->Text(), u"2");
      Harness.Click(Button(Form10, u"SpeedButton1"));
    });
    Harness.Type(Form7->Edit5, u"2222222");
    Harness.PressKey(Form7->Edit5, VK_RETURN);
    Form7->Close();
  });
  Harness.ShowModal(Form7);
  EXPECT_EQ(OnlyDialog(), std::make_pair(String(u"VELMORA"), String(u"Carnet Livr\u00E9 ")));
  EXPECT_TRUE(IsNow(Carnet(2, u"date_livrer_carnet")));
}

// The main window's panel offers entry 5; another counter delivers it before the clerk, with the
// system's mouse and keyboard, asks to deliver it here: the other counter's delivery stands.
TEST_F(CheckbookDialogs, AnEntryDeliveredMeanwhileAtAnotherCounterIsNotDeliveredAgain) {
  Harness.Click(Form1->Edit6);
  Harness.Type(Form1->Edit6, u"5555555");
  ASSERT_TRUE(Form1->Panel6->Visible());
  ASSERT_EQ(Form1->Edit8->Text(), u"5");
  WriteFromAnotherCounter(Register, u"UPDATE carnet SET qte_carnet = 0, obs = 'LIVR\u00C9', "
                                    u"date_livrer_carnet = 46000.25 WHERE id = 5");
  const std::vector<String> before = Table();
  bool told = false;
  Harness.WhenModal(Form4, [&] {
    PressWithKeyboard(VK_RETURN);  // Enter in the focus sink presses "Livrer"
    told = Harness.Dialogs().size() == 1;
    Form4->Close();
  });
  ClickWithMouse(Form1->SpeedButton2);
  Harness.Check();

  ASSERT_TRUE(told) << "Enter in the delivery dialog told nothing";
  EXPECT_EQ(Harness.Dialogs()[0].Caption, u"VELM");
  EXPECT_EQ(Harness.Dialogs()[0].Text,
            u"Carnet N\u00B0 5 d\u00E9j\u00E0 livr\u00E9 le 09/12/2025 \u00E0 06:00. "
            u"Rien n'a \u00E9t\u00E9 enregistr\u00E9.");
  EXPECT_EQ(Table(), before);
  // The window shows the register as it is: the other counter's delivery counted.
  EXPECT_EQ(Form1->Edit9->Text(), u"2");
}

// After each notice, the next number is typed with the system's keyboard, as a clerk types it:
// it replaces the number told, and its own entry is offered ("3" then "5" must not ask for 35).
TEST_F(CheckbookDialogs, TheNumberTypedAfterANoticeReplacesTheOneTold) {
  struct {
    bool ByAccount;
    const char16_t* Refused;
    const char16_t* Told;
    const char16_t* Next;
    const char16_t* Offered;  // registration number
    const char16_t* Account;
  } cases[] = {
      {false, u"3",
       u"Carnet N\u00B0 3 d\u00E9j\u00E0 livr\u00E9 le 16/03/2023 \u00E0 12:00. "
       u"Rien n'a \u00E9t\u00E9 enregistr\u00E9.",
       u"5", u"5", u"5555555"},
      {false, u"9", u"N\u00B0 carnet de cheque  ( 9 ) non trouv\u00E9", u"4", u"4", u"4444444"},
      {true, u"2222222",
       u"Carnet N\u00B0 2 d\u00E9j\u00E0 livr\u00E9 le 16/03/2023 \u00E0 12:00. "
       u"Rien n'a \u00E9t\u00E9 enregistr\u00E9.",
       u"5555555", u"5", u"5555555"},
      {true, u"12a", u"'12a' is not a valid integer value.", u"1111111", u"1", u"1111111"},
  };
  const auto typeWithKeyboard = [](const char16_t* text) {
    TypeWithKeyboard(text);
    PressWithKeyboard(VK_RETURN);  // presses "Livrer"
  };
  const std::vector<String> before = Table();
  Harness.WhenModal(Form7, [&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(StringToUtf8(c.Refused));
      (c.ByAccount ? Form7->RadioButton1 : Form7->RadioButton2)->SetChecked(true);
      Form7->Edit5->SetFocus();
      Form7->Edit5->Clear();
      Harness.ClearDialogs();
      typeWithKeyboard(c.Refused);
      EXPECT_EQ(OnlyDialog().second, c.Told);
      String offered = u"(no confirmation)", account;
      Harness.WhenModal(Form10, [&] {
        offered = Form10->Edit1->Text();
        account = Form10->Edit2->Text();
        Harness.Click(Button(Form10, u"SpeedButton2"));  // "Annuler"
      });
      Harness.ClearDialogs();
      typeWithKeyboard(c.Next);
      Harness.Check();
      EXPECT_EQ(offered, c.Offered) << "told: "
                                    << (Harness.Dialogs().empty()
                                            ? std::string()
                                            : StringToUtf8(Harness.Dialogs()[0].Text));
      EXPECT_EQ(account, c.Account);
    }
    Form7->Close();
  });
  Harness.ShowModal(Form7);
  EXPECT_EQ(Table(), before);
}

// An account number refused as no number, under "SAISIE UN CARNET" and in the correction window,
// typed with the system's keyboard and its SAVE pressed with the mouse: the refused text stays in
// its box selected, so that the number typed next replaces it ("12a" then "3000000" must not give
// "12a3000000"), and that number is the one taken.
TEST_F(CheckbookDialogs, TheAccountTypedAfterARefusalReplacesTheOneRefused) {
  const auto refuseThenType = [&](TEdit* box, TControl* save, const char16_t* next) {
    Harness.ClearDialogs();
    box->SetFocus();
    box->SelectAll();
    TypeWithKeyboard(u"12a");
    ClickWithMouse(save);
    EXPECT_EQ(OnlyDialog(),
              std::make_pair(String(u"VELMORA"), String(u"'12a' is not a valid integer value.")));
    Harness.ClearDialogs();
    TypeWithKeyboard(next);
    EXPECT_EQ(box->Text(), next);
  };
  const std::vector<String> before = Table();
  {
    SCOPED_TRACE("SAISIE UN CARNET");
    refuseThenType(Form1->Edit1, Form1->SpeedButton1, u"3000000");
    EXPECT_EQ(Table(), before);
    // An account never entered: a new holder.
    EXPECT_EQ(Harness.ModalShownBy([&] { ClickWithMouse(Form1->SpeedButton1); }), Form5);
  }
  {
    SCOPED_TRACE("MODIFICATION");
    Form8->Edit1->SetText(u"1111111");
    Form8->Edit2->SetText(u"O'BRIEN ANNE");
    Form8->Edit3->SetText(u"1");
    TSpeedButton* save = Button(Form8, u"SpeedButton1");
    Harness.WhenModal(Form8, [&] {
      refuseThenType(Form8->Edit1, save, u"1111112");
      EXPECT_EQ(Table(), before);
      ClickWithMouse(save);
    });
    Harness.ShowModal(Form8);
    EXPECT_EQ(Carnet(1, u"n_ccp"), u"1111112");
  }
}

// Entry 5, offered by the main window's panel, is delivered at another counter; this counter's
// "LIVRER UN CARNET" refuses it and the count of checkbooks still to deliver shows the other
// counter's delivery. Entry 4, offered there next, is delivered through "LIVRER UN CARNET": the
// panel no longer offers it.
TEST_F(CheckbookDialogs, AfterADeliveryByNumberThePanelAndTheCountShowTheRegisterAsItIs) {
  const auto clickGridRowOf = [&](int id) {
    ASSERT_TRUE(GridHas(id));  // the grid keeps its current record in view
    const TRect cell = Form1->DBGrid1->CellRect(0, DataModule3->carnet->RecNo() - 1);
    Harness.Click(Form1->DBGrid1, (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
    ASSERT_TRUE(Form1->Panel6->Visible());
    ASSERT_EQ(Form1->Edit8->Text(), IntToStr(id));
  };
  clickGridRowOf(5);
  WriteFromAnotherCounter(Register, u"UPDATE carnet SET qte_carnet = 0, obs = 'LIVR\u00C9', "
                                    u"date_livrer_carnet = 46000.25 WHERE id = 5");
  ASSERT_EQ(Form1->Edit9->Text(), u"3");
  Harness.WhenModal(Form7, [&] {
    Harness.Type(Form7->Edit5, u"5");
    Harness.PressKey(Form7->Edit5, VK_RETURN);
    Form7->Close();
  });
  Harness.ShowModal(Form7);
  EXPECT_EQ(OnlyDialog().second,
            u"Carnet N\u00B0 5 d\u00E9j\u00E0 livr\u00E9 le 09/12/2025 \u00E0 06:00. "
            u"Rien n'a \u00E9t\u00E9 enregistr\u00E9.");
  EXPECT_EQ(Form1->Edit9->Text(), u"2");
  EXPECT_FALSE(Form1->Panel6->Visible()) << "the panel offers an entry delivered elsewhere";

  clickGridRowOf(4);
  Harness.WhenModal(Form7, [&] {
    Harness.WhenModal(Form10, [&] { Harness.Click(Button(Form10, u"SpeedButton1")); });
    Harness.Type(Form7->Edit5, u"4");
    Harness.PressKey(Form7->Edit5, VK_RETURN);
    Form7->Close();
  });
  Harness.ShowModal(Form7);
  EXPECT_EQ(Carnet(4, u"obs"), kCheckbookDelivered);
  EXPECT_EQ(Form1->Edit9->Text(), u"1");
  EXPECT_FALSE(Form1->Panel6->Visible()) << "the panel offers the entry just delivered";
  EXPECT_FALSE(Form1->Edit8->Visible());
}

TEST_F(CheckbookDialogs, DeliveringByNumberThatIsNotThereSaysSoAndOpensNothing) {
  struct {
    bool ByAccount;
    const char16_t* Typed;
    const char16_t* Message;
  } cases[] = {
      {false, u"999", u"N\u00B0 carnet de cheque  ( 999 ) non trouv\u00E9"},
      {false, u"", u"Entrer le  N\u00B0d'Enregistrement du carnet "},
      {true, u"7777777",
       u"Carnet de cheque non Enrgistr\u00E9 ( N\u00B0CCP : 7777777 non enregistr\u00E9 )"},
      {true, u"", u"Entrer le  N\u00B0 CCP "},
      {true, u"12a", u"'12a' is not a valid integer value."},
  };
  const std::vector<String> before = Table();
  Harness.WhenModal(Form7, [&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(StringToUtf8(c.Typed));
      Harness.ClearDialogs();
      (c.ByAccount ? Form7->RadioButton1 : Form7->RadioButton2)->SetChecked(true);
      Form7->Edit5->SetText(c.Typed);
      Harness.Click(Form7->SpeedButton2);
      EXPECT_EQ(OnlyDialog(), std::make_pair(String(u"VELMORA"), String(c.Message)));
      EXPECT_EQ(Harness.ModalForm(), Form7);
    }
    Form7->Close();
  });
  Harness.ShowModal(Form7);
  EXPECT_EQ(Table(), before);
  EXPECT_EQ(Form7->Edit5->Text(), u"");
}

TEST_F(CheckbookDialogs, CorrectionWritesTheEntry) {
  Form8->Edit1->SetText(u"1111111");
  Form8->Edit2->SetText(u"O'BRIEN ANNE");
  Form8->Edit5->SetText(u"0550 00 00 00");
  Form8->Edit3->SetText(u"1");
  Harness.WhenModal(Form8, [&] {
    EXPECT_EQ(Form8->ActiveControl(), Form8->Edit4);
    Form8->Edit1->SetText(u"1111112");
    Form8->Edit2->SetText(u"O'BRIEN ANNE-MARIE");
    Form8->Edit5->SetText(u"");
    Harness.Click(Button(Form8, u"SpeedButton1"));
  });
  Harness.ShowModal(Form8);

  EXPECT_EQ(OnlyDialog(), std::make_pair(String(u"VELM"), String(u"Modification Effectu\u00E9es")));
  EXPECT_EQ(Carnet(1, u"n_ccp"), u"1111112");
  EXPECT_EQ(Carnet(1, u"nom_prenom"), u"O'BRIEN ANNE-MARIE");
  EXPECT_EQ(Carnet(1, u"n_tel"), u"");
  EXPECT_FALSE(Form8->Visible());
  for (TEdit* box : {Form8->Edit1, Form8->Edit2, Form8->Edit3, Form8->Edit5})
    EXPECT_EQ(box->Text(), u"");
  ASSERT_TRUE(GridHas(1));
  EXPECT_EQ(DataModule3->carnet->FieldByName(u"nom_prenom")->AsString(), u"O'BRIEN ANNE-MARIE");
}

TEST_F(CheckbookDialogs, AnEntryDeletedMeanwhileIsReportedAndNothingChanges) {
  struct {
    const char16_t* Name;
    TCustomForm* Dialog;
    std::function<void()> Fill;
    TSpeedButton* Confirm;
  } cases[] = {
      {u"deliver", Form4,
       [] {
         Form4->Edit1->SetText(u"5");
         Form4->Edit2->SetText(u"5555555");
       },
       Form4->SpeedButton1},
      {u"deliver by number", Form10,
       [] {
         Form10->Edit1->SetText(u"5");
         Form10->Edit2->SetText(u"5555555");
       },
       Button(Form10, u"SpeedButton1")},
      {u"correct", Form8,
       [] {
         Form8->Edit1->SetText(u"5555555");
         Form8->Edit2->SetText(u"ZERROUK FARID");
         Form8->Edit5->SetText(u"");
         Form8->Edit3->SetText(u"5");
       },
       Button(Form8, u"SpeedButton1")},
  };
  Register.Execute(u"DELETE FROM carnet WHERE id = 5");
  const std::vector<String> before = Table();
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.Name));
    Harness.ClearDialogs();
    c.Fill();
    bool stillOpen = false;
    Harness.WhenModal(c.Dialog, [&] {
      Harness.Click(c.Confirm);
      stillOpen = Harness.ModalForm() == c.Dialog && c.Dialog->ModalResult() == mrNone;
      c.Dialog->Close();
    });
    Harness.ShowModal(c.Dialog);

    ASSERT_EQ(Harness.Dialogs().size(), 1u);
    EXPECT_EQ(Harness.Dialogs()[0].Caption, u"VELM");
    EXPECT_NE(Harness.Dialogs()[0].Text.find(u"introuvable"), String::npos);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(Table(), before);
    EXPECT_FALSE(GridHas(5));  // the grid shows the register as it is
    EXPECT_EQ(Form1->Edit9->Text(), u"2");
  }
}

TEST_F(CheckbookDialogs, FurtherCheckbookThatChangesNoRowIsReported) {
  // The engine leaves every entry as it is, as when another user's change came first.
  Register.Execute(
      u"CREATE TRIGGER held BEFORE UPDATE ON carnet BEGIN SELECT RAISE(IGNORE); END");
  const std::vector<String> before = Table();
  Form1->Edit1->SetText(u"1111111");
  Harness.WhenModal(Form6, [&] {
    Harness.Click(Form6->SpeedButton1);  // an open number window would time out
    Form6->Close();
  });
  Harness.ShowModal(Form6);
  ASSERT_EQ(Harness.Dialogs().size(), 1u);
  EXPECT_EQ(Harness.Dialogs()[0].Caption, u"VELM");
  EXPECT_NE(Harness.Dialogs()[0].Text.find(u"introuvable"), String::npos);
  EXPECT_EQ(Table(), before);
  EXPECT_FALSE(Form9->Visible());
}

TEST_F(CheckbookDialogs, FurtherCheckbookForAnEntryDeletedMeanwhileIsReported) {
  Form1->Edit1->SetText(u"1111111");
  Register.Execute(u"DELETE FROM carnet WHERE n_ccp = 1111111");
  const std::vector<String> before = Table();
  Harness.WhenModal(Form6, [&] {
    Harness.Click(Form6->SpeedButton1);
    Form6->Close();
  });
  Harness.ShowModal(Form6);
  ASSERT_EQ(Harness.Dialogs().size(), 1u);
  EXPECT_EQ(Harness.Dialogs()[0].Caption, u"VELM");
  EXPECT_NE(Harness.Dialogs()[0].Text.find(u"introuvable"), String::npos);
  EXPECT_EQ(Table(), before);
  EXPECT_FALSE(Form9->Visible());
}

}  // namespace
