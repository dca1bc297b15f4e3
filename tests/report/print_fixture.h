// Printing and export tests: a report whose prepared pages are built directly in its store, a
// printer that records every call (and, on Windows, draws each sheet into a bitmap, in
// print_fixture_win_support.cpp, so that the portable tests never parse the Windows headers), a
// store that records every page drawing, and a printer list and print dialog through the report
// output's seam.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "report/frxBands.h"
#include "report/frxClass.h"
#include "report/frxEngineBase.h"
#include "report/frxMemoView.h"
#include "report/frxOutputServices.h"
#include "report/frxPages.h"
#include "report/frxPreviewPages.h"
#include "report/frxPrinter.h"
#include "report/frxUtils.h"

#ifdef _WIN32
class TBitmap;
struct TSheetDeleter {
  void operator()(TBitmap* sheet) const;
};
#endif

inline String Num(Extended x) { return FloatToFixedStr(x, 2, u'.'); }

// The sheet size follows the paper asked for (the table's, or the given one for 256), turned for
// landscape; margins and resolution are the test's.
class TRecordingPrinter : public TfrxCustomPrinter {
 public:
  explicit TRecordingPrinter(std::vector<String>& log) : TfrxCustomPrinter(u"Fake", u"FILE:"), FLog(log) {
    FDPI = {96, 96};
    FPaperWidth = 210;
    FPaperHeight = 297;
    FInitialized = true;
#ifdef _WIN32
    FCanvas.reset(NewPrinterCanvas(this));
#endif
  }

  void SetMargins(Extended left, Extended top, Extended right, Extended bottom) {
    FLeftMargin = left, FTopMargin = top, FRightMargin = right, FBottomMargin = bottom;
  }
  void SetPaper(Extended width, Extended height) { FPaperWidth = width, FPaperHeight = height; }
  void SetInitialized(bool value) { FInitialized = value; }

  void SetViewParams(int paperSize, Extended width, Extended height,
                     TPrinterOrientation orientation) override {
    FLog.push_back(u"SetViewParams " + IntToStr(paperSize) + u" " + Num(width) + u" " +
                   Num(height) + u" " + IntToStr(int(orientation)));
    TakePaper(paperSize, width, height, orientation);
  }
  void SetPrintParams(int paperSize, Extended width, Extended height,
                      TPrinterOrientation orientation, int bin, int duplex, int copies) override {
    FLog.push_back(u"SetPrintParams " + IntToStr(paperSize) + u" " + Num(width) + u" " +
                   Num(height) + u" " + IntToStr(int(orientation)) + u" bin " + IntToStr(bin) +
                   u" duplex " + IntToStr(duplex) + u" copies " + IntToStr(copies));
    TakePaper(paperSize, width, height, orientation);
  }
  void BeginDoc() override { FLog.push_back(u"BeginDoc"); }
  void EndDoc() override { FLog.push_back(u"EndDoc"); }
  void Abort() override { FLog.push_back(u"Abort"); }
  void BeginPage() override {
    FLog.push_back(u"BeginPage");
#ifdef _WIN32
    StartSheet();
#endif
  }
  void EndPage() override {
    FLog.push_back(u"EndPage");
#ifdef _WIN32
    EndSheet();
#endif
  }

#ifdef _WIN32
  // Every sheet printed, as drawn.
  std::vector<std::unique_ptr<TBitmap, TSheetDeleter>> Sheets;
#endif

 private:
#ifdef _WIN32
  // A new white sheet of the paper's size under the canvas; the canvas let go of it.
  void StartSheet();
  void EndSheet();
#endif
  void TakePaper(int paperSize, Extended width, Extended height, TPrinterOrientation orientation) {
    if (paperSize != 256 && !LookupPaperDimensions(paperSize, width, height)) return;
    if (paperSize != 256 && orientation == poLandscape) std::swap(width, height);
    FPaperWidth = width;
    FPaperHeight = height;
    FOrientation = orientation;
  }

  std::vector<String>& FLog;
};

class TFakePrinterList : public TfrxPrinterList {
 public:
  explicit TFakePrinterList(std::vector<String>& log) : Printer_(log) { FNames.Add(u"Fake"); }
  bool HasPhysicalPrinters() const override { return Physical; }
  TfrxCustomPrinter* Printer() override { return &Printer_; }
  int IndexOf(const String& name) const override { return SameText(name, u"Fake") ? 0 : -1; }
  int PrinterIndex() const override { return 0; }
  void SetPrinterIndex(int) override {}
  const TStrings& Printers() const override { return FNames; }

  TRecordingPrinter Printer_;
  bool Physical = true;

 private:
  TStringList FNames;
};

// Draws as the store does, after noting the page, the copy number and the geometry.
class TRecordingPages : public TfrxPreviewPages {
 public:
  TRecordingPages(TfrxReport* report, std::vector<String>& log) : TfrxPreviewPages(report), FLog(log) {}
  void DrawPage(int index, TCanvas* canvas, Extended scaleX, Extended scaleY, Extended offsetX,
                Extended offsetY) override {
    FLog.push_back(u"Draw " + IntToStr(index) + u" copy " + IntToStr(FCopyNo));
    Geometry.push_back({scaleX, scaleY, offsetX, offsetY, FPrintScale});
    TfrxPreviewPages::DrawPage(index, canvas, scaleX, scaleY, offsetX, offsetY);
  }
  struct TDraw {
    Extended ScaleX, ScaleY, OffsetX, OffsetY, PrintScale;
  };
  std::vector<TDraw> Geometry;

 private:
  std::vector<String>& FLog;
};

class TEngineStub : public TfrxCustomEngine {
 public:
  using TfrxCustomEngine::TfrxCustomEngine;
};

// A report whose design page (A4, margins 10 mm) holds a page header, a master band with a memo
// and a page footer; Build writes prepared pages of it into the store.
struct TPrintFixture {
  TPrintFixture() {
    Page = new TfrxReportPage(&Report);
    Page->CreateUniqueName();
    Page->SetPaperSize(9);
    Page->LeftMargin = Page->RightMargin = Page->TopMargin = Page->BottomMargin = 10;
    Header = new TfrxPageHeader(Page);
    Header->CreateUniqueName();
    Header->SetBounds(0, 0, 700, 20);
    Band = new TfrxMasterData(Page);
    Band->CreateUniqueName();
    Band->SetBounds(0, 40, 700, 30);
    Memo = new TfrxMemoView(Band);
    Memo->CreateUniqueName();
    Memo->SetBounds(0, 0, 200, 20);
    Footer = new TfrxPageFooter(Page);
    Footer->CreateUniqueName();
    Footer->SetBounds(0, 1000, 700, 20);
    Pages.SetEngine(&Engine);
    Engine.PreviewPages = &Pages;
    Engine.FinalPass = true;
    OutputServices().Printers = [this]() -> TfrxPrinterList& { return Printers; };
    OutputServices().ExecutePrintDialog = [this](TfrxReport*, TfrxDuplexMode& duplex) {
      ++DialogsShown;
      if (DialogDuplex != dmNone) duplex = DialogDuplex;
      if (!DialogAnswer) Report.PrintOptions().Copies = 99;
      return DialogAnswer;
    };
    Report.PrintOptions().ShowDialog = false;
  }
  ~TPrintFixture() {
    OutputServices().Printers = nullptr;
    OutputServices().ExecutePrintDialog = nullptr;
  }

  // `count` pages whose memos read "Page n"; the header and footer on every page. `beforePage`
  // may change the design page before page n is added.
  void Build(int count, const std::function<void(int)>& beforePage = nullptr) {
    Pages.Initialize();
    Pages.BeginPass();
    Pages.AddSourcePage(Page);
    for (int p = 1; p <= count; ++p) {
      if (beforePage) beforePage(p);
      Pages.AddPage(Page);
      Memo->SetText(u"Page " + IntToStr(p));
      Pages.AddObject(Header);
      Pages.AddObject(Band);
      Pages.AddObject(Footer);
    }
    Pages.Finish();
  }

  // The log entries that start with `prefix`.
  std::vector<String> Calls(const String& prefix) const {
    std::vector<String> found;
    for (const String& entry : Log)
      if (entry.starts_with(prefix)) found.push_back(entry);
    return found;
  }
  int Count(const String& entry) const {
    int n = 0;
    for (const String& e : Log) n += e == entry;
    return n;
  }

  TfrxReport Report{nullptr};
  TfrxReportPage* Page;
  TfrxPageHeader* Header;
  TfrxMasterData* Band;
  TfrxMemoView* Memo;
  TfrxPageFooter* Footer;
  std::vector<String> Log;
  TRecordingPages Pages{&Report, Log};
  TEngineStub Engine{&Report};
  TFakePrinterList Printers{Log};
  bool DialogAnswer = true;
  TfrxDuplexMode DialogDuplex = dmNone;
  int DialogsShown = 0;
  std::vector<String> ErrorBoxes;
  TErrorBoxOverride ErrorBoxOverride{[this](const String& text) { ErrorBoxes.push_back(text); }};
};
