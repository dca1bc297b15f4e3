// The frame adapter: the frame's window procedure while it is skinned, and its background.
#include "skin/windows/frameadapter_win.h"

#include <algorithm>

#include "base/exceptions.h"
#include "skin/controls/mainwnd_win.h"
#include "skin/controls/scrollwnd_win.h"
#include "skin/engine/backgrounds.h"
#include "skin/engine/graphicchildren.h"
#include "skin/engine/scrolldata.h"
#include "skin/engine/sectionpainters_win.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinconstants.h"
#include "skin/engine/skindispatch.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/dcroutines_win.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/forms.h"
#include "ui/frames.h"
#include "ui/menus.h"

namespace {

// These flags invalidate and erase the frame, its non-client area and all its children, and paint
// them at once.
constexpr UINT FrameRedrawFlags =
    RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME;
// No size, move, z-order, copy bits, owner z-order or changing message; the frame changed.
constexpr UINT FrameChangedFlags = 0x727;

// Third-party controls are adopted only when the manager's rules include srThirdParty; with no
// manager they never are.
bool AdoptsThirdParty(TsSkinManager* manager) {
  return manager != nullptr && manager->SkinningRules().Contains(srThirdParty);
}

// The colour c moved toward `toward` by percent.
TColor MoveColorToward(TColor c, TColor toward, std::int32_t percent) {
  // Each channel is interpolated linearly, truncating. Example: a 200, b 100 and percent 30 give
  // 200 + (-100 * 30) / 100 = 170. Only the three low bytes are kept, so any higher bits of c are
  // dropped.
  const auto channel = [&](int shift) {
    const std::int32_t a = (c >> shift) & 0xFF;
    const std::int32_t b = (toward >> shift) & 0xFF;
    return static_cast<std::uint32_t>(a + (b - a) * percent / 100) << shift;
  };
  return static_cast<TColor>(channel(0) | channel(8) | channel(16));
}

}  // namespace

// The test recognises skin data whose owner object is a frame adapter.
bool IsFrameAdapterData(const TsCommonData* data) {
  return data != nullptr && dynamic_cast<TsFrameAdapter*>(data->FOwnerObject) != nullptr;
}

// The skin data is made before the owner check, so a misplaced adapter still throws with its data
// in hand, and the unique_ptr frees it.
TsFrameAdapter::TsFrameAdapter(TComponent* owner) : TComponent(owner) {
  FCommonData = std::make_unique<TsScrollWndData>(this, true);
  FCommonData->COC = FrameSkinDataCode;
  Frame = dynamic_cast<TCustomFrame*>(owner);
  if (Frame == nullptr) throw Exception(SkinCaptions[scFrameAdapterMisplaced]);
  FCommonData->FOwnerControl = Frame;
  // The adapter hooks the frame only when nothing else skins it yet. The data's WndProc then
  // records the frame's window procedure as it stands with the hook in place.
  if (!IsControlSkinned(Frame, false)) {
    // Joined as a hook, so that hooks made after the adapter stay in the chain when it goes.
    FHook = std::make_unique<TWindowProcHook>(Frame, TWndMethod(this, &TsFrameAdapter::NewWndProc));
    FCommonData->WndProc = Frame->WindowProc();
  }
  FCommonData->InitCommonProp();
}

// The scroll wrapper goes before the hook. Once the hook is gone, any other skin data answering
// for the frame's window gets the frame's current procedure.
TsFrameAdapter::~TsFrameAdapter() {
  ListSW.reset();
  FHook.reset();
  if (Frame != nullptr && !BeingDestroyed(Frame) && Frame->HandleAllocated())
    if (TsCommonData* data = GetWindowSkinData(Frame->Handle()); data != nullptr && data != FCommonData.get())
      data->WndProc = Frame->WindowProc();
  // Frame is cleared before the data is released, so nothing that runs during the reset reaches
  // the frame through the adapter.
  Frame = nullptr;
  FCommonData.reset();
}

// The skin-changed command carries this data's own manager, so HandleAlways treats it as its own
// and passes it to the children too.
void TsFrameAdapter::AfterConstruction() {
  TComponent::AfterConstruction();
  if (Frame == nullptr) return;
  FCommonData->InitCommonProp();
  Frame->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_SKINCHANGED),
                 reinterpret_cast<LPARAM>(FCommonData->ReadSkinManager()));
}

// The adapter acts only when the frame has a window that is already skinned and there is a
// manager.
void TsFrameAdapter::Loaded() {
  TComponent::Loaded();
  if (Frame == nullptr) return;
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  if (Frame->HandleAllocated() && IsWindowSkinned(Frame->Handle()) && manager != nullptr) {
    FCommonData->UpdateIndexes(true);
    if (manager->CommonSkinData.Active && !manager->ComponentState().Contains(csDesigning)) {
      // This runs with the skin active and the manager not in design mode. A frame being designed
      // then gives its parent the skin's global colour, unless that parent's class is
      // TWinControlForm.
      if (FrameDesigning() && Frame->Parent() != nullptr &&
          Frame->Parent()->ClassName() != StringView(u"TWinControlForm")) {
        Frame->Parent()->SetColor(manager->GetGlobalColor());
      }
      if (manager->SkinnedPopups()) HookFramePopups(true);
      if (FCommonData->Skinned() && AdoptsThirdParty(manager)) RequestControlAdoption(Frame);
    }
  }
  FCommonData->InitCommonProp();
}

bool TsFrameAdapter::FrameDesigning() const {
  return Frame != nullptr && Frame->ComponentState().Contains(csDesigning);
}

// Only a hooked adapter has a previous procedure; without FHook the message is passed nowhere.
void TsFrameAdapter::CallPrevious(TMessage& message) {
  if (FHook != nullptr) FHook->CallPrevious(message);
}

// Each TPopupMenu owned by the frame is hooked or unhooked. Nothing happens when there is no
// manager or it has no skinnable-menus helper.
void TsFrameAdapter::HookFramePopups(bool active) {
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  if (manager == nullptr || manager->SkinableMenus() == nullptr) return;
  for (int i = 0; i < Frame->ComponentCount(); ++i)
    if (auto* popup = dynamic_cast<TPopupMenu*>(Frame->Components(i)))
      manager->SkinableMenus()->HookPopupMenu(popup, active);
}

void TsFrameAdapter::AdoptFrameControls() {
  if (AdoptsThirdParty(FCommonData->ReadSkinManager())) RequestControlAdoption(Frame);
}

// SyncScrollHandler keeps the scroll wrapper in ListSW in step with the frame's window; without a
// window it is left as it is.
void TsFrameAdapter::SyncScrolls() {
  if (Frame->HandleAllocated()) SyncScrollHandler(*FCommonData, Frame->Handle(), ListSW);
}

// In design mode every message passes straight through. Otherwise HandleAlways sees each message
// before the skinned state is even checked.
void TsFrameAdapter::NewWndProc(TMessage& message) {
  if (Designing()) {
    CallPrevious(message);
    return;
  }
  if (HandleAlways(message)) return;
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  const bool going = BeingDestroyed(this) || BeingDestroyed(Frame);
  // Unskinned, inactive or being destroyed: only visibility and showing changes get extra work,
  // and only while the manager is active. They refresh the indexes and tell the children the skin
  // changed.
  if (going || !FCommonData->Skinned() || manager == nullptr || !manager->CommonSkinData.Active) {
    if ((message.Msg == CM_VISIBLECHANGED || message.Msg == CM_SHOWINGCHANGED) && manager != nullptr &&
        manager->CommonSkinData.Active && Frame->HandleAllocated()) {
      FCommonData->UpdateIndexes(true);
      TMessage changed{SM_SKINCMD, SkinCommandWParam(SKINCMD_SKINCHANGED), reinterpret_cast<LPARAM>(manager), 0};
      BroadcastToChildControls(Frame, changed);
      // A frame read from its description got its window after the adapter: from here on it is
      // skinned, so its window takes the skin data and its controls are adopted as it shows.
      if (!going && FCommonData->Skinned()) {
        FCommonData->InitCommonProp();
        HandleSkinned(message);
        return;
      }
    }
    CallPrevious(message);
    return;
  }
  HandleSkinned(message);
}

// WM_SIZE marks the background stale but returns false, so the size still goes on to normal
// handling.
bool TsFrameAdapter::HandleAlways(TMessage& message) {
  if (message.Msg == WM_SIZE) {
    FCommonData->BGChanged = true;
    return false;
  }
  if (message.Msg != SM_SKINCMD) return false;
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  // A command carrying another manager's pointer is not this adapter's. The changed, removed and
  // refresh cases leave it to the normal path.
  const bool ownManager = reinterpret_cast<TsSkinManager*>(message.LParam) == manager;
  switch (HIWORD(message.WParam)) {
    case SKINCMD_SKINCHANGED:
      if (!ownManager) return false;
      // The children hear of the change first, then the frame's own data, then the popups are
      // hooked to match whether the manager is active.
      BroadcastToChildControls(Frame, message);
      HandleCommonWindowMessage(message, FCommonData.get());
      if (manager != nullptr && manager->SkinnedPopups()) HookFramePopups(manager->Active());
      return true;
    case SKINCMD_SKINREMOVED:
      if (!ownManager) return false;
      // The scroll wrapper is dropped as soon as the skin goes.
      ListSW.reset();
      HandleCommonWindowMessage(message, FCommonData.get());
      if (FrameDesigning() && Frame->Parent() != nullptr &&
          Frame->Parent()->ClassName() != StringView(u"TWinControlForm"))
        Frame->Parent()->SetColor(clBtnFace);
      // During application shut-down there is no frame-changed repaint. Otherwise ProcessMessages
      // lets the redraw run before the children are told.
      if (!ApplicationTerminating() && Frame->HandleAllocated()) {
        ::SetWindowPos(Frame->Handle(), nullptr, 0, 0, 0, 0, FrameChangedFlags);
        ::RedrawWindow(Frame->Handle(), nullptr, nullptr, FrameRedrawFlags);
        if (Application != nullptr) Application->ProcessMessages();
      }
      BroadcastToChildControls(Frame, message);
      return true;
    case SKINCMD_SKINREFRESH:
      if (!ownManager) return false;
      HandleCommonWindowMessage(message, FCommonData.get());
      FCommonData->UpdateIndexes(true);
      if (manager != nullptr) {
        // A low word of 1 refreshes the frame alone, without its children.
        if (LOWORD(message.WParam) != 1) BroadcastToChildControls(Frame, message);
        if (Frame->HandleAllocated()) ::RedrawWindow(Frame->Handle(), nullptr, nullptr, FrameRedrawFlags);
        SyncScrolls();
      }
      return true;
    case SKINCMD_ISSKINNED:
      message.Result = 1;
      return true;
    case SKINCMD_GETDEFSECTION:
      // The answer is the index plus one, so index 0 still reads as nonzero. With no section the
      // TRANSPARENT index is given, and with no manager either the Result is left alone.
      if (!FCommonData->SkinSection().empty()) {
        FCommonData->UpdateIndexes(true);
        message.Result = FCommonData->SkinIndex + 1;
      } else if (manager != nullptr) {
        message.Result = manager->GetSkinIndex(u"TRANSPARENT") + 1;
      }
      return true;
    case SKINCMD_STOPANIMATION:
      BroadcastToChildControls(Frame, message);
      return true;
    case SKINCMD_GETBGCOLOR:
      // A skinned frame leaves this to HandleSkinnedCommand, which blends the skin colour; an
      // unskinned one answers with its own Color.
      if (FCommonData->Skinned()) return false;
      message.Result = Frame->Color();
      return true;
    case SKINCMD_PREPARECACHE:
      // The cache is built only when no refresh is pending. A build that fails marks the data as
      // updating so painting waits.
      if (!FCommonData->RefreshUpdating(false) && !PrepareCache()) FCommonData->FUpdating = true;
      return true;
    case SKINCMD_GETSKININDEX:
      // The index goes into the second int32 of the caller's buffer; the first is left untouched.
      if (message.LParam != 0) reinterpret_cast<std::int32_t*>(message.LParam)[1] = FCommonData->SkinIndex;
      return true;
    case SKINCMD_GETSKINDATA:
      message.Result = reinterpret_cast<LRESULT>(FCommonData.get());
      return true;
    case SKINCMD_SUSPENDREDRAW:
    case SKINCMD_RESUMEREDRAW: {
      if (!Frame->HandleAllocated()) return false;
      // Only a frame whose background varies suspends or resumes drawing. The case returns false
      // anyway, so the command still reaches normal handling.
      const bool varies =
          SkinCommandAnswersOne(Frame->Handle(), SKINCMD_ISBGVARYING) || FCommonData->RepaintIfMoved();
      if (!varies) return false;
      const bool resume = HIWORD(message.WParam) == SKINCMD_RESUMEREDRAW;
      Frame->Perform(WM_SETREDRAW, resume ? 1 : 0, 0);
      if (resume) ::RedrawWindow(Frame->Handle(), nullptr, nullptr, FrameRedrawFlags);
      return false;
    }
    default:
      return false;
  }
}

void TsFrameAdapter::HandleSkinned(TMessage& message) {
  switch (message.Msg) {
    case WM_CREATE:
    case WM_NCCREATE:
      CallPrevious(message);
      // Once the window exists, the skin properties are set on it.
      if (Frame->HandleAllocated()) FCommonData->InitCommonProp();
      return;
    case WM_MOVE:
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED: {
      // BGChanged stays set once set. A move sets it only when the background must be repainted on
      // moving.
      FCommonData->BGChanged =
          FCommonData->BGChanged || message.Msg == WM_SIZE || FCommonData->RepaintIfMoved();
      if (FCommonData->BGChanged) {
        // The frame broadcasts SETBGCHANGED with low word 1 to its controls.
        TMessage changed{SM_SKINCMD, SkinCommandWParam(SKINCMD_SETBGCHANGED, 1), 0, 0};
        Frame->Broadcast(changed);
      }
      // Size and position changes invalidate the whole client area; a plain WM_MOVE does not.
      if (message.Msg != WM_MOVE && Frame->HandleAllocated())
        ::InvalidateRect(Frame->Handle(), nullptr, TRUE);
      CallPrevious(message);
      return;
    }
    case WM_PAINT:
      // The adapter paints only at run time, with a parent, and while it is not being destroyed.
      if (FrameDesigning() || Frame->Parent() == nullptr || BeingDestroyed(this)) {
        CallPrevious(message);
        return;
      }
      // The DC in WParam may be null; WMPaint then takes the window's own.
      WMPaint(reinterpret_cast<HDC>(message.WParam));
      message.Result = 0;
      return;
    case WM_ERASEBKGND:
      if (FrameDesigning() || !Frame->Showing()) {
        CallPrevious(message);
        return;
      }
      // While a skin change is animated the frozen picture stays.
      if (!SkinChangeAnimating() && !FCommonData->RefreshUpdating(false) && !FCommonData->BGChanged)
        PaintFrame(reinterpret_cast<HDC>(message.WParam));
      // Returning 1 reports the background as erased even when nothing was drawn, so the previous
      // procedure never erases it.
      message.Result = 1;
      return;
    case WM_NCPAINT:
      if (FrameDesigning()) {
        CallPrevious(message);
        return;
      }
      // The previous procedure never sees WM_NCPAINT here. The answer is 1 only while a refresh is
      // pending.
      message.Result = FCommonData->RefreshUpdating(false) ? 1 : 0;
      return;
    case WM_HSCROLL:
    case WM_VSCROLL:
      CallPrevious(message);
      // After the previous procedure has scrolled, skinned scroll bars in ListSW reread their
      // scroll info.
      if (auto* bars = dynamic_cast<TacScrollWnd*>(ListSW.get())) RefreshScrollInfo(bars, true);
      return;
    case WM_PARENTNOTIFY: {
      const WORD event = LOWORD(message.WParam);
      // Only child creation or destruction counts, and only once the adapter has loaded and the
      // frame is no longer being created.
      if ((event != WM_CREATE && event != WM_DESTROY) || ComponentState().Contains(csLoading) ||
          Frame->ControlState().Contains(csCreating)) {
        CallPrevious(message);
        return;
      }
      // A new child is offered for adoption before the previous procedure sees the notification.
      if (event == WM_CREATE) AdoptFrameControls();
      CallPrevious(message);
      if (auto* bars = dynamic_cast<TacScrollWnd*>(ListSW.get())) RefreshScrollInfo(bars, false);
      return;
    }
    case WM_PRINT: {
      HDC dc = reinterpret_cast<HDC>(message.WParam);
      // Updating is cleared so this print is not deferred. The background and scroll bars go into
      // the given DC, then OnResize runs, and the previous procedure is not called.
      FCommonData->FUpdating = false;
      if (CanRepaintControl(Frame)) {
        PaintFrame(dc);
        if (auto* bars = dynamic_cast<TacScrollWnd*>(ListSW.get()))
          DrawNCScrollBars(bars, Frame->Handle(), -1, dc);
        if (Frame->OnResize) Frame->OnResize(Frame);
      }
      return;
    }
    case SM_SKINCMD:
      HandleSkinnedCommand(message);
      return;
    case CM_VISIBLECHANGED:
      FCommonData->BGChanged = true;
      CallPrevious(message);
      // The refresh is sent after the visibility change, with the adapter's own manager, so
      // HandleAlways accepts it.
      Frame->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_SKINREFRESH),
                     reinterpret_cast<LPARAM>(FCommonData->ReadSkinManager()));
      return;
    case CM_MOUSEENTER:
      CallPrevious(message);
      // The default manager, not necessarily the frame's own, is told which control is active.
      if (TsSkinManager* manager = TsSkinManager::DefaultManager(); manager != nullptr && Frame->HandleAllocated())
        manager->SetActiveControl(Frame->Handle());
      return;
    case CM_SHOWINGCHANGED:
      CallPrevious(message);
      SyncScrolls();
      AdoptFrameControls();
      if (Frame->Visible()) {
        FCommonData->FUpdating = false;
        Frame->Repaint();
      }
      return;
    default:
      CallPrevious(message);
      return;
  }
}

void TsFrameAdapter::HandleSkinnedCommand(TMessage& message) {
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  // The section is looked up only for a valid skin index; otherwise it stays null.
  const TsGeneralData* section =
      manager != nullptr && manager->IsValidSkinIndex(FCommonData->SkinIndex)
          ? &manager->gd[FCommonData->SkinIndex]
          : nullptr;
  switch (HIWORD(message.WParam)) {
    case SKINCMD_PARENTUPDATED: {
      // The frame acts only while it waits for its parent (FUpdating). It skips when its handle is
      // being destroyed, its aligning is disabled or a refresh is still pending.
      if (!FCommonData->FUpdating || Frame->ControlState().Contains(csDestroyingHandle) ||
          Frame->AlignDisabled() || FCommonData->RefreshUpdating(true))
        return;
      const bool changed = FCommonData->BGChanged;
      // A stale background is rebuilt before the redraw, and OnResize runs only after such a
      // rebuild.
      if (changed) PrepareCache();
      if (Frame->HandleAllocated()) ::RedrawWindow(Frame->Handle(), nullptr, nullptr, FrameRedrawFlags);
      if (changed && Frame->OnResize) Frame->OnResize(Frame);
      NotifyChildrenParentUpdated(Frame);
      return;
    }
    case SKINCMD_SETUPDATING:
      // A low word of 1 sets updating and anything else clears it. Every child control gets the
      // same message unchanged.
      FCommonData->FUpdating = LOWORD(message.WParam) == 1;
      for (int i = 0; i < Frame->ControlCount(); ++i)
        Frame->Controls(i)->Perform(message.Msg, message.WParam, message.LParam);
      return;
    case SKINCMD_ISBGVARYING: {
      LRESULT varies = 0;
      // The background varies when the normal state has any gradient or image share, and otherwise
      // when it repaints on moving; with no valid section it is 0. The answer goes into both
      // LParam and Result.
      if (section != nullptr)
        varies = section->Props[0].GradientPercent + section->Props[0].ImagePercent > 0
                     ? 1
                     : FCommonData->RepaintIfMoved();
      message.LParam = varies;
      message.Result = varies;
      return;
    }
    case SKINCMD_GETBGCOLOR:
      message.Result = BackgroundColor();
      return;
    case SKINCMD_PREPARECACHE:
      if (!PrepareCache()) FCommonData->FUpdating = true;
      return;
    default:
      // DispatchSkinCommand gets the command first, and the previous procedure gets it only if
      // that leaves it unhandled.
      try {
        if (!DispatchSkinCommand(message, FCommonData.get())) CallPrevious(message);
      } catch (const std::exception&) {
        // A failing command leaves the frame as it was; the frame keeps working.
      }
      return;
  }
}

// Example: Transparency 40, skin red 200 and parent red 100 give 200 + (-100 * 40) / 100 = 160.
TColor TsFrameAdapter::BackgroundColor() {
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  if (manager == nullptr || !manager->IsValidSkinIndex(FCommonData->SkinIndex)) return Frame->Color();
  const TsGenState& normal = manager->gd[FCommonData->SkinIndex].Props[0];
  TColor parent = ColorToRGB(Frame->Color());
  if (Frame->Parent() != nullptr) {
    const auto answer = static_cast<TColor>(
        Frame->Parent()->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_GETBGCOLOR), 0));
    // A clFuchsia answer means the parent gave no colour, and its own Color is used instead.
    parent = answer == clFuchsia ? ColorToRGB(Frame->Parent()->Color()) : answer;
  }
  // A transparency of 0 or less gives the skin colour, 100 or more gives the parent's, and
  // anything between blends them.
  if (normal.Transparency <= 0) return normal.Color;
  if (normal.Transparency >= 100) return parent;
  return MoveColorToward(normal.Color, parent, normal.Transparency);
}

void TsFrameAdapter::WMPaint(HDC given) {
  if (!Frame->HandleAllocated()) return;
  HWND wnd = Frame->Handle();
  PAINTSTRUCT ps;
  ::BeginPaint(wnd, &ps);
  // The given DC is used when WM_PAINT carried one, otherwise a window DC that is released
  // afterwards. BeginPaint and EndPaint run either way and validate the update region.
  HDC dc = given != nullptr ? given : ::GetDC(wnd);
  // The DC's state is saved and restored around PaintFrame, which may change it.
  const int saved = ::SaveDC(dc);
  if (!FCommonData->RefreshUpdating(false)) PaintFrame(dc);
  ::RestoreDC(dc, saved);
  if (given == nullptr) ::ReleaseDC(wnd, dc);
  ::EndPaint(wnd, &ps);
}

void TsFrameAdapter::PaintFrame(HDC dc) {
  // While a skin change is animated, only the print DC is drawn into.
  if (dc == nullptr || (SkinChangeAnimating() && dc != FCommonData->PrintDC)) return;
  const int saved = ::SaveDC(dc);
  // The RAII guard restores the DC on every return that follows.
  struct TRestore {
    HDC Dc;
    int Saved;
    ~TRestore() { ::RestoreDC(Dc, Saved); }
  } restore{dc, saved};
  if (FCommonData->RefreshUpdating(false)) return;
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  if (manager == nullptr || !manager->IsValidSkinIndex(FCommonData->SkinIndex)) return;
  const TsGeneralData& section = manager->gd[FCommonData->SkinIndex];
  const TRect whole{0, 0, Frame->Width(), Frame->Height()};
  // The cache is used when there is a border image, when the normal state is not fully
  // transparent, or when outer effects are allowed. A fully transparent frame without these shows
  // the parent's background instead.
  if (manager->IsValidImgIndex(FCommonData->BorderIndex) || section.Props[0].Transparency != 100 ||
      FCommonData->OuterEffectsAllowed()) {
    RECT clip{};
    // With an empty clip nothing is painted, not even the graphic children.
    if (::GetClipBox(dc, &clip) == NULLREGION) return;
    const bool wasHalf = FCommonData->HalfVisible;
    // HalfVisible records a clip smaller than the frame, for backgrounds that repaint on moving.
    // If the last paint was half visible the cache is rebuilt now.
    FCommonData->HalfVisible = FCommonData->RepaintIfMoved() && Frame->Parent() != nullptr &&
                               (clip.right - clip.left != Frame->Width() ||
                                clip.bottom - clip.top != Frame->Height());
    // If the rebuild fails nothing is painted.
    if ((FCommonData->BGChanged || wasHalf) && !PrepareCache()) return;
    CopyControlCache(Frame, *FCommonData, {0, 0}, 0, 0, false, dc, whole);
  } else {
    TacBackgroundQuery query;
    if (Frame->Parent() != nullptr) QueryControlBackground(query, Frame->Parent(), false);
    if (query.Bmp != nullptr) {
      // The parent's picture is read at the frame's position plus the offsets the parent reported.
      const TPoint at{Frame->Left() + query.OffsetX, Frame->Top() + query.OffsetY};
      HDC source = query.Bmp->Canvas()->Handle();
      ::BitBlt(dc, 0, 0, whole.Right, whole.Bottom, source, at.X, at.Y, SRCCOPY);
      // The same area is copied into the cache as well, which makes the background current.
      FCommonData->PrepareCacheBitmap();
      TBitmap& cache = *FCommonData->FCacheBmp;
      cache.SetSize(whole.Right, whole.Bottom);
      ::BitBlt(cache.Canvas()->Handle(), 0, 0, whole.Right, whole.Bottom, source, at.X, at.Y, SRCCOPY);
      FCommonData->BGChanged = false;
    } else {
      // Without a parent picture the frame is filled with its state colour, with child controls
      // excluded from the clip.
      ExcludeChildControlsFromClip(dc, Frame, 0, 0);
      FillRectSolid(dc, whole, ColorToRGB(FCommonData->GetStateColor(0, nullptr)));
    }
  }
  // Non-windowed children are painted over the background, then the children are told their parent
  // is updated.
  PaintGraphicChildren(dc, Frame, true, {0, 0});
  NotifyChildrenParentUpdated(Frame);
}

bool TsFrameAdapter::PrepareCache() {
  FCommonData->UpdateIndexes(true);
  TacBackgroundQuery query;
  // BgType is preset to 3. If it is still 3 after the query, the parent gave no background, so the
  // frame marks itself updating and reports failure.
  query.BgType = 3;
  if (Frame->Parent() != nullptr) QueryControlBackground(query, Frame->Parent(), false);
  if (query.BgType == 3) {
    FCommonData->FUpdating = true;
    return false;
  }
  TCacheInfo parent;
  BackgroundToCacheInfo(query, parent);
  FCommonData->PrepareCacheBitmap();
  TBitmap& cache = *FCommonData->FCacheBmp;
  cache.SetPixelFormat(pf32bit);
  // The pixel format, size and font are set before the skin is rendered into the cache at the
  // frame's position in its parent.
  cache.SetSize(Frame->Width(), Frame->Height());
  cache.Canvas()->SetFont(Frame->Font());
  RenderControlSkin(*FCommonData, parent, 0, {0, 0, Frame->Width(), Frame->Height()},
                    {Frame->Left(), Frame->Top()}, &cache, true);
  // Outer effects are painted after the skin, and only then is the background marked current.
  FCommonData->PaintOuterEffects(Frame, {0, 0});
  FCommonData->BGChanged = false;
  return true;
}

void TsFrameAdapter::Published(TPublished<TsFrameAdapter>& p) {
  using A = TsFrameAdapter;
  // The setter ignores its value, so SkinData can only be read.
  p.Property(u"SkinData", &A::SkinData, [](A&, TsScrollWndData*) {});
}
