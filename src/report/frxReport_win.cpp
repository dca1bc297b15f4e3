// The report's window side: the start timer and the preview (a window reached through the seam
// to the report output, or an embedded preview control), pending messages during a run, and the
// registry-backed settings of the page-settings dialog.

// The window layer before <windows.h> (registry_win.h), whose GetObject macro would rename the
// string lists' method in this file only.
#include "ui/application.h"
#include "ui/extctrls.h"

#include "base/inifiles.h"
#include "base/registry_win.h"
#include "report/frxClass.h"
#include "report/frxEngineBase.h"
#include "report/frxOutputServices.h"
#include "report/frxPreviewControl_win.h"
#include "report/frxPreviewPages.h"
#include "report/frxUtils_win.h"
#include "report/frxView.h"
#include "script/fs_script.h"

namespace {

TTimer* StartTimer(const std::unique_ptr<TComponent>& timer) {
  return static_cast<TTimer*>(timer.get());
}

}  // namespace

void TfrxReport::ShowReport(bool clearLastReport) {
  if (FEngine->Running) return;
  if (clearLastReport) FPreviewPages->Clear();
  if (!OldStyleProgress) {
    if (FTimer == nullptr) {
      auto timer = std::make_unique<TTimer>(nullptr);
      timer->SetEnabled(false);
      timer->SetInterval(50);
      timer->SetOnTimer(TNotifyEvent(this, &TfrxReport::StartTimerTick));
      FTimer = std::move(timer);
    }
    StartTimer(FTimer)->SetEnabled(true);
  } else if (!PrepareReport(false)) {
    return;
  }
  ShowPreparedReport();
}

void TfrxReport::StartTimerTick(TObject*) {
  StartTimer(FTimer)->SetEnabled(false);
  PrepareReport(false);
}

void TfrxReport::ShowPreparedReport() {
  if (FPreview != nullptr) {
    FPreview->Init(this, FPreviewPages);
    return;
  }
  if (!OutputServices().CreatePreviewWindow)
    throw EInvalidOperation(u"The report output is not started");
  std::unique_ptr<TfrxPreviewWindow> window = OutputServices().CreatePreviewWindow(this);
  // A preparation still waiting for its timer must not run once the modal preview is gone:
  // it would show its dialogs and errors with no window to show them in.
  struct TModal {
    TfrxReport& Report;
    bool Armed = false;
    ~TModal() {
      if (!Armed) return;
      if (Report.FTimer != nullptr) StartTimer(Report.FTimer)->SetEnabled(false);
      if (Report.FPreview != nullptr) Report.FPreview->UnInit(Report.FPreviewPages);
      Report.SetPreview(nullptr);
      Report.FPreviewWindow = nullptr;
    }
  } modal{*this};
  try {
    FPreviewWindow = window.get();
    SetPreview(window->Preview());
    if (FPreview != nullptr) FPreview->Init(this, FPreviewPages);
    window->Init();
    OnPreview(this);
    if (FPreviewOptions.Modal) {
      modal.Armed = true;
      window->ShowModal();
      return;
    }
  } catch (...) {
    modal.Armed = true;
    throw;
  }
  // A window of its own frees itself when closed. It stays the report's preview meanwhile, so
  // that the preparation, which runs later from the start timer, shows its pages there; its
  // preview, as it is freed, makes the report forget it (SetPreview, PreviewRemoved).
  window->Show(std::move(window));
}

void TfrxReport::SetPreview(TfrxCustomPreview* value) {
  if (FPreview != nullptr) {
    FPreview->RemoveFreeNotification(this);
    // A preview let go of as it is freed (its window closing) lets go first, so that no free
    // notification comes: the window goes with it.
    if (FPreview->ComponentState().Contains(csDestroying)) ForgetPreviewWindow();
  }
  FPreview = value;
  if (value != nullptr) value->FreeNotification(this);
}

void TfrxReport::WritePreview(TfrxCustomPreview* value) {
  // A preview being freed has no pages left to forget.
  if (FPreview != nullptr && value == nullptr) {
    if (!FPreview->ComponentState().Contains(csDestroying)) FPreview->UnInit(FPreviewPages);
    FPreviewWindow = nullptr;
  }
  SetPreview(value);
  if (value != nullptr) value->Init(this, FPreviewPages);
}

void TfrxReport::PublishPreview(TPublished<TfrxReport>& p) {
  p.Property(u"Preview", &TfrxReport::Preview, &TfrxReport::WritePreview);
}

void TfrxReport::PreviewRemoved(TComponent* component) {
  if (FPreview == nullptr || component != FPreview) return;
  FPreview = nullptr;
  ForgetPreviewWindow();
}

void TfrxReport::ForgetPreviewWindow() {
  if (FPreviewWindow == nullptr) return;
  // The report's own window goes with its preview (a modeless one closed by the user). A
  // preparation still waiting for its timer must not run after it: it would show its dialogs
  // and errors with no window to show them in.
  FPreviewWindow = nullptr;
  if (FTimer != nullptr) StartTimer(FTimer)->SetEnabled(false);
}

void TfrxReport::ProcessMessages() {
  if (Application != nullptr) Application->ProcessMessages();
}

void TfrxReport::InitPreview() {
  if (FPreview != nullptr) FPreview->Init(this, FPreviewPages);
}

void TfrxReport::ReleasePreview() {
  if (FPreviewWindow != nullptr) FPreviewWindow->Close();
  if (FPreview != nullptr) FPreview->UnInit(FPreviewPages);
  SetPreview(nullptr);
  FPreviewWindow = nullptr;
}

void TfrxReport::PreviewProgress(int stage, TfrxProgressType progressType, int value) {
  if (FPreview == nullptr) return;
  switch (stage) {
    case psStart: FPreview->InternalOnProgressStart(this, progressType, value); break;
    case psProgress: FPreview->InternalOnProgress(this, progressType, value); break;
    default: FPreview->InternalOnProgressStop(this, progressType, value); break;
  }
}

// ---- Mouse actions in the preview

void TfrxReport::DoPreviewClick(TfrxView* view, TMouseButton button,
                                const TSet<TShiftStateFlag>& shift, bool& modified, bool dblClick) {
  Variant params = VarArrayOf({VarFromObject(view), static_cast<int>(button), frxShiftByte(shift),
                               modified});
  DoParamEvent(dblClick ? view->OnPreviewDblClick() : view->OnPreviewClick(), params, true);
  modified = frxParamElement(params, 3).AsBoolean();
  if (dblClick)
    OnDblClickObject(view, button, shift, modified);
  else
    OnClickObject(view, button, shift, modified);
}

void TfrxReport::DoMouseEnter(TfrxView* sender, bool& refresh) {
  OnMouseEnter(sender);
  MouseOverEvent(sender, sender->OnMouseEnter(), refresh);
}

void TfrxReport::DoMouseLeave(TfrxView* sender, bool& refresh) {
  OnMouseLeave(sender);
  MouseOverEvent(sender, sender->OnMouseLeave(), refresh);
}

void TfrxReport::MouseOverEvent(TfrxView* sender, const String& eventName, bool& refresh) {
  if (eventName.empty()) return;
  Variant params = VarArrayOf({VarFromObject(sender), refresh});
  DoParamEvent(eventName, params, true);
  refresh = frxParamElement(params, 1).AsBoolean();
}

void TfrxReport::DoMouseUp(TfrxView* sender, int x, int y, TMouseButton button,
                           const TSet<TShiftStateFlag>& shift, bool& refresh) {
  if (sender->OnMouseUp().empty()) return;
  Variant params = VarArrayOf({VarFromObject(sender), x, y, static_cast<int>(button),
                               frxShiftByte(shift), Modified});
  DoParamEvent(sender->OnMouseUp(), params, true);
  refresh = frxParamElement(params, 5).AsBoolean();
}

std::unique_ptr<TCustomIniFile> TfrxReport::GetIniFile() {
  if (IniFile.starts_with(u"\\Software\\")) return std::make_unique<TRegistryIniFile>(IniFile);
  return std::make_unique<TIniFile>(IniFile);
}
