// TacVirtualTreeViewWnd: virtual-tree controls under a skin. The handler paints the frame and the
// skinned bars, prints the tree below its header, recolours it through its published properties
// and draws its column header from the skin through the tree's header events while they are free.
#pragma once

#include "skin/controls/editwnd_win.h"
#include "skin/controls/vtreeproperties.h"

class TacVirtualTreeViewWnd : public TacEditWnd {
  VELMORA_CLASS(TacVirtualTreeViewWnd, TacEditWnd)

 public:
  void SaveStdParams() override;
  void SetSkinParams() override;
  void RestoreStdParams() override;
  void acWndProc(TMessage& message) override;

  // The handlers lent to the tree's "OnAdvancedHeaderDraw" and "OnHeaderDrawQueryElements".
  void AdvancedHeaderDraw(TPersistent* Sender, THeaderPaintInfo& PaintInfo,
                          THeaderPaintElements Elements);
  void HeaderDrawQueryElements(TPersistent* Sender, THeaderPaintInfo& PaintInfo,
                               THeaderPaintElements& Elements);

  // The skin's colours the property table takes, from the handler's manager.
  TacVirtualTreeSkinColors SkinColors() const;

 protected:
  friend class TacMainWnd;
  TacVirtualTreeViewWnd() = default;

 private:
  void PaintTreeFrame(TMessage& message);
  void PrintTree(TMessage& message);
  // The window's bar holds the dragged position at once: the tree reads its own bar.
  void HoldTrackedPosition(const TacScrollBar& bar, int barType);

  TacVirtualTreeProperties FProperties;
};
