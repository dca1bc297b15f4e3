// The progress window: its captions, the disabled active form, the bar and the message.
#include "report_output/frxProgress_win.h"

#include "report/frxRes.h"
#include "ui/application.h"
#include "ui/comctrls.h"
#include "ui/flipchildren.h"
#include "ui/screen.h"
#include "ui/stdctrls.h"
#include "ui/storeddesc.h"

// A window destroyed while shown still gives the disabled form back its input.
TfrxProgress::~TfrxProgress() { EnableActiveForm(); }

void TfrxProgress::Published(TPublished<TfrxProgress>& p) {
  p.Method(u"FormCreate", &TfrxProgress::FormCreate);
  p.Method(u"FormHide", &TfrxProgress::FormHide);
  p.Method(u"CancelBClick", &TfrxProgress::CancelBClick);
}

void TfrxProgress::Loaded() {
  TForm::Loaded();
  LMessage = FindComponentAs<TLabel>(this, u"LMessage");
  Bar = FindComponentAs<TProgressBar>(this, u"Bar");
  CancelB = FindComponentAs<TButton>(this, u"CancelB");
}

// The form that was active is disabled for the length of the run; the progress window itself is
// never recorded, so it never disables itself.
void TfrxProgress::FormCreate(TObject*) {
  CancelB->SetCaption(ResourceStringById(2));
  FActiveForm = Screen->ActiveForm();
  if (FActiveForm == this) FActiveForm = nullptr;
  if (FActiveForm != nullptr) FActiveForm->SetEnabled(false);
  Bar->SetMin(0);
  Bar->SetMax(100);
  SetPosition(0);
  if (UseRightToLeftAlignment()) FlipChildren(this, true);
}

void TfrxProgress::EnableActiveForm() {
  if (FActiveForm != nullptr) FActiveForm->SetEnabled(true);
}

void TfrxProgress::FormHide(TObject*) { EnableActiveForm(); }

void TfrxProgress::CancelBClick(TObject*) { SetTerminated(true); }

// Cleared here so that a Cancel from an earlier run does not end this one.
void TfrxProgress::Execute(int maxValue, const String& message, bool canceled, bool progress) {
  FTerminated = false;
  CancelB->SetVisible(canceled);
  SetShowProgress(progress);
  Bar->SetMax(maxValue);
  Reset();
  SetMessage(message);
  Show();
  if (FActiveForm != nullptr) {
    // Fully on the monitor of the form it stands for.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (::GetMonitorInfoW(::MonitorFromWindow(FActiveForm->Handle(), MONITOR_DEFAULTTONEAREST),
                          &monitor)) {
      const RECT& work = monitor.rcWork;
      // Keeps the window inside the work area: with the work area spanning 0 to 1920 and a
      // 300-wide window at Left 1800, left becomes min(1800, 1620) = 1620.
      int left = std::max<int>(work.left, std::min<int>(Left(), work.right - Width()));
      int top = std::max<int>(work.top, std::min<int>(Top(), work.bottom - Height()));
      SetBounds(left, top, Width(), Height());
    }
  }
  // Messages are pumped instead of running a modal loop, so the window paints while the caller
  // keeps working.
  Application->ProcessMessages();
}

void TfrxProgress::SetMessage(const String& value) {
  FMessage = value;
  LMessage->SetCaption(value);
  LMessage->Repaint();
}

void TfrxProgress::SetTerminated(bool value) {
  FTerminated = value;
  if (value) Close();
}

void TfrxProgress::SetPosition(int value) {
  FPosition = value;
  Bar->SetPosition(value);
  BringToFront();
  // Pumping on every step lets the window repaint and a Cancel click reach SetTerminated while the
  // run goes on.
  Application->ProcessMessages();
}

void TfrxProgress::Tick() {
  // Stops at Max: with Max 100, position 99 steps to 100 and stays there.
  if (FPosition >= Bar->Min() && FPosition < Bar->Max()) SetPosition(FPosition + 1);
}

void TfrxProgress::SetShowProgress(bool value) {
  FProgress = value;
  Bar->SetVisible(value);
  // Without the bar, the message moves down into the space it leaves.
  LMessage->SetTop(value ? 15 : 35);
}

void TfrxProgress::WMClose(TMessage&) { SetTerminated(true); }

void TfrxProgress::WMNCHitTest(TMessage& message) {
  Inherited(message);
  // Only the client area is turned into caption, so borders keep their own hit results.
  if (message.Result == HTCLIENT) message.Result = HTCAPTION;
}

std::unique_ptr<TfrxProgressWindow> CreateProgressWindow() {
  auto window = std::make_unique<TfrxProgress>(nullptr);
  window->AfterConstruction();
  return window;
}
