// The table of upper-layer routines and its answers for a process without skinned windows: no
// glow window, provider, border form, handler or menu skinning, the system's border metrics,
// and the library's message box through the class library's dialog service.
#include "skin/engine/seam.h"

#include <unordered_set>

#include "ui/dialogs.h"
#include "ui/forms.h"

namespace {

// Function-local static, so the set exists before the first handler registers, whenever that
// happens. IsLive only compares addresses and never dereferences one, so a freed handler answers
// false unless a later handler was built at the same address.
std::unordered_set<const TacHandlerBase*>& LiveHandlers() {
  static std::unordered_set<const TacHandlerBase*> handlers;
  return handlers;
}

// The thick frame is tested first, so a style with both WS_THICKFRAME and WS_BORDER gets the
// sizing frame's width. A window with neither bit reports 0.
std::int32_t SystemBorderWidth(HWND handle) {
  const LONG_PTR style = ::GetWindowLongPtrW(handle, GWL_STYLE);
  if (style & WS_THICKFRAME) return ::GetSystemMetrics(SM_CXFRAME);
  if (style & WS_BORDER) return ::GetSystemMetrics(SM_CXDLGFRAME);
  return 0;
}

// Turns the library's box parameters into the class library's dialog. Buttons 0x404 (bit 2 OK, bit
// 10 Help) becomes mask 0x04 plus mbHelp. Bits 7 to 9 and those above 10 are dropped.
std::int32_t MessageBoxThroughDialogs(const String& text, std::int32_t dlgType,
                                      std::uint32_t buttons, std::int32_t helpContext) {
  static constexpr TMsgDlgType Types[] = {mtWarning, mtError, mtInformation, mtConfirmation,
                                          mtCustom};
  // Bits 0..6 and 10 are the dialog's own buttons in the same order.
  TMsgDlgButtons set = TMsgDlgButtons::FromMask(buttons & 0x7F);
  if (buttons & (1u << 10)) set.Include(mbHelp);
  // A dlgType outside 0..4, such as -1 or 7, shows as a custom box rather than indexing past
  // Types.
  const TMsgDlgType type = dlgType >= 0 && dlgType <= 4 ? Types[dlgType] : mtCustom;
  // The dialog's modal result is returned unchanged as the box's answer.
  const TModalResult result = MessageDlgPos(text, type, set, helpContext, -1, -1);
  return static_cast<std::int32_t>(result);
}

// Without a border form, the rects come straight from the window. wndRect and parentRect are in
// screen coordinates. wndPos is the top-left corner in the parent's client coordinates; for
// example, a window at screen (300,200) whose parent's client origin is at (100,50) gets wndPos
// (200,150).
void PlainWindowAndParentRects(HWND handle, HWND& parentWnd, TRect& wndRect, TPoint& wndPos,
                               TPoint& wndSize, TRect& parentRect) {
  RECT r{};
  ::GetWindowRect(handle, &r);
  wndRect = {r.left, r.top, r.right, r.bottom};
  wndSize = {r.right - r.left, r.bottom - r.top};
  parentWnd = ::GetParent(handle);
  // Cleared so that a window without a parent reports an empty parentRect and a screen-coordinate
  // wndPos instead of stale values.
  parentRect = {};
  POINT p{r.left, r.top};
  if (parentWnd != nullptr) {
    RECT pr{};
    ::GetWindowRect(parentWnd, &pr);
    parentRect = {pr.left, pr.top, pr.right, pr.bottom};
    ::ScreenToClient(parentWnd, &p);
  }
  wndPos = {p.x, p.y};
}

}  // namespace

// Registering in the constructor and removing in the destructor keep the set equal to the handlers
// built and not yet destroyed. The deleted copy operations mean no unregistered copy can exist.
TacHandlerBase::TacHandlerBase() { LiveHandlers().insert(this); }
TacHandlerBase::~TacHandlerBase() { LiveHandlers().erase(this); }
bool TacHandlerBase::IsLive(const TacHandlerBase* handler) {
  return LiveHandlers().count(handler) != 0;
}

// Creators return null, glow calls report no window, border metrics are the system's, the hook
// passes the call on, and queries answer false or empty. The upper layers replace entries in the
// table that SkinLayerRoutines returns.
TSkinLayerRoutines DefaultSkinLayerRoutines() {
  TSkinLayerRoutines t;
  t.ShowGlowWindow = [](const TRect&, const String&, const String&, TsCommonData*, HWND, Byte,
                        std::int32_t) { return -1; };
  // The caller's identifier is still reset to -1, so it reads as "no glow window" afterwards.
  t.HideGlowWindow = [](std::int32_t& glowID, bool) { glowID = -1; };
  t.SetGlowAlpha = [](std::int32_t, Byte) {};
  t.ClearGlowEffects = [](bool) {};
  t.AnimateCaptionButton = [](TsCaptionButton&, std::int32_t, std::int32_t, TObject*,
                              TacProviderBase*, bool) {};
  t.AnimateMinimize = [](TacProviderBase*) { return false; };
  t.AnimateRestore = [](TacProviderBase*) { return false; };
  t.CreateSnapshotForm = [](HWND) -> TacGlowForm* { return nullptr; };
  t.MakeProviderRegion = [](TacProviderBase*, std::int32_t, std::int32_t) -> HRGN {
    return nullptr;
  };
  t.MakeFormImage = [](TacProviderBase*, bool) -> TBitmap* { return nullptr; };
  t.SetDwmTransitionsDisabled = [](HWND, bool) {};
  t.WindowBorderWidth = [](HWND handle, TacBorderFormBase*, bool) {
    return SystemBorderWidth(handle);
  };
  t.BorderFormTitleHeight = [](TacBorderFormBase*) { return 0; };
  t.ExtBorderWidth = [](TacBorderFormBase*) { return 0; };
  t.ExtraCaptionHeight = [](TacBorderFormBase*) { return 0; };
  t.ExtraBorderWidth = [](TacBorderFormBase*) { return 0; };
  t.ShowMessageBoxText = MessageBoxThroughDialogs;
  t.CreateProvider = [](TComponent*, bool) -> TacProviderBase* { return nullptr; };
  t.CreateMoveTimer = [](TComponent*) -> TacThreadedTimer* { return nullptr; };
  t.CreateSkinableMenus = [](TsSkinManager*) { return std::unique_ptr<TacMenusBase>(); };
  t.CreateMenuSupport = [] { return std::unique_ptr<TacMenuSupportBase>(); };
  t.CreateHandler = [](HWND, TsCommonData*, TsSkinManager*, const TacSkinParams&,
                       bool) -> TacHandlerBase* { return nullptr; };
  t.UnhookWindowHandler = [](HWND, bool, TacHandlerBase*&) {};
  t.FreeMenuWndHandlers = [] {};
  t.GetWindowAndParentRects = PlainWindowAndParentRects;
  // Passes every hook call to the next hook in the chain unchanged.
  t.HookProc = [](int code, WPARAM wParam, LPARAM lParam) {
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
  };
  t.AutoSkinWindow = [](HWND, const String&) {};
  t.PurgeClosedProviders = [] {};
  t.InvalidateAutoProviders = [] {};
  t.VisibleSkinnedDialogs = [] { return std::vector<HWND>(); };
  t.SkinDataOfProvider = [](TsCommonData*) { return false; };
  t.SkinDataOfFrameAdapter = [](TsCommonData*) { return false; };
  t.SkinPopupMenuOf = [](TControl*) {};
  t.RemovingAdapterItems = [] { return false; };
  return t;
}

// Built from the defaults on first use and returned by reference, so assignments made by the upper
// layers are what every later caller sees.
TSkinLayerRoutines& SkinLayerRoutines() {
  static TSkinLayerRoutines routines = DefaultSkinLayerRoutines();
  return routines;
}

// Type 0 (warning) with button bit 2 (OK) only and no help context.
void ShowWarningMessage(const String& text) {
  SkinLayerRoutines().ShowMessageBoxText(text, 0, 1u << 2, 0);
}

// Same as the warning box but type 1 (error).
void ShowErrorMessage(const String& text) {
  SkinLayerRoutines().ShowMessageBoxText(text, 1, 1u << 2, 0);
}

// Notices reuse the warning box, so they also carry its caption and single OK button.
void ShowNoticeMessage(const String& text) { ShowWarningMessage(text); }
