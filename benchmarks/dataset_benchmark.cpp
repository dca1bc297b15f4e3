// Opening the register's main grid query on 100,000 rows beside a bare engine read of the same
// rows in the same order (every column of every row read once, nothing kept). The first open in
// a process pays for fresh memory, so it is measured in several processes of its own: each
// opens the database, warms the file cache with one bare read, times its first open, then bare
// reads and close-and-open. Every figure is the best of its runs.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "base/datetime.h"
#include "base/files.h"
#include "data/adodb.h"

#ifdef _WIN32
#define popen _popen
#define pclose _pclose
#endif

namespace {

constexpr int kRows = 100000;
constexpr int kProcesses = 5;
constexpr char16_t kPassword[] = u"ronq58301946";
constexpr char kGridQuery[] = "select * from carnet\r\nORDER BY id DESC";

double Milliseconds(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double BestOf(int runs, const std::function<void()>& run) {
  double best = 1e30;
  for (int i = 0; i < runs; ++i) best = std::min(best, Milliseconds(run));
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

// Steps every row and reads every column as what it is, as a program on the bare engine would.
long long BareRead(sqlite3* handle) {
  long long sink = 0;
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(handle, kGridQuery, -1, &s, nullptr);
  const int columns = sqlite3_column_count(s);
  while (sqlite3_step(s) == SQLITE_ROW) {
    for (int c = 0; c < columns; ++c) {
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

struct TTimes {
  double FirstOpen = 1e30, Bare = 1e30, Reopen = 1e30;
  int Rows = 0;
};

// One measuring process on the filled database at `path`.
TTimes Measure(const String& path, long long& sink) {
  TADOConnection connection(nullptr);
  connection.SetConnectionString(u"Provider=Microsoft.ACE.OLEDB.12.0;Data Source=" + path +
                                 u";Jet OLEDB:Database Password=" + kPassword + u";");
  connection.Open();
  TADOQuery carnet(nullptr);
  carnet.SetConnection(&connection);
  carnet.SQL().SetText(AsciiToString(kGridQuery));

  TTimes times;
  sink += BareRead(connection.Database().Handle());  // the file in the cache for both
  times.FirstOpen = Milliseconds([&] { carnet.Open(); });
  times.Rows = carnet.RecordCount();
  times.Bare = BestOf(3, [&] { sink += BareRead(connection.Database().Handle()); });
  times.Reopen = BestOf(3, [&] {
    carnet.Close();
    carnet.Open();
  });
  carnet.Close();
  connection.Close();
  return times;
}

}  // namespace

int main(int argc, char** argv) {
  long long sink = 0;
  if (argc == 3 && std::string(argv[1]) == "--measure") {
    const TTimes t = Measure(Utf8ToString(argv[2]), sink);
    std::printf("%d %.3f %.3f %.3f %lld\n", t.Rows, t.FirstOpen, t.Bare, t.Reopen, sink);
    return 0;
  }

  const String path = CreateTempFileName({}, u"vb");
  DeleteFile(path);
  TSQLiteDatabase::Create(path, kPassword);
  {
    auto db = TSQLiteDatabase::Open(path, kPassword);
    Fill(*db);
  }

  TTimes best;
  std::string firstOpens;
  std::string command = "\"" + std::string(argv[0]) + "\" --measure \"" + StringToUtf8(path) + "\"";
#ifdef _WIN32
  command = "\"" + command + "\"";  // the command processor takes off the outer pair
#endif
  for (int i = 0; i < kProcesses; ++i) {
    FILE* child = popen(command.c_str(), "r");
    TTimes t;
    long long childSink = 0;
    const bool read = child && std::fscanf(child, "%d %lf %lf %lf %lld", &t.Rows, &t.FirstOpen, &t.Bare,
                                           &t.Reopen, &childSink) == 5;
    if (child) pclose(child);
    if (!read) {
      std::printf("a measuring process failed\n");
      DeleteFile(path);
      return 1;
    }
    sink += childSink;
    best.Rows = t.Rows;
    best.FirstOpen = std::min(best.FirstOpen, t.FirstOpen);
    best.Bare = std::min(best.Bare, t.Bare);
    best.Reopen = std::min(best.Reopen, t.Reopen);
    char each[32];
    std::snprintf(each, sizeof each, " %.1f", t.FirstOpen);
    firstOpens += each;
  }
  std::printf("rows                        %8d\n", best.Rows);
  std::printf("bare engine read            %8.1f ms\n", best.Bare);
  std::printf("grid query, first open      %8.1f ms  (%.2fx)  runs:%s\n", best.FirstOpen,
              best.FirstOpen / best.Bare, firstOpens.c_str());
  std::printf("grid query, close and open  %8.1f ms  (%.2fx)\n", best.Reopen, best.Reopen / best.Bare);
  std::printf("(%lld)\n", sink);
  DeleteFile(path);
}
