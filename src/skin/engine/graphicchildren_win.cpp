// The graphic children painted through a memory DC of the control's size.
#include "skin/engine/graphicchildren.h"

#include <vector>

#include "skin/engine/skincommands.h"
#include "skin/engine/skindispatch.h"
#include "skin/engine/windowroutines.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/controls.h"
#include "ui/forms.h"
#include "ui/gdi_handles.h"
#include "ui/wincontrol.h"

namespace {

bool Painting = false;

bool Paintable(TControl* child, HDC dc) {
  if (dynamic_cast<TWinControl*>(child) != nullptr) return false;
  if (!child->Visible() && !child->ComponentState().Contains(csDesigning)) return false;
  if (child->Width() <= 0 || child->Height() <= 0 ||
      child->ControlStyle().Contains(csNoDesignVisible) ||
      child->ComponentState().Contains(csDestroying))
    return false;
  const TRect b = child->BoundsRect();
  RECT r{b.Left, b.Top, b.Right, b.Bottom};
  return ::RectVisible(dc, &r) != 0;
}

// The child's area before it paints: its own colour when opaque, else what lies behind it. An
// opaque child that takes its parent's colour shows what lies behind it too: a skinned form's
// colour change never reaches its children, so the child's own colour may be the one from before.
void Prefill(HDC memory, TControl* child, const TacBackgroundQuery& background, TColor behind) {
  const TRect b = child->BoundsRect();
  RECT r{b.Left, b.Top, b.Right, b.Bottom};
  if (child->ControlStyle().Contains(csOpaque) && !child->ParentColor()) {
    TBrushHandle brush(::CreateSolidBrush(ControlBackgroundColor(child)));
    ::FillRect(memory, &r, brush.Get());
    return;
  }
  if (background.BgType == 2 && background.Bmp != nullptr) {
    ::BitBlt(memory, b.Left, b.Top, b.Right - b.Left, b.Bottom - b.Top,
             background.Bmp->Canvas()->Handle(), b.Left + background.OffsetX,
             b.Top + background.OffsetY, SRCCOPY);
    return;
  }
  TBrushHandle brush(::CreateSolidBrush(background.BgType == 1 ? background.Color : behind));
  ::FillRect(memory, &r, brush.Get());
}

}  // namespace

void PaintGraphicChildren(HDC dc, TWinControl* control, bool checkVisible, const TPoint& offset) {
  if (Painting || control == nullptr) return;
  TScopedValue<bool> guard(Painting, true);
  if ((checkVisible && !control->Visible() && !control->ComponentState().Contains(csDesigning)) ||
      control->ControlCount() == 0)
    return;
  RECT clip{};
  if (::GetClipBox(dc, &clip) == NULLREGION || ::IsRectEmpty(&clip)) {
    if (control->HandleAllocated()) SendSkinCommand(control->Handle(), SKINCMD_SETHALFVISIBLE, 0);
    return;
  }
  std::vector<TControl*> children;
  for (int i = 0; i < control->ControlCount(); ++i)
    if (Paintable(control->Controls(i), dc)) children.push_back(control->Controls(i));
  if (children.empty()) return;

  TacBackgroundQuery background;
  control->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_GETBACKGROUND),
                   reinterpret_cast<LPARAM>(&background));
  const TColor behind = ControlBackgroundColor(control);
  TScreenDC screen;
  TDCHandle memory(::CreateCompatibleDC(screen.Get()));
  TBitmapHandle bitmap(::CreateCompatibleBitmap(screen.Get(), control->Width(), control->Height()));
  TSelectGuard selected(memory.Get(), bitmap.Get());
  auto form = dynamic_cast<TCustomForm*>(control);
  for (TControl* child : children) Prefill(memory.Get(), child, background, behind);
  for (TControl* child : children) {
    if (form != nullptr && form->FormStyle() == fsMDIForm && child->Align() != alNone)
      child->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_INVALIDATE), 0);
    const TRect b = child->BoundsRect();
    RECT r{b.Left, b.Top, b.Right, b.Bottom};
    if (!::RectVisible(dc, &r)) child->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_SETHALFVISIBLE), 0);
    TSaveDCGuard saved(memory.Get());
    ::SetViewportOrgEx(memory.Get(), b.Left, b.Top, nullptr);
    ::IntersectClipRect(memory.Get(), 0, 0, b.Right - b.Left, b.Bottom - b.Top);
    const bool copying = control->ControlState().Contains(csPaintCopy);
    TControlState state = child->ControlState();
    if (copying) child->SetControlState(TControlState(state).Include(csPaintCopy));
    child->Perform(WM_PAINT, reinterpret_cast<WPARAM>(memory.Get()), 0);
    child->SetControlState(state);
  }
  // Copied pixel by pixel where the child left the key colour, so that the target keeps it.
  for (TControl* child : children) {
    const TRect b = child->BoundsRect();
    for (int y = b.Top; y < b.Bottom; ++y)
      for (int x = b.Left; x < b.Right; ++x) {
        const COLORREF pixel = ::GetPixel(memory.Get(), x, y);
        if (pixel != RGB(255, 0, 255)) ::SetPixelV(dc, x + offset.X, y + offset.Y, pixel);
      }
  }
}
