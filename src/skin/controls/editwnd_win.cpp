// The edit family's handlers: frame from the cache, colours pushed into the owner control (its
// active colours while focused), printing, and the list-box top-index answer.
#include "skin/controls/editwnd_win.h"

#include "base/colors.h"
#include "skin/controls/handlercache_win.h"
#include "skin/engine/commondata.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skindispatch.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/colormath.h"
#include "skin/graphics/dcroutines_win.h"
#include "skin/graphics/system_win.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/stdctrls.h"

namespace {

// The skin manager's general data for this skin data's section. nullptr when there is no manager
// or the index is not valid for it; callers then skip the skin-derived colours.
const TsGeneralData* EditSectionOf(const TsCommonData& data) {
  TsSkinManager* manager = data.ReadSkinManager();
  if (manager == nullptr || !manager->IsValidSkinIndex(data.SkinIndex)) return nullptr;
  return &manager->gd[static_cast<std::size_t>(data.SkinIndex)];
}

// The cache bitmap's canvas DC. It is the source of the frame and, for disabled single-line edits,
// of the whole picture.
HDC EditCacheDC(const TsCommonData& data) { return data.FCacheBmp->Canvas()->Handle(); }

// The font colour of the owner changed by the library: its change notice must not repaint.
void SetOwnerFontColor(TsCommonData& data, TControl& owner, TColor color) {
  // Bit 0x2000 of CtrlSkinState marks the change as the library's own; the CM_FONTCHANGED case in
  // acWndProc checks it to skip the redraw. Only that bit is cleared afterwards; the other bits
  // keep their values.
  data.CtrlSkinState |= 0x2000;
  owner.Font()->SetColor(color);
  data.CtrlSkinState &= static_cast<std::uint16_t>(~0x2000);
}

}  // namespace

// Used where the picture is already in place or painting must wait. Without validation the update
// region would stay, and the window would keep getting WM_PAINT.
void ValidateWithoutPainting(HWND wnd) {
  PAINTSTRUCT ps{};
  ::BeginPaint(wnd, &ps);
  ::EndPaint(wnd, &ps);
}

// Also true when the box has zero width or height, for example a clip of 0 by 5 pixels; painting
// is skipped then.
bool IsClipBoxEmpty(HDC dc) {
  RECT box{};
  return ::GetClipBox(dc, &box) == NULLREGION || ::IsRectEmpty(&box);
}

// ---- TacBaseWnd

void TacBaseWnd::acWndProc(TMessage& message) {
  // Destroyed or unskinned handlers pass every message straight to the scroll handler.
  if (Destroyed || SkinData == nullptr || !SkinData->Skinned(false)) {
    TacScrollWnd::acWndProc(message);
    return;
  }
  // A skin command counts as this handler's only when its LParam is this skin data's manager;
  // commands from another manager get plain handling.
  const bool ourManager = message.Msg == SM_SKINCMD &&
                          message.LParam == reinterpret_cast<LPARAM>(SkinData->ReadSkinManager());
  switch (message.Msg) {
    case WM_SIZE:
    case WM_EXITSIZEMOVE:
      // The cached background no longer fits the new size. PaintFrame rebuilds the cache when
      // BGChanged is set.
      SkinData->BGChanged = true;
      break;
    // Swallowed here: this message never reaches TacScrollWnd.
    case 0x2100:
      return;
    case SM_SKINCMD:
      // A refresh from this manager goes to the base first, then the frame of a visible window is
      // repainted at once. The post-processing below is skipped.
      if (HIWORD(message.WParam) == SKINCMD_SKINREFRESH && ourManager) {
        TacScrollWnd::acWndProc(message);
        if (::IsWindowVisible(CtrlHandle)) ::SendMessageW(CtrlHandle, WM_NCPAINT, 0, 0);
        return;
      }
      // The cache is prepared without dialog mode, and the base still gets the command afterwards.
      if (HIWORD(message.WParam) == SKINCMD_PREPARECACHE) PrepareHandlerCache(SkinData, CtrlHandle, false);
      break;
    default:
      break;
  }
  // The size, scroll and enable reactions below run after the base has handled the message, so
  // they see the window's new state.
  TacScrollWnd::acWndProc(message);
  switch (message.Msg) {
    case WM_SIZE:
    case WM_HSCROLL:
    case WM_VSCROLL:
      // DontRepaint suppresses the bar refresh.
      if (!DontRepaint) RefreshScrollInfo(this, true);
      break;
    case WM_ENABLE:
    case CM_ENABLEDCHANGED:
      // The frame shows the enabled state, so it is repainted synchronously.
      if (::IsWindowVisible(CtrlHandle)) ::SendMessageW(CtrlHandle, WM_NCPAINT, 0, 0);
      break;
    default:
      break;
  }
}

// ---- TacEditWnd: colours

void TacEditWnd::AfterCreation() {
  // After the base set-up, the handler counts as single-line only when the owner is a TCustomEdit
  // and the window lacks ES_MULTILINE. Memos, list boxes and windows without an owner control do
  // not count.
  TacBaseWnd::AfterCreation();
  TControl* owner = OwnerControl();
  auto edit = dynamic_cast<TCustomEdit*>(owner);
  SingleLineEdit = edit != nullptr && (::GetWindowLongPtrW(CtrlHandle, GWL_STYLE) & ES_MULTILINE) == 0;
  CtrlListChanged = false;
}

// Records the owner's colours and a grid's look before the skin changes them, so that
// RestoreStdParams can give them back.
void TacEditWnd::SaveStdParams() {
  // Skin data of our own gets the edit section unless one was asked for.
  if (OwnSkinData) {
    SkinData->COC = 231;
    if (SkinData->SkinSection().empty()) SkinData->WriteSkinSection(u"EDIT");
  }
  TControl* owner = OwnerControl();
  // SetSkinParams changes a grid's drawing style and gradient colours, so they are kept here
  // first.
  if (auto grid = dynamic_cast<TCustomGrid*>(owner)) {
    DrawingStyle = grid->DrawingStyle();
    FixedGradientFrom = grid->GradientStartColor();
    FixedGradientTo = grid->GradientEndColor();
  }
  if (owner != nullptr) {
    StdColor = owner->Color();
    StdFontColor = owner->Font()->Color();
    // Read only when the owner publishes FocusColor; owners without it leave FocusColor at clNone.
    if (HasPublishedProp(owner, u"FocusColor"))
      FocusColor = static_cast<TColor>(GetOrdPropIfPresent(owner, u"FocusColor"));
  }
}

// Pushes the skin's colours into the owner. State 1 is used when IsControlHot is nonzero and the
// section has more than one state; otherwise state 0. Example: a hot edit whose section has States
// 2 gets Props[1]'s font colour; with States 1 it stays on Props[0].
void TacEditWnd::ApplyOwnerColors(TControl& owner) {
  const TsGeneralData* section = EditSectionOf(*SkinData);
  const bool hot = IsControlHot(SkinData) != 0 && section != nullptr && section->States > 1;
  // The hot state changes the frame, so the frame is asked to repaint after the focus change.
  if (hot) NCPaintNeeded = true;
  if (!SkinData->FCustomColor) {
    const TColor state = SkinData->GetStateColor(hot ? 1 : 0, CtrlHandle);
    // An owner that publishes FocusColor gets the state colour in both Color and FocusColor. Only
    // a change of Color asks for a repaint.
    if (HasPublishedProp(&owner, u"FocusColor")) {
      if (static_cast<TColor>(GetOrdPropIfPresent(&owner, u"Color")) != state) {
        SetOrdPropIfPresent(&owner, u"Color", state);
        PaintNeeded = true;
      }
      SetOrdPropIfPresent(&owner, u"FocusColor", state);
    } else if (owner.Color() != state) {
      owner.SetColor(state);
      PaintNeeded = true;
    }
    // The colour last taken from the skin. It is also the background answer for a custom colour
    // when there is no owner control.
    Color = state;
  }
  // A custom font, or a missing section, leaves the font colour alone.
  if (!SkinData->FCustomFont && section != nullptr) {
    const TColor font = section->Props[hot ? 1 : 0].FontColor.Color;
    if (owner.Font()->Color() != font) {
      // Set through SetOwnerFontColor so that the owner's font-change notice does not redraw;
      // PaintNeeded asks for a single redraw later instead.
      SetOwnerFontColor(*SkinData, owner, font);
      PaintNeeded = true;
    }
  }
}

// bPreventStyleChange stops re-entry while the colours change. It also makes WM_PAINT,
// WM_ERASEBKGND and WM_NCPAINT fall through to plain handling until it is cleared.
void TacEditWnd::SetSkinParams() {
  if (bPreventStyleChange) return;
  SkinData->FUpdating = true;
  bPreventStyleChange = true;
  TacBaseWnd::SetSkinParams();
  TControl* owner = OwnerControl();
  TsSkinManager* manager = SkinData->ReadSkinManager();
  // A grid gets the gradient style unless it was classic. Its gradient runs from a weight-127 mix
  // of the global and active-edit colours to the global colour.
  if (auto grid = dynamic_cast<TCustomGrid*>(owner); grid != nullptr && manager != nullptr) {
    if (DrawingStyle != gdsClassic) grid->SetDrawingStyle(gdsGradient);
    grid->SetGradientStartColor(MixColorsByWeight(ColorToRGB(manager->GetGlobalColor()),
                                                  ColorToRGB(manager->GetActiveEditColor()), 127));
    grid->SetGradientEndColor(manager->GetGlobalColor());
  }
  if (SkinData->Skinned(false)) {
    if (owner != nullptr) {
      // Changing the owner's font colour may free this handler (its control goes): stop then.
      ApplyOwnerColors(*owner);
      if (!TacHandlerBase::IsLive(this)) return;
    } else {
      TakeBareWindowColors(0);
    }
    // The colour change alters the background, so the cache is rebuilt at the next frame paint.
    SkinData->BGChanged = true;
  } else {
    FrameColor = 0;
  }
  // Both flags are cleared only at the end, so nested calls made during the colour change return
  // at once.
  SkinData->FUpdating = false;
  bPreventStyleChange = false;
}

// Dialog mode, or a missing section, gives the system window colour; otherwise the colour of
// Props[state]. The frame colour comes from the manager's border palette entry.
void TacEditWnd::TakeBareWindowColors(std::int32_t state) {
  const TsGeneralData* section = EditSectionOf(*SkinData);
  if (!SkinData->FCustomColor)
    Color = DlgMode || section == nullptr ? ColorToRGB(clWindow) : section->Props[state].Color;
  FrameColor = SkinData->ReadSkinManager()->Palette[pcBorder];
}

// Gives back what SaveStdParams recorded; there is nothing to do once the skin data is gone.
void TacEditWnd::RestoreStdParams() {
  TacBaseWnd::RestoreStdParams();
  if (SkinData == nullptr) return;
  TControl* owner = OwnerControl();
  if (auto grid = dynamic_cast<TCustomGrid*>(owner)) {
    grid->SetDrawingStyle(DrawingStyle);
    grid->SetGradientStartColor(FixedGradientFrom);
    grid->SetGradientEndColor(FixedGradientTo);
  }
  // The owner gets the colours it had before skinning, not the system's defaults.
  if (owner != nullptr && !BeingDestroyed(owner)) {
    // A custom colour or font was not the skin's, so it is left as it is.
    if (!SkinData->FCustomColor) owner->SetColor(StdColor);
    if (!SkinData->FCustomFont) SetOwnerFontColor(*SkinData, *owner, StdFontColor);
    // Written only when the owner publishes FocusColor.
    SetOrdPropIfPresent(owner, u"FocusColor", FocusColor);
  }
  if (::IsWindowVisible(CtrlHandle) && (owner == nullptr || !BeingDestroyed(owner)))
    ::SetWindowPos(CtrlHandle, nullptr, 0, 0, 0, 0, 0x727);
}

// Compares the client size with the window size minus two frame widths. Example: a 100 by 30
// window with cxLeftEdge 2 expects a 96 by 26 client, so a 94 by 26 client gives true. Non-edit
// owners and visible scroll bars give false at once.
bool TacEditWnd::NCContent() const {
  if (dynamic_cast<TCustomEdit*>(OwnerControl()) == nullptr || ScrollVisible(true) || ScrollVisible(false))
    return false;
  RECT window{}, client{};
  ::GetWindowRect(CtrlHandle, &window);
  ::GetClientRect(CtrlHandle, &client);
  return client.right != window.right - window.left - 2 * cxLeftEdge ||
         client.bottom != window.bottom - window.top - 2 * cxLeftEdge;
}

// ---- TacEditWnd: messages

void TacEditWnd::Tail(TMessage& message) {
  // The after-steps run only when the base left this handler alive and not destroyed.
  TacBaseWnd::acWndProc(message);
  if (TacHandlerBase::IsLive(this) && !Destroyed) AfterBase(message);
}

void TacEditWnd::acWndProc(TMessage& message) {
  // Answered before any other check, so the answer is 1 even when the window is unskinned or
  // destroyed.
  if (message.Msg == SM_SKINCMD && HIWORD(message.WParam) == SKINCMD_ISSKINNED) {
    message.Result = 1;
    return;
  }
  // FMouseAbove is cleared only when the cursor is no longer over the window.
  if (message.Msg == SM_SKINCMD && HIWORD(message.WParam) == SKINCMD_MOUSELEAVE && SkinData != nullptr) {
    TacBaseWnd::acWndProc(message);
    if (!IsMouseOverWindow(CtrlHandle)) SkinData->FMouseAbove = false;
  }
  if (Destroyed || SkinData == nullptr || !SkinData->Skinned(false)) {
    TacBaseWnd::acWndProc(message);
    return;
  }
  switch (message.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // Focus changes are finished inside HandleFocus; no after-steps follow.
      HandleFocus(message);
      return;
    case WM_SETREDRAW:
      // A redraw switched back on after the control list changed offers the owner for adoption
      // once, then clears the flag. WParam 0 does nothing here.
      if (message.WParam == 1 && CtrlListChanged) {
        if (OwnerControl() != nullptr) RequestControlAdoption(OwnerControl());
        CtrlListChanged = false;
      }
      break;
    case WM_SETTEXT:
    case CM_ENABLEDCHANGED:
    case CM_FONTCHANGED:
      SkinData->BGChanged = true;
      // The immediate redraw is skipped for font changes made by the library (bit 0x2000) and for
      // changes during SetSkinParams (FUpdating); BGChanged is set either way.
      if ((SkinData->CtrlSkinState & 0x2000) == 0 && !SkinData->FUpdating)
        ::RedrawWindow(CtrlHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
      break;
    case WM_PAINT:
      if (HandlePaint(message)) return;
      break;
    case WM_ERASEBKGND:
      if (HandleEraseBackground(message)) return;
      break;
    case WM_NCPAINT:
      // Hidden windows, and windows whose colours are changing, get the plain frame painting
      // through Tail.
      if (::IsWindowVisible(CtrlHandle) && !bPreventStyleChange) {
        PaintFrame(message);
        return;
      }
      break;
    case WM_PRINT:
      Print(message);
      return;
    case SM_SKINCMD:
      if (HandleAlphaCmd(message)) return;
      break;
    default:
      break;
  }
  // Everything not finished above goes through the base and then the after-steps.
  Tail(message);
}

// Focus changes the look only when the hot state can show and the owner can take focus with
// TabStop on. Otherwise the message is passed on unchanged.
void TacEditWnd::HandleFocus(TMessage& message) {
  auto win = dynamic_cast<TWinControl*>(OwnerControl());
  if (!CanShowHotState(SkinData, false) || win == nullptr || !win->CanFocus() || !win->TabStop()) {
    PassOn(message);
    return;
  }
  SkinData->BGChanged = true;
  // FFocused is set before the base handling and SetSkinParams run.
  SkinData->FFocused = message.Msg == WM_SETFOCUS;
  TacBaseWnd::acWndProc(message);
  SetSkinParams();
  if (!TacHandlerBase::IsLive(this)) return;
  // RDW_FRAME makes a full repaint include the frame, so NCPaintNeeded matters only when no full
  // repaint was asked for.
  if (PaintNeeded)
    ::RedrawWindow(CtrlHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
  else if (NCPaintNeeded)
    DeliverWindowMessage(CtrlHandle, WM_NCPAINT, 0, 0);
}

// True means the paint is finished here; false lets the message go on through Tail.
bool TacEditWnd::HandlePaint(TMessage& message) {
  if (!::IsWindowVisible(CtrlHandle) || bPreventStyleChange) return false;
  const HDC dc = reinterpret_cast<HDC>(message.WParam);
  // A DC passed in WParam that clips everything is not painted. The print DC is exempt, so
  // printing always draws.
  if (dc != nullptr && dc != SkinData->PrintDC && IsClipBoxEmpty(dc)) {
    ValidateWithoutPainting(CtrlHandle);
    return true;
  }
  if (SingleLineEdit && !::IsWindowEnabled(CtrlHandle)) {
    // The cache holds the disabled text too: the edit's own painting would draw it enabled.
    PAINTSTRUCT ps{};
    ::BeginPaint(CtrlHandle, &ps);
    // The whole cache, frame included, is copied to the window DC inside the paint bracket;
    // EndPaint also validates the update region.
    if (HDC wdc = ::GetWindowDC(CtrlHandle)) {
      ::BitBlt(wdc, 0, 0, WndSize.X, WndSize.Y, EditCacheDC(*SkinData), 0, 0, SRCCOPY);
      ::ReleaseDC(CtrlHandle, wdc);
    }
    ::EndPaint(CtrlHandle, &ps);
    return true;
  }
  // During a refresh, or during a form animation when not printing, the window is validated
  // without drawing.
  if (SkinData->RefreshUpdating(false) || (FormAnimationRunning && SkinData->PrintDC == nullptr)) {
    ValidateWithoutPainting(CtrlHandle);
    return true;
  }
  // The scroll bars are drawn first; the control's own painting then follows through Tail.
  // SetSkinParams runs only while ParamsChanged is not set.
  DrawNCScrollBars(this, CtrlHandle, -1, dc);
  PaintNeeded = false;
  if (!ParamsChanged) SetSkinParams();
  return false;
}

// Same contract as HandlePaint: true means the erase is answered here.
bool TacEditWnd::HandleEraseBackground(TMessage& message) {
  if (!::IsWindowVisible(CtrlHandle) || bPreventStyleChange) return false;
  const HDC dc = reinterpret_cast<HDC>(message.WParam);
  // Result 1 reports the background as erased.
  if (dc != SkinData->PrintDC && IsClipBoxEmpty(dc)) {
    message.Result = 1;
    return true;
  }
  // The erase is dropped while a refresh is running.
  if (SkinData->RefreshUpdating(false)) return true;
  PaintNeeded = false;
  if (!ParamsChanged) SetSkinParams();
  // Disabled single-line edits are painted whole from the cache, and animations skip erasing
  // except into the print DC. In both cases the erase is reported as done without drawing.
  if ((SingleLineEdit && !::IsWindowEnabled(CtrlHandle)) || (FormAnimationRunning && dc != SkinData->PrintDC)) {
    message.Result = 1;
    return true;
  }
  return false;
}

// The frame is painted from the cache. The window rects are refreshed, and the cache is rebuilt
// when stale. The system's own frame content is drawn first when NCContent reports some, then the
// scroll bars and border strips cxLeftEdge wide. The early returns leave NCPaintNeeded set.
void TacEditWnd::PaintFrame(TMessage& message) {
  message.Result = 0;
  if (!FormAnimationRunning && !StdNCPaint) {
    SkinLayerRoutines().GetWindowAndParentRects(CtrlHandle, ParentWnd, WndRect, WndPos, WndSize, ParentRect);
    if (SkinData->RefreshUpdating(false)) return;
    const HDC dc = ::GetWindowDC(CtrlHandle);
    if (dc == nullptr) return;
    if (dc != SkinData->PrintDC && IsClipBoxEmpty(dc)) {
      ::ReleaseDC(CtrlHandle, dc);
      return;
    }
    if (SkinData->BGChanged) {
      if (!ParamsChanged) SetSkinParams();
      PrepareHandlerCache(SkinData, CtrlHandle, DlgMode);
    }
    const int saved = ::SaveDC(dc);
    if (NCContent()) {
      // StdNCPaint makes a nested WM_NCPAINT from the passed-on painting do nothing here, so it
      // cannot recurse into skinned drawing.
      StdNCPaint = true;
      const bool narrowed = cxLeftEdge > 0;
      // With a positive edge, the window region is cut by 2 pixels on each side so the passed-on
      // painting cannot draw over the outer frame. Example: 120 by 24 keeps x 2..118 and y 2..22.
      // The region is removed again afterwards.
      if (narrowed) ::SetWindowRgn(CtrlHandle, ::CreateRectRgn(2, 2, WndSize.X - 2, WndSize.Y - 2), FALSE);
      PassOn(message);
      if (narrowed) ::SetWindowRgn(CtrlHandle, nullptr, FALSE);
      StdNCPaint = false;
    }
    DrawNCScrollBars(this, CtrlHandle, -1, dc);
    // A negative edge is taken as 2 from now on and stored in the field.
    if (cxLeftEdge < 0) cxLeftEdge = 2;
    CopyBorderStrips(dc, 0, 0, SkinData->FCacheBmp->Width(), SkinData->FCacheBmp->Height(), EditCacheDC(*SkinData),
                     0, 0, cxLeftEdge);
    ::RestoreDC(dc, saved);
    ::ReleaseDC(CtrlHandle, dc);
  }
  NCPaintNeeded = false;
}

// Shifts the origin by the frame width, then clips to the client: the cache size minus both edges
// and any shown bars. The cache's client part is laid down first, and the control paints over it.
// Example: cache 100 by 40, edge 2, a vertical bar 17 thick gives a clip of 0..79 by 0..36.
void TacEditWnd::PrintClient(HDC dc, bool clientOnly) {
  const std::int32_t edge = FrameWidth();
  const int saved = ::SaveDC(dc);
  ::OffsetViewportOrgEx(dc, edge, edge, nullptr);
  // Only the client area: the cache copied from the frame's inner corner would run over the
  // frame strips just printed.
  ::IntersectClipRect(dc, 0, 0, SkinData->FCacheBmp->Width() - 2 * edge - ShownBarThickness(false),
                      SkinData->FCacheBmp->Height() - 2 * edge - ShownBarThickness(true));
  ::BitBlt(dc, 0, 0, SkinData->FCacheBmp->Width(), SkinData->FCacheBmp->Height(), EditCacheDC(*SkinData),
           clientOnly ? 0 : edge, clientOnly ? 0 : edge, SRCCOPY);
  // Both messages go straight to the window with the printing DC, first WM_PAINT and then
  // WM_PRINTCLIENT.
  DeliverWindowMessage(CtrlHandle, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  DeliverWindowMessage(CtrlHandle, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_OWNED);
  ::RestoreDC(dc, saved);
}

// Prints the frame from the cache with the client on top. A Result of 2 from the passed-on print
// ends the work there.
void TacEditWnd::Print(TMessage& message) {
  const HDC dc = reinterpret_cast<HDC>(message.WParam);
  {
    // The system edit's own printing changes the DC's clip.
    const int saved = ::SaveDC(dc);
    PassOn(message);
    ::RestoreDC(dc, saved);
  }
  if (message.Result == 2) return;
  SkinLayerRoutines().GetWindowAndParentRects(CtrlHandle, ParentWnd, WndRect, WndPos, WndSize, ParentRect);
  // FUpdating is cleared and BGChanged set, so the printout uses freshly taken parameters and a
  // rebuilt cache.
  SkinData->FUpdating = false;
  SkinData->BGChanged = true;
  if (!ParamsChanged) SetSkinParams();
  // SetSkinParams may free the handler; in that case nothing more is done.
  if (!TacHandlerBase::IsLive(this) || SkinData == nullptr) return;
  PrepareHandlerCache(SkinData, CtrlHandle, DlgMode);
  if (!DlgMode) PaintBorderCorners(SkinData, 0, this);
  // Client-only printing requires PRF_CLIENT without PRF_NONCLIENT. Example:
  // PRF_CLIENT|PRF_NONCLIENT also prints the frame and the bars.
  const bool clientOnly = (message.LParam & PRF_CLIENT) != 0 && (message.LParam & PRF_NONCLIENT) == 0;
  const std::int32_t edge = FrameWidth();
  const int saved = ::SaveDC(dc);
  // The origin is shifted back by the edge so that PrintClient's forward shift lands the client at
  // 0,0. The clip is the cache size minus one edge.
  if (clientOnly) {
    ::OffsetViewportOrgEx(dc, -edge, -edge, nullptr);
    ::IntersectClipRect(dc, 0, 0, SkinData->FCacheBmp->Width() - edge, SkinData->FCacheBmp->Height() - edge);
  } else {
    CopyBorderStrips(dc, 0, 0, SkinData->FCacheBmp->Width(), SkinData->FCacheBmp->Height(), EditCacheDC(*SkinData),
                     0, 0, edge);
    DrawNCScrollBars(this, CtrlHandle, -1, dc);
  }
  PrintClient(dc, clientOnly);
  ::RestoreDC(dc, saved);
  if (SkinData->COC == 10) AfterBase(message);
}

bool TacEditWnd::HandleAlphaCmd(TMessage& message) {
  TsCommonData& data = *SkinData;
  // Only this manager's refresh and removal are handled as its own.
  const bool ourManager = message.LParam == reinterpret_cast<LPARAM>(data.ReadSkinManager());
  // A window with its scroll bar on the left takes redraw suspension as a plain WM_SETREDRAW;
  // other windows use the base's handling.
  const bool leftBar = (::GetWindowLongPtrW(CtrlHandle, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) != 0;
  switch (HIWORD(message.WParam)) {
    case SKINCMD_SKINREFRESH:
      if (!ourManager) return false;
      TacBaseWnd::acWndProc(message);
      SetSkinParams();
      return true;
    case SKINCMD_PARENTUPDATED:
      // Everything is redrawn only while an update is in progress and RefreshUpdating(true) is
      // false. It returns false, so the command still continues through Tail.
      if (data.FUpdating && !data.RefreshUpdating(true))
        ::RedrawWindow(CtrlHandle, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
      return false;
    case SKINCMD_PREPARECACHE:
      SkinLayerRoutines().GetWindowAndParentRects(CtrlHandle, ParentWnd, WndRect, WndPos, WndSize, ParentRect);
      PrepareHandlerCache(&data, CtrlHandle, DlgMode);
      PaintBorderCorners(&data, 0, this);
      return true;
    case SKINCMD_GETSKININDEX:
      // The index goes into the second int32 of the buffer at LParam; a zero LParam only answers
      // true.
      if (message.LParam != 0) reinterpret_cast<std::int32_t*>(message.LParam)[1] = data.SkinIndex;
      return true;
    case SKINCMD_GETBACKGROUND: {
      // The previous procedure answers first. If it left BgType 0, a custom colour gives a plain
      // colour (BgType 1) from the owner, or from Color when there is no owner; otherwise the skin
      // data provides the background. The offsets are then moved by the frame width and the top
      // edge.
      PassOn(message);
      auto& query = *reinterpret_cast<TacBackgroundQuery*>(message.LParam);
      if (query.BgType == 0) {
        if (data.FCustomColor) {
          query.BgType = 1;
          query.Color = OwnerControl() != nullptr ? OwnerControl()->Color() : Color;
        } else {
          data.ProvideBackground(query, IsControlHot(&data), CtrlHandle);
        }
      }
      query.OffsetX += FrameWidth();
      query.OffsetY += cyTopEdge;
      return true;
    }
    case SKINCMD_SUSPENDREDRAW:
      if (leftBar) DeliverWindowMessage(CtrlHandle, WM_SETREDRAW, 0, 0);
      else TacBaseWnd::acWndProc(message);
      return true;
    case SKINCMD_RESUMEREDRAW:
      if (leftBar) {
        DeliverWindowMessage(CtrlHandle, WM_SETREDRAW, 1, 0);
        ::InvalidateRect(CtrlHandle, nullptr, TRUE);
      } else {
        TacBaseWnd::acWndProc(message);
      }
      return true;
    case SKINCMD_GETAPPLICATION:
      // The answer is the Application object's pointer.
      message.Result = reinterpret_cast<LRESULT>(Application);
      return true;
    case SKINCMD_SETSCALE:
      PassOn(message);
      return DispatchSkinCommand(message, &data);
    case SKINCMD_SKINREMOVED: {
      // The skin data forgets its section first (an edit takes the system's colours there),
      // then the owner gets back the colours it had before skinning.
      const bool handled = DispatchSkinCommand(message, &data);
      // The owner's colours are restored only for a removal from this manager, and only on a live
      // handler.
      if (ourManager && !Destroyed) RestoreStdParams();
      return handled;
    }
    default:
      return DispatchSkinCommand(message, &data);
  }
}

void TacEditWnd::AfterBase(TMessage& message) {
  switch (message.Msg) {
    case WM_SIZE:
      // A resize repaints the frame of a visible window synchronously.
      if (::IsWindowVisible(CtrlHandle)) ProcessMessage(WM_NCPAINT, 0, 0);
      break;
    case WM_SETFONT:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_LBUTTONDOWN:
    case CN_KEYDOWN:
    case CN_KEYUP:
      // These refresh the bars unless DontRepaint is set.
      if (!DontRepaint) RefreshScrollInfo(this, true);
      break;
    case EM_REPLACESEL:
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_SETCURSEL:
    case LB_SETTOPINDEX:
      // List and selection changes refresh the bars even when DontRepaint is set.
      RefreshScrollInfo(this, true);
      break;
    case LB_GETTOPINDEX:
      // An empty list has no top item.
      if (auto list = dynamic_cast<TCustomListBox*>(OwnerControl());
          list != nullptr && message.Result == 0 && list->Items()->Count() == 0)
        message.Result = -1;
      break;
    case WM_MOUSEMOVE:
      // Mouse moves refresh the bars only while some window holds the capture and the skin data is
      // not updating.
      if (!SkinData->ReadUpdating() && ::GetCapture() != nullptr) RefreshScrollInfo(this, true);
      break;
    case WM_PARENTNOTIFY:
      // A child made by another library's control is offered for skinning at the next redraw.
      if (LOWORD(message.WParam) == WM_CREATE) {
        TsSkinManager* manager = SkinData->ReadSkinManager();
        if (manager != nullptr && manager->SkinningRules().Contains(srThirdParty)) CtrlListChanged = true;
      }
      break;
    case CM_CONTROLLISTCHANGE:
      CtrlListChanged = true;
      break;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      HandleCommonWindowMessage(message, SkinData);
      break;
    default:
      break;
  }
}

// Example: with skinned data and a handler marked Destroyed, the old handler is freed and a new
// TacEditWnd is made with repaint on. With unskinned data, any handler is freed.
void SyncEditHandler(TsCommonData& data, HWND wnd, std::unique_ptr<TacMainWnd>& handler) {
  if (!data.Skinned()) {
    handler.reset();
    return;
  }
  if (handler != nullptr && handler->Destroyed) handler.reset();
  if (handler == nullptr)
    handler = TacMainWnd::Create<TacEditWnd>(wnd, &data, data.ReadSkinManager(), TacSkinParams{}, true);
}
