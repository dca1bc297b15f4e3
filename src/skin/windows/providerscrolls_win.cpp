// The form's own skinned scroll bars: a scroll handler on the form window while the form is
// skinned, and what its bars take from the frame's geometry.
#include "skin/controls/scrollwnd_win.h"
#include "skin/engine/commondata.h"
#include "skin/engine/seam.h"
#include "skin/windows/skinprovider_win.h"

void TsSkinProvider::UpdateFormScrolls() {
  if (ComponentState().Contains(csDestroying) || !Form->HandleAllocated() ||
      (FFormState & FS_SCROLLSCHANGING) != 0)
    return;
  SetFormState(FFormState | FS_SCROLLSCHANGING);
  const HWND wnd = Form->Handle();
  const TSkinLayerRoutines& routines = SkinLayerRoutines();
  if (FCommonData->Skinned()) {
    if (routines.UninitializeFlatSB != nullptr) routines.UninitializeFlatSB(wnd);
    // A handler whose window went (destroyed, or made anew) has nothing left to paint.
    if (ListSW != nullptr && (ListSW->Destroyed || ListSW->CtrlHandle != wnd)) ListSW.reset();
    if (ListSW == nullptr) {
      TacSkinParams params;
      params.Control = Form;
      ListSW = TacMainWnd::Create<TacScrollWnd>(wnd, FCommonData, FCommonData->ReadSkinManager(),
                                                params, true);
    }
  } else {
    DropFormScrolls();
    if (routines.InitializeFlatSB != nullptr) routines.InitializeFlatSB(wnd);
  }
  SetFormState(FFormState & ~FS_SCROLLSCHANGING);
}

void TsSkinProvider::DropFormScrolls() {
  if (ListSW == nullptr) return;
  const bool attached = FormScrolls() != nullptr;
  ListSW.reset();
  // Without its handler the window still has the room of the skinned bars until its frame is
  // computed again, now with the system's own bars.
  if (attached && !Form->ComponentState().Contains(csDestroying))
    RefreshWindowFrame(Form->Handle(), true);
}

TacScrollWnd* TsSkinProvider::FormScrolls() const {
  auto* handler = dynamic_cast<TacScrollWnd*>(ListSW.get());
  if (handler == nullptr || handler->Destroyed || !Form->HandleAllocated() ||
      handler->CtrlHandle != Form->Handle())
    return nullptr;
  return handler;
}

bool TsSkinProvider::InFormScrollsCorner(TPoint p) {
  const TacScrollWnd* bars = FormScrolls();
  if (bars == nullptr || !bars->ScrollVisible(true) || !bars->ScrollVisible(false)) return false;
  const TRect horz = HorzScrollBarRect(*bars, Form->Handle());
  const TRect vert = VertScrollBarRect(*bars, Form->Handle());
  const TPoint origin = FormLeftTop();
  const TPoint s{p.X + origin.X, p.Y + origin.Y};
  return s.X >= horz.Right && s.X < vert.Right && s.Y >= horz.Top && s.Y < horz.Bottom;
}

void TsSkinProvider::FillScrollInputs(TacFrameInputs& in) const {
  const TacScrollWnd* bars = FormScrolls();
  if (bars == nullptr) return;
  in.HorzBarShown = bars->ScrollVisible(true);
  in.VertBarShown = bars->ScrollVisible(false);
  in.HorzBarThickness = bars->ScrollBarMetric(true);
  in.VertBarThickness = bars->ScrollBarMetric(false);
}

std::int32_t TsSkinProvider::FormScrollsLeftEdge() const {
  const TacScrollWnd* bars = FormScrolls();
  return bars != nullptr && bars->ScrollsInitialized ? bars->cxLeftEdge : 0;
}
