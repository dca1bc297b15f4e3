// TApplication: the process's one application object. It owns the forms and data modules,
// runs the message loop (Run, ProcessMessages, HandleMessage, modal loops), turns exceptions
// that leave event handlers into error boxes, and manages hints.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/component.h"
#include "base/graphtypes.h"
#include "ui/controls.h"
#include "ui/messages.h"
#include "ui/objinstance.h"

class TControl;
class TCustomForm;
class THintWindow;
class TIcon;

struct THintInfo {
  TControl* HintControl = nullptr;
  TPoint CursorPos;  // in the hint control's client coordinates
  TRect CursorRect;  // in the same coordinates: the hint stays while the mouse is inside
  TPoint HintPos;    // screen position of the hint window
  int HintMaxWidth = 0;
  String HintStr;
};

VELMORA_EVENT(TShowHintEvent,
              void(String& HintStr, bool& CanShow, THintInfo& HintInfo));
// Help asked for a context number; True when it was shown.
VELMORA_EVENT(THelpEvent, bool(int Context));

// A procedure that sees the application window's messages first; True answers the message.
using TWindowHook = std::function<bool(TMessage& message)>;

class TApplication : public TComponent {
  VELMORA_CLASS(TApplication, TComponent)

 public:
  explicit TApplication(TComponent* owner);
  ~TApplication() override;

  // Start-up: initializes COM for the main thread.
  void Initialize();

  // The executable's name without extension until a title is set.
  String Title() const;
  void SetTitle(const String& value);
  // The main form, not a hidden window of the application, stands on the task bar.
  bool MainFormOnTaskBar() const { return FMainFormOnTaskBar; }
  void SetMainFormOnTaskBar(bool value) { FMainFormOnTaskBar = value; }
  // The first form made by CreateForm.
  TCustomForm* MainForm() const { return FMainForm; }
  // The hidden window that owns the forms when the main form does not.
  HWND Handle();
  // The executable's first icon: every form without an icon of its own shows it.
  TIcon* Icon();
  String ExeName() const;

  // Creates a form or data module of class T owned by the application and builds it from its
  // stored description. `reference` is set before the description is read, so handlers run
  // while it loads can reach the object. When building fails the object is destroyed, the
  // reference cleared and the error passed on.
  template <class T>
  void CreateForm(T*& reference);

  // Shows the main form and handles messages until the main form closes or Terminate.
  void Run();
  // Handles every message waiting in the queue, then returns.
  void ProcessMessages();
  // Handles one message, or waits for the next one when there is none.
  void HandleMessage();
  void Terminate();
  bool Terminated() const { return FTerminated; }
  // The reading order of the application's own windows (hints, message boxes).
  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode value) { FBiDiMode = value; }
  bool UseRightToLeftReading() const { return FBiDiMode != bdLeftToRight; }

  // Shows the exception being handled (call it from a catch block) in an error box captioned
  // with the title; an EAbort shows nothing. Never throws.
  void HandleException(TObject* sender);
  void ShowException(const Exception& e);
  // A message box owned by the active window, through the dialog seam (ui/dialogs.h).
  int MessageBox(const String& text, const String& caption, UINT flags = MB_OK);

  void Minimize();
  void Restore();
  // Runs once the application is back from minimized: after Restore, or when a restore that
  // something else animated has ended.
  TNotifyEvent OnRestore;

  // One of the application's windows is the foreground window.
  bool Active() const;
  // The window of the active form, else the application's active window (nullptr when neither).
  HWND ActiveFormHandle() const;
  // Help for a context number, through OnHelp; False when nothing answered.
  bool HelpContext(int context);
  THelpEvent OnHelp;

  // Hooks of the application window, asked in the order they were added until one answers.
  // HookMainWindow returns the key that UnhookMainWindow takes.
  int HookMainWindow(TWindowHook hook);
  void UnhookMainWindow(int key);

  // Modal forms currently shown.
  int ModalLevel() const { return FModalLevel; }
  void ModalStarted() { ++FModalLevel; }
  void ModalFinished() { --FModalLevel; }
  // A modal form's loop starts waiting for input, its form shown (OnModalBegin), and ends
  // (OnModalEnd); Sender is the form. A test harness watches modal loops through them.
  TNotifyEvent OnModalBegin;
  TNotifyEvent OnModalEnd;

  // Hints.
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool value);
  int HintPause() const { return FHintPause; }
  void SetHintPause(int value) { FHintPause = value; }
  int HintHidePause() const { return FHintHidePause; }
  void SetHintHidePause(int value) { FHintHidePause = value; }
  // The pause before the next control's hint while one is showing.
  int HintShortPause() const { return FHintShortPause; }
  void SetHintShortPause(int value) { FHintShortPause = value; }
  // The class made for every hint: THintWindow or a descendant. A window of the previous class
  // is hidden and freed, so that the next hint comes in the new one.
  TClass HintWindowClass() const { return FHintWindowClass; }
  void SetHintWindowClass(TClass value);
  // The hint window while one is shown, else nullptr.
  THintWindow* HintWindow() const;
  // Shows the hint of the control under the cursor at once (the hint timer runs this).
  void ActivateHint(POINT cursorPos);
  void CancelHint();
  void HideHint();
  TShowHintEvent OnShowHint;

  // Controls report mouse moves here so that hints follow the cursor.
  void HintMouseMessage(TControl* control, const TMessage& message);

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  bool ProcessMessage(MSG& msg);
  bool IsKeyMsg(MSG& msg);
  // The keys of an MDI main form's children (Ctrl+F4, Ctrl+F6) that no control took.
  bool IsMDIMsg(MSG& msg);
  void Idle();
  // Tells the control under the mouse that the mouse came (CM_MOUSEENTER) and the one it left
  // that it went (CM_MOUSELEAVE).
  void DoMouseIdle();
  void WndProc(TMessage& message);
  void StartHintTimer(int interval);
  void StopHintTimer();
  void HintTimerExpired();
  // Drops the free notification of a component that none of the fields below names any more.
  void Unlink(TComponent* component);

  String FTitle;
  bool FMainFormOnTaskBar = false;
  TCustomForm* FMainForm = nullptr;
  HWND FHandle = nullptr;
  TObjectInstance FObjectInstance;
  bool FTerminated = false;
  TBiDiMode FBiDiMode = bdLeftToRight;
  int FModalLevel = 0;
  bool FComInitialized = false;
  std::unique_ptr<TIcon> FIcon;
  std::vector<std::pair<int, TWindowHook>> FWindowHooks;
  int FLastHookKey = 0;

  bool FShowHint = true;
  int FHintPause = 500;
  int FHintHidePause = 2500;
  int FHintShortPause = 50;
  TClass FHintWindowClass = nullptr;  // THintWindow from the constructor on
  TControl* FMouseControl = nullptr;
  TControl* FHintControl = nullptr;
  THintWindow* FHintWindow = nullptr;
  bool FHintActive = false;
  bool FHintTimerRunning = false;
  RECT FHintCursorRect{};  // screen coordinates

  friend class TCustomForm;
};

// The application object, created at start-up and living until the process ends.
extern TApplication* Application;

// What a modal window does to the thread's other windows: disables the visible, enabled
// top-level ones and returns them; EnableTaskWindows gives back those still alive.
std::vector<HWND> DisableTaskWindows();
void EnableTaskWindows(const std::vector<HWND>& windows);

template <class T>
void TApplication::CreateForm(T*& reference) {
  reference = new T(this);
  try {
    reference->AfterConstruction();
  } catch (...) {
    delete reference;
    reference = nullptr;
    throw;
  }
  if constexpr (std::is_base_of_v<TCustomForm, T>) {
    if (FMainForm == nullptr) {
      FMainForm = reference;
      reference->FreeNotification(this);
    }
  }
}
