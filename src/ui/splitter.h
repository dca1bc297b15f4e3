// TSplitter: a bar between a control aligned to one side of its parent and what fills the rest;
// dragging it resizes that control, and OnMoved follows the release.
#pragma once

#include "ui/controls.h"

class TSplitter : public TGraphicControl {
  VELMORA_CLASS(TSplitter, TGraphicControl)

 public:
  explicit TSplitter(TComponent* owner);

  // The smallest size the resized control keeps.
  int MinSize() const { return FMinSize; }
  void SetMinSize(int value) { FMinSize = value; }

  TNotifyEvent OnMoved;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  // The visible sibling aligned like the splitter that touches its leading edge.
  TControl* FindControl() const;
  bool Vertical() const { return FAlign == alLeft || FAlign == alRight; }

  int FMinSize = 30;
  TControl* FControl = nullptr;
  int FDownPos = 0;
  int FStartSize = 0;
};
