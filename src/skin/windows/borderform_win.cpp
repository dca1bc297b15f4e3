// The extended-border window: its object, placement, image and region.
#include "skin/windows/borderform_win.h"

#include <algorithm>

#include "skin/controls/scrollwnd_win.h"
#include "skin/engine/commondata.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/formhide.h"
#include "skin/engine/glowform.h"
#include "skin/engine/layeredwindows.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/composition.h"
#include "skin/graphics/dcroutines_win.h"
#include "skin/graphics/pixelops.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/utils_win.h"
#include "skin/windows/dwmaccess_win.h"
#include "skin/windows/formimages_win.h"
#include "skin/windows/framemetrics_win.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/forms.h"
#include "ui/gdi_handles.h"
#include "ui/screen.h"

namespace {

// The border window carries a pointer to its TacBorderForm under this property name, and the
// window procedure reads it back.
constexpr wchar_t BorderFormProperty[] = L"VelmoraBorderForm";
// Used to change only the z-order: no size, move, redraw, activation, owner z-order change or
// WM_WINDOWPOSCHANGING.
constexpr UINT QuietPlacement = SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW | SWP_NOACTIVATE |
                                SWP_NOOWNERZORDER | SWP_NOSENDCHANGING;

LRESULT CALLBACK BorderFormWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* border = static_cast<TacBorderForm*>(::GetPropW(wnd, BorderFormProperty));
  // Before SetPropW and after RemovePropW no object is found, and messages get the default
  // handling.
  if (border == nullptr) return ::DefWindowProcW(wnd, msg, wParam, lParam);
  TMessage message{msg, wParam, lParam, 0};
  border->BorderProc(message);
  return message.Result;
}

// When GetWindowRect fails the zeroed RECT gives an empty rectangle.
TRect ScreenRectOf(HWND wnd) {
  RECT r{};
  ::GetWindowRect(wnd, &r);
  return {r.left, r.top, r.right, r.bottom};
}

// The blur region: the frame's rectangle less the pure black pixels in its corner squares.
HRGN BorderBlurRegion(TBitmap& cache, const TRect& shadow, std::int32_t corner) {
  const std::int32_t w = cache.Width();
  const std::int32_t h = cache.Height();
  // The cache less the shadow margins, grown by one pixel on every side; e.g. a 300-wide cache
  // with 10-pixel shadows gives Left 9 and Right 291.
  const TRect r{shadow.Left - 1, shadow.Top - 1, w - shadow.Right + 1, h - shadow.Bottom + 1};
  HRGN region = ::CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom);
  const TPixelView view = PixelViewOf(cache);
  const TPoint corners[] = {{r.Left, r.Top},
                            {r.Right - corner, r.Top},
                            {r.Left, r.Bottom - corner},
                            {r.Right - corner, r.Bottom - corner}};
  for (const TPoint& c : corners)
    for (std::int32_t y = std::max(0, c.Y); y < std::min(h, c.Y + corner); ++y)
      for (std::int32_t x = std::max(0, c.X); x < std::min(w, c.X + corner); ++x)
        if ((view.Pixel(x, y) & 0xFFFFFF) == 0) {
          // Each black pixel is cut out as its own 1x1 region, so the cost grows with the square
          // of corner.
          HRGN dot = ::CreateRectRgn(x, y, x + 1, y + 1);
          ::CombineRgn(region, region, dot, RGN_DIFF);
          ::DeleteObject(dot);
        }
  return region;
}

}  // namespace

TacBorderForm::TacBorderForm(TObject* owner) : FOwner(owner) {
  // At most one of sp and Dialog is set; each query below tries sp first, then Dialog, then gives
  // an empty answer.
  sp = dynamic_cast<TsSkinProvider*>(owner);
  Dialog = dynamic_cast<TacDialogWndBase*>(owner);
  CreateNewForm();
}

TacBorderForm::~TacBorderForm() {
  // Animations stop before the window they draw on is freed.
  KillAnimations();
  FreeBorderWindow();
}

void TacBorderForm::FreeBorderWindow() {
  TacGlowForm* wnd = AForm;
  // AForm is cleared before the window is deleted, so anything running during the deletion finds
  // no border window.
  AForm = nullptr;
  if (wnd == nullptr) return;
  // The window goes with its own procedure, which must see its last messages.
  if (wnd->HandleAllocated()) {
    ::SetWindowLongPtrW(wnd->Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OldBorderProc));
    ::RemovePropW(wnd->Handle(), BorderFormProperty);
  }
  delete wnd;
}

HWND TacBorderForm::OwnerHandle() {
  if (sp != nullptr)
    return sp->Form != nullptr && sp->Form->HandleAllocated() ? sp->Form->Handle() : nullptr;
  return Dialog != nullptr ? Dialog->CtrlHandle : nullptr;
}

std::uint32_t TacBorderForm::FormState() {
  if (sp != nullptr) return sp->FFormState;
  return Dialog != nullptr ? Dialog->FormState : 0;
}

TRect TacBorderForm::ShadowSize() {
  TsSkinManager* manager = SkinData != nullptr ? SkinData->ReadSkinManager() : nullptr;
  // Without a skin manager the shadow is empty and no offset makes room for it.
  return manager != nullptr ? manager->FormShadowSize : TRect{};
}

std::int32_t TacBorderForm::CaptionHeight(bool checkSkin) {
  if (sp != nullptr) return sp->CaptionHeight(checkSkin);
  return Dialog != nullptr ? Dialog->CaptionHeight(checkSkin) : 0;
}

std::int32_t TacBorderForm::MenuHeight() {
  return sp != nullptr ? ::MenuHeight(sp->FrameInputs()) : 0;
}

void TacBorderForm::KillAnimations() {
  if (sp != nullptr) sp->KillAnimations();
}

void TacBorderForm::PaintAll() {
  if (sp != nullptr)
    sp->PaintAll();
  else if (Dialog != nullptr)
    Dialog->PaintAll();
}

TacFrameInputs TacBorderForm::FrameInputs() {
  // Without a provider the inputs are read from the owner window and this object.
  TacFrameInputs in = sp != nullptr ? sp->FrameInputs() : WindowFrameInputs(OwnerHandle(), this);
  // One reading of the owner serves every metric: a provider's caption heights come from it.
  in.BorderFormCaptionSkin = sp != nullptr ? FrameCaptionHeight(in, true) : CaptionHeight(true);
  in.BorderFormCaptionPlain = sp != nullptr ? FrameCaptionHeight(in, false) : CaptionHeight(false);
  return in;
}

// The distance from the border window's top-left to the owner's; UpdateExBordersPos places the
// border window at the owner's position less this. OffsetX and OffsetY each read the frame inputs
// afresh and compute both.
TPoint TacBorderForm::Offsets() {
  const TacFrameInputs in = FrameInputs();
  const std::int32_t windowBorder = ::WindowBorderWidth(in, true, false);
  const TRect s = ShadowSize();
  return {BorderOffsetX(::ExtBorderWidth(in), windowBorder, s),
          BorderOffsetY(sp != nullptr && sp->FSysExHeight, ::ExtraCaptionHeight(in), s,
                        ::BorderFormTitleHeight(in), windowBorder, in.BorderFormCaptionPlain)};
}

std::int32_t TacBorderForm::OffsetX() { return Offsets().X; }

std::int32_t TacBorderForm::OffsetY() { return Offsets().Y; }

// Nil for dialogs. As a SetWindowPos insert-after value the owner handle puts the border window
// just below the owner.
HWND TacBorderForm::GetTopWnd() {
  if (sp == nullptr || sp->Form == nullptr) return nullptr;
  if (sp->Form->FormStyle() == fsStayOnTop) return HWND_TOP;
  if (::GetWindowLongPtrW(OwnerHandle(), GWL_EXSTYLE) & WS_EX_TOPMOST) return HWND_TOPMOST;
  return OwnerHandle();
}

std::int32_t TacBorderForm::MinTopCoord() {
  // The work area of the border window's monitor when there is one, else the form's.
  if (AForm != nullptr) return GetFormWorkArea(AForm).Top;
  return sp != nullptr && sp->Form != nullptr ? GetFormWorkArea(sp->Form).Top : 0;
}

void TacBorderForm::CreateNewForm() {
  // During a show animation no window is made and AForm stays nil; callers test for that.
  if ((FormState() & FS_ANIMSHOWING) != 0) return;
  // Reset so that the next update applies the owner's region again for the new window.
  MainRgnReady = false;
  AForm = new TacGlowForm(nullptr);
  const HWND wnd = AForm->Handle();
  ::SetWindowLongPtrW(wnd, GWL_EXSTYLE, WS_EX_LAYERED);
  // The window's original owner is kept in ParentHandle before the owner window takes its place.
  ParentHandle = reinterpret_cast<HWND>(::GetWindowLongPtrW(wnd, GWLP_HWNDPARENT));
  ::SetWindowLongPtrW(wnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(OwnerHandle()));
  ::SetPropW(wnd, BorderFormProperty, this);
  // The previous procedure is kept for FreeBorderWindow to put back.
  OldBorderProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
      wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BorderFormWindowProc)));
}

TSize TacBorderForm::BorderSize() {
  if (AForm == nullptr || !AForm->HandleAllocated()) return {};
  const TRect r = ScreenRectOf(AForm->Handle());
  return {r.Right - r.Left, r.Bottom - r.Top};
}

TRect TacBorderForm::ClientHole(std::int32_t newWidth, std::int32_t newHeight) {
  const HWND owner = OwnerHandle();
  RECT client{};
  ::GetClientRect(owner, &client);
  if (sp != nullptr && sp->Form != nullptr) {
    TCustomForm& form = *sp->Form;
    TacClientHoleInputs in;
    in.OffsetX = sp->OffsetX();
    in.OffsetY = sp->OffsetY();
    in.Client = {client.right, client.bottom};
    in.Form = {form.Width(), form.Height()};
    in.Sizing = (FormState() & FS_SIZING) != 0;
    in.FirstShowing = form.FormState().Contains(fsShowing);
    in.LastClient = {client.right, client.bottom};
    in.NewSize = {newWidth, newHeight};
    in.MinSize = {form.Constraints()->MinWidth(), form.Constraints()->MinHeight()};
    // The form's skinned bars lie outside its client area and show through the hole too.
    if (const TacScrollWnd* bars = sp->FormScrolls()) {
      if (bars->ScrollVisible(false)) in.VertBarWidth = bars->ScrollBarMetric(false);
      if (bars->ScrollVisible(true)) in.HorzBarHeight = bars->ScrollBarMetric(true);
    }
    // newWidth and newHeight matter only on this provider path.
    return ProviderClientHole(in);
  }
  // For a dialog: a shadow of 10 on the left and an extended border of 4 with a 400-wide client
  // give left 14 and right 414; the bottom is the cache height less the border and the bottom
  // shadow.
  const TRect s = ShadowSize();
  const std::int32_t left = s.Left + ::ExtBorderWidth(this);
  const std::int32_t cacheHeight =
      SkinData != nullptr && SkinData->FCacheBmp ? SkinData->FCacheBmp->Height() : 0;
  const std::int32_t top = Dialog != nullptr ? Dialog->OffsetY() : 0;
  return {left, top, left + client.right, cacheHeight - ::ExtBorderWidth(this) - s.Bottom};
}

// The caller owns the returned region; nil when there is no window or the computed region is
// empty.
HRGN TacBorderForm::MakeRgn(std::int32_t newWidth, std::int32_t newHeight) {
  if (AForm == nullptr || !AForm->HandleAllocated()) return nullptr;
  const HWND owner = OwnerHandle();
  TacBorderRegionInputs in;
  in.Size = BorderSize();
  in.Shadow = ShadowSize();
  in.Maximized = owner != nullptr && ::IsZoomed(owner);
  in.WindowBorderWidth = ::WindowBorderWidth(owner, this, false);
  in.ExtraBorderWidth = ::ExtraBorderWidth(FrameInputs());
  in.FormState = FormState();
  in.ClientHole = ClientHole(newWidth, newHeight);
  in.Top = ScreenRectOf(AForm->Handle()).Top;
  in.MinTop = MinTopCoord();
  const TacBorderRegion r = BorderRegion(in);
  // MovRgnChanged is copied only during a close or minimize animation or a blend move, and never
  // while FS_CHANGING is set.
  if ((in.FormState & (FS_ANIMCLOSING | FS_ANIMMINIMIZING | FS_BLENDMOVING)) != 0 &&
      (in.FormState & FS_CHANGING) == 0)
    MovRgnChanged = r.MovRgnChanged;
  if (r.Empty) return nullptr;
  HRGN region = ::CreateRectRgn(r.Base.Left, r.Base.Top, r.Base.Right, r.Base.Bottom);
  if (r.Cut) {
    HRGN cut = ::CreateRectRgn(r.Cut->Left, r.Cut->Top, r.Cut->Right, r.Cut->Bottom);
    ::CombineRgn(region, region, cut, RGN_XOR);
    ::DeleteObject(cut);
  }
  return region;
}

void TacBorderForm::UpdateRgn() {
  // A region is made only when ResetRgn asks for it; the flag is cleared before the region is set.
  if (!ResetRgn || AForm == nullptr || !AForm->HandleAllocated()) return;
  ResetRgn = false;
  ::SetWindowRgn(AForm->Handle(), MakeRgn(0, 0), FALSE);
}

void TacBorderForm::ApplyOwnerRegion(bool redraw, bool firstShowing) {
  // The first showing applies it in full; later ones as the border window was redrawn.
  if (sp != nullptr)
    sp->ApplyWindowRegion(firstShowing || redraw, firstShowing);
  else if (Dialog != nullptr)
    Dialog->UpdateDialogRegion(firstShowing || redraw);
}

bool TacBorderForm::ReachesOutOfWorkArea(const RECT& ownerRect) {
  // Only the right and bottom edges are tested; sp and sp->Form must be set.
  const TRect work = GetFormWorkArea(sp->Form);
  return ownerRect.right > work.Right || ownerRect.bottom > work.Bottom;
}

void TacBorderForm::UpdateExBordersPos(bool redraw, Byte blend) {
  // ExBorderShowing is set for the duration of the work below, so a call re-entered through the
  // window messages it sends returns at once; every exit after it is set must clear it again.
  if (ApplicationTerminating() || ExBorderShowing || FormAnimationRunning) return;
  const HWND owner = OwnerHandle();
  RECT ownerRect{};
  if (owner == nullptr || !::GetWindowRect(owner, &ownerRect)) return;
  if (SkinData != nullptr && SkinData->PrintDC != nullptr) return;
  // The form's position is not settled yet.
  if (sp != nullptr && sp->Form != nullptr && sp->Form->Left() != ownerRect.left &&
      !::IsIconic(owner))
    return;
  if ((FormState() & FS_ANIMSHOWING) != 0) return;
  // Made again here after the window was freed for a hidden form or never made.
  if (AForm == nullptr) CreateNewForm();
  if (AForm == nullptr || SkinData == nullptr) return;
  HWND insertAfter = nullptr;
  if (sp != nullptr) {
    // While the form lays out its controls, its size is not settled either.
    if ((SkinData->CtrlSkinState & 0x800) != 0 || sp->FInAnimation || SkinData->FUpdating ||
        !sp->FDrawNonClientArea || Screen->AlignLevel() == 1)
      return;
    if (BeingDestroyed(sp) || sp->Form == nullptr || BeingDestroyed(sp->Form)) return;
    // A hidden form with no state, or only FS_ACTIVATING, is idle.
    if (!::IsWindowVisible(owner) && (FormState() == 0 || FormState() == FS_ACTIVATING)) {
      // A hidden, idle form keeps no border window; the next call after showing makes one.
      FreeBorderWindow();
      // Makes the cache be painted again on the next showing.
      SkinData->BGChanged = true;
      return;
    }
    ExBorderShowing = true;
    // The owner is raised quietly first so the border window can then be placed against it.
    if (sp->Form->FormStyle() == fsStayOnTop && ::GetActiveWindow() == owner)
      ::SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, QuietPlacement);
    else if (::GetWindowLongPtrW(owner, GWL_EXSTYLE) & WS_EX_TOPMOST)
      ::SetWindowPos(owner, HWND_TOPMOST, 0, 0, 0, 0, QuietPlacement);
    if (AForm == nullptr) CreateNewForm();
    // While sizing insertAfter stays nil, and the default below applies.
    if ((FormState() & FS_SIZING) == 0) insertAfter = GetTopWnd();
  } else {
    if (!::IsWindowVisible(owner)) return;
    ExBorderShowing = true;
    if (::GetWindowLongPtrW(owner, GWL_EXSTYLE) & WS_EX_TOPMOST) {
      if (::GetActiveWindow() == owner)
        ::SetWindowPos(owner, HWND_TOPMOST, 0, 0, 0, 0, QuietPlacement);
      insertAfter = HWND_TOPMOST;
    }
  }
  // Both creation attempts may leave no window.
  if (AForm == nullptr) {
    ExBorderShowing = false;
    return;
  }
  const std::uint32_t state = FormState();
  const TPoint offset = Offsets();
  // A form change, minimize animation, blend move or skin change shows the whole window in the
  // layered image.
  const bool wholeImage =
      (state & (FS_CHANGING | FS_ANIMMINIMIZING | FS_BLENDMOVING)) != 0 || SkinChangeInProgress;
  // A stale or missing cache is painted again, which also forces a redraw.
  if (SkinData->BGChanged || !SkinData->FCacheBmp) {
    PaintAll();
    redraw = true;
  }
  if (wholeImage && sp != nullptr && (sp->FInAnimation || !SkinData->FCacheBmp ||
                                     ReachesOutOfWorkArea(ownerRect))) {
    // The form's window DC cannot give what lies off the screen.
    redraw = true;
    // The cache is replaced only when an image could be made.
    if (std::unique_ptr<TBitmap> image = MakeFormImage(*sp, true)) SkinData->FCacheBmp = std::move(image);
  } else if (wholeImage && SkinData->FCacheBmp) {
    // An animation or a skin load shows the whole window in one image: the client area too.
    redraw = true;
    TBitmap& cache = *SkinData->FCacheBmp;
    const TRect c = GetClientRectInWindow(owner);
    // The window DC's state is saved and restored around the copy, and the DC is released, so the
    // owner's painting is not disturbed.
    HDC dc = ::GetWindowDC(owner);
    const int saved = ::SaveDC(dc);
    ::BitBlt(cache.Canvas()->Handle(), offset.X + c.Left, offset.Y + c.Top, c.Right - c.Left,
             c.Bottom - c.Top, dc, c.Left, c.Top, SRCCOPY);
    ::RestoreDC(dc, saved);
    ::ReleaseDC(owner, dc);
    // Copied pixels are made fully opaque so the layered window shows the client area over its
    // whole rectangle.
    SetAlphaInRect(PixelViewOf(cache),
                   {offset.X + c.Left, offset.Y + c.Top, offset.X + c.Right, offset.Y + c.Bottom},
                   255, clNone);
  }
  // The form's own code may draw over the whole image before it is shown.
  if (wholeImage && sp != nullptr && SkinData->FCacheBmp)
    ::SendMessageW(owner, SM_SKINCMD, MAKEWPARAM(0, SKINCMD_IMAGERENDERED),
                   reinterpret_cast<LPARAM>(SkinData->FCacheBmp.get()));
  if (!SkinData->FCacheBmp) {
    ExBorderShowing = false;
    return;
  }
  TBitmap& cache = *SkinData->FCacheBmp;
  const std::int32_t w = cache.Width();
  const std::int32_t h = cache.Height();
  // GW_HWNDPREV is the window just above the owner, so inserting after it puts the border window
  // just above the owner; otherwise it goes just below the owner.
  if (insertAfter == nullptr)
    insertAfter = ::IsIconic(owner) || (state & FS_SIZING) != 0 ? ::GetWindow(owner, GW_HWNDPREV)
                                                                : owner;
  UINT flags = SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING;
  // While sizing insertAfter is ignored and the z-order left alone.
  if ((state & FS_SIZING) != 0) flags |= SWP_NOZORDER;
  const TSize size = BorderSize();
  const bool sized = redraw || size.cx != w || size.cy != h;
  if (!sized) flags |= SWP_NOSIZE;
  if (!redraw) flags |= SWP_NOREDRAW;
  // The owner at (200, 100) with offsets (14, 40) puts the border window at (186, 60).
  const TPoint p{ownerRect.left - offset.X, ownerRect.top - offset.Y};
  const HWND wnd = AForm->Handle();
  // A new image is pushed only when the size changed or a redraw was asked for; otherwise the
  // window is merely moved below.
  if (LayeredWindowsAvailable() && sized && !acInMouseMsg && wnd != nullptr) {
    Byte alpha = blend;
    // The form's own alpha-blend value overrides blend.
    if (sp != nullptr && sp->Form->AlphaBlend()) alpha = static_cast<Byte>(sp->Form->AlphaBlendValue());
    // Bounds change only when the window's size differs from the cache's.
    if (size.cx != w || size.cy != h) AForm->SetBounds(p.X, p.Y, w, h);
    if (sp != nullptr && sp->Form->Enabled() && Application != nullptr &&
        Application->ModalLevel() == 0)
      ::EnableWindow(wnd, TRUE);
    TsSkinManager* manager = SkinData->ReadSkinManager();
    if (manager != nullptr && manager->Effects()->AllowAeroBluring &&
        manager->CommonSkinData.UseAeroBluring && CompositionEnabled()) {
      HRGN blur = BorderBlurRegion(cache, ShadowSize(), manager->CommonSkinData.ExContentOffs);
      EnableBlurBehind(wnd, true, blur);
      ::DeleteObject(blur);
    } else {
      EnableBlurBehind(wnd, false, nullptr);
    }
    // During a blend move the region is set before the new image and without a redraw; otherwise
    // it is set after the image with a redraw, and not at all during a change or minimize
    // animation.
    if ((state & FS_BLENDMOVING) != 0) ::SetWindowRgn(wnd, MakeRgn(0, 0), FALSE);
    {
      const std::uint32_t tick = ::GetTickCount();
      TScreenDC screen;
      POINT at{p.X, p.Y};
      SIZE extent{w, h};
      POINT source{0, 0};
      BLENDFUNCTION bf = InitBlendFunction(alpha);
      // With ULW_ALPHA alone the colour-key argument is not used.
      UpdateLayeredWindowEntry()(wnd, screen.Get(), &at, &extent, cache.Canvas()->Handle(),
                                 &source, 0x1FFFFFFF, &bf, ULW_ALPHA);
      // The observer is optional and gets the tick read before the update.
      if (LayeredFrameObserver) LayeredFrameObserver(wnd, cache, alpha, tick);
    }
    if ((state & (FS_CHANGING | FS_ANIMMINIMIZING | FS_BLENDMOVING)) == 0)
      ::SetWindowRgn(wnd, MakeRgn(0, 0), TRUE);
    // A border window not yet visible is shown here for the first time.
    const bool firstShowing = !::IsWindowVisible(wnd);
    if (firstShowing) {
      const LONG_PTR style = ::GetWindowLongPtrW(owner, GWL_STYLE);
      // With blend 0 the owner's WS_VISIBLE style bit is cleared only around the showing call and
      // put back right after.
      if (blend == 0) ::SetWindowLongPtrW(owner, GWL_STYLE, style & ~WS_VISIBLE);
      ::SetWindowPos(wnd, insertAfter, 0, 0, 0, 0,
                     SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
      if (blend == 0) ::SetWindowLongPtrW(owner, GWL_STYLE, style);
    } else {
      ::SetWindowPos(wnd, insertAfter, 0, 0, 0, 0, flags | SWP_NOMOVE | SWP_NOSIZE);
    }
    // The owner's region is applied once per border window, and only at full opacity and not while
    // sizing.
    if (!MainRgnReady && blend == 255 && (state & FS_SIZING) == 0) {
      ApplyOwnerRegion(redraw, firstShowing);
      MainRgnReady = true;
    }
    // A layered, alpha-blended form gets its alpha value set again after the border window was
    // placed.
    if (sp != nullptr && sp->Form->AlphaBlend() &&
        (::GetWindowLongPtrW(owner, GWL_EXSTYLE) & WS_EX_LAYERED) != 0)
      SetWindowLayered(owner, true, static_cast<Byte>(sp->Form->AlphaBlendValue()));
  } else if (wnd != nullptr) {
    // A plain move: the image on screen stays as it is.
    ::SetWindowPos(wnd, insertAfter, p.X, p.Y, 0, 0, flags | SWP_NOSIZE);
  }
  ExBorderShowing = false;
}

// A border window exists only for a framed top-level form that is not an MDI child, draws its
// non-client area, allows extended borders and is not maximized with native borders; any other
// state frees it.
void TsSkinProvider::UpdateBorderForm(bool allow) {
  TsSkinManager* manager = FCommonData != nullptr ? FCommonData->ReadSkinManager() : nullptr;
  const bool nativeMaximized =
      manager != nullptr &&
      manager->Options()->GetBoolOption(TacOptions::NativeBordersMaximized) &&
      Form != nullptr && Form->WindowState() == wsMaximized;
  if (allow && Form != nullptr && FormHasFrame(FrameInputs()) && FDrawNonClientArea &&
      Form->Parent() == nullptr && Form->FormStyle() != fsMDIChild && FAllowExtBorders &&
      !nativeMaximized) {
    if (BorderForm == nullptr) {
      auto* border = new TacBorderForm(this);
      border->SkinData = FCommonData;
      BorderForm = border;
    }
    FCommonData->BGChanged = true;
    // Called with a forced redraw at full opacity.
    BorderForm->UpdateExBordersPos(true, 255);
    return;
  }
  TacBorderFormBase* border = BorderForm;
  // BorderForm is cleared before the object is deleted.
  BorderForm = nullptr;
  delete border;
}

void StartBorderFormUnit() {
  TSkinLayerRoutines& t = SkinLayerRoutines();
  // Without a border form of this layer the engine's answers stand.
  const TSkinLayerRoutines defaults = DefaultSkinLayerRoutines();
  // Each routine uses this layer's frame inputs for a TacBorderForm and passes any other border
  // form to the default.
  t.BorderFormTitleHeight = [fallback = defaults.BorderFormTitleHeight](TacBorderFormBase* b) {
    auto* border = dynamic_cast<TacBorderForm*>(b);
    return border != nullptr ? ::BorderFormTitleHeight(border->FrameInputs()) : fallback(b);
  };
  t.ExtraCaptionHeight = [fallback = defaults.ExtraCaptionHeight](TacBorderFormBase* b) {
    auto* border = dynamic_cast<TacBorderForm*>(b);
    return border != nullptr ? ::ExtraCaptionHeight(border->FrameInputs()) : fallback(b);
  };
  t.ExtraBorderWidth = [fallback = defaults.ExtraBorderWidth](TacBorderFormBase* b) {
    auto* border = dynamic_cast<TacBorderForm*>(b);
    return border != nullptr ? ::ExtraBorderWidth(border->FrameInputs()) : fallback(b);
  };
}

void StopBorderFormUnit() {
  // Only the three routines replaced at start-up are put back.
  const TSkinLayerRoutines defaults = DefaultSkinLayerRoutines();
  TSkinLayerRoutines& t = SkinLayerRoutines();
  t.BorderFormTitleHeight = defaults.BorderFormTitleHeight;
  t.ExtraCaptionHeight = defaults.ExtraCaptionHeight;
  t.ExtraBorderWidth = defaults.ExtraBorderWidth;
}
