// The window image put on screen: the frame bands copied into the window's device context, the
// client background copied around the child controls, the size grip over the client corner, and
// the frame repainted on demand. Nothing here renders; it copies from the cache.
#include <algorithm>

#include "skin/engine/backgrounds.h"
#include "skin/engine/commondata.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/elementpainters.h"
#include "skin/engine/graphicchildren.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/gdi_handles.h"

namespace {

// The window's device context with its state kept, released at the end of the scope.
class TacWindowDC {
 public:
  // GetWindowDC spans the whole window, non-client area included, so every band below is placed in
  // window coordinates starting at the window's top-left corner. The SaveDC level is kept so the
  // destructor can restore the DC state before releasing it.
  explicit TacWindowDC(HWND wnd) : Wnd(wnd), DC(::GetWindowDC(wnd)), Saved(::SaveDC(DC)) {}
  ~TacWindowDC() {
    ::RestoreDC(DC, Saved);
    ::ReleaseDC(Wnd, DC);
  }
  // Copying is deleted so that one object alone restores and releases a given DC.
  TacWindowDC(const TacWindowDC&) = delete;
  TacWindowDC& operator=(const TacWindowDC&) = delete;
  HWND Wnd;
  HDC DC;
  int Saved;
};

// Copies a w by h block unchanged (SRCCOPY, no stretching) from the cache at (srcX, srcY) to (x,
// y) on dc.
void CopyCacheBand(HDC dc, TBitmap& cache, std::int32_t x, std::int32_t y, std::int32_t w,
                   std::int32_t h, std::int32_t srcX, std::int32_t srcY) {
  ::BitBlt(dc, x, y, w, h, cache.Canvas()->Handle(), srcX, srcY, SRCCOPY);
}

// A maximized MDI child other than this form shows its frame in the parent's menu line; not while
// a child is being made over it: the new child, not active yet, comes up maximized itself.
bool CoveredByMaximizedChild(const TCustomForm* form) {
  // No MDI parent provider, a form that is not an MDI child, or a child being created maximized
  // all count as not covered.
  if (MDIChildMaximizedOnCreate || form->FormStyle() != fsMDIChild ||
      MDIParentProvider == nullptr || MDIParentProvider->Form == nullptr)
    return false;
  const TCustomForm* active = MDIParentProvider->Form->ActiveMDIChild();
  // Covered only when another child, not this form, is active and maximized.
  return active != nullptr && active != form && active->WindowState() == wsMaximized;
}

}  // namespace

// The steps run in a fixed order. Skip states are checked, the cache is re-rendered if stale, a
// pending region is applied, and only then are the bands copied from the cache to the window DC.
void TsSkinProvider::PaintNonClient() {
  if (MDIChildMaximizedOnCreate || !FDrawNonClientArea || LockCount > 0 ||
      CoveredByMaximizedChild(Form))
    return;
  // The menu line is laid out here by the part that brings it.
  if (FCommonData->FCacheBmp != nullptr && FCommonData->FCacheBmp->Width() == 0)
    FCommonData->BGChanged = true;
  // When PaintAll fails nothing is copied and RgnChanging is left as it was.
  if (FCommonData->BGChanged && !PaintAll()) return;
  // If the pending region cannot be applied, the region change is ended without drawing anything.
  if (!ApplyPendingRegion()) {
    RgnChanging = false;
    return;
  }
  FCommonData->FUpdating = false;
  TBitmap* cache = FCommonData->FCacheBmp.get();
  if (cache == nullptr) return;
  HWND wnd = Form->Handle();
  {
    // Scoped so the window DC is restored and released before RgnChanging is cleared.
    TacWindowDC window(wnd);
    const TacFrameInputs in = FrameInputs();
    const std::int32_t w = cache->Width(), h = cache->Height();
    if (BorderForm != nullptr) {
      // The frame proper is on the border window; the form keeps its own border's bands.
      const TRect s = FrameShadowSize(in);
      const std::int32_t b0 = WindowBorderWidth(in, true, false);
      const std::int32_t bw = in.FormBorderWidth;
      // y0 is the top of the menu band in window coordinates: the caption height without the
      // skin's title plus the border. FSysExHeight lifts it by 4; for example, caption 19 and
      // border 4 give 23, or 19 with FSysExHeight.
      std::int32_t y0 = FrameCaptionHeight(in, false) + b0 - (FSysExHeight ? 4 : 0);
      // m is the band's height: menu rows times row height, one separator pixel when there is a
      // menu line, and the form's border width. One row of 18 with bw 0 gives 19.
      std::int32_t m =
          MenuHeight(in) * MenuLinesCount(in, FLinesCount) + (HasMenuLine(in) ? 1 : 0) + bw;
      TsSkinManager* manager = FCommonData->ReadSkinManager();
      // With a system font scale the band starts one pixel higher and is two pixels taller, so it
      // covers the same bottom edge.
      if (manager != nullptr && manager->SysFontScale > 0) {
        y0 -= 1;
        m += 2;
      }
      const std::int32_t bt = FrameBorderWidth(in, true);
      // The source strip ends exactly at the client origin's row (OffsetY() - m) and starts past
      // the extended border and left shadow, so the strip directly above the client area is what
      // lands on screen.
      CopyCacheBand(window.DC, *cache, b0, y0, w - s.Left - s.Right, m,
                    WindowBorderWidth(in, true, true) + s.Left, OffsetY() - m);
      // A zero form border width leaves only the menu band; otherwise the left, bottom and right
      // border strips follow.
      if (bw != 0) {
        CopyCacheBand(window.DC, *cache, b0, y0 + m, bw, Form->Height() - b0, OffsetX() - bw,
                      OffsetY());
        CopyCacheBand(window.DC, *cache, bw + b0, Form->Height() - bw - b0,
                      Form->Width() - 2 * bw - b0, bw, bt + s.Left, h - bt - s.Bottom);
        CopyCacheBand(window.DC, *cache, Form->Width() - bw - b0, y0 + m, bw, h - b0,
                      w - bt - s.Right, OffsetY());
      }
    } else {
      const bool sizeable = (::GetWindowLongPtrW(wnd, GWL_STYLE) & WS_THICKFRAME) != 0;
      // Framed, non-sizeable and minimized windows get the full frame copy; only a frameless
      // sizeable window takes the band path.
      if (FormHasFrame(in) || !sizeable || ::IsIconic(wnd)) {
        CopyFrameToDC(window.DC);
      } else {
        // A borderless sizeable window: skinned bands over its sizing edges.
        const std::int32_t t = FrameBorderWidth(in, true) + 3;
        CopyCacheBand(window.DC, *cache, 0, 0, Form->Width(), t, 0, 0);
        CopyCacheBand(window.DC, *cache, 0, t, t, h, 0, t);
        CopyCacheBand(window.DC, *cache, t, Form->Height() - t, Form->Width() - t, t, t,
                      Form->Height() - t);
        CopyCacheBand(window.DC, *cache, w - t, t, t, h, w - t, t);
      }
    }
  }
  // Reached only after the bands have been copied and the window DC released.
  RgnChanging = false;
}

// Re-renders the cache when BGChanged is set, then copies four bands: the top header (caption and
// menu), the left side, the bottom and the right side.
void TsSkinProvider::CopyFrameToDC(HDC dc) {
  const TacFrameInputs in = FrameInputs();
  // t0 is the cache row below border and caption, one lower when iconic; the side bands start from
  // it.
  const std::int32_t t0 =
      PlainBorderWidth(in, true) + FrameCaptionHeight(in, true) + (in.Iconic ? 1 : 0);
  const std::int32_t wc = FrameCaptionWidth(in);
  if (FCommonData->BGChanged) {
    TsSkinManager* manager = FCommonData->ReadSkinManager();
    const TBitmap* cache = FCommonData->FCacheBmp.get();
    const bool border = manager != nullptr && manager->IsValidImgIndex(FCommonData->BorderIndex);
    const bool singleImage =
        border && manager->ma[static_cast<std::size_t>(FCommonData->BorderIndex)].ImageCount <= 1;
    // This decides only ControlsChanged, which becomes !FirstInitialized in any of these cases and
    // otherwise keeps its value. PaintAll runs either way.
    if (MenuChanged || cache == nullptr || !border || singleImage || cache->Width() != wc ||
        cache->Height() != Form->Height() || !FormHasFrame(in))
      ControlsChanged = !FirstInitialized;
    PaintAll();
    FCommonData->BGChanged = false;
    FCommonData->FUpdating = false;
  }
  TBitmap* cache = FCommonData->FCacheBmp.get();
  if (cache == nullptr) return;
  // The menu rows' height plus one separator pixel, or 0 when no visible menu is present.
  const std::int32_t m = MenuPresent(in) ? MenuLinesCount(in, FLinesCount) * MenuHeight(in) + 1 : 0;
  const std::int32_t bh = FrameBorderHeight(in, true);
  const std::int32_t bw = FrameBorderWidth(in, true);
  const bool captioned = (::GetWindowLongPtrW(Form->Handle(), GWL_STYLE) & WS_CAPTION) != 0;
  // The top band is the full header height for a window with WS_CAPTION, else just the border
  // height.
  const std::int32_t y = captioned ? FrameHeaderHeight(in) : bh;
  const std::int32_t w = cache->Width(), h = cache->Height();
  // The side bands' source row differs from their destination row y: in the cache they start below
  // caption, menu and form border.
  const std::int32_t sideTop = t0 + m + in.FormBorderWidth;
  // With y 0 (no caption and no border) the top band falls back to the menu height m.
  CopyCacheBand(dc, *cache, 0, 0, wc, y != 0 ? y : m, 0, 0);
  CopyCacheBand(dc, *cache, 0, y, bw, h - y, 0, sideTop);
  CopyCacheBand(dc, *cache, bw, Form->Height() - bh, wc - bw, bh, bw, Form->Height() - bh);
  CopyCacheBand(dc, *cache, w - bw, y, bh, h - bh, w - bw, sideTop);
}

// Clips to r inside a saved DC state. It renders the cache, then copies the cache's client part
// (offset by OffsetX/OffsetY) and paints the graphic children. An MDI parent form skips that copy.
void TsSkinProvider::PaintClientBackground(HDC dc, const TRect& r, bool full) {
  {
    TSaveDCGuard saved(dc);
    ::IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
    PaintAll();
    if (Form->FormStyle() != fsMDIForm && FCommonData->FCacheBmp != nullptr) {
      CopyControlCache(Form, *FCommonData, {OffsetX(), OffsetY()}, 0, 0, false, dc,
                       {0, 0, Form->ClientWidth(), Form->ClientHeight()});
      PaintGraphicChildren(dc, Form, true, {0, 0});
    }
  }
  // Runs after the DC state is restored, so the children and the adapter get the notice without
  // r's clip in place.
  if (full) {
    NotifyChildrenParentUpdated(Form);
    AdapterWndProc(TMessage{SM_SKINCMD, MAKEWPARAM(0, SKINCMD_PARENTUPDATED), 0, 0});
  }
  ControlsChanged = false;
}

void TsSkinProvider::EraseBackground(HDC dc) {
  // Under Aero, a supplied DC whose clip box is empty or degenerate is dropped and the window's
  // own DC is used instead.
  if (InAero && dc != nullptr) {
    RECT box{};
    if (::GetClipBox(dc, &box) == NULLREGION || box.right <= box.left || box.bottom <= box.top)
      dc = nullptr;
  }
  HWND wnd = Form->Handle();
  // A print DC that is set and differs from dc also makes the method use its own DC. Only a DC
  // taken here is released at the end.
  const bool own = dc == nullptr || (FCommonData->PrintDC != nullptr && FCommonData->PrintDC != dc);
  if (own) dc = ::GetDC(wnd);
  FCommonData->FUpdating = false;
  if (!fAnimating && !Form->ComponentState().Contains(csDestroying) &&
      !CoveredByMaximizedChild(Form)) {
    {
      TSaveDCGuard saved(dc);
      // The child controls' areas are taken out of the clip before the full-window background is
      // painted.
      ExcludeChildControlsFromClip(dc, Form, 0, 0);
      PaintClientBackground(dc, {0, 0, Form->Width(), Form->Height()}, true);
      if (GripVisible()) {
        ::SetViewportOrgEx(dc, -OffsetX(), -OffsetY(), nullptr);
        PaintGrip(dc);
      }
    }
    // Painted after the saved state is restored, so the child exclusion and the viewport shift no
    // longer apply.
    PaintGraphicChildren(dc, Form, true, {0, 0});
    TsSkinManager* manager = FCommonData->ReadSkinManager();
    // Without outer effects the children are notified a second time here.
    if (manager != nullptr && !manager->Effects()->AllowOuterEffects())
      NotifyChildrenParentUpdated(Form);
  }
  if (own) ::ReleaseDC(wnd, dc);
}

void TsSkinProvider::PaintClient(TMessage& message) {
  HWND wnd = Form->Handle();
  PAINTSTRUCT ps{};
  // In the quiet states BeginPaint/EndPaint still validate the update region, so the paint message
  // is not sent again, but nothing is drawn.
  const bool quiet = fAnimating || (FormAnimationRunning && message.WParam == 0) ||
                     Form->ComponentState().Contains(csDestroying);
  if (quiet) {
    ::BeginPaint(wnd, &ps);
    ::EndPaint(wnd, &ps);
    return;
  }
  // A non-zero WParam is used as the DC to paint into; only without one (and without a running
  // form animation) is BeginPaint called and r narrowed to its update rectangle.
  HDC dc = reinterpret_cast<HDC>(message.WParam);
  TRect r{0, 0, Form->ClientWidth(), Form->ClientHeight()};
  if (!FormAnimationRunning && dc == nullptr) {
    dc = ::BeginPaint(wnd, &ps);
    r = {ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom};
  }
  if (dc != nullptr) {
    TSaveDCGuard saved(dc);
    // Only a form with a parent reads the updating state; a parentless form is never treated as
    // updating here.
    FCommonData->FUpdating = Form->Parent() != nullptr ? FCommonData->ReadUpdating() : false;
    if (!FCommonData->FUpdating && !CoveredByMaximizedChild(Form))
      PaintClientBackground(dc, r, true);
  }
  // ps.hdc is set only when BeginPaint ran, so EndPaint pairs with it alone.
  if (ps.hdc != nullptr) ::EndPaint(wnd, &ps);
}

// DC takes cache coordinates.
void TsSkinProvider::PaintGrip(HDC dc) {
  // Builds the grip in a temporary 32-bit bitmap: its background first, then the grip mask painted
  // over it, then a single copy to dc at the grip position.
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  const std::int32_t grip = manager != nullptr ? manager->ConstData.GripRightBottom : -1;
  TBitmap* cache = FCommonData->FCacheBmp.get();
  if (manager == nullptr || !manager->IsValidImgIndex(grip) || cache == nullptr) return;
  const TsMaskData& mask = manager->ma[static_cast<std::size_t>(grip)];
  const TPoint size = GetMaskSize(mask);
  auto b = NewDibBitmap32(size.X, size.Y);
  const TacFrameInputs in = FrameInputs();
  const TPoint g = GripPosition(in, TSize{cache->Width(), cache->Height()}, {size.X, size.Y});
  // The cache canvas stays locked while its pixels are read into the temporary bitmap.
  cache->Canvas()->Lock();
  TacBackgroundQuery query;
  QueryControlBackground(query, Form, false);
  HDC bdc = b->Canvas()->Handle();
  // With BgType 2 the background is the cache itself under the grip. Otherwise the bitmap is
  // filled with the queried color and the border image's right and bottom strips are laid over it.
  if (query.BgType == 2) {
    ::BitBlt(bdc, 0, 0, size.X, size.Y, cache->Canvas()->Handle(), g.X, g.Y, SRCCOPY);
  } else {
    TBrushHandle brush(::CreateSolidBrush(ColorToRGB(query.Color)));
    RECT all{0, 0, size.X, size.Y};
    ::FillRect(bdc, &all, brush.Get());
    if (manager->IsValidImgIndex(FCommonData->BorderIndex)) {
      const TsMaskData& border = manager->ma[static_cast<std::size_t>(FCommonData->BorderIndex)];
      const TRect s = FrameShadowSize(in);
      const std::int32_t wb = WindowBorderWidth(in, true, true);
      // These are the border image's right and bottom widths beyond the window border; for
      // example, WR 10 and wb 4 give a 6-pixel strip at the bitmap's right edge.
      const std::int32_t right = border.WR - wb, bottom = border.WB - wb;
      if (right > 0 && bottom > 0) {
        ::BitBlt(bdc, size.X - right, 0, right, size.Y, cache->Canvas()->Handle(),
                 cache->Width() - border.WR - s.Right, cache->Height() - wb - size.Y - s.Bottom,
                 SRCCOPY);
        ::BitBlt(bdc, 0, size.Y - bottom, size.X, bottom, cache->Canvas()->Handle(),
                 cache->Width() - wb - size.X - s.Right, cache->Height() - border.WB - s.Bottom,
                 SRCCOPY);
      }
    }
  }
  cache->Canvas()->Unlock();
  ::GdiFlush();
  const TPixelView pixels = PixelViewOf(*b);
  PaintMaskGlyph(pixels, {0, 0}, 0, 1, mask, CacheViewFor(pixels, 0, 0), manager);
  ::BitBlt(dc, g.X, g.Y, size.X, size.Y, bdc, 0, 0, SRCCOPY);
}

// Does nothing for a hidden, unskinned or destroying form, during animation, or when the
// non-client area is not drawn. A maximized MDI child repaints its parent's frame; a form with a
// border window moves that window; any other form re-renders and copies its own frame.
void TsSkinProvider::RepaintFormFrame() {
  if (Form == nullptr || FCommonData == nullptr || FInAnimation || !Form->HandleAllocated() ||
      !::IsWindowVisible(Form->Handle()) || !FDrawNonClientArea ||
      Form->ControlState().Contains(csDestroyingHandle) || !FCommonData->Skinned())
    return;
  // A maximized MDI child's caption is part of its parent's frame.
  auto* parent = dynamic_cast<TsSkinProvider*>(MDIParentProvider);
  if (Form->FormStyle() == fsMDIChild && ::IsZoomed(Form->Handle()) && parent != nullptr &&
      parent->Form->HandleAllocated()) {
    // Marking the parent's background changed makes its CopyFrameToDC re-render before copying.
    parent->FCommonData->BGChanged = true;
    TacWindowDC window(parent->Form->Handle());
    parent->CopyFrameToDC(window.DC);
    return;
  }
  if (BorderForm != nullptr) {
    FGlow1.reset();
    FGlow2.reset();
    FCommonData->BGChanged = true;
    // The menu line stays on the form window itself.
    if (Form->Menu() != nullptr) ProcessMessage(WM_NCPAINT, 0, 0);
    BorderForm->UpdateExBordersPos(true, 255);
    return;
  }
  FCommonData->BGChanged = true;
  // Without a cache, the border window state is updated before the frame is copied.
  if (FCommonData->FCacheBmp == nullptr) UpdateBorderForm(ExtendedBordersWanted());
  TacWindowDC window(Form->Handle());
  CopyFrameToDC(window.DC);
}

bool TsSkinProvider::ExtendedBordersWanted() const {
  const TsSkinManager* manager = FCommonData != nullptr ? FCommonData->ReadSkinManager() : nullptr;
  return manager != nullptr && manager->ExtendedBorders();
}

// Extended borders also need FAllowExtBorders, and are dropped for a maximized form when the
// NativeBordersMaximized option is set.
bool TsSkinProvider::UseExtBorders() const {
  if (!ExtendedBordersWanted() || !FAllowExtBorders) return false;
  const TsSkinManager* manager = FCommonData->ReadSkinManager();
  return !(manager->Options()->GetBoolOption(TacOptions::NativeBordersMaximized) &&
           Form->WindowState() == wsMaximized);
}

void TsSkinProvider::UpdateSysExHeight() {
  // Set only for a maximized form with a border window whose skin title is taller than the
  // standard caption plus 4.
  FSysExHeight = BorderForm != nullptr && Form->HandleAllocated() &&
                 Form->WindowState() == wsMaximized && ExtTitleExcess(FrameInputs(), false) > 0;
}

void TsSkinProvider::UpdateSysMenuStyle(bool flag) {
  if (!Form->HandleAllocated()) return;
  HWND wnd = Form->Handle();
  const LONG_PTR style = ::GetWindowLongPtrW(wnd, GWL_STYLE);
  // With flag set, WS_SYSMENU is removed while the non-client area is skinned and put back when it
  // is not; each write happens only if the bit differs.
  if (flag) {
    if (FDrawNonClientArea && (style & WS_SYSMENU) != 0)
      ::SetWindowLongPtrW(wnd, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_SYSMENU));
    else if (!FDrawNonClientArea && (style & WS_SYSMENU) == 0)
      ::SetWindowLongPtrW(wnd, GWL_STYLE, style | WS_SYSMENU);
    return;
  }
  // Otherwise the style is restored only for a form with biSystemMenu, and the small icon is read
  // and set back unchanged afterwards.
  if (!Form->BorderIcons().Contains(biSystemMenu)) return;
  ::SetWindowLongPtrW(wnd, GWL_STYLE, style | WS_SYSMENU);
  const LRESULT icon = ::SendMessageW(wnd, WM_GETICON, ICON_SMALL, 0);
  ::SendMessageW(wnd, WM_SETICON, ICON_SMALL, icon);
}
