// The window handlers' start-up and shut-down.
#include "skin/controls/controlsstartup_win.h"

#include <memory>

#include "skin/controls/mainwnd_win.h"
#include "skin/engine/seam.h"
#include "skin/graphics/entrypoints_win.h"
#include "skin/graphics/skinlibrary_win.h"

namespace {

// Module handles kept from StartSkinControls so that StopSkinControls can free them; nullptr when
// a library did not load.
HMODULE ControlsUser32 = nullptr;
HMODULE ControlsComCtl32 = nullptr;

// The engine's handler factory while this unit runs: a TacMainWnd is made for the window and
// handed to the caller as a raw pointer, which the caller then owns.
TacHandlerBase* CreateBaseHandler(HWND handle, TsCommonData* skinData, TsSkinManager* manager,
                                  const TacSkinParams& params, bool repaint) {
  return TacMainWnd::Create<TacMainWnd>(handle, skinData, manager, params, repaint).release();
}

// Takes the raw handler back into a unique_ptr for UnhookWindowHandler, then sets handler to
// whatever owned holds after that call. A handler that is not a TacMainWnd is left untouched.
void UnhookHandlerFromEngine(HWND handle, bool freeIt, TacHandlerBase*& handler) {
  std::unique_ptr<TacMainWnd> owned(dynamic_cast<TacMainWnd*>(handler));
  if (!owned) return;
  UnhookWindowHandler(handle, freeIt, false, owned);
  handler = owned.release();
}

}  // namespace

void StartSkinControls() {
  // An entry point is looked up only when its library loaded; otherwise the member keeps its
  // nullptr default.
  ControlsUser32 = ::LoadLibraryW(L"user32.dll");
  if (ControlsUser32 != nullptr)
    LookUpEntry(ControlsUser32, "GetScrollBarInfo", ScrollEntryPoints.GetScrollBarInfo);
  ControlsComCtl32 = ::LoadLibraryW(L"comctl32.dll");
  if (ControlsComCtl32 != nullptr) {
    LookUpEntry(ControlsComCtl32, "InitializeFlatSB", ScrollEntryPoints.InitializeFlatSB);
    LookUpEntry(ControlsComCtl32, "UninitializeFlatSB", ScrollEntryPoints.UninitializeFlatSB);
  }
  // Routes the engine's handler creation and unhooking through this unit and gives it the
  // flat-scroll entries, which are nullptr when they were not found.
  TSkinLayerRoutines& routines = SkinLayerRoutines();
  routines.CreateHandler = CreateBaseHandler;
  routines.UnhookWindowHandler = UnhookHandlerFromEngine;
  routines.InitializeFlatSB = ScrollEntryPoints.InitializeFlatSB;
  routines.UninitializeFlatSB = ScrollEntryPoints.UninitializeFlatSB;
}

// Undoes StartSkinControls. Menu-window handlers are freed while this unit's routines are still
// installed, then the engine's defaults are put back. The entry points are cleared before the
// libraries are freed, so none of them points into an unloaded module.
void StopSkinControls() {
  SkinLayerRoutines().FreeMenuWndHandlers();
  const TSkinLayerRoutines defaults = DefaultSkinLayerRoutines();
  TSkinLayerRoutines& routines = SkinLayerRoutines();
  routines.CreateHandler = defaults.CreateHandler;
  routines.UnhookWindowHandler = defaults.UnhookWindowHandler;
  routines.InitializeFlatSB = nullptr;
  routines.UninitializeFlatSB = nullptr;
  ScrollEntryPoints = TacScrollEntryPoints{};
  if (ControlsComCtl32 != nullptr) ::FreeLibrary(ControlsComCtl32);
  if (ControlsUser32 != nullptr) ::FreeLibrary(ControlsUser32);
  ControlsComCtl32 = nullptr;
  ControlsUser32 = nullptr;
  ProviderList.clear();
}

// Placed before the system routines in the library's start-up order, with StopSkinControls as its
// shut-down pair.
void RegisterSkinControlsStartup() {
  AddSkinLibraryUnit(TSkinLibraryPlace::BeforeSystemRoutines, StartSkinControls,
                     StopSkinControls);
}
