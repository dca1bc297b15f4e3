// The preview control's base: every operation is the report output's preview's.
#include "report/frxPreviewControl_win.h"

// Each operation raises EAbstractError in this base. Init, HasVisibleTabs and HasTab have no
// return statement and depend on AbstractError not returning.
bool TfrxCustomPreview::Init(TfrxReport*, TfrxCustomPreviewPages*) { AbstractError(); }
void TfrxCustomPreview::UnInit(TfrxCustomPreviewPages*) { AbstractError(); }
void TfrxCustomPreview::Lock() { AbstractError(); }
void TfrxCustomPreview::Unlock() { AbstractError(); }
void TfrxCustomPreview::RefreshReport() { AbstractError(); }
// The progress handlers receive the report's progress start, steps and stop for running, exporting
// and printing.
void TfrxCustomPreview::InternalOnProgressStart(TfrxReport*, TfrxProgressType, int) {
  AbstractError();
}
void TfrxCustomPreview::InternalOnProgress(TfrxReport*, TfrxProgressType, int) { AbstractError(); }
void TfrxCustomPreview::InternalOnProgressStop(TfrxReport*, TfrxProgressType, int) {
  AbstractError();
}
void TfrxCustomPreview::HideMessage() { AbstractError(); }
void TfrxCustomPreview::SetPosition(int, int) { AbstractError(); }
void TfrxCustomPreview::SetPageNo(int) { AbstractError(); }
bool TfrxCustomPreview::HasVisibleTabs() { AbstractError(); }
bool TfrxCustomPreview::HasTab(const String&) { AbstractError(); }
void TfrxCustomPreview::SwitchToTab(const String&) { AbstractError(); }
// Opening a tab is a stub as well.
void TfrxCustomPreview::AddPreviewTab(TfrxReport*, const String&, const String&, bool,
                                      TfrxReportPage*) {
  AbstractError();
}
void TfrxCustomPreview::RepaintWorkspace() { AbstractError(); }
