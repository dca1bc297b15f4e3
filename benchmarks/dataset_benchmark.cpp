// Opening the register's main grid query on 100,000 rows beside a bare engine read of the same
// rows in the same order (every column of every row read once, nothing kept).
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <functional>

#include "base/datetime.h"
#include "base/files.h"
#include "data/adodb.h"

namespace {

constexpr int kRows = 100000;
constexpr char16_t kPassword[] = u"ronq58301946";
constexpr char kGridQuery[] = "select * from carnet\r\nORDER BY id DESC";

double Milliseconds(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double BestOfFive(const std::function<void()>& run) {
  double best = 1e30;
  for (int i = 0; i < 5; ++i) best = std::min(best, Milliseconds(run));
  return best;
}

void Fill(TSQLiteDatabase& db) {
  db.Execute(u"BEGIN");
  TSQLiteStatement insert(db, u"INSERT INTO carnet (n_ccp, nom_prenom, qte_carnet, date_saisi_carnet, "
                              u"date_livrer_carnet, obs, n_tel) VALUES (:A, :N, :Q, :E, :D, :O, :T)");
  const TDateTime start = Now() - 400;
  for (int i = 0; i < kRows; ++i) {
    insert.Reset();
    insert.BindInt64(1, 1000000 + i * 7);
    insert.BindText(2, u"HOLDER NUMBER " + AsciiToString(std::to_string(i)) + u" \u00C9LISE");
    insert.BindInt64(3, i % 3 == 0 ? 0 : 1);
    insert.BindDouble(4, start + i * 0.003);
    if (i % 3 == 0) {
      insert.BindDouble(5, start + i * 0.003 + 2);
      insert.BindText(6, u"LIVR\u00C9");
    } else {
      insert.BindNull(5);
      insert.BindNull(6);
    }
    insert.BindText(7, u"0550 12 34 " + AsciiToString(std::to_string(i % 100)));
    insert.Execute();
  }
  db.Execute(u"COMMIT");
}

long long BareRead(sqlite3* handle) {
  long long sink = 0;
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(handle, kGridQuery, -1, &s, nullptr);
  while (sqlite3_step(s) == SQLITE_ROW) {
    for (int c = 0; c < sqlite3_column_count(s); ++c) {
      switch (sqlite3_column_type(s, c)) {
        case SQLITE_INTEGER: sink += sqlite3_column_int64(s, c); break;
        case SQLITE_FLOAT: sink += static_cast<long long>(sqlite3_column_double(s, c)); break;
        case SQLITE_TEXT: sink += sqlite3_column_text(s, c)[0] + sqlite3_column_bytes(s, c); break;
        default: break;
      }
    }
  }
  sqlite3_finalize(s);
  return sink;
}

}  // namespace

int main() {
  const String path = CreateTempFileName({}, u"vb");
  DeleteFile(path);
  TSQLiteDatabase::Create(path, kPassword);
  {
    auto db = TSQLiteDatabase::Open(path, kPassword);
    Fill(*db);
  }

  TADOConnection connection(nullptr);
  connection.SetConnectionString(u"Provider=Microsoft.ACE.OLEDB.12.0;Data Source=" + path +
                                 u";Jet OLEDB:Database Password=" + kPassword + u";");
  connection.Open();
  TADOQuery carnet(nullptr);
  carnet.SetConnection(&connection);
  carnet.SQL().SetText(AsciiToString(kGridQuery));

  long long sink = BareRead(connection.Database().Handle());  // the file in the cache for both
  const double first = Milliseconds([&] { carnet.Open(); });
  sink += carnet.RecordCount();
  const double bare = BestOfFive([&] { sink += BareRead(connection.Database().Handle()); });
  const double reopen = BestOfFive([&] {
    carnet.Close();
    carnet.Open();
  });
  std::printf("rows                        %8d\n", carnet.RecordCount());
  std::printf("bare engine read            %8.1f ms\n", bare);
  std::printf("grid query, first open      %8.1f ms  (%.2fx)\n", first, first / bare);
  std::printf("grid query, close and open  %8.1f ms  (%.2fx)\n", reopen, reopen / bare);
  std::printf("(%lld)\n", sink);
  carnet.Close();
  connection.Close();
  DeleteFile(path);
}
