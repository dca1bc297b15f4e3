// Preparing the checkbook list (a page header with the date, a column header, one row per
// request with its line number and four fields, a summary with the count and a page footer
// with the page numbers) over the carnet query on 100,000 rows, beside a bare read of the same
// rows through the data layer (opening the query and reading the four fields' display texts of
// every row). Both start from the closed query, as a list does in the register, which opens its
// query again before preparing: the report's dataset opens it, the bare read opens it itself.
// The same pair over the query left open shows the engine's share alone. One query in one
// process, alternately; each figure is the median of the ratios of the pairs.
//
// With "--memory cache" or "--memory nocache" it prepares 144,999 rows (5,000 pages) once, with
// or without the engine's file cache, and prints the process's peak working set.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench_carnet.h"
#include "bench_timing.h"
#include "report/frxBands.h"
#include "report/frxClass.h"
#include "report/frxDBSet.h"
#include "report/frxEngineBase.h"
#include "report/frxMemoView.h"
#include "report/frxPages.h"
#include "report/frxPreviewBase.h"
#include "report/frxStartup.h"

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
// The files layer's DeleteFile, not the window system's macro.
#undef DeleteFile
#else
#include <sys/resource.h>
#endif

namespace {

constexpr int kRows = 100000;
constexpr int kMemoryRows = 144999;
constexpr int kPairs = 5;
const String kFields[] = {u"n_ccp", u"nom_prenom", u"qte_carnet", u"date_saisi_carnet"};

class TListReport {
 public:
  explicit TListReport(TADOQuery& query) {
    auto dataSet = new TfrxDBDataset(&FReport);
    dataSet->SetName(u"Carnet");
    dataSet->SetUserName(u"Carnet");
    dataSet->SetDataSet(&query);
    FReport.DataSets().Add(dataSet);
    auto page = new TfrxReportPage(&FReport);
    page->SetName(u"Page1");
    page->SetSizeAndDimensions(9, 210, 297);
    page->LeftMargin = page->RightMargin = page->TopMargin = page->BottomMargin = 10;
    Memo(Band<TfrxPageHeader>(page, u"PageHeader1", 0, 137.96), u"Date", u"[DATE]", 0);
    Band<TfrxColumnHeader>(page, u"ColumnHeader1", 150, 29.57);
    auto master = Band<TfrxMasterData>(page, u"MasterData1", 200, 27.86);
    master->SetDataSet(dataSet);
    Memo(master, u"Line", u"[LINE#]", 0);
    for (int i = 0; i < 4; ++i) {
      TfrxMemoView* field = Memo(master, u"Field" + IntToStr(i), {}, 60 + i * 160);
      field->SetDataSet(dataSet);
      field->SetDataField(kFields[i]);
    }
    Memo(Band<TfrxReportSummary>(page, u"ReportSummary1", 250, 45.35), u"Count",
         u"[COUNT(MasterData1)]", 0);
    Memo(Band<TfrxPageFooter>(page, u"PageFooter1", 300, 49.46), u"Pages",
         u"[PAGE#] / [TOTALPAGES#]", 0);
  }

  TfrxReport& Report() { return FReport; }

  // Prepares the pages again; their count.
  int Prepare() {
    FReport.PreviewPages()->Clear();
    FReport.Errors().Clear();
    if (!FReport.PrepareScript() || !FReport.Engine()->Run(true, false, nullptr)) {
      std::printf("preparing failed: %s\n", StringToUtf8(FReport.Errors().Text()).c_str());
      return 0;
    }
    return FReport.PreviewPages()->Count();
  }

 private:
  template <class B>
  static B* Band(TfrxReportPage* page, const String& name, Extended top, Extended height) {
    auto band = new B(page);
    band->SetName(name);
    band->SetBounds(0, top, 718.1107, height);
    return band;
  }

  static TfrxMemoView* Memo(TfrxBand* band, const String& name, const String& text,
                            Extended left) {
    auto memo = new TfrxMemoView(band);
    memo->SetName(name);
    memo->SetBounds(left, 2, 150, 18);
    memo->SetText(text);
    return memo;
  }

  TfrxReport FReport{nullptr};
};

struct TPairs {
  std::vector<double> Prepare, Read, Ratios;

  void Add(double prepare, double read) {
    Prepare.push_back(prepare);
    Read.push_back(read);
    Ratios.push_back(prepare / read);
  }

  void Print(const char* title, int pages) const {
    std::printf("%s:\n", title);
    std::printf("  preparing                    %8.1f ms median (%.0f pages/s)\n",
                Median(Prepare), pages / Median(Prepare) * 1000);
    std::printf("  bare read                    %8.1f ms median\n", Median(Read));
    std::printf(
        "  preparing / bare read        %8.2fx median of %zu alternating pairs"
        "  (min %.2fx, max %.2fx)\n",
        Median(Ratios), Ratios.size(), *std::min_element(Ratios.begin(), Ratios.end()),
        *std::max_element(Ratios.begin(), Ratios.end()));
  }
};

long long ReadRows(TDataSet& query) {
  std::vector<TField*> fields;
  for (const String& field : kFields) fields.push_back(query.FieldByName(field));
  long long sink = 0;
  for (query.First(); !query.Eof(); query.Next())
    for (TField* field : fields) sink += static_cast<long long>(field->DisplayText().size());
  return sink;
}

double PeakWorkingSetMB() {
#ifdef _WIN32
  PROCESS_MEMORY_COUNTERS counters{};
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
  return static_cast<double>(counters.PeakWorkingSetSize) / 1048576.0;
#else
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
#endif
}

int Memory(bool fileCache) {
  const String path = CreateTempFileName({}, u"vb");
  CreateCarnetDatabase(path, kMemoryRows);
  int pages = 0;
  double ms = 0;
  {
    TCarnetQuery open(path);
    TListReport list(open.Query);
    list.Report().EngineOptions().UseFileCache = fileCache;
    ms = Milliseconds([&] { pages = list.Prepare(); });
  }
  DeleteFile(path);
  std::printf("rows %d, pages %d, file cache %s: %.0f ms, peak working set %.1f MB\n",
              kMemoryRows, pages, fileCache ? "on" : "off", ms, PeakWorkingSetMB());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  StartReportEngine();
  if (argc == 3 && std::strcmp(argv[1], "--memory") == 0)
    return Memory(std::strcmp(argv[2], "cache") == 0);

  const String path = CreateTempFileName({}, u"vb");
  CreateCarnetDatabase(path, kRows);
  long long sink = 0;
  int pages = 0;
  TPairs fromClosed, overOpen;
  {
    TCarnetQuery open(path);
    TListReport list(open.Query);
    pages = list.Prepare();  // warm
    sink += ReadRows(open.Query);
    auto prepare = [&](bool reopen) {
      if (reopen) open.Query.Close();
      return Milliseconds([&] { pages = list.Prepare(); });
    };
    auto read = [&](bool reopen) {
      if (reopen) open.Query.Close();
      return Milliseconds([&] {
        open.Query.Open();
        sink += ReadRows(open.Query);
      });
    };
    for (int i = 0; i < kPairs; ++i) {
      // Each kind of pair in both orders, and the two kinds in turn.
      for (bool reopen : {i % 2 == 0, i % 2 != 0}) {
        double p = 0, r = 0;
        if ((i / 2) % 2 == 0) {
          p = prepare(reopen);
          r = read(reopen);
        } else {
          r = read(reopen);
          p = prepare(reopen);
        }
        (reopen ? fromClosed : overOpen).Add(p, r);
      }
    }
  }
  DeleteFile(path);
  std::printf("rows                           %8d\n", kRows);
  std::printf("report pages                   %8d\n", pages);
  fromClosed.Print("from the closed query", pages);
  overOpen.Print("over the open query", pages);
  std::printf("(%lld)\n", sink);
}
