// Children are mirrored with alignment held, so that aligned children keep their order.
#include "ui/flipchildren.h"

#include <vector>

#include "ui/wincontrol.h"

// A child with Left 10 and Width 50 in a 200-wide client moves to 200 - 10 - 50 = 140, so its
// right edge lands where its left edge was.
void FlipChildren(TWinControl* control, bool allLevels) {
  const int width = control->ClientWidth();
  std::vector<TControl*> children;
  for (int i = 0; i < control->ControlCount(); ++i) children.push_back(control->Controls(i));
  control->DisableAlign();
  for (TControl* child : children) {
    if (child->Align() == alLeft)
      child->SetAlign(alRight);
    else if (child->Align() == alRight)
      child->SetAlign(alLeft);
    child->SetLeft(width - child->Left() - child->Width());
  }
  control->EnableAlign();
  // Grandchildren are flipped only after the realignment above, within their parents' new client
  // widths.
  if (!allLevels) return;
  for (TControl* child : children)
    if (auto* window = dynamic_cast<TWinControl*>(child)) FlipChildren(window, true);
}
