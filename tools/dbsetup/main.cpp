// velmora-dbsetup: creates a new, empty register database (both tables, the database password)
// for a new installation, and can fill it with demonstration rows.
//
//   velmora-dbsetup <file> [--demo] [--password <text>]
#include <cstdio>
#include <string>

#include "base/datetime.h"
#include "base/exceptions.h"
#include "data/sql_dialect.h"
#include "data/sqlite_engine.h"

namespace {

// The password the register's connection string carries.
constexpr char16_t kDefaultPassword[] = u"ronq58301946";

// One demonstration row for the carnet table; DaysAgo is subtracted from Now() to give the entry
// date, and Delivered decides which columns get values.
struct TDemoHolder {
  int Account;
  const char16_t* Name;
  const char16_t* Phone;
  int DaysAgo;
  bool Delivered;
};

constexpr TDemoHolder kHolders[] = {
    {1234567, u"BENALI AHMED", u"0550 12 34 56", 41, true},
    {2345671, u"OUCHENE KARIM", u"0661 23 45 67", 35, true},
    {3456712, u"HADDAD SAMIRA", u"0770 34 56 78", 28, false},
    {4567123, u"MEZIANE YACINE", u"0552 45 67 89", 21, true},
    {5671234, u"BOUZID NADIA", u"0663 56 78 90", 14, false},
    {6712345, u"\u00C9LISE MARTIN", u"0771 67 89 01", 9, false},
    {7123456, u"SAADI RACHID", u"0554 78 90 12", 5, true},
    {8234567, u"KACI LEILA", u"0665 89 01 23", 2, false},
};

struct TDemoCard {
  const char16_t* Last;
  const char16_t* First;
  const char16_t* Number;
  bool Delivered;
};

constexpr TDemoCard kCards[] = {
    {u"BENALI", u"Ahmed", u"6280 7030 1122 3344", true},
    {u"HADDAD", u"Samira", u"6280 7030 5566 7788", false},
    {u"KACI", u"Leila", u"6280 7030 9900 1122", false},
};

// All inserts run inside one BEGIN/COMMIT pair, and a fresh statement is prepared for every row;
// if any call throws, COMMIT is never reached.
void FillDemo(TSQLiteDatabase& db) {
  db.Execute(u"BEGIN");
  for (const TDemoHolder& h : kHolders) {
    const TDateTime entered = Now() - h.DaysAgo;
    TSQLiteStatement s(db, u"INSERT INTO carnet (n_ccp, nom_prenom, n_tel, qte_carnet, date_saisi_carnet,"
                           u" date_livrer_carnet, obs) VALUES (:A, :N, :T, :Q, :E, :D, :O)");
    s.BindInt64(s.ParameterIndex(u"A"), h.Account);
    s.BindText(s.ParameterIndex(u"N"), h.Name);
    s.BindText(s.ParameterIndex(u"T"), h.Phone);
    // The quantity column holds 0 for a delivered holder and 1 for one still waiting, e.g. HADDAD
    // SAMIRA gets 1.
    s.BindInt64(s.ParameterIndex(u"Q"), h.Delivered ? 0 : 1);
    s.BindDouble(s.ParameterIndex(u"E"), entered);
    // For undelivered holders :D and :O stay unbound, which SQLite stores as NULL, so only
    // delivered rows carry a delivery date and the delivered remark.
    if (h.Delivered) {
      // The delivery date is the entry date plus 3.25, e.g. 41 before now becomes 37.75 before
      // now.
      s.BindDouble(s.ParameterIndex(u"D"), entered + 3.25);
      s.BindText(s.ParameterIndex(u"O"), u"LIVR\u00C9");
    }
    s.Execute();
  }
  for (const TDemoCard& c : kCards) {
    TSQLiteStatement s(db, u"INSERT INTO golden_cards (L_Name, F_Name, Card_Num, Status, Delivry_D)"
                           u" VALUES (:L, :F, :C, :S, :D)");
    s.BindText(s.ParameterIndex(u"L"), c.Last);
    s.BindText(s.ParameterIndex(u"F"), c.First);
    s.BindText(s.ParameterIndex(u"C"), c.Number);
    // Status is always set, to one of two texts; Delivry_D is bound only for delivered cards, at
    // Now() - 10.
    s.BindText(s.ParameterIndex(u"S"), c.Delivered ? u"LIVR\u00C9E" : u"NON LIVR\u00C9E");
    if (c.Delivered) s.BindDouble(s.ParameterIndex(u"D"), Now() - 10);
    s.Execute();
  }
  db.Execute(u"COMMIT");
}

int Usage() {
  std::fputs("usage: velmora-dbsetup <file> [--demo] [--password <text>]\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  String path, password = kDefaultPassword;
  bool demo = false;
  // The first argument not starting with '-' is the path; a second such argument, an unknown
  // option, or --password as the last argument all end in Usage() and exit status 2.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--demo") {
      demo = true;
    } else if (arg == "--password" && i + 1 < argc) {
      password = Utf8ToString(argv[++i]);
    } else if (!arg.empty() && arg[0] != '-' && path.empty()) {
      path = Utf8ToString(arg);
    } else {
      return Usage();
    }
  }
  if (path.empty()) return Usage();
  try {
    TSQLiteDatabase::Create(path, password);
    // The database is created first and then reopened for the demo rows; the object returned by
    // Open lives until FillDemo returns.
    if (demo) FillDemo(*TSQLiteDatabase::Open(path, password));
  } catch (const Exception& e) {
    std::fprintf(stderr, "velmora-dbsetup: %s\n", e.what());
    return 1;
  }
  return 0;
}
