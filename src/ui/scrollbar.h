// TScrollBar over the system's scroll-bar control: a position within Min..Max that the person
// moves with the arrows, the track and the thumb; the control tells of every step (OnScroll,
// which may change the new position) and of every change of the position (OnChange).
#pragma once

#include "ui/wincontrol.h"

VELMORA_ENUM(TScrollBarKind, sbHorizontal, sbVertical);
VELMORA_ENUM(TScrollCode, scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop,
             scBottom, scEndScroll);
VELMORA_EVENT(TScrollEvent, void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos));

class TScrollBar : public TWinControl {
  VELMORA_CLASS(TScrollBar, TWinControl)
  VELMORA_MESSAGES(VELMORA_ON(CN_HSCROLL, CNScroll), VELMORA_ON(CN_VSCROLL, CNScroll),
                   VELMORA_ON(CN_CTLCOLORSCROLLBAR, CNCtlColorScrollBar))

 public:
  explicit TScrollBar(TComponent* owner);

  TScrollBarKind Kind() const { return FKind; }
  void SetKind(TScrollBarKind value);
  int Min() const { return FMin; }
  void SetMin(int value) { SetParams(FPosition, value, FMax); }
  int Max() const { return FMax; }
  void SetMax(int value) { SetParams(FPosition, FMin, value); }
  // Held within Min..Max; a change fires OnChange.
  int Position() const { return FPosition; }
  void SetPosition(int value) { SetParams(value, FMin, FMax); }
  // The thumb's share of the range; 0 gives the system's square thumb. At most Max - Min + 1.
  int PageSize() const { return FPageSize; }
  void SetPageSize(int value);
  // The steps of an arrow and of a click on the track.
  int SmallChange() const { return FSmallChange; }
  void SetSmallChange(int value) { FSmallChange = value; }
  int LargeChange() const { return FLargeChange; }
  void SetLargeChange(int value) { FLargeChange = value; }
  // All three at once; a Max below Min is refused.
  void SetParams(int position, int min, int max);

  TNotifyEvent OnChange;
  TScrollEvent OnScroll;

  static void Published(TPublished<TScrollBar>& p);

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWindowExtras() override;

 private:
  void WriteToWindow();
  // The highest position a step can reach: the thumb's page ends at Max.
  int ScrollLimit() const;
  void CNScroll(TMessage& message);
  void CNCtlColorScrollBar(TMessage& message);

  TScrollBarKind FKind = sbHorizontal;
  int FMin = 0;
  int FMax = 100;
  int FPosition = 0;
  int FPageSize = 0;
  int FSmallChange = 1;
  int FLargeChange = 1;
};
