// The run-time form of a report dialog page (Windows). Made for a page whose Tag is 318 (a
// thread-safe report) it stays empty: its stored layout is not read.
#pragma once

#include <memory>

#include "report/frxDialogControl_win.h"
#include "ui/forms.h"

class TfrxDialogForm : public TForm, public TfrxModifiedForm {
  VELMORA_CLASS(TfrxDialogForm, TForm)
  VELMORA_MESSAGES(VELMORA_ON(WM_EXITSIZEMOVE, WMExitSizeMove),
                   VELMORA_ON(WM_GETDLGCODE, WMGetDlgCode))

 public:
  // The form has no owner; `page` only tells whether the report is thread-safe.
  explicit TfrxDialogForm(TComponent* page);

  bool ThreadSafe() const { return FThreadSafe; }
  // The stored close query: the dialog page closes the form through its own.
  void FormCloseQuery(TObject* Sender, bool& CanClose);

  static void Published(TPublished<TfrxDialogForm>& p);

 private:
  void WMExitSizeMove(TMessage& message);
  void WMGetDlgCode(TMessage& message) { message.Result = DLGC_WANTARROWS | DLGC_WANTTAB; }

  bool FThreadSafe;
};

// The form the report engine's hook makes for a dialog page.
std::unique_ptr<TForm> CreateReportDialogForm(TComponent* page);
