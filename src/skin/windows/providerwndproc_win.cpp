// The skin provider's window procedure: per message, the reduced path of a form that is not
// skinned (or is going) or the skinned path; every message the provider does not own reaches the
// form's own procedure exactly once.
#include <algorithm>

#include "base/colors.h"
#include "skin/controls/mainwnd_win.h"
#include "skin/engine/commondata.h"
#include "skin/engine/formhide.h"
#include "skin/engine/glowform.h"
#include "skin/engine/skinconstants.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/windows/framemetrics_win.h"
#include "skin/windows/mdiform_win.h"
#include "skin/windows/skinprovider_win.h"
#include "skin/windows/thumbnails_win.h"
#include "ui/application.h"
#include "ui/gdi_handles.h"

namespace {

// The system's request to pop up the window menu.
constexpr UINT ProviderPopupWindowMenu = 0x0313;
// The desktop's requests for the task bar's pictures of a window shown iconic.
constexpr UINT ProviderSendIconicThumbnail = 0x0323;
constexpr UINT ProviderSendIconicLivePreview = 0x0326;

}  // namespace

LRESULT TsSkinProvider::ProcessMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  TMessage message{msg, wParam, lParam, 0};
  NewWndProc(message);
  return message.Result;
}

void TsSkinProvider::CallPrevious(TMessage& message) {
  if (FHook != nullptr) FHook->CallPrevious(message);
}

void TsSkinProvider::NewWndProc(TMessage& message) {
  const bool going = Form->ComponentState().Contains(csDestroying);
  // A run-time provider prepares its form the first time the form is hit, framed or shown.
  if (RTInit && !going &&
      (message.Msg == WM_NCHITTEST || message.Msg == WM_NCPAINT ||
       (message.Msg == CM_VISIBLECHANGED && message.WParam == 1))) {
    RTInit = false;
    LoadInit();
  }
  if (message.Msg == SM_SKINCMD && PreHandleSkinCommand(message)) return;
  if (going || !FCommonData->Skinned())
    ReducedWndProc(message);
  else
    SkinnedWndProc(message);
}

void TsSkinProvider::ReducedWndProc(TMessage& message) {
  switch (message.Msg) {
    case SM_SKINCMD:
      if (HandleSkinCommandUnskinned(message)) return;
      break;
    case WM_PRINT:
      ReducedPrint(message);
      return;
    case CM_SYSFONTCHANGED:
      DoReinit = true;
      break;
    case CM_VISIBLECHANGED:
      AC_CMVisibleChangedUnskinned(message);
      break;
    default:
      break;
  }
  CallPrevious(message);
  if (message.Msg == WM_WINDOWPOSCHANGED) AC_WMWindowPosChangedUnskinned(message);
  if (message.Msg == WM_NCDESTROY) AC_WMNCDestroy();
}

// The form's background first, so that a form painting only part of itself prints whole.
void TsSkinProvider::ReducedPrint(TMessage& message) {
  if (auto dc = reinterpret_cast<HDC>(message.WParam)) {
    RECT r{0, 0, Form->Width(), Form->Height()};
    TBrushHandle brush(::CreateSolidBrush(ColorToRGB(Form->Color())));
    ::FillRect(dc, &r, brush.Get());
  }
  Form->Perform(WM_PAINT, message.WParam, message.LParam);
}

void TsSkinProvider::AC_WMNCDestroy() {
  // The parent's menu line loses this child's buttons; its client area shows no child any more.
  auto* parent = dynamic_cast<TsSkinProvider*>(MDIParentProvider);
  if (Form->FormStyle() == fsMDIChild && parent != nullptr && parent->MDIForm != nullptr &&
      !parent->ComponentState().Contains(csDestroying) && parent->FCommonData->Skinned()) {
    TsSkinManager* manager = parent->FCommonData->ReadSkinManager();
    if (manager != nullptr && manager->CommonSkinData.Active) {
      parent->RepaintMenu();
      if (parent->Form->ActiveMDIChild() == nullptr && parent->Form->ClientHandle() != nullptr)
        ::RedrawWindow(parent->Form->ClientHandle(), nullptr, nullptr,
                       RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
    }
  }
  if (CoverForm == nullptr) return;
  const bool hidingThis = FormHideTimer != nullptr && FormHideTimer->Enabled() &&
                          Form->HandleAllocated() && FormHideTimer->ParentWnd == Form->Handle();
  if (hidingThis) return;
  delete CoverForm;
  CoverForm = nullptr;
}

void TsSkinProvider::SkinnedWndProc(TMessage& message) {
  if (StateRow(message) || ActivationRow(message) || MouseRow(message) || ChildrenRow(message) ||
      PreviewRow(message))
    return;
  switch (message.Msg) {
    case WM_CREATE:
      AC_WMCreate(message);
      return;
    case WM_NCCREATE:
      CallPrevious(message);
      if (Form->FormStyle() != fsMDIChild) PrepareForm();
      return;
    case WM_MOVE:
      KillAnimations();
      SkinLayerRoutines().ClearGlowEffects(false);
      // A form that may wear extended borders gets them at its first move.
      if (BorderForm == nullptr && UseExtBorders() && !Form->ComponentState().Contains(csLoading) &&
          (FFormState & (FS_ANIMMINIMIZING | FS_ANIMRESTORING)) == 0)
        UpdateBorderForm(true);
      CallPrevious(message);
      if (BorderForm == nullptr) MoveGluedForms(false);  // the border window moves them itself
      return;
    case WM_SYSCOLORCHANGE:
      CallPrevious(message);
      UpdateMenu();
      return;
    case WM_CHILDACTIVATE:
      AC_WMChildActivate(message);
      return;
    case WM_EXITSIZEMOVE:
      CallPrevious(message);
      if (BorderForm != nullptr) SkinLayerRoutines().InvalidateAutoProviders();
      return;
    case WM_SETFOCUS:
      CallPrevious(message);
      // A border window that went missing or hidden comes back with the focus.
      if (BorderForm != nullptr && Form->Visible() &&
          (BorderForm->AForm == nullptr || !BorderForm->AForm->HandleAllocated() ||
           !::IsWindowVisible(BorderForm->AForm->Handle()))) {
        FInAnimation = false;
        BorderForm->UpdateExBordersPos(true, 255);
      }
      return;
    case WM_SIZING:
      CallPrevious(message);
      if (BorderForm != nullptr) BorderForm->UpdateExBordersPos(false, 255);
      return;
    case CM_WININICHANGE:
      CallPrevious(message);
      if (BorderForm != nullptr) BorderForm->UpdateExBordersPos(true, 255);
      return;
    case WM_SETREDRAW:
      LockCount = message.WParam == 1 ? std::max(0, LockCount - 1) : LockCount + 1;
      CallPrevious(message);
      return;
    case WM_SETCURSOR:
      // A hot title-bar item has set its own cursor.
      if (TitleItemHot()) {
        message.Result = 0;
        return;
      }
      break;
    case WM_ENTERIDLE:
      if (message.WParam != 0) {  // a menu is idle
        message.Result = 0;
        return;
      }
      break;
    case WM_MDIDESTROY:
    case WM_MDIACTIVATE:
      CallPrevious(message);
      AC_WMMDIActivate();
      return;
    case WM_PRINTCLIENT:
    case CM_COLORCHANGED:
      return;
    // The paint messages: paintentries_win.cpp.
    case WM_NCPAINT:
      AC_WMNCPaint(message);
      return;
    case WM_PAINT:
      AC_WMPaint(message);
      return;
    case WM_ERASEBKGND:
      AC_WMEraseBkgnd(message);
      return;
    case WM_PRINT:
      AC_WMPrint(message);
      return;
    case WM_SETTEXT:
      AC_WMSetText(message);
      return;
    case WM_SETICON:
      AC_WMSetIcon(message);
      return;
    case WM_STYLECHANGED:
      AC_WMStyleChanged(message);
      return;
    case CM_ENABLEDCHANGED:
      AC_CMEnabledChanged(message);
      return;
    case ProviderPopupWindowMenu: {
      POINT p{};
      ::GetCursorPos(&p);
      DropSysMenu(p.x, p.y);
      return;
    }
    case SM_SKINCMD:
      HandleLibraryCommand(message);
      return;
    case CM_MENUCHANGED:
      AC_CMMenuChanged(message);
      return;
    case WM_CONTEXTMENU:
      AC_WMContextMenu(message);
      return;
    case WM_MEASUREITEM:
      AC_WMMeasureItem(message);
      return;
    case WM_INITMENUPOPUP:
      AC_WMInitMenuPopup(message);
      return;
    case WM_ENTERMENULOOP:
      AC_WMEnterMenuLoop(message);
      return;
    case WM_EXITMENULOOP:
      AC_WMExitMenuLoop(message);
      return;
    case CM_SYSFONTCHANGED:
      DoReinit = true;
      return;
    case CM_FLOAT:
      CallPrevious(message);
      ListSW.reset();  // its window may be another now: the refresh makes one anew
      if (Form->HandleAllocated())
        SendSkinCommand(Form->Handle(), SKINCMD_SKINREFRESH,
                        reinterpret_cast<LPARAM>(FCommonData->ReadSkinManager()));
      return;
    case ProviderOwnedMessage1:
    case ProviderOwnedMessage2:
      message.Result = 0;
      return;
    case ProviderSendIconicThumbnail:
    case ProviderSendIconicLivePreview:
      if (AnswerIconicPicture(message)) return;
      break;
    default:
      break;
  }
  CallPrevious(message);
}

// Only while the library has taken over the task bar's pictures; the box asked for is in the
// high (width) and low (height) words.
bool TsSkinProvider::AnswerIconicPicture(TMessage& message) {
  if (!IconicPreviewSwitch) return false;
  const auto width = static_cast<std::int32_t>(HIWORD(message.LParam));
  const auto height = static_cast<std::int32_t>(LOWORD(message.LParam));
  if (message.Msg == ProviderSendIconicLivePreview)
    message.Result = SendLivePreviewBitmap(Form->Handle(), *this) ? 1 : 0;
  else if (width != 0 && height != 0)
    message.Result = SendIconicThumbnail(Form->Handle(), *this, width, height);
  else
    return false;
  return true;
}

void TsSkinProvider::AC_WMMDIActivate() {
  if (Form->FormStyle() != fsMDIChild) return;
  auto* parent = dynamic_cast<TsSkinProvider*>(MDIParentProvider);
  if (parent != nullptr && !parent->ComponentState().Contains(csDestroying)) {
    parent->FCommonData->BGChanged = true;
    if (parent->Form->HandleAllocated() && ::IsZoomed(parent->Form->Handle())) {
      parent->ProcessMessage(WM_NCPAINT, 0, 0);
      UpdateMDIParentFrame(true);
    } else {
      // Another child's menu merges into the parent's line: it is measured again.
      parent->MenusInitialized = false;
      parent->MenuChanged = true;
      parent->FLinesCount = -1;
      parent->ProcessMessage(WM_NCPAINT, 0, 0);
    }
  }
  MDIChildProvider = this;
}

void TsSkinProvider::AC_WMCreate(TMessage& message) {
  if (Form->FormStyle() == fsMDIChild) {
    if (MDIParentProvider == nullptr && Application != nullptr && Application->MainForm() != nullptr &&
        Application->MainForm()->HandleAllocated())
      SkinLayerRoutines().AutoSkinWindow(Application->MainForm()->Handle(), String());
    // A child made while another is maximized comes up maximized too: its first restore waits
    // for the parent's next paint.
    MDIChildMaximizedOnCreate = false;
    if (MDIParentProvider != nullptr && MDIParentProvider->Form != nullptr) {
      TCustomForm* active = MDIParentProvider->Form->ActiveMDIChild();
      MDIChildMaximizedOnCreate =
          active != nullptr && active->HandleAllocated() && ::IsZoomed(active->Handle());
    }
  }
  CallPrevious(message);
  if (Form->FormStyle() != fsMDIChild) PrepareForm();
}

void TsSkinProvider::AC_WMChildActivate(TMessage& message) {
  CallPrevious(message);
  UpdateMenu();
  auto* parent = dynamic_cast<TsSkinProvider*>(MDIParentProvider);
  TCustomForm* active =
      parent != nullptr && parent->Form != nullptr ? parent->Form->ActiveMDIChild() : nullptr;
  if (active != nullptr && active->HandleAllocated() && ::IsZoomed(active->Handle())) {
    if (parent->MDIForm != nullptr) parent->MDIForm->UpdateMDIIconItem();
  } else {
    UpdateSysMenuStyle(true);
  }
}

void TsSkinProvider::AC_CMMenuChanged(TMessage& message) {
  if (!Form->FormState().Contains(fsCreating) && Form->Visible() && !FInAnimation &&
      (FCommonData->CtrlSkinState & 0x800) == 0) {
    FLinesCount = -1;
    MenuChanged = true;
    FCommonData->BGChanged = true;
  }
  CallPrevious(message);
}
