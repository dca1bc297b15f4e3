// TScrollingWinControl, a window control that scrolls its children when they reach beyond its
// client area, with TControlScrollBar, one of its two scroll bars, and TScrollBox, the bordered
// control of that kind.
#pragma once

#include <memory>

#include "ui/wincontrol.h"

class TScrollingWinControl;

// One scroll bar of a scrolling control. Under AutoScroll the range is the children's extent;
// otherwise it is Range. A hidden bar does not scroll.
class TControlScrollBar : public TPersistent {
  VELMORA_CLASS(TControlScrollBar, TPersistent)

 public:
  // `bar` is SB_HORZ or SB_VERT.
  TControlScrollBar(TScrollingWinControl* control, int bar) : FControl(control), FBar(bar) {}

  void Assign(const TPersistent* source) override;

  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  int Range() const { return FRange; }
  void SetRange(int value);
  // How far the content is scrolled along the bar, within 0 .. range - page.
  int Position() const;
  void SetPosition(int value);

  static void Published(TPublished<TControlScrollBar>& p);

 private:
  TScrollingWinControl* FControl;
  int FBar;
  bool FVisible = true;
  int FRange = 0;
};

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
  TControlScrollBar* HorzScrollBar() const { return FHorzScrollBar.get(); }
  void SetHorzScrollBar(const TControlScrollBar* value) { FHorzScrollBar->Assign(value); }
  TControlScrollBar* VertScrollBar() const { return FVertScrollBar.get(); }
  void SetVertScrollBar(const TControlScrollBar* value) { FVertScrollBar->Assign(value); }

 protected:
  void AlignControls(TControl* control, TRect& rect) override;
  void CreateWindowExtras() override { UpdateScrollBars(); }

 private:
  friend class TControlScrollBar;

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
  std::unique_ptr<TControlScrollBar> FHorzScrollBar;
  std::unique_ptr<TControlScrollBar> FVertScrollBar;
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
