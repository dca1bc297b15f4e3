// The list buttons' shared steps.
#include "app/printed_lists.h"

#include <algorithm>
#include <vector>

#include "app/unit14_installation.h"
#include "base/exceptions.h"
#include "base/variant.h"
#include "data/adodb.h"
#include "report/frxClass.h"
#include "report/frxEngineBase.h"
#include "report/frxMemoView.h"
#include "report/frxPreviewBase.h"
#include "report/frxPreviewControl_win.h"
#include "report_output/frxPreview_win.h"
#include "report_output/frxProgress_win.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

TDateTime StartOfDay(TDateTime value) {
  int year = 0, month = 0, day = 0;
  DecodeDate(value, year, month, day);
  return EncodeDate(year, month, day);
}

TDateTime EndOfDay(TDateTime value) {
  return ComposeDateTime(StartOfDay(value), EncodeTime(23, 59, 59, 999));
}

void SetListMemo(TfrxReport* report, StringView name, const String& text) {
  auto* memo = dynamic_cast<TfrxCustomMemoView*>(report->FindObject(name));
  if (memo == nullptr)
    throw Exception(u"The list \"" + report->Name() + u"\" has no memo \"" + String(name) + u"\"");
  memo->SetText(text);
}

void ReopenQuery(TADOQuery* query) {
  query->Close();
  query->Open();
}

namespace {

// Lets go of a list's pages once the last preview showing them has gone, modal or not: each click
// prepares the list afresh, so nothing reads them then. Kept, they would go on reading the file
// the preview last saved, and Windows lets nobody replace a file held open: not another program,
// nor the next list saved to that name. A report still being prepared (the button reached again
// during its run) keeps the pages its engine is writing. Owned by the list's window.
class TListPreviews : public TComponent {
  VELMORA_CLASS(TListPreviews, TComponent)

 public:
  explicit TListPreviews(TComponent* owner) : TComponent(owner) {}

  // The one of `report`, made on its first show.
  static TListPreviews& Of(TfrxReport* report) {
    TComponent* window = report->Owner();
    for (int i = 0; i < window->ComponentCount(); ++i)
      if (auto* found = dynamic_cast<TListPreviews*>(window->Components(i)); found && found->FReport == report)
        return *found;
    auto* made = new TListPreviews(window);
    made->FReport = report;
    report->FreeNotification(made);
    return *made;
  }

  // The report's OnPreview: its new preview shows the pages until it is freed.
  void PreviewCreated(TObject*) {
    TfrxCustomPreview* preview = FReport->Preview();
    if (preview == nullptr || std::find(FShowing.begin(), FShowing.end(), preview) != FShowing.end()) return;
    FShowing.push_back(preview);
    preview->FreeNotification(this);
  }

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == FReport) {
      FReport = nullptr;
      FShowing.clear();
      return;
    }
    if (std::erase(FShowing, component) == 0 || FReport == nullptr || !FShowing.empty()) return;
    if (!FReport->Engine()->Running) FReport->PreviewPages()->Clear();
  }

 private:
  TfrxReport* FReport = nullptr;
  std::vector<TComponent*> FShowing;
};

// A modeless preview outlives the click that showed it, and leaves the list's button within reach
// while it prepares, prints or exports, walking the list's query and pages.
bool PreviewBusy(TfrxReport* report) {
  const auto* preview = dynamic_cast<TfrxPreview*>(report->Preview());
  return report->Engine()->Running || (preview != nullptr && preview->Busy());
}

// The list's preview window in front, restored when minimized. While it prints or exports, the
// job's progress window comes in front of it: the preview is disabled meanwhile, and the progress
// window's Cancel button and Escape are how the clerk stops the job.
void BringPreviewForward(TfrxReport* report) {
  TfrxCustomPreview* preview = report->Preview();
  TForm* window = preview != nullptr ? preview->PreviewForm() : nullptr;
  if (window == nullptr || !window->Visible()) return;
  const HWND handle = window->Handle();
  if (::IsIconic(handle)) ::ShowWindow(handle, SW_RESTORE);
  auto* progress = dynamic_cast<TfrxProgress*>(report->Progress());
  if (progress == nullptr) {
    window->Show();
    return;
  }
  ::SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  progress->Show();
}

}  // namespace

void ShowList(TfrxReport* report, const std::function<void()>& prepare) {
  if (!PreviewBusy(report)) {
    prepare();
    report->OnPreview = TNotifyEvent(&TListPreviews::Of(report), &TListPreviews::PreviewCreated);
    report->ShowReport(true);
  }
  BringPreviewForward(report);
}

void ShowDatedList(TADOQuery* query, TfrxReport* report, TDateTime from, TDateTime to,
                   StringView codeMemo) {
  ShowList(report, [&] {
    query->Close();
    query->Parameters().ParamByName(u"date1")->SetValue(VarFromDateTime(StartOfDay(from)));
    query->Parameters().ParamByName(u"date2")->SetValue(VarFromDateTime(EndOfDay(to)));
    query->Open();
    SetListMemo(report, u"Memo9", DateToStr(from));
    SetListMemo(report, u"Memo10", DateToStr(to));
    SetListMemo(report, u"Memo13", Form14->ComboBox1->Text());
    SetListMemo(report, codeMemo, Form14->Edit2->Text());
  });
}
