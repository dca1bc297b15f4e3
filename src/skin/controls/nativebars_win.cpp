// The native tool-bar, container and search-box handlers.
#include "skin/controls/nativebars_win.h"

#include <commctrl.h>

#include <vector>

#include "skin/controls/handlercache_win.h"
#include "skin/controls/handlerpaint_win.h"
#include "skin/controls/scrollwnd_win.h"
#include "skin/controls/toolbarlayout.h"
#include "skin/engine/commondata.h"
#include "skin/engine/elementpainters.h"
#include "skin/engine/sectionpainters.h"
#include "skin/engine/sectiontext_win.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/alphablend.h"
#include "skin/graphics/bitmapops_win.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/dcroutines_win.h"
#include "skin/graphics/pixelops.h"
#include "ui/bitmap.h"

namespace {

// After a size or position change, the whole window is repainted at once: frame, client area and
// children.
constexpr UINT NativeBarRedrawFlags =
    RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME;
// The search box's frame width is fixed, not measured.
constexpr std::int32_t SearchFrameWidth = 3;

// The window's cache built over the parent's background while it is out of date; a rebuild
// also gives the frame's width when one is asked for.
void PrepareNativeCache(TacMainWnd& h, TRect& clientRect, std::int32_t* borderWidth = nullptr) {
  // Rects are refreshed on every call. The rest runs only while BGChanged is set, so clientRect
  // and borderWidth keep their old values when the cache is current.
  RefreshHandlerRects(h);
  if (!h.SkinData->BGChanged) return;
  RECT cr{};
  ::GetClientRect(h.CtrlHandle, &cr);
  clientRect = TRect{cr.left, cr.top, cr.right, cr.bottom};
  PrepareHandlerCache(h.SkinData, h.CtrlHandle, false);
  PaintBorderCorners(h.SkinData, 0, &h);
  h.SkinData->BGChanged = false;
  // The border width is half of the height the frame takes: a window 30 pixels high with a
  // 24-pixel client gives (30 - 24) / 2 = 3.
  if (borderWidth != nullptr) *borderWidth = (h.WndSize.Y - (clientRect.Bottom - clientRect.Top)) / 2;
}

// The frame strips of width `width` from the cache into the window's DC.
void CopyNativeFrame(TacMainWnd& h, std::int32_t width) {
  // The window DC covers the frame as well as the client area. SaveDC and RestoreDC undo any DC
  // changes CopyBorderStrips makes before the release.
  HDC dc = ::GetWindowDC(h.CtrlHandle);
  const int saved = ::SaveDC(dc);
  CopyBorderStrips(dc, 0, 0, h.WndSize.X, h.WndSize.Y, h.SkinData->FCacheBmp->Canvas()->Handle(),
                   0, 0, width);
  ::RestoreDC(dc, saved);
  ::ReleaseDC(h.CtrlHandle, dc);
}

// The cache part inside the frame made opaque and copied to dc (the window's own DC without).
void ShowNativeClient(TacMainWnd& h, TBitmap& bmp, std::int32_t border, HDC given) {
  // Every pixel gets alpha 255 before the blit.
  SetAlphaInRect(PixelViewOf(bmp), TRect{0, 0, bmp.Width(), bmp.Height()}, 255, clNone);
  // The blit takes the cache from (border, border) and puts it at the client origin: a 100x40
  // bitmap with border 2 gives a 96x36 picture. Only a DC this function obtained itself is
  // released.
  HDC dc = given != nullptr ? given : ::GetDC(h.CtrlHandle);
  ::BitBlt(dc, 0, 0, bmp.Width() - 2 * border, bmp.Height() - 2 * border, bmp.Canvas()->Handle(),
           border, border, SRCCOPY);
  if (given == nullptr) ::ReleaseDC(h.CtrlHandle, dc);
}

void MakeActiveOnMouseMove(HWND wnd) {
  // Unlike the base handler, this sets the active control on each move without first comparing it
  // with the current one.
  TsSkinManager* def = TsSkinManager::DefaultManager();
  if (def != nullptr && !def->ComponentState().Contains(csDesigning) && ::IsWindowEnabled(wnd))
    def->SetActiveControl(wnd);
}

bool HasClientEdge(HWND wnd) {
  return (::GetWindowLongW(wnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0;
}

// The frame of a window with a client edge from its cache; whether there was one to paint.
bool PaintNativeClientEdge(TacMainWnd& h, TRect& clientRect, std::int32_t& borderWidth) {
  // Nothing is painted for a window without WS_EX_CLIENTEDGE, or while its background is pending.
  // The frame width then comes from the width the frame takes, (WndSize.X - client width) / 2.
  if (!HasClientEdge(h.CtrlHandle) || h.SkinData->RefreshUpdating(false)) return false;
  PrepareNativeCache(h, clientRect, &borderWidth);
  CopyNativeFrame(h, (h.WndSize.X - (clientRect.Right - clientRect.Left)) / 2);
  return true;
}

// A paint answered by `print` into the message's DC, unless the background is pending.
template <class Print>
void PaintNativeWindow(TacMainWnd& h, Print print) {
  // BeginPaint and EndPaint always pair, so the update region is validated even when print is
  // skipped.
  PAINTSTRUCT ps{};
  ::BeginPaint(h.CtrlHandle, &ps);
  if (!h.SkinData->RefreshUpdating(false)) print();
  ::EndPaint(h.CtrlHandle, &ps);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TacToolBarWnd

std::int32_t TacToolBarWnd::Count() {
  // The query runs through this handler's acWndProc, which passes it to the toolbar's previous
  // procedure.
  return static_cast<std::int32_t>(ProcessMessage(TB_BUTTONCOUNT, 0, 0));
}

TRect TacToolBarWnd::GetButtonRect(std::int32_t index) {
  RECT r{};
  // TB_GETITEMRECT measures from the client corner; callers shift the result into whole-window
  // coordinates.
  ProcessMessage(TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
  return TRect{r.left, r.top, r.right, r.bottom};
}

void TacToolBarWnd::PrepareCache() { PrepareNativeCache(*this, ClientRect, &BorderWidth); }

void TacToolBarWnd::AC_WMNCPaint() { PaintNativeClientEdge(*this, ClientRect, BorderWidth); }

// The cache is copied into a fresh bitmap of the same size, the buttons are drawn over it, and
// then the part inside the frame is shown.
void TacToolBarWnd::AC_WMPrint(HDC dc) {
  PrepareCache();
  auto bmp = NewBitmap32Like(*SkinData->FCacheBmp);
  DrawButtons(*bmp);
  ShowNativeClient(*this, *bmp, BorderWidth, dc);
}

void TacToolBarWnd::DrawButtons(TBitmap& bmp) {
  TBitmap& cache = *SkinData->FCacheBmp;
  ::BitBlt(bmp.Canvas()->Handle(), 0, 0, cache.Width(), cache.Height(), cache.Canvas()->Handle(),
           0, 0, SRCCOPY);
  // Each item rect is offset by the frame width, because the bitmap holds the whole window: with
  // BorderWidth 2, a button at (0,0,23,22) is drawn at (2,2,25,24).
  for (std::int32_t i = 0, n = Count(); i < n; ++i) {
    const TRect r = GetButtonRect(i);
    DrawBtn(i, TRect{r.Left + BorderWidth, r.Top + BorderWidth, r.Right + BorderWidth,
                     r.Bottom + BorderWidth},
            bmp.Canvas()->Handle());
  }
}

bool TacToolBarWnd::DrawBtn(std::int32_t index, const TRect& r, HDC dc) {
  TBBUTTON button{};
  // Only a missing button answers False. A missing manager or an empty rect still answers True
  // with nothing drawn.
  if (ProcessMessage(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button)) == 0)
    return false;
  TsSkinManager* manager = HandlerSkinManager(*this);
  const std::int32_t rw = r.Right - r.Left, rh = r.Bottom - r.Top;
  if (manager == nullptr || rw <= 0 || rh <= 0) return true;
  TBitmap& cache = *SkinData->FCacheBmp;
  auto b = NewDibBitmap32(rw, rh);
  const TCacheView behind = CacheViewFor(PixelViewOf(cache), 0, 0);
  // For a separator, only the divider strip is drawn, over the bar background copied under it, and
  // only when the skin has a DIVIDER section with a BORDERSMASK mask.
  if ((button.fsStyle & BTNS_SEP) != 0) {
    const std::int32_t divider = manager->GetSkinIndex(u"DIVIDER");
    if (divider < 0 || manager->GetMaskIndex(divider, u"BORDERSMASK") < 0) return true;
    ::BitBlt(b->Canvas()->Handle(), 0, 0, rw, rh, cache.Canvas()->Handle(), r.Left, r.Top, SRCCOPY);
    const TRect strip = NativeSeparatorStrip(rw, rh);
    RenderSection(divider, behind, 0, strip, {r.Left + strip.Left, r.Top + strip.Top},
                  PixelViewOf(*b), manager);
    ::BitBlt(dc, r.Left, r.Top, rw, rh, b->Canvas()->Handle(), 0, 0, SRCCOPY);
    return true;
  }
  // Hover is tested in screen coordinates. The rect is moved by WndRect's top-left, and the right
  // and bottom edges are excluded.
  const TPoint cursor = GetMousePosition();
  const TRect onScreen{r.Left + WndRect.Left, r.Top + WndRect.Top, r.Right + WndRect.Left,
                       r.Bottom + WndRect.Top};
  const TacNativeButtonState st = NativeToolButtonState(
      button.fsState, cursor.X >= onScreen.Left && cursor.X < onScreen.Right &&
                          cursor.Y >= onScreen.Top && cursor.Y < onScreen.Bottom);
  const std::int32_t section = manager->ConstData.Sections[ssToolButton];
  RenderSection(section, behind, st.State, TRect{0, 0, rw, rh}, {r.Left, r.Top}, PixelViewOf(*b),
                manager);
  // The length first, then a buffer of that size.
  String text;
  const auto length =
      static_cast<std::int32_t>(ProcessMessage(TB_GETBUTTONTEXTW, button.idCommand, 0));
  // A length of 0 or less means the button has no text. The buffer has one more place for the
  // terminator.
  if (length > 0) {
    std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1, L'\0');
    ProcessMessage(TB_GETBUTTONTEXTW, button.idCommand, reinterpret_cast<LPARAM>(buffer.data()));
    text = String(reinterpret_cast<const char16_t*>(buffer.data()));
  }
  auto images = reinterpret_cast<HIMAGELIST>(ProcessMessage(TB_GETIMAGELIST, 0, 0));
  TacNativeButtonShape shape;
  shape.Width = rw;
  shape.Height = rh;
  shape.Shift = st.Shift;
  shape.HasText = !text.empty();
  shape.WholeDropDown = (button.fsStyle & BTNS_WHOLEDROPDOWN) != 0;
  // The arrow glyph is the skin's bottom scroll-button glyph. Its size enters the layout only when
  // that index is valid.
  const std::int32_t arrow = manager->ConstData.ScrollBtns[asBottom].GlyphIndex;
  shape.HasArrow = manager->IsValidImgIndex(arrow);
  if (shape.HasArrow)
    shape.Arrow = {manager->ma[static_cast<std::size_t>(arrow)].Width,
                   manager->ma[static_cast<std::size_t>(arrow)].Height};
  // The image size enters the layout only when the toolbar has an image list and the button has a
  // non-negative image index; the draw below uses the same test.
  if (images != nullptr && button.iBitmap >= 0) {
    int cx = 0, cy = 0;
    ::ImageList_GetIconSize(images, &cx, &cy);
    shape.Image = {cx, cy};
  }
  const TacNativeButtonContent content = NativeToolButtonContent(shape);
  if (images != nullptr && button.iBitmap >= 0) {
    ::ImageList_SetBkColor(images, CLR_NONE);
    ::ImageList_Draw(images, button.iBitmap, b->Canvas()->Handle(), content.ImagePos.X,
                     content.ImagePos.Y, ILD_NORMAL);
  }
  if (content.DrawArrow)
    PaintMaskGlyph(PixelViewOf(*b), content.ArrowPos, st.State, 1,
                   manager->ma[static_cast<std::size_t>(arrow)], CacheViewFor(PixelViewOf(*b), 0, 0),
                   manager);
  if (!text.empty()) DrawBtnText(*b, text, content.Text, st.State);
  // A disabled button fades toward the bar.
  if ((button.fsState & TBSTATE_ENABLED) == 0)
    BlendBitmapRectKeyed(PixelViewOf(*b), 0, 0, PixelViewOf(cache), r, DisabledBlendWeight,
                         0xFF00FF);
  ::BitBlt(dc, r.Left, r.Top, rw, rh, b->Canvas()->Handle(), 0, 0, SRCCOPY);
  return true;
}

void TacToolBarWnd::DrawBtnText(TBitmap& b, const String& text, const TRect& r,
                                std::int32_t state) {
  TsSkinManager* manager = HandlerSkinManager(*this);
  HDC dc = b.Canvas()->Handle();
  // The toolbar's font, when it has one, is selected into the bitmap's DC for measuring and
  // drawing, and the old font is put back at the end.
  auto font = reinterpret_cast<HFONT>(::SendMessageW(CtrlHandle, WM_GETFONT, 0, 0));
  HGDIOBJ old = font != nullptr ? ::SelectObject(dc, font) : nullptr;
  TEXTMETRICW tm{};
  ::GetTextMetricsW(dc, &tm);
  // The font's line height sets where a second caption line starts.
  const std::int32_t th = tm.tmHeight;
  std::int32_t section = manager->ConstData.Sections[ssToolButton];
  // A normal-state button takes the control's own section for its text when that section gives its
  // own font. Other states always use the tool-button section.
  if (state == 0 && manager->IsValidSkinIndex(SkinData->SkinIndex) &&
      manager->gd[static_cast<std::size_t>(SkinData->SkinIndex)].GiveOwnFont)
    section = SkinData->SkinIndex;
  // Text has only two states: any non-zero button state draws as 1.
  const std::int32_t textState = state != 0 ? 1 : 0;
  b.Canvas()->Brush()->SetStyle(bsClear);
  // The caption is split to fit the rect's width plus 4, with each piece measured in the selected
  // font.
  const TacCaptionLines lines =
      SplitToolButtonCaption(text, r.Right - r.Left + 4, [dc](StringView s) {
        SIZE size{};
        ::GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(s.data()),
                                static_cast<int>(s.size()), &size);
        return static_cast<std::int32_t>(size.cx);
      });
  // With two lines, the first is centred in a row one font-height tall and the second fills the
  // rest with an end ellipsis. Otherwise one block is centred and word-wrapped.
  if (!lines.Line1.empty() && !lines.Line2.empty()) {
    TRect first{r.Left, r.Top, r.Right, r.Top + th};
    TRect second{r.Left, r.Top + th, r.Right, r.Bottom};
    DrawTextBySectionCore(*b.Canvas(), reinterpret_cast<const wchar_t*>(lines.Line1.c_str()), true,
                          first, DT_CENTER, section, textState, manager);
    DrawTextBySectionCore(*b.Canvas(), reinterpret_cast<const wchar_t*>(lines.Line2.c_str()), true,
                          second, DT_END_ELLIPSIS, section, textState, manager);
  } else {
    TRect all = r;
    DrawTextBySectionCore(*b.Canvas(), reinterpret_cast<const wchar_t*>(text.c_str()), true, all,
                          DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_END_ELLIPSIS, section,
                          textState, manager);
  }
  if (old != nullptr) ::SelectObject(dc, old);
}

void TacToolBarWnd::acWndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_PAINT:
      // A hidden toolbar's WM_PAINT goes through the base handler to the previous procedure.
      if (!::IsWindowVisible(CtrlHandle)) break;
      // WParam's DC is passed as given. When it is zero, ShowNativeClient uses the window's own
      // DC.
      PaintNativeWindow(*this, [&] { AC_WMPrint(reinterpret_cast<HDC>(message.WParam)); });
      return;
    case WM_ERASEBKGND:
      // Answering 1 reports the background as erased, so the system does not paint over the area
      // the cache covers.
      message.Result = 1;
      return;
    case WM_NCPAINT:
      AC_WMNCPaint();
      return;
    case WM_PRINT:
      AC_WMPrint(reinterpret_cast<HDC>(message.WParam));
      return;
    default:
      break;
  }
  TacMainWnd::acWndProc(message);
  switch (message.Msg) {
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
      // After the previous procedure has applied the size or position, the cache is marked stale
      // and the whole window is redrawn.
      SkinData->BGChanged = true;
      ::RedrawWindow(CtrlHandle, nullptr, nullptr, NativeBarRedrawFlags);
      break;
    case WM_MOUSEMOVE:
      MakeActiveOnMouseMove(CtrlHandle);
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// TacContainerWnd

void TacContainerWnd::AfterCreation() {
  // A container without a section takes TRANSPARENT before the base handler ends loading.
  if (SkinData->SkinSection().empty()) SkinData->WriteSkinSection(u"TRANSPARENT");
  TacMainWnd::AfterCreation();
}

void TacContainerWnd::PrepareCache() { PrepareNativeCache(*this, ClientRect, &BorderWidth); }

bool TacContainerWnd::AC_WMNCPaint() { return PaintNativeClientEdge(*this, ClientRect, BorderWidth); }

void TacContainerWnd::AC_WMPrint(HDC dc) {
  if (!::IsWindowVisible(CtrlHandle)) return;
  // Unlike the toolbar, the cache is rebuilt on every print, because BGChanged is set before
  // PrepareCache. Nothing is drawn over the copy.
  SkinData->BGChanged = true;
  PrepareCache();
  auto bmp = NewBitmap32Like(*SkinData->FCacheBmp);
  TBitmap& cache = *SkinData->FCacheBmp;
  ::BitBlt(bmp->Canvas()->Handle(), 0, 0, cache.Width(), cache.Height(), cache.Canvas()->Handle(),
           0, 0, SRCCOPY);
  ShowNativeClient(*this, *bmp, BorderWidth, dc);
}

void TacContainerWnd::acWndProc(TMessage& message) {
  // Visibility is read once, before the message is handled.
  const bool visible = ::IsWindowVisible(CtrlHandle) != FALSE;
  switch (message.Msg) {
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
      // Size and position changes mark the cache stale before the base handler runs. WM_SIZE marks
      // it again afterwards.
      SkinData->BGChanged = true;
      break;
    case WM_PAINT:
      if (!visible) break;
      PaintNativeWindow(*this, [&] { AC_WMPrint(reinterpret_cast<HDC>(message.WParam)); });
      return;
    case WM_ERASEBKGND:
      message.Result = 1;
      return;
    case WM_NCPAINT:
      // WM_NCPAINT is finished here even when the container is hidden, so nothing paints its frame
      // then.
      if (visible) AC_WMNCPaint();
      return;
    case WM_PRINT:
      AC_WMPrint(reinterpret_cast<HDC>(message.WParam));
      return;
    default:
      break;
  }
  TacMainWnd::acWndProc(message);
  switch (message.Msg) {
    case WM_SIZE:
      SkinData->BGChanged = true;
      break;
    case WM_WINDOWPOSCHANGED:
      ::SendMessageW(CtrlHandle, WM_NCPAINT, 0, 0);
      break;
    case WM_MOUSEMOVE:
      MakeActiveOnMouseMove(CtrlHandle);
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// TacSearchWnd

void TacSearchWnd::AfterCreation() {
  if (SkinData->SkinSection().empty()) SkinData->WriteSkinSection(u"TRANSPARENT");
  TacMainWnd::AfterCreation();
}

// No border width is asked for, because the frame is SearchFrameWidth wide.
void TacSearchWnd::PrepareCache() { PrepareNativeCache(*this, ClientRect); }

void TacSearchWnd::AC_WMNCPaint() {
  if (SkinData->RefreshUpdating(false)) return;
  PrepareCache();
  CopyNativeFrame(*this, SearchFrameWidth);
}

void TacSearchWnd::acWndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_PAINT:
      // WM_PAINT goes to the previous procedure first so the box draws its client area. Then the
      // skin frame is painted over the non-client area.
      TacMainWnd::acWndProc(message);
      AC_WMNCPaint();
      return;
    case WM_ERASEBKGND:
      message.Result = 1;
      return;
    case WM_NCPAINT:
      // The system's own frame painting never runs.
      AC_WMNCPaint();
      return;
    default:
      break;
  }
  TacMainWnd::acWndProc(message);
  switch (message.Msg) {
    case WM_SIZE:
      SkinData->BGChanged = true;
      ::RedrawWindow(CtrlHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      break;
    case WM_MOUSEMOVE:
      MakeActiveOnMouseMove(CtrlHandle);
      break;
    default:
      break;
  }
}
