// Virtual trees under a skin: frame, printing below the header, thumb tracking, and the column
// header drawn from the skin through the tree's header events.
#include "skin/controls/vtreewnd_win.h"

#include <algorithm>

#include "base/drawingtools.h"
#include "skin/controls/handlercache_win.h"
#include "skin/controls/handlerpaint_win.h"
#include "skin/engine/commondata.h"
#include "skin/engine/sectionpainters_win.h"
#include "skin/engine/sectiontext_win.h"
#include "skin/engine/skinmanager.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/dcroutines_win.h"
#include "skin/graphics/glyphs.h"
#include "skin/graphics/utils_win.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/gdi_handles.h"

namespace {

// The tree's window DC for its frame, its state kept and the DC released on every path.
class TTreeWindowDC {
 public:
  // GetWindowDC covers the whole window, frame included. SaveDC returns 0 on failure, and the
  // destructor then skips RestoreDC.
  explicit TTreeWindowDC(HWND wnd) : FWnd(wnd), FDC(::GetWindowDC(wnd)) {
    if (FDC != nullptr) FSaved = ::SaveDC(FDC);
  }
  ~TTreeWindowDC() {
    if (FDC == nullptr) return;
    if (FSaved != 0) ::RestoreDC(FDC, FSaved);
    ::ReleaseDC(FWnd, FDC);
  }
  // Copying is deleted so the DC is restored and released only once.
  TTreeWindowDC(const TTreeWindowDC&) = delete;
  TTreeWindowDC& operator=(const TTreeWindowDC&) = delete;
  HDC Handle() const { return FDC; }

 private:
  HWND FWnd;
  HDC FDC;
  int FSaved = 0;
};

// The caption of a header column, empty without a published "Text".
String TreeColumnText(const TObject& column) {
  // The published check comes first, so a column class without "Text" is never asked for it.
  return IsPublishedProp(&column, u"Text") ? GetStrProp(&column, u"Text") : String();
}

bool TreeColumnWraps(const TObject& column) {
  // The option is found by searching for the element's name in the set's text form.
  return IsPublishedProp(&column, u"Options") &&
         GetSetProp(&column, u"Options").find(u"coWrapCaption") != String::npos;
}

// The bitmap is made as large as the paint rectangle, so this copy fills exactly that rectangle on
// the tree's canvas.
void CopyHeaderToTarget(const THeaderPaintInfo& info, TBitmap& bmp) {
  ::BitBlt(info.TargetCanvas->Handle(), info.PaintRectangle.Left, info.PaintRectangle.Top,
           bmp.Width(), bmp.Height(), bmp.Canvas()->Handle(), 0, 0, SRCCOPY);
}

}  // namespace

// Without a skin manager every colour keeps the struct's clBlack. The section font is read from
// the normal state (Props[0]) and only for a valid skin index.
TacVirtualTreeSkinColors TacVirtualTreeViewWnd::SkinColors() const {
  TacVirtualTreeSkinColors c;
  TsSkinManager* manager = SkinData->ReadSkinManager();
  if (manager == nullptr) return c;
  if (manager->IsValidSkinIndex(SkinData->SkinIndex))
    c.SectionFont = manager->gd[static_cast<std::size_t>(SkinData->SkinIndex)].Props[0].FontColor.Color;
  c.Highlight = manager->GetHighLightColor(true);
  c.HighlightFont = manager->GetHighLightFontColor(true);
  c.Edit = manager->GetActiveEditColor();
  c.EditFont = manager->GetActiveEditFontColor();
  c.Global = manager->GetGlobalColor();
  c.GlobalFont = manager->GetGlobalFontColor();
  return c;
}

void TacVirtualTreeViewWnd::SaveStdParams() {
  // The tree's own colours and owner-draw option are read here, before SetSkinParams can change
  // them.
  TacEditWnd::SaveStdParams();
  if (TControl* owner = OwnerControl()) FProperties.Save(*owner);
}

void TacVirtualTreeViewWnd::SetSkinParams() {
  // The flag is read before the base call; when it was already set on entry, only the base work
  // runs.
  const bool entered = !bPreventStyleChange;
  TacEditWnd::SetSkinParams();
  // Liveness is checked after the base call, before any member is used.
  if (!entered || !TacHandlerBase::IsLive(this)) return;
  TControl* owner = OwnerControl();
  if (owner == nullptr || !SkinData->Skinned(false)) return;
  // Both methods carry this handler as their Data, which is how Restore tells its own events from
  // the tree's.
  const TMethod draw = TVTAdvancedHeaderPaintEvent(this, &TacVirtualTreeViewWnd::AdvancedHeaderDraw).Method();
  const TMethod query =
      TVTHeaderPaintQueryElementsEvent(this, &TacVirtualTreeViewWnd::HeaderDrawQueryElements).Method();
  // The window is repainted, frame included, only when Apply changed the header and paint-column
  // colours.
  if (FProperties.Apply(*owner, SkinColors(), draw, query) && CtrlHandle != nullptr)
    ::RedrawWindow(CtrlHandle, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN | RDW_UPDATENOW | RDW_FRAME);
}

void TacVirtualTreeViewWnd::RestoreStdParams() {
  TacEditWnd::RestoreStdParams();
  TControl* owner = OwnerControl();
  // A tree that is being destroyed is left as it is.
  if (SkinData == nullptr || owner == nullptr || BeingDestroyed(owner)) return;
  FProperties.Restore(*owner, this);
}

void TacVirtualTreeViewWnd::acWndProc(TMessage& message) {
  // A destroyed or unskinned handler leaves every message to the base procedure.
  if (Destroyed || SkinData == nullptr || !SkinData->Skinned(false)) {
    TacEditWnd::acWndProc(message);
    return;
  }
  switch (message.Msg) {
    case WM_ERASEBKGND:
      // Returning without the base call leaves the background unerased, since the tree paints over
      // all of it.
      return;  // the tree paints its whole client area
    case WM_NCPAINT:
      // A hidden window takes the default path, so the skin frame is painted only for visible
      // trees.
      if (::IsWindowVisible(CtrlHandle)) {
        PaintTreeFrame(message);
        return;
      }
      break;
    case WM_HSCROLL:
      // The tracked position is set first; the message then goes to the base procedure through the
      // break.
      if (LOWORD(message.WParam) == SB_THUMBTRACK) HoldTrackedPosition(*sBarHorz, SB_HORZ);
      break;
    case WM_VSCROLL:
      if (LOWORD(message.WParam) == SB_THUMBTRACK) HoldTrackedPosition(*sBarVert, SB_VERT);
      ::SendMessageW(CtrlHandle, WM_SETREDRAW, 0, 0);
      TacEditWnd::acWndProc(message);
      if (!TacHandlerBase::IsLive(this)) return;
      ::SendMessageW(CtrlHandle, WM_SETREDRAW, 1, 0);
      ::RedrawWindow(CtrlHandle, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
      return;
    case WM_PRINT:
      PrintTree(message);
      return;
    default:
      break;
  }
  TacEditWnd::acWndProc(message);
}

void TacVirtualTreeViewWnd::HoldTrackedPosition(const TacScrollBar& bar, int barType) {
  SCROLLINFO info = bar.ScrollInfo;
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
  // The position becomes the thumb's tracked position, so the tree scrolls to where the thumb is
  // being dragged. FALSE keeps the bar itself from redrawing.
  info.nPos = info.nTrackPos;
  ::SetScrollInfo(CtrlHandle, barType, &info, FALSE);
}

// Painting runs in order: corners, then border strips from the cache, then the tree's own WM_PRINT
// onto the same window DC, then the skinned scroll bars, each layer over the one before.
void TacVirtualTreeViewWnd::PaintTreeFrame(TMessage& message) {
  RefreshHandlerRects(*this);
  // Nothing is painted while the skin data is refreshing.
  if (SkinData->RefreshUpdating(false)) return;
  if (SkinData->BGChanged) {
    if (!ParamsChanged) SetSkinParams();
    if (!TacHandlerBase::IsLive(this)) return;
    PrepareHandlerCache(SkinData, CtrlHandle, DlgMode);
  }
  PaintBorderCorners(SkinData, 0, this);
  TTreeWindowDC dc(CtrlHandle);
  // Without a DC or a cache bitmap nothing more is drawn; the guard still releases the DC.
  if (dc.Handle() == nullptr || SkinData->FCacheBmp == nullptr) return;
  const std::int32_t edge =
      (::GetWindowLongPtrW(CtrlHandle, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0 ? 2 : 0;
  TBitmap& cache = *SkinData->FCacheBmp;
  CopyBorderStrips(dc.Handle(), 0, 0, cache.Width(), cache.Height(), cache.Canvas()->Handle(), 0,
                   0, edge);
  LPARAM noFlags = 0;
  message.Result =
      CallPrevWndProc(CtrlHandle, WM_PRINT, reinterpret_cast<WPARAM>(dc.Handle()), noFlags);
  DrawNCScrollBars(this, CtrlHandle, -1, dc.Handle());
}

void TacVirtualTreeViewWnd::PrintTree(TMessage& message) {
  // WM_PRINT carries the target DC in WParam.
  const auto dc = reinterpret_cast<HDC>(message.WParam);
  // The updating flag is cleared so the painting below is not skipped.
  SkinData->FUpdating = false;
  if (SkinData->BGChanged) {
    if (!ParamsChanged) SetSkinParams();
    if (!TacHandlerBase::IsLive(this) || SkinData == nullptr) return;
    PrepareHandlerCache(SkinData, CtrlHandle, DlgMode);
  }
  {
    // The tree prints its rows from the top of its client area, which starts below the header.
    TSaveDCGuard saved(dc);
    // Example: frame 2 and a visible header 20 high put the rows at (2, 22). The guard restores
    // the origin before the frame is printed.
    std::int32_t top = FrameWidth();
    if (TControl* owner = OwnerControl(); owner != nullptr && TreeHeaderHasOption(*owner, u"hoVisible"))
      top += static_cast<std::int32_t>(TreeOrdinalAt(*owner, u"Header.Height", 0));
    ::OffsetViewportOrgEx(dc, FrameWidth(), top, nullptr);
    ::SendMessageW(CtrlHandle, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), 0);
  }
  PassOn(message);
  PaintBorderCorners(SkinData, 0, this);
  if (TBitmap* cache = SkinData->FCacheBmp.get())
    CopyBorderStrips(dc, 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0,
                     FrameWidth());
  DrawNCScrollBars(this, CtrlHandle, -1, dc);
}

void TacVirtualTreeViewWnd::HeaderDrawQueryElements(TPersistent*, THeaderPaintInfo&,
                                                     THeaderPaintElements& Elements) {
  // The skin takes background, drop mark, sort glyph and text; the header glyph is left to the
  // tree.
  Elements = THeaderPaintElements{hpeBackground, hpeDropMark, hpeSortGlyph, hpeText};
}

void TacVirtualTreeViewWnd::AdvancedHeaderDraw(TPersistent*, THeaderPaintInfo& PaintInfo,
                                               THeaderPaintElements Elements) {
  // The tree may call this at any time while the event is lent, so every state the drawing needs
  // is checked first.
  if (!TacHandlerBase::IsLive(this) || DontRepaint || SkinData == nullptr ||
      !SkinData->Skinned(false) || PaintInfo.TargetCanvas == nullptr)
    return;
  TsSkinManager* manager = SkinData->ReadSkinManager();
  const TRect& pr = PaintInfo.PaintRectangle;
  const std::int32_t width = pr.Right - pr.Left, height = pr.Bottom - pr.Top;
  if (manager == nullptr || width <= 0 || height <= 0) return;
  // The column-header section is used when the skin has one, else the button section.
  const std::int32_t section = manager->IsValidSkinIndex(manager->ConstData.Sections[ssColHeader])
                                   ? manager->ConstData.Sections[ssColHeader]
                                   : manager->ConstData.Sections[ssButton];
  auto bmp = NewDibBitmap32(width, height);
  // The area beyond the last column (no Column) is always drawn as normal; otherwise down wins
  // over hover.
  const std::int32_t state = PaintInfo.Column == nullptr ? 0
                             : PaintInfo.IsDownIndex     ? 2
                             : PaintInfo.IsHoverIndex    ? 1
                                                         : 0;
  // A call that asks for the background draws only that and returns, so text and glyphs are never
  // drawn in the same call.
  if (PaintInfo.Column == nullptr || Elements.Contains(hpeBackground)) {
    // The section over the tree's own frame image where the header lies.
    RenderSection(section, CacheInfoFor(SkinData->FCacheBmp.get(), pr.Left, pr.Top), state,
                  TRect{0, 0, width, height}, TPoint{0, 0}, bmp.get(), manager);
    CopyHeaderToTarget(PaintInfo, *bmp);
    return;
  }
  TCanvas& canvas = *bmp->Canvas();
  ::BitBlt(canvas.Handle(), 0, 0, width, height, PaintInfo.TargetCanvas->Handle(), pr.Left, pr.Top,
           SRCCOPY);
  TControl* owner = OwnerControl();
  if (owner != nullptr)
    if (auto* font = dynamic_cast<TFont*>(TreeObjectAt(*owner, u"Header.Font")))
      canvas.SetFont(font);
  canvas.Brush()->SetStyle(bsClear);
  const TObject& column = *PaintInfo.Column;
  auto drawCaption = [&](UINT flags) {
    const String text = TreeColumnText(column);
    if (text.empty()) return;
    const TRect& t = PaintInfo.TextRectangle;
    // The text rectangle is moved from canvas to bitmap coordinates: with pr.Left 100 and t.Left
    // 104, r.Left is 4.
    TRect r{t.Left - pr.Left, t.Top - pr.Top, t.Right - pr.Left, t.Bottom - pr.Top};
    // Hot and pressed captions both use the section's state 1 font.
    DrawTextBySection(canvas, text, true, r, flags, section, state > 0 ? 1 : 0, nullptr);
  };
  // When a drop mark is asked for, the caption is drawn later, with ellipsis and wrapping.
  if (Elements.Contains(hpeText) && !Elements.Contains(hpeDropMark)) drawCaption(0);
  if (Elements.Contains(hpeSortGlyph) && PaintInfo.ShowSortGlyph && owner != nullptr &&
      TreeObjectAt(*owner, u"Header") != nullptr) {
    // A non-zero SortDirection picks the bottom scroll-button glyph, and zero the top one.
    const bool descending = TreeOrdinalAt(*owner, u"Header.SortDirection", 0) != 0;
    const TacConstElementData& button = manager->ConstData.ScrollBtns[descending ? asBottom : asTop];
    const std::int32_t x = PaintInfo.SortGlyphPos.X - pr.Left;
    if (manager->IsValidImgIndex(button.GlyphIndex)) {
      const TsMaskData& glyph = manager->ma[static_cast<std::size_t>(button.GlyphIndex)];
      // The glyph is centred vertically at the sort glyph's x position in the bitmap.
      PaintGlyphOver(PixelViewOf(*bmp), TPoint{x, (height - glyph.Height) / 2}, state, glyph, manager);
    } else {
      // Without a glyph image a 6 x 3 arrow is drawn, moved one pixel when pressed and the skin
      // shifts content on click. Its colour comes from the top scroll button's section for the
      // state, clamped to 2, or black without that section.
      const std::int32_t shift = state == 2 && manager->ButtonsOptions()->ShiftContentOnClick ? 1 : 0;
      const std::int32_t arrowSection = manager->ConstData.ScrollBtns[asTop].SkinIndex;
      const TColor color =
          manager->IsValidSkinIndex(arrowSection)
              ? manager->gd[static_cast<std::size_t>(arrowSection)].Props[std::min(state, 2)].FontColor.Color
              : clBlack;
      DrawArrowGlyph(PixelViewOf(*bmp), color, Bounds(x + shift, (height - 3) / 2 + shift, 6, 3),
                     descending ? 3 : 1);
    }
  }
  if (Elements.Contains(hpeDropMark))
    drawCaption(DT_END_ELLIPSIS | DT_VCENTER | (TreeColumnWraps(column) ? DT_WORDBREAK : DT_SINGLELINE));
  CopyHeaderToTarget(PaintInfo, *bmp);
}
