// Loading a saved prepared report of 5,000 pages (a band with eight memos each) into the store
// beside loading the same file into a bare XML document, in one run (win build, under Wine).
// Prints the times of seven alternating rounds of each and the ratio of the medians.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench_timing.h"
#include "base/files.h"
#include "base/streams.h"
#include "report/frxBands.h"
#include "report/frxClass.h"
#include "report/frxMemoView.h"
#include "report/frxPages.h"
#include "report/frxPreviewPages.h"
#include "report/frxStartup.h"
#include "report/frxXML.h"

namespace {

constexpr int kPages = 5000;
constexpr int kMemos = 8;
constexpr int kRounds = 7;

void WriteReport(const String& fileName) {
  TfrxReport report(nullptr);
  auto page = new TfrxReportPage(&report);
  page->CreateUniqueName();
  auto band = new TfrxMasterData(page);
  band->CreateUniqueName();
  band->SetBounds(0, 20, 700, 30);
  std::vector<TfrxMemoView*> memos;
  for (int i = 0; i < kMemos; ++i) {
    auto memo = new TfrxMemoView(band);
    memo->CreateUniqueName();
    memo->SetBounds(i * 85, 0, 80, 20);
    memos.push_back(memo);
  }
  TfrxPreviewPages pages(&report);
  pages.Initialize();
  pages.BeginPass();
  pages.AddSourcePage(page);
  for (int p = 0; p < kPages; ++p) {
    pages.AddPage(page);
    for (int row = 0; row < 30; ++row) {
      band->SetTop(20 + row * 32);
      for (int i = 0; i < kMemos; ++i) memos[size_t(i)]->SetText(u"Carnet " + IntToStr(p * 1000 + row * 10 + i));
      pages.AddObject(band);
    }
  }
  pages.Finish();
  TFileStream out(fileName, fmCreate);
  pages.SaveToStream(out);
}

}  // namespace

int main() {
  StartReportEngine();
  const String file = GetTempDirectory() + u"prepared_pages_benchmark.fp3";
  WriteReport(file);
  std::printf("file: %lld bytes, %d pages\n", static_cast<long long>(FileSizeOf(file)), kPages);
  std::vector<double> store, bare;
  for (int round = 0; round < kRounds; ++round) {
    store.push_back(Milliseconds([&] {
      TfrxReport report(nullptr);
      TfrxPreviewPages pages(&report);
      pages.LoadFromFile(file, true);
    }));
    bare.push_back(Milliseconds([&] {
      TfrxXMLDocument doc;
      TFileStream in(file, fmOpenRead | fmShareDenyWrite);
      doc.LoadFromStream(in);
    }));
    std::printf("round %d: store %.1f ms, document %.1f ms\n", round + 1, store.back(), bare.back());
  }
  std::printf("median: store %.1f ms, document %.1f ms, ratio %.2f\n", Median(store), Median(bare),
              Median(store) / Median(bare));
  DeleteFile(file);
  StopReportEngine();
  return 0;
}
