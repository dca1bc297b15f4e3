// A printer of the Windows spooler: its device mode, paper and bin lists, an information
// context for measuring and a device context while a document is open; and the seam to the
// driver's own properties dialog, which tests answer.
#pragma once

#include <functional>

#include "report_output/frxPrinter.h"
#include "ui/win32.h"

// A spooler call that failed: names the printer and the system's reason.
VELMORA_EXCEPTION(EfrxPrinterError, Exception);

class TfrxPrinter : public TfrxCustomPrinter {
  VELMORA_CLASS(TfrxPrinter, TfrxCustomPrinter)

 public:
  TfrxPrinter(const String& name, const String& port) : TfrxCustomPrinter(name, port) {}
  ~TfrxPrinter() override;

  // Once: opens the printer and its device mode and reads the driver's defaults and lists. On
  // failure nothing is initialized and the lists keep their first entries.
  void Init() override;
  // Cancels the open document and returns to measuring.
  void Abort() override;
  // Each of these raises EfrxPrinterError when the spooler refuses; a refused start or page
  // cancels the document first.
  void BeginDoc() override;
  void BeginPage() override;
  void EndPage() override;
  void EndDoc() override;
  void BeginRAWDoc() override;
  void EndRAWDoc() override;
  void WriteRAWDoc(const std::string& buffer) override;
  void SetViewParams(int paperSize, Extended paperWidth, Extended paperHeight,
                     TPrinterOrientation orientation) override;
  // Bin 7 means the one chosen in the properties dialog, else the driver's; duplex is a
  // TfrxDuplexMode.
  void SetPrintParams(int paperSize, Extended paperWidth, Extended paperHeight,
                      TPrinterOrientation orientation, int bin, int duplex, int copies) override;
  // The driver's dialog over the device mode; a cancelled dialog changes nothing.
  void PropertiesDlg() override;

  // Movable global memory holding the device mode.
  HGLOBAL DeviceMode() const { return FDeviceMode; }

 private:
  void OpenDeviceMode();
  void CloseDeviceMode();
  void RecreateDC();
  void EnsureDC();
  // Reads resolution, sheet and margins from the context; false (after an error box) for a
  // context without resolution.
  bool UpdateDeviceCaps();
  void LoadDriverPapers();
  void LoadDriverBins();
  // Back to an information context with the driver's bin and duplex.
  void FinishDocument();
  // Raises the system's reason for `error`, naming the printer; a refused start or page cancels
  // the document first.
  [[noreturn]] void Fail(DWORD error, bool abortDocument);

  HGLOBAL FDeviceMode = nullptr;
  HDC FDC = nullptr;
  DEVMODEW* FMode = nullptr;
};

// The driver's document-properties dialog, shown over `mode` (in and out); its answer is
// DocumentPropertiesW's: greater than 0 when confirmed.
using TfrxDriverDialog =
    std::function<LONG(HWND parent, HANDLE printer, const String& name, DEVMODEW* mode)>;

// Puts `dialog` in place of the driver's while the guard lives.
class TfrxDriverDialogOverride {
 public:
  explicit TfrxDriverDialogOverride(TfrxDriverDialog dialog);
  ~TfrxDriverDialogOverride();
  TfrxDriverDialogOverride(const TfrxDriverDialogOverride&) = delete;
  TfrxDriverDialogOverride& operator=(const TfrxDriverDialogOverride&) = delete;

 private:
  TfrxDriverDialog FPrevious;
};
