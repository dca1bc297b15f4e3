// THintWindow: the small pop-up window that shows a control's hint near the mouse.
#pragma once

#include "ui/wincontrol.h"

class THintWindow : public TCustomControl {
  VELMORA_CLASS(THintWindow, TCustomControl)
  VELMORA_MESSAGES(VELMORA_ON(WM_NCHITTEST, WMNCHitTest))

 public:
  explicit THintWindow(TComponent* owner);

  // The size the text needs, at most maxWidth wide, at the origin. `data` is what the caller
  // describes the hint with beyond its text; the plain window has no use for it.
  virtual TRect CalcHintRect(int maxWidth, const String& hint, const void* data = nullptr);
  // Shows the hint in `rect` (screen coordinates) without taking the focus.
  virtual void ActivateHint(TRect rect, const String& hint);
  void ReleaseHandle() { DestroyHandle(); }

 protected:
  void CreateParams(TCreateParams& params) override;
  void Paint() override;

 private:
  void WMNCHitTest(TMessage& message);
};

// The part of a hint before "|" (the part after it is for status lines).
String GetShortHint(const String& hint);
String GetLongHint(const String& hint);
