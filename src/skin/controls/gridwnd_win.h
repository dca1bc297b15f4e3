// The grid handlers: grids paint their cells; the handler paints the frame and skinned bars,
// keeps a data grid's own scroll position in step with a dragged thumb, and recolours the grid
// through its published properties, each saved before and written back after.
#pragma once

#include "skin/controls/editwnd_win.h"
#include "skin/controls/gridproperties.h"

class TacGridWnd : public TacEditWnd {
  VELMORA_CLASS(TacGridWnd, TacEditWnd)

 public:
  void SaveStdParams() override;
  void SetSkinParams() override;
  void RestoreStdParams() override;
  void acWndProc(TMessage& message) override;

  // The skin's colours the property tables take, from the handler's manager.
  TacGridSkinColors SkinColors() const;

 protected:
  friend class TacMainWnd;
  TacGridWnd() = default;
  explicit TacGridWnd(bool extended) : FProperties(extended) {}

  TacGridProperties FProperties{false};
};

// Grids with line, indicator and title parameters: the extended table too, and controls the
// grid makes meanwhile are skinned as well.
class TacGridEhWnd : public TacGridWnd {
  VELMORA_CLASS(TacGridEhWnd, TacGridWnd)

 public:
  void SetSkinParams() override;
  void acWndProc(TMessage& message) override;

 protected:
  friend class TacMainWnd;
  TacGridEhWnd() : TacGridWnd(true) {}
};
