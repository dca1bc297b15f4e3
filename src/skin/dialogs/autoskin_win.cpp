// The automatic skinning of forms and system dialogs, and the hook procedure that drives it.
#include "skin/dialogs/autoskin_win.h"

#include <algorithm>
#include <cwctype>

#include "skin/controls/buttons_win.h"
#include "skin/controls/checkbox_win.h"
#include "skin/controls/combownd_win.h"
#include "skin/controls/editwnd_win.h"
#include "skin/controls/listviewwnd_win.h"
#include "skin/controls/nativebars_win.h"
#include "skin/controls/panels_win.h"
#include "skin/controls/rangectl_win.h"
#include "skin/controls/statics_win.h"
#include "skin/controls/tabctl_win.h"
#include "skin/dialogs/dialogcontrols.h"
#include "skin/dialogs/dialogwnd_win.h"
#include "skin/engine/commondata.h"
#include "skin/engine/neverskinned.h"
#include "skin/engine/seam.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinconstants.h"
#include "skin/engine/skinhooks.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/composition.h"
#include "skin/graphics/skinlibrary_win.h"
#include "skin/graphics/system_win.h"
#include "skin/windows/mnuwnd_win.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/application.h"
#include "ui/forms.h"
#include "ui/screen.h"
#include "ui/extctrls.h"
#include "ui/stdctrls.h"
#include "ui/wincontrol.h"

namespace {

constexpr ATOM DialogClassAtom = 0x8002;  // "#32770"
constexpr DWORD ClearedDialogStyle = 0x100;

// True only while an application object exists and is not being destroyed; the hook procedure and
// AutoSkinWindow both return early otherwise, so nothing is skinned during shutdown.
bool AutoSkinAppAlive() {
  return Application != nullptr && !Application->ComponentState().Contains(csDestroying);
}

// Lowers the class name one character at a time with towlower, so the dialog table and
// HasDescendantOfClass can compare it against lower-case literals such as "toolbarwindow32".
String LowerClassName(HWND wnd) {
  String name = WindowClassName(wnd);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](Char c) { return static_cast<Char>(std::towlower(c)); });
  return name;
}

// A form counts only if it exists, is not being destroyed and already has a window handle; the
// last test keeps Handle() from being read on a form that has none.
bool IsFormAlive(const TCustomForm* form) {
  return form != nullptr && !form->ComponentState().Contains(csDestroying) &&
         form->HandleAllocated();
}

// Turns a table kind into a new handler with no owner control; None, or any kind without a case,
// yields null, which AddControl takes as "leave this window unskinned".
std::unique_ptr<TacMainWnd> MakeDialogControlHandler(TacDlgHandlerKind kind, HWND wnd,
                                                     TsSkinManager* manager,
                                                     const TacSkinParams& params, bool repaint) {
  using K = TacDlgHandlerKind;
  switch (kind) {
    case K::Edge: return TacMainWnd::Create<TacEdgeWnd>(wnd, nullptr, manager, params, repaint);
    case K::Icon: return TacMainWnd::Create<TacIconWnd>(wnd, nullptr, manager, params, repaint);
    case K::Static: return TacMainWnd::Create<TacStaticWnd>(wnd, nullptr, manager, params, repaint);
    case K::TransPanel:
      return TacMainWnd::Create<TacTransPanelWnd>(wnd, nullptr, manager, params, repaint);
    case K::Panel:
    case K::SilentPanel:
      return TacMainWnd::Create<TacPanelWnd>(wnd, nullptr, manager, params, repaint);
    case K::Edit: return TacMainWnd::Create<TacEditWnd>(wnd, nullptr, manager, params, repaint);
    case K::Button: return TacMainWnd::Create<TacBtnWnd>(wnd, nullptr, manager, params, repaint);
    case K::CheckBox:
      return TacMainWnd::Create<TacCheckBoxWnd>(wnd, nullptr, manager, params, repaint);
    case K::GroupBox:
      return TacMainWnd::Create<TacGroupBoxWnd>(wnd, nullptr, manager, params, repaint);
    case K::SplitButton:
      return TacMainWnd::Create<TacSplitBtnWnd>(wnd, nullptr, manager, params, repaint);
    case K::ComboBox:
      return TacMainWnd::Create<TacComboBoxWnd>(wnd, nullptr, manager, params, repaint);
    case K::Sizer: return TacMainWnd::Create<TacSizerWnd>(wnd, nullptr, manager, params, repaint);
    case K::TabControl:
      return TacMainWnd::Create<TacTabControlWnd>(wnd, nullptr, manager, params, repaint);
    case K::ListView:
      return TacMainWnd::Create<TacListViewWnd>(wnd, nullptr, manager, params, repaint);
    // Spin is the only kind adjusted after creation: lOffset is set to 2 on the new handler.
    case K::Spin: {
      auto spin = TacMainWnd::Create<TacSpinWnd>(wnd, nullptr, manager, params, repaint);
      static_cast<TacSpinWnd*>(spin.get())->lOffset = 2;
      return spin;
    }
    case K::Track: return TacMainWnd::Create<TacTrackWnd>(wnd, nullptr, manager, params, repaint);
    case K::Link: return TacMainWnd::Create<TacLinkWnd>(wnd, nullptr, manager, params, repaint);
    case K::ToolBar:
      return TacMainWnd::Create<TacToolBarWnd>(wnd, nullptr, manager, params, repaint);
    case K::Container:
      return TacMainWnd::Create<TacContainerWnd>(wnd, nullptr, manager, params, repaint);
    case K::Search: return TacMainWnd::Create<TacSearchWnd>(wnd, nullptr, manager, params, repaint);
    case K::None: break;
  }
  return nullptr;
}

// ProviderList takes ownership before InitForm runs; raw stays valid because only the unique_ptr
// was moved. MakeSkinMenu is cleared again here although InitForm already clears it.
void SkinFormAutomatically(TCustomForm* form, TComponent* owner) {
  auto provider = std::make_unique<TacProvider>(owner);
  TacProvider* raw = provider.get();
  ProviderList.push_back(std::move(provider));
  raw->InitForm(form);
  if (raw->sp != nullptr) raw->sp->MakeSkinMenu = false;
}

}  // namespace

TacProvider::TacProvider(TComponent* owner) : TComponent(owner) {}

// Only a dialog provider (sp null) clears its control handlers and deletes its dialog handler; a
// form provider leaves both alone. Its own slot is then released rather than reset, so the slot
// never deletes this object a second time.
TacProvider::~TacProvider() {
  if (sp == nullptr) {
    acSkinnedCtrls.clear();
    delete ListSW;
    ListSW = nullptr;
  }
  // The list holds this provider once at most; a form freeing it leaves an empty slot.
  for (std::unique_ptr<TObject>& slot : ProviderList)
    if (slot.get() == this) static_cast<void>(slot.release());
}

// Records the form's handle once the run-time provider exists. With composition the form and all
// its children are repainted at once and a non-client paint is forced; without it the window is
// updated and invalidated with its frame, but only when no debugger is attached.
void TacProvider::InitForm(TCustomForm* form) {
  sp = TsSkinProvider::CreateRT(form, true);
  sp->UseGlobalColor = false;
  CtrlHandle = form->Handle();
  // A run-time provider has read its class lists when it was made: loading it again would do
  // nothing more.
  if (CompositionEnabled()) {
    ::RedrawWindow(CtrlHandle, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    ::SendMessageW(CtrlHandle, WM_NCPAINT, 0, 0);
  } else if (!DebuggerAttached()) {
    ::UpdateWindow(CtrlHandle);
    ::RedrawWindow(CtrlHandle, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
  }
  sp->MakeSkinMenu = false;
}

// Returns true also when nothing is done: a handler already exists, there is no active default
// manager, or no handler could be made. False means a child's handler failed; by then this
// provider's slot has been released and the caller must free the provider.
bool TacProvider::InitSkin(HWND handle) {
  CtrlHandle = handle;
  acSkinnedCtrls.clear();
  TsSkinManager* def = TsSkinManager::DefaultManager();
  if (ListSW != nullptr || def == nullptr || !def->Active()) return true;
  CreateDialogHandler(CtrlHandle, ListSW);
  if (ListSW == nullptr) return true;
  ListSW->Provider = this;
  // A NextDialogPos of (-1,-1) means no requested position; any other value moves the dialog
  // without resizing, redrawing or changing its owner's Z order.
  if (NextDialogPos.X != -1 || NextDialogPos.Y != -1)
    ::SetWindowPos(CtrlHandle, nullptr, NextDialogPos.X, NextDialogPos.Y, 0, 0,
                   SWP_NOSIZE | SWP_NOREDRAW | SWP_NOOWNERZORDER);
  if (!InitHwndControls(CtrlHandle)) {
    for (std::unique_ptr<TObject>& slot : ProviderList)
      if (slot.get() == this) static_cast<void>(slot.release());
    return false;
  }
  // Parameters are read only after every child has its handler; SKINCMD_SKINCHANGED then carries
  // the default manager in lParam.
  ListSW->InitParams();
  SendSkinCommand(CtrlHandle, SKINCMD_SKINCHANGED, reinterpret_cast<LPARAM>(def));
  return true;
}

// Depth first: a window's children get their handlers before the window itself. Every window is
// descended into, but only WS_CHILD windows are added, and the first failing AddControl stops the
// whole walk.
bool TacProvider::InitHwndControls(HWND wnd) {
  for (HWND child = ::GetTopWindow(wnd); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (!InitHwndControls(child)) return false;
    if ((::GetWindowLongPtrW(child, GWL_STYLE) & WS_CHILD) != 0 && !AddControl(child))
      return false;
  }
  return true;
}

// Returns false only for a null handle; a window that is already skinned, or one the table gives
// no handler, returns true. DialogControlsMode is raised only after those first checks and cleared
// before the final return.
bool TacProvider::AddControl(HWND wnd) {
  if (wnd == nullptr) return false;
  if (IsWindowSkinned(wnd)) return true;
  DialogControlsMode = true;
  const auto style = static_cast<std::uint32_t>(::GetWindowLongPtrW(wnd, GWL_STYLE));
  const auto exStyle = static_cast<std::uint32_t>(::GetWindowLongPtrW(wnd, GWL_EXSTYLE));
  RECT r{};
  ::GetWindowRect(wnd, &r);
  const TacDlgControlChoice choice = DialogControlChoice(
      LowerClassName(wnd), style, exStyle, ::IsWindowVisible(wnd) != FALSE, r.bottom - r.top);
  // An edit, combo box or list box row makes the dialog handler paint its client area on WM_PAINT.
  if (choice.NeedsDialogPaint && ListSW != nullptr) ListSW->FWMPaintForbidden = false;
  // Handlers use the dialog handler's manager when there is one, otherwise the default manager.
  TsSkinManager* manager = ListSW != nullptr ? ListSW->SkinManager : TsSkinManager::DefaultManager();
  TacSkinParams params;
  params.SkinSection = choice.Section;
  TControl* control = FindControl(wnd);
  // Only the two panel kinds get the class-library control passed in their parameters.
  if (choice.Kind == TacDlgHandlerKind::Panel || choice.Kind == TacDlgHandlerKind::SilentPanel)
    params.Control = control;
  // repaint is true unless the row asks to wait for the cache; then it is true only when the
  // dialog handler's cache bitmap exists and is not empty. Example: an edit created while the
  // dialog has not yet painted its cache is made without repainting.
  const bool repaint = !choice.RepaintWithCache ||
                       (ListSW != nullptr && ListSW->SkinData->FCacheBmp != nullptr &&
                        !ListSW->SkinData->FCacheBmp->Empty());
  std::unique_ptr<TacMainWnd> handler =
      MakeDialogControlHandler(choice.Kind, wnd, manager, params, repaint);
  if (handler != nullptr) {
    if (choice.DlgMode) handler->DlgMode = true;
    // A class-library panel recolours its labels with the global font colour and makes them
    // transparent, hands each windowed child to a recursive AddControl, and finally takes the
    // skin's global colour itself.
    if (choice.Kind == TacDlgHandlerKind::Panel) {
      if (auto* owner = dynamic_cast<TWinControl*>(handler->OwnerControl())) {
        for (int i = 0; i < owner->ControlCount(); ++i) {
          TControl* child = owner->Controls(i);
          if (auto* label = dynamic_cast<TCustomLabel*>(child)) {
            label->Font()->SetColor(manager->GetGlobalFontColor());
            label->SetTransparent(true);
          } else if (auto* win = dynamic_cast<TWinControl*>(child)) {
            AddControl(win->Handle());
          }
        }
        owner->SetColor(manager->GetGlobalColor());
      }
    } else if (choice.Kind == TacDlgHandlerKind::SilentPanel && control != nullptr) {
      // A silently painted panel found as a class-library control is tagged 999, tied to its
      // handler as its panel, emptied of text and marked so its background is rebuilt.
      control->SetTag(999);
      static_cast<TacPanelWnd*>(handler.get())->Panel = dynamic_cast<TCustomPanel*>(control);
      control->SetText(String());
      handler->SkinData->BGChanged = true;
    }
    // The handler's rectangles are measured against the dialog window CtrlHandle, not against the
    // control's direct parent.
    SkinLayerRoutines().GetWindowAndParentRects(CtrlHandle, handler->ParentWnd, handler->WndRect,
                                                handler->WndPos, handler->WndSize,
                                                handler->ParentRect);
    handler->SkinData->FUpdating = false;
    // From here acSkinnedCtrls owns the handler, and it is freed with the provider.
    acSkinnedCtrls.push_back(std::move(handler));
  }
  DialogControlsMode = false;
  return true;
}

// For each child the DC state is saved, the window origin is shifted so the child's own 0,0 lands
// where it sits in wnd, and the state is restored afterwards. Example: a child at 10,20 with the
// origin at 0,0 sets it to -10,-20. Hidden or non-child windows are not printed but are still
// descended into, and nested offsets add up because each level reads the current origin.
void TacProvider::PrintHwndControls(HWND wnd, HDC dc) {
  for (HWND child = ::GetTopWindow(wnd); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    const int saved = ::SaveDC(dc);
    RECT r{};
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, wnd, reinterpret_cast<POINT*>(&r), 2);
    POINT origin{};
    ::GetWindowOrgEx(dc, &origin);
    ::SetWindowOrgEx(dc, origin.x - r.left, origin.y - r.top, nullptr);
    const auto style = ::GetWindowLongPtrW(child, GWL_STYLE);
    if ((style & WS_CHILD) != 0 && (style & WS_VISIBLE) != 0) {
      // SKINCMD_SETPRINTDC is set just for the duration of WM_PRINT and cleared straight after.
      SendSkinCommand(child, SKINCMD_SETPRINTDC, reinterpret_cast<LPARAM>(dc));
      ::SendMessageW(child, WM_PRINT, reinterpret_cast<WPARAM>(dc), 0);
      SendSkinCommand(child, SKINCMD_SETPRINTDC, 0);
    }
    PrintHwndControls(child, dc);
    ::RestoreDC(dc, saved);
  }
}

// Without an active default manager the handler is deleted, the pointer nulled and flat scroll
// bars are set up again for the window; with one, flat scroll bars are removed first. A handler
// whose window was destroyed is replaced, and a live one is returned untouched.
void CreateDialogHandler(HWND wnd, TacDialogWnd*& handler) {
  TSkinLayerRoutines& layers = SkinLayerRoutines();
  TsSkinManager* def = TsSkinManager::DefaultManager();
  if (def == nullptr || !def->Active()) {
    delete handler;
    handler = nullptr;
    if (layers.InitializeFlatSB != nullptr) layers.InitializeFlatSB(wnd);
    return;
  }
  if (layers.UninitializeFlatSB != nullptr) layers.UninitializeFlatSB(wnd);
  if (handler != nullptr && handler->Destroyed) {
    delete handler;
    handler = nullptr;
  }
  if (handler != nullptr) return;
  TacSkinParams params;
  params.SkinSection = u"DIALOG";
  std::unique_ptr<TacMainWnd> made = TacMainWnd::Create<TacDialogWnd>(wnd, nullptr, def, params, false);
  // The unique_ptr gives up the handler; the caller's pointer owns it from here, and a provider
  // deletes it in its destructor.
  handler = static_cast<TacDialogWnd*>(made.release());
  handler->CtrlHandle = wnd;
  // Once the handler exists, the ClearedDialogStyle bit is removed from the dialog window's style.
  const auto style = ::GetWindowLongPtrW(wnd, GWL_STYLE);
  ::SetWindowLongPtrW(wnd, GWL_STYLE, style & ~static_cast<LONG_PTR>(ClearedDialogStyle));
}

void PurgeClosedProviders() {
  // Walks from the end, so erasing index i leaves every index not yet visited in place. Only
  // providers whose dialog handler exists and is not destroyed survive; form providers, other
  // objects and null slots are all reset and erased.
  for (std::size_t i = ProviderList.size(); i-- > 0;) {
    auto* provider = dynamic_cast<TacProvider*>(ProviderList[i].get());
    // Slots emptied by forms that freed their providers go too.
    if (provider != nullptr && provider->ListSW != nullptr && !provider->ListSW->Destroyed)
      continue;
    ProviderList[i].reset();
    ProviderList.erase(ProviderList.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void InvalidateAutoProviders() {
  // Null slots and objects that are not providers fall out at the dynamic_cast; a provider with no
  // recorded window gets nothing.
  for (const std::unique_ptr<TObject>& slot : ProviderList)
    if (auto* provider = dynamic_cast<TacProvider*>(slot.get());
        provider != nullptr && provider->CtrlHandle != nullptr)
      SendSkinCommand(provider->CtrlHandle, SKINCMD_INVALIDATE, 0);
}

std::int32_t CountVisibleSkinnedDialogs() {
  // Purging first keeps closed dialogs from counting toward MaxAutoSkinnedDialogs.
  PurgeClosedProviders();
  return static_cast<std::int32_t>(VisibleSkinnedDialogs().size());
}

std::vector<HWND> VisibleSkinnedDialogs() {
  std::vector<HWND> dialogs;
  for (const std::unique_ptr<TObject>& slot : ProviderList) {
    auto* provider = dynamic_cast<TacProvider*>(slot.get());
    if (provider != nullptr && provider->ListSW != nullptr && !provider->ListSW->Destroyed &&
        ::IsWindowVisible(provider->ListSW->CtrlHandle) != FALSE)
      dialogs.push_back(provider->ListSW->CtrlHandle);
  }
  return dialogs;
}

TacProvider* FindAutoProvider(HWND wnd) {
  // While the application is terminating this always returns null; otherwise it returns the first
  // provider recorded for wnd.
  if (ApplicationTerminating()) return nullptr;
  for (const std::unique_ptr<TObject>& slot : ProviderList) {
    auto* provider = dynamic_cast<TacProvider*>(slot.get());
    if (provider != nullptr && provider->CtrlHandle == wnd) return provider;
  }
  return nullptr;
}

TCustomForm* FindFormByHandle(HWND wnd) {
  if (Screen == nullptr) return nullptr;
  // Forms are searched from the highest index down, and the MDI children of an MDI main form are
  // searched as well; forms without a handle or being destroyed are skipped.
  for (int i = Screen->FormCount(); i-- > 0;) {
    TCustomForm* form = Screen->Forms(i);
    if (!IsFormAlive(form)) continue;
    if (form->Handle() == wnd) return form;
    if (form->FormStyle() == fsMDIForm)
      for (int j = 0; j < form->MDIChildCount(); ++j)
        if (TCustomForm* child = form->MDIChildren(j); IsFormAlive(child) && child->Handle() == wnd)
          return child;
  }
  return nullptr;
}

// Each class name is lowered before the comparison, so only lowerClass itself must be passed in
// lower case.
bool HasDescendantOfClass(HWND wnd, const String& lowerClass) {
  for (HWND child = ::GetWindow(wnd, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT))
    if (LowerClassName(child) == lowerClass || HasDescendantOfClass(child, lowerClass))
      return true;
  return false;
}

// Only direct children receive the message, sent synchronously with the message's own parameters;
// their results are discarded.
void BroadcastToChildren(HWND wnd, TMessage& message) {
  for (HWND child = ::GetWindow(wnd, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT))
    ::SendMessageW(child, message.Msg, message.WParam, message.LParam);
}

void AutoSkinWindow(HWND wnd) {
  TsSkinManager* def = TsSkinManager::DefaultManager();
  // Rejections in order: no default manager, a dying application, an already skinned window, a
  // pop-up without a border, a window that already has a provider.
  if (def == nullptr || !AutoSkinAppAlive() || IsWindowSkinned(wnd)) return;
  const auto style = static_cast<std::uint32_t>(::GetWindowLongPtrW(wnd, GWL_STYLE));
  if ((style & WS_POPUP) != 0 && (style & WS_BORDER) == 0) return;
  if (FindAutoProvider(wnd) != nullptr) return;
  const String className = WindowClassName(wnd);
  if (TCustomForm* form = FindFormByHandle(wnd)) {
    // For a form: an excluded tag, a form still loading (unless it is an MDI child) and a
    // never-skinned class all stop here; then a TMessageForm needs srStdDialogs and any other form
    // srStdForms.
    if (IsExcludedFromSkinning(form->Tag())) return;
    if (form->ComponentState().Contains(csLoading) && form->FormStyle() != fsMDIChild) return;
    if (IsNeverSkinnedClass(className)) return;
    const TacSkinningRule rule =
        String(form->ClassName()) == u"TMessageForm" ? srStdDialogs : srStdForms;
    if (!def->SkinningRules().Contains(rule)) return;
    // The form is both owner and target of its provider; an MDI main form also skins each live
    // child that is not skinned yet.
    SkinFormAutomatically(form, form);
    if (form->FormStyle() == fsMDIForm)
      for (int i = 0; i < form->MDIChildCount(); ++i) {
        TCustomForm* child = form->MDIChildren(i);
        if (IsFormAlive(child) && !IsWindowSkinned(child->Handle()))
          SkinFormAutomatically(child, child);
      }
    return;
  }
  // A dialog inside another window is left alone; a top-level one owned by a form (as the
  // application's message boxes are) is taken.
  if ((className != u"#32770" && className != u"NativeHWNDHost") || (style & WS_CHILD) != 0)
    return;
  if (!def->SkinningRules().Contains(srStdDialogs)) return;
  // With MaxAutoSkinnedDialogs at 2 and two visible skinned dialogs, a third is skinned only if a
  // toolbar window lies somewhere below it.
  if (CountVisibleSkinnedDialogs() >= MaxAutoSkinnedDialogs &&
      !HasDescendantOfClass(wnd, u"toolbarwindow32"))
    return;
  // The application's OnSysDlgInit can veto the skinning by clearing allow.
  if (def->OnSysDlgInit) {
    TacSysDlgData data;
    data.WindowHandle = wnd;
    bool allow = true;
    def->OnSysDlgInit(data, allow);
    if (!allow) return;
  }
  // A dialog provider has no owner; ProviderList owns it, so raw is read back from the list after
  // the move.
  auto provider = std::make_unique<TacProvider>(nullptr);
  provider->CtrlHandle = wnd;
  ProviderList.push_back(std::move(provider));
  TacProvider* raw = static_cast<TacProvider*>(ProviderList.back().get());
  if (!raw->InitSkin(wnd)) {
    // InitSkin emptied its slot: the provider is this function's to free.
    std::unique_ptr<TacProvider> failed(raw);
    std::erase_if(ProviderList, [](const std::unique_ptr<TObject>& slot) { return !slot; });
  }
}

LRESULT AutoSkinHookProc(int code, WPARAM wParam, LPARAM lParam) {
  // The next hook is always called first and its result returned unchanged, so this hook never
  // changes the outcome of creation or activation.
  const LRESULT result = ::CallNextHookEx(SkinHookHandle(), code, wParam, lParam);
  if (!AutoSkinAppAlive()) return result;
  const auto wnd = reinterpret_cast<HWND>(wParam);
  if (code == HCBT_CREATEWND && wnd != nullptr) {
    const auto* create = reinterpret_cast<const CBT_CREATEWNDW*>(lParam);
    const CREATESTRUCTW* cs = create != nullptr ? create->lpcs : nullptr;
    if (cs == nullptr) return result;
    // lpszClass is read as an integer: values below 0x10000 are class atoms, larger ones are
    // string pointers.
    const auto name = reinterpret_cast<std::uintptr_t>(cs->lpszClass);
    if (name == PopupMenuClassAtom) {
      SkinMenuWindow(wnd);
    } else if (name == DialogClassAtom) {
      AutoSkinWindow(wnd);
    } else if (name >= 0x10000) {
      // A window with a string class is skinned only when it is not a TPUtilWindow, has nonzero
      // style and extended style, is not the main form (the main form also counts while it has no
      // handle yet) and has no parent, neither in the create data nor as a window.
      TCustomForm* mainForm = Application->MainForm();
      const bool isMain =
          mainForm != nullptr && (!mainForm->HandleAllocated() || mainForm->Handle() == wnd);
      if (WindowClassName(wnd) != u"TPUtilWindow" && cs->dwExStyle != 0 && cs->style != 0 &&
          !isMain && cs->hwndParent == nullptr && ::GetParent(wnd) == nullptr)
        AutoSkinWindow(wnd);
    }
  } else if (code == HCBT_ACTIVATE) {
    // Every activation goes through AutoSkinWindow, whose own checks drop windows that are already
    // skinned or already have a provider.
    AutoSkinWindow(wnd);
  }
  return result;
}

void RegisterSkinDialogsStartup() {
  // The first lambda installs this layer's routines at start-up; the second frees the menu
  // handlers and every provider, then puts the default routines back.
  AddSkinLibraryUnit(
      TSkinLibraryPlace::BeforeSystemRoutines,
      [] {
        SkinLayerRoutines().HookProc = AutoSkinHookProc;
        // A new MDI child is skinned by its client window's handler, which lies below this layer.
        SkinLayerRoutines().AutoSkinWindow = [](HWND wnd, const String&) { AutoSkinWindow(wnd); };
        SkinLayerRoutines().PurgeClosedProviders = PurgeClosedProviders;
        SkinLayerRoutines().InvalidateAutoProviders = InvalidateAutoProviders;
        SkinLayerRoutines().VisibleSkinnedDialogs = VisibleSkinnedDialogs;
      },
      [] {
        FreeMenuWndHandlers();
        while (!ProviderList.empty()) ProviderList.erase(ProviderList.begin());
        SkinLayerRoutines().HookProc = DefaultSkinLayerRoutines().HookProc;
        SkinLayerRoutines().AutoSkinWindow = DefaultSkinLayerRoutines().AutoSkinWindow;
        SkinLayerRoutines().PurgeClosedProviders = DefaultSkinLayerRoutines().PurgeClosedProviders;
        SkinLayerRoutines().InvalidateAutoProviders =
            DefaultSkinLayerRoutines().InvalidateAutoProviders;
        SkinLayerRoutines().VisibleSkinnedDialogs = DefaultSkinLayerRoutines().VisibleSkinnedDialogs;
      });
}
