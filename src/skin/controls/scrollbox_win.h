// Scrolling containers: the client area painted like a panel from the section (the child
// controls left out), the frame and the skinned scroll bars in the non-client area. The native
// variant leaves the client area to the control.
#pragma once

#include "skin/controls/scrollwnd_win.h"

class TacScrollBoxWnd : public TacScrollWnd {
  VELMORA_CLASS(TacScrollBoxWnd, TacScrollWnd)

 public:
  void AfterCreation() override;
  void acWndProc(TMessage& message) override;
  void AC_WMNCPaint(HDC dc);
  void AC_WMPaint(HDC dc);
  void PrepareCache();

 protected:
  // The inherited handling of a message this handler does not finish.
  void InheritedWndProc(TMessage& message);

 private:
  bool FHalfVisible = false;
};

class TacNativePaint : public TacScrollBoxWnd {
  VELMORA_CLASS(TacNativePaint, TacScrollBoxWnd)

 public:
  void AfterCreation() override;
  void acWndProc(TMessage& message) override;
};
