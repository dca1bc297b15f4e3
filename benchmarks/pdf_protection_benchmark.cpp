// What protecting a document costs the PDF export, beside qpdf protecting the same unprotected
// file (host, needs qpdf). A 1,000-page report of shapes and lines is exported plain and
// protected, alternately, seven times each; the export's cost is the median protected time minus
// the median plain time, and qpdf's is the median time of `qpdf --encrypt u o 128` (RC4) over
// the plain file, run as a process as people run it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "base/files.h"
#include "report/frxClass.h"
#include "report/frxPages.h"
#include "report/frxShapes.h"
#include "report_output/frxExportPDF.h"

namespace {

constexpr int kPages = 1000;
constexpr int kObjectsPerPage = 60;
constexpr int kRounds = 7;

struct TDocument {
  TfrxReport Report{nullptr};
  std::vector<TfrxReportPage*> Pages;

  TDocument() {
    for (int p = 0; p < kPages; ++p) {
      auto* page = new TfrxReportPage(&Report);
      page->SetPaperWidth(210);
      page->SetPaperHeight(297);
      for (int i = 0; i < kObjectsPerPage; ++i) {
        const Extended x = 20 + (i % 6) * 120, y = 20 + (i / 6) * 100;
        if (i % 2 == 0) {
          auto* shape = new TfrxShapeView(page);
          shape->Shape = i % 4 == 0 ? skRectangle : skEllipse;
          shape->SetColor(TColor(0x40A0E0 + p));
          shape->SetBounds(x, y, 100, 80);
        } else {
          auto* line = new TfrxLineView(page);
          line->Diagonal = true;
          line->SetBounds(x, y, 100, 80);
        }
      }
      Pages.push_back(page);
    }
  }

  void Export(const String& fileName, bool protect) {
    std::unique_ptr<TfrxPDFExport> filter(static_cast<TfrxPDFExport*>(
        TfrxCustomExportFilter::CreateNoRegister(TfrxPDFExport::StaticClass()).release()));
    filter->SetFileName(fileName);
    if (protect) {
      filter->UserPassword = "u";
      filter->OwnerPassword = "o";
    }
    filter->Start();
    for (int i = 0; i < kPages; ++i) {
      filter->StartPage(Pages[i], i);
      for (TfrxComponent* obj : Pages[i]->Objects()) filter->ExportObject(obj);
      filter->FinishPage(Pages[i], i);
    }
    filter->Finish();
  }
};

}  // namespace

int main() {
  const String folder = GetTempDirectory() + u"velmora_pdf_benchmark";
  ForceDirectories(folder);
  const String plainFile = IncludeTrailingPathDelimiter(folder) + u"plain.pdf";
  const String protectedFile = IncludeTrailingPathDelimiter(folder) + u"protected.pdf";
  const std::string plain8 = StringToUtf8(plainFile);
  const std::string qpdf = "qpdf --allow-weak-crypto --encrypt u o 128 --use-aes=n -- '" + plain8 +
                           "' '" + plain8 + ".qpdf.pdf'";
  TDocument document;
  std::vector<double> plain, protect, peer;
  for (int round = 0; round < kRounds; ++round) {
    plain.push_back(Milliseconds([&] { document.Export(plainFile, false); }));
    protect.push_back(Milliseconds([&] { document.Export(protectedFile, true); }));
    peer.push_back(Milliseconds([&] {
      if (std::system(qpdf.c_str()) != 0) std::fprintf(stderr, "qpdf failed\n");
    }));
    std::printf("round %d: plain %.1f ms, protected %.1f ms, qpdf --encrypt %.1f ms\n", round + 1,
                plain.back(), protect.back(), peer.back());
  }
  const double cost = Median(protect) - Median(plain);
  std::printf("%d pages: protecting costs the export %.1f ms (median %.1f - %.1f), "
              "qpdf --encrypt %.1f ms; ratio %.2f\n",
              kPages, cost, Median(protect), Median(plain), Median(peer), cost / Median(peer));
  return 0;
}
