// A harness for headless tests of forms: it answers every dialog in place of a person and
// records what was asked, runs actions from inside message loops (so that a test can work with
// a modal form while ShowModal waits), each once the state it needs holds, sends mouse and
// keyboard input as the system would, reads a control's pixels without the screen, and closes
// any modal window left open too long.
#pragma once

#include <deque>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "ui/bitmap.h"
#include "ui/application.h"
#include "ui/dialogs.h"
#include "ui/storeddesc.h"

// One dialog the code under test showed.
struct TShownDialog {
  enum TKind { dkMessageBox, dkMessageDlg, dkInputQuery, dkFileDialog, dkShellExecute };
  TKind Kind = dkMessageBox;
  String Caption;  // message boxes and dialogs; the title of a file dialog
  String Text;     // the message; an input query's prompt; the shell's file
  UINT Flags = 0;  // message boxes; a shell request's show command
  TMsgDlgType DlgType = mtCustom;
  TMsgDlgButtons Buttons;
  String Operation;  // the shell's operation
  HWND Owner = nullptr;  // message boxes and shell requests
  int HelpContext = 0;   // message boxes
  MSGBOXCALLBACK HelpCallback = nullptr;
  const void* IDList = nullptr;  // a shell request for an item of the namespace, with its mask
  ULONG Mask = 0;
};

class TUiHarness : public TObject, private TDialogService {
 public:
  // Takes the place of the dialog service until destroyed.
  TUiHarness();
  ~TUiHarness() override;
  TUiHarness(const TUiHarness&) = delete;
  TUiHarness& operator=(const TUiHarness&) = delete;

  // What was shown so far, in order.
  const std::vector<TShownDialog>& Dialogs() const { return FDialogs; }
  void ClearDialogs() { FDialogs.clear(); }

  // Answers for the next dialogs, used in order. Without one a message box or dialog gets its
  // default button (OK, else Yes, else the first), an input query or file dialog is cancelled,
  // and the shell reports success without doing anything.
  void AnswerMessageBox(int result) { FMessageBoxAnswers.push_back(result); }
  void AnswerMessageDlg(TModalResult result) { FMessageDlgAnswers.push_back(result); }
  void AnswerInputQuery(bool ok, const String& value = String());
  // `whenAnswered` runs as the answer is given, before the code that asked goes on: where a
  // person's next key or click comes right after the dialog's button.
  void AnswerFileDialog(bool ok, const String& fileName = String(),
                        std::function<void()> whenAnswered = {});

  // Runs `action` from the message loop once it gets there, after what is already queued: the
  // way to act while a modal loop waits. An exception the action raises is kept and raised
  // again by Check (and by the calls below that wait for loops); a modal form is then closed so
  // that nothing waits forever. Any loop that handles the queue runs it, a nested one too (a
  // handler that processes messages): a step that needs a state waits for it with PostWhen.
  void Post(std::function<void()> action);
  // Runs `step` from the message loop once `ready` holds, asked on a timer: a loop nested in a
  // handler cannot run it before the state it needs comes. `what` names that state: still
  // missing after `timeoutMs`, the wait fails with it (raised by Check) and the modal forms
  // are closed; a wait still pending when the harness goes fails too. What `ready` and `step`
  // capture must live while the wait is pending. Returns the key that CancelWait takes.
  int PostWhen(const String& what, std::function<bool()> ready, std::function<void()> step,
               int timeoutMs = kStepTimeoutMs);
  // Drops a wait whose state may rightly never come.
  void CancelWait(int key);
  // Runs `step` once `form` waits for input in its modal loop, the innermost one.
  void WhenModal(TCustomForm* form, std::function<void()> step, int timeoutMs = kStepTimeoutMs);
  // Runs `step` with the modal form of class T once one waits for input in its loop.
  template <class T>
  void WhenModal(std::function<void(T&)> step, int timeoutMs = kStepTimeoutMs);
  // Runs `action`, handles the messages it leaves, and closes with mrCancel the first modal
  // form that waits for input meanwhile: that form, or nullptr when none opened.
  TCustomForm* ModalShownBy(const std::function<void()>& action);
  // Handles the messages waiting now, the posted actions included, then raises a failure as
  // Check does; steps still waiting stay.
  void ProcessMessages();
  // Shows `form` modally and returns its ModalResult. Modal forms still open after
  // `timeoutMs` are closed with mrAbort and Check then raises.
  TModalResult ShowModal(TCustomForm* form, int timeoutMs = 10000);
  // Every other modal loop that starts while the harness exists (the code under test's own
  // ShowModal) is watched the same way, for this long.
  void SetModalTimeout(int timeoutMs) { FModalTimeoutMs = timeoutMs; }
  // Raises what an action raised, a wait or modal loop that timed out, a step or action during
  // which the running test failed, once. Where no modal loop runs (a test's round ends there) it
  // also raises for a step still waiting, which it drops: no step of a round may run in the next,
  // where what it captured is gone.
  void Check();
  // The form whose modal loop waits for input, the innermost one, or nullptr.
  TCustomForm* ModalForm() const;
  // Test programs send here a failure that nobody raised with Check before the harness went,
  // so that it fails the test that was running; without a reporter the process ends with it.
  // Returns the reporter set before.
  using TFailureReporter = void (*)(const String& message);
  static TFailureReporter SetUncheckedFailureReporter(TFailureReporter reporter);
  // Test programs tell here how many failures the running test has recorded, so that a step or
  // action during which one was recorded fails the harness as one that raised does: its round
  // ends at once, the modal forms closed and the waits it left dropped. Returns the counter set
  // before.
  using TFailureCounter = int (*)();
  static TFailureCounter SetTestFailureCounter(TFailureCounter counter);

  // A step's state comes within a second even on a loaded machine, and the longest modal loop
  // of the test programs (a list's preview, prepared, printed or exported) lasted 1.2 s on 8
  // busy cores: wide margins for 2 loaded cores, far below the batch runner's time-out.
  static constexpr int kStepTimeoutMs = 5000;
  static constexpr int kModalTimeoutMs = 30000;

  // Mouse input sent as the system sends it, to the control's window or, for a control without
  // one, to its parent's at the control's place. Points are in the control's client coordinates;
  // the default is the control's centre. Each call handles the messages it causes.
  void Click(TControl* control, int x = -1, int y = -1);
  void DoubleClick(TControl* control, int x = -1, int y = -1);
  void MouseMove(TControl* control, int x, int y);
  // A key pressed and released in `control` (which should have the focus for it to matter):
  // the library's dialog keys, then the control's own handling and its character.
  void PressKey(TWinControl* control, WORD virtualKey);
  // Characters typed into `control`, one WM_CHAR each.
  void Type(TWinControl* control, const String& text);

  // Builds a form or data module of class T from `description` (the text form of stored
  // descriptions), owned by the application, as Application->CreateForm builds one from the
  // executable's resources, but without making it the main form.
  template <class T>
  T* Build(const String& description);

  // The control painted into a 32-bit bitmap the size of its client area (a form without its
  // frame), children included.
  std::unique_ptr<TBitmap> Snapshot(TWinControl* control);

 private:
  int MessageBox(const TMessageBoxRequest& request) override;
  TModalResult MessageDlg(const TMessageDlgRequest& request) override;
  bool InputQuery(TInputQueryRequest& request) override;
  bool FileDialog(TFileDialogRequest& request) override;
  INT_PTR ShellExecute(const TShellExecuteRequest& request) override;

  void WndProc(TMessage& message);
  void ModalBegin(TObject* sender);
  void ModalEnd(TObject* sender);
  // One tick of the timer that runs the state waits and watches the modal loops.
  void Tick();
  void UpdateTimer();
  void Fail(std::exception_ptr failure);
  // Runs a step or an action; one that raises, or during which the running test failed, fails
  // the harness naming `what`.
  void Run(const std::function<void()>& step, const String& what);
  // Raises the failure recorded, once.
  void RaiseFailure();
  void CloseModalForms(TModalResult result);
  // Sends the mouse messages (with their key states) at one point of the control.
  void SendMouse(TControl* control, std::initializer_list<std::pair<UINT, WPARAM>> messages, int x,
                 int y);

  TDialogServiceOverride FOverride;
  std::vector<TShownDialog> FDialogs;
  std::deque<int> FMessageBoxAnswers;
  std::deque<TModalResult> FMessageDlgAnswers;
  std::deque<std::pair<bool, String>> FInputAnswers;
  struct TFileAnswer {
    bool Ok;
    String FileName;
    std::function<void()> WhenAnswered;
  };
  std::deque<TFileAnswer> FFileAnswers;
  std::deque<std::function<void()>> FActions;
  struct TWait {
    int Key;
    String What;
    std::function<bool()> Ready;
    std::function<void()> Step;
    int TimeoutMs;
    ULONGLONG Deadline;
  };
  std::deque<TWait> FWaits;
  int FLastWaitKey = 0;
  struct TModalLoop {
    TCustomForm* Form;
    int TimeoutMs;
    ULONGLONG Deadline;
  };
  std::vector<TModalLoop> FModalLoops;  // innermost last
  int FModalTimeoutMs = kModalTimeoutMs;
  // The form that ShowModal shows, with its own time-out.
  TCustomForm* FShownForm = nullptr;
  int FShownTimeoutMs = 0;
  UINT FTickInterval = 0;  // 0 while the timer stops
  std::exception_ptr FFailure;
  std::unique_ptr<TUtilWindow> FWindow;
  TNotifyEvent FPreviousModalBegin, FPreviousModalEnd;
};

// A description registered for one build.
class TRegisteredDescription {
 public:
  TRegisteredDescription(const String& className, const String& text) : FClassName(className) {
    RegisterStoredDescription(className, text);
  }
  ~TRegisteredDescription() { UnregisterStoredDescription(FClassName); }
  TRegisteredDescription(const TRegisteredDescription&) = delete;
  TRegisteredDescription& operator=(const TRegisteredDescription&) = delete;

 private:
  String FClassName;
};

template <class T>
void TUiHarness::WhenModal(std::function<void(T&)> step, int timeoutMs) {
  PostWhen(
      u"a modal " + T::StaticClass()->ClassName(),
      [this] { return dynamic_cast<T*>(ModalForm()) != nullptr; },
      [this, step = std::move(step)] { step(*dynamic_cast<T*>(ModalForm())); }, timeoutMs);
}

template <class T>
T* TUiHarness::Build(const String& description) {
  TRegisteredDescription registered(T::StaticClass()->ClassName(), description);
  auto form = std::make_unique<T>(Application);
  form->AfterConstruction();
  return form.release();
}
