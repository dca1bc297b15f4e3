// Blending while moving: a skinned form or system dialog dragged by its caption fades to the
// skin manager's BlendOnMoving value and back when the drag ends. With extended borders the
// border window shows the whole window during the drag and the window itself is hidden; without
// them the window itself becomes layered. Glued forms fade with their master.
#pragma once

#include <functional>

#include "base/graphtypes.h"
#include "skin/engine/animtimer.h"
#include "ui/win32.h"

class TacBorderFormBase;
class TacDialogWndBase;
class TacGlowForm;
class TsSkinProvider;

// One fade step every 12 ms while the move runs; held in the provider's FormTimer.
class TacMoveTimer : public TacThreadedTimer {
  VELMORA_CLASS(TacMoveTimer, TacThreadedTimer)

 public:
  explicit TacMoveTimer(TComponent* owner) : TacThreadedTimer(owner, true) {}
  void TimeHandler() override;

  Byte BlendValue = 255;
  HWND FormHandle = nullptr;
  TacBorderFormBase* BorderForm = nullptr;
  double BlendStep = 0;
  double CurrentBlendValue = 255;
};

// Begins a move with blending; with doDrag it also runs the system's drag and ends the move.
void StartBlendMove(TsSkinProvider& provider, bool doDrag);
// Ends a move with blending; snapshot is the window StartBlendMove made over a form without a
// border window (owned from here on), or nil.
void FinishBlendMove(TsSkinProvider& provider, TacGlowForm* snapshot);

// A skinned system dialog's move with blending: it runs the system's drag (of the border window
// when the dialog has one) and ends the move, the dialog whole again where the drag put it.
void StartMoveBlend(TacDialogWndBase& dialog);

// A form window made layered with a constant alpha for an animation, and plain again after it.
void SetFormLayeredAlpha(HWND wnd, Byte alpha);
void DropFormLayered(HWND wnd);

// The system's drag of a window by its caption (WM_SYSCOMMAND SC_MOVE + HTCAPTION), which
// returns when the button is released; tests put their own drag in its place.
inline std::function<void(HWND)> RunCaptionDrag = [](HWND wnd) {
  ::SendMessageW(wnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
};
