// Exporting a 1,000-page text report (50 lines a page, Liberation Sans 10 pt, compressed, fonts
// embedded) from Start to Finish under Wine. benchmarks/pdf_export_benchmark.sh runs it beside
// pdf_export_reference.c, which writes the same lines at the same places in the same font file
// and size through cairo's PDF surface. Prints the milliseconds and the file's size.
// Usage: pdf_export_benchmark OUTPUT.pdf [PAGES]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "base/codepages.h"
#include "base/files.h"
#include "report/frxClass.h"
#include "report/frxMemoView.h"
#include "report/frxPages.h"
#include "report_output/frxExportPDF.h"
#include "report_output/frxOutputStartup.h"

namespace {

constexpr int kLines = 50;

// The text of line `line` of page `page`: the same in the cairo reference.
String LineText(int page, int line) {
  char text[96];
  std::snprintf(text, sizeof text, "Page %d, line %d: checkbook %07d delivered to holder %d",
                page + 1, line + 1, page * kLines + line, (page * 7919 + line * 104729) % 100000);
  return AnsiToString(text);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: pdf_export_benchmark OUTPUT.pdf [PAGES]\n");
    return 2;
  }
  const int pages = argc > 2 ? std::atoi(argv[2]) : 1000;
  StartReportOutput();
  TfrxReport report(nullptr);
  auto* page = new TfrxReportPage(&report);
  page->CreateUniqueName();
  page->SetPaperWidth(210);
  page->SetPaperHeight(297);
  std::vector<TfrxMemoView*> memos;
  for (int i = 0; i < kLines; ++i) {
    auto* memo = new TfrxMemoView(page);
    memo->CreateUniqueName();
    // 20 pixels apart from the top, the text's top left at (40, 40 + 20 i) pixels.
    memo->SetBounds(38, 39 + 20 * i, 700, 20);
    memo->Font()->SetName(u"Liberation Sans");
    memo->Font()->SetSize(10);
    memo->Font()->SetColor(0);
    memos.push_back(memo);
  }
  std::unique_ptr<TfrxPDFExport> filter(static_cast<TfrxPDFExport*>(
      TfrxCustomExportFilter::CreateNoRegister(TfrxPDFExport::StaticClass()).release()));
  filter->EmbeddedFonts = true;
  filter->Compressed = true;
  filter->SetFileName(AnsiToString(argv[1]));

  const auto start = std::chrono::steady_clock::now();
  filter->Start();
  for (int p = 0; p < pages; ++p) {
    for (int i = 0; i < kLines; ++i) memos[static_cast<std::size_t>(i)]->SetText(LineText(p, i));
    filter->StartPage(page, p);
    for (TfrxMemoView* memo : memos) filter->ExportObject(memo);
    filter->FinishPage(page, p);
  }
  filter->Finish();
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.1f ms, %lld bytes\n", ms, static_cast<long long>(FileSizeOf(AnsiToString(argv[1]))));
  return 0;
}
