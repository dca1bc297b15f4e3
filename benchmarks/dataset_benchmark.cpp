// Opening the register's main grid query on 100,000 rows beside a bare engine read of the same
// rows in the same order (every column of every row read once, nothing kept). Both are timed as
// the first query of a fresh process on a freshly opened database, the file in the system's
// cache, in processes that alternate between the two; the figure is the median of the ratios
// of the pairs. An open process also times closing and opening again.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>
#include <string>

#include "bench_timing.h"
#include "base/datetime.h"
#include "base/files.h"
#include "data/adodb.h"

#ifdef _WIN32
#define popen _popen
#define pclose _pclose
#endif

namespace {

constexpr int kRows = 100000;
constexpr int kPairs = 15;
constexpr char16_t kPassword[] = u"ronq58301946";
constexpr char kGridQuery[] = "select * from carnet\r\nORDER BY id DESC";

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

// The database the way a program on the bare engine opens it, and one read of the rows.
double BareFirstRead(const String& path, long long& sink) {
  auto db = TSQLiteDatabase::Open(path, kPassword);
  return Milliseconds([&] { sink += BareRead(db->Handle()); });
}

// The main window's way: the connection, then the grid's query; also close and open again.
std::pair<double, double> GridFirstOpen(const String& path, long long& sink) {
  TADOConnection connection(nullptr);
  connection.SetConnectionString(u"Provider=Microsoft.ACE.OLEDB.12.0;Data Source=" + path +
                                 u";Jet OLEDB:Database Password=" + kPassword + u";");
  connection.Open();
  TADOQuery carnet(nullptr);
  carnet.SetConnection(&connection);
  carnet.SQL().SetText(AsciiToString(kGridQuery));
  const double first = Milliseconds([&] { carnet.Open(); });
  sink += carnet.RecordCount();
  const double again = Milliseconds([&] {
    carnet.Close();
    carnet.Open();
  });
  sink += carnet.RecordCount();
  return {first, again};
}

// Runs this program in `mode` on the database; false when the process fails.
bool Child(const char* self, const char* mode, const String& path, double& ms, double& again) {
  std::string command = "\"" + std::string(self) + "\" " + mode + " \"" + StringToUtf8(path) + "\"";
#ifdef _WIN32
  command = "\"" + command + "\"";  // the command processor takes off the outer pair
#endif
  FILE* child = popen(command.c_str(), "r");
  if (child == nullptr) return false;
  long long sink = 0;
  const bool read = std::fscanf(child, "%lf %lf %lld", &ms, &again, &sink) == 3;
  return pclose(child) == 0 && read;
}

}  // namespace

int main(int argc, char** argv) {
  long long sink = 0;
  if (argc == 3) {
    const String path = Utf8ToString(argv[2]);
    double ms = 0, again = 0;
    if (std::string(argv[1]) == "--bare") ms = BareFirstRead(path, sink);
    else std::tie(ms, again) = GridFirstOpen(path, sink);
    std::printf("%.3f %.3f %lld\n", ms, again, sink);
    return 0;
  }

  const String path = CreateTempFileName({}, u"vb");
  DeleteFile(path);
  TSQLiteDatabase::Create(path, kPassword);
  {
    auto db = TSQLiteDatabase::Open(path, kPassword);
    Fill(*db);
    sink += BareRead(db->Handle());  // the file in the system's cache
  }

  std::vector<double> bare, open, again, ratios;
  bool failed = false;
  for (int i = 0; i < kPairs && !failed; ++i) {
    double b = 0, o = 0, a = 0, unused = 0;
    auto bareChild = [&] { return Child(argv[0], "--bare", path, b, unused); };
    auto openChild = [&] { return Child(argv[0], "--open", path, o, a); };
    failed = i % 2 == 0 ? !bareChild() || !openChild() : !openChild() || !bareChild();
    bare.push_back(b);
    open.push_back(o);
    again.push_back(a);
    ratios.push_back(o / b);
  }
  DeleteFile(path);
  if (failed) {
    std::printf("a measuring process failed\n");
    return 1;
  }
  std::printf("rows                           %8d\n", kRows);
  std::printf("bare engine read, first        %8.1f ms median  (min %.1f)\n", Median(bare),
              *std::min_element(bare.begin(), bare.end()));
  std::printf("grid query, first open         %8.1f ms median  (min %.1f)\n", Median(open),
              *std::min_element(open.begin(), open.end()));
  std::printf("grid query, close and open     %8.1f ms median\n", Median(again));
  std::printf("first open / bare read         %8.2fx median of %d alternating pairs"
              "  (min %.2fx, max %.2fx)\n",
              Median(ratios), kPairs, *std::min_element(ratios.begin(), ratios.end()),
              *std::max_element(ratios.begin(), ratios.end()));
  std::printf("(%lld)\n", sink);
}
