// Rendering control trees into bitmaps for the form animations, and the output window.
#include "skin/engine/formrender.h"

#include "skin/engine/backgrounds.h"
#include "skin/engine/seam.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinconstants.h"
#include "skin/engine/skindispatch.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/dcroutines_win.h"
#include "skin/graphics/pixelops.h"
#include "skin/graphics/utils.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/forms.h"
#include "ui/gdi_handles.h"
#include "ui/messages.h"
#include "ui/pagecontrol.h"

namespace {

// Drawing at (0, 0) lands at (dx, dy) of what was the origin.
void MoveWindowOrg(HDC dc, std::int32_t dx, std::int32_t dy) {
  ::OffsetWindowOrgEx(dc, -dx, -dy, nullptr);
}

bool Designing(const TControl* control) {
  return control->ComponentState().Contains(csDesigning);
}

// A tab sheet's border band; none for any other control.
int SheetBorderWidth(TWinControl* control) {
  const auto sheet = dynamic_cast<TTabSheet*>(control);
  return sheet != nullptr ? sheet->BorderWidth() : 0;
}

// Where the control's client area lies in its picture: past the extended border's offsets for a
// form drawn with one, past the window's own non-client edges (a skinned frame included) otherwise.
TPoint ClientOriginInPicture(TWinControl* control, TacProviderBase* provider) {
  if (provider != nullptr && provider->BorderForm != nullptr) return TPoint{provider->OffsetX(), provider->OffsetY()};
  if (!control->HandleAllocated()) return TPoint{};
  RECT window{};
  ::GetWindowRect(control->Handle(), &window);
  POINT client{0, 0};
  ::ClientToScreen(control->Handle(), &client);
  return TPoint{client.x - window.left, client.y - window.top};
}

void RenderWindow(TBitmap& bmp, TWinControl* control, TacProviderBase* provider) {
  const HDC dc = bmp.Canvas()->Handle();
  if (auto form = dynamic_cast<TCustomForm*>(control); form != nullptr && form->FormStyle() == fsMDIForm)
    for (int i = 0; i < form->MDIChildCount(); ++i) {
      TCustomForm* child = form->MDIChildren(i);
      TSaveDCGuard saved(dc);
      MoveWindowOrg(dc, child->Left(), child->Top());
      RenderControlToBitmap(bmp, child, child->Left(), child->Top(), nullptr, false);
    }
  const HWND wnd = control->Handle();
  LRESULT answer = SendSkinCommand(wnd, SKINCMD_SETPRINTDC, reinterpret_cast<LPARAM>(dc));
  if (answer == 1 || IsWindowSkinned(wnd)) {
    // A skinned page prints its client area at the origin and leaves its border band to the
    // page control below it, so the origin moves past the band. PaintTo and the children
    // below find the client area through the window itself and need no such move.
    const int band = SheetBorderWidth(control);
    MoveWindowOrg(dc, band, band);
    answer = DeliverWindowMessage(wnd, WM_PRINT, reinterpret_cast<WPARAM>(dc), 0);
    SendSkinCommand(wnd, SKINCMD_SETPRINTDC, 0);
    MoveWindowOrg(dc, -band, -band);
  } else {
    control->PaintTo(dc, 0, 0);
  }
  if (answer != -2) {
    // The children's places are client coordinates.
    TSaveDCGuard saved(dc);
    const TPoint client = ClientOriginInPicture(control, provider);
    MoveWindowOrg(dc, client.X, client.Y);
    RenderWindowedChildren(control, bmp);
  }
  if (provider != nullptr && provider->BorderForm != nullptr) {
    // The client area of a form with an extended border is opaque whatever its painters left.
    const TRect client = control->ClientRect();
    TRect r = Rect(client.Left + provider->OffsetX(), client.Top + provider->OffsetY(),
                   client.Right + provider->OffsetX(), client.Bottom + provider->OffsetY());
    r.Bottom = std::min(r.Bottom, bmp.Height() - 1);
    SetAlphaInRect(PixelViewOf(bmp), r, 255, clNone);
  }
}

}  // namespace

void RenderControlToBitmap(TBitmap& bmp, TWinControl* control, std::int32_t x, std::int32_t y,
                           TacProviderBase* provider, bool withSiblings) {
  if (control == nullptr) return;
  if (provider != nullptr || control->Parent() == nullptr || control->Visible() ||
      Designing(control)) {
    TCanvas* canvas = bmp.Canvas();
    canvas->Lock();
    if (provider == nullptr || provider->BorderForm == nullptr)
      ::IntersectClipRect(canvas->Handle(), 0, 0, control->Width(), control->Height());
    if (control->HandleAllocated() || control->Parent() == nullptr || control->Visible())
      RenderWindow(bmp, control, provider);
    canvas->Unlock();
  } else {
    TacBackgroundQuery query;
    QueryControlBackground(query, control->Parent(), false);
    if (query.BgType == 2 && query.Bmp != nullptr)
      ::BitBlt(bmp.Canvas()->Handle(), x, y, control->Width(), control->Height(),
               query.Bmp->Canvas()->Handle(), control->Left() + query.OffsetX,
               control->Top() + query.OffsetY, SRCCOPY);
    else
      FillRectSolid(bmp.Canvas()->Handle(),
                    Rect(x, y, x + control->Width(), y + control->Height()), query.Color);
  }
  if (withSiblings) RenderOverlappingSiblings(control, bmp);
}

void RenderWindowedChildren(TWinControl* control, TBitmap& bmp) {
  const HDC dc = bmp.Canvas()->Handle();
  for (int i = 0; i < control->ControlCount(); ++i) {
    auto child = dynamic_cast<TWinControl*>(control->Controls(i));
    if (child == nullptr || !(child->Visible() || Designing(child)) || !child->HandleAllocated())
      continue;
    TSaveDCGuard saved(dc);
    const auto form = dynamic_cast<TCustomForm*>(child);
    if (form == nullptr || form->Parent() != nullptr) MoveWindowOrg(dc, child->Left(), child->Top());
    RenderControlToBitmap(bmp, child, child->Left(), child->Top(), nullptr, false);
  }
}

void RenderOverlappingSiblings(TWinControl* control, TBitmap& bmp) {
  TWinControl* parent = control->Parent();
  if (parent == nullptr) return;
  const HDC dc = bmp.Canvas()->Handle();
  const TRect bounds = control->BoundsRect();
  bool after = false;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* item = parent->Controls(i);
    if (item == control) {
      after = true;
      continue;
    }
    auto sibling = dynamic_cast<TWinControl*>(item);
    if (!after || sibling == nullptr || !sibling->Visible() ||
        dynamic_cast<TOutputWindow*>(sibling) != nullptr ||
        !IsRectInRect(bounds, sibling->BoundsRect(), false))
      continue;
    const std::int32_t dx = sibling->Left() - control->Left();
    const std::int32_t dy = sibling->Top() - control->Top();
    MoveWindowOrg(dc, dx, dy);
    RenderControlToBitmap(bmp, sibling, 0, 0, nullptr, false);
    MoveWindowOrg(dc, -dx, -dy);
  }
}

void ClearRegionRects(const std::vector<TRect>& rects, TBitmap& bmp) {
  const TPixelView pixels = PixelViewOf(bmp);
  for (const TRect& r : rects) FillRectArgb(pixels, r, 0, 0);
}

TOutputWindow::TOutputWindow(TComponent* owner) : TWinControl(owner) {
  SetCaption(u"acOutputWindow");
  SetVisible(false);
  SetColor(static_cast<TColor>(0xFF00FF));
  SetTag(SkinExclusionTag);
}

void TOutputWindow::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  if (Parent() != nullptr || FParentWindow != nullptr) return;
  params.Style = WS_POPUP;
  if (auto owner = dynamic_cast<TWinControl*>(Owner());
      owner != nullptr && owner->HandleAllocated() &&
      (::GetWindowLongPtrW(owner->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0)
    params.ExStyle |= WS_EX_TOPMOST;
  if (Application != nullptr) params.WndParent = Application->Handle();
}

void TOutputWindow::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_ERASEBKGND:
      message.Result = 1;
      return;
    case WM_NCPAINT:
      message.Result = 0;
      return;
  }
  TWinControl::WndProc(message);
}

void PlaceAfterSibling(TWinControl* wnd, TWinControl* form) {
  TWinControl* parent = wnd != nullptr ? wnd->Parent() : nullptr;
  if (parent == nullptr) return;
  // The order counts windowed children only; wnd leaving its place before form moves form up.
  int windowed = 0;
  int own = -1;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    auto child = dynamic_cast<TWinControl*>(parent->Controls(i));
    if (child == nullptr) continue;
    if (child == wnd) own = windowed;
    if (child == form) {
      parent->SetChildOrder(wnd, own >= 0 ? windowed : windowed + 1);
      return;
    }
    ++windowed;
  }
}
