// What every skinned control does for the ordinary window messages: moving and sizing, focus,
// mouse entry and exit with the hot state and the glow, visibility, enabling, and the library
// message itself.
#include "skin/engine/animtimer.h"
#include "skin/engine/commondata.h"
#include "skin/engine/enginestartup.h"
#include "skin/engine/graphicchildren.h"
#include "skin/engine/seam.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skindispatch.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "ui/bitmap.h"
#include "ui/forms.h"
#include "ui/menus.h"
#include "ui/wincontrol.h"

namespace {

// Both the normal and the second state are fully see-through: nothing of the control changes.
bool FullyTransparent(const TsCommonData& d) {
  // Each of the two transparencies must be exactly 100; with 99 in either, focus and hover
  // handling go on for the control.
  const TsProps& props = d.ReadSkinManager()->gd[d.SkinIndex].Props;
  return props[0].Transparency == 100 && props[2].Transparency == 100;
}

// The owner takes state `state`'s colours unless they are its own; whether anything changed.
bool TakeStateColors(TsCommonData& d, std::int32_t state) {
  const TsGenState& s = d.ReadSkinManager()->gd[d.SkinIndex].Props[state];
  TControl* owner = d.FOwnerControl;
  bool changed = false;
  // A colour the owner set itself (FCustomColor, FCustomFont) is never overwritten, and then
  // counts as no change.
  if (!d.FCustomColor && owner->Color() != s.Color) {
    owner->SetColor(s.Color);
    changed = true;
  }
  if (!d.FCustomFont && owner->Font()->Color() != s.FontColor.Color) {
    // Bit 0x2000 of CtrlSkinState is held only while the font colour is set and is cleared again
    // right after, so it is never left on.
    d.CtrlSkinState |= 0x2000;
    owner->Font()->SetColor(s.FontColor.Color);
    d.CtrlSkinState &= ~0x2000;
    changed = true;
  }
  // Callers use the result only to choose a full client redraw; the frame is repainted either way.
  return changed;
}

void Repaint(TWinControl* win, bool changed, UINT flags) {
  // Nothing is painted before the window has a handle. The client redraw with Flags runs only when
  // colours changed, while WM_NCPAINT is sent every time so the frame is repainted on each state
  // change.
  if (!win->HandleAllocated()) return;
  if (changed) ::RedrawWindow(win->Handle(), nullptr, nullptr, flags);
  ::SendMessageW(win->Handle(), WM_NCPAINT, 0, 0);
}

void RepaintChildrenIfMoved(TWinControl* win) {
  // Children being destroyed are skipped; every other child, windowed or graphic, gets
  // SKINCMD_REPAINTIFMOVED with 1 through Perform.
  for (int i = 0; i < win->ControlCount(); ++i) {
    TControl* child = win->Controls(i);
    if (!BeingDestroyed(child))
      child->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_REPAINTIFMOVED, 1), 0);
  }
}

void SetFocusState(TsCommonData& d, TWinControl* win, bool focused) {
  // Neither flag changes for an unskinned or unfocusable control, or for one whose skin states are
  // fully transparent.
  if (win == nullptr || !d.Skinned() || !win->CanFocus() || FullyTransparent(d)) return;
  // Gaining focus is ignored outside the tab order, but losing it is not, so FFocused can always
  // be cleared.
  if (focused && !win->TabStop()) return;
  d.BGChanged = true;
  d.FFocused = focused;
  // Only edit-coloured kinds change colours; other kinds stop after setting the flags.
  if (!KindInSet(TKindSet::EditColor, d.COC)) return;
  const TsGeneralData& section = d.ReadSkinManager()->gd[d.SkinIndex];
  // A section with one state has no focused colours to take.
  if (focused && section.States <= 1) return;
  // While the control is still hot, losing focus leaves the colours as they are.
  if (!focused && IsControlHot(&d) != 0) return;
  // Gaining focus takes state 1's colours, losing it takes state 0's.
  const bool changed = TakeStateColors(d, focused ? 1 : 0);
  // A hidden control is repainted when it gains focus but not when it loses it.
  if (focused || win->Visible()) Repaint(win, changed, 0x585);
}

void MouseEnter(TsCommonData& d) {
  TsSkinManager* manager = d.ReadSkinManager();
  const bool hoverKind = !KindInSet(TKindSet::NoHover, d.COC);
  auto win = dynamic_cast<TWinControl*>(d.FOwnerControl);
  if (d.Skinned() && !d.FMouseAbove && !manager->ComponentState().Contains(csDesigning) &&
      !manager->Options()->GetBoolOption(TacOptions::NoMouseHover) && !FullyTransparent(d) &&
      win != nullptr && !win->ComponentState().Contains(csDesigning)) {
    // FMouseAbove is set for each kind outside NoHover whichever branch runs; a repeated
    // CM_MOUSEENTER while FMouseAbove is already set skips the hot effects.
    if (hoverKind) d.FMouseAbove = true;
    if (TsSkinManager* defaultManager = TsSkinManager::DefaultManager();
        defaultManager != nullptr && win->HandleAllocated())
      defaultManager->SetActiveControl(win->Handle());
    // The glow is raised only for kinds with a hot background and a COC outside 92 to 94; its last
    // argument is 0 when the manager allows animation, else 255.
    if (!KindInSet(TKindSet::NoHotBackground, d.COC) && (d.COC < 92 || d.COC > 94))
      d.UpdateGlow(false, win->HandleAllocated() ? win->Handle() : nullptr, -1, true,
                   manager->Effects()->AllowAnimation ? 0 : 255);
    return;
  }
  if (hoverKind) d.FMouseAbove = true;
}

void MouseLeave(TsCommonData& d) {
  TsSkinManager* manager = d.ReadSkinManager();
  // Nothing changes while IsMouseInside still reports the mouse over the control, so FMouseAbove
  // and the glow stay.
  if (!d.Skinned() || d.FOwnerControl == nullptr ||
      manager->Options()->GetBoolOption(TacOptions::NoMouseHover) ||
      manager->ComponentState().Contains(csDesigning) || d.IsMouseInside())
    return;
  if (!KindInSet(TKindSet::NoHover, d.COC)) d.FMouseAbove = false;
  // This is the same kind test as in MouseEnter, so only a glow that could have been raised is
  // hidden.
  if (!KindInSet(TKindSet::NoHotBackground, d.COC) && (d.COC < 92 || d.COC > 94))
    SkinLayerRoutines().HideGlowWindow(d.GlowID, true);
  // Colours go back to state 0 only for edit-coloured kinds that IsControlHot no longer reports as
  // hot and that are not fully transparent.
  if (!KindInSet(TKindSet::EditColor, d.COC) || IsControlHot(&d) != 0 || FullyTransparent(d)) return;
  // The colours change even on a hidden control; only the repaint below is skipped for it.
  const bool changed = TakeStateColors(d, 0);
  auto win = dynamic_cast<TWinControl*>(d.FOwnerControl);
  if (win == nullptr || !win->Visible()) return;
  d.BGChanged = true;
  if (!win->HandleAllocated()) return;
  // An erasing invalidation runs only when a colour changed; the frame is repainted regardless.
  if (changed) ::InvalidateRect(win->Handle(), nullptr, TRUE);
  ::SendMessageW(win->Handle(), WM_NCPAINT, 0, 0);
}

void VisibleChanged(TsCommonData& d, const TMessage& message) {
  // Hiding (WParam 0) hides an existing glow whatever the cache option.
  if (message.WParam == 0 && d.GlowID >= 0) SkinLayerRoutines().HideGlowWindow(d.GlowID, false);
  TsSkinManager* manager = d.ReadSkinManager();
  // Cache work follows only when the manager optimises for memory and a control that is not being
  // destroyed has a cache bitmap.
  if (manager == nullptr || manager->Options()->OptimizingPriority != opMemory ||
      d.FOwnerControl == nullptr || BeingDestroyed(d.FOwnerControl) || !d.FCacheBmp)
    return;
  if (message.WParam != 0) {
    // Showing the control again clears FUpdating.
    d.FUpdating = false;
  } else {
    // A hidden control keeps no picture of itself, nor do its children.
    d.EmptyCache();
    if (auto win = dynamic_cast<TWinControl*>(d.FOwnerControl))
      for (int i = 0; i < win->ControlCount(); ++i) {
        TControl* child = win->Controls(i);
        auto childWin = dynamic_cast<TWinControl*>(child);
        // Windowed children get the command as a message once they have a handle, and graphic
        // children get it through Perform; windowed children without a handle are left alone.
        if (childWin != nullptr && childWin->HandleAllocated())
          SendSkinCommand(childWin->Handle(), SKINCMD_CLEARCACHES, 0);
        else if (childWin == nullptr)
          child->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_CLEARCACHES), 0);
      }
  }
  // This is reached on both show and hide once the guard above is passed.
  d.BGChanged = true;
}

}  // namespace

// The result is true only for WM_UPDATEUISTATE on a skinned control, for WM_PRINT once graphic
// children are painted, and for whatever DispatchSkinCommand returns on SM_SKINCMD. A null data
// pointer and every other path return false.
bool HandleCommonWindowMessage(TMessage& message, TsCommonData* data) {
  if (data == nullptr) return false;
  TsCommonData& d = *data;
  // This is null when the owner is a graphic control; every windowed-only step below checks it.
  auto win = dynamic_cast<TWinControl*>(d.FOwnerControl);
  switch (message.Msg) {
    case WM_CREATE:
    case WM_NCCREATE:
      // Either creation message reinitialises the common properties.
      d.InitCommonProp();
      return false;
    case WM_MOVE:
      if (d.Skinned()) {
        // The parent's cache is invalidated first when outer effects are allowed; then the control
        // asks itself to repaint if it moved.
        if (d.OuterEffectsAllowed()) d.InvalidateParentCache();
        if (d.RepaintIfMoved() && d.FOwnerControl != nullptr) {
          d.BGChanged = true;
          d.FOwnerControl->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_REPAINTIFMOVED, 1), 0);
        }
        // Any glow is hidden on each move of a skinned control.
        SkinLayerRoutines().HideGlowWindow(d.GlowID, false);
      }
      return false;
    case WM_SIZE:
      if (d.Skinned()) {
        d.BGChanged = true;
        if (d.OuterEffectsAllowed()) d.InvalidateParentCache();
        // Children are asked to repaint only when state 0 of the section has a gradient.
        if (win != nullptr && d.ReadSkinManager()->gd[d.SkinIndex].Props[0].GradientPercent > 0)
          RepaintChildrenIfMoved(win);
        // While the control is animating, the glow stays through a size change.
        if (!d.IsAnimating()) SkinLayerRoutines().HideGlowWindow(d.GlowID, false);
      }
      return false;
    case WM_SETFOCUS:
      SetFocusState(d, win, true);
      return false;
    case WM_KILLFOCUS:
      SetFocusState(d, win, false);
      return false;
    case WM_SHOWWINDOW:
      // This runs for every control, skinned or not, on any show or hide.
      StopAnimation(&d);
      return false;
    case WM_FONTCHANGE:
    case CM_ENABLEDCHANGED:
      // Both messages reset hover and focus; the glow is hidden only when the owner is now
      // disabled.
      d.FMouseAbove = false;
      d.FFocused = false;
      d.BGChanged = true;
      if (d.FOwnerControl != nullptr && !d.FOwnerControl->Enabled())
        SkinLayerRoutines().HideGlowWindow(d.GlowID, false);
      return false;
    case WM_CONTEXTMENU:
      // The menu is hooked before the control shows it, so it opens skinned.
      if (d.FOwnerControl != nullptr && d.FOwnerControl->PopupMenu() != nullptr)
        if (TsSkinManager* manager = d.ReadSkinManager();
            manager != nullptr && manager->SkinableMenus() != nullptr)
          manager->SkinableMenus()->HookPopupMenu(d.FOwnerControl->PopupMenu(), manager->Active());
      return false;
    case WM_UPDATEUISTATE:
      // A skinned control swallows the message.
      if (d.Skinned()) return true;
      // An unskinned control draws as the system's plain controls, not themed ones.
      if (ThemesActive() && win != nullptr && win->HandleAllocated() && SetWindowThemeProc != nullptr)
        SetWindowThemeProc(win->Handle(), nullptr, nullptr);
      return false;
    case WM_PARENTNOTIFY:
      // Only the notification that a child was created leads to RequestControlAdoption for this
      // window.
      if (win != nullptr && LOWORD(message.WParam) == WM_CREATE) RequestControlAdoption(win);
      return false;
    case WM_PRINT:
      // Painting happens only for an unskinned windowed control with a device context in WParam.
      if (d.Skinned() || message.WParam == 0 || win == nullptr) return false;
      {
        // The client area of a sunken control starts inside its edge.
        const bool edge = win->HandleAllocated() &&
                          (::GetWindowLongPtrW(win->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0;
        PaintGraphicChildren(reinterpret_cast<HDC>(message.WParam), win, true,
                             edge ? TPoint{2, 2} : TPoint{0, 0});
      }
      return true;
    case SM_SKINCMD:
      return DispatchSkinCommand(message, data);
    case CM_VISIBLECHANGED:
      VisibleChanged(d, message);
      return false;
    case CM_MOUSEENTER:
      MouseEnter(d);
      return false;
    case CM_MOUSELEAVE:
      MouseLeave(d);
      return false;
    case CM_SHOWINGCHANGED:
      // Loaded(true) runs only when the owner is visible at that point.
      if (d.FOwnerControl != nullptr && d.FOwnerControl->Visible()) d.Loaded(true);
      return false;
    default:
      return false;
  }
}
