// TCustomFrame and TFrame: a windowed container built from its own stored description, placed
// on forms (and other frames) in code or by a form's description, which may then change the
// frame's properties and those of its controls.
#pragma once

#include "ui/scrollbox.h"

class TCustomFrame : public TScrollingWinControl {
  VELMORA_CLASS(TCustomFrame, TScrollingWinControl)

 public:
  explicit TCustomFrame(TComponent* owner);

  // Reads the stored description of the frame's class (and of each ancestor frame class that
  // has one). Raises EResNotFound for a class derived from TFrame that has none.
  void AfterConstruction() override;

  // The frame owns what its description holds, also when a form's description changes it.
  TComponent* GetChildOwner() override { return this; }
};

class TFrame : public TCustomFrame {
  VELMORA_CLASS(TFrame, TCustomFrame)

 public:
  explicit TFrame(TComponent* owner) : TCustomFrame(owner) {}

  static void Published(TPublished<TFrame>& p);
};
