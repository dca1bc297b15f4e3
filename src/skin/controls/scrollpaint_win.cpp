// Painting the skinned bars: each bar into a 32-bit bitmap (track halves split at the thumb's
// centre, arrows, thumb, the disabled fade), copied to the window in one BitBlt; then the corner
// between the bars with its size grip. The bitmaps are kept between paints: the bars of a
// scrolled list are painted again at each step.
#include <algorithm>

#include "base/colors.h"
#include "skin/controls/handlerpaint_win.h"
#include "skin/controls/scrollcontrol.h"
#include "skin/controls/scrollwnd_win.h"
#include "skin/engine/backgrounds.h"
#include "skin/engine/commondata.h"
#include "skin/engine/sectionpainters.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skindispatch.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/alphablend.h"
#include "skin/graphics/alphadraw_win.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/colormath.h"
#include "skin/graphics/dcroutines_win.h"
#include "skin/graphics/glyphs.h"
#include "skin/graphics/utils_win.h"
#include "ui/bitmap.h"
#include "ui/wincontrol.h"

namespace {

// How one bar is to look.
struct TBarLook {
  // The state index each part is painted with, as DrawScrollBar sets them: 0 normal, 1 hot, 2
  // pressed.
  std::int32_t FirstArrow = 0;
  std::int32_t SecondArrow = 0;
  std::int32_t TrackBefore = 0;
  std::int32_t TrackAfter = 0;
  std::int32_t Thumb = 0;
  bool ThumbShown = false;
  // In pixels along the bar, so 0 is the bar's first pixel and the first arrow covers the start of
  // the track.
  std::int32_t ThumbStart = 0;  // from the bar's start
  std::int32_t ThumbSize = 0;
  // When false, PaintBarImage fades the finished image toward the window's background.
  bool Enabled = true;
};

// Null when the bar has no handler. PaintBarImage dereferences the result unchecked, so both of
// its callers run BarPaintable first, which rejects a null manager.
TsSkinManager* BarManager(const TacScrollBar& bar) {
  return bar.sw != nullptr ? bar.sw->SkinManager : nullptr;
}

// The window's own background under its bars.
TCacheInfo WindowBackground(HWND wnd) {
  TacBackgroundQuery query;
  QueryWindowBackground(query, wnd, false);
  TCacheInfo ci;
  BackgroundToCacheInfo(query, ci);
  return ci;
}

// Copies src into dst with its top-left at `at`, skipping pixels that fall outside dst. Example: a
// 10-pixel-wide src at X = -3 fills dst columns 0..6 from src columns 3..9.
void CopyPixelsInto(const TPixelView& dst, const TPixelView& src, TPoint at) {
  for (std::int32_t y = 0; y < src.Height; ++y) {
    const std::int32_t dy = at.Y + y;
    if (dy < 0 || dy >= dst.Height) continue;
    for (std::int32_t x = 0; x < src.Width; ++x) {
      const std::int32_t dx = at.X + x;
      if (dx >= 0 && dx < dst.Width) dst.Pixel(dx, dy) = src.Pixel(x, y);
    }
  }
}

// Does nothing for an invalid image index. Example: a 17-pixel-wide r with a 9-pixel-wide glyph
// puts the glyph 4 pixels in from r.Left.
void PaintCenteredGlyph(const TPixelView& b, std::int32_t glyphIndex, std::int32_t state,
                        const TRect& r, TsSkinManager& manager) {
  if (!manager.IsValidImgIndex(glyphIndex)) return;
  const TsMaskData& glyph = manager.ma[glyphIndex];
  const TPoint p{r.Left + (r.Right - r.Left - glyph.Width) / 2,
                 r.Top + (r.Bottom - r.Top - glyph.Height) / 2};
  PaintGlyphOver(b, p, state, glyph, &manager);
}

// The bitmaps the painting keeps: a whole bar, one for each orientation (so that each grows
// along its bar only), and an arrow or thumb painted before it goes onto its bar, or the corner.
TScratchBitmap32& BarScratch(bool vertical) {
  // Function-local statics shared by every window in the process. A view from Take holds only
  // until the next Take on the same bitmap, so PaintScrollArrow and PaintScrollThumb copy their
  // part into the bar before returning.
  static TScratchBitmap32 horizontal, vertical_;
  return vertical ? vertical_ : horizontal;
}
TScratchBitmap32& PartScratch() {
  static TScratchBitmap32 scratch;
  return scratch;
}

// The bar's image, in its BarScratch: the sides of the track elements, arrows and thumb are
// those of its orientation. barRect is in window coordinates.
TPixelView PaintBarImage(const TacScrollBar& bar, HWND wnd, const TRect& barRect,
                         const TBarLook& look) {
  // Precondition: BarPaintable passed for this bar.
  TsSkinManager& manager = *BarManager(bar);
  const TacScrollWnd& handler = *bar.sw;
  const bool vertical = bar.nBarType == SB_VERT;
  const std::int32_t w = barRect.Right - barRect.Left, h = barRect.Bottom - barRect.Top;
  const std::int32_t length = vertical ? h : w;
  // The length of one arrow along the bar.
  const std::int32_t btn = ScrollBarMetric(&bar, false);
  // Side indexes pick the track, arrow and button elements of the bar's start and end.
  const std::int32_t before = vertical ? asTop : asLeft;
  const std::int32_t after = vertical ? asBottom : asRight;
  // The window's background is asked for before the kept bitmap is taken: answering may paint
  // the window, bars included.
  const TCacheView ci = CacheViewOf(WindowBackground(wnd));
  // Only a disabled bar takes this second background, which the fade below blends from.
  const TCacheInfo disabledBg = look.Enabled ? TCacheInfo{} : WindowBackground(wnd);
  TScratchBitmap32& scratch = BarScratch(vertical);
  // A view sized to the bar; every pixel is painted again below.
  const TPixelView b = scratch.Take(w, h);
  // The bar's place with the frame's left and top edges taken off. It is added to each track
  // rectangle as the offset passed with the background ci.
  const TPoint origin{barRect.Left - handler.cxLeftEdge, barRect.Top - handler.cyTopEdge};
  // Turns a span along the bar into a rectangle across its whole thickness. Example: vertical, w =
  // 17: along(0, 17) is {0, 0, 17, 17}.
  auto along = [&](std::int32_t from, std::int32_t to) {
    return vertical ? TRect{0, from, w, to} : TRect{from, 0, to, h};
  };
  auto track = [&](std::int32_t side, std::int32_t state, const TRect& r) {
    const TacConstElementData& e = manager.ConstData.Scrolls[side];
    const TPoint offset{origin.X + r.Left, origin.Y + r.Top};
    RenderSectionWithBorder(e.SkinIndex, e.MaskIndex, e.BGIndex[0], ci, state, r, offset, b,
                            &manager);
  };
  // The full layout needs the bar longer than both arrows. Example: btn 17, length 100, ThumbStart
  // 30, ThumbSize 20 gives mid 40, so tracks run 0..40 and 40..100. Order matters: arrows go over
  // the track ends, and the thumb is painted last, on top.
  if (2 * btn < length) {
    const std::int32_t mid = look.ThumbSize / 2 + look.ThumbStart;
    track(before, look.TrackBefore, along(0, mid));
    track(after, look.TrackAfter, along(mid, length));
    PaintScrollArrow(along(0, btn), look.FirstArrow, b, before, manager);
    PaintScrollArrow(along(length - btn, length), look.SecondArrow, b, after, manager);
    if (look.ThumbShown)
      PaintScrollThumb(along(look.ThumbStart, look.ThumbStart + look.ThumbSize), look.Thumb, b,
                       vertical, manager);
  } else {
    // A bar too short for both arrows gets two plain tracks and two half-length arrows, with no
    // thumb. Example: length 25 gives arrows 0..12 and 12..25.
    const std::int32_t half = length / 2;
    track(before, 0, along(0, half));
    track(after, 0, along(half, length));
    PaintScrollArrow(along(0, half), look.FirstArrow, b, before, manager);
    PaintScrollArrow(along(half, length), look.SecondArrow, b, after, manager);
  }
  if (!look.Enabled) {
    const TCacheInfo& bg = disabledBg;
    if (bg.Bmp != nullptr) {
      // barRect is shifted by the background's X/Y origin to find the matching spot in the
      // window's background bitmap.
      const TRect src{bg.X + barRect.Left, bg.Y + barRect.Top, bg.X + barRect.Right,
                      bg.Y + barRect.Bottom};
      BlendBitmapRectKeyed(b, 0, 0, PixelViewOf(*bg.Bmp), src, DisabledBlendWeight, 0x00FF00FF);
    } else if (!b.Empty()) {
      // Without a background bitmap, the fade paints the background's fill colour over the whole
      // bar.
      PaintSoftRoundRect(scratch.Bitmap(), TRect{0, 0, w, h}, 60, ColorToRGB(bg.FillColor), 0, 0);
    }
  }
  return b;
}

// The part b taken from scratch onto the window at barRect.
void BlitBar(HDC dc, const TRect& barRect, TScratchBitmap32& scratch, const TPixelView& b) {
  ::BitBlt(dc, barRect.Left, barRect.Top, b.Width, b.Height, scratch.Bitmap().Canvas()->Handle(),
           0, 0, SRCCOPY);
}

// The bar's rectangle in window coordinates.
TRect BarRectInWindow(const TacScrollWnd& handler, std::int32_t barType, HWND wnd) {
  // ScrollBarRect gives screen coordinates. Subtracting the window rectangle's top-left gives
  // window coordinates, which a window DC uses.
  TRect r;
  ScrollBarRect(handler, barType, wnd, r);
  RECT wr{};
  ::GetWindowRect(wnd, &wr);
  return {r.Left - wr.left, r.Top - wr.top, r.Right - wr.left, r.Bottom - wr.top};
}

// The skin must have a valid left track section, which is checked for both orientations. The bar
// must also be visible and more than 1 pixel in each direction.
bool BarPaintable(const TacScrollBar& bar, const TRect& barRect) {
  TsSkinManager* manager = BarManager(bar);
  const bool vertical = bar.nBarType == SB_VERT;
  return bar.sw != nullptr && bar.fScrollVisible && manager != nullptr &&
         manager->IsValidSkinIndex(manager->ConstData.Scrolls[asLeft].SkinIndex) &&
         (vertical ? barRect.Right - barRect.Left : barRect.Bottom - barRect.Top) > 1 &&
         (vertical ? barRect.Bottom - barRect.Top : barRect.Right - barRect.Left) > 1;
}

// The corner between two bars: the track's colour (faded toward the handler's section when a
// bar is disabled), else the window's background, else the skin's main colour; with the size
// grip when the corner is one.
void PaintScrollCorner(const TacScrollWnd& handler, HWND wnd, HDC dc) {
  // The corner is found in window coordinates, from the window's size with its origin at 0,0.
  RECT wr{};
  ::GetWindowRect(wnd, &wr);
  const TRect window{0, 0, wr.right - wr.left, wr.bottom - wr.top};
  const TRect r = ScrollCornerRect(handler.Frame(), window);
  const std::int32_t w = r.Right - r.Left, h = r.Bottom - r.Top;
  TsSkinManager* manager = handler.SkinManager;
  // A corner with no width or height, or a window without a skin manager, paints nothing.
  if (w <= 0 || h <= 0 || manager == nullptr) return;
  const TCacheInfo bg = WindowBackground(wnd);  // before the kept bitmap, as for a bar
  const TPixelView b = PartScratch().Take(w, h);
  if (b.Empty()) return;
  HDC bdc = PartScratch().Bitmap().Canvas()->Handle();
  const std::int32_t track = manager->ConstData.Scrolls[asLeft].SkinIndex;
  // A track section that is not fully transparent gives the colour. clFuchsia in it is replaced by
  // the skin's global colour.
  if (manager->IsValidSkinIndex(track) && manager->gd[track].Props[0].Transparency != 100) {
    TColor color = manager->gd[track].Props[0].Color;
    if (color == clFuchsia) color = manager->GetGlobalColor();
    const TsCommonData* data = handler.SkinData;
    // When either bar is not shown, the colour is mixed with the handler section's colour for its
    // hot or normal state.
    if ((!IsScrollBarShown(*handler.sBarHorz) || !IsScrollBarShown(*handler.sBarVert)) &&
        data != nullptr && manager->IsValidSkinIndex(data->SkinIndex))
      color = MixColorsByWeight(color, manager->gd[data->SkinIndex].Props[IsControlHot(data)].Color,
                                DisabledBlendWeight);
    FillRectSolid(bdc, TRect{0, 0, w, h}, color);
  } else if (bg.Bmp != nullptr) {
    ::BitBlt(bdc, 0, 0, w, h, bg.Bmp->Canvas()->Handle(), bg.X + r.Left, bg.Y + r.Top, SRCCOPY);
  } else {
    FillRectSolid(bdc, TRect{0, 0, w, h}, manager->GetGlobalColor());
  }
  // Turned back into screen coordinates, which ScrollCornerIsSizeGrip compares with the parent's
  // client corner.
  const TRect screenCorner{r.Left + wr.left, r.Top + wr.top, r.Right + wr.left, r.Bottom + wr.top};
  const std::int32_t grip = manager->ConstData.GripRightBottom;
  if (manager->IsValidImgIndex(grip) && ScrollCornerIsSizeGrip(handler, screenCorner)) {
    const TsMaskData& element = manager->ma[grip];
    // The grip is aligned to the corner's bottom-right.
    PaintGlyphOver(b, {w - element.Width, h - element.Height}, 0, element, manager);
  }
  BlitBar(dc, r, PartScratch(), b);
}

}  // namespace

void PaintScrollArrow(const TRect& r, std::int32_t state, const TPixelView& b, std::int32_t side,
                      TsSkinManager& manager) {
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  const TacConstElementData& element = manager.ConstData.ScrollBtns[side];
  // A skin may give the button a larger picture than the bar's thickness: it then reaches
  // further into the track, while the glyph keeps the middle of the button's own place.
  const bool grows = element.SkinIndex >= 0 && manager.IsValidSkinIndex(element.SkinIndex) &&
                     manager.gd[element.SkinIndex].ReservedBoolean &&
                     manager.IsValidImgIndex(element.MaskIndex);
  const TsMaskData* mask = grows ? &manager.ma[element.MaskIndex] : nullptr;
  const TRect painted = ScrollButtonRect(r, side, grows,
                                         mask != nullptr ? TPoint{mask->Width, mask->Height} : TPoint{});
  const std::int32_t w = painted.Right - painted.Left, h = painted.Bottom - painted.Top;
  if (w <= 0 || h <= 0) return;
  const TPixelView button = PartScratch().Take(w, h);
  // The button is rendered over a background taken from b at the painted spot, so the track
  // already in b shows through. This is why arrows are painted after the tracks.
  RenderSectionWithBorder(element.SkinIndex, element.MaskIndex, element.BGIndex[0],
                          CacheViewFor(b, 0, 0), state, TRect{0, 0, w, h},
                          {painted.Left, painted.Top}, button, &manager);
  // r moved into the button bitmap's own coordinates, so the glyph stays centred on the arrow's
  // own place even when the button grew.
  const TRect place{r.Left - painted.Left, r.Top - painted.Top, r.Right - painted.Left,
                    r.Bottom - painted.Top};
  // Without a glyph image, a drawn arrow is used in the section's font colour for the state, with
  // the state capped at 2.
  if (element.GlyphIndex < 0) {
    if (manager.IsValidSkinIndex(element.SkinIndex)) {
      const TColor color =
          manager.gd[element.SkinIndex].Props[std::min(state, 2)].FontColor.Color;
      TRect glyph = place;
      // A pressed state (above 1) moves the arrow 1 pixel right and down when the skin's button
      // options ask for it.
      if (state > 1 && manager.ButtonsOptions()->ShiftContentOnClick) {
        glyph.Left += 1;
        glyph.Top += 1;
        glyph.Right += 1;
        glyph.Bottom += 1;
      }
      PaintSmoothArrow(button, color, static_cast<TColor>(0x1FFFFFFF), glyph,
                       static_cast<Byte>(side), manager.CommonSkinData.ArrowLineWidth,
                       manager.ScaleInt(ScrollArrowSize, 0));
    }
  } else {
    PaintCenteredGlyph(button, element.GlyphIndex, state, place, manager);
  }
  CopyPixelsInto(b, button, {painted.Left, painted.Top});
}

// The background is taken from b at r, so transparent parts of the thumb show the track beneath.
void PaintScrollThumb(const TRect& r, std::int32_t state, const TPixelView& b, bool vertical,
                      TsSkinManager& manager) {
  const std::int32_t w = r.Right - r.Left, h = r.Bottom - r.Top;
  if (w <= 0 || h <= 0) return;
  // Sliders[1] is the vertical thumb, Sliders[0] the horizontal one.
  const TacConstElementData& element = manager.ConstData.Sliders[vertical ? 1 : 0];
  const TPixelView thumb = PartScratch().Take(w, h);
  RenderSectionWithBorder(element.SkinIndex, element.MaskIndex, element.BGIndex[0],
                          CacheViewFor(b, r.Left, r.Top), state, TRect{0, 0, w, h}, {0, 0}, thumb,
                          &manager);
  PaintCenteredGlyph(thumb, element.GlyphIndex, state, TRect{0, 0, w, h}, manager);
  CopyPixelsInto(b, thumb, {r.Left, r.Top});
}

bool DrawScrollBar(TacScrollBar& bar, HWND wnd, HDC dc, std::int32_t thumbPos,
                   std::int32_t pressedPart, const TRect& barRect) {
  // Returns false and paints nothing during a thumb drag, which PaintDraggedScrollBar paints
  // instead.
  if (bar.sw == nullptr || bar.sw->fThumbTracking || !BarPaintable(bar, barRect)) return false;
  // A vertical bar is also skipped while DontRepaint is set, which the tracking code sets around
  // the scroll messages it sends.
  if (bar.nBarType == SB_VERT && bar.sw->DontRepaint) return false;
  // The scroll values are read again so the thumb geometry matches the window's current range.
  bar.ReadScrollInfo(wnd);
  const TacScrollWnd& handler = *bar.sw;
  TControl* owner = handler.OwnerControl();
  const TacScrollTracking& t = ScrollTracking;
  TBarLook look;
  look.Enabled = IsScrollBarShown(bar) && (owner == nullptr || owner->Enabled());
  const bool tracked = t.Window == wnd;
  const bool hot = t.HotWindow == wnd && t.HotBar == bar.nBarType;
  // A pressed part shows only on the window that holds the press.
  if (!tracked) pressedPart = spNone;
  const TacBarGeometry g = BarGeometry(bar);
  const TacThumb thumb = GetThumbGeometry(g, barRect);
  const std::int32_t barStart = g.Vertical ? barRect.Top : barRect.Left;
  look.ThumbSize = thumb.Size;
  // A thumbPos of -1 means the computed thumb position. Any other value is a pixel in barRect's
  // coordinates. Example: barRect.Top 40 and thumb.Start 75 give ThumbStart 35.
  look.ThumbStart = (thumbPos != -1 ? thumbPos : thumb.Start) - barStart;
  // Pressed takes precedence over hot, and a disabled bar is never hot.
  auto arrowState = [&](std::int32_t part) {
    if (pressedPart == part) return 2;
    return hot && t.HotPart == part && look.Enabled ? 1 : 0;
  };
  look.FirstArrow = arrowState(spFirstArrow);
  look.SecondArrow = arrowState(spSecondArrow);
  look.TrackBefore = pressedPart == spTrackBefore ? 2 : 0;
  look.TrackAfter = pressedPart == spTrackAfter ? 2 : 0;
  // The thumb is hot only when the hot window is also the tracked window.
  look.Thumb = hot && tracked && t.HotPart == spThumb && look.Enabled ? 1 : 0;
  look.ThumbShown =
      look.Enabled && ScrollThumbDrawn(g, g.Vertical ? barRect.Bottom - barRect.Top
                                                     : barRect.Right - barRect.Left);
  const TPixelView b = PaintBarImage(bar, wnd, barRect, look);
  BlitBar(dc, barRect, BarScratch(bar.nBarType == SB_VERT), b);
  return true;
}

// thumbOffset is counted from the bar's start. The thumb keeps the size measured at the press and
// is drawn pressed. Arrows and tracks keep state 0, and the bar counts as enabled.
void PaintDraggedScrollBar(TacScrollWnd& handler, TacScrollBar& bar, std::int32_t thumbOffset) {
  const HWND wnd = handler.CtrlHandle;
  const TRect barRect = BarRectInWindow(handler, bar.nBarType, wnd);
  if (!BarPaintable(bar, barRect)) return;
  TBarLook look;
  look.ThumbShown = true;
  look.Thumb = 2;
  look.ThumbStart = thumbOffset;
  look.ThumbSize = ScrollTracking.ThumbSize;
  const TPixelView b = PaintBarImage(bar, wnd, barRect, look);
  // A window DC is used because the bar lies in the non-client area. It is released right after
  // the copy.
  HDC dc = ::GetWindowDC(wnd);
  BlitBar(dc, barRect, BarScratch(bar.nBarType == SB_VERT), b);
  ::ReleaseDC(wnd, dc);
}

bool ScrollCornerIsSizeGrip(const TacScrollWnd& handler, const TRect& corner) {
  const HWND parent = ::GetParent(handler.CtrlHandle);
  // Only a parent that is a top-level window (no parent of its own and no WS_CHILD style) can have
  // its size grip at this corner.
  if (parent == nullptr || ::GetParent(parent) != nullptr ||
      (::GetWindowLongPtrW(parent, GWL_STYLE) & WS_CHILD))
    return false;
  RECT client{};
  ::GetClientRect(parent, &client);
  POINT corner2{client.right, client.bottom};
  ::ClientToScreen(parent, &corner2);
  // The corner's outer edge, with the frame edge on that side added, must meet the parent's client
  // bottom-right in screen coordinates. Example: corner Right 500 and cxRightEdge 2 must give 502.
  const std::int32_t outerX =
      handler.fLeftScrollbar ? corner.Left - handler.cxLeftEdge : corner.Right + handler.cxRightEdge;
  return outerX == corner2.x && corner.Bottom + handler.cyBottomEdge == corner2.y;
}

// A null handler, or one missing either bar, paints nothing.
void DrawNCScrollBars(TacScrollWnd* handler, HWND wnd, std::int32_t thumbPos, HDC dc) {
  if (handler == nullptr || !handler->sBarHorz || !handler->sBarVert) return;
  if (TsCommonData* data = handler->SkinData) {
    // Painting is also skipped while the skin data is refreshing, while the owner is being
    // created, or while the window is hidden and the owner is not showing.
    if (data->RefreshUpdating(false)) return;
    if (TControl* owner = handler->OwnerControl()) {
      if (owner->ControlState().Contains(csCreating)) return;
      auto win = dynamic_cast<TWinControl*>(owner);
      if (!::IsWindowVisible(wnd) && (win == nullptr || !win->Showing())) return;
    }
    // A changed background has the window prepare its cache before the bars query it.
    if (data->BGChanged) SendSkinCommand(wnd, SKINCMD_PREPARECACHE, 0);
  }
  // With no DC given, the window's own DC is taken and released at the end.
  const bool ownDC = dc == nullptr;
  if (ownDC) dc = ::GetWindowDC(wnd);
  const TacScrollTracking& t = ScrollTracking;
  for (std::int32_t barType : {SB_HORZ, SB_VERT}) {
    TacScrollBar& bar = *handler->Bar(barType);
    if (!bar.fScrollVisible) continue;
    // Only the pressed bar shows a pressed part. ShownPressedPart is spNone while the mouse is off
    // the pressed part.
    const std::int32_t pressed = t.TrackedBar == barType ? t.ShownPressedPart : spNone;
    DrawScrollBar(bar, wnd, dc, thumbPos, pressed, BarRectInWindow(*handler, barType, wnd));
  }
  // The corner exists only when both bars are shown; otherwise its rectangle has no size.
  if (handler->sBarHorz->fScrollVisible && handler->sBarVert->fScrollVisible)
    PaintScrollCorner(*handler, wnd, dc);
  if (ownDC) ::ReleaseDC(wnd, dc);
}
