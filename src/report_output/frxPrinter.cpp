// The virtual printer and the printer list.
#include "report_output/frxPrinter.h"

#include "base/strutils.h"
#include "report/frxRes.h"

namespace {

constexpr Extended kVirtualMargin = 5;  // millimetres

// Set only by TfrxPrinterSystemOverride.
TfrxPrinterSystem* gSystem = nullptr;  // nullptr: the system's own
std::unique_ptr<TfrxPrinters> gPrinters;

}  // namespace

// ---- TfrxVirtualPrinter

void TfrxVirtualPrinter::Init() {
  // Runs once per printer object, so SetPrinterIndex can call it on every selection.
  if (FInitialized) return;
  FDPI = TPoint{600, 600};
  FDefPaper = 9;
  FDefOrientation = poPortrait;
  FDefPaperWidth = 210;
  FDefPaperHeight = 297;
  // Every paper in the table is offered under its name and type number.
  for (const TPaperInfo& paper : PaperTable()) AddPaper(paper.Name, paper.Typ);
  FBin = -1;
  FDuplex = -1;
  FInitialized = true;
}

void TfrxVirtualPrinter::SetViewParams(int paperSize, Extended paperWidth, Extended paperHeight,
                                       TPrinterOrientation orientation) {
  Extended width = 0, height = 0;
  // Table papers take the table's size, and a landscape sheet swaps it, so a 210 by 297 paper
  // becomes 297 wide and 210 high.
  if (paperSize != frxCustomPaper && LookupPaperDimensions(paperSize, width, height)) {
    FPaper = paperSize;
    if (orientation == poLandscape) std::swap(width, height);
    FPaperWidth = width;
    FPaperHeight = height;
  } else {
    // The custom number, or a number missing from the table, keeps the width and height passed in.
    FPaper = frxCustomPaper;
    FPaperWidth = paperWidth;
    FPaperHeight = paperHeight;
  }
  FOrientation = orientation;
  FLeftMargin = FTopMargin = FRightMargin = FBottomMargin = kVirtualMargin;
}

void TfrxVirtualPrinter::SetPrintParams(int paperSize, Extended paperWidth, Extended paperHeight,
                                        TPrinterOrientation orientation, int bin, int, int) {
  // Duplex and copies are ignored; only the bin is kept.
  SetViewParams(paperSize, paperWidth, paperHeight, orientation);
  FBin = bin;
}

// ---- TfrxPrinters

TfrxPrinters::TfrxPrinters(TfrxPrinterSystem& system) : FSystem(system) {
  FillPrinters();
  if (!FPrinterList.empty()) {
    FHasPhysicalPrinters = true;
    // A default name that matches no printer, or is empty, falls back to the first printer.
    int index = IndexOf(FSystem.DefaultPrinterName());
    SetPrinterIndex(index == -1 ? 0 : index);
  } else {
    // With no installed printer the list holds the virtual printer alone, so Printer() still
    // returns an object.
    String name = ReportResources().Get(u"prVirtual");
    FPrinterList.push_back(std::make_unique<TfrxVirtualPrinter>(name, String()));
    FPrinters.Add(name);
    FHasPhysicalPrinters = false;
    SetPrinterIndex(0);
  }
}

TfrxPrinters::~TfrxPrinters() { Clear(); }

void TfrxPrinters::Clear() {
  FPrinterList.clear();
  FPrinters.Clear();
}

void TfrxPrinters::FillPrinters() {
  Clear();
  for (const String& name : FSystem.PrinterNames()) {
    FPrinterList.push_back(FSystem.CreatePrinter(name));
    FPrinters.Add(name);
  }
}

TfrxCustomPrinter* TfrxPrinters::Printer() {
  // Any index outside the list, including -1, yields no printer.
  if (FPrinterIndex < 0 || FPrinterIndex >= static_cast<int>(FPrinterList.size())) return nullptr;
  return FPrinterList[FPrinterIndex].get();
}

int TfrxPrinters::IndexOf(const String& name) const {
  for (int i = 0; i < FPrinters.Count(); ++i)
    if (AnsiSameText(FPrinters[i], name)) return i;
  return -1;
}

void TfrxPrinters::SetPrinterIndex(int value) {
  // An index out of range is stored as given; Printer() then returns nullptr and nothing is
  // initialized.
  FPrinterIndex = value == -1 ? IndexOf(FSystem.DefaultPrinterName()) : value;
  if (TfrxCustomPrinter* printer = Printer()) printer->Init();
}

// ---- The process-wide list

TfrxPrinters& ProcessPrinters() {
  // Built on first call, from the overriding system when one is set.
  if (!gPrinters) gPrinters = std::make_unique<TfrxPrinters>(gSystem ? *gSystem : SystemPrinters());
  return *gPrinters;
}

void FreeReportPrinters() { gPrinters.reset(); }

TfrxPrinterSystemOverride::TfrxPrinterSystemOverride(TfrxPrinterSystem& system)
    : FPrevious(gSystem) {
  gSystem = &system;
  // Dropping the list makes the next ProcessPrinters build it from the new system. The destructor
  // does the same after restoring the previous system, so nested guards unwind in order.
  FreeReportPrinters();
}

TfrxPrinterSystemOverride::~TfrxPrinterSystemOverride() {
  gSystem = FPrevious;
  FreeReportPrinters();
}
