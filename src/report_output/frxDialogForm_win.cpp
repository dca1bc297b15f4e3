// The dialog page's form: thread-safe forms start empty, moves are reported, closing is refused.
#include "report_output/frxDialogForm_win.h"

namespace {

// The Tag a dialog page carries while its form is made for a thread-safe report.
constexpr int kThreadSafeTag = 318;

}  // namespace

TfrxDialogForm::TfrxDialogForm(TComponent* page)
    : TForm(nullptr), FThreadSafe(page != nullptr && page->Tag() == kThreadSafeTag) {}

void TfrxDialogForm::Published(TPublished<TfrxDialogForm>& p) {
  p.Method(u"FormCloseQuery", &TfrxDialogForm::FormCloseQuery);
}

void TfrxDialogForm::FormCloseQuery(TObject*, bool& CanClose) { CanClose = false; }

void TfrxDialogForm::WMExitSizeMove(TMessage& message) {
  DefaultHandler(message);
  OnModify(this);
}

std::unique_ptr<TForm> CreateReportDialogForm(TComponent* page) {
  auto form = std::make_unique<TfrxDialogForm>(page);
  if (!form->ThreadSafe()) form->AfterConstruction();
  return form;
}
