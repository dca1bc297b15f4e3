// The test harness: a recording dialog service, actions run from the message loop, input sent
// as messages, pixels painted off screen, and a watchdog for modal loops.
#include "ui/harness.h"

#include "base/numbers.h"
#include "ui/application.h"
#include "ui/screen.h"

namespace {

constexpr UINT WM_RUNACTION = WM_APP + 1;
constexpr UINT_PTR kWatchdogTimer = 1;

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

TUiHarness::TUiHarness()
    : FOverride(*this),
      FWindow(std::make_unique<TUtilWindow>(TWndMethod(this, &TUiHarness::WndProc))) {}

TUiHarness::~TUiHarness() = default;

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
// Actions and modal loops

void TUiHarness::Post(std::function<void()> action) {
  FActions.push_back(std::move(action));
  ::PostMessageW(FWindow->Handle(), WM_RUNACTION, 0, 0);
}

void TUiHarness::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_RUNACTION: {
      if (FActions.empty()) return;
      std::function<void()> action = std::move(FActions.front());
      FActions.pop_front();
      try {
        action();
      } catch (...) {
        if (!FFailure) FFailure = std::current_exception();
        CloseModalForms(mrAbort);
      }
      return;
    }
    case WM_TIMER:
      if (message.WParam == kWatchdogTimer) {
        ::KillTimer(FWindow->Handle(), kWatchdogTimer);
        if (!FFailure)
          FFailure = std::make_exception_ptr(
              EInvalidOperation(u"A modal window was still open when the time ran out"));
        CloseModalForms(mrAbort);
        return;
      }
      break;
  }
  message.Result = ::DefWindowProcW(FWindow->Handle(), message.Msg, message.WParam, message.LParam);
}

void TUiHarness::CloseModalForms(TModalResult result) {
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (Screen->Forms(i)->Modal()) Screen->Forms(i)->SetModalResult(result);
}

TCustomForm* TUiHarness::ModalForm() const {
  // Modal forms nest: the one shown last is the one without a modal form above it, which is
  // the enabled one (ShowModal disables the others).
  TCustomForm* found = nullptr;
  for (int i = 0; i < Screen->FormCount(); ++i) {
    TCustomForm* form = Screen->Forms(i);
    if (form->Modal() && (found == nullptr || ::IsWindowEnabled(form->Handle()))) found = form;
  }
  return found;
}

void TUiHarness::ProcessMessages() {
  Application->ProcessMessages();
  Check();
}

namespace {

// The watchdog of one modal loop, stopped however the loop ends.
class TWatchdog {
 public:
  TWatchdog(HWND window, int timeoutMs) : FWindow(window) {
    ::SetTimer(window, kWatchdogTimer, static_cast<UINT>(timeoutMs), nullptr);
  }
  ~TWatchdog() { ::KillTimer(FWindow, kWatchdogTimer); }
  TWatchdog(const TWatchdog&) = delete;
  TWatchdog& operator=(const TWatchdog&) = delete;

 private:
  HWND FWindow;
};

}  // namespace

TModalResult TUiHarness::ShowModal(TCustomForm* form, int timeoutMs) {
  TModalResult result;
  {
    TWatchdog watchdog(FWindow->Handle(), timeoutMs);
    result = form->ShowModal();
  }
  Check();
  return result;
}

void TUiHarness::Check() {
  if (!FFailure) return;
  std::exception_ptr failure = FFailure;
  FFailure = nullptr;
  std::rethrow_exception(failure);
}

// ---------------------------------------------------------------------------------------------
// Input

void TUiHarness::SendMouse(TControl* control, std::initializer_list<std::pair<UINT, WPARAM>> messages,
                           int x, int y) {
  if (x < 0) x = control->ClientWidth() / 2;
  if (y < 0) y = control->ClientHeight() / 2;
  TWinControl* target = dynamic_cast<TWinControl*>(control);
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
  LPARAM down = 1 | (static_cast<LPARAM>(scan) << 16);
  LPARAM up = down | (LPARAM{1} << 30) | (LPARAM{1} << 31);
  ::PostMessageW(control->Handle(), WM_KEYDOWN, virtualKey, down);
  ::PostMessageW(control->Handle(), WM_KEYUP, virtualKey, up);
  ProcessMessages();
}

void TUiHarness::Type(TWinControl* control, const String& text) {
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
  bitmap->SetSize(client.right, client.bottom);
  control->PaintTo(bitmap->Canvas()->Handle(), bounds.left - origin.x, bounds.top - origin.y);
  return bitmap;
}
