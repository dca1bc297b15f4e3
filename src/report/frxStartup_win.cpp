// The Windows steps of the report engine's start-up and shut-down.
#include "report/frxDialogControl_win.h"
#include "report/frxDialogPage_win.h"
#include "report/frxPropertyEditors_win.h"
#include "report/frxRes_win.h"
#include "report/frxStartup.h"

void StartPlatformParts() {
  frxParentForm();
  LoadReportCursors();
  RegisterClass(TfrxDialogPage::StaticClass());
  RegisterReportPropertyEditors();
}

void StopPlatformParts() {
  UnregisterReportPropertyEditors();
  FreeReportImages();
  FreeParentForm();
}
