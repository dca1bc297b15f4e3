// The Windows steps of the report engine's start-up and shut-down.
#include "report/frxDialogControl_win.h"
#include "report/frxDialogPage_win.h"
#include "report/frxPNGObject_win.h"
#include "report/frxPropertyEditors_win.h"
#include "report/frxRes_win.h"
#include "report/frxStartup.h"
#include "ui/picture.h"

void StartPlatformParts() {
  // Pictures stored under the engine's own PNG class name keep loading.
  TPicture::RegisterFileFormat(u"PNG_OLD", u"Portable Network Graphics", TPNGObject::StaticClass());
  frxParentForm();
  LoadReportCursors();
  RegisterClass(TfrxDialogPage::StaticClass());
  RegisterReportPropertyEditors();
}

void StopPlatformParts() {
  UnregisterReportPropertyEditors();
  FreeReportImages();
  FreeParentForm();
  TPicture::UnregisterGraphicClass(TPNGObject::StaticClass());
}
