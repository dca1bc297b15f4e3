// The skin state's answers about movement, the mouse and the glow window.
#include "skin/engine/commondata.h"

#include "skin/engine/animtimer.h"
#include "skin/engine/seam.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/statefade.h"
#include "skin/engine/windowroutines.h"
#include "ui/controls.h"
#include "ui/forms.h"
#include "ui/wincontrol.h"

namespace {

// The window's rectangle on the screen cut to the clip box of its window DC; empty on failure.
bool VisibleScreenRect(HWND wnd, TRect& r) {
  RECT window{}, clip{};
  HDC dc = ::GetWindowDC(wnd);
  if (dc == nullptr) return false;
  const int kind = ::GetClipBox(dc, &clip);
  ::ReleaseDC(wnd, dc);
  // The clip box comes back in the window DC's coordinates, whose origin is the window's top-left
  // corner, so it is shifted by that corner before the cut; a clip of (0,0,50,20) on a window at
  // (100,200) becomes (100,200,150,220).
  if (kind == ERROR || !::GetWindowRect(wnd, &window)) return false;
  ::OffsetRect(&clip, window.left, window.top);
  RECT visible{};
  ::IntersectRect(&visible, &window, &clip);
  // When the window and the clip box do not overlap, IntersectRect leaves an empty rectangle, and
  // that still counts as success.
  r = {visible.left, visible.top, visible.right, visible.bottom};
  return true;
}

// Shows the glow around the visible part of data's owner control on the screen.
bool ShowControlGlow(TsCommonData& data, HWND parentWnd, Byte alpha,
                     const TsGeneralData& section) {
  TRect r;
  String name;
  // A windowed control is measured from its own window, and its glow is named by the section's
  // ClassName. A graphic control has no window, so its bounds and its parent's client clip box are
  // both moved to the screen by the parent's client origin, and its glow is named by FSkinSection.
  if (auto win = dynamic_cast<TWinControl*>(data.FOwnerControl)) {
    if (!win->HandleAllocated() || !VisibleScreenRect(win->Handle(), r)) return false;
    name = section.ClassName;
  } else {
    TWinControl* parent = data.FOwnerControl->Parent();
    if (parent == nullptr || !parent->HandleAllocated()) return false;
    HDC dc = ::GetDC(parent->Handle());
    RECT clip{};
    const int kind = ::GetClipBox(dc, &clip);
    ::ReleaseDC(parent->Handle(), dc);
    if (kind == ERROR) return false;
    POINT origin{0, 0};
    ::ClientToScreen(parent->Handle(), &origin);
    // Bounds are in the parent's client coordinates; with the client origin at screen (300,100),
    // bounds (10,20,60,40) become (310,120,360,140).
    const TRect bounds = data.FOwnerControl->BoundsRect();
    RECT b{bounds.Left + origin.x, bounds.Top + origin.y, bounds.Right + origin.x,
           bounds.Bottom + origin.y};
    ::OffsetRect(&clip, origin.x, origin.y);
    RECT visible{};
    ::IntersectRect(&visible, &b, &clip);
    r = {visible.left, visible.top, visible.right, visible.bottom};
    name = data.FSkinSection;
  }
  // The id kept in GlowID is what later HideGlowWindow calls use to find this glow.
  data.GlowID = SkinLayerRoutines().ShowGlowWindow(r, name, u"GLOW", &data, parentWnd, alpha,
                                                   section.GlowMargin);
  return true;
}

}  // namespace

bool TsCommonData::RepaintIfMoved() const {
  // Without a skin, an owner control or while disabled, the answer is always to repaint. Skinned,
  // a repaint is needed only when the section's first state is partly transparent and the parent
  // reports a varying background.
  if (!Skinned() || FOwnerControl == nullptr || !FOwnerControl->Enabled()) return true;
  TsSkinManager* manager = ReadSkinManager();
  TWinControl* parent = FOwnerControl->Parent();
  if (manager->gd[SkinIndex].Props[0].Transparency > 0 && parent != nullptr &&
      parent->HandleAllocated())
    return QuerySkinCommand(parent, SKINCMD_ISBGVARYING) != 0;
  return false;
}

bool TsCommonData::OuterEffectsAllowed() const {
  TsSkinManager* manager = ReadSkinManager();
  if (manager == nullptr) return false;
  // Only owners that have a window of their own qualify: a skin provider or a TWinControl.
  const bool windowed = dynamic_cast<TacProviderBase*>(FOwnerObject) != nullptr ||
                        dynamic_cast<TWinControl*>(FOwnerControl) != nullptr;
  return windowed && manager->Effects()->AllowOuterEffects();
}

void TsCommonData::InvalidateParentCache() {
  // Nothing is sent while an update is pending, and RefreshUpdating may set FUpdating as it
  // checks. The parent is first marked as having a changed background, then told to prepare its
  // cache again.
  if (RefreshUpdating(false) || FOwnerControl == nullptr) return;
  TWinControl* parent = FOwnerControl->Parent();
  if (parent == nullptr || !parent->HandleAllocated()) return;
  DeliverWindowMessage(parent->Handle(), SM_SKINCMD, SkinCommandWParam(SKINCMD_SETBGCHANGED), 0);
  SendSkinCommand(parent->Handle(), SKINCMD_PREPARECACHE, 0);
}

bool TsCommonData::IsMouseInside() const {
  HWND wnd = nullptr;
  TRect r;
  POINT p{};
  const TPoint mouse = GetMousePosition();
  p = {mouse.X, mouse.Y};
  // A windowed control tests the point in client coordinates. Otherwise the owner's window (for
  // example a provider's form) is used, with the point taken relative to the window's top-left
  // corner against a rectangle of the client size.
  if (auto win = dynamic_cast<TWinControl*>(FOwnerControl)) {
    if (!win->HandleAllocated() || !::IsWindowVisible(win->Handle())) return false;
    wnd = win->Handle();
    r = win->ClientRect();
    ::ScreenToClient(wnd, &p);
  } else {
    wnd = OwnerHandle();
    if (wnd == nullptr || !::IsWindowVisible(wnd)) return false;
    RECT client{}, window{};
    ::GetClientRect(wnd, &client);
    ::GetWindowRect(wnd, &window);
    r = {0, 0, client.right, client.bottom};
    p.x -= window.left;
    p.y -= window.top;
  }
  const RECT client{r.Left, r.Top, r.Right, r.Bottom};
  // Skinned scroll bars lie outside the client area but belong to the control.
  auto handler = reinterpret_cast<TacHandlerBase*>(SendSkinCommand(wnd, SKINCMD_GETHANDLER, 0));
  if (TacHandlerBase::IsLive(handler)) {
    // The bar reported for true extends the bottom edge and the one for false the right edge, each
    // by its metric.
    if (handler->ScrollVisible(true)) r.Bottom += handler->ScrollBarMetric(true);
    if (handler->ScrollVisible(false)) r.Right += handler->ScrollBarMetric(false);
  }
  // Edges are half-open: a point on the right or bottom edge is outside.
  if (p.x < r.Left || p.x >= r.Right || p.y < r.Top || p.y >= r.Bottom) return false;
  // The client DC's clip box covers the client area only: a point over a skinned scroll bar
  // beside it is not tested against it, or the bar would never keep its control hot.
  if (::PtInRect(&client, p)) {
    HDC dc = ::GetDC(wnd);
    RECT clip{};
    const int kind = dc != nullptr ? ::GetClipBox(dc, &clip) : ERROR;
    if (dc != nullptr) ::ReleaseDC(wnd, dc);
    if (kind == ERROR || !::PtInRect(&clip, p)) return false;
  }
  POINT screen{mouse.X, mouse.Y};
  HWND under = ::WindowFromPoint(screen);
  TWinControl* control = FindControl(under);
  // When another control's window lies under the cursor, the answer is IsWindowOrAncestor for that
  // window and wnd. A window with no control, or the owner's own window, counts as inside.
  if (control != nullptr && control != FOwnerControl) return IsWindowOrAncestor(under, wnd);
  return true;
}

void TsCommonData::UpdateGlow(bool repeated, HWND wnd, std::int32_t skinIndex, bool animated,
                              Byte alpha) {
  TsSkinManager* manager = ReadSkinManager();
  // Nothing is shown in any of these cases: glowing is disallowed, the index is invalid, hover is
  // switched off, the mouse is captured, or the section has no glow.
  if (skinIndex < 0) skinIndex = SkinIndex;
  if (manager == nullptr || !manager->Effects()->AllowGlowing ||
      !manager->IsValidSkinIndex(skinIndex) ||
      manager->Options()->GetBoolOption(TacOptions::NoMouseHover) || ::GetCapture() != nullptr ||
      manager->gd[skinIndex].GlowCount < 1)
    return;
  TSkinLayerRoutines& layers = SkinLayerRoutines();
  const TsGeneralData& section = manager->gd[skinIndex];
  if (FOwnerControl != nullptr) {
    if (!FMouseAbove) {
      layers.HideGlowWindow(GlowID, animated);
      return;
    }
    // Nothing happens while the left button is held on the control, or when a repeated call finds
    // a glow already shown.
    if (FOwnerControl->ControlState().Contains(csLButtonDown) || (repeated && GlowID >= 0)) return;
    TCustomForm* form = GetParentForm(FOwnerControl);
    if (form == nullptr) return;
    // The glow's parent window is the form's parent window when there is one. For an MDI child it
    // is the MDI parent provider's form. Otherwise it is the form itself.
    HWND parentWnd = form->Parent() != nullptr && form->Parent()->HandleAllocated()
                         ? form->Parent()->Handle()
                         : nullptr;
    if (parentWnd == nullptr && form->FormStyle() == fsMDIChild && MDIParentProvider != nullptr &&
        MDIParentProvider->Form != nullptr)
      parentWnd = MDIParentProvider->Form->Handle();
    if (parentWnd == nullptr) parentWnd = form->Handle();
    if (!manager->Effects()->AllowAnimation) animated = false;
    // An animated glow is created fully transparent and faded in by the state animation on
    // AnimTimer.
    if (animated) alpha = 0;
    // A new glow is made only when none is shown; a failed measurement leaves GlowID at -1 and
    // ends the call.
    if (GlowID < 0 && !ShowControlGlow(*this, parentWnd, alpha, section)) return;
    if (animated && GlowID >= 0) {
      BGChanged = false;
      StartStateAnimation(this, 1, GlowFadeStep, false, false, true);
      if (AnimTimer != nullptr) AnimTimer->ThreadType = 1;
    }
    return;
  }
  if (wnd == nullptr) return;
  // A windowless-owner glow is shown only on the first, non-repeated call while the mouse is
  // above. Every other call, including a repeated one with the mouse still above, hides it at
  // once.
  if (FMouseAbove && !repeated) {
    if (GlowID >= 0) return;
    TRect r;
    if (!VisibleScreenRect(wnd, r)) return;
    GlowID = layers.ShowGlowWindow(r, FSkinSection, u"GLOW", this, TopLevelWindow(wnd), alpha,
                                   section.GlowMargin);
  } else {
    layers.HideGlowWindow(GlowID, false);
  }
}
