// The data module over a scratch register: the statements every window runs through the scratch
// query, as the engine receives them, and the remaining quantity.
#include "app/register_windows.h"
#include "app/unit3_data_module.h"

namespace {

class DataModule : public RegisterWindows {};

}  // namespace

TEST_F(DataModule, CheckbookStatementsLeaveEntriesPendingOrDelivered) {
  EXPECT_EQ(DataModule3->RemainingQuantity(true), u"0");

  DataModule3->RunStatement(kInsertHolder,
                            {{u"NCCP", 1234567}, {u"NP", u"O'BRIEN ANNE"}, {u"TEL", u""}});
  EXPECT_EQ(Carnet(1, u"n_ccp"), u"1234567");
  EXPECT_EQ(Carnet(1, u"qte_carnet"), u"1");
  EXPECT_EQ(Carnet(1, u"obs"), u"<null>");  // never delivered
  EXPECT_EQ(Carnet(1, u"date_livrer_carnet"), u"<null>");
  EXPECT_TRUE(IsNow(Carnet(1, u"date_saisi_carnet")));
  EXPECT_EQ(DataModule3->CountAccountEntries(1234567), u"1");
  EXPECT_EQ(DataModule3->CountAccountEntries(7654321), u"0");

  DataModule3->RunStatement(kDeliverCheckbook, {{u"ID", 1}});
  EXPECT_EQ(Carnet(1, u"qte_carnet"), u"0");
  EXPECT_EQ(Carnet(1, u"obs"), u"LIVR\u00C9");
  EXPECT_TRUE(IsNow(Carnet(1, u"date_livrer_carnet")));

  DataModule3->RunStatement(kFurtherCheckbook, {{u"ID", 1}});
  EXPECT_EQ(Carnet(1, u"qte_carnet"), u"1");
  EXPECT_EQ(Carnet(1, u"obs"), u"");  // empty text, pending again
  EXPECT_EQ(Carnet(1, u"date_livrer_carnet"), u"<null>");

  DataModule3->RunStatement(
      kCorrectEntry,
      {{u"NCCP", 7654321}, {u"NP", u"ANNE O'BRIEN"}, {u"TEL", u"0550 11 22 33"}, {u"ID", 1}});
  EXPECT_EQ(Carnet(1, u"n_ccp"), u"7654321");
  EXPECT_EQ(Carnet(1, u"nom_prenom"), u"ANNE O'BRIEN");
  EXPECT_EQ(Carnet(1, u"n_tel"), u"0550 11 22 33");

  DataModule3->RunStatement(kInsertHolder, {{u"NCCP", 1111111}, {u"NP", u"B"}, {u"TEL", u""}});
  EXPECT_EQ(DataModule3->LastInsertedId(), u"2");
  EXPECT_EQ(DataModule3->RunStatement(kFurtherCheckbook, {{u"ID", 2}}), 1);
  EXPECT_EQ(DataModule3->RemainingQuantity(false), u"3");
  EXPECT_TRUE(DataModule3->SUM_carnet->Active());

  // An entry without a count (an older register's) takes it as none.
  Register.Execute(u"UPDATE carnet SET qte_carnet = NULL WHERE id = 2");
  DataModule3->RunStatement(kFurtherCheckbook, {{u"ID", 2}});
  EXPECT_EQ(Carnet(2, u"qte_carnet"), u"1");
}

TEST_F(DataModule, GoldCardStatements) {
  DataModule3->RunStatement(
      kInsertGoldCard, {{u"LN", u"HADDAD"}, {u"FN", u"Samira"}, {u"CN", u"6280 7030 1234 5678"}});
  EXPECT_EQ(Card(1, u"Status"), u"NON LIVR\u00C9E");
  EXPECT_EQ(Card(1, u"Delivry_D"), u"<null>");

  DataModule3->RunStatement(
      kCorrectGoldCard,
      {{u"LN", u"HADDAD"}, {u"FN", u"Samia"}, {u"CN", u"6280 7030 1234 0000"}, {u"ID", 1}});
  EXPECT_EQ(Card(1, u"F_Name"), u"Samia");
  EXPECT_EQ(Card(1, u"Card_Num"), u"6280 7030 1234 0000");

  DataModule3->RunStatement(kDeliverGoldCard, {{u"ID", 1}});
  EXPECT_EQ(Card(1, u"Status"), u"LIVR\u00C9E");
  EXPECT_TRUE(IsNow(Card(1, u"Delivry_D")));

  EXPECT_EQ(DataModule3->RunStatement(kDeleteGoldCard, {{u"ID", 1}}), 1);
  EXPECT_EQ(Card(1, u"N_Id"), u"<no row>");
  // A row that is gone: nothing touched, which the windows report instead of success.
  EXPECT_EQ(DataModule3->RunStatement(kDeliverGoldCard, {{u"ID", 1}}), 0);
  EXPECT_EQ(DataModule3->RunStatement(kDeleteGoldCard, {{u"ID", 1}}), 0);
}

namespace {

// ids 1 .. 6. The day counts are those of Pending and Delivered: entered on the day given,
// delivered on the next.
class DeliveryStatements : public RegisterWindows {
 protected:
  DeliveryStatements()
      : RegisterWindows({
            Delivered(1111111, u"A", 45000.5),  // 1: the account's first, delivered long ago
            Pending(1111111, u"A", 45003.5),    // 2: waiting since later
            Pending(1111111, u"A", 45002.5),    // 3: waiting longest
            Delivered(2222222, u"B", 45000.5),  // 4
            Delivered(2222222, u"B", 45004.5),  // 5: delivered last
            Delivered(3333333, u"C", 45000.5),  // 6: a further checkbook makes it wait again
        }) {}
};

}  // namespace

TEST_F(DeliveryStatements, ByAccountTheOldestWaitingRequestIsOfferedElseTheLastDelivered) {
  Register.Execute(u"UPDATE carnet SET obs = '', qte_carnet = 1 WHERE id = 6");
  const struct {
    int Account;
    const char16_t* Offered;  // id, "<none>" when the account has no entry
  } cases[] = {
      {1111111, u"3"}, {2222222, u"5"}, {3333333, u"6"}, {7777777, u"<none>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Account);
    TADOQuery* entry = DataModule3->Select(kAccountEntryToDeliver, {{u"NCCP", c.Account}});
    EXPECT_EQ(entry->IsEmpty() ? String(u"<none>") : entry->FieldByName(u"id")->AsString(),
              c.Offered);
  }
}

TEST_F(DeliveryStatements, OnlyAWaitingEntryOrCardIsDelivered) {
  Register.AddGoldCards({DeliveredCard(u"BENALI", u"Ahmed", u"6280 7030 3333 4444"),
                         {u"HADDAD", u"Samira", u"6280 7030 1111 2222"}});
  const String deliveredLongAgo = Carnet(1, u"date_livrer_carnet");
  EXPECT_EQ(DataModule3->RunStatement(kDeliverCheckbook, {{u"ID", 1}}), 0);
  EXPECT_EQ(Carnet(1, u"date_livrer_carnet"), deliveredLongAgo);
  EXPECT_EQ(DataModule3->RunStatement(kDeliverCheckbook, {{u"ID", 3}}), 1);
  EXPECT_EQ(DataModule3->RunStatement(kDeliverCheckbook, {{u"ID", 3}}), 0);

  // A further checkbook makes a delivered entry wait again, and it is delivered as any other.
  DataModule3->RunStatement(kFurtherCheckbook, {{u"ID", 1}});
  EXPECT_EQ(DataModule3->RunStatement(kDeliverCheckbook, {{u"ID", 1}}), 1);
  EXPECT_TRUE(IsNow(Carnet(1, u"date_livrer_carnet")));

  const String cardDelivered = Card(1, u"Delivry_D");
  EXPECT_EQ(DataModule3->RunStatement(kDeliverGoldCard, {{u"ID", 1}}), 0);
  EXPECT_EQ(Card(1, u"Delivry_D"), cardDelivered);
  EXPECT_EQ(DataModule3->RunStatement(kDeliverGoldCard, {{u"ID", 2}}), 1);
  EXPECT_EQ(DataModule3->RunStatement(kDeliverGoldCard, {{u"ID", 2}}), 0);

  EXPECT_EQ(DataModule3->Select(kCheckbookDeliveredAt, {{u"ID", 5}})
                ->FieldByName(u"date_livrer_carnet")
                ->AsFloat(),
            45005.5);
  EXPECT_TRUE(DataModule3->Select(kGoldCardDeliveredAt, {{u"ID", 9}})->IsEmpty());
}
