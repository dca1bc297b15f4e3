// Background queries between skinned parents and children, and cache copies to the screen.
#include "skin/engine/backgrounds.h"

#include "base/colors.h"
#include "skin/engine/commondata.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/skinoptions.h"
#include "skin/engine/windowroutines.h"
#include "ui/bitmap.h"
#include "ui/gdi_handles.h"
#include "ui/controls.h"
#include "ui/wincontrol.h"

namespace {

// Clears only the answer fields; OffsetX, OffsetY, DrawDC and DrawRect stay as the caller set
// them, since PaintIntoQuery reads them.
void StartQuery(TacBackgroundQuery& query, bool pleaseDraw) {
  query.BgType = 0;
  query.Bmp = nullptr;
  query.PleaseDraw = pleaseDraw;
  query.FillRect = TRect{};
}

// The unanswered asker paints itself into the query's DC, its origin at the query's offset.
template <typename Send>
void PaintIntoQuery(TacBackgroundQuery& query, Send send) {
  HDC dc = query.DrawDC;
  TSaveDCGuard saved(dc);
  POINT origin{};
  ::GetViewportOrgEx(dc, &origin);
  ::SetViewportOrgEx(dc, origin.x - query.OffsetX, origin.y - query.OffsetY, nullptr);
  // The origin moves back by the offset, so the asker's point (OffsetX, OffsetY) lands on the old
  // origin; DrawRect moves with it to keep the same device area: offset (10, 5) turns (0, 0, 20,
  // 20) into (10, 5, 30, 25), and the query keeps that rectangle.
  query.DrawRect.Left += query.OffsetX;
  query.DrawRect.Right += query.OffsetX;
  query.DrawRect.Top += query.OffsetY;
  query.DrawRect.Bottom += query.OffsetY;
  ::IntersectClipRect(dc, query.DrawRect.Left, query.DrawRect.Top, query.DrawRect.Right,
                      query.DrawRect.Bottom);
  // The background is erased before the paint, both into dc passed through wParam.
  send(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc));
  send(WM_PAINT, reinterpret_cast<WPARAM>(dc));
}

bool StandardImagesTransparent(TsSkinManager* manager) {
  return manager == nullptr || manager->Options()->GetBoolOption(TacOptions::StdImgTransparency);
}

// The cache's area at Src into R, DC state restored on every path.
void CopyCacheArea(TsCommonData& data, TPoint src, HDC dc, const TRect& r) {
  ::BitBlt(dc, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, data.FCacheBmp->Canvas()->Handle(),
           src.X, src.Y, SRCCOPY);
}

bool CacheUsable(const TsCommonData& data) {
  return data.FCacheBmp != nullptr && !data.FCacheBmp->Empty() && data.FCacheBmp->Width() > 0 &&
         data.FCacheBmp->Height() > 0;
}

}  // namespace

bool QueryWindowBackground(TacBackgroundQuery& query, HWND wnd, bool pleaseDraw) {
  StartQuery(query, pleaseDraw);
  SendSkinCommand(wnd, SKINCMD_GETBACKGROUND, reinterpret_cast<LPARAM>(&query));
  // A nonzero BgType means the window answered the command.
  if (query.BgType != 0) return true;
  if (pleaseDraw) {
    PaintIntoQuery(query, [&](UINT msg, WPARAM w) { ::SendMessageW(wnd, msg, w, 0); });
    // After painting the result is False, unlike QueryControlBackground.
    return false;
  }
  TsSkinManager* manager = TsSkinManager::DefaultManager();
  query.Color = manager != nullptr ? manager->GetGlobalColor() : clBtnFace;
  query.BgType = 1;
  return false;
}

bool QueryControlBackground(TacBackgroundQuery& query, TControl* control, bool pleaseDraw) {
  StartQuery(query, pleaseDraw);
  SendSkinCommandToControl(control, SKINCMD_GETBACKGROUND, reinterpret_cast<LPARAM>(&query));
  if (query.BgType != 0) return true;
  if (pleaseDraw) {
    PaintIntoQuery(query, [&](UINT msg, WPARAM w) { control->Perform(msg, w, 0); });
    return true;
  }
  query.BgType = 1;
  // A black answer is taken as no answer.
  const LRESULT answer = control->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_GETBGCOLOR), 0);
  query.Color = answer != 0 ? static_cast<TColor>(answer) : ColorToRGB(control->Color());
  return true;
}

void BackgroundToCacheInfo(const TacBackgroundQuery& query, TCacheInfo& info) {
  // Only a picture answer goes through CacheInfoFor; any other answer becomes an info that is not
  // Ready, carrying Bmp, offsets, fill colour and fill rectangle as given.
  if (query.BgType == 2) {
    info = CacheInfoFor(query.Bmp, query.OffsetX, query.OffsetY);
    return;
  }
  info.Bmp = query.Bmp;
  info.X = query.OffsetX;
  info.Y = query.OffsetY;
  info.Ready = false;
  info.FillColor = ColorToRGB(query.Color);
  info.FillRect = query.FillRect;
}

void GetWindowParentCacheInfo(HWND wnd, TCacheInfo& info) {
  HWND parent = wnd != nullptr ? ::GetParent(wnd) : nullptr;
  // A null handle or a top-level window gives EmptyCacheInfo.
  if (parent == nullptr) {
    info = EmptyCacheInfo;
    return;
  }
  TacBackgroundQuery query;
  QueryWindowBackground(query, parent, false);
  BackgroundToCacheInfo(query, info);
}

void ExcludeChildControlsFromClip(HDC dc, TWinControl* parent, std::int32_t offsetX,
                                  std::int32_t offsetY) {
  if (parent == nullptr) return;
  // Graphic controls stay in the clip when standard images are transparent or no default manager
  // exists; every other visible child is cut out, its bounds moved by the offsets into DC
  // coordinates.
  const bool keepGraphic = StandardImagesTransparent(TsSkinManager::DefaultManager());
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (!c->Visible() || (keepGraphic && dynamic_cast<TGraphicControl*>(c) != nullptr)) continue;
    ::ExcludeClipRect(dc, c->Left() + offsetX, c->Top() + offsetY, c->Left() + c->Width() + offsetX,
                      c->Top() + c->Height() + offsetY);
  }
}

void CopyControlCache(TWinControl* control, TsCommonData& data, TPoint src, std::int32_t dy,
                      std::int32_t dx, bool fixCorners, HDC dc, const TRect& r) {
  // An empty or zero-sized cache copies nothing, and its corners are not filled.
  if (!CacheUsable(data)) return;
  // 15 sets all four corner bits of FillCorners.
  if (fixCorners) data.FillCorners(0, 15);
  TSaveDCGuard saved(dc);
  ::IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
  // Read from the data's own manager, unlike ExcludeChildControlsFromClip, which reads the default
  // one.
  const bool stdImages = StandardImagesTransparent(data.ReadSkinManager());
  if (control != nullptr) {
    for (int i = 0; i < control->ControlCount(); ++i) {
      TControl* c = control->Controls(i);
      // Child bounds are moved by dx and dy into DC coordinates; the parameters come in the order
      // dy, dx.
      const TRect b{c->Left() + dx, c->Top() + dy, c->Left() + c->Width() + dx, c->Top() + c->Height() + dy};
      const bool overlaps = b.Left < r.Right && b.Right > r.Left && b.Top < r.Bottom && b.Bottom > r.Top;
      if (!c->Visible() || !overlaps) continue;
      const bool graphic = dynamic_cast<TGraphicControl*>(c) != nullptr;
      const bool opaque = c->ControlStyle().Contains(csOpaque);
      // A child is cut out when opaque or graphic, except a graphic one while standard images are
      // transparent, which the cache then covers.
      if ((opaque || graphic) && !(graphic && stdImages))
        ::ExcludeClipRect(dc, b.Left, b.Top, b.Right, b.Bottom);
    }
  }
  // Copied last, through the clip built above, into r.
  CopyCacheArea(data, src, dc, r);
}

void CopyWindowCache(HWND wnd, TsCommonData& data, TPoint src, std::int32_t dy, std::int32_t dx,
                     bool fixCorners, HDC dc, const TRect& r) {
  if (!CacheUsable(data)) return;
  if (fixCorners) data.FillCorners(0, 15);
  TSaveDCGuard saved(dc);
  ::IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
  // Children are placed by their screen rectangles against this window's own, then moved back by
  // dx and dy, the opposite sign to CopyControlCache.
  RECT own{};
  ::GetWindowRect(wnd, &own);
  TsSkinManager* manager = TsSkinManager::DefaultManager();
  // GetTopWindow and GW_HWNDNEXT walk the direct children of wnd in z-order.
  for (HWND child = ::GetTopWindow(wnd); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (!::IsWindowVisible(child)) continue;
    RECT cr{};
    ::GetWindowRect(child, &cr);
    const TRect b{cr.left - own.left - dx, cr.top - own.top - dy, cr.right - own.left - dx,
                  cr.bottom - own.top - dy};
    const LONG style = ::GetWindowLongW(child, GWL_STYLE);
    const LONG exStyle = ::GetWindowLongW(child, GWL_EXSTYLE);
    // The low three bits equal to 7 match the button style BS_GROUPBOX; a client edge rules the
    // window out. Every other visible child is cut out whole.
    const bool groupBox = (style & 7) == 7 && (exStyle & WS_EX_CLIENTEDGE) == 0;
    if (!groupBox) {
      ::ExcludeClipRect(dc, b.Left, b.Top, b.Right, b.Bottom);
      continue;
    }
    // Without a default manager a group box is not cut out at all.
    if (manager == nullptr) continue;
    // Only the frame of a group box: its caption strip and the border widths of the skin's
    // group box section; its inside shows this cache.
    // Command 27 asks a group box's handler for its caption height.
    const std::int32_t caption = static_cast<std::int32_t>(SendSkinCommand(child, SKINCMD_GETSKINMANAGER, 0));
    // The border widths stay 0 when the group box section or its border image is not valid, so
    // then only the caption strip is cut out.
    std::int32_t wl = 0, wr = 0, wb = 0;
    const std::int32_t section = manager->ConstData.Sections[ssGroupBox];
    if (manager->IsValidSkinIndex(section) && manager->IsValidImgIndex(manager->gd[section].BorderIndex)) {
      const TsMaskData& border = manager->ma[manager->gd[section].BorderIndex];
      wl = border.WL, wr = border.WR, wb = border.WB;
    }
    ::ExcludeClipRect(dc, b.Left, b.Top, b.Right, b.Top + caption);
    ::ExcludeClipRect(dc, b.Left, b.Top, b.Left + wl, b.Bottom);
    ::ExcludeClipRect(dc, b.Right - wr, b.Top, b.Right, b.Bottom);
    ::ExcludeClipRect(dc, b.Left, b.Bottom - wb, b.Right, b.Bottom);
  }
  CopyCacheArea(data, src, dc, r);
}
