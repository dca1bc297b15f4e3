// Routines the painted control handlers share.
#include "skin/controls/handlerpaint_win.h"

#include "skin/controls/mainwnd_win.h"
#include "skin/controls/scrollwnd_win.h"
#include "skin/engine/seam.h"
#include "skin/engine/skinmanager.h"
#include "skin/graphics/alphablend.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/utils_win.h"
#include "ui/bitmap.h"

void RefreshHandlerRects(TacHandlerBase& handler) {
  SkinLayerRoutines().GetWindowAndParentRects(handler.CtrlHandle, handler.ParentWnd,
                                              handler.WndRect, handler.WndPos, handler.WndSize,
                                              handler.ParentRect);
}

void SelectWindowFont(TCanvas& canvas, HWND wnd) {
  auto font = reinterpret_cast<HFONT>(::SendMessageW(wnd, WM_GETFONT, 0, 0));
  if (font == nullptr) font = static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
  LOGFONTW lf{};
  if (::GetObjectW(font, sizeof(lf), &lf) == 0) return;
  TFont& f = *canvas.Font();
  f.SetName(FromWide(lf.lfFaceName));
  f.SetHeight(lf.lfHeight);
  TFontStyles style;
  if (lf.lfWeight >= FW_BOLD) style.Include(fsBold);
  if (lf.lfItalic) style.Include(fsItalic);
  if (lf.lfUnderline) style.Include(fsUnderline);
  if (lf.lfStrikeOut) style.Include(fsStrikeOut);
  f.SetStyle(style);
  f.SetCharset(lf.lfCharSet);
}

TsSkinManager* HandlerSkinManager(const TacMainWnd& handler) {
  if (handler.SkinManager != nullptr) return handler.SkinManager;
  return handler.SkinData != nullptr ? handler.SkinData->ReadSkinManager() : nullptr;
}

void ShowHandlerCache(HDC dc, TBitmap& cache) {
  ::BitBlt(dc, 0, 0, cache.Width(), cache.Height(), cache.Canvas()->Handle(), 0, 0, SRCCOPY);
}

void ApplyDisabledFade(TBitmap& cache, const TCacheInfo& background, TPoint wndPos) {
  if (background.Bmp != nullptr) {
    const TRect under = Bounds(wndPos.X + background.X, wndPos.Y + background.Y, cache.Width(),
                               cache.Height());
    BlendBitmapRectKeyed(PixelViewOf(cache), 0, 0, PixelViewOf(*background.Bmp), under,
                         DisabledBlendWeight, clFuchsia);
  } else {
    BlendBitmapWithColor(PixelViewOf(cache), DisabledBlendWeight, background.FillColor);
  }
}

bool ButtonContentShifts(const TacMainWnd& handler, bool skinned) {
  if (!skinned) return true;
  TsSkinManager* manager = HandlerSkinManager(handler);
  return manager != nullptr && manager->ButtonsOptions()->ShiftContentOnClick;
}
