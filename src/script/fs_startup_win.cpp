// The binding modules of the window layer's classes, in the Windows build.
#include "script/fs_idialogsrtti.h"
#include "script/fs_iformsrtti.h"
#include "script/fs_igraphicsrtti.h"
#include "script/fs_startup.h"

void fs_startup_detail::AddWindowModules() {
  AddScriptModule(muGraphics, fs_igraphicsrtti::TFunctions::StaticClass());
  AddScriptModule(muForms, fs_iformsrtti::TFunctions::StaticClass());
  AddScriptModule(muDialogs, fs_idialogsrtti::TFunctions::StaticClass());
}
