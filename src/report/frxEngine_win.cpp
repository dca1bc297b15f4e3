// The engine's window side: dialog pages shown before a run, and pending window messages handled
// while it runs so that the preview and its cancel button stay responsive.
#include "report/frxEngine.h"

#include "report/frxClass.h"
#include "report/frxDialogPage_win.h"
#include "ui/application.h"
#include "ui/forms.h"
#include "ui/win32.h"

bool frxShowDialogPages(TfrxReport* report, const std::function<void(TfrxPage*)>& onRunDialog) {
  for (TfrxComponent* child : report->Objects()) {
    auto page = dynamic_cast<TfrxDialogPage*>(child);
    if (page == nullptr || !page->Visible()) continue;
    page->Form()->SetBorderStyle(page->BorderStyle());
    if (page->Form()->ControlCount() > 0) {
      if (onRunDialog)
        onRunDialog(page);
      else
        page->ShowModal();
    }
    if (page->ModalResult() == mrCancel) return false;
  }
  return true;
}

void frxProcessPendingMessages() {
  if (Application != nullptr) Application->ProcessMessages();
}

// The system's tick count is read from memory the system keeps up to date, without a call.
std::uint64_t frxMessageClock() { return ::GetTickCount64(); }
