// TScrollingWinControl, a window control that scrolls its children when they reach beyond its
// client area, and TScrollBox, the bordered control of that kind.
#pragma once

#include "ui/wincontrol.h"

class TScrollingWinControl : public TWinControl {
  VELMORA_CLASS(TScrollingWinControl, TWinControl)
  VELMORA_MESSAGES(VELMORA_ON(WM_HSCROLL, WMHScroll), VELMORA_ON(WM_VSCROLL, WMVScroll),
                   VELMORA_ON(WM_SIZE, WMSize))

 public:
  explicit TScrollingWinControl(TComponent* owner);

  // Scroll bars appear when children reach beyond the client area.
  bool AutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool value);
  // How far the content is scrolled.
  TPoint ScrollPos() const { return FScrollPos; }
  // Scrolls so that `control` lies within the client area.
  void ScrollInView(TControl* control);

 protected:
  void AlignControls(TControl* control, TRect& rect) override;
  void CreateWindowExtras() override { UpdateScrollBars(); }

 private:
  void UpdateScrollBars();
  void ScrollTo(int bar, int pos);
  void Scroll(int bar, WORD code);
  void WMHScroll(TMessage& message);
  void WMVScroll(TMessage& message);
  void WMSize(TMessage& message);

  bool FAutoScroll = true;
  TPoint FScrollPos;
  TPoint FRange;  // the extent of the children
  bool FUpdatingScrollBars = false;
};

class TScrollBox : public TScrollingWinControl {
  VELMORA_CLASS(TScrollBox, TScrollingWinControl)

 public:
  explicit TScrollBox(TComponent* owner);

  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);

  static void Published(TPublished<TScrollBox>& p);

 protected:
  void CreateParams(TCreateParams& params) override;

 private:
  TBorderStyle FBorderStyle = bsSingle;
};
