// TacSBWnd: the handler of a stand-alone scroll-bar control. The control keeps its own mouse
// tracking and scroll messages; the handler keeps a copy of the scroll values to lay the parts
// out, paints the track halves, arrows and thumb from the skin, tracks which part is hot or
// pressed, and moves the control's Position while the thumb is dragged.
#pragma once

#include "skin/controls/mainwnd_win.h"
#include "skin/controls/scrollcontrol.h"

class TScrollBar;

class TacSBWnd : public TacMainWnd {
  VELMORA_CLASS(TacSBWnd, TacMainWnd)

 public:
  // The position the painted thumb shows: the values' position except while the thumb moves.
  std::int32_t FCurrPos = 0;
  TacScrollValues FSI;
  TacScrollCtlMouse Mouse;  // part states, scroll code in action, drag offset
  TacScrollControlRects Rects;
  TScrollBar* Control = nullptr;
  bool FRepainting = false;
  TacRedrawLock Lock;

  void AfterCreation() override;
  void acWndProc(TMessage& message) override;
  void InitScrollData();
  // The bar as the layout rules see it now; the rectangles are kept in Rects.
  TacScrollControl Layout();
  void LMouseDown(TPoint p);
  void LMouseUp(TPoint p);
  void WMPaint(HDC given);

 private:
  void UpdateBar();
  void HitTest(const TMessage& message);
  // The message passed with redraw off, then one repaint with every lock taken off, then the
  // locks the bar had before put back.
  void LockedPass(TMessage& message);
  void RepaintAll();
  void TakeScrollInfo(const SCROLLINFO& given);
  void PaintInto(TBitmap& target, bool enabled);
};
