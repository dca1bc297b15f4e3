// The skin provider following its form's activation: the active or inactive frame, kept active
// while a pop-up of the form is open, and what activation tells the children and the menus.
#include "skin/engine/commondata.h"
#include "skin/engine/layeredwindows.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/windows/popupcontroller_win.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/application.h"

namespace {

// A child told to wait for its parent's new image and to take its background again.
void ActivationSetChildUpdating(TControl* control, std::int32_t /*value*/) {
  if (control == nullptr || control->ComponentState().Contains(csDestroying)) return;
  for (std::uint32_t command : {SKINCMD_SETUPDATING, SKINCMD_SETBGCHANGED}) {
    const WPARAM wParam = MAKEWPARAM(1, command);
    if (auto* win = dynamic_cast<TWinControl*>(control)) {
      if (win->HandleAllocated()) DeliverWindowMessage(win->Handle(), SM_SKINCMD, wParam, 0);
    } else {
      control->Perform(SM_SKINCMD, wParam, 0);
    }
  }
}

}  // namespace

bool TsSkinProvider::ActivationRow(TMessage& message) {
  switch (message.Msg) {
    case WM_NCACTIVATE:
      AC_WMNCActivate(message);
      return true;
    case WM_ACTIVATE:
      AC_WMActivate(message);
      return true;
    default:
      return false;
  }
}

bool TsSkinProvider::HasOpenPopup() const {
  if (PopupController == nullptr) return false;
  for (const auto& handler : PopupController->FormHandlers)
    if (handler != nullptr && handler->ParentForm == Form && handler->PopupForm != nullptr &&
        handler->PopupCtrl != nullptr)
      return true;
  return false;
}

// Whether the frame looks different when the form is active.
bool TsSkinProvider::LookFollowsActivation() const {
  const TsSkinManager* manager = FCommonData->ReadSkinManager();
  const std::int32_t index = FCommonData->SkinIndex;
  if (manager == nullptr || index < 0 || static_cast<std::size_t>(index) >= manager->gd.size())
    return true;
  const TsGeneralData& section = manager->gd[static_cast<std::size_t>(index)];
  if (section.States > 1) return true;
  const std::int32_t border = section.BorderIndex;
  return border >= 0 && static_cast<std::size_t>(border) < manager->ma.size() &&
         manager->ma[static_cast<std::size_t>(border)].ImageCount > 1 &&
         (FFormState & FS_RESTORING) == 0;
}

void TsSkinProvider::AC_WMNCActivate(TMessage& message) {
  // The restore animation owns the window: nothing at all.
  if ((FFormState & FS_ANIMRESTORING) != 0) return;
  SkinLayerRoutines().ClearGlowEffects(false);
  const bool active = message.WParam != 0;
  if (ComponentState().Contains(csDestroying) || !FDrawNonClientArea ||
      !Form->HandleAllocated()) {
    CallPrevious(message);
    return;
  }
  HWND wnd = Form->Handle();
  if (Form->Showing() && HeaderHasStates())
    ForEachChildControl(Form, 0, &ActivationSetChildUpdating);
  if (SystemMenu == nullptr) PrepareForm();
  SetFormState(FFormState | FS_ACTIVATING);
  const bool changed = active != FormActive;
  if ((FFormState & FS_BLENDMOVING) == 0) FormActive = active || HasOpenPopup();
  if (!active && ShowAction == saMaximize) {
    ShowAction = saIgnore;
  } else if (active && ShowAction == saMaximize) {
    if (BorderForm == nullptr) FCommonData->FUpdating = true;
  } else {
    if (changed && LookFollowsActivation()) FCommonData->BGChanged = true;
    FCommonData->FUpdating = false;
  }
  if (Form->Showing() && ::IsWindowVisible(wnd)) {
    if (active != FormActive) FCommonData->BGChanged = true;
    if (!fAnimating && (FFormState & FS_BLENDMOVING) == 0 && BorderForm == nullptr &&
        Application != nullptr && Application->MainForm() != Form)
      RgnChanged = true;
    // The system paints its own caption while it activates: a cover shows the image meanwhile.
    if (fAnimating) {
      if (RTInit) SetWindowRedraw(wnd, 0);
    } else if (!Form->FormState().Contains(fsShowing) && !Form->OnPaint) {
      ShowCaptForm();
    }
    CallPrevious(message);
    if (!fAnimating) {
      ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE | RDW_UPDATENOW | RDW_FRAME);
      HideCaptForm();
    } else if (RTInit) {
      SetWindowRedraw(wnd, 1);
    }
    if (RTInit) ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE | RDW_ALLCHILDREN);
  } else {
    CallPrevious(message);
  }
  if ((::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0)
    ::SendMessageW(wnd, WM_NCPAINT, 0, 0);
  if (Form->ControlState().Contains(csCreating)) {
    SetFormState(FFormState & ~FS_ACTIVATING);
    return;
  }
  if (Form->BorderStyle() != bsNone && (FFormState & FS_BLENDMOVING) == 0 &&
      active != FormActive) {
    FormActive = active || HasOpenPopup();
    FLinesCount = -1;
  }
  SetFormState(FFormState & ~FS_ACTIVATING);
  RECT r{};
  ::GetWindowRect(wnd, &r);
  if (r.right - r.left == Form->Width() || r.bottom - r.top == Form->Height()) {
    ::SendMessageW(wnd, WM_NCPAINT, 0, 0);
    if (Adapter == nullptr && FCommonData->Skinned()) CreateAdapter();
  }
}

void TsSkinProvider::AC_WMActivate(TMessage& message) {
  CallPrevious(message);
  if (!Form->Showing() || Form->FormState().Contains(fsCreating)) return;
  FLinesCount = -1;
  if (LOWORD(message.WParam) == WA_ACTIVE) {
    if (SystemMenu != nullptr) SystemMenu->UpdateItems(false);
    if (!FDrawNonClientArea) FCommonData->FUpdating = false;
    if (Form->BorderStyle() == bsNone) NotifyChildrenParentUpdated(Form);
  }
  if (HeaderHasStates()) NotifyChildrenParentUpdated(Form);
}
