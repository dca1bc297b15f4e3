// A scratch register database for the tests of the application and the report engine: VELMORA.mdb
// in a fresh folder with the rows a test gives, and the database's own view of the tables afterwards.
#pragma once

#include <optional>
#include <vector>

#include "base/numbers.h"
#include "base/scratch_dir.h"
#include "base/ustring.h"
#include "data/sqlite_engine.h"

struct TCarnetRow {
  int64_t Account;
  String Name;
  String Phone;
  int Quantity = 1;
  double Entered = 45000.5;         // a day count
  std::optional<double> Delivered;  // NULL while pending
  std::optional<String> Obs;        // NULL for an entry never delivered
};

// The pending and delivered rows the register tests start from, in id order 1, 2, ...
inline TCarnetRow Pending(int64_t account, String name, double entered = 45000.5) {
  return {account, std::move(name), u"0550 00 00 00", 1, entered, std::nullopt, std::nullopt};
}
inline TCarnetRow Delivered(int64_t account, String name, double entered = 45000.5) {
  return {account, std::move(name), u"0661 00 00 00",     0,
          entered, entered + 1,     String(u"LIVR\u00C9")};
}
// Thirty requests, pending and delivered in turns (ids 1, 3, 5 ... pending): accounts from
// `firstAccount` on, each named `namePrefix` and its number from 0.
inline std::vector<TCarnetRow> AlternatingRequests(int64_t firstAccount, const String& namePrefix) {
  std::vector<TCarnetRow> rows;
  for (int i = 0; i < 30; ++i) {
    const String name = namePrefix + IntToStr(i);
    rows.push_back(i % 2 == 0 ? Pending(firstAccount + i, name) : Delivered(firstAccount + i, name));
  }
  return rows;
}

struct TGoldCardRow {
  String LastName;
  String FirstName;
  String CardNumber;
  String Status = u"NON LIVR\u00C9E";
  std::optional<double> Delivered;  // NULL before delivery
};

inline TGoldCardRow DeliveredCard(String last, String first, String number) {
  return {std::move(last), std::move(first), std::move(number), u"LIVR\u00C9E", 45001.5};
}

class TScratchRegister {
 public:
  static constexpr char16_t kPassword[] = u"ronq58301946";

  explicit TScratchRegister(const std::vector<TCarnetRow>& rows = {},
                            StringView password = kPassword) {
    TSQLiteDatabase::Create(Path(), password);
    auto db = TSQLiteDatabase::Open(Path(), password);
    // One transaction: under Wine each row committed alone costs a journal file's round trip.
    db->Execute(u"BEGIN");
    for (const TCarnetRow& row : rows) {
      TSQLiteStatement s(*db,
                         u"INSERT INTO carnet (n_ccp, nom_prenom, n_tel, qte_carnet, "
                         u"date_saisi_carnet, date_livrer_carnet, obs) "
                         u"VALUES (:A, :N, :T, :Q, :E, :D, :O)");
      s.BindInt64(s.ParameterIndex(u"A"), row.Account);
      s.BindText(s.ParameterIndex(u"N"), row.Name);
      s.BindText(s.ParameterIndex(u"T"), row.Phone);
      s.BindInt64(s.ParameterIndex(u"Q"), row.Quantity);
      s.BindDouble(s.ParameterIndex(u"E"), row.Entered);
      if (row.Delivered) s.BindDouble(s.ParameterIndex(u"D"), *row.Delivered);
      if (row.Obs) s.BindText(s.ParameterIndex(u"O"), *row.Obs);
      s.Execute();
    }
    db->Execute(u"COMMIT");
  }

  // Gold cards in N_Id order 1, 2, ...
  void AddGoldCards(const std::vector<TGoldCardRow>& rows) const {
    auto db = TSQLiteDatabase::Open(Path(), kPassword);
    db->Execute(u"BEGIN");
    for (const TGoldCardRow& row : rows) {
      TSQLiteStatement s(*db,
                         u"INSERT INTO golden_cards (L_Name, F_Name, Card_Num, Status, Delivry_D) "
                         u"VALUES (:L, :F, :C, :S, :D)");
      s.BindText(s.ParameterIndex(u"L"), row.LastName);
      s.BindText(s.ParameterIndex(u"F"), row.FirstName);
      s.BindText(s.ParameterIndex(u"C"), row.CardNumber);
      s.BindText(s.ParameterIndex(u"S"), row.Status);
      if (row.Delivered) s.BindDouble(s.ParameterIndex(u"D"), *row.Delivered);
      s.Execute();
    }
    db->Execute(u"COMMIT");
  }

  // A statement (SQLite's dialect) run from outside the application, as another process would.
  void Execute(StringView sql) const { TSQLiteDatabase::Open(Path(), kPassword)->Execute(sql); }

  const String& Folder() const { return FDir.Path(); }
  String Path() const { return FDir / u"VELMORA.mdb"; }

  // The first column of every row of `sql` (SQLite's dialect) as text, "<null>" for NULL.
  std::vector<String> Column(StringView sql) const {
    auto db = TSQLiteDatabase::Open(Path(), kPassword);
    TSQLiteStatement s(*db, sql);
    std::vector<String> values;
    while (s.Step()) values.push_back(s.Kind(0) == TColumnKind::Null ? u"<null>" : s.Text(0));
    return values;
  }
  String Value(StringView sql) const {
    std::vector<String> values = Column(sql);
    return values.empty() ? u"<no row>" : values.front();
  }

 private:
  TScratchDir FDir;
};
