// The pop-up controller, its per-form handlers and the reveal.
#include "skin/windows/popupcontroller_win.h"

#include "skin/engine/animtimer.h"
#include "skin/engine/commondata.h"
#include "skin/engine/formhide.h"
#include "skin/engine/formrender.h"
#include "skin/engine/layeredwindows.h"
#include "skin/engine/sectionregions_win.h"
#include "skin/engine/seam.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/composition.h"
#include "skin/graphics/pixelops.h"
#include "skin/graphics/system_win.h"
#include "skin/windows/formprovider_win.h"
#include "skin/windows/popupgeometry.h"
#include "ui/application.h"

namespace {

constexpr UINT PopupShowFlags = 0x65B;  // no size, move, redraw, activation, owner order; show
// Used where the form is put just behind the glow window after the reveal.
constexpr UINT PopupBehindFlags = 0x61B;
constexpr UINT PopupAnimFlags = 0x718;

// Clears the shared open drop-down pointer only while it still names this form, so a pop-up opened
// since keeps its entry.
void ForgetOpenDropDown(TCustomForm* form) {
  if (OpenDropDownForm == form) OpenDropDownForm = nullptr;
}

// Needs a default skin manager that is active and whose effects allow animation; with no manager
// the answer is false.
bool AnimationAllowed() {
  TsSkinManager* manager = TsSkinManager::DefaultManager();
  return manager != nullptr && manager->Active() && manager->Effects()->AllowAnimation;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The handler of one pop-up form

TacFormHandler::TacFormHandler(TsPopupController* controller, TForm* form, TWinControl* control)
    : Controller(controller) {
  Attach(form, control);
}

// Detach disables the timer before the timer itself is freed.
TacFormHandler::~TacFormHandler() {
  Detach();
  CheckTimer.reset();
}

// Resets Closed, hooks the form's window procedure and, when a control is given, the control's as
// well. ParentForm comes from that control, so a pop-up opened at a point has none. Initialized
// tells Detach that there is something to undo.
void TacFormHandler::Attach(TForm* form, TWinControl* control) {
  Closed = false;
  PopupForm = form;
  PopupCtrl = control;
  FFormHook = std::make_unique<TWindowProcHook>(form, TWndMethod(this, &TacFormHandler::NewFormProc));
  SkinDataFollowsWindowProc(form);
  if (control != nullptr) {
    FCtrlHook =
        std::make_unique<TWindowProcHook>(control, TWndMethod(this, &TacFormHandler::NewCtrlProc));
    ParentForm = GetParentForm(control);
  } else {
    ParentForm = nullptr;
  }
  Initialized = true;
}

// The pointer is dropped after the kill, so a second call does nothing.
void TacFormHandler::KillShadowForm() {
  if (ShadowForm == nullptr) return;
  ShadowForm->KillShadow();
  ShadowForm = nullptr;
}

// The skin's window handler is unhooked and the shadow killed only while the form is not being
// destroyed. The hooks, the restored events and the drop-down entry are handled in both cases.
// Once Initialized is false, a second call returns at once.
void TacFormHandler::Detach() {
  if (!Initialized) return;
  TForm* form = PopupForm;
  if (form != nullptr && !form->ComponentState().Contains(csDestroying)) {
    if (form->HandleAllocated()) {
      TacHandlerBase* handler = reinterpret_cast<TacHandlerBase*>(::SendMessageW(
          form->Handle(), SM_SKINCMD, SkinCommandWParam(SKINCMD_GETHANDLER), 0));
      if (handler != nullptr) SkinLayerRoutines().UnhookWindowHandler(form->Handle(), false, handler);
    }
    KillShadowForm();
  }
  FFormHook.reset();
  FCtrlHook.reset();
  if (form != nullptr) {
    SkinDataFollowsWindowProc(form);
    // The form's own handlers come back; an event still pointing here is cleared, so that a
    // freed controller is never called.
    form->OnDeactivate = OldOnDeactivate;
    const TCloseEvent formClose(Controller, &TsPopupController::FormClose);
    if (OldOnClose)
      form->OnClose = OldOnClose;
    else if (form->OnClose == formClose)
      form->OnClose = nullptr;
    ForgetOpenDropDown(form);
  }
  // The timer is only disabled here; it is freed with the handler.
  if (CheckTimer) CheckTimer->SetEnabled(false);
  PopupForm = nullptr;
  PopupCtrl = nullptr;
  Initialized = false;
}

// The timer stops first, even when the close is then refused. Nothing happens when the pop-up is
// already closed, closing is forbidden, there is no form, or CloseQuery refuses. The form's own
// OnClose can still veto with caNone, which clears Closed so that a later close can go through.
void TacFormHandler::ClosePopup(bool doHide) {
  if (CheckTimer) CheckTimer->SetEnabled(false);
  if (Closed || ClosingForbidden || PopupForm == nullptr || !PopupForm->CloseQuery()) return;
  Closed = true;
  // caHide is the action when the form has no OnClose of its own.
  TCloseAction action = caHide;
  if (OldOnClose) OldOnClose(PopupForm, action);
  if (action == caNone) {
    Closed = false;
    return;
  }
  // The owner control is told that the pop-up closed, with the form passed in lParam.
  if (PopupCtrl != nullptr)
    PopupCtrl->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_POPUPCLOSED),
                       reinterpret_cast<LPARAM>(PopupForm));
  // doHide is false when FormClose calls this from the form's own OnClose.
  if (doHide && PopupForm != nullptr) {
    if (action == caHide) {
      PopupForm->Hide();
      ForgetOpenDropDown(PopupForm);
    } else if (action == caFree) {
      ForgetOpenDropDown(PopupForm);
      PopupForm->Release();
    }
  }
  // With the application inactive, the parent form is sent WM_NCACTIVATE with FALSE, so its frame
  // is drawn as inactive.
  if (!Application->Active() && ParentForm != nullptr && ParentForm->HandleAllocated())
    ::SendMessageW(ParentForm->Handle(), WM_NCACTIVATE, 0, 0);
}

void TacFormHandler::NewFormProc(TMessage& message) {
  switch (message.Msg) {
    case WM_DESTROY:
      // The previous procedure runs before Detach, because Detach releases this very hook.
      FFormHook->CallPrevious(message);
      ForgetOpenDropDown(PopupForm);
      Detach();
      return;
    case WM_MOUSEACTIVATE:
      FFormHook->CallPrevious(message);
      // MA_NOACTIVATE overrides whatever the previous procedure answered, so clicks on the pop-up
      // do not activate it.
      message.Result = MA_NOACTIVATE;
      return;
    case WM_WINDOWPOSCHANGING: {
      FFormHook->CallPrevious(message);
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(message.LParam);
      // Another window brought to the front over the pop-up closes it.
      if (pos != nullptr && pos->flags == (SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE) &&
          PopupForm != nullptr && pos->hwnd != PopupForm->Handle())
        ClosePopup(true);
      return;
    }
    case CM_VISIBLECHANGED:
    case CM_SHOWINGCHANGED:
      if (PopupForm == nullptr) return;
      // A WParam of 1 rebuilds the window region before the previous procedure runs; 0 forgets the
      // form as the open drop-down.
      if (message.WParam == 1) UpdateRegion(PopupForm->Handle());
      if (message.WParam == 0) ForgetOpenDropDown(PopupForm);
      FFormHook->CallPrevious(message);
      return;
    default:
      break;
  }
  // When the skin is removed, the command is passed on first and the handler then lets go of the
  // form.
  if (message.Msg == SM_SKINCMD && HIWORD(message.WParam) == SKINCMD_SKINREMOVED) {
    FFormHook->CallPrevious(message);
    Detach();
    return;
  }
  FFormHook->CallPrevious(message);
}

void TacFormHandler::NewCtrlProc(TMessage& message) {
  switch (message.Msg) {
    case WM_DESTROY:
      // The shadow is killed before the control's previous procedure handles the destruction, and
      // the handler detaches afterwards.
      KillShadowForm();
      FCtrlHook->CallPrevious(message);
      Detach();
      return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case CM_CANCELMODE:
    case CM_FOCUSCHANGED:
      // The click that closes the pop-up is not the control's.
      if (!Closed && PopupForm != nullptr) {
        ClosePopup(true);
        return;
      }
      break;
    case WM_MOUSEWHEEL:
      // The wheel goes to the pop-up form's default handler instead of the control.
      if (PopupForm != nullptr) {
        static_cast<TControl*>(PopupForm)->DefaultHandler(message);
        return;
      }
      break;
    default:
      break;
  }
  FCtrlHook->CallPrevious(message);
}

// Polls each timer tick. An inactive application closes the pop-up at once. Otherwise the pop-up
// stays while nothing holds the capture, while the capture is the one saved at opening, while
// IsWindowOrAncestor ties it to the form or the owner control, or while another registered pop-up
// was opened from this one. Any other capture closes it.
void TacFormHandler::CheckTimerTick(TObject*) {
  if (PopupForm == nullptr) return;
  if (!Application->Active()) {
    ClosePopup(true);
    return;
  }
  const HWND capture = ::GetCapture();
  const bool stays =
      capture == nullptr || capture == CaptureHandle ||
      IsWindowOrAncestor(capture, PopupForm->Handle()) ||
      (PopupCtrl != nullptr && PopupCtrl->HandleAllocated() &&
       IsWindowOrAncestor(capture, PopupCtrl->Handle())) ||
      Controller->HasChild(PopupForm);
  if (!stays) ClosePopup(true);
}

// Takes the first windowed child aligned alClient, in control order, and caches it in ClientCtrl.
// The cache is cleared first, so when nothing matches it holds nullptr.
TWinControl* TacFormHandler::FindClientCtrl() {
  ClientCtrl = nullptr;
  if (PopupForm == nullptr) return nullptr;
  for (int i = 0; i < PopupForm->ControlCount(); ++i) {
    auto* control = dynamic_cast<TWinControl*>(PopupForm->Controls(i));
    if (control != nullptr && control->Align() == alClient) {
      ClientCtrl = control;
      break;
    }
  }
  return ClientCtrl;
}

namespace {
// Asks the client for its skin data through SM_SKINCMD and returns the data only when it is
// skinned. A client without a window handle is never asked.
TsCommonData* SkinnedClientData(TWinControl* client) {
  if (client == nullptr || !client->HandleAllocated()) return nullptr;
  auto* data = reinterpret_cast<TsCommonData*>(::SendMessageW(
      client->Handle(), SM_SKINCMD, SkinCommandWParam(SKINCMD_GETSKINDATA), 0));
  return data != nullptr && data->Skinned(false) ? data : nullptr;
}
}  // namespace

// Cuts the pop-up's window to the skin section's shape at the client control's size. A form
// without a skinned client keeps its current region. FALSE tells Windows not to redraw now.
void TacFormHandler::UpdateRegion(HWND wnd) {
  TWinControl* client = FindClientCtrl();
  TsCommonData* data = SkinnedClientData(client);
  if (data == nullptr) return;
  ::SetWindowRgn(wnd,
                 CreateSectionRegion(data->SkinIndex, {client->Width(), client->Height()},
                                     data->ReadSkinManager()),
                 FALSE);
}

// Corners are cleared only when the bitmap has exactly the client's size, because the section's
// corners are placed by that size.
void TacFormHandler::ClearClientCorners(TBitmap& bitmap) {
  TWinControl* client = FindClientCtrl();
  TsCommonData* data = SkinnedClientData(client);
  if (data == nullptr || bitmap.Width() != client->Width() || bitmap.Height() != client->Height())
    return;
  ClearSectionCorners(data->SkinIndex, bitmap, data->ReadSkinManager());
}

// ---------------------------------------------------------------------------------------------
// The controller

TsPopupController::TsPopupController(TComponent* owner) : TComponent(owner) {}

// Clearing the list destroys every handler, and each handler detaches from its form.
TsPopupController::~TsPopupController() { FormHandlers.clear(); }

TacFormHandler* TsPopupController::HandlerOf(TCustomForm* form) const {
  const int index = GetFormIndex(form);
  return index >= 0 ? FormHandlers[static_cast<std::size_t>(index)].get() : nullptr;
}

// Linear search. Handlers whose form is gone are skipped, so nullptr never matches; the result is
// -1 when the form is not registered.
int TsPopupController::GetFormIndex(TCustomForm* form) const {
  for (std::size_t i = 0; i < FormHandlers.size(); ++i)
    if (FormHandlers[i]->PopupForm != nullptr && FormHandlers[i]->PopupForm == form)
      return static_cast<int>(i);
  return -1;
}

// A form that is already registered keeps its handler and its saved events. Either way the handler
// is reopened by clearing Closed, and the index in FormHandlers is returned.
int TsPopupController::RegisterForm(TForm* form, TWinControl* control) {
  int index = GetFormIndex(form);
  if (index < 0) {
    FormHandlers.push_back(std::make_unique<TacFormHandler>(this, form, control));
    index = static_cast<int>(FormHandlers.size()) - 1;
    TacFormHandler& handler = *FormHandlers.back();
    // The form's own handlers are kept and given back when the handler lets go of it.
    handler.OldOnDeactivate = form->OnDeactivate;
    form->OnDeactivate = TNotifyEvent(this, &TsPopupController::FormDeactivate);
    // An empty OnClose leaves OldOnClose empty, and ClosePopup then falls back to caHide.
    if (form->OnClose && !handler.OldOnClose) handler.OldOnClose = form->OnClose;
    form->OnClose = TCloseEvent(this, &TsPopupController::FormClose);
  }
  FormHandlers[static_cast<std::size_t>(index)]->Closed = false;
  return index;
}

// Calls the form's kept OnDeactivate and then closes the form. That close reaches FormClose and so
// ClosePopup.
void TsPopupController::FormDeactivate(TObject* sender) {
  auto* form = dynamic_cast<TCustomForm*>(sender);
  if (form == nullptr) return;
  if (TacFormHandler* handler = HandlerOf(form)) handler->OldOnDeactivate(sender);
  form->Close();
}

// Runs as the form's OnClose, so doHide is false and the form's own close does the hiding.
void TsPopupController::FormClose(TObject* sender, TCloseAction&) {
  if (TacFormHandler* handler = HandlerOf(dynamic_cast<TCustomForm*>(sender)))
    handler->ClosePopup(false);
}

// SkipOpen suppresses one opening and is reset on every call, whether or not the form opened.
void TsPopupController::ShowForm(TForm* form, TWinControl* ownerControl, std::uint16_t animTime,
                                 std::int32_t left, std::int32_t top) {
  if (form != nullptr && ownerControl != nullptr && !SkipOpen)
    ShowAt(form, ownerControl, animTime, {left, top}, false);
  SkipOpen = false;
}

void TsPopupController::ShowFormPos(TForm* form, TPoint leftTop, std::uint16_t animTime) {
  if (form != nullptr && !SkipOpen) ShowAt(form, nullptr, animTime, leftTop, true);
  SkipOpen = false;
}

// Opening at a point always animates. Opening under a control needs both the skin manager's
// permission and the provider's flag. The provider's flag is switched off while the form is
// reshaped.
void TsPopupController::ShowAt(TForm* form, TWinControl* ownerControl, std::uint16_t animTime,
                               TPoint requested, bool atPoint) {
  TacProviderBase* provider = FindFormProvider(form);
  bool animate = atPoint || AnimationAllowed();
  const bool providerAnimation = provider != nullptr && provider->FAllowAnimation;
  if (provider != nullptr) {
    if (!atPoint) animate = animate && provider->FAllowAnimation;
    provider->FAllowAnimation = false;
  }
  form->SetVisible(false);
  // This alpha becomes the blend value the form returns to after the reveal.
  const Byte alpha = form->AlphaBlend() ? Byte(form->AlphaBlendValue()) : 255;
  form->SetBorderStyle(bsNone);

  TacFormHandler& handler = *FormHandlers[static_cast<std::size_t>(RegisterForm(form, ownerControl))];
  // The shadow and the timer are made once per handler and reused on later openings; the timer is
  // re-enabled each time.
  if (handler.ShadowForm == nullptr) handler.ShadowForm = CreateShadowForm(form, false);
  // The capture held at opening is remembered, so CheckTimerTick does not close the pop-up because
  // of it.
  handler.CaptureHandle = ::GetCapture();
  if (!handler.CheckTimer) {
    handler.CheckTimer = std::make_unique<TacThreadedTimer>(nullptr);
    handler.CheckTimer->SetInterval(100);
    handler.CheckTimer->SetOnTimer(TNotifyEvent(&handler, &TacFormHandler::CheckTimerTick));
  }
  handler.CheckTimer->SetEnabled(true);

  const HWND wnd = form->Handle();
  ::SetWindowLongPtrW(wnd, GWL_STYLE,
                      ::GetWindowLongPtrW(wnd, GWL_STYLE) | WS_POPUP | WS_CLIPSIBLINGS);
  ::SetWindowLongPtrW(wnd, GWL_EXSTYLE, ::GetWindowLongPtrW(wnd, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
  SetWindowLayered(wnd, true, 1);
  if (TsSkinManager* manager = TsSkinManager::DefaultManager()) manager->UpdateScale(form, 100);

  TRect anchor;
  // Under a control, the anchor is the control's screen rectangle and left/top go on as the
  // requested point. At a point, the anchor shrinks to that point and requested becomes -1,-1.
  if (ownerControl != nullptr) {
    RECT r{};
    ::GetWindowRect(ownerControl->Handle(), &r);
    anchor = {r.left, r.top, r.right, r.bottom};
  } else {
    anchor = {requested.X, requested.Y, requested.X, requested.Y};
    requested = {-1, -1};
  }
  const TPopupPlacement placement =
      PlacePopup(anchor, GetWorkAreaAtPoint(anchor), {form->Width(), form->Height()},
                 {form->ClientWidth(), form->ClientHeight()}, requested, atPoint);
  // Only the placement's position is applied; the form keeps its own size. The direction is kept
  // for AnimShowPopup.
  form->SetBounds(placement.Bounds.Left, placement.Bounds.Top, form->Width(), form->Height());
  AnimDirection = placement.AnimDirection;

  // A pop-up from a stay-on-top form becomes stay-on-top too.
  if (auto* parent = dynamic_cast<TForm*>(handler.ParentForm);
      parent != nullptr && parent->FormStyle() == fsStayOnTop)
    form->SetFormStyle(fsStayOnTop);
  ::SetWindowPos(wnd, HWND_TOPMOST, 0, 0, 0, 0, PopupShowFlags);
  form->SetVisible(true);
  // ForgetOpenDropDown clears this entry when the form hides, closes or is destroyed.
  OpenDropDownForm = form;

  if (animate) {
    AnimShowPopup(form, animTime, alpha);
  } else {
    // Without animation, layering is turned off and the children are notified. A skinned provider
    // is shown through SetWindowPos with the show flags, any other form by ShowWindow without
    // activation. The shadow is then unlocked.
    SetWindowLayered(wnd, false, 1);
    NotifyChildrenParentUpdated(form);
    if (provider != nullptr && provider->FCommonData != nullptr &&
        provider->FCommonData->Skinned(false))
      ::SetWindowPos(wnd, HWND_TOPMOST, 0, 0, 0, 0, PopupShowFlags);
    else
      ::ShowWindow(wnd, SW_SHOWNOACTIVATE);
    if (handler.ShadowForm != nullptr) handler.ShadowForm->Locked = false;
  }
  // The provider's own setting comes back, whichever way the form opened.
  if (provider != nullptr) provider->FAllowAnimation = atPoint ? providerAnimation : animate;
  // The shadow follows the form's final position, unless it was destroyed in the meantime.
  if (handler.ShadowForm != nullptr && !handler.ShadowForm->FDestroyed)
    handler.ShadowForm->UpdateShadowPos();
}

// Plays the reveal in a separate glow window. The form is rendered once into an opaque 32-bit
// image. Each frame stretches that image into its Part of a cleared bitmap, pushes the result with
// the frame's alpha and reports the bounds to the form. If no image can be made, nothing is
// revealed.
void TsPopupController::AnimShowPopup(TForm* form, std::uint16_t time, Byte blendValue) {
  auto anim = std::make_unique<TacGlowForm>(nullptr);
  std::unique_ptr<TBitmap> img = NewBitmap32ForForm(*form);
  if (!img) return;
  TacFormHandler* handler = HandlerOf(form);
  const HWND wnd = form->Handle();
  {
    // FormAnimationRunning is held true while the frames are built and played.
    TScopedValue<bool> running(FormAnimationRunning, true);
    RenderControlToBitmap(*img, form, 0, 0, nullptr, false);
    const std::int32_t w = img->Width(), h = img->Height();
    SetAlphaInRect(PixelViewOf(*img), {0, 0, w, h}, 255, 0x1FFFFFFF);

    const Byte finalAlpha = form->AlphaBlend() ? Byte(form->AlphaBlendValue()) : 255;
    // The reveal is given the owner control's width; a pop-up opened at a point passes 0.
    const std::int32_t anchorWidth =
        handler != nullptr && handler->PopupCtrl != nullptr ? handler->PopupCtrl->Width() : 0;
    const std::vector<TRevealFrame> frames =
        RevealFrames(w, h, anchorWidth, AnimDirection, time, finalAlpha);

    RECT formRect{};
    ::GetWindowRect(wnd, &formRect);
    const HWND animWnd = anim->Handle();
    const LONG_PTR animStyle = ::GetWindowLongPtrW(animWnd, GWL_EXSTYLE);
    if (!(animStyle & WS_EX_LAYERED))
      ::SetWindowLongPtrW(animWnd, GWL_EXSTYLE, animStyle | WS_EX_LAYERED);
    // The glow window starts fully transparent, or at the final alpha when there are no frames, so
    // an empty frame list still shows the image.
    PutLayeredFrame(animWnd, *img, frames.empty() ? finalAlpha : 0);
    anim->SetBounds(formRect.left, formRect.top, w, h);
    ::SetWindowPos(animWnd, HWND_TOPMOST, formRect.left, formRect.top, w, h, PopupAnimFlags);
    // Corners are cleared after the first put, so they are missing from every stretched frame and
    // from the final image.
    if (handler != nullptr) handler->ClearClientCorners(*img);
    ::ShowWindow(animWnd, SW_SHOWNOACTIVATE);

    // One bitmap, cleared to transparent once, is reused for all frames. COLORONCOLOR drops rows
    // and columns when stretching instead of blending them.
    std::unique_ptr<TBitmap> frame = NewDibBitmap32(w, h);
    if (frame) {
      FillRectArgb(PixelViewOf(*frame), {0, 0, w, h}, 0, 0);
      const HDC frameDC = frame->Canvas()->Handle();
      ::SetStretchBltMode(frameDC, COLORONCOLOR);
      for (const TRevealFrame& f : frames) {
        const TRect& part = f.Part;
        ::StretchBlt(frameDC, part.Left, part.Top, part.Right - part.Left, part.Bottom - part.Top,
                     img->Canvas()->Handle(), 0, 0, w, h, SRCCOPY);
        // The tick is read before the frame is pushed, so the wait counts from the start of each
        // frame.
        const std::uint32_t tick = ::GetTickCount();
        PutLayeredFrame(animWnd, *frame, f.Alpha);
        TacPopupBounds bounds{form->Left() + part.Left, form->Top() + part.Top,
                              part.Right - part.Left, part.Bottom - part.Top, f.Alpha};
        // The form gets each frame's screen bounds and alpha: its own position plus the part's
        // offset.
        SendSkinCommand(wnd, SKINCMD_POPUPBOUNDS, reinterpret_cast<LPARAM>(&bounds));
        WaitUntilTick(tick, 12);
      }
    }
    ::SetWindowPos(animWnd, nullptr, formRect.left, formRect.top, w, h,
                   PopupAnimFlags | SWP_NOZORDER);
    // The glow window returns to the form's full rectangle with the whole image at the final alpha
    // before the form appears beneath it.
    PutLayeredFrame(animWnd, *img, finalAlpha);

    // The form becomes layered with the blend value read in ShowAt, and is then placed just behind
    // the glow window.
    SetWindowLayered(wnd, true, blendValue);
    form->SetVisible(true);
    ::SetWindowPos(wnd, animWnd, 0, 0, 0, 0, PopupBehindFlags);
  }
  ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  img.reset();
  // After the form has redrawn and the snapshot is freed, there is a pause when composition is on.
  // The glow window then goes behind the form and is released when anim leaves scope.
  if (CompositionEnabled()) ::Sleep(24);
  ::SetWindowPos(anim->Handle(), wnd, 0, 0, 0, 0, PopupBehindFlags);
}

void TsPopupController::KillAllForms(TForm* exceptChild) {
  // exceptChild spares the form found through its owner.
  TCustomForm* exceptForm =
      exceptChild != nullptr ? GetOwnerForm(exceptChild->Owner()) : nullptr;
  // Closing may free handlers (a form freed by its action), so the forms are gathered first.
  std::vector<TForm*> forms;
  for (const auto& handler : FormHandlers)
    if (handler->PopupForm != nullptr && handler->PopupForm != exceptForm)
      forms.push_back(handler->PopupForm);
  for (TForm* form : forms)
    if (GetFormIndex(form) >= 0) form->Close();
  if (PopupCount(nullptr) == 0) FormHandlers.clear();
}

// Counts registered forms that have a visible window, skipping exceptForm; with nullptr, no form
// is skipped.
int TsPopupController::PopupCount(TCustomForm* exceptForm) const {
  int count = 0;
  for (const auto& handler : FormHandlers)
    if (handler->PopupForm != nullptr && handler->PopupForm != exceptForm &&
        handler->PopupForm->HandleAllocated() && ::IsWindowVisible(handler->PopupForm->Handle()))
      ++count;
  return count;
}

// Uses the same visibility test, but counts only pop-ups whose ParentForm equals exceptForm.
// nullptr matches pop-ups opened without an owner control.
int TsPopupController::PopuChildCount(TCustomForm* exceptForm) const {
  int count = 0;
  for (const auto& handler : FormHandlers)
    if (handler->PopupForm != nullptr && handler->PopupForm->HandleAllocated() &&
        ::IsWindowVisible(handler->PopupForm->Handle()) && handler->ParentForm == exceptForm)
      ++count;
  return count;
}

// True when another registered pop-up was opened from a control on parent. CheckTimerTick uses
// this to keep a pop-up open while one of its own pop-ups is open.
bool TsPopupController::HasChild(TCustomForm* parent) const {
  for (const auto& handler : FormHandlers)
    if (handler->PopupForm != parent && handler->PopupCtrl != nullptr &&
        GetParentForm(handler->PopupCtrl) == parent)
      return true;
  return false;
}

// ClosePopup does nothing for these handlers until ClosingAllow clears the flag.
void TsPopupController::ClosingForbide(TCustomForm* form) {
  for (const auto& handler : FormHandlers)
    if (handler->PopupForm == form) handler->ClosingForbidden = true;
}

void TsPopupController::ClosingAllow(TCustomForm* form) {
  for (const auto& handler : FormHandlers)
    if (handler->PopupForm == form) handler->ClosingForbidden = false;
}

void StartPopupControllerUnit() { StartPopupShadowTemplate(); }

// The shared controller, and with it every handler, is freed before the shadow template stops.
void StopPopupControllerUnit() {
  PopupController.reset();
  StopPopupShadowTemplate();
}
