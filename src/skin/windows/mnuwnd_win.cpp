// The pop-up menu window handler: hidden until painted, framed from the menu painter's background
// or its own cache, and all menu handlers freed with the last pop-up.
#include "skin/windows/mnuwnd_win.h"

#include <utility>
#include <vector>

#include "skin/controls/handlercache_win.h"
#include "skin/controls/handlerpaint_win.h"
#include "skin/engine/commondata.h"
#include "skin/engine/sectionpainters_win.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinconstants.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/composition.h"
#include "skin/graphics/dcroutines_win.h"
#include "skin/graphics/utils_win.h"
#include "skin/windows/menusupport_win.h"
#include "skin/windows/moveblend_win.h"
#include "skin/windows/skinmenus_win.h"
#include "ui/application.h"
#include "ui/bitmap.h"

namespace {

// The menu painter's questions and notices to a pop-up window about its border and region.
constexpr std::uint32_t MenuWndRegionQuery = 8;
constexpr std::uint32_t MenuWndRegionSetting = 14;
// The frame of a pop-up is this wide; the painter's background leaves it out on both sides.
constexpr std::int32_t MenuWndFrame = 3;

TacMnuWnd* MenuHandlerAt(const std::unique_ptr<TObject>& entry) {
  return dynamic_cast<TacMnuWnd*>(entry.get());
}

}  // namespace

void TacMnuWnd::AfterCreation() {
  Shown = false;
  bFlag = false;
  RgnChanged = 0;
  TacScrollWnd::AfterCreation();
}

void TacMnuWnd::acWndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_DESTROY:
    case WM_NCDESTROY:
      HandleMenuDestroy(message);
      return;
    case SM_SKINCMD:
      HandleMenuCommand(message);
      return;
    default:
      break;
  }
  if (!SkinnedMenuActive) {
    TacScrollWnd::acWndProc(message);
    return;
  }
  switch (message.Msg) {
    case WM_ERASEBKGND:
      EraseMenuBackground(message);
      return;
    case WM_WINDOWPOSCHANGING:
      TacScrollWnd::acWndProc(message);
      HideUntilPainted(message);
      return;
    case WM_NCPAINT:
      if (IsNTPlatform)
        PaintMenuFrame();
      else
        TacScrollWnd::acWndProc(message);
      Shown = true;
      return;
    default:
      TacScrollWnd::acWndProc(message);
      return;
  }
}

void TacMnuWnd::HandleMenuDestroy(TMessage& message) {
  if (OldProc == nullptr && !OldWndProc) {
    message.Result = ::SendMessageW(CtrlHandle, message.Msg, message.WParam, message.LParam);
    return;
  }
  // The pop-up's own procedure sees its end first.
  PassOn(message);
  DetachFromWindow();
  // Someone else's subclass over ours: our stub passes everything on until the window is gone,
  // so nothing calls this handler once it is freed.
  if (!Destroyed) GiveWindowProcBack(this, true);
  Destroyed = true;
  RgnChanged = 0;
  TsSkinableMenus::ReleaseMenuBackgrounds();
  // The pop-ups still open lost their backgrounds with the others': they paint them again.
  bool anyOpen = false;
  for (const auto& entry : MenuWndHandlers)
    if (TacMnuWnd* handler = MenuHandlerAt(entry); handler != nullptr && !handler->Destroyed) {
      anyOpen = true;
      ::RedrawWindow(handler->CtrlHandle, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
    }
  // This frees the handler itself: nothing of it is touched afterwards.
  if (!anyOpen) FreeMenuWndHandlers();
  SkinnedMenuActive = false;
}

void TacMnuWnd::HandleMenuCommand(TMessage& message) {
  switch (HIWORD(message.WParam)) {
    case SKINCMD_ISSKINNED:
      message.Result = 1;
      return;
    case MenuWndRegionQuery:
      message.Result = RgnChanged;
      return;
    case MenuWndRegionSetting:
      if (::IsWindowVisible(CtrlHandle)) RgnChanged = 1;
      return;
    case SKINCMD_GETAPPLICATION:
      message.Result = reinterpret_cast<LRESULT>(Application);
      return;
    default:
      return;  // the menu window knows no other command
  }
}

void TacMnuWnd::EraseMenuBackground(TMessage& message) {
  PrepareCache();
  auto dc = reinterpret_cast<HDC>(message.WParam);
  const bool ownDC = dc == nullptr;
  if (ownDC) dc = ::GetDC(CtrlHandle);
  if (dc != nullptr && SkinData->FCacheBmp != nullptr) {
    TBitmap& cache = *SkinData->FCacheBmp;
    // The cache holds the whole window; the client starts inside the frame.
    ::BitBlt(dc, 0, 0, cache.Width(), cache.Height(), cache.Canvas()->Handle(), MenuWndFrame,
             MenuWndFrame, SRCCOPY);
  }
  if (ownDC && dc != nullptr) ::ReleaseDC(CtrlHandle, dc);
  RgnChanged = 0;
  message.Result = 1;
}

void TacMnuWnd::HideUntilPainted(TMessage& message) {
  if (bFlag) return;
  const auto* pos = reinterpret_cast<const WINDOWPOS*>(message.LParam);
  if (pos == nullptr || (pos->flags & SWP_SHOWWINDOW) == 0 || (pos->flags & SWP_NOREDRAW) != 0 ||
      ::IsWindowVisible(CtrlHandle))
    return;
  // Fully transparent until the first frame paint, so the pop-up never shows unskinned.
  bFlag = true;
  SetFormLayeredAlpha(CtrlHandle, 0);
  bFlag = false;
}

void TacMnuWnd::PaintMenuFrame() {
  TBitmap* bg = nullptr;
  if (SkinManager != nullptr && SkinManager->SkinableMenus() != nullptr)
    bg = SkinManager->SkinableMenus()->GetMenuInfo(nullptr, 0, 0, nullptr, CtrlHandle).Bmp;
  RefreshHandlerRects(*this);
  TBitmap* source = bg;
  if (source == nullptr || source->Width() + 2 * MenuWndFrame != WndSize.X ||
      source->Height() != WndSize.Y) {
    PrepareCache();
    source = SkinData->FCacheBmp.get();
  }
  if (HDC dc = ::GetWindowDC(CtrlHandle)) {
    if (source != nullptr)
      CopyBorderStrips(dc, 0, 0, source->Width(), source->Height(), source->Canvas()->Handle(), 0,
                       0, MenuWndFrame);
    ::ReleaseDC(CtrlHandle, dc);
  }
  // The client is painted before the composed pop-up first shows.
  if (CompositionEnabled() && !Shown)
    ::RedrawWindow(CtrlHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  const auto* options =
      SkinManager != nullptr ? static_cast<const TacMenuSupport*>(SkinManager->MenuSupport())
                             : nullptr;
  const Byte alpha = options != nullptr ? options->AlphaBlend() : Byte(255);
  if (alpha < 255)
    SetFormLayeredAlpha(CtrlHandle, alpha);
  else
    DropFormLayered(CtrlHandle);
}

void TacMnuWnd::PrepareCache() {
  RefreshHandlerRects(*this);
  if (!SkinData->BGChanged) return;
  SkinData->PrepareCacheBitmap();
  TBitmap& cache = *SkinData->FCacheBmp;
  cache.SetPixelFormat(pf32bit);
  cache.SetSize(WndSize.X, WndSize.Y);
  RenderControlSkin(*SkinData, EmptyCacheInfo, 0, TRect{0, 0, WndSize.X, WndSize.Y},
                    TPoint{WndRect.Left - ParentRect.Left, WndRect.Top - ParentRect.Top}, &cache,
                    false);
  PaintBorderCorners(SkinData, 0, this);
  SkinData->BGChanged = false;
}

TacMnuWnd* SkinMenuWindow(HWND wnd) {
  TsSkinManager* manager = TsSkinManager::DefaultManager();
  if (manager == nullptr || !manager->SkinnedPopups() || wnd == nullptr ||
      ::GetClassLongW(wnd, GCW_ATOM) != PopupMenuClassAtom || IsWindowSkinned(wnd))
    return nullptr;
  TacSkinParams params;
  params.SkinSection = u"MAINMENU";
  std::unique_ptr<TacMainWnd> handler =
      TacMainWnd::Create<TacMnuWnd>(wnd, nullptr, manager, params, false);
  auto* menuHandler = static_cast<TacMnuWnd*>(handler.get());
  menuHandler->CtrlHandle = wnd;
  MenuWndHandlers.push_back(std::move(handler));
  return menuHandler;
}

void FreeMenuWndHandlers() {
  // Taken out first: a handler's end must not meet a half-emptied list.
  std::vector<std::unique_ptr<TObject>> handlers = std::move(MenuWndHandlers);
  MenuWndHandlers.clear();
  handlers.clear();
}
