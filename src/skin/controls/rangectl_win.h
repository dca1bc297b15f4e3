// Handlers of the system's range controls: TacSpinWnd draws each half of an up-down control as a
// button from the skin's up-down sections with an arrow; TacTrackWnd paints a track bar's body,
// channel, ticks and thumb from the "TRACKBAR" section while the control keeps all behaviour
// and is asked for its geometry.
#pragma once

#include "skin/controls/mainwnd_win.h"

class TacSpinWnd : public TacMainWnd {
  VELMORA_CLASS(TacSpinWnd, TacMainWnd)

 public:
  std::int32_t lOffset = 0;
  std::int32_t Btn1State = 0;
  std::int32_t Btn2State = 0;
  bool bMousePressed = false;

  void AfterCreation() override;
  void acWndProc(TMessage& message) override;
  bool IsVertical() const;
  // The two halves into the cache, each in its state.
  void PrepareCache();

 private:
  void AC_WMPaint(HDC given);
  void PaintHalf(const TRect& r, std::int32_t side, std::int32_t state, const TCacheInfo& bg);
  void Redraw();
};

class TacTrackWnd : public TacMainWnd {
  VELMORA_CLASS(TacTrackWnd, TacMainWnd)

 public:
  std::int32_t TickHeight = 4;
  bool bMousePressed = false;
  double iStep = 0;

  void AfterCreation() override;
  void acWndProc(TMessage& message) override;
  bool IsVertical() const;
  std::int32_t TickMarks() const;
  bool TickStyle() const;
  TRect ChannelRect() const;
  TRect ThumbRect() const;
  std::int32_t Mode() const { return bMousePressed ? 1 : 0; }
  void PrepareCache();

 private:
  void AC_WMPaint(HDC given);
  void PaintBody();
  void PaintBar();
  void PaintTicks(const TRect& channel, const TRect& thumb);
  void PaintTick(TPoint p, bool horizontal);
  void PaintThumb();
  // The "TRACKBAR" data of this orientation: section, channel, tick and thumb elements.
  std::int32_t TrackElement(std::size_t slot) const;
};
