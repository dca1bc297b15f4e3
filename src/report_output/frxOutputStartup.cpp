// Start-up steps of the report output in their order, and their undoing in reverse.
#include "report_output/frxOutputStartup.h"

#include <cstdlib>
#include <mutex>

#include "report/frxOutputServices.h"
#include "report/frxRes.h"
#include "report/frxStartup.h"
#include "report_output/frxExportPDF.h"
#include "report_output/frxPrinter.h"
#include "report_output/frxrcExports.h"

namespace {

// gStarted is read and written only under StartLock's mutex. It turns a repeated start or stop
// into nothing.
bool gStarted = false;

std::mutex& StartLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

void StartReportOutput() {
  static std::once_flag exitHook;
  // The engine's start-up runs on every call and outside this layer's lock.
  StartReportEngine();
  std::lock_guard lock(StartLock());
  if (gStarted) return;
  ReportResources().AddXML(ExportStringTable());
  RegisterClass(TfrxPDFExport::StaticClass());
  OutputServices().Printers = []() -> TfrxPrinterList& { return ProcessPrinters(); };
  StartOutputWindows();
  gStarted = true;
  // The exit hook is registered once per process. Because StopReportOutput checks gStarted, an
  // explicit stop made earlier leaves the exit call with nothing to do.
  std::call_once(exitHook, [] { std::atexit(StopReportOutput); });
}

void StopReportOutput() {
  std::lock_guard lock(StartLock());
  if (!gStarted) return;
  // Undoing runs in reverse: windows first, then the printer hook is cleared before the printers
  // are freed.
  StopOutputWindows();
  OutputServices().Printers = nullptr;
  FreeReportPrinters();
  gStarted = false;
}
