// The test harness: a recording dialog service, actions run from the message loop, input sent
// as messages, pixels painted off screen, and a watchdog for modal loops.
#include "ui/harness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <iterator>
#include <utility>

#include "base/numbers.h"
#include "ui/application.h"
#include "ui/screen.h"

namespace {

// A private message above WM_APP. Each one posted to the utility window runs exactly one queued
// action.
constexpr UINT WM_RUNACTION = WM_APP + 1;
// WndProc checks this ID, so any other timer falls through to DefWindowProc.
constexpr UINT_PTR kTickTimer = 1;

// These are process-wide hooks set through the static setters. Null means abort on an unchecked
// failure and never count test failures.
TUiHarness::TFailureReporter UncheckedFailureReporter = nullptr;
TUiHarness::TFailureCounter TestFailureCounter = nullptr;

// Without a counter this is always 0, so Run detects failures only through exceptions.
int TestFailures() { return TestFailureCounter != nullptr ? TestFailureCounter() : 0; }

// A form as a failure names it: its class and caption.
String FormName(const TCustomForm* form) {
  if (form == nullptr) return u"none";
  return form->ClassName() + u" \"" + form->Caption() + u"\"";
}

// For example, 3000 gives "3 s" and 2500 gives "2500 ms".
String Duration(int ms) {
  return ms % 1000 == 0 ? IntToStr(ms / 1000) + u" s" : IntToStr(ms) + u" ms";
}

// The failure is rethrown only to inspect its type. Framework exceptions give their class name and
// message.
String MessageOf(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const Exception& e) {
    return String(e.ClassName()) + u": " + e.Message();
  } catch (const std::exception& e) {
    return Utf8ToString(e.what());
  } catch (...) {
    return u"an exception of an unknown type";
  }
}

// The answer is the first positive button of the box type. Types not listed, including MB_OK, get
// IDOK.
int DefaultMessageBoxAnswer(UINT flags) {
  switch (flags & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
      return IDYES;
    case MB_RETRYCANCEL:
      return IDRETRY;
    case MB_ABORTRETRYIGNORE:
      return IDABORT;
    default:
      return IDOK;
  }
}

// OK wins over Yes, and both win over the table. For example, mbNo plus mbCancel gives mrNo, and
// an empty set gives mrNone.
TModalResult DefaultMessageDlgAnswer(TMsgDlgButtons buttons) {
  if (buttons.Contains(mbOK)) return mrOk;
  if (buttons.Contains(mbYes)) return mrYes;
  static const std::pair<TMsgDlgBtn, TModalResult> order[] = {
      {mbNo, mrNo},         {mbCancel, mrCancel},   {mbAbort, mrAbort},
      {mbRetry, mrRetry},   {mbIgnore, mrIgnore},   {mbAll, mrAll},
      {mbNoToAll, mrNoToAll}, {mbYesToAll, mrYesToAll}, {mbClose, mrClose}};
  for (auto [button, result] : order)
    if (buttons.Contains(button)) return result;
  return mrNone;
}

}  // namespace

// The application's previous modal hooks are saved so that ModalBegin and ModalEnd can call them
// first and the destructor can put them back.
TUiHarness::TUiHarness()
    : FOverride(*this),
      FWindow(std::make_unique<TUtilWindow>(TWndMethod(this, &TUiHarness::WndProc))),
      FPreviousModalBegin(Application->OnModalBegin),
      FPreviousModalEnd(Application->OnModalEnd) {
  Application->OnModalBegin = TNotifyEvent(this, &TUiHarness::ModalBegin);
  Application->OnModalEnd = TNotifyEvent(this, &TUiHarness::ModalEnd);
}

TUiHarness::~TUiHarness() {
  Application->OnModalBegin = FPreviousModalBegin;
  Application->OnModalEnd = FPreviousModalEnd;
  // A wait still pending at destruction counts as a failure, unless another failure is already
  // held.
  if (!FFailure && !FWaits.empty())
    FFailure = std::make_exception_ptr(
        EInvalidOperation(u"The step waiting for " + FWaits.front().What + u" never ran"));
  if (!FFailure) return;
  // A failure must not go unseen because the test never asked.
  const String message = u"A failure the test never checked: " + MessageOf(FFailure);
  if (UncheckedFailureReporter != nullptr) {
    UncheckedFailureReporter(message);
    return;
  }
  std::fprintf(stderr, "%s\n", StringToUtf8(message).c_str());
  // Without a reporter, an unchecked failure ends the process after printing to stderr.
  std::abort();
}

// Answers are consumed first in, first out, one for each InputQuery call.
void TUiHarness::AnswerInputQuery(bool ok, const String& value) {
  FInputAnswers.emplace_back(ok, value);
}

void TUiHarness::AnswerFileDialog(bool ok, const String& fileName,
                                  std::function<void()> whenAnswered) {
  FFileAnswers.push_back({ok, fileName, std::move(whenAnswered)});
}

// ---------------------------------------------------------------------------------------------
// The dialog service

int TUiHarness::MessageBox(const TMessageBoxRequest& request) {
  // Every request is recorded in FDialogs before it is answered. Queued answers are used first,
  // then the defaults.
  TShownDialog shown;
  shown.Kind = TShownDialog::dkMessageBox;
  shown.Caption = request.Caption;
  shown.Text = request.Text;
  shown.Flags = request.Flags;
  shown.Owner = request.Owner;
  shown.HelpContext = request.HelpContext;
  shown.HelpCallback = request.HelpCallback;
  FDialogs.push_back(shown);
  if (FMessageBoxAnswers.empty()) return DefaultMessageBoxAnswer(request.Flags);
  int answer = FMessageBoxAnswers.front();
  FMessageBoxAnswers.pop_front();
  return answer;
}

TModalResult TUiHarness::MessageDlg(const TMessageDlgRequest& request) {
  TShownDialog shown;
  shown.Kind = TShownDialog::dkMessageDlg;
  shown.Caption = request.Caption;
  shown.Text = request.Message;
  shown.DlgType = request.DlgType;
  shown.Buttons = request.Buttons;
  FDialogs.push_back(shown);
  if (FMessageDlgAnswers.empty()) return DefaultMessageDlgAnswer(request.Buttons);
  TModalResult answer = FMessageDlgAnswers.front();
  FMessageDlgAnswers.pop_front();
  return answer;
}

bool TUiHarness::InputQuery(TInputQueryRequest& request) {
  TShownDialog shown;
  shown.Kind = TShownDialog::dkInputQuery;
  shown.Caption = request.Caption;
  shown.Text = request.Prompt;
  FDialogs.push_back(shown);
  // With no queued answer, the query counts as cancelled and request.Value is left untouched.
  if (FInputAnswers.empty()) return false;
  auto [ok, value] = FInputAnswers.front();
  FInputAnswers.pop_front();
  if (ok) request.Value = value;
  return ok;
}

bool TUiHarness::FileDialog(TFileDialogRequest& request) {
  TShownDialog shown;
  shown.Kind = TShownDialog::dkFileDialog;
  shown.Caption = request.Title;
  shown.Text = request.FileName;
  FDialogs.push_back(shown);
  if (FFileAnswers.empty()) return false;
  TFileAnswer answer = std::move(FFileAnswers.front());
  FFileAnswers.pop_front();
  if (answer.Ok) request.FileName = answer.FileName;
  // WhenAnswered runs inside the dialog call, before the caller sees the result.
  if (answer.WhenAnswered) answer.WhenAnswered();
  return answer.Ok;
}

INT_PTR TUiHarness::ShellExecute(const TShellExecuteRequest& request) {
  TShownDialog shown;
  shown.Kind = TShownDialog::dkShellExecute;
  shown.Operation = request.Operation;
  shown.Text = request.File;
  shown.Flags = static_cast<UINT>(request.ShowCmd);
  shown.Owner = request.Owner;
  shown.IDList = request.IDList;
  shown.Mask = request.Mask;
  FDialogs.push_back(shown);
  return 33;
}

// ---------------------------------------------------------------------------------------------
// Actions, state waits and modal loops

void TUiHarness::Post(std::function<void()> action) {
  // The action is queued before the message is posted. Each WM_RUNACTION takes the front action,
  // so actions run in the order they were posted.
  FActions.push_back(std::move(action));
  ::PostMessageW(FWindow->Handle(), WM_RUNACTION, 0, 0);
}

int TUiHarness::PostWhen(const String& what, std::function<bool()> ready,
                         std::function<void()> step, int timeoutMs) {
  // Keys count up from FLastWaitKey. The deadline is an absolute tick count, and UpdateTimer
  // starts the 10 ms tick.
  FWaits.push_back({++FLastWaitKey, what, std::move(ready), std::move(step), timeoutMs,
                    ::GetTickCount64() + timeoutMs});
  UpdateTimer();
  return FLastWaitKey;
}

// An unknown or already-run key erases nothing.
void TUiHarness::CancelWait(int key) {
  std::erase_if(FWaits, [key](const TWait& wait) { return wait.Key == key; });
  UpdateTimer();
}

// Ready once the innermost modal loop belongs to `form`.
void TUiHarness::WhenModal(TCustomForm* form, std::function<void()> step, int timeoutMs) {
  PostWhen(
      u"the modal window " + FormName(form), [this, form] { return ModalForm() == form; },
      std::move(step), timeoutMs);
}

TCustomForm* TUiHarness::ModalShownBy(const std::function<void()>& action) {
  TCustomForm* const before = ModalForm();
  TCustomForm* shown = nullptr;
  // The step closes the first modal form that differs from the one open before, using mrCancel.
  // The lambda holds `shown` by reference, so the wait is cancelled on both exits before that
  // local goes away. The result is null when no new modal window appeared while the action and its
  // messages ran.
  const int key = PostWhen(
      u"a modal window",
      [this, before] { return ModalForm() != nullptr && ModalForm() != before; },
      [this, &shown] {
        shown = ModalForm();
        shown->SetModalResult(mrCancel);
      });
  try {
    action();
    ProcessMessages();
  } catch (...) {
    CancelWait(key);
    throw;
  }
  CancelWait(key);
  return shown;
}

void TUiHarness::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_RUNACTION: {
      // A message whose action queue is already empty does nothing.
      if (FActions.empty()) return;
      std::function<void()> action = std::move(FActions.front());
      FActions.pop_front();
      Run(action, u"an action posted to the message loop");
      return;
    }
    case WM_TIMER:
      if (message.WParam == kTickTimer) {
        Tick();
        return;
      }
      break;
  }
  message.Result = ::DefWindowProcW(FWindow->Handle(), message.Msg, message.WParam, message.LParam);
}

void TUiHarness::Tick() {
  // One step a tick: a step handles messages, which may tick again and change the waits.
  for (std::size_t i = 0; i < FWaits.size(); ++i) {
    bool ready;
    try {
      ready = FWaits[i].Ready();
    } catch (...) {
      Fail(std::current_exception());
      return;
    }
    if (!ready) continue;
    const std::function<void()> step = std::move(FWaits[i].Step);
    const String what = u"the step run once " + FWaits[i].What;
    FWaits.erase(FWaits.begin() + static_cast<std::ptrdiff_t>(i));
    UpdateTimer();
    Run(step, what);
    return;
  }
  // Deadlines are checked only on ticks where no step ran, and at most one failure is raised per
  // tick.
  const ULONGLONG now = ::GetTickCount64();
  for (const TWait& wait : FWaits)
    if (now >= wait.Deadline) {
      Fail(std::make_exception_ptr(EInvalidOperation(
          u"Waited " + Duration(wait.TimeoutMs) + u" in vain for " + wait.What +
          u" (modal window: " + FormName(ModalForm()) + u")")));
      return;
    }
  for (const TModalLoop& loop : FModalLoops)
    if (now >= loop.Deadline) {
      String text = u"The modal window " + FormName(loop.Form) + u" was still open after " +
                    Duration(loop.TimeoutMs);
      if (!FWaits.empty()) text += u", waiting for " + FWaits.front().What;
      Fail(std::make_exception_ptr(EInvalidOperation(text)));
      return;
    }
}

void TUiHarness::UpdateTimer() {
  // Steps wait for their state at a person's pace; the loops' time-outs need no more than this.
  const UINT interval = !FWaits.empty() ? 10 : !FModalLoops.empty() ? 100 : 0;
  if (interval == FTickInterval) return;
  FTickInterval = interval;
  if (interval == 0)
    ::KillTimer(FWindow->Handle(), kTickTimer);
  else
    ::SetTimer(FWindow->Handle(), kTickTimer, interval, nullptr);
}

void TUiHarness::Fail(std::exception_ptr failure) {
  // Only the first failure is kept, and later ones are dropped.
  if (!FFailure) FFailure = failure;
  // The steps after a failure would act on forms being closed. A loop whose form refuses to
  // close is asked again at every tick.
  FWaits.clear();
  const ULONGLONG now = ::GetTickCount64();
  // Pulling every deadline to now makes the next Tick report a still-open loop and call Fail
  // again, which closes the forms again.
  for (TModalLoop& loop : FModalLoops) loop.Deadline = std::min(loop.Deadline, now);
  UpdateTimer();
  CloseModalForms(mrAbort);
}

void TUiHarness::Run(const std::function<void()>& step, const String& what) {
  // The counter is compared before and after the step, so a test failure that throws nothing is
  // still turned into a harness failure.
  const int failuresBefore = TestFailures();
  try {
    step();
  } catch (...) {
    Fail(std::current_exception());
    return;
  }
  if (TestFailures() > failuresBefore)
    Fail(std::make_exception_ptr(EInvalidOperation(u"The test failed in " + what)));
}

void TUiHarness::ModalBegin(TObject* sender) {
  FPreviousModalBegin(sender);
  auto* form = static_cast<TCustomForm*>(sender);
  // The form passed to ShowModal here gets that call's time-out, and any other modal form gets
  // FModalTimeoutMs.
  const int timeoutMs = form == FShownForm ? FShownTimeoutMs : FModalTimeoutMs;
  FModalLoops.push_back({form, timeoutMs, ::GetTickCount64() + timeoutMs});
  UpdateTimer();
}

void TUiHarness::ModalEnd(TObject* sender) {
  FPreviousModalEnd(sender);
  // The search runs from the back, so nested loops of the same form lose their innermost entry.
  // std::next(loop).base() is the forward iterator to that same element.
  for (auto loop = FModalLoops.rbegin(); loop != FModalLoops.rend(); ++loop)
    if (loop->Form == sender) {
      FModalLoops.erase(std::next(loop).base());
      break;
    }
  UpdateTimer();
}

void TUiHarness::CloseModalForms(TModalResult result) {
  // Every modal form on the screen gets the result, not only the innermost one.
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (Screen->Forms(i)->Modal()) Screen->Forms(i)->SetModalResult(result);
  // The system's own dialogs (a real message box a test shows) run loops no form knows of.
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND window, LPARAM) -> BOOL {
        wchar_t name[8] = {};
        ::GetClassNameW(window, name, 8);
        if (std::wcscmp(name, L"#32770") == 0 && ::IsWindowVisible(window))
          ::EndDialog(window, IDCANCEL);
        return TRUE;
      },
      0);
}

TCustomForm* TUiHarness::ModalForm() const {
  // The last loop pushed is the innermost one running.
  return FModalLoops.empty() ? nullptr : FModalLoops.back().Form;
}

void TUiHarness::ProcessMessages() {
  Application->ProcessMessages();
  RaiseFailure();
}

TModalResult TUiHarness::ShowModal(TCustomForm* form, int timeoutMs) {
  TModalResult result;
  {
    // Both values are restored when the block ends, including when ShowModal throws, so the
    // failure is raised only after they are back.
    TScopedValue<TCustomForm*> shown(FShownForm, form);
    TScopedValue<int> timeout(FShownTimeoutMs, timeoutMs);
    result = form->ShowModal();
  }
  RaiseFailure();
  return result;
}

void TUiHarness::RaiseFailure() {
  if (!FFailure) return;
  std::exception_ptr failure = FFailure;
  // The held failure is cleared before rethrowing, so each failure is raised once.
  FFailure = nullptr;
  std::rethrow_exception(failure);
}

void TUiHarness::Check() {
  RaiseFailure();
  // While a modal loop is still open, pending waits may yet run, so nothing is thrown. With no
  // loop open, a remaining wait can no longer fire from this point, so the first one is reported
  // and all are discarded.
  if (!FModalLoops.empty() || FWaits.empty()) return;
  const String what = FWaits.front().What;
  FWaits.clear();
  UpdateTimer();
  throw EInvalidOperation(u"The step waiting for " + what + u" never ran");
}

TUiHarness::TFailureReporter TUiHarness::SetUncheckedFailureReporter(TFailureReporter reporter) {
  // The previous hook is returned so a test can put it back.
  return std::exchange(UncheckedFailureReporter, reporter);
}

TUiHarness::TFailureCounter TUiHarness::SetTestFailureCounter(TFailureCounter counter) {
  return std::exchange(TestFailureCounter, counter);
}

// ---------------------------------------------------------------------------------------------
// Input

void TUiHarness::SendMouse(TControl* control, std::initializer_list<std::pair<UINT, WPARAM>> messages,
                           int x, int y) {
  // A negative coordinate means the middle of the client area.
  if (x < 0) x = control->ClientWidth() / 2;
  if (y < 0) y = control->ClientHeight() / 2;
  TWinControl* target = dynamic_cast<TWinControl*>(control);
  // A non-windowed control has no handle, so its parent gets the messages, with coordinates
  // shifted by the control's position.
  if (target == nullptr) {
    target = control->Parent();
    x += control->Left();
    y += control->Top();
  }
  // Sent back to back: capturing the mouse makes the system queue a move to wherever the real
  // pointer is, which must not come between the press and the release.
  for (auto [msg, keys] : messages) ::SendMessageW(target->Handle(), msg, keys, MAKELPARAM(x, y));
  ProcessMessages();
}

void TUiHarness::Click(TControl* control, int x, int y) {
  SendMouse(control, {{WM_LBUTTONDOWN, MK_LBUTTON}, {WM_LBUTTONUP, 0}}, x, y);
}

void TUiHarness::DoubleClick(TControl* control, int x, int y) {
  SendMouse(control,
            {{WM_LBUTTONDOWN, MK_LBUTTON},
             {WM_LBUTTONUP, 0},
             {WM_LBUTTONDBLCLK, MK_LBUTTON},
             {WM_LBUTTONUP, 0}},
            x, y);
}

void TUiHarness::MouseMove(TControl* control, int x, int y) {
  SendMouse(control, {{WM_MOUSEMOVE, 0}}, x, y);
}

void TUiHarness::PressKey(TWinControl* control, WORD virtualKey) {
  UINT scan = ::MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
  // The key-down lParam puts repeat count 1 in bits 0 to 15 and the scan code from bit 16. Key-up
  // adds the previous-state bit 30 and the transition bit 31.
  LPARAM down = 1 | (static_cast<LPARAM>(scan) << 16);
  LPARAM up = down | (LPARAM{1} << 30) | (LPARAM{1} << 31);
  ::PostMessageW(control->Handle(), WM_KEYDOWN, virtualKey, down);
  ::PostMessageW(control->Handle(), WM_KEYUP, virtualKey, up);
  ProcessMessages();
}

void TUiHarness::Type(TWinControl* control, const String& text) {
  // Each UTF-16 unit becomes one WM_CHAR with repeat count 1. These are posted, so ProcessMessages
  // is what delivers them.
  for (Char c : text) ::PostMessageW(control->Handle(), WM_CHAR, c, 1);
  ProcessMessages();
}

// ---------------------------------------------------------------------------------------------
// Pixels

std::unique_ptr<TBitmap> TUiHarness::Snapshot(TWinControl* control) {
  HWND window = control->Handle();
  RECT bounds, client;
  ::GetWindowRect(window, &bounds);
  ::GetClientRect(window, &client);
  POINT origin{0, 0};
  ::ClientToScreen(window, &origin);
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf32bit);
  // The bitmap is sized to the client area only.
  bitmap->SetSize(client.right, client.bottom);
  // The whole window is painted at a negative offset, so the client area lands at (0, 0). For
  // example, a client origin 8 px right of and 31 px below the window corner gives (-8, -31).
  control->PaintTo(bitmap->Canvas()->Handle(), bounds.left - origin.x, bounds.top - origin.y);
  return bitmap;
}
