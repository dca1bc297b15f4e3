// The graphic children painted through a memory DC of the control's size.
#include "skin/engine/graphicchildren.h"

#include <vector>

#include "base/colors.h"
#include "skin/engine/backgrounds.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skindispatch.h"
#include "skin/engine/windowroutines.h"
#include "ui/bitmap.h"
#include "ui/buttons.h"
#include "ui/canvas.h"
#include "ui/controls.h"
#include "ui/forms.h"
#include "ui/gdi_handles.h"
#include "ui/toolbar.h"
#include "ui/wincontrol.h"

namespace {

bool Painting = false;

bool Paintable(TControl* child, HDC dc) {
  if (dynamic_cast<TWinControl*>(child) != nullptr) return false;
  // Buttons of a tool bar are drawn by the bar itself; separators and dividers are not.
  if (auto tool = dynamic_cast<TToolButton*>(child);
      tool != nullptr && (tool->Style() == tbsButton || tool->Style() == tbsCheck || tool->Style() == tbsDropDown))
    return false;
  if (!child->Visible() && !child->ComponentState().Contains(csDesigning)) return false;
  if (child->Width() <= 0 || child->Height() <= 0 ||
      child->ControlStyle().Contains(csNoDesignVisible) ||
      child->ComponentState().Contains(csDestroying))
    return false;
  const TRect b = child->BoundsRect();
  RECT r{b.Left, b.Top, b.Right, b.Bottom};
  return ::RectVisible(dc, &r) != 0;
}

// The parts of child's bounds that lie in the parent's frame margins (left, top, right,
// bottom), where a colour answer still shows the frame's pixels.
std::vector<RECT> FrameMarginParts(const TRect& child, const TRect& margins, std::int32_t width,
                                   std::int32_t height) {
  const RECT bounds{child.Left, child.Top, child.Right, child.Bottom};
  const RECT strips[] = {{0, 0, margins.Left, height},
                         {0, 0, width, margins.Top},
                         {width - margins.Right, 0, width, height},
                         {0, height - margins.Bottom, width, height}};
  std::vector<RECT> parts;
  for (const RECT& strip : strips) {
    RECT part{};
    if (::IntersectRect(&part, &bounds, &strip)) parts.push_back(part);
  }
  return parts;
}

// The child's area before it paints: its own colour when opaque, else what lies behind it. An
// opaque child that takes its parent's colour shows what lies behind it too: a skinned form's
// colour change never reaches its children, so the child's own colour may be the one from before.
void Prefill(HDC memory, TControl* child, const TacBackgroundQuery& background, TWinControl* control) {
  const TRect b = child->BoundsRect();
  RECT r{b.Left, b.Top, b.Right, b.Bottom};
  if (child->ControlStyle().Contains(csOpaque) && !child->ParentColor()) {
    TBrushHandle brush(::CreateSolidBrush(ControlBackgroundColor(child)));
    ::FillRect(memory, &r, brush.Get());
    return;
  }
  const HDC picture = background.Bmp != nullptr ? background.Bmp->Canvas()->Handle() : nullptr;
  if (background.BgType == 2 && picture != nullptr) {
    ::BitBlt(memory, b.Left, b.Top, b.Right - b.Left, b.Bottom - b.Top, picture,
             b.Left + background.OffsetX, b.Top + background.OffsetY, SRCCOPY);
    return;
  }
  TBrushHandle brush(::CreateSolidBrush(ColorToRGB(background.Color)));
  ::FillRect(memory, &r, brush.Get());
  if (picture == nullptr) return;
  for (const RECT& part : FrameMarginParts(b, background.FillRect, control->Width(), control->Height()))
    ::BitBlt(memory, part.left, part.top, part.right - part.left, part.bottom - part.top, picture,
             part.left + background.OffsetX, part.top + background.OffsetY, SRCCOPY);
}

// A speed button being designed paints itself on its canvas, past whatever has taken over its
// WindowProc; every other child paints through the message.
void PaintChild(TControl* child, HDC dc) {
  TMessage paint{WM_PAINT, reinterpret_cast<WPARAM>(dc), 0, 0};
  if (dynamic_cast<TSpeedButton*>(child) != nullptr && child->ComponentState().Contains(csDesigning))
    child->Dispatch(paint);
  else
    child->Perform(paint.Msg, paint.WParam, paint.LParam);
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
  QueryControlBackground(background, control, false);
  TScreenDC screen;
  TDCHandle memory(::CreateCompatibleDC(screen.Get()));
  TBitmapHandle bitmap(::CreateCompatibleBitmap(screen.Get(), control->Width(), control->Height()));
  TSelectGuard selected(memory.Get(), bitmap.Get());
  auto form = dynamic_cast<TCustomForm*>(control);
  for (TControl* child : children) Prefill(memory.Get(), child, background, control);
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
    PaintChild(child, memory.Get());
    child->SetControlState(state);
  }
  // A child that left the key colour where its place lands is left out whole, so the target keeps
  // what it showed there; the rest go in one copy each.
  for (TControl* child : children) {
    const TRect b = child->BoundsRect();
    if (::GetPixel(memory.Get(), b.Left + offset.X, b.Top + offset.Y) == RGB(255, 0, 255)) continue;
    ::BitBlt(dc, b.Left + offset.X, b.Top + offset.Y, b.Right - b.Left, b.Bottom - b.Top, memory.Get(),
             b.Left, b.Top, SRCCOPY);
  }
}
