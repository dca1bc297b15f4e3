// Snapshots of control trees for the form animations: a control with its windowed children
// (and MDI children, and overlapping later siblings when asked) painted into a 32-bit bitmap;
// and the output window that the skin change without layered windows draws into.
#pragma once

#include <cstdint>
#include <vector>

#include "base/graphtypes.h"
#include "ui/wincontrol.h"

class TBitmap;
class TacProviderBase;

// Paints control into bmp at the DC's current origin; x, y is its place in bmp, used when an
// invisible control is filled with its parent's background instead.
void RenderControlToBitmap(TBitmap& bmp, TWinControl* control, std::int32_t x, std::int32_t y,
                           TacProviderBase* provider, bool withSiblings);
void RenderWindowedChildren(TWinControl* control, TBitmap& bmp);
// Each visible later sibling with a corner inside control's bounds; output windows never.
void RenderOverlappingSiblings(TWinControl* control, TBitmap& bmp);
// Colour 0 and alpha 0 in every rectangle (the frame's transparent corner parts).
void ClearRegionRects(const std::vector<TRect>& rects, TBitmap& bmp);

// A plain window that paints nothing: the skin change without layered windows draws the
// cross-faded images into it. It is never skinned and never erases its background.
class TOutputWindow : public TWinControl {
  VELMORA_CLASS(TOutputWindow, TWinControl)

 public:
  explicit TOutputWindow(TComponent* owner);

 protected:
  void CreateParams(TCreateParams& params) override;
  void WndProc(TMessage& message) override;
};

// Wnd's place among its parent's children right after form; nothing without a parent or when
// form is not among them.
void PlaceAfterSibling(TWinControl* wnd, TWinControl* form);
