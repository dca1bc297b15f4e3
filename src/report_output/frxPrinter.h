// The report output's printers: the virtual printer that stands in when none is installed, the
// process-wide printer list behind ReportPrinters, and the seam through which the list finds the
// system's printers (the spooler on Windows; tests put their own in place).
#pragma once

#include <memory>
#include <vector>

#include "report/frxOutputServices.h"
#include "report/frxPrinter.h"

// A printer without a device: 600 dpi, the papers of the table, 5 mm margins. Layout, preview
// and export work with it; printing on it does nothing.
class TfrxVirtualPrinter : public TfrxCustomPrinter {
  VELMORA_CLASS(TfrxVirtualPrinter, TfrxCustomPrinter)

 public:
  TfrxVirtualPrinter(const String& name, const String& port) : TfrxCustomPrinter(name, port) {}

  // Once: A4 portrait by default, and the table's papers under their names.
  void Init() override;
  void Abort() override {}
  void BeginDoc() override {}
  void BeginPage() override {}
  void BeginRAWDoc() override {}
  void EndDoc() override {}
  void EndPage() override {}
  void EndRAWDoc() override {}
  void WriteRAWDoc(const std::string&) override {}
  // A paper of the table takes its size (turned for landscape); any other is the custom size
  // given. The margins are 5 mm.
  void SetViewParams(int paperSize, Extended paperWidth, Extended paperHeight,
                     TPrinterOrientation orientation) override;
  void SetPrintParams(int paperSize, Extended paperWidth, Extended paperHeight,
                      TPrinterOrientation orientation, int bin, int duplex, int copies) override;
  void PropertiesDlg() override {}
};

// Where the printer list finds the installed printers.
class TfrxPrinterSystem {
 public:
  virtual ~TfrxPrinterSystem() = default;
  // The installed printers' names, in the system's order.
  virtual std::vector<String> PrinterNames() = 0;
  // Empty when the system names none.
  virtual String DefaultPrinterName() = 0;
  // An uninitialized printer object for an installed printer.
  virtual std::unique_ptr<TfrxCustomPrinter> CreatePrinter(const String& name) = 0;
};

// The installed printers, or the virtual printer alone when there are none.
class TfrxPrinters : public TfrxPrinterList {
 public:
  // Fills the list from `system` and selects its default printer (else the first).
  explicit TfrxPrinters(TfrxPrinterSystem& system);
  ~TfrxPrinters() override;
  TfrxPrinters(const TfrxPrinters&) = delete;
  TfrxPrinters& operator=(const TfrxPrinters&) = delete;

  bool HasPhysicalPrinters() const override { return FHasPhysicalPrinters; }
  TfrxCustomPrinter* Printer() override;
  int IndexOf(const String& name) const override;
  int PrinterIndex() const override { return FPrinterIndex; }
  // -1 selects the default printer (which may again be -1); the selected printer is initialized
  // (once).
  void SetPrinterIndex(int value) override;
  const TStrings& Printers() const override { return FPrinters; }

 private:
  void FillPrinters();
  void Clear();

  TfrxPrinterSystem& FSystem;
  bool FHasPhysicalPrinters = false;
  TStringList FPrinters;
  int FPrinterIndex = -1;
  std::vector<std::unique_ptr<TfrxCustomPrinter>> FPrinterList;
};

// The system's printers: the spooler's on Windows, none elsewhere.
TfrxPrinterSystem& SystemPrinters();

// The process-wide list that ReportPrinters reaches: made on first use from the printer system
// in place, freed by FreeReportPrinters (the report output's shut-down).
TfrxPrinters& ProcessPrinters();
void FreeReportPrinters();

// Puts `system` in place of the system's printers while the guard lives: the process-wide list
// is made again from it, and again from the previous system afterwards.
class TfrxPrinterSystemOverride {
 public:
  explicit TfrxPrinterSystemOverride(TfrxPrinterSystem& system);
  ~TfrxPrinterSystemOverride();
  TfrxPrinterSystemOverride(const TfrxPrinterSystemOverride&) = delete;
  TfrxPrinterSystemOverride& operator=(const TfrxPrinterSystemOverride&) = delete;

 private:
  TfrxPrinterSystem* FPrevious;
};
