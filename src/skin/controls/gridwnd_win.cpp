// Grids under a skin: frame, bars, thumb tracking and the property tables.
#include "skin/controls/gridwnd_win.h"

#include "skin/engine/commondata.h"
#include "skin/engine/enginestartup.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/system_win.h"
#include "ui/bitmap.h"
#include "ui/grids.h"

// Every colour starts at the struct's clBlack default, and without a manager all of them are
// returned that way. GlobalSection and OwnFont are read only when their section index is valid,
// otherwise they too stay clBlack. Both come from Props[0], the section's first state entry.
TacGridSkinColors TacGridWnd::SkinColors() const {
  TacGridSkinColors c;
  TsSkinManager* manager = SkinData->ReadSkinManager();
  if (manager == nullptr) return c;
  c.Main = manager->Palette[pcMainColor];
  c.Label = manager->Palette[pcLabelText];
  c.Border = manager->Palette[pcBorder];
  c.Grid = manager->Palette[pcGrid];
  c.EvenRow = manager->Palette[pcEditBG_EvenRow];
  c.OddRow = manager->Palette[pcEditBG_OddRow];
  c.Edit = manager->GetActiveEditColor();
  c.EditFont = manager->GetActiveEditFontColor();
  c.Global = manager->GetGlobalColor();
  c.Highlight = manager->GetHighLightColor(true);
  c.HighlightFont = manager->GetHighLightFontColor(true);
  if (manager->IsValidSkinIndex(manager->ConstData.IndexGLobalInfo))
    c.GlobalSection = manager->gd[static_cast<std::size_t>(manager->ConstData.IndexGLobalInfo)].Props[0].Color;
  if (manager->IsValidSkinIndex(SkinData->SkinIndex))
    c.OwnFont = manager->gd[static_cast<std::size_t>(SkinData->SkinIndex)].Props[0].FontColor.Color;
  return c;
}

// The base class saves its own parameters first. The grid's property rows are then read from the
// owner control, so nothing is saved when there is no owner.
void TacGridWnd::SaveStdParams() {
  TacEditWnd::SaveStdParams();
  if (TControl* owner = OwnerControl()) FProperties.Save(*owner, ThemesActive());
}

void TacGridWnd::SetSkinParams() {
  // This is captured before the base call, so the check below sees whether style changes were
  // allowed on entry rather than after the base class has run.
  const bool entered = !bPreventStyleChange;
  TacEditWnd::SetSkinParams();
  // Nothing is written if style changes were blocked on entry, or if the base call ended this
  // handler's life.
  if (!entered || !TacHandlerBase::IsLive(this)) return;
  if (TControl* owner = OwnerControl(); owner != nullptr && SkinData->Skinned(false))
    FProperties.Apply(*owner, SkinColors());
}

// When the owner is already being destroyed, its properties are left alone and the saved values
// are not written back.
void TacGridWnd::RestoreStdParams() {
  TacEditWnd::RestoreStdParams();
  TControl* owner = OwnerControl();
  if (SkinData == nullptr || owner == nullptr || BeingDestroyed(owner)) return;
  FProperties.Restore(*owner);
}

void TacGridWnd::acWndProc(TMessage& message) {
  // Messages to a destroyed or unskinned handler go straight to the base class with no
  // grid-specific handling.
  if (Destroyed || SkinData == nullptr || !SkinData->Skinned(false)) {
    TacEditWnd::acWndProc(message);
    return;
  }
  TControl* owner = OwnerControl();
  switch (message.Msg) {
    case WM_ERASEBKGND:
      // The message is swallowed and Result 1 reports the background as erased, so the grid never
      // paints a background of its own.
      SkinData->FUpdating = SkinData->ReadUpdating();
      message.Result = 1;
      return;
    case WM_VSCROLL:
      // The thumb sync is applied only to owners that publish DataSource.
      if (owner != nullptr && HasPublishedProp(owner, u"DataSource")) {
        const int code = LOWORD(message.WParam);
        if (code == SB_THUMBPOSITION || code == SB_THUMBTRACK) {
          // The grid reads its own bar: it must hold the tracked position at once.
          SCROLLINFO info = sBarVert->ScrollInfo;
          info.cbSize = sizeof(info);
          info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
          // The position is set to the tracked one, and FALSE in the call below avoids a redraw of
          // the bar.
          info.nPos = info.nTrackPos;
          ::SetScrollInfo(CtrlHandle, SB_VERT, &info, FALSE);
        } else if (code == SB_ENDSCROLL && owner->ClassNameIs(u"TwwDBGrid")) {
          // That grid moves to the dragged place only when told the thumb's position.
          SendScrollMessage(CtrlHandle, WM_VSCROLL, SB_THUMBPOSITION, sBarVert->ScrollInfo.nTrackPos);
        }
      }
      break;
    case WM_LBUTTONUP:
      if (sBarVert->fScrollVisible) {
        // The client coordinates are read as signed shorts, so points left of or above the client
        // area stay negative. They are then moved to screen space before the bar-rectangle test.
        POINT p{static_cast<short>(LOWORD(message.LParam)), static_cast<short>(HIWORD(message.LParam))};
        ::ClientToScreen(CtrlHandle, &p);
        const TRect bar = VertScrollBarRect(*this, CtrlHandle);
        if (p.x >= bar.Left && p.x < bar.Right && p.y >= bar.Top && p.y < bar.Bottom) {
          // A button release over the skinned bar never reaches the base class: ScrollButtonUp
          // handles it, or PassOn forwards it.
          if (!ScrollButtonUp(*this, message)) PassOn(message);
          return;
        }
      }
      break;
    default:
      break;
  }
  // The bar style is read before the base call so it can be set back unchanged if the skin is
  // removed. Owners that are not TCustomGrid count as ssNone.
  const TScrollStyle bars = dynamic_cast<TCustomGrid*>(owner) != nullptr
                                ? static_cast<TCustomGrid*>(owner)->ScrollBars()
                                : ssNone;
  // A removal command counts only when its LParam is this handler's own manager. It is evaluated
  // before the base call processes the command.
  const bool removed = message.Msg == SM_SKINCMD && HIWORD(message.WParam) == SKINCMD_SKINREMOVED &&
                       message.LParam == reinterpret_cast<LPARAM>(SkinData->ReadSkinManager());
  TacEditWnd::acWndProc(message);
  // The base call may have destroyed the handler, so nothing after this point may touch it unless
  // it is still live.
  if (!TacHandlerBase::IsLive(this)) return;
  switch (message.Msg) {
    case WM_PAINT:
      // After each paint, the skinned bars re-read the grid's scroll state.
      if (!Destroyed) RefreshScrollInfo(this, true);
      break;
    case WM_WINDOWPOSCHANGED:
      // A window-position change of a visible grid repaints the non-client frame.
      if (!Destroyed && ::IsWindowVisible(CtrlHandle)) ProcessMessage(WM_NCPAINT, 0, 0);
      break;
    default:
      break;
  }
  // The grid remakes its window so that it gets the system's bars again.
  if (removed) {
    if (auto grid = dynamic_cast<TCustomGrid*>(owner)) {
      grid->SetScrollBars(ssNone);
      grid->SetScrollBars(bars);
    }
  }
}

// Once skinned, the root window is asked to adopt the controls the grid has created in the
// meantime.
void TacGridEhWnd::SetSkinParams() {
  TacGridWnd::SetSkinParams();
  if (TacHandlerBase::IsLive(this) && OwnerControl() != nullptr) RequestControlAdoption(OwnerControl());
}

void TacGridEhWnd::acWndProc(TMessage& message) {
  TacGridWnd::acWndProc(message);
  if (!TacHandlerBase::IsLive(this) || Destroyed || OwnerControl() == nullptr) return;
  // A visible frame change may come with new child controls, so adoption is requested again.
  if (message.Msg == WM_WINDOWPOSCHANGED &&
      (reinterpret_cast<const WINDOWPOS*>(message.LParam)->flags & SWP_FRAMECHANGED) != 0 &&
      ::IsWindowVisible(CtrlHandle))
    RequestControlAdoption(OwnerControl());
}
