// The skin provider following its form's activation: the active or inactive frame, kept active
// while a pop-up of the form is open, and what activation tells the children and the menus.
#include "skin/engine/commondata.h"
#include "skin/engine/layeredwindows.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/composition.h"
#include "skin/windows/mdiform_win.h"
#include "skin/windows/minimizeanim_win.h"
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

// A form other than the main one, with the main form shown on the task bar and minimized: its
// redraw is not held while it activates.
bool HiddenBehindMinimizedMainForm(const TCustomForm* form) {
  if (Application == nullptr || !Application->MainFormOnTaskBar()) return false;
  TCustomForm* mainForm = Application->MainForm();
  return mainForm != nullptr && mainForm != form && mainForm->HandleAllocated() &&
         ::IsIconic(mainForm->Handle());
}

// Whether a running form timer lets the border window follow: none, or a minimize animation
// of more than one step.
bool MinimizeTimerLetsBorderFollow(const TacThreadedTimer* timer) {
  if (timer == nullptr) return true;
  const auto* minimize = dynamic_cast<const TacMinTimer*>(timer);
  return minimize != nullptr && minimize->StepCount > 1;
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
    SkinLayerRoutines().PurgeClosedProviders();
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
  if (Form->Showing() && ::IsWindowVisible(wnd))
    ActivateVisibleFrame(message, active);
  else
    CallPrevious(message);
  if (Form->FormStyle() == fsMDIChild && ::IsWindowVisible(wnd) &&
      Form->FormState().Contains(fsCreatedMDIChild) && Form->FormState().Contains(fsShowing) &&
      MDIParentProvider != nullptr) {
    auto* parent = dynamic_cast<TsSkinProvider*>(MDIParentProvider);
    if (parent != nullptr && parent->MDIForm != nullptr) {
      parent->FCommonData->BGChanged = true;
      parent->FLinesCount = -1;
      parent->MDIForm->UpdateMDIIconItem();
      DeliverWindowMessage(parent->Form->Handle(), WM_NCPAINT, 0, 0);
      if (parent->Form->ClientHandle() != nullptr)
        DeliverWindowMessage(parent->Form->ClientHandle(), WM_NCPAINT, 0, 0);
    }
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
  const bool timerRuns = FormTimer != nullptr && FormTimer->Enabled();
  if (!timerRuns && (r.right - r.left == Form->Width() || r.bottom - r.top == Form->Height())) {
    ::SendMessageW(wnd, WM_NCPAINT, 0, 0);
    if (BorderForm != nullptr) {
      if (Form->WindowState() == wsMaximized) {
        // Native maximized borders take the border window away; the form's own region returns.
        UpdateBorderForm(true);
        if (BorderForm == nullptr) ApplyWindowRegion(false, false);
      } else if (Form->WindowState() == wsNormal && MinimizeTimerLetsBorderFollow(FormTimer.get())) {
        BorderForm->UpdateExBordersPos(true, 255);
      }
    }
    InitMenuLine();
    if (Adapter == nullptr && FCommonData->Skinned()) CreateAdapter();
  }
  // Dialogs closed since the last activation leave their automatic providers behind.
  SkinLayerRoutines().PurgeClosedProviders();
}

// Activation of a shown form: the system paints its own caption meanwhile, so the frame is
// held (composition on) or covered (off) and the skinned image put back afterwards.
void TsSkinProvider::ActivateVisibleFrame(TMessage& message, bool active) {
  HWND wnd = Form->Handle();
  if (active != FormActive) FCommonData->BGChanged = true;
  const TacFrameInputs in = FrameInputs();
  const bool menuLine = HasMenuLine(in);
  const bool coverable = (BorderForm == nullptr || menuLine) && !Form->OnPaint;
  if (CompositionEnabled()) {
    const bool hold = BorderForm == nullptr && !InAero && !HiddenBehindMinimizedMainForm(Form);
    if (BorderForm != nullptr && FCommonData->FCacheBmp != nullptr &&
        MenuLinesCount(in, FLinesCount) > 0) {
      if (BorderForm->AForm == nullptr) BorderForm->CreateNewForm();
      if (BorderForm->AForm != nullptr) {
        HWND border = BorderForm->AForm->Handle();
        ::SetWindowRgn(border, BorderForm->MakeRgn(0, 0), FALSE);
        const Byte alpha = Form->AlphaBlend() ? static_cast<Byte>(Form->AlphaBlendValue()) : 255;
        UpdateLayeredWindowBitmap(border, FCommonData->FCacheBmp.get(), alpha, nullptr);
        // Kept just behind its form.
        ::SetWindowPos(border, wnd, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW | SWP_NOACTIVATE |
                           SWP_NOOWNERZORDER | SWP_NOSENDCHANGING);
      }
    } else if (hold) {
      ProcessMessage(WM_SETREDRAW, 0, 0);
    }
    if (!fAnimating && coverable) ShowCaptForm();
    CallPrevious(message);
    if (hold) {
      ProcessMessage(WM_SETREDRAW, 1, 0);
      ::RedrawWindow(wnd, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_NOERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    if (!fAnimating) {
      ::SendMessageW(wnd, WM_NCPAINT, 0, 0);
      HideCaptForm();
    }
    return;
  }
  if (fAnimating) {
    if (RTInit) SetWindowRedraw(wnd, 0);
  } else if (!Form->FormState().Contains(fsShowing) && coverable) {
    ShowCaptForm();
  }
  if (!fAnimating && (FFormState & FS_BLENDMOVING) == 0) {
    if (BorderForm != nullptr)
      ApplyWindowRegion(false, false);
    else if (Application != nullptr && Application->MainForm() != Form)
      RgnChanged = true;
  }
  CallPrevious(message);
  if (!fAnimating) {
    if (BorderForm == nullptr || menuLine) {
      ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE | RDW_UPDATENOW | RDW_FRAME);
      HideCaptForm();
    }
  } else if (RTInit) {
    SetWindowRedraw(wnd, 1);
  }
  if (RTInit) ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE | RDW_ALLCHILDREN);
}

void TsSkinProvider::AC_WMActivate(TMessage& message) {
  CallPrevious(message);
  if (Form->Showing()) {
    if (ListSW == nullptr) UpdateFormScrolls();
    if (!Form->FormState().Contains(fsCreating)) {
      FLinesCount = -1;
      if (LOWORD(message.WParam) == WA_ACTIVE) {
        // The active form's menus are the ones the skinned pop-ups serve.
        TsSkinManager* manager = FCommonData->ReadSkinManager();
        if (manager == nullptr || !manager->ComponentState().Contains(csDesigning))
          InitMenuItems(FCommonData->Skinned());
        if (SystemMenu != nullptr) SystemMenu->UpdateItems(false);
        if (!FDrawNonClientArea) FCommonData->FUpdating = false;
        if (Form->BorderStyle() == bsNone) NotifyChildrenParentUpdated(Form);
      }
      if (HeaderHasStates()) NotifyChildrenParentUpdated(Form);
    }
  }
  UpdateGluedForms();
}
