// TsPopupController: shows an ordinary form as a drop-down pop-up under an owner control or at a
// screen point, without taking activation, with a drop shadow, revealed by a short stretch and
// fade, and closed when the owner control is clicked, another window captures the mouse, the
// application loses activation or the form is deactivated. TacFormHandler holds the hooks on one
// pop-up form and its owner control, its close rules and its 100 ms check.
#pragma once

#include <memory>
#include <vector>

#include "base/component.h"
#include "skin/windows/popupshadow_win.h"
#include "ui/forms.h"

class TacThreadedTimer;
class TsPopupController;

// The pop-up form a controller shows now; nil when it is closed, hidden or destroyed.
inline TCustomForm* OpenDropDownForm = nullptr;

class TacFormHandler : public TObject {
  VELMORA_CLASS(TacFormHandler, TObject)

 public:
  TacFormHandler(TsPopupController* controller, TForm* form, TWinControl* control);
  ~TacFormHandler() override;
  TacFormHandler(const TacFormHandler&) = delete;
  TacFormHandler& operator=(const TacFormHandler&) = delete;

  // Runs the application's OnClose and hides or frees the form by its action; nothing while
  // closing is forbidden, after the showing closed, or when CloseQuery refuses.
  void ClosePopup(bool doHide);
  void Attach(TForm* form, TWinControl* control);
  // Gives back the hooks and the form's own OnClose and OnDeactivate.
  void Detach();
  void CheckTimerTick(TObject* sender);
  void UpdateRegion(HWND wnd);
  void ClearClientCorners(TBitmap& bitmap);

  TWinControl* ClientCtrl = nullptr;
  bool Initialized = false;
  bool ClosingForbidden = false;
  std::unique_ptr<TacThreadedTimer> CheckTimer;
  TsPopupController* Controller = nullptr;
  TCloseEvent OldOnClose;
  TNotifyEvent OldOnDeactivate;
  HWND CaptureHandle = nullptr;
  bool Closed = false;
  TForm* PopupForm = nullptr;
  TWinControl* PopupCtrl = nullptr;
  TCustomForm* ParentForm = nullptr;
  TacShadowForm* ShadowForm = nullptr;

 private:
  void NewFormProc(TMessage& message);
  void NewCtrlProc(TMessage& message);
  void KillShadowForm();
  TWinControl* FindClientCtrl();

  std::unique_ptr<TWindowProcHook> FFormHook;
  std::unique_ptr<TWindowProcHook> FCtrlHook;
};

class TsPopupController : public TComponent {
  VELMORA_CLASS(TsPopupController, TComponent)

 public:
  explicit TsPopupController(TComponent* owner);
  ~TsPopupController() override;

  // Under the owner control (left and top -1), else at (left, top).
  void ShowForm(TForm* form, TWinControl* ownerControl, std::uint16_t animTime = 0,
                std::int32_t left = -1, std::int32_t top = -1);
  void ShowFormPos(TForm* form, TPoint leftTop, std::uint16_t animTime = 0);
  void AnimShowPopup(TForm* form, std::uint16_t time, Byte blendValue);
  // Closes every pop-up but the owner form of exceptChild's owner; frees the handlers when none
  // stays visible.
  void KillAllForms(TForm* exceptChild);
  int PopupCount(TCustomForm* exceptForm) const;
  int PopuChildCount(TCustomForm* exceptForm) const;
  bool HasChild(TCustomForm* parent) const;
  int GetFormIndex(TCustomForm* form) const;
  void ClosingForbide(TCustomForm* form);
  void ClosingAllow(TCustomForm* form);

  std::int32_t AnimDirection = 0;
  bool SkipOpen = false;
  std::vector<std::unique_ptr<TacFormHandler>> FormHandlers;

 private:
  void ShowAt(TForm* form, TWinControl* ownerControl, std::uint16_t animTime, TPoint requested,
              bool atPoint);
  int RegisterForm(TForm* form, TWinControl* control);
  void FormClose(TObject* sender, TCloseAction& action);
  void FormDeactivate(TObject* sender);
  TacFormHandler* HandlerOf(TCustomForm* form) const;

  friend class TacFormHandler;
};

// The application's controller, when it made one; the unit's shut-down frees it.
inline std::unique_ptr<TsPopupController> PopupController;

// The unit's start-up loads the shadow template; its shut-down frees the controller and the
// template.
void StartPopupControllerUnit();
void StopPopupControllerUnit();
