// The skinned-form list, the form broadcasts and the freezing and release of skinned forms
// around a skin change, released with the skin-change animation when asked.
#include "skin/engine/skinforms.h"

#include <algorithm>

#include "skin/engine/commondata.h"
#include "skin/engine/glowform.h"
#include "skin/engine/layeredwindows.h"
#include "skin/engine/seam.h"
#include "skin/engine/skinchange.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/composition.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/forms.h"

namespace {

// Appended by AddSkinnedForm and compacted by RemoveSkinnedForm. Every reader here skips null
// entries.
std::vector<TCustomForm*> TheSkinnedForms;

// Form-state flags of a provider: an image of the form is being shown for the change, and the
// form is locked.
constexpr std::uint32_t FormStateCovered = 0x1000;
constexpr std::uint32_t FormStateLocked = 0x10000;

// BroadcastToForms passes over forms that are still loading or already being destroyed.
bool Busy(const TComponent* c) {
  return c->ComponentState().Contains(csLoading) || c->ComponentState().Contains(csDestroying);
}

// The message is sent synchronously to the form's window and then to its child controls. For an
// MDI parent with a client window, it is also sent to that client window.
void SendToForm(TCustomForm* form, TMessage& message) {
  ::SendMessageW(form->Handle(), message.Msg, message.WParam, message.LParam);
  BroadcastToChildControls(form, message);
  if (form->FormStyle() == fsMDIForm && form->ClientHandle() != nullptr)
    ::SendMessageW(form->ClientHandle(), message.Msg, message.WParam, message.LParam);
}

// FreezeFormsForSkinChange does nothing while the manager is loading, reading from a stream or at
// design time.
bool ManagerIdle(TsSkinManager* manager) {
  const auto& state = manager->ComponentState();
  return !state.Contains(csLoading) && !state.Contains(csReading) && !state.Contains(csDesigning);
}

// Only the default manager, with its skin-changing animation active, raises the global flag.
// UnlockForms lowers it again for the default manager.
void StartFormAnimation(TsSkinManager* manager) {
  if (manager->IsDefault() && manager->AnimEffects()->SkinChanging->FActive) FormAnimationRunning = true;
}

// Visible as the form says: a locked window has lost its WS_VISIBLE style (WM_SETREDRAW 0) and
// must still be found to be released.
template <class TProc>
void ForEachProvider(TsSkinManager* manager, TProc proc) {
  // A copy of the list is walked, so a proc that adds or removes skinned forms does not disturb
  // the loop. Minimized forms, MDI children, parented forms and forms without a handle are
  // skipped.
  for (TCustomForm* form : std::vector<TCustomForm*>(TheSkinnedForms)) {
    if (form == nullptr || form->WindowState() == wsMinimized || form->FormStyle() == fsMDIChild ||
        form->Parent() != nullptr || !form->HandleAllocated() || !form->Visible())
      continue;
    // The form is skipped unless it has a provider with common data that reads this same manager.
    TacProviderBase* provider = ProviderOf(form);
    if (provider == nullptr || provider->FCommonData == nullptr ||
        provider->FCommonData->ReadSkinManager() != manager)
      continue;
    proc(provider);
  }
}

// The caption height of the last form maximized again after a skin change.
std::int32_t MaximizedCaptionHeight = 0;

// A maximized form with an extended border whose caption height changed is maximized again, so
// that its frame fits the new caption; the active window stays active.
void RemaximizeForNewCaption(TacProviderBase& provider) {
  TCustomForm& form = *provider.Form;
  // The caption height is taken with true as the argument and compared with the last height a form
  // was maximized again for.
  const std::int32_t caption = provider.CaptionHeight(true);
  if (provider.BorderForm == nullptr || provider.BorderForm->AForm == nullptr ||
      form.WindowState() != wsMaximized || caption == MaximizedCaptionHeight)
    return;
  // The height is stored globally before the form is maximized again. A later form whose new
  // caption height equals it is left as it is.
  MaximizedCaptionHeight = caption;
  // WS_VISIBLE is cleared around ShowWindow, so the form is maximized again without being shown in
  // between. The style is then put back directly.
  const HWND wnd = form.Handle();
  const HWND active = ::GetActiveWindow();
  ::SetWindowLongPtrW(wnd, GWL_STYLE, ::GetWindowLongPtrW(wnd, GWL_STYLE) & ~WS_VISIBLE);
  ::ShowWindow(wnd, SW_SHOWMAXIMIZED);
  ::SetWindowLongPtrW(wnd, GWL_STYLE, ::GetWindowLongPtrW(wnd, GWL_STYLE) | WS_VISIBLE);
  // ShowWindow may have activated the form, so the window that was active before is activated
  // again.
  if (active != nullptr && active != wnd) ::SetActiveWindow(active);
}

// With the skin-changing animation active, a form that draws its own frame fades in over FTime. It
// uses its own alpha, or 255 without alpha blending, in Aero mode for atAero. Any other form gets
// a zero-time change.
void ReleaseFormAnimated(TsSkinManager* manager, TacProviderBase& provider) {
  TCustomForm& form = *provider.Form;
  const TacFormAnimation& changing = *manager->AnimEffects()->SkinChanging;
  if (changing.FActive) {
    if (provider.FDrawNonClientArea)
      AnimateSkinChange(&form, changing.FTime,
                        form.AlphaBlend() ? static_cast<Byte>(form.AlphaBlendValue()) : 255,
                        changing.FMode == atAero);
    else
      AnimateSkinChange(&form, 0, 255, false);
  }
  // The covered and in-animation marks set by FreezeFormsForSkinChange are dropped before the
  // frame region is rebuilt.
  provider.FFormState &= ~FormStateCovered;
  RemaximizeForNewCaption(provider);
  provider.FInAnimation = false;
  const HWND wnd = form.Handle();
  if (provider.FDrawNonClientArea) {
    // Without composition the old window region is removed first. The region rects are then
    // rebuilt for the new skin and applied again.
    if (!CompositionEnabled()) ::SetWindowRgn(wnd, nullptr, FALSE);
    provider.BuildRegionRects();
    provider.ApplyWindowRegion(true, false);
  }
  ::RedrawWindow(wnd, nullptr, nullptr, 0x585);
  // The extended border window gets a fresh region and repositions its borders around the form.
  TacBorderFormBase* border = provider.BorderForm;
  if (provider.FDrawNonClientArea && border != nullptr && border->AForm != nullptr) {
    ::SetWindowRgn(border->AForm->Handle(), border->MakeRgn(0, 0), TRUE);
    border->UpdateExBordersPos(false, 255);
  }
}

}  // namespace

// The provider pointer is the form's answer to the get-provider skin command, read back as a
// pointer.
TacProviderBase* ProviderOf(TCustomForm* form) {
  if (form == nullptr) return nullptr;
  return reinterpret_cast<TacProviderBase*>(
      form->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_GETPROVIDER), 0));
}

// No duplicate check: a form added twice is listed twice.
void AddSkinnedForm(TCustomForm* form) { TheSkinnedForms.push_back(form); }

// The last entry takes the removed one's slot and the vacated tail is popped. For example,
// removing A from [A, B, C] gives [C, B, null] and then [C, B].
void RemoveSkinnedForm(TCustomForm* form) {
  for (TCustomForm*& entry : TheSkinnedForms)
    if (entry == form) {
      entry = TheSkinnedForms.back();
      TheSkinnedForms.back() = nullptr;
    }
  if (!TheSkinnedForms.empty() && TheSkinnedForms.back() == nullptr) TheSkinnedForms.pop_back();
}

const std::vector<TCustomForm*>& SkinnedForms() { return TheSkinnedForms; }

void ForEachSkinnedForm(TsSkinManager* manager, void (*proc)(TacProviderBase* provider, std::intptr_t value),
                        std::intptr_t value) {
  ForEachProvider(manager, [&](TacProviderBase* provider) { proc(provider, value); });
}

// Components are walked from the end, and an index past the current count is skipped when a
// handler freed some. Windows that are already skinned are left out here, because
// BroadcastToSkinnedForms reaches them.
void BroadcastToForms(TMessage& message) {
  if (Application != nullptr) {
    for (int i = Application->ComponentCount() - 1; i >= 0; --i) {
      if (i >= Application->ComponentCount()) continue;  // a handler freed some
      auto* form = dynamic_cast<TCustomForm*>(Application->Components(i));
      if (form == nullptr || form->FormStyle() == fsMDIChild || Busy(form)) continue;
      if (form->HandleAllocated() && IsWindowSkinned(form->Handle())) continue;
      SendToForm(form, message);
    }
  }
  BroadcastToSkinnedForms(message);
}

// A form being destroyed is skipped. The visible auto-skinned dialogs are reached only through
// their windows, not through child controls.
void BroadcastToSkinnedForms(TMessage& message) {
  for (TCustomForm* form : std::vector<TCustomForm*>(TheSkinnedForms))
    if (form != nullptr && !form->ComponentState().Contains(csDestroying)) SendToForm(form, message);
  for (HWND dialog : SkinLayerRoutines().VisibleSkinnedDialogs())
    ::SendMessageW(dialog, message.Msg, message.WParam, message.LParam);
}

// The program counts as minimized when its main form is minimized or the application window itself
// is iconic.
bool ApplicationMinimized() {
  if (Application == nullptr) return false;
  TCustomForm* main = Application->MainForm();
  if (main != nullptr && main->WindowState() == wsMinimized) return true;
  return ::IsIconic(Application->Handle()) != FALSE;
}

void FreezeFormsForSkinChange(TsSkinManager* manager) {
  if (ApplicationMinimized() || !ManagerIdle(manager)) return;
  // The flag's earlier value is kept, so it can be put back when no form ends up frozen.
  const bool wasRunning = FormAnimationRunning;
  StartFormAnimation(manager);
  TSkinLayerRoutines& layers = SkinLayerRoutines();
  bool frozen = false;
  ForEachProvider(manager, [&](TacProviderBase* provider) {
    if (provider->BorderForm != nullptr) {
      provider->FFormState |= FormStateCovered;
      // A new image replaces any earlier one. Without a MakeFormImage routine the form is only
      // marked covered.
      if (layers.MakeFormImage) provider->CoverBmp.reset(layers.MakeFormImage(provider, false));
    }
    provider->FInAnimation = true;
    frozen = true;
  });
  // Only a frozen form's animated release ends the skin change: without one nothing would clear
  // the flag, and every later paint without a device context would only validate.
  if (!frozen) FormAnimationRunning = wasRunning;
}

// Unlike freezing, locking does not check whether the manager is loading or designing. It goes to
// every form that ForEachProvider yields.
void LockForms(TsSkinManager* manager) {
  if (ApplicationMinimized()) return;
  StartFormAnimation(manager);
  ForEachProvider(manager, [](TacProviderBase* provider) {
    provider->FInAnimation = true;
    provider->FFormState |= FormStateLocked;
    // The border window shows the image of the form taken before the change, so that nothing
    // drawn half-way through the change reaches the screen.
    TacBorderFormBase* border = provider->BorderForm;
    if (border != nullptr && border->AForm != nullptr && border->AForm->HandleAllocated()) {
      TCustomForm& form = *provider->Form;
      const HWND wnd = border->AForm->Handle();
      if (provider->CoverBmp)
        UpdateLayeredWindowBitmap(wnd, provider->CoverBmp.get(),
                                  form.AlphaBlend() ? static_cast<Byte>(form.AlphaBlendValue()) : 255, nullptr);
      ::SetWindowRgn(wnd, border->MakeRgn(0, 0), FALSE);
    }
    // WM_SETREDRAW 0 stops the form from painting until UnlockForms sends 1.
    provider->Form->Perform(WM_SETREDRAW, 0, 0);
  });
}

// Two passes are made: every locked form has redraw turned back on before any locked form is
// released or animated.
void UnlockForms(TsSkinManager* manager, bool animate) {
  if (ApplicationMinimized()) return;
  if (manager->IsDefault()) FormAnimationRunning = false;
  ForEachProvider(manager, [](TacProviderBase* provider) {
    if (provider->FFormState & FormStateLocked) provider->Form->Perform(WM_SETREDRAW, 1, 0);
  });
  ForEachProvider(manager, [&](TacProviderBase* provider) {
    if (!(provider->FFormState & FormStateLocked) || provider->Form->WindowState() == wsMinimized) return;
    if (animate)
      ReleaseFormAnimated(manager, *provider);
    else {
      // Without animation, the covered mark is dropped and redraw is sent straight to the window,
      // bypassing the form's handler.
      provider->FFormState &= ~FormStateCovered;
      ::SendMessageW(provider->Form->Handle(), WM_SETREDRAW, 1, 0);
    }
    // Cleared after the release, so a later UnlockForms skips this form.
    provider->FFormState &= ~FormStateLocked;
  });
}

// The indices low..high are checked inclusive and clipped to the span. For example, with values
// {5, 7, 9}, low 1 and high 5, only indices 1 and 2 are compared.
bool IntegerInArray(std::span<const std::int32_t> values, std::int32_t value, std::uint8_t low, std::uint8_t high) {
  for (std::size_t i = low; i <= high && i < values.size(); ++i)
    if (values[i] == value) return true;
  return false;
}

TIcon* ExecutableSmallIcon() { return nullptr; }
TIcon* ExecutableLargeIcon() { return nullptr; }
