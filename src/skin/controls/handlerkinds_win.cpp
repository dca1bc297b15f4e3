// The control kinds' handler classes, in the order of the kind table.
#include "skin/controls/handlerkinds_win.h"

#include <array>

#include "skin/controls/bars_win.h"
#include "skin/controls/buttons_win.h"
#include "skin/controls/checkbox_win.h"
#include "skin/controls/combownd_win.h"
#include "skin/controls/controlkinds.h"
#include "skin/controls/editwnd_win.h"
#include "skin/controls/gridwnd_win.h"
#include "skin/controls/listviewwnd_win.h"
#include "skin/controls/panels_win.h"
#include "skin/controls/rangectl_win.h"
#include "skin/controls/scrollbox_win.h"
#include "skin/controls/scrollctl_win.h"
#include "skin/controls/statics_win.h"
#include "skin/controls/tabctl_win.h"
#include "skin/controls/vtreewnd_win.h"

namespace {

// Each slot is indexed by control kind, so the order must match the kind table. SpeedButton's slot
// stays null because it has no window. Since this is a std::array of ThirdPartyKindCount entries,
// any slots past the listed makers would be null.
const std::array<TacHandlerClass, ThirdPartyKindCount> KindHandlerMakers = {{
    &TacMainWnd::Create<TacEditWnd>,
    &TacMainWnd::Create<TacButtonWnd>,
    &TacMainWnd::Create<TacBitBtnWnd>,
    &TacMainWnd::Create<TacCheckBoxWnd>,
    &TacMainWnd::Create<TacComboBoxWnd>,
    &TacMainWnd::Create<TacGridWnd>,
    &TacMainWnd::Create<TacGroupBoxWnd>,
    &TacMainWnd::Create<TacListViewWnd>,
    &TacMainWnd::Create<TacPanelWnd>,
    &TacMainWnd::Create<TacTreeViewWnd>,
    &TacMainWnd::Create<TacWWComboBoxWnd>,
    &TacMainWnd::Create<TacGridEhWnd>,
    &TacMainWnd::Create<TacVirtualTreeViewWnd>,
    &TacMainWnd::Create<TacPageControlWnd>,
    &TacMainWnd::Create<TacTabControlWnd>,
    &TacMainWnd::Create<TacToolBarVCLWnd>,
    &TacMainWnd::Create<TacStatusBarWnd>,
    nullptr,  // SpeedButton: no window
    &TacMainWnd::Create<TacScrollBoxWnd>,
    &TacMainWnd::Create<TacSpinWnd>,
    &TacMainWnd::Create<TacSBWnd>,
    &TacMainWnd::Create<TacStaticTextWnd>,
    &TacMainWnd::Create<TacNativePaint>,
}};

}  // namespace

// Out-of-range kinds, such as -1 or ThirdPartyKindCount, return nullptr, just like window-less
// kinds. Callers must check for null before creating a handler.
TacHandlerClass HandlerClassOfKind(std::int32_t kind) {
  return kind >= 0 && kind < ThirdPartyKindCount ? KindHandlerMakers[static_cast<std::size_t>(kind)] : nullptr;
}
