// Handlers of common-control windows as system dialogs hold them: TacToolBarWnd draws a native
// tool bar whole (the section as background, every button from the skin with its image,
// drop-down arrow and one- or two-line text); TacContainerWnd gives a container window its
// background and client-edge frame; TacSearchWnd puts a 3-pixel frame from the skin around a
// search box's own painting.
#pragma once

#include "skin/controls/mainwnd_win.h"

class TacToolBarWnd : public TacMainWnd {
  VELMORA_CLASS(TacToolBarWnd, TacMainWnd)

 public:
  TRect ClientRect;
  std::int32_t BorderWidth = 0;

  void acWndProc(TMessage& message) override;
  std::int32_t Count();
  TRect GetButtonRect(std::int32_t index);
  void PrepareCache();
  // The buttons over the cache into dc's client area (a DC of its own without one).
  void AC_WMPrint(HDC dc);
  // One button into dc at r; False when the control gives no such button.
  bool DrawBtn(std::int32_t index, const TRect& r, HDC dc);

 private:
  void AC_WMNCPaint();
  void DrawButtons(TBitmap& bmp);
  void DrawBtnText(TBitmap& b, const String& text, const TRect& r, std::int32_t state);
};

class TacContainerWnd : public TacMainWnd {
  VELMORA_CLASS(TacContainerWnd, TacMainWnd)

 public:
  TRect ClientRect;
  std::int32_t BorderWidth = 0;

  void AfterCreation() override;
  void acWndProc(TMessage& message) override;
  void PrepareCache();
  // The frame strips from the cache; nothing without a client edge. False when nothing was
  // painted.
  bool AC_WMNCPaint();
  void AC_WMPrint(HDC dc);
};

class TacSearchWnd : public TacMainWnd {
  VELMORA_CLASS(TacSearchWnd, TacMainWnd)

 public:
  TRect ClientRect;

  void AfterCreation() override;
  void acWndProc(TMessage& message) override;
  void PrepareCache();
  void AC_WMNCPaint();
};
