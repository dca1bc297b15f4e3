// The carnet table of a scratch register for the report benchmarks: a database file filled with
// generated requests, and the register's query over it opened through the data layer.
#pragma once

#include <string>

#include "base/datetime.h"
#include "base/files.h"
#include "data/adodb.h"

inline constexpr char16_t kCarnetPassword[] = u"ronq58301946";

// A new database file at `path` with `rows` requests.
inline void CreateCarnetDatabase(const String& path, int rows) {
  DeleteFile(path);
  TSQLiteDatabase::Create(path, kCarnetPassword);
  auto db = TSQLiteDatabase::Open(path, kCarnetPassword);
  db->Execute(u"BEGIN");
  TSQLiteStatement insert(*db,
                          u"INSERT INTO carnet (n_ccp, nom_prenom, qte_carnet, date_saisi_carnet, "
                          u"n_tel) VALUES (:A, :N, :Q, :E, :T)");
  const TDateTime start = Now() - 400;
  for (int i = 0; i < rows; ++i) {
    insert.Reset();
    insert.BindInt64(1, 1000000 + i * 7);
    insert.BindText(2, u"HOLDER NUMBER " + AsciiToString(std::to_string(i)));
    insert.BindInt64(3, i % 3 == 0 ? 0 : 1);
    insert.BindDouble(4, start + i * 0.003);
    insert.BindText(5, u"0550 12 34 " + AsciiToString(std::to_string(i % 100)));
    insert.Execute();
  }
  db->Execute(u"COMMIT");
}

// The connection and the register's carnet query, open.
struct TCarnetQuery {
  explicit TCarnetQuery(const String& path) {
    Connection.SetConnectionString(u"Provider=Microsoft.ACE.OLEDB.12.0;Data Source=" + path +
                                   u";Jet OLEDB:Database Password=" + kCarnetPassword + u";");
    Connection.Open();
    Query.SetConnection(&Connection);
    Query.SQL().SetText(u"select * from carnet order by id");
    Query.Open();
  }

  TADOConnection Connection{nullptr};
  TADOQuery Query{nullptr};
};
