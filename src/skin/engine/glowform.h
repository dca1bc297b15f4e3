// TacGlowForm: the borderless auxiliary window of the skinning library (glow, shadow, cover and
// caption windows). It never takes the focus, casts no system shadow, lets the mouse through
// while TransparentMouse is set, and is never skinned itself.
#pragma once

#include "ui/forms.h"

class TacGlowForm : public TCustomForm {
  VELMORA_CLASS(TacGlowForm, TCustomForm)

 public:
  // Tag SkinExclusionTag, no border, TransparentMouse set.
  explicit TacGlowForm(TComponent* owner);

  bool TransparentMouse = true;

 protected:
  void WndProc(TMessage& message) override;
  void CreateWnd() override;
};
