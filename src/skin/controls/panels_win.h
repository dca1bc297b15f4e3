// Container handlers: panels take the section their bevels choose and paint their border as
// non-client strips, group boxes a frame from half the caption's height with the caption over
// the parent's background, transparent windows the parent's background, and size grips the
// skin's grip image.
#pragma once

#include "skin/controls/mainwnd_win.h"

class TCustomPanel;

class TacPanelWnd : public TacMainWnd {
  VELMORA_CLASS(TacPanelWnd, TacMainWnd)

 public:
  TCustomPanel* Panel = nullptr;

  void AfterCreation() override;
  void acWndProc(TMessage& message) override;
  // False while the parent cannot give its background yet.
  bool PrepareCache();
  void AC_WMPaint(HDC dc);
  void AC_WMNCPaint(HDC dc);
  void WriteText(TRect r, TCanvas& canvas);

 private:
  bool AcceptsControls() const;
  std::int32_t BorderWidth() const;
  bool FHalfVisible = false;
};

class TacGroupBoxWnd : public TacMainWnd {
  VELMORA_CLASS(TacGroupBoxWnd, TacMainWnd)

 public:
  void AfterCreation() override;
  void acWndProc(TMessage& message) override;
  void PrepareCache();
  TRect CaptionRect();
  void WriteText(TRect r);

 private:
  void AC_WMPaint(HDC given, bool fromPrint);
  void FillFromParentBackground(const TRect& r);
};

class TacTransPanelWnd : public TacMainWnd {
  VELMORA_CLASS(TacTransPanelWnd, TacMainWnd)

 public:
  void AfterCreation() override;
  void acWndProc(TMessage& message) override;

 private:
  void AC_WMPaint(HDC given);
};

class TacSizerWnd : public TacMainWnd {
  VELMORA_CLASS(TacSizerWnd, TacMainWnd)

 public:
  void AfterCreation() override;
  void acWndProc(TMessage& message) override;

 private:
  void AC_WMPaint();
};
