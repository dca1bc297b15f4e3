// Printing prepared pages: the print dialog and the printer of the report output, then the
// document in one of four modes (page by page, scaled to the sheet, one page split over several
// sheets, several pages joined on one sheet) with page lists, odd or even pages, reverse order,
// copies, bins, duplex and the blank sheet that keeps every collated copy on a front side.
#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "report/frxClass.h"
#include "report/frxOutputServices.h"
#include "report/frxPageRange.h"
#include "report/frxPages.h"
#include "report/frxPagesWindowing.h"
#include "report/frxPreviewPages.h"
#include "report/frxPrintLayout.h"
#include "report/frxPrinter.h"
#include "report/frxRes.h"

namespace {

// What decides whether the printer needs new parameters before a page.
struct TfrxSheetParams {
  int PaperSize = 0;
  long Width = 0, Height = 0;
  int Bin = 0;
  TPrinterOrientation Orientation = poPortrait;
  TfrxDuplexMode Duplex = dmNone;
};

class TfrxPrintJob {
 public:
  TfrxPrintJob(TfrxPreviewPages& pages, TfrxCustomPrinter& printer, std::vector<int> pageNumbers,
               Extended sheetWidth, Extended sheetHeight)
      : FPages(pages),
        FReport(*pages.Report()),
        FOptions(FReport.PrintOptions()),
        FPrinter(printer),
        FPageNumbers(std::move(pageNumbers)),
        FSheetWidth(sheetWidth),
        FSheetHeight(sheetHeight) {}

  void Run() {
    FReport.InternalOnProgressStart(ptPrinting);
    try {
      const String& name = FReport.ReportOptions().Name;
      FPrinter.SetTitle(name.empty() ? FReport.FileName() : name);
      if (FOptions.Copies < 1) FOptions.Copies = 1;
      if (FOptions.Collate) {
        for (FCopy = 1; FCopy <= FOptions.Copies && !Stopped(); ++FCopy) {
          RunMode();
          // A copy that ended on a front side gets a blank back, so the next starts on a front.
          if (FOddSide && !FAborted) {
            FOddSide = false;
            FPrinter.BeginPage();
            FPrinter.EndPage();
          }
        }
      } else {
        RunMode();
      }
      if (FBegun && !FAborted) FPrinter.EndDoc();
    } catch (...) {
      FReport.InternalOnProgressStop(ptPrinting);
      throw;
    }
    FReport.InternalOnProgressStop(ptPrinting);
  }

 private:
  bool Stopped() const { return FAborted || FReport.Terminated; }

  void RunMode() {
    if (FOptions.PrintMode == pmJoin) {
      Join();
      return;
    }
    const int count = PositionCount();
    for (int i = 0; i < count; ++i) {
      const int index = PageIndex(FOptions.Reverse ? count - 1 - i : i);
      const bool goOn = FOptions.PrintMode == pmSplit ? SplitStep(index)
                                                      : PageStep(index, FOptions.PrintMode == pmScale);
      if (!goOn) break;
    }
  }

  int PositionCount() const { return static_cast<int>(FPageNumbers.size()); }

  // The page index printed at a position.
  int PageIndex(int position) const { return FPageNumbers[static_cast<size_t>(position)] - 1; }

  TfrxDuplexMode JobDuplex(const TfrxReportPage* page) const {
    return FOptions.Duplex != dmNone ? FOptions.Duplex : page->Duplex;
  }

  // The first steps of every page: stops when terminated, fetches the page, sets the copy
  // number and tells the report. nullptr ends the walk.
  TfrxReportPage* StartPage(int index, int& copies) {
    if (FReport.Terminated) {
      Abort();
      return nullptr;
    }
    TfrxReportPage* page = FPages.GetPage(index);
    copies = FOptions.Collate ? 1 : FOptions.Copies;
    FPages.FCopyNo = FOptions.Collate ? FCopy : 1;
    FReport.OnPrintPage(page, FPages.FCopyNo);
    return page;
  }

  void Abort() {
    FPrinter.Abort();
    FAborted = true;
  }

  void BeginDoc() {
    if (!FBegun) FPrinter.BeginDoc();
    FBegun = true;
  }

  TCanvas* Canvas() { return frxPrinterCanvas(FPrinter); }
  Extended DpiX() const { return FPrinter.DPI().X; }
  Extended DpiY() const { return FPrinter.DPI().Y; }

  void EndPageStep(int index) {
    FReport.InternalOnProgress(ptPrinting, index + 1);
    FPrinter.EndPage();
    frxProcessMessages(&FReport);
    FPages.ClearPageCache();
  }

  // pmDefault and pmScale: one page on one sheet.
  bool PageStep(int index, bool scale) {
    int copies;
    TfrxReportPage* page = StartPage(index, copies);
    if (page == nullptr) return false;

    TfrxSheetParams params;
    params.PaperSize = page->PaperSize();
    params.Width = std::lround(page->PaperWidth());
    params.Height = std::lround(page->PaperHeight());
    params.Bin = FBinsSeen.insert(page->Bin).second ? page->Bin : page->BinOtherPages;
    params.Orientation = page->Orientation();
    params.Duplex = JobDuplex(page);
    if (params.Duplex != FPrevious.Duplex) FOddSide = false;
    if (params.Duplex == dmVertical || params.Duplex == dmHorizontal) FOddSide = !FOddSide;

    const bool sideChanged = params.Bin != FPrevious.Bin ||
                             params.Orientation != FPrevious.Orientation ||
                             params.Duplex != FPrevious.Duplex;
    if (!scale) {
      if (!FBegun || sideChanged || params.PaperSize != FPrevious.PaperSize ||
          params.Width != FPrevious.Width || params.Height != FPrevious.Height)
        FPrinter.SetPrintParams(page->PaperSize(), page->PaperWidth(), page->PaperHeight(),
                                page->Orientation(), params.Bin, params.Duplex, copies);
    } else if (!FBegun || sideChanged) {
      FPrinter.SetPrintParams(FOptions.PrintOnSheet, FSheetWidth, FSheetHeight,
                              page->Orientation(), params.Bin, params.Duplex, copies);
      FSheetWidth = FPrinter.PaperWidth();
      FSheetHeight = FPrinter.PaperHeight();
    }
    BeginDoc();
    FPrinter.BeginPage();

    Extended sx = 1, sy = 1;
    if (scale && page->PaperWidth() > 0 && page->PaperHeight() > 0) {
      sx = FSheetWidth / page->PaperWidth();
      sy = FSheetHeight / page->PaperHeight();
      FPages.FPrintScale = std::min(sx, sy);
    }
    FPages.DrawPage(index, Canvas(), DpiX() / 96 * sx, DpiY() / 96 * sy,
                    -FPrinter.LeftMargin() * DpiX() / 25.4, -FPrinter.TopMargin() * DpiY() / 25.4);
    FPrevious = params;
    EndPageStep(index);
    return true;
  }

  // pmSplit: one page over as many sheets as it needs, neighbours overlapping by the splice.
  bool SplitStep(int index) {
    int copies;
    TfrxReportPage* page = StartPage(index, copies);
    if (page == nullptr) return false;
    const int bin = index == 0 ? page->Bin : page->BinOtherPages;
    const Extended pageWidth = page->PaperWidth(), pageHeight = page->PaperHeight();
    const Extended splice = FOptions.SplicingLine;

    TfrxTiles tiles = frxTileAreas(pageWidth, pageHeight, FSheetWidth, FSheetHeight);
    Extended dx = tiles.Across > 1 ? splice + FPrinter.TopMargin() + FPrinter.BottomMargin() : 0;
    Extended dy = tiles.Down > 1 ? splice + FPrinter.LeftMargin() + FPrinter.RightMargin() : 0;
    if (tiles.Turned) std::swap(dx, dy);
    tiles = frxTileAreas(pageWidth, pageHeight, FSheetWidth - dx, FSheetHeight - dy);
    const TPrinterOrientation orientation = tiles.Turned ? poLandscape : poPortrait;

    if (!FBegun || orientation != FPrevious.Orientation)
      FPrinter.SetPrintParams(FOptions.PrintOnSheet, FSheetWidth, FSheetHeight, orientation, bin,
                              JobDuplex(page), copies);
    BeginDoc();

    Extended tileWidth = FSheetWidth * DpiX() / 25.4, tileHeight = FSheetHeight * DpiY() / 25.4;
    if (orientation == poLandscape) std::swap(tileWidth, tileHeight);
    const Extended left = FPrinter.LeftMargin() * DpiX() / 25.4;
    const Extended top = FPrinter.TopMargin() * DpiY() / 25.4;
    const Extended right = FPrinter.RightMargin() * DpiX() / 25.4;
    const Extended bottom = FPrinter.BottomMargin() * DpiY() / 25.4;
    const Extended spliceX = splice * DpiX() / 25.4, spliceY = splice * DpiY() / 25.4;
    const int clipRight = static_cast<int>(std::lround(pageWidth * frxPixelsPerMM * DpiX() / 96 - right - 1));
    const int clipBottom = static_cast<int>(std::lround(pageHeight * frxPixelsPerMM * DpiY() / 96 - bottom - 1));

    Extended oy = -top;
    for (int row = 0; row < tiles.Down; ++row) {
      Extended ox = -left;
      const Extended sy = row == 0 ? 0 : spliceY;
      for (int column = 0; column < tiles.Across; ++column) {
        const Extended sx = column == 0 ? 0 : spliceX;
        const TRect clip{static_cast<int>(std::lround(left + sx)),
                         static_cast<int>(std::lround(top + sy)), clipRight, clipBottom};
        FPrinter.BeginPage();
        {
          TfrxPrinterClip guard(FPrinter, clip);
          FPages.DrawPage(index, Canvas(), DpiX() / 96, DpiY() / 96, ox, oy);
        }
        FPrinter.EndPage();
        ox -= tileWidth - (left + right) - spliceX;
      }
      oy -= tileHeight - (top + bottom) - spliceY;
    }
    FReport.InternalOnProgress(ptPrinting, index + 1);
    frxProcessMessages(&FReport);
    FBegun = true;
    FPrevious.Orientation = page->Orientation();
    FPages.ClearPageCache();
    return true;
  }

  // pmJoin: as many pages on a sheet as the first page's size allows. With Collate every page is
  // placed once per run (one run per copy); without it each page fills Copies cells in a row.
  void Join() {
    std::vector<int> indices;
    const int count = PositionCount();
    for (int i = 0; i < count; ++i) indices.push_back(PageIndex(FOptions.Reverse ? count - 1 - i : i));
    if (indices.empty()) return;

    TfrxReportPage* first = FPages.GetPage(indices.front());
    const Extended pageWidth = first->PaperWidth(), pageHeight = first->PaperHeight();
    const TfrxTiles tiles = frxTileAreas(FSheetWidth, FSheetHeight, pageWidth, pageHeight);
    const int columns = tiles.Turned ? tiles.Down : tiles.Across;
    const int rows = tiles.Turned ? tiles.Across : tiles.Down;
    if (!FBegun)
      FPrinter.SetPrintParams(FOptions.PrintOnSheet, FSheetWidth, FSheetHeight,
                              tiles.Turned ? poLandscape : poPortrait, first->Bin,
                              JobDuplex(first), 1);
    BeginDoc();

    const Extended cellWidth = pageWidth * DpiX() / 25.4, cellHeight = pageHeight * DpiY() / 25.4;
    const Extended left = -FPrinter.LeftMargin() * DpiX() / 25.4;
    const Extended top = -FPrinter.TopMargin() * DpiY() / 25.4;
    const int repeats = FOptions.Collate ? 1 : FOptions.Copies;
    size_t next = 0;
    while (next < indices.size()) {
      FPrinter.BeginPage();
      int copy = 1;
      for (int row = 0; row < rows && next < indices.size(); ++row)
        for (int column = 0; column < columns && next < indices.size(); ++column) {
          FPages.FCopyNo = FOptions.Collate ? FCopy : copy;
          if (copy > 1) FPages.ClearPageCache();
          FPages.DrawPage(indices[next], Canvas(), DpiX() / 96, DpiY() / 96,
                          left + column * cellWidth, top + row * cellHeight);
          if (++copy > repeats) {
            copy = 1;
            ++next;
          }
        }
      // Copies that did not fit on the sheet are not carried over to the next.
      if (copy > 1) ++next;
      FPrinter.EndPage();
      FReport.InternalOnProgress(ptPrinting, static_cast<int>(next));
      frxProcessMessages(&FReport);
      if (FReport.Terminated) {
        Abort();
        return;
      }
      FPages.ClearPageCache();
    }
  }

  TfrxPreviewPages& FPages;
  TfrxReport& FReport;
  TfrxPrintOptions& FOptions;
  TfrxCustomPrinter& FPrinter;
  std::vector<int> FPageNumbers;  // of pages of the store, in the order they print
  Extended FSheetWidth, FSheetHeight;
  int FCopy = 1;
  bool FBegun = false;
  bool FAborted = false;
  bool FOddSide = false;
  std::set<int> FBinsSeen;
  TfrxSheetParams FPrevious;
};

}  // namespace

bool TfrxPreviewPages::Print() {
  TfrxPrinterList& printers = ReportPrinters();
  if (!printers.HasPhysicalPrinters()) {
    ShowErrorBox(ReportResources().Get(u"clNoPrinters"));
    return false;
  }
  FPrintScale = 1;
  TfrxPrintOptions& options = FReport->PrintOptions();
  TfrxPrintOptions saved;
  saved.Assign(&options);
  TfrxDuplexMode duplex = options.Duplex;
  const auto refuse = [&] {
    FCopyNo = 0;
    options.Assign(&saved);
    return false;
  };
  FReport->SelectPrinter();
  // Before the dialogs: a stop asked while they show stops the print.
  FReport->Terminated = false;
  if (options.ShowDialog) {
    const auto& dialog = OutputServices().ExecutePrintDialog;
    if (!dialog || !dialog(FReport, duplex)) return refuse();
    options.Duplex = duplex;
  }
  // A range that selects no page (with the odd or even pages chosen too), or a malformed one, is
  // reported before anything reaches the printer.
  std::vector<int> pageNumbers;
  try {
    pageNumbers = SelectedPageNumbers(options.PageNumbers, Count(), options.PrintPages);
  } catch (const Exception& e) {
    ShowErrorBox(e.Message());
    return refuse();
  }

  auto finish = [&] {
    FReport->OnAfterPrintReport(FReport);
    FCopyNo = 0;
    options.Assign(&saved);
  };
  try {
    TfrxCustomPrinter* printer = printers.Printer();
    if (printer != nullptr) printer->SetFileName(options.PrnOutFileName);
    Extended sheetWidth = 0, sheetHeight = 0;
    if (printer != nullptr && options.PrintMode != pmDefault) {
      if (options.PrintOnSheet == 256)
        printer->SetViewParams(256, printer->PaperWidth(), printer->PaperHeight(), poPortrait);
      else
        printer->SetViewParams(options.PrintOnSheet, 0, 0, poPortrait);
      sheetWidth = printer->PaperWidth();
      sheetHeight = printer->PaperHeight();
    }
    FReport->OnPrintReport(FReport);
    FReport->DoNotifyEvent(FReport, FReport->OnReportPrint, true);
    frxLockPreview(FReport);
    if (printer != nullptr && printer->Initialized()) {
      ClearPageCache();
      TfrxPrintJob(*this, *printer, std::move(pageNumbers), sheetWidth, sheetHeight).Run();
    } else {
      ShowErrorBox(u"Printer selected is not valid");
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
  return true;
}
