// TPaintBox: a window-less area whose OnPaint draws on its canvas.
#pragma once

#include "ui/controls.h"

class TPaintBox : public TGraphicControl {
  VELMORA_CLASS(TPaintBox, TGraphicControl)

 public:
  explicit TPaintBox(TComponent* owner);

  TNotifyEvent OnPaint;

  static void Published(TPublished<TPaintBox>& p);

 protected:
  void Paint() override;
};
