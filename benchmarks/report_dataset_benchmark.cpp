// Walking the carnet query on 100,000 rows through a report dataset (First, Next, Eof and the
// values of four fields by name per row, as a data band and its memos read them) beside the same
// walk on the query's own field objects, found once before the walk. Both walk one open query in
// one process, alternately; the figure is the median of the ratios of the pairs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench_carnet.h"
#include "bench_timing.h"
#include "base/datetime.h"
#include "base/files.h"
#include "data/adodb.h"
#include "report/frxDBSet.h"
#include "report/frxStartup.h"

namespace {

constexpr int kRows = 100000;
constexpr int kPairs = 9;
const String kFields[] = {u"n_ccp", u"nom_prenom", u"qte_carnet", u"date_saisi_carnet"};

long long Sink(const Variant& value) { return VarIsNull(value) ? 0 : VarToStr(value).size(); }

long long WalkReportDataSet(TfrxDataSet& dataSet) {
  long long sink = 0;
  for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
    for (const String& field : kFields) sink += Sink(dataSet.Value(field));
  return sink;
}

long long WalkQuery(TDataSet& query) {
  std::vector<TField*> fields;
  for (const String& field : kFields) fields.push_back(query.FieldByName(field));
  long long sink = 0;
  for (query.First(); !query.Eof(); query.Next())
    for (TField* field : fields) sink += Sink(field->Value());
  return sink;
}

}  // namespace

int main() {
  StartReportEngine();
  const String path = CreateTempFileName({}, u"vb");
  CreateCarnetDatabase(path, kRows);

  long long sink = 0;
  std::vector<double> report, query, ratios;
  {
    TCarnetQuery open(path);
    TADOQuery& carnet = open.Query;
    TfrxReport owner(nullptr);
    auto* dataSet = new TfrxDBDataset(&owner);
    dataSet->SetUserName(u"Carnet");
    dataSet->SetDataSet(&carnet);
    owner.DataSets().Add(dataSet);
    owner.DataSets().Initialize();
    sink += WalkQuery(carnet) + WalkReportDataSet(*dataSet);  // warm
    for (int i = 0; i < kPairs; ++i) {
      double r = 0, q = 0;
      auto timeReport = [&] { r = Milliseconds([&] { sink += WalkReportDataSet(*dataSet); }); };
      auto timeQuery = [&] { q = Milliseconds([&] { sink += WalkQuery(carnet); }); };
      if (i % 2 == 0) {
        timeReport();
        timeQuery();
      } else {
        timeQuery();
        timeReport();
      }
      report.push_back(r);
      query.push_back(q);
      ratios.push_back(r / q);
    }
    owner.DataSets().Finalize();
  }
  DeleteFile(path);
  std::printf("rows                           %8d\n", kRows);
  std::printf("report dataset walk            %8.1f ms median\n", Median(report));
  std::printf("query walk                     %8.1f ms median\n", Median(query));
  std::printf(
      "report dataset / query         %8.2fx median of %d alternating pairs"
      "  (min %.2fx, max %.2fx)\n",
      Median(ratios), kPairs, *std::min_element(ratios.begin(), ratios.end()),
      *std::max_element(ratios.begin(), ratios.end()));
  std::printf("(%lld)\n", sink);
}
