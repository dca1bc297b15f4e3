// The up-down and track-bar handlers.
#include "skin/controls/rangectl_win.h"

#include <commctrl.h>

#include <algorithm>

#include "skin/controls/handlerpaint_win.h"
#include "skin/controls/rangecontrols.h"
#include "skin/engine/backgrounds.h"
#include "skin/engine/commondata.h"
#include "skin/engine/elementpainters.h"
#include "skin/engine/sectionpainters_win.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skindispatch.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/alphablend.h"
#include "skin/graphics/bitmapops_win.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/glyphs.h"
#include "skin/graphics/utils_win.h"
#include "ui/bitmap.h"

namespace {

// Used by Redraw so the frame is repainted and the update happens at once.
constexpr UINT SpinRedrawFlags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME;
// Slots of a track bar's element data.
constexpr std::size_t TrackSectionSlot = 0, TrackThumbSlot = 2, TrackTickSlot = 6,
                      TrackChannelSlot = 8;
// The resampling filter the thumb passes through.
constexpr Byte TrackThumbFilter = 6;

// The painting DC of a handler: the message's, or the window's own for the paint.
class TRangePaintDC {
 public:
  // The DC is owned only when none was given, and only an owned DC is released by the destructor.
  TRangePaintDC(HWND wnd, HDC given)
      : FWnd(wnd), FOwn(given == nullptr), FDC(given != nullptr ? given : ::GetDC(wnd)) {}
  ~TRangePaintDC() {
    if (FOwn) ::ReleaseDC(FWnd, FDC);
  }
  // A copy would release the same window DC twice.
  TRangePaintDC(const TRangePaintDC&) = delete;
  TRangePaintDC& operator=(const TRangePaintDC&) = delete;
  HDC Get() const { return FDC; }

 private:
  HWND FWnd;
  bool FOwn;
  HDC FDC;
};

// Turned over across the track: rows (horizontal track) or columns (vertical track) reversed.
void MirrorAcrossTrack(TBitmap& bmp, bool vertical) {
  // A vertical track reverses columns and a horizontal one rows; with an odd count the middle line
  // stays in place.
  const TPixelView v = PixelViewOf(bmp);
  if (vertical) {
    for (std::int32_t y = 0; y < v.Height; ++y)
      for (std::int32_t x = 0; x < v.Width / 2; ++x)
        std::swap(v.Pixel(x, y), v.Pixel(v.Width - 1 - x, y));
  } else {
    for (std::int32_t y = 0; y < v.Height / 2; ++y)
      for (std::int32_t x = 0; x < v.Width; ++x)
        std::swap(v.Pixel(x, y), v.Pixel(x, v.Height - 1 - y));
  }
}

TRect TrackRectAnswer(HWND wnd, UINT msg) {
  // A 1 x 1 rectangle is returned if the control leaves the buffer untouched.
  RECT r{0, 0, 1, 1};
  ::SendMessageW(wnd, msg, 0, reinterpret_cast<LPARAM>(&r));
  return TRect{r.left, r.top, r.right, r.bottom};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TacSpinWnd

void TacSpinWnd::AfterCreation() {
  // State is reset before the base creation step, and the handler rects are refreshed after it.
  bMousePressed = false;
  Btn1State = Btn2State = 0;
  lOffset = 0;
  TacMainWnd::AfterCreation();
  RefreshHandlerRects(*this);
}

bool TacSpinWnd::IsVertical() const {
  // An up-down is vertical unless UDS_HORZ is set.
  return (::GetWindowLongW(CtrlHandle, GWL_STYLE) & UDS_HORZ) == 0;
}

void TacSpinWnd::Redraw() { ::RedrawWindow(CtrlHandle, nullptr, nullptr, SpinRedrawFlags); }

// The first switch runs before the base handler: paint and erase messages end here, while
// mouse-button flags are updated so the base sees them. The second switch redraws after the base
// has run.
void TacSpinWnd::acWndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_PAINT:
      AC_WMPaint(reinterpret_cast<HDC>(message.WParam));
      message.Result = 0;
      return;
    case WM_ERASEBKGND:
    case WM_NCPAINT:
      // Returning 1 reports the erase and the frame as done, so nothing is drawn under the cached
      // image.
      message.Result = 1;
      return;
    case WM_LBUTTONDOWN:
      bMousePressed = true;
      break;
    case WM_LBUTTONUP:
      bMousePressed = false;
      break;
    case WM_MOUSELEAVE:
      ::InvalidateRect(CtrlHandle, nullptr, FALSE);
      break;
    case SM_SKINCMD:
      // A skin mouse-leave also erases and repaints child windows, not only this control.
      if (HIWORD(message.WParam) == SKINCMD_MOUSELEAVE)
        ::RedrawWindow(CtrlHandle, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
      break;
    default:
      break;
  }
  TacMainWnd::acWndProc(message);
  switch (message.Msg) {
    case WM_MOUSEMOVE: {
      TsSkinManager* def = TsSkinManager::DefaultManager();
      // No hot tracking without a default manager, in design mode, or while disabled.
      if (def == nullptr || def->ComponentState().Contains(csDesigning) ||
          !::IsWindowEnabled(CtrlHandle))
        break;
      // An already active control is only redrawn, so the half under the cursor can change state;
      // otherwise it becomes the active control.
      if (CursorInWindow(CtrlHandle)) {
        if (def->ActiveControl() == CtrlHandle)
          Redraw();
        else
          def->SetActiveControl(CtrlHandle);
      } else if (def->ActiveControl() == CtrlHandle) {
        def->SetActiveControl(nullptr);
      }
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      Redraw();
      break;
    case WM_LBUTTONDBLCLK:
      // The system sends this in place of the second button-down, so the pressed state is set for
      // one redraw and then cleared.
      bMousePressed = true;
      Redraw();
      bMousePressed = false;
      break;
    default:
      break;
  }
}

void TacSpinWnd::AC_WMPaint(HDC given) {
  RefreshHandlerRects(*this);
  // The cursor is turned into window coordinates before the states are derived, so the states
  // reflect the cursor at paint time.
  const TPoint cursor = GetMousePosition();
  const auto states =
      UpDownButtonStates(WndSize, IsVertical(), {cursor.X - WndRect.Left, cursor.Y - WndRect.Top},
                         bMousePressed);
  Btn1State = states.first;
  Btn2State = states.second;
  PAINTSTRUCT ps{};
  ::BeginPaint(CtrlHandle, &ps);
  // While updating is deferred, BeginPaint and EndPaint still run and validate the area without
  // drawing.
  if (!SkinData->RefreshUpdating(false)) {
    TRangePaintDC dc(CtrlHandle, given);
    // The cache is rebuilt on every paint.
    SkinData->BGChanged = true;
    PrepareCache();
    // The cache is drawn from column 0 but placed at lOffset in a vertical up-down.
    const std::int32_t x = IsVertical() ? lOffset : 0;
    ::BitBlt(dc.Get(), x, 0, WndSize.X, WndSize.Y, SkinData->FCacheBmp->Canvas()->Handle(), 0, 0,
             SRCCOPY);
  }
  ::EndPaint(CtrlHandle, &ps);
}

void TacSpinWnd::PrepareCache() {
  TacBackgroundQuery query;
  // The parent's background is the base both halves are rendered over.
  QueryWindowBackground(query, ::GetParent(CtrlHandle), false);
  TCacheInfo bg;
  BackgroundToCacheInfo(query, bg);
  SkinData->PrepareCacheBitmap();
  TBitmap& cache = *SkinData->FCacheBmp;
  cache.SetPixelFormat(pf32bit);
  cache.SetSize(WndSize.X, WndSize.Y);
  const bool vertical = IsVertical();
  const auto halves = UpDownButtonRects(WndSize, vertical, lOffset);
  // The first half is top (left) and the second bottom (right), each with the state AC_WMPaint
  // computed.
  PaintHalf(halves.first, vertical ? asTop : asLeft, Btn1State, bg);
  PaintHalf(halves.second, vertical ? asBottom : asRight, Btn2State, bg);
}

void TacSpinWnd::PaintHalf(const TRect& r, std::int32_t side, std::int32_t state,
                           const TCacheInfo& bg) {
  TsSkinManager* manager = HandlerSkinManager(*this);
  // Without a manager the half stays as the prepared cache left it.
  if (manager == nullptr) return;
  TBitmap& cache = *SkinData->FCacheBmp;
  // The skin data takes each half's section in turn; the second's stays.
  SkinData->WriteSkinSection(manager->ConstData.UpDownBtns[side].SkinSection);
  RenderControlSkin(ControlSkinLookOf(*SkinData), CacheViewOf(bg), state, r,
                    {WndPos.X + r.Left, WndPos.Y + r.Top}, PixelViewOf(cache), !IsVertical(),
                    manager);
  // The glyph comes from the scroll-button table; a valid image is centred in the half, and the
  // drawn arrow is used only when it is not.
  const std::int32_t glyph = manager->ConstData.ScrollBtns[side].GlyphIndex;
  if (manager->IsValidImgIndex(glyph)) {
    const TsMaskData& mask = manager->ma[static_cast<std::size_t>(glyph)];
    PaintMaskGlyph(PixelViewOf(cache), CentredInRect(r, {mask.Width, mask.Height}), state, 1,
                   mask, CacheViewFor(PixelViewOf(cache), 0, 0), manager);
    return;
  }
  TRect arrow = r;
  // With the click-shift option, a pressed half's arrow moves one pixel right and down.
  if (state == 2 && manager->ButtonsOptions()->ShiftContentOnClick)
    arrow = TRect{r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1};
  const std::int32_t font = ResolveFontSection(OwnerControl(), SkinData->SkinIndex, manager, state);
  // A hot or pressed half takes the section's second property set and a normal one the first; an
  // invalid font section gives colour 0.
  const TColor color =
      manager->IsValidSkinIndex(font)
          ? manager->gd[static_cast<std::size_t>(font)].Props[std::min(state > 0 ? 1 : 0, 2)]
                .FontColor.Color
          : TColor(0);
  DrawArrowGlyph(PixelViewOf(cache), color, arrow, static_cast<Byte>(side));
}

// ---------------------------------------------------------------------------------------------
// TacTrackWnd

void TacTrackWnd::AfterCreation() {
  // A handler created without a section falls back to "TRACKBAR" before the base creation reads
  // it.
  TickHeight = 4;
  if (SkinData->SkinSection().empty()) SkinData->WriteSkinSection(u"TRACKBAR");
  TacMainWnd::AfterCreation();
}

bool TacTrackWnd::IsVertical() const {
  return (::GetWindowLongW(CtrlHandle, GWL_STYLE) & TrackBarVertStyle) != 0;
}

std::int32_t TacTrackWnd::TickMarks() const {
  return TrackBarTickMarks(static_cast<std::uint32_t>(::GetWindowLongW(CtrlHandle, GWL_STYLE)));
}

bool TacTrackWnd::TickStyle() const {
  // Ticks are drawn unless the no-ticks bit is set.
  return (::GetWindowLongW(CtrlHandle, GWL_STYLE) & TrackBarNoTicksStyle) == 0;
}

TRect TacTrackWnd::ChannelRect() const {
  return TrackBarChannelRect(TrackRectAnswer(CtrlHandle, TBM_GETCHANNELRECT), IsVertical());
}

TRect TacTrackWnd::ThumbRect() const { return TrackRectAnswer(CtrlHandle, TBM_GETTHUMBRECT); }

std::int32_t TacTrackWnd::TrackElement(std::size_t slot) const {
  TsSkinManager* manager = HandlerSkinManager(*this);
  // Index 0 holds the vertical data and 1 the horizontal; -1 means no manager.
  return manager != nullptr ? manager->ConstData.TrackBar[IsVertical() ? 0 : 1][slot] : -1;
}

// Paint messages end here without the base handler; WM_NCPAINT is swallowed without setting a
// result.
void TacTrackWnd::acWndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_PAINT:
      AC_WMPaint(reinterpret_cast<HDC>(message.WParam));
      return;
    case WM_ERASEBKGND:
      message.Result = 1;
      return;
    case WM_NCPAINT:
      return;
    case WM_LBUTTONDOWN:
      bMousePressed = true;
      break;
    case WM_LBUTTONUP:
      bMousePressed = false;
      break;
    default:
      break;
  }
  TacMainWnd::acWndProc(message);
}

void TacTrackWnd::AC_WMPaint(HDC given) {
  RefreshHandlerRects(*this);
  PAINTSTRUCT ps{};
  ::BeginPaint(CtrlHandle, &ps);
  if (!SkinData->RefreshUpdating(false)) {
    RefreshHandlerRects(*this);
    // Told to the parent as before, though nothing answers it.
    ::SendMessageW(::GetParent(CtrlHandle), SM_SKINCMD, 0x50000, 0);
    // Painting is skipped for a hidden control unless a DC was passed in.
    if (::IsWindowVisible(CtrlHandle) || given != nullptr) {
      TRangePaintDC dc(CtrlHandle, given);
      PrepareCache();
      ShowHandlerCache(dc.Get(), *SkinData->FCacheBmp);
    }
  }
  ::EndPaint(CtrlHandle, &ps);
}

void TacTrackWnd::PrepareCache() {
  // The cache is resized to the window before every body paint.
  SkinData->PrepareCacheBitmap();
  TBitmap& cache = *SkinData->FCacheBmp;
  cache.SetPixelFormat(pf32bit);
  cache.SetSize(WndSize.X, WndSize.Y);
  PaintBody();
}

void TacTrackWnd::PaintBody() {
  TsSkinManager* manager = HandlerSkinManager(*this);
  TBitmap& cache = *SkinData->FCacheBmp;
  TCacheInfo bg;
  GetWindowParentCacheInfo(CtrlHandle, bg);
  // The body is always rendered from the parent's cache. Without a manager or a section element
  // nothing more is drawn.
  RenderControlSkin(ControlSkinLookOf(*SkinData), CacheViewOf(bg), Mode(),
                    TRect{0, 0, WndSize.X, WndSize.Y}, WndPos, PixelViewOf(cache), true, manager);
  if (manager == nullptr || TrackElement(TrackSectionSlot) < 0) return;
  // Bar and ticks come before the thumb so the thumb covers them, and the disabled fade comes last
  // over all of it.
  PaintBar();
  PaintThumb();
  if (!::IsWindowEnabled(CtrlHandle)) ApplyDisabledFade(cache, bg, WndPos);
}

void TacTrackWnd::PaintBar() {
  TsSkinManager* manager = HandlerSkinManager(*this);
  TBitmap& cache = *SkinData->FCacheBmp;
  // Ticks are drawn even when the skin has no channel element.
  const TRect channel = ChannelRect();
  const std::int32_t element = TrackElement(TrackChannelSlot);
  if (manager->IsValidImgIndex(element)) {
    const TsMaskData& mask = manager->ma[static_cast<std::size_t>(element)];
    const TRect r = SliderChannelRect(channel, IsVertical(), {mask.Width, mask.Height});
    PaintBorderedMask(PixelViewOf(cache), r, CacheViewFor(PixelViewOf(cache), 0, 0), mask,
                      IsControlHot(SkinData) != 0 ? 1 : 0, true, manager);
  }
  PaintTicks(channel, ThumbRect());
}

void TacTrackWnd::PaintTicks(const TRect& channel, const TRect& thumb) {
  if (!TickStyle()) return;
  const bool vertical = IsVertical();
  // Fewer than one tick yields no positions. iStep keeps the last computed spacing.
  const auto count = static_cast<std::int32_t>(::SendMessageW(CtrlHandle, TBM_GETNUMTICS, 0, 0));
  const TacTickLayout layout = TrackBarTicks(channel, thumb, count, vertical);
  iStep = layout.Step;
  for (TPoint p :
       TrackBarTickPoints(channel, thumb, vertical, TickMarks(), TickHeight, layout.Positions))
    PaintTick(p, !vertical);
}

void TacTrackWnd::PaintTick(TPoint p, bool horizontal) {
  TsSkinManager* manager = HandlerSkinManager(*this);
  TBitmap& cache = *SkinData->FCacheBmp;
  const std::int32_t element = TrackElement(TrackTickSlot);
  if (manager->IsValidImgIndex(element)) {
    const TsMaskData& mask = manager->ma[static_cast<std::size_t>(element)];
    // The image is moved back by its own width (height) so it ends at the computed point.
    if (horizontal)
      p.X -= mask.Width;
    else
      p.Y -= mask.Height;
    PaintMaskGlyph(PixelViewOf(cache), p, Mode(), 1, mask,
                   CacheViewFor(PixelViewOf(cache), 0, 0), manager);
    return;
  }
  // Without a tick element a single shadow and white bevel frame is drawn.
  TRect r = PlainTickRect(p, horizontal, TickHeight);
  std::int32_t frames = 1;
  DrawBevelFrames(cache.Canvas()->Handle(), r, clBtnShadow, clWhite, frames);
}

void TacTrackWnd::PaintThumb() {
  TsSkinManager* manager = HandlerSkinManager(*this);
  const std::int32_t element = TrackElement(TrackThumbSlot);
  // Without a valid thumb element the control's thumb area keeps the body paint.
  if (!manager->IsValidImgIndex(element)) return;
  const TsMaskData& mask = manager->ma[static_cast<std::size_t>(element)];
  TBitmap& cache = *SkinData->FCacheBmp;
  const TRect t = ThumbRect();
  const TPoint e{mask.Width, mask.Height};
  const bool vertical = IsVertical();
  const TacThumbDrawing drawing = TrackBarThumbDrawing(t, vertical, TickMarks(), e);
  // The direct path centres the element in the thumb rectangle without scaling.
  if (drawing == TacThumbDrawing::Direct) {
    PaintMaskGlyph(PixelViewOf(cache), CentredInRect(t, e), Mode(), 1, mask,
                   CacheViewFor(PixelViewOf(cache), 0, 0), manager);
    return;
  }
  const std::int32_t tw = t.Right - t.Left, th = t.Bottom - t.Top;
  // Empty thumbs or elements would give zero-sized work bitmaps, so nothing is drawn.
  if (tw <= 0 || th <= 0 || e.X <= 0 || e.Y <= 0) return;
  // The cache under the thumb brought to the element's size, the element drawn over it, and
  // the result brought back.
  auto under = NewDibBitmap32(tw, th);
  ::BitBlt(under->Canvas()->Handle(), 0, 0, tw, th, cache.Canvas()->Handle(), t.Left, t.Top,
           SRCCOPY);
  auto work = NewDibBitmap32(e.X, e.Y);
  StretchBitmapFiltered(*under, *work, e.X, e.Y, TrackThumbFilter);
  const bool mirrored = drawing == TacThumbDrawing::ResampledMirrored;
  // Mirroring the background, drawing the element and mirroring back returns the background to its
  // place while leaving the element flipped across the track, as top (left) ticks need.
  if (mirrored) MirrorAcrossTrack(*work, vertical);
  PaintMaskGlyph(PixelViewOf(*work), {0, 0}, Mode(), 1, mask,
                 CacheViewFor(PixelViewOf(*work), 0, 0), manager);
  if (mirrored) MirrorAcrossTrack(*work, vertical);
  // The result is scaled back to the thumb's size before replacing the cache under it.
  StretchBitmapFiltered(*work, *under, tw, th, TrackThumbFilter);
  ::BitBlt(cache.Canvas()->Handle(), t.Left, t.Top, tw, th, under->Canvas()->Handle(), 0, 0,
           SRCCOPY);
}
