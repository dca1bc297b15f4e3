// Start-up steps of the report engine in their order, and their undoing in reverse.
#include "report/frxStartup.h"

#include <cstdlib>
#include <mutex>

#include "report/frxBands.h"
#include "report/frxChBox.h"
#include "report/frxChBoxRTTI.h"
#include "report/frxClassRTTI.h"
#include "report/frxClass.h"
#include "report/frxDMPClass.h"
#include "report/frxDBSet.h"
#include "report/frxDataSet.h"
#include "report/frxDrawText.h"
#include "report/frxMemoView.h"
#include "report/frxPages.h"
#include "report/frxPictureView.h"
#include "report/frxRegistries.h"
#include "report/frxRes.h"
#include "report/frxShapes.h"
#include "report/frxVariables.h"
#include "report/frxrcClass.h"
#include "script/fs_startup.h"

namespace {

bool gStarted = false;

std::mutex& StartLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

void StartReportEngine() {
  static std::once_flag exitHook;
  std::lock_guard lock(StartLock());
  if (gStarted) return;
  CreateGlobalVariables();
  // The report classes, so that report XML can name them.
  RegisterClasses({TfrxCustomMemoView::StaticClass(), TfrxDBDataset::StaticClass(),
                   TfrxFrame::StaticClass(), TfrxHighlight::StaticClass(),
                   TfrxLineView::StaticClass(),
                   TfrxMemoView::StaticClass(), TfrxPictureView::StaticClass(),
                   TfrxReport::StaticClass(), TfrxShapeView::StaticClass(),
                   TfrxSysMemoView::StaticClass(), TfrxUserDataSet::StaticClass()});
  for (const auto& classes : {frxBandClasses(), frxPageClasses()})
    for (TClass c : classes) RegisterClass(c);
  ReportResources().AddXML(ClassStringTable());
  ReportResources().UpdateScriptResources();
  CreateGlobalDataSetList();
  CreateSharedDrawText();
  RegisterDotMatrixObjects();
  RegisterCheckBoxObject();
  // Every report's script gets the report model and the check box; reports need the script
  // engine, which starts first (a second start changes nothing).
  StartScriptEngine();
  AddScriptModule(muReport, frxClassRTTI::TFunctions::StaticClass());
  AddScriptModule(muCheckBox, frxChBoxRTTI::TFunctions::StaticClass());
  StartPlatformParts();
  gStarted = true;
  std::call_once(exitHook, [] { std::atexit(StopReportEngine); });
}

void StopReportEngine() {
  std::lock_guard lock(StartLock());
  if (!gStarted) return;
  FreeSharedDrawText();
  FreeGlobalDataSetList();
  StopPlatformParts();
  UnregisterCheckBoxObject();
  UnregisterDotMatrixObjects();
  FreeReportRegistries();
  FreeReportResources();
  FreeGlobalVariables();
  gStarted = false;
}
