// The library commands (SM_SKINCMD) a skin provider answers, in three stages: the ones it
// answers on both paths first, then those of a form not skinned, then those of a skinned one.
// Skin changes, refreshes and removal, background and state queries, scale and alpha.
#include <algorithm>

#include "base/drawingtools.h"
#include "skin/engine/commondata.h"
#include "skin/engine/glowform.h"
#include "skin/engine/layeredwindows.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skindispatch.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/windows/ctrladapter_win.h"
#include "skin/windows/dwmaccess_win.h"
#include "skin/windows/framemetrics_win.h"
#include "skin/windows/mdiform_win.h"
#include "skin/windows/skinmenus_win.h"
#include "skin/windows/skinprovider_win.h"
#include "skin/windows/titlebar_win.h"
#include "ui/application.h"
#include "ui/screen.h"

namespace {

// The skin version from which a form answers the section of a state itself.
constexpr double CommandsStateSectionVersion = 10.25;

}  // namespace

// First of three stages for SM_SKINCMD. The command sits in the high word of WParam, and LParam
// carries whatever that command needs: a manager, a query or a plain value. Returning true ends
// handling. Returning false lets the unskinned or skinned stage see the command as well, which is
// why SKINCMD_SKINCHANGED and SKINCMD_ENDUPDATE return false even after acting here.
bool TsSkinProvider::PreHandleSkinCommand(TMessage& message) {
  const std::uint32_t command = HIWORD(message.WParam);
  // Meaningful only for commands whose LParam is a manager; here it is only compared, never
  // dereferenced.
  auto* manager = reinterpret_cast<TsSkinManager*>(message.LParam);
  switch (command) {
    case SKINCMD_SKINCHANGED:
      // Animations stop before the destroy check, so even a form being destroyed has them killed.
      KillAnimations();
      // A form being destroyed, or one without common data, does nothing more here. Returning
      // false still passes the command on.
      if (Form->ComponentState().Contains(csDestroying) || FCommonData == nullptr) return false;
      // Only a change from the form's own manager prepares the form, and only while no system menu
      // has been made yet.
      if (manager == FCommonData->ReadSkinManager() && SystemMenu == nullptr) PrepareForm();
      return false;
    case SKINCMD_SKINREMOVED:
      // Removal is handled entirely here: returning true keeps both later stages from seeing it.
      SkinRemoved(message);
      return true;
    case SKINCMD_ISSKINNED:
      message.Result = 1;
      return true;
    case SKINCMD_ENDUPDATE:
      // When the 0x400 bit of CtrlSkinState is set at the end of an update, it is cleared and a
      // single CM_MENUCHANGED is delivered. A second SKINCMD_ENDUPDATE sends nothing until the bit
      // is set again.
      if ((FCommonData->CtrlSkinState & 0x400) != 0) {
        FCommonData->CtrlSkinState &= static_cast<std::uint16_t>(~0x400);
        DeliverWindowMessage(Form->Handle(), CM_MENUCHANGED, 0, 0);
      }
      return false;
    case SKINCMD_GETBACKGROUND:
      // Answered here only while skinned and only if AnswerBackground succeeds; otherwise the
      // query passes on.
      return FCommonData->Skinned() &&
             AnswerBackground(*reinterpret_cast<TacBackgroundQuery*>(message.LParam));
    case SKINCMD_GETAPPLICATION:
      message.Result = reinterpret_cast<LRESULT>(Application);
      return true;
    case SKINCMD_GETCLIENTOFFSET:
      // MAKELONG puts X in the low word and Y in the high word, each cut to 16 bits: offsets 4 and
      // 30 give 0x001E0004.
      message.Result = MAKELONG(OffsetX(), OffsetY());
      return true;
    case SKINCMD_SETSCALE:
      SetScale(message);
      return true;
    case SKINCMD_GETSCALE:
      message.Result = FCommonData->ScalePercent;
      return true;
    default:
      break;
  }
  // Notifications the provider sends its own form (76 to 81): the form's code receives them.
  if (command >= 76 && command <= 81) {
    CallPrevious(message);
    return true;
  }
  // Any other command goes on to the next stage.
  return false;
}

// Removal of the skin by the form's own manager restores the system look. A removal from another
// manager is only passed to the common data and the children, and the form keeps its state.
void TsSkinProvider::SkinRemoved(TMessage& message) {
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  if (reinterpret_cast<TsSkinManager*>(message.LParam) != manager) {
    DispatchSkinCommand(message, FCommonData);
    BroadcastToChildControls(Form, message);
    return;
  }
  // Taken before teardown: a form without a handle, or one being destroyed, gets only the steps
  // that do not touch its window.
  const bool live = Form->HandleAllocated() && !Form->ComponentState().Contains(csDestroying);
  if (live) SetDwmTransitionsDisabled(Form->Handle(), false, 0);
  // The common data hears of the removal before the form's own skin state is reset below.
  DispatchSkinCommand(message, FCommonData);
  DropFormScrolls();
  // Reset to -1 so that nothing keeps a count or section index from the removed skin.
  FLinesCount = -1;
  FTitleSkinIndex = -1;
  FCaptionSkinIndex = -1;
  BroadcastToChildControls(Form, message);
  RemoveAdapter();
  KillAnimations();
  // Pop-ups shown under the old skin keep no picture of it.
  if (manager != nullptr) TsSkinableMenus::ReleaseMenuBackgrounds();
  if (!live) return;
  HWND wnd = Form->Handle();
  // The system draws the frame again: its menu, its region and its own colour come back.
  if (manager != nullptr) InitMenuItems(false);
  UpdateSysMenuStyle(false);
  if (Form->FormStyle() == fsMDIForm && MDIForm != nullptr) HookMDI(false);
  // A null region removes the window region; TRUE redraws. This is skipped for borderless forms
  // and while in a menu.
  if (Form->BorderStyle() != bsNone && !InMenu) ::SetWindowRgn(wnd, nullptr, TRUE);
  UpdateMenu();
  // The form's own colour, not the system's: a white splash stays white.
  if (FOwnFormColor != clNone) Form->SetColor(FOwnFormColor);
  // Cleared so that a later removal does not apply the old colour again.
  FOwnFormColor = clNone;
  UpdateBorderForm(false);
  // An alpha-blended form becomes a plain layered window at its own AlphaBlendValue.
  if (Form->AlphaBlend())
    SetWindowLayered(wnd, true, static_cast<Byte>(Form->AlphaBlendValue()));
  if (Form->ClientHandle() != nullptr)
    ::RedrawWindow(Form->ClientHandle(), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
  GiveLabelsTheirColors();
  // The cache is freed, so AnswerBackground's OnPaint branch no longer finds a bitmap to hand out.
  FCommonData->FCacheBmp.reset();
  ::SendMessageW(wnd, SM_SKINCMD, SkinCommandWParam(77), 0);
}

// Fills a background query with either the cached window image or the section's state background,
// in window coordinates shifted by the client offset. Returns false only when an extended-border
// frame has not been drawn yet.
bool TsSkinProvider::AnswerBackground(TacBackgroundQuery& query) {
  query.OffsetX = 0;
  query.OffsetY = 0;
  // A changed background is repainted into the cache first, unless an update is running outside an
  // animation.
  if (FCommonData->BGChanged && (!FCommonData->ReadUpdating() || FInAnimation)) {
    TsSkinManager* manager = FCommonData->ReadSkinManager();
    // A frame the border window will draw is not ready to be asked about yet.
    if (BorderForm == nullptr && manager != nullptr && manager->ExtendedBorders() &&
        !::IsZoomed(Form->Handle()) && Form->BorderStyle() != bsNone)
      return false;
    PaintAll();
  }
  const std::int32_t dx = OffsetX();
  const std::int32_t dy = OffsetY();
  if (query.PleaseDraw) {
    query.OffsetX += dx;
    query.OffsetY += dy;
  }
  // A form with its own OnPaint gets the cache itself as bitmap type 2, with the offsets set
  // outright rather than added.
  if (Form->OnPaint && FCommonData->FCacheBmp != nullptr) {
    query.Bmp = FCommonData->FCacheBmp.get();
    query.OffsetX = dx;
    query.OffsetY = dy;
    query.BgType = 2;
    return true;
  }
  const TsSkinManager* manager = FCommonData->ReadSkinManager();
  // The number of states in the form's section, or 1 when there is no section.
  const std::int32_t states =
      manager != nullptr && FCommonData->SkinIndex >= 0
          ? manager->gd[static_cast<std::size_t>(FCommonData->SkinIndex)].States
          : 1;
  // The state is 1 for an active form and 0 otherwise, capped at states - 1. A one-state section
  // gives min(1, 0) = 0 even when the form is active.
  FCommonData->ProvideBackground(query, std::min<std::int32_t>(FormActive ? 1 : 0, states - 1),
                                 Form->Handle());
  // When a bitmap background came back without a bitmap and the caller will not draw, the cache is
  // painted and handed over.
  if (query.BgType == 2 && query.Bmp == nullptr && !query.PleaseDraw) {
    PaintAll();
    query.Bmp = FCommonData->FCacheBmp.get();
  }
  query.OffsetX += dx;
  query.OffsetY += dy;
  // The fill rectangle moves by the offset and stops at 0: Left 3 with dx 8 becomes 0.
  if (dx != 0) query.FillRect.Left = std::max(0, query.FillRect.Left - dx);
  if (dy != 0) query.FillRect.Top = std::max(0, query.FillRect.Top - dy);
  return true;
}

// LParam is the new scale percent. The title font and header height are rescaled from the current
// percent, before the command is passed to the common data, the title bar and the children.
void TsSkinProvider::SetScale(TMessage& message) {
  const auto value = static_cast<std::int32_t>(message.LParam);
  SetHotHT(-1, true);
  // Clamped to at least 1 so MulDiv never divides by zero.
  const std::int32_t current = std::max(1, FCommonData->ScalePercent);
  TFont* font = FAddedTitle->Font();
  // MulDiv rounds: a height of -16 going from 100 to 150 becomes -24.
  font->SetHeight(::MulDiv(font->Height(), value, current));
  FFormHeader->SetAdditionalHeight(::MulDiv(FFormHeader->AdditionalHeight(), value, current));
  DispatchSkinCommand(message, FCommonData);
  if (FTitleBar != nullptr) FTitleBar->UpdateScale(value);
  BroadcastToChildControls(Form, message);
}

// Second stage, for a form not skinned. Returning true ends handling; false leaves the command to
// the skinned stage.
bool TsSkinProvider::HandleSkinCommandUnskinned(TMessage& message) {
  switch (HIWORD(message.WParam)) {
    case SKINCMD_SKINCHANGED:
      if (Form->ComponentState().Contains(csDestroying) || FCommonData == nullptr) return false;
      // Only a change from the form's own manager applies the skin, but the command counts as
      // handled either way.
      if (reinterpret_cast<TsSkinManager*>(message.LParam) == FCommonData->ReadSkinManager())
        SkinApplied();
      return true;
    case SKINCMD_GETPROVIDER:
      // Cast to the base class first, so the receiver gets the TacProviderBase address, which
      // under multiple inheritance can differ from this.
      message.Result = reinterpret_cast<LRESULT>(static_cast<TacProviderBase*>(this));
      return true;
    case SKINCMD_PREPARECACHE:
      // A form not skinned keeps no cache, so preparing one only clears the flag.
      FCommonData->BGChanged = false;
      return true;
    default:
      return false;
  }
}

// A skin comes to a form that had none.
void TsSkinProvider::SkinApplied() {
  // The old skin's animations and menu pictures go before any section index is looked up again.
  KillAnimations();
  TsSkinableMenus::ReleaseMenuBackgrounds();
  FCommonData->UpdateIndexes(true);
  FTitleSkinIndex = -1;
  // FTitleSkinIndex is cleared before InitSectionIndexes runs.
  InitSectionIndexes();
  UpdateSysExHeight();
  UpdateSysMenuStyle(true);
  InitCaptionButtons();
  // An MDI parent looks active while its active child is the active form.
  TCustomForm* activeChild = Form->FormStyle() == fsMDIForm ? Form->ActiveMDIChild() : nullptr;
  // FormActive is only ever set here, never cleared.
  if ((activeChild != nullptr && Screen != nullptr && Screen->ActiveForm() == activeChild) ||
      (Form->HandleAllocated() && ::GetActiveWindow() == Form->Handle()))
    FormActive = true;
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  if (manager != nullptr && !manager->ComponentState().Contains(csLoading)) {
    // An owner-drawn main menu counts as initialised; otherwise UpdateMenu's result decides.
    if (Form->Menu() != nullptr && FMenuOwnerDraw) MenusInitialized = true;
    InitMenuItems(true);
    if (!MenusInitialized) MenusInitialized = UpdateMenu();
  }
  // Labels are set up only when an adapter already exists.
  if (Adapter != nullptr)
    for (int i = 0; i < Form->ControlCount(); ++i)
      if (auto* label = dynamic_cast<TLabel*>(Form->Controls(i));
          label != nullptr && CtrlAdapter()->IsControlSupported(label))
        InitLabel(label, true);
  // BGChanged makes the next background query repaint the cache.
  FCommonData->BGChanged = true;
  FLinesCount = -1;
  if (Form->FormStyle() == fsMDIForm) HookMDI(true);
  UpdateTitleBar();
  // DWM transitions are disabled only while the provider draws the non-client area.
  if (Form->HandleAllocated()) SetDwmTransitionsDisabled(Form->Handle(), FDrawNonClientArea, 0);
  if (Adapter != nullptr)
    CtrlAdapter()->AddAllItems(nullptr);
  else
    CreateAdapter();
}

// On the skinned path a command goes no further, answered or not.
void TsSkinProvider::HandleLibraryCommand(TMessage& message) {
  // Third stage, for a skinned form. fromOwnManager is meaningful only for commands that carry a
  // manager in LParam.
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  const bool fromOwnManager = reinterpret_cast<TsSkinManager*>(message.LParam) == manager;
  HWND wnd = Form->Handle();
  switch (HIWORD(message.WParam)) {
    case SKINCMD_SKINCHANGED:
      // Skin changes from other managers are ignored.
      if (!fromOwnManager) break;
      // Pop-ups painted from the old skin are painted anew at their next showing.
      TsSkinableMenus::ReleaseMenuBackgrounds();
      FCommonData->UpdateIndexes(true);
      FTitleSkinIndex = -1;
      InitSectionIndexes();
      // The saved title behind the buttons belongs to the old skin.
      if (TempBmp != nullptr) TempBmp->SetSize(0, 0);
      if (manager != nullptr) {
        InitCaptionButtons();
        TsSkinableMenus::ReleaseMenuBackgrounds();
        UpdateSysMenuStyle(FDrawNonClientArea);
        // The skinable menus are updated only when they are a TsSkinableMenus; dynamic_cast yields
        // null otherwise.
        if (auto* menus = dynamic_cast<TsSkinableMenus*>(manager->SkinableMenus())) menus->UpdateMenus();
        FCommonData->BGChanged = true;
        FLinesCount = -1;
        UpdateTitleBar();
        ::SendMessageW(wnd, WM_NCPAINT, 0, 0);
        if (Form->FormStyle() == fsMDIForm) HookMDI(true);
      }
      // Title item timers are deleted whether or not the manager matched.
      KillTitleItemAnimations();
      break;
    case SKINCMD_SKINREFRESH:
      if (fromOwnManager) SkinRefresh(message);
      break;
    case SKINCMD_GETPROVIDER:
      message.Result = reinterpret_cast<LRESULT>(static_cast<TacProviderBase*>(this));
      break;
    case SKINCMD_PARENTUPDATED:
      // Acts only when this form was marked updating and RefreshUpdating(true) agrees. The region
      // and the redraw wait until nothing is updating, but the children are told in either case.
      if (FCommonData->FUpdating && FCommonData->RefreshUpdating(true)) {
        FCommonData->FUpdating = false;
        if (!FCommonData->ReadUpdating()) {
          ApplyWindowRegion(true, false);
          ::RedrawWindow(wnd, nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        }
        NotifyChildrenParentUpdated(Form);
      }
      break;
    case SKINCMD_SETUPDATING:
      // A low word of 1 sets updating; any other value clears it.
      FCommonData->FUpdating = LOWORD(message.WParam) == 1;
      // Marks the background changed, so the cache is rebuilt once updating ends.
      if (FCommonData->ReadUpdating()) FCommonData->BGChanged = true;
      break;
    case SKINCMD_ISBGPENDING:
      // Pending means updating while no form animation runs.
      message.Result = !FormAnimationRunning && FCommonData->ReadUpdating() ? 1 : 0;
      break;
    case SKINCMD_SETBGCHANGED:
      FCommonData->BGChanged = true;
      break;
    case SKINCMD_ISBGVARYING:
      // The answer is written to LParam as well as to Result.
      message.LParam = BackgroundVaries() ? 1 : 0;
      message.Result = message.LParam;
      break;
    case SKINCMD_GETBGCOLOR:
      message.Result = static_cast<LRESULT>(FCommonData->GetStateColor(0, wnd));
      break;
    case SKINCMD_PREPARECACHE:
      // No painting during a skin change, when nothing changed, or while updating.
      if (SkinChangeInProgress || !FCommonData->BGChanged || FCommonData->ReadUpdating()) break;
      PaintAll();
      // If the flag survives PaintAll, it stays set only for a form that is not being created, not
      // blend-moving or animation-closing, and has a section; otherwise it is cleared.
      if (FCommonData->BGChanged)
        FCommonData->BGChanged = !Form->FormState().Contains(fsCreating) &&
                                 (FFormState & (FS_BLENDMOVING | FS_ANIMCLOSING)) == 0 &&
                                 FCommonData->SkinIndex >= 0;
      break;
    case SKINCMD_ADOPTCONTROLS:
      if (Adapter != nullptr && !Form->ComponentState().Contains(csDestroying) &&
          !Form->ComponentState().Contains(csLoading)) {
        // A zero LParam adopts the controls of the whole form.
        auto* control = reinterpret_cast<TWinControl*>(message.LParam);
        CtrlAdapter()->AddAllItems(control != nullptr ? control : Form);
      }
      break;
    case SKINCMD_SUSPENDREDRAW:
      // RepaintIfMoved gates both suspending and resuming, so they stay paired.
      if (FCommonData->RepaintIfMoved()) Form->Perform(WM_SETREDRAW, 0, 0);
      break;
    case SKINCMD_RESUMEREDRAW:
      if (!FCommonData->RepaintIfMoved()) break;
      Form->Perform(WM_SETREDRAW, 1, 0);
      ::RedrawWindow(wnd, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
      // Only the MDI parent's provider redraws the client window.
      if (MDIParentProvider == this && Form->ClientHandle() != nullptr)
        ::RedrawWindow(Form->ClientHandle(), nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
      break;
    case SKINCMD_REPAINTFRAME:
      // An LParam of 1 also marks the background changed and refreshes the title items before the
      // frame repaints.
      if (message.LParam == 1) {
        FCommonData->BGChanged = true;
        UpdateTitleBar();
      }
      RepaintFormFrame();
      break;
    case 63:  // glued moving on or off
      // An LParam of 1 sets FS_GLUEDMOVING and anything else clears it; command 64 reads it back
      // as 1 or 0.
      SetFormState(message.LParam == 1 ? FFormState | FS_GLUEDMOVING
                                       : FFormState & ~FS_GLUEDMOVING);
      break;
    case 64:
      message.Result = (FFormState & FS_GLUEDMOVING) != 0 ? 1 : 0;
      break;
    case SKINCMD_SETALPHA:
      // Only the low byte of LParam is used as the alpha.
      SetFormAlpha(static_cast<Byte>(message.LParam));
      break;
    case SKINCMD_GETSTATESECTION:
      message.Result =
          AnswerStateSection(*reinterpret_cast<TacStateSectionQuery*>(message.LParam));
      break;
    case SKINCMD_MOUSELEAVE:
      // Leaving the window clears the hot element and any pending click.
      SetHotHT(-1, true);
      biClicked = false;
      break;
    case SKINCMD_GETBORDERWIDTH:
      message.Result = BorderWidthAnswer(FormScrollsLeftEdge(), WndRectWidth(wnd),
                                         WndClientWidth(wnd), Form->BorderWidth(),
                                         static_cast<std::int32_t>(message.LParam));
      break;
    default:
      break;
  }
}

// Reconnects the adapter, scrolls, menus, title bar, border window and colours after a refresh
// from the own manager. A hidden form gets these updates without being repainted.
void TsSkinProvider::SkinRefresh(const TMessage& message) {
  if (Adapter != nullptr)
    CtrlAdapter()->AddAllItems(nullptr);
  else
    CreateAdapter();
  // Form scrolls are updated only when both the client and the non-client area are drawn.
  if (FDrawNonClientArea && FDrawClientArea) UpdateFormScrolls();
  FLinesCount = -1;
  HWND wnd = Form->Handle();
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  if (manager != nullptr && !manager->ComponentState().Contains(csLoading)) {
    UpdateMenu();
    InitMenuItems(FCommonData->Skinned());
  }
  // Borderless forms leave RgnChanged as it is.
  if (Form->BorderStyle() != bsNone) RgnChanged = true;
  UpdateTitleBar();
  if (::IsWindowVisible(wnd)) {
    FCommonData->BGChanged = true;
    if (manager != nullptr) UpdateBorderForm(manager->ExtendedBorders());
    TCustomForm* active = Form->FormStyle() == fsMDIForm ? Form->ActiveMDIChild() : nullptr;
    if (!FormAnimationRunning && active != nullptr && active->HandleAllocated() &&
        ::IsZoomed(active->Handle())) {
      // The maximized child's buttons lie in this frame; the child repaints under it.
      ProcessMessage(WM_NCPAINT, 0, 0);
      ::InvalidateRect(active->Handle(), nullptr, TRUE);
    } else if (!FormAnimationRunning) {
      ::RedrawWindow(wnd, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN | RDW_UPDATENOW | RDW_FRAME);
      if (Form->ClientHandle() != nullptr)
        ::RedrawWindow(Form->ClientHandle(), nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    }
  }
  // The global colour is taken only when the form has no custom colour and is not loading.
  if (manager != nullptr && UseGlobalColor && !FCommonData->FCustomColor &&
      !Form->ComponentState().Contains(csLoading))
    TakeGlobalColor(*manager);
  if (MDIForm != nullptr) MDIForm->ConnectToClient();
  FCommonData->FUpdating = false;
  if (SystemMenu != nullptr) SystemMenu->UpdateGlyphs();
  // The adapter's window procedure also sees the refresh message.
  AdapterWndProc(message);
  if (BorderForm != nullptr) BorderForm->UpdateExBordersPos(true, 255);
  ::SendMessageW(wnd, SM_SKINCMD, SkinCommandWParam(77), 0);
}

// Whether the form's background changes with its size (a texture of a size-dependent draw
// mode, or any picture or gradient).
bool TsSkinProvider::BackgroundVaries() const {
  const TsSkinManager* manager = FCommonData->ReadSkinManager();
  if (manager == nullptr || FCommonData->SkinIndex < 0) return false;
  const TsGenState& normal = manager->gd[static_cast<std::size_t>(FCommonData->SkinIndex)].Props[0];
  // A section whose image and gradient percents add up to 1 or more always varies.
  if (normal.ImagePercent + normal.GradientPercent >= 1) return true;
  const std::int32_t border = FCommonData->BorderIndex;
  // The border index is bounds-checked against ma before its draw mode is read.
  return border >= 0 && static_cast<std::size_t>(border) < manager->ma.size() &&
         (manager->ma[static_cast<std::size_t>(border)].DrawMode & 4) != 0;
}

// Hidden forms are left untouched. An alpha of 255 removes the layered style; any other value
// makes the window layered if needed and sets the alpha.
void TsSkinProvider::SetFormAlpha(Byte alpha) {
  HWND wnd = Form->Handle();
  if (!::IsWindowVisible(wnd)) return;
  if (alpha == 255) {
    RemoveLayeredStyle(wnd);
  } else {
    const LONG_PTR style = ::GetWindowLongPtrW(wnd, GWL_EXSTYLE);
    if ((style & WS_EX_LAYERED) == 0) ::SetWindowLongPtrW(wnd, GWL_EXSTYLE, style | WS_EX_LAYERED);
    ::SetLayeredWindowAttributes(wnd, 0x1FFFFFFF, alpha, LWA_ALPHA);
  }
  // The frame lies on the border window: it fades with the form. Last, since the form's change
  // of layered style has the border window shown again whole.
  if (BorderForm != nullptr && BorderForm->AForm != nullptr && BorderForm->AForm->HandleAllocated() &&
      FCommonData->FCacheBmp != nullptr)
    UpdateLayeredWindowBitmap(BorderForm->AForm->Handle(), FCommonData->FCacheBmp.get(), alpha, nullptr);
}

// Returns 0 without a manager, -1 for skins older than CommandsStateSectionVersion, and 1 once
// query.SkinIndex is set.
LRESULT TsSkinProvider::AnswerStateSection(TacStateSectionQuery& query) {
  const TsSkinManager* manager = FCommonData->ReadSkinManager();
  if (manager == nullptr) return 0;
  const std::int32_t header = FFormHeader->AdditionalHeight();
  // A rectangle starting inside the header belongs to the header section: with a header of 20,
  // R.Top 5 gives FHeaderIndex.
  if (header > 0 && FHeaderIndex >= 0 && query.R.Top < header) {
    query.SkinIndex = FHeaderIndex;
    return 1;
  }
  // On -1 the query's SkinIndex is left as it came.
  if (manager->CommonSkinData.Version < CommandsStateSectionVersion) return -1;
  const std::int32_t index = FCommonData->SkinIndex;
  // An index outside gd, or a state beyond the section's count, answers -1 but still returns 1.
  const bool known = index >= 0 && static_cast<std::size_t>(index) < manager->gd.size() &&
                     query.State < manager->gd[static_cast<std::size_t>(index)].States;
  query.SkinIndex = known ? index : -1;
  return 1;
}
