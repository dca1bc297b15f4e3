// Handlers of the class library's tool bar and status bar. The tool bar keeps painting itself:
// the handler answers its drawing events from the skin (the background from its cache, each
// button through a work bitmap) and tracks the hot button of a bar that is not flat. The
// status bar is painted wholly by the handler: panels, dividers, texts or the application's
// drawing, and the size grip, in its cache.
#pragma once

#include "skin/controls/mainwnd_win.h"
#include "ui/toolbar.h"

class TStatusBar;

class TacToolBarVCLWnd : public TacMainWnd {
  VELMORA_CLASS(TacToolBarVCLWnd, TacMainWnd)

 public:
  // The bar's events never outlive the handler they point at.
  ~TacToolBarVCLWnd() override;

  TToolBar* ToolBar = nullptr;
  std::int32_t HotButtonIndex = -1;
  TToolButton* DroppedButton = nullptr;

  void AfterCreation() override;
  void acWndProc(TMessage& message) override;
  void PrepareCache();
  TRect GetButtonRect(std::int32_t index) const;
  std::int32_t IndexByMouse(TPoint p) const;
  void RepaintButton(std::int32_t index);
  // The client rectangle, in window coordinates when the bar has a frame.
  TRect DisplayRect() const;
  // The frame strips around the client area from the cache; dc null: the window's own.
  void WMNCPaint(HDC dc);
  void OurAdvancedCustomDraw(TToolBar* sender, const TRect& r, TCustomDrawStage stage,
                             bool& defaultDraw);
  void OurAdvancedCustomDrawButton(TToolBar* sender, TToolButton* button, TCustomDrawState state,
                                   TCustomDrawStage stage, TTBCustomDrawFlags& flags,
                                   bool& defaultDraw);

 protected:
  void DetachFromWindow() override;

 private:
  void InstallDrawEvents();
  void ClearDrawEvents();
  void HotTrack(const TMessage& message);
  void HandleNotify(const TMessage& message);
  void Print(HDC dc);
  void CopyFrameStrips(HDC dc, const TRect& client);
  void PaintButtonCaption(TBitmap& b, TToolButton& button, std::int32_t contentWidth,
                          std::int32_t state);
  void PaintDropDownZone(TBitmap& b, TToolButton& button, TCustomDrawState state,
                         std::int32_t contentWidth, std::int32_t ddw);
};

class TacStatusBarWnd : public TacMainWnd {
  VELMORA_CLASS(TacStatusBarWnd, TacMainWnd)

 public:
  TStatusBar* StatusBar = nullptr;

  void AfterCreation() override;
  void acWndProc(TMessage& message) override;
  bool SimplePanel();
  std::int32_t PartsCount();
  String PartText(std::int32_t index);
  TRect PartRect(std::int32_t index);
  void PrepareCache();

 private:
  void PaintPanels();
  void PaintGrip();
  void InternalDrawPanel(std::int32_t index, TRect r);
  void PaintDivider(const TRect& r);
  void WMPaint(HDC given);
  void WMNCPaint(HDC given);
};
