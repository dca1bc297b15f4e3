// The seam to the report output: the report output comes after the report engine in the layer
// order, so the windows, dialogs and printer list the engine uses are reached through one table
// of hooks that the report output's start-up fills (tests fill it with fakes).
#pragma once

#include <functional>
#include <memory>

#include "base/stringlist.h"
#include "report/frxOptions.h"

class TComponent;
class TForm;
class TfrxCustomPreview;
class TfrxCustomPrinter;

// The preview window of one report.
class TfrxPreviewWindow {
 public:
  virtual ~TfrxPreviewWindow() = default;
  // The preview control the window hosts.
  virtual TfrxCustomPreview* Preview() = 0;
  // Sets the window up for its report: the control's Init, size, zoom, buttons, export menu.
  virtual void Init() = 0;
  // Returns when the window was closed; the caller frees it then.
  virtual void ShowModal() = 0;
  // Shows the window and lets go of it: it frees itself when closed.
  virtual void Show(std::unique_ptr<TfrxPreviewWindow> self) = 0;
  // The status bar: panel 2 for hints, panel 1 otherwise.
  virtual void SetMessageText(const String& value, bool isHint) = 0;
  virtual void Close() = 0;
};

// The progress window of a report run.
class TfrxProgressWindow {
 public:
  virtual ~TfrxProgressWindow() = default;
  virtual void Execute(int maxValue, const String& message, bool showCancel, bool showBar) = 0;
  virtual void SetMessage(const String& value) = 0;
  // Set by the Cancel button.
  virtual bool Terminated() const = 0;
};

// The process-wide list of printers (a virtual printer when none is installed).
class TfrxPrinterList {
 public:
  virtual ~TfrxPrinterList() = default;
  virtual bool HasPhysicalPrinters() const = 0;
  // The printer at PrinterIndex; nullptr for a negative index.
  virtual TfrxCustomPrinter* Printer() = 0;
  // The first printer of that name, ignoring case; -1 when none.
  virtual int IndexOf(const String& name) const = 0;
  virtual int PrinterIndex() const = 0;
  // -1 selects the system's default printer; the selected printer is initialized.
  virtual void SetPrinterIndex(int value) = 0;
  virtual const TStrings& Printers() const = 0;
};

struct TfrxPasswordAnswer {
  bool Confirmed = false;  // the prompt closed with OK
  String Text;
};

// What to do when a template and the report it is applied to have objects of the same name.
enum class TfrxDuplicatesAnswer { Cancel, Delete, Rename };

struct TfrxOutputServices {
  std::function<std::unique_ptr<TfrxPreviewWindow>(TfrxReport* report)> CreatePreviewWindow;
  // Made without owner when progress starts, freed when it stops.
  std::function<std::unique_ptr<TfrxProgressWindow>(TfrxReport* report)> CreateProgress;
  // The password prompt, shown modally.
  std::function<TfrxPasswordAnswer()> AskPassword;
  // The run-time form of a dialog page; `threadSafe` forms read no stored description.
  std::function<std::unique_ptr<TForm>(TComponent* page, bool threadSafe)> CreateDialogForm;
  // The print dialog for `report`; the duplex mode goes in and, on OK, comes back.
  std::function<bool(TfrxReport* report, TfrxDuplexMode& duplexMode)> ExecutePrintDialog;
  std::function<TfrxDuplicatesAnswer()> AskDuplicates;
  std::function<TfrxPrinterList&()> Printers;
  // The preview control's class, which report scripts know as "TfrxPreview".
  TClass PreviewClass = nullptr;
};

// The one table of the process.
TfrxOutputServices& OutputServices();

// The printer list of the report output; EInvalidOperation when no report output is there.
TfrxPrinterList& ReportPrinters();
