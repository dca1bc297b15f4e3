// The tool-bar and status-bar handlers.
#include "skin/controls/bars_win.h"

#include <commctrl.h>

#include <algorithm>

#include "skin/controls/handlerpaint_win.h"
#include "skin/controls/toolbarlayout.h"
#include "skin/engine/backgrounds.h"
#include "skin/engine/commondata.h"
#include "skin/engine/elementpainters.h"
#include "skin/engine/glyphpaint.h"
#include "skin/engine/graphicchildren.h"
#include "skin/engine/sectionpainters.h"
#include "skin/engine/sectionpainters_win.h"
#include "skin/engine/sectiontext_win.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skindispatch.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/skinoptions.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/alphablend.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/dcroutines_win.h"
#include "skin/graphics/textdraw_win.h"
#include "skin/graphics/utils_win.h"
#include "ui/bitmap.h"
#include "ui/gdi_handles.h"
#include "ui/imagelist.h"
#include "ui/statusbar.h"

namespace {

// The caption's format on a tool button: one centred line.
constexpr UINT ToolCaptionFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

// True while the bar is edited in a designer; hot tracking is then off, and ExcludeToolBarChildren
// keeps only the tool buttons in the clip.
bool ToolBarDesigning(const TToolBar* bar) {
  return bar->ComponentState().Contains(csDesigning);
}

// The number of edges (inner, outer) a bar draws.
std::int32_t ToolBarEdgeCount(const TToolBar& bar) {
  // Each edge that is not esNone counts once: inner raised with outer none gives 1, both set gives
  // 2. OurAdvancedCustomDrawButton adds this count to the cache offset on each side whose edge
  // border is shown.
  return (bar.EdgeInner() != esNone ? 1 : 0) + (bar.EdgeOuter() != esNone ? 1 : 0);
}

// A plain SRCCOPY blit of a w by h block from (srcX, srcY) in `src` to (x, y) in `dst`, using the
// two canvases' DCs, with no scaling.
void CopyBitmapPart(TBitmap& dst, std::int32_t x, std::int32_t y, TBitmap& src,
                    std::int32_t srcX, std::int32_t srcY, std::int32_t w, std::int32_t h) {
  ::BitBlt(dst.Canvas()->Handle(), x, y, w, h, src.Canvas()->Handle(), srcX, srcY, SRCCOPY);
}

// Takes out of the clip the bar's children that paint their own area: opaque ones and graphic
// ones (these unless the skin shows standard images transparent), and while the bar is designed
// every child but its tool buttons.
void ExcludeToolBarChildren(HDC dc, TToolBar& bar, const TRect& r, TsSkinManager* manager) {
  const bool designing = ToolBarDesigning(&bar);
  // Without a manager, standard images count as transparent, so graphic children are then never
  // excluded.
  const bool stdImagesTransparent =
      manager == nullptr || manager->Options()->GetBoolOption(TacOptions::StdImgTransparency);
  for (int i = 0; i < bar.ControlCount(); ++i) {
    TControl* c = bar.Controls(i);
    const TRect b = c->BoundsRect();
    // Strict comparisons: a child that only touches the painted rectangle's edge does not overlap
    // it.
    const bool overlaps = b.Left < r.Right && b.Right > r.Left && b.Top < r.Bottom && b.Bottom > r.Top;
    if (!c->Visible() || !overlaps) continue;
    const bool graphic = dynamic_cast<TGraphicControl*>(c) != nullptr;
    if (graphic && stdImagesTransparent) continue;
    // While designing, tool buttons stay in the clip and every other child is excluded. Otherwise
    // only windowed children marked csOpaque, and graphic ones reaching here, are excluded.
    if (designing ? dynamic_cast<TToolButton*>(c) != nullptr
                  : !graphic && !c->ControlStyle().Contains(csOpaque))
      continue;
    ::ExcludeClipRect(dc, b.Left, b.Top, b.Right, b.Bottom);
  }
}

// The bar's section in its normal state over the parent's background: the whole window.
void RenderBarSectionCache(TacMainWnd& h) {
  TsCommonData& data = *h.SkinData;
  // The cache is sized to the whole window (frame included) and made 32-bit before the section is
  // rendered into it in state 0.
  data.PrepareCacheBitmap();
  TBitmap& cache = *data.FCacheBmp;
  cache.SetPixelFormat(pf32bit);
  cache.SetSize(h.WndSize.X, h.WndSize.Y);
  TCacheInfo bg;
  // The parent's cache is what shows through the section's transparent parts. WndPos places this
  // window within it.
  data.GetParentCacheInfo(bg);
  RenderControlSkin(ControlSkinLookOf(data), CacheViewOf(bg), 0,
                    TRect{0, 0, h.WndSize.X, h.WndSize.Y}, h.WndPos, PixelViewOf(cache), false,
                    HandlerSkinManager(h));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TacToolBarVCLWnd

TacToolBarVCLWnd::~TacToolBarVCLWnd() {
  // Once Destroyed is set, the bar's events are not touched.
  if (!Destroyed) ClearDrawEvents();
}

void TacToolBarVCLWnd::DetachFromWindow() {
  // The bar may get a new window and another handler; this one draws it no more.
  ClearDrawEvents();
  // The events are released before the base class detaches, while ToolBar still names the bar.
  TacMainWnd::DetachFromWindow();
}

void TacToolBarVCLWnd::InstallDrawEvents() {
  // Both custom-draw events of the bar are bound to this handler. This runs after creation and
  // again on every skin change.
  ToolBar->OnAdvancedCustomDraw =
      TTBAdvancedCustomDrawEvent(this, &TacToolBarVCLWnd::OurAdvancedCustomDraw);
  ToolBar->OnAdvancedCustomDrawButton =
      TTBAdvancedCustomDrawBtnEvent(this, &TacToolBarVCLWnd::OurAdvancedCustomDrawButton);
}

void TacToolBarVCLWnd::ClearDrawEvents() {
  if (ToolBar == nullptr) return;
  // An event is reset only when its method belongs to this handler, so a handler bound later by
  // other code is kept.
  if (ToolBar->OnAdvancedCustomDraw.Method().Data == this) ToolBar->OnAdvancedCustomDraw = nullptr;
  if (ToolBar->OnAdvancedCustomDrawButton.Method().Data == this)
    ToolBar->OnAdvancedCustomDrawButton = nullptr;
}

void TacToolBarVCLWnd::AfterCreation() {
  // -1 means no button is hot.
  HotButtonIndex = -1;
  // ToolBar stays null when the owner is not a TToolBar. No events are installed then, and the
  // other methods test for null.
  ToolBar = dynamic_cast<TToolBar*>(OwnerControl());
  if (ToolBar != nullptr) {
    // The application's own handlers are replaced, not chained.
    InstallDrawEvents();
    // A bar with no section of its own is drawn with the TOOLBAR section.
    if (SkinData->SkinSection().empty()) SkinData->WriteSkinSection(u"TOOLBAR");
  }
  TacMainWnd::AfterCreation();
}

void TacToolBarVCLWnd::PrepareCache() {
  // The handler's rectangles are refreshed first, so the cache gets the current window size.
  // Clearing BGChanged lets later paints reuse the cache until the background changes again.
  RefreshHandlerRects(*this);
  RenderBarSectionCache(*this);
  SkinData->BGChanged = false;
}

TRect TacToolBarVCLWnd::GetButtonRect(std::int32_t index) const {
  // A missing bar, an index with no button, or a hidden button all give an empty rectangle.
  TToolButton* button = ToolBar != nullptr ? ToolBar->Buttons(index) : nullptr;
  // A hidden button has no place on the bar.
  return button != nullptr && button->Visible() ? button->BoundsRect() : TRect{};
}

std::int32_t TacToolBarVCLWnd::IndexByMouse(TPoint p) const {
  if (ToolBar == nullptr) return -1;
  // One entry per button in bar order, hidden buttons with empty rectangles. ToolButtonIndexAt
  // picks the index from those rectangles and button styles.
  std::vector<TacToolButtonHit> hits;
  for (std::int32_t i = 0; i < ToolBar->ButtonCount(); ++i)
    hits.push_back({GetButtonRect(i), static_cast<TacToolButtonStyle>(ToolBar->Buttons(i)->Style())});
  return ToolButtonIndexAt(hits, p);
}

void TacToolBarVCLWnd::OurAdvancedCustomDraw(TToolBar* sender, const TRect& r,
                                             TCustomDrawStage stage, bool& defaultDraw) {
  // When the bar is not skinned, the bar's own drawing runs.
  if (!SkinData->Skinned(true)) {
    defaultDraw = true;
    return;
  }
  // During a refresh update nothing is drawn and defaultDraw is left as the caller set it.
  if (SkinData->RefreshUpdating(false)) return;
  // Only the pre-paint stage draws. Later stages just keep the standard painting off.
  if (stage != cdPrePaint) {
    defaultDraw = false;
    return;
  }
  // A stale cache is rebuilt before it is copied.
  if (SkinData->BGChanged) PrepareCache();
  TBitmap& cache = *SkinData->FCacheBmp;
  // The cache canvas takes the bar's font; PaintButtonCaption measures captions on this canvas.
  cache.Canvas()->Font()->Assign(sender->Font());
  // The cache covers the whole window, so the client area's offset inside the frame shifts the
  // source of the blit.
  const TRect client = GetClientRectInWindow(CtrlHandle);
  // The corners show the parent as it looks now, though the cache may be older.
  SkinData->FillCorners(0, 15);
  HDC dc = sender->Canvas()->Handle();
  {
    // The guard restores the DC after the clip is narrowed and children are cut out. Graphic
    // children painted below are therefore not clipped away.
    TSaveDCGuard saved(dc);
    ::IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
    // Children that paint their own area are cut out so the background blit does not cover them.
    ExcludeToolBarChildren(dc, *sender, r, HandlerSkinManager(*this));
    ::BitBlt(dc, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, cache.Canvas()->Handle(),
             client.Left + r.Left, client.Top + r.Top, SRCCOPY);
  }
  // Graphic children are painted over the fresh background, since it overwrote them.
  PaintGraphicChildren(dc, sender, true, {0, 0});
  NotifyChildrenParentUpdated(sender);
  // The bar paints only its client area; its frame follows from the cache.
  if (client.Left > 0 || client.Top > 0 || client.Right != sender->Width() ||
      client.Bottom != sender->Height())
    ::SendMessageW(sender->Handle(), WM_NCPAINT, 0, 0);
}

void TacToolBarVCLWnd::OurAdvancedCustomDrawButton(TToolBar* sender, TToolButton* button,
                                                   TCustomDrawState state,
                                                   TCustomDrawStage stage,
                                                   TTBCustomDrawFlags& flags,
                                                   bool& defaultDraw) {
  // An unskinned bar keeps the standard button drawing.
  if (!SkinData->Skinned(false)) {
    defaultDraw = true;
    return;
  }
  // Standard drawing is off at every stage, including the early returns below.
  defaultDraw = false;
  if (stage != cdPrePaint) return;
  const std::int32_t index = button->Index();
  // On a non-flat bar the hot state comes from HotButtonIndex, which HotTrack maintains; while
  // designing no button is shown hot.
  if (!sender->Flat() && !ToolBarDesigning(sender) && index == HotButtonIndex)
    state.Include(cdsHot);
  // The bar must not add its own edges or etched look over the skinned button.
  flags.Include(tbNoEdges);
  flags.Include(tbNoEtchedEffect);
  const TRect r = GetButtonRect(index);
  // Negative sizes are clamped to 0, and an empty button is skipped.
  const std::int32_t bw = std::max(0, r.Right - r.Left), bh = std::max(0, r.Bottom - r.Top);
  TsSkinManager* manager = HandlerSkinManager(*this);
  // Without a size or a manager nothing is painted; defaultDraw is already false.
  if (bw == 0 || bh == 0 || manager == nullptr) return;
  if (SkinData->BGChanged) PrepareCache();
  auto b = NewDibBitmap32(bw, bh);
  b->Canvas()->Font()->Assign(sender->Font());
  // The button counts as plain when the state is empty or only disabled.
  const bool plain = state == TCustomDrawState{} || state == TCustomDrawState{cdsDisabled};
  // ToolButtonDrawnState maps marked, indeterminate, plain and pressed or checked to the skin
  // state index used for fill, border and caption.
  const std::int32_t s =
      ToolButtonDrawnState(button->Marked(), button->Indeterminate(), plain,
                           state.Contains(cdsSelected) || state.Contains(cdsChecked));
  // The bar's cache lies behind its edges and border.
  const std::int32_t e = ToolBarEdgeCount(*sender);
  // For example, edge count 2 with ebLeft in EdgeBorders and BorderWidth 1 gives offX = 2 + 2 = 4,
  // the same for offY with ebTop. These offsets line the button up with the bar's cache.
  const std::int32_t offX = (sender->EdgeBorders().Contains(ebLeft) ? e : 0) + 2 * sender->BorderWidth();
  const std::int32_t offY = (sender->EdgeBorders().Contains(ebTop) ? e : 0) + 2 * sender->BorderWidth();
  TBitmap& cache = *SkinData->FCacheBmp;
  const std::int32_t section = manager->ConstData.Sections[ssToolButton];
  // The button section is filled over the bar's cache, which is shifted by the edge offsets, so
  // transparent parts show the bar behind the button.
  RenderSectionFill(section, CacheViewFor(PixelViewOf(cache), offX, offY), s,
                    TRect{0, 0, bw, button->Height()}, {button->Left(), button->Top()},
                    PixelViewOf(*b), manager, -1, -1, clFuchsia);
  // The cache block behind the button also serves as the background for the border mask and for
  // the disabled fade.
  const TCacheInfo behind = CacheInfoFor(&cache, offX + button->Left(), offY + button->Top());
  // A border mask is optional in the section; without a valid one only the fill is drawn.
  const std::int32_t border = manager->GetMaskIndex(section, u"BORDERSMASK");
  if (manager->IsValidImgIndex(border))
    PaintBorderedMask(PixelViewOf(*b), TRect{0, 0, bw, button->Height()}, CacheViewOf(behind),
                      manager->ma[static_cast<std::size_t>(border)], s, true, manager);
  // ToolButtonDropDownWidth takes the style and the vertical scroll bar width. The caption and the
  // arrow zone split the button width at contentWidth.
  const std::int32_t ddw = ToolButtonDropDownWidth(static_cast<TacToolButtonStyle>(button->Style()),
                                                   ::GetSystemMetrics(SM_CXVSCROLL));
  const std::int32_t contentWidth = button->Width() - ddw;
  if (sender->ShowCaptions()) PaintButtonCaption(*b, *button, contentWidth, s);
  // The glyph is drawn only when the image index lies within the bar's image list.
  if (TCustomImageList* images = sender->Images();
      images != nullptr && button->ImageIndex() >= 0 && button->ImageIndex() < images->Count())
    DrawToolButtonGlyph(*sender, *button, state, *b);
  if (button->Style() == tbsDropDown) PaintDropDownZone(*b, *button, state, contentWidth, ddw);
  // Disabled and indeterminate buttons are faded toward the background behind them.
  if (!button->Enabled() || button->Indeterminate()) ApplyDisabledFade(*b, behind, {0, 0});
  ::BitBlt(sender->Canvas()->Handle(), button->Left(), button->Top(), bw, bh,
           b->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TacToolBarVCLWnd::PaintButtonCaption(TBitmap& b, TToolButton& button,
                                          std::int32_t contentWidth, std::int32_t state) {
  TsSkinManager* manager = HandlerSkinManager(*this);
  // Text is measured on the cache canvas, not on `b`. Its font is the one OurAdvancedCustomDraw
  // last assigned.
  TCanvas& measure = *SkinData->FCacheBmp->Canvas();
  TacToolButtonCaption c;
  c.List = ToolBar->List();
  TCustomImageList* images = ToolBar->Images();
  c.HasImages = images != nullptr;
  c.ButtonHasImage = button.ImageIndex() >= 0;
  if (images != nullptr) c.ImageSize = {images->Width(), images->Height()};
  c.ContentWidth = contentWidth;
  c.Height = button.Height();
  // The height of "A" stands for the text's line height.
  c.Text = {measure.TextWidth(button.Caption()), measure.TextHeight(u"A")};
  // Content shifts only in state 2, when the skin's button options ask for it.
  c.Shift = state == 2 && manager->ButtonsOptions()->ShiftContentOnClick;
  TRect t = ToolButtonCaptionRect(c);
  const std::int32_t section = manager->ConstData.Sections[ssToolButton];
  // States above 0 draw the caption with font state 1.
  DrawTextBySection(*b.Canvas(), button.Caption(), true, t, ToolCaptionFormat,
                    ResolveFontSection(&button, section, manager, 0), state > 0 ? 1 : 0,
                    manager);
}

void TacToolBarVCLWnd::PaintDropDownZone(TBitmap& b, TToolButton& button, TCustomDrawState state,
                                         std::int32_t contentWidth, std::int32_t ddw) {
  TsSkinManager* manager = HandlerSkinManager(*this);
  // The down-arrow scroll button element supplies both the zone's frame mask and its glyph.
  const TacConstElementData& arrow = manager->ConstData.ScrollBtns[asBottom];
  // Without a down-arrow element the zone is not drawn at all.
  if (arrow.GlyphIndex < 0) return;
  // State 2 applies when this button's menu is dropped or the button is down, 1 when it is hot, 0
  // otherwise.
  const std::int32_t a =
      (DroppedButton == &button && button.DropdownMenu() != nullptr) || button.Down() ? 2
      : state.Contains(cdsHot)                                                        ? 1
                                                                                      : 0;
  // The zone runs from contentWidth to the button's right edge over its full height.
  const TRect z{contentWidth, 0, button.Width(), button.Height()};
  const std::int32_t frame = manager->GetMaskIndex(arrow.SkinIndex, u"BORDERSMASK");
  if (manager->IsValidImgIndex(frame))
    PaintBorderedMask(PixelViewOf(b), z, CacheViewFor(PixelViewOf(b), 0, 0),
                      manager->ma[static_cast<std::size_t>(frame)], a, true, manager);
  if (!manager->IsValidImgIndex(arrow.GlyphIndex)) return;
  const TsMaskData& g = manager->ma[static_cast<std::size_t>(arrow.GlyphIndex)];
  // For example, contentWidth 40, ddw 15 and a glyph 7 wide give x = 40 + 2 + (15 - 3 - 7) / 2 =
  // 44. The glyph is centred vertically on the bar's ButtonHeight.
  PaintMaskGlyph(PixelViewOf(b),
                 {contentWidth + 2 + (ddw - 3 - g.Width) / 2, (ToolBar->ButtonHeight() - g.Height) / 2},
                 a, 1, g, CacheViewFor(PixelViewOf(b), 0, 0), manager);
}

void TacToolBarVCLWnd::RepaintButton(std::int32_t index) {
  // Negative indices, such as -1 from a hot move with nothing to repaint, are ignored.
  if (ToolBar == nullptr || index < 0) return;
  TToolButton* button = ToolBar->Buttons(index);
  if (button == nullptr || !button->Visible()) return;
  // The button is drawn outside WM_PAINT, onto the window DC lent to the bar's canvas.
  HDC dc = ::GetDC(CtrlHandle);
  const int saved = ::SaveDC(dc);
  ToolBar->Canvas()->SetHandle(dc);
  TTBCustomDrawFlags flags{tbNoEdges, tbNoEtchedEffect};
  bool defaultDraw = false;
  // An empty state means the hot look can only come from HotButtonIndex. Any exception first
  // returns the DC, restores it and releases it, then rethrows.
  try {
    OurAdvancedCustomDrawButton(ToolBar, button, TCustomDrawState{}, cdPrePaint, flags,
                                defaultDraw);
  } catch (...) {
    ToolBar->Canvas()->SetHandle(nullptr);
    ::RestoreDC(dc, saved);
    ::ReleaseDC(CtrlHandle, dc);
    throw;
  }
  ToolBar->Canvas()->SetHandle(nullptr);
  ::RestoreDC(dc, saved);
  ::ReleaseDC(CtrlHandle, dc);
}

TRect TacToolBarVCLWnd::DisplayRect() const {
  // A client area as large as the window means there is no frame, so it is used as it is.
  // Otherwise it is taken in window coordinates.
  RECT client{};
  ::GetClientRect(CtrlHandle, &client);
  if (client.right - client.left == WndSize.X && client.bottom - client.top == WndSize.Y)
    return {client.left, client.top, client.right, client.bottom};
  return GetClientRectInWindow(CtrlHandle);
}

// Copies the four strips around `r` from the cache: top, left, bottom and right. For a 100 by 30
// window and r = {2, 2, 98, 28}, the strips are 100x2 at the top, 2x26 on the left, 100x2 at y 28
// and 2x26 at x 98.
void TacToolBarVCLWnd::CopyFrameStrips(HDC dc, const TRect& r) {
  if (SkinData->BGChanged) PrepareCache();
  const HDC cache = SkinData->FCacheBmp->Canvas()->Handle();
  const int width = WndSize.X, height = WndSize.Y, w = r.Right - r.Left, h = r.Bottom - r.Top;
  ::BitBlt(dc, 0, 0, width, r.Top, cache, 0, 0, SRCCOPY);
  ::BitBlt(dc, 0, r.Top, r.Left, h, cache, 0, r.Top, SRCCOPY);
  ::BitBlt(dc, 0, r.Bottom, width, height - h - r.Top, cache, 0, r.Bottom, SRCCOPY);
  ::BitBlt(dc, r.Right, r.Top, width - r.Left - w, h, cache, r.Right, r.Top, SRCCOPY);
}

void TacToolBarVCLWnd::WMNCPaint(HDC given) {
  // Nothing is painted during a refresh update.
  if (SkinData->RefreshUpdating(false)) return;
  RefreshHandlerRects(*this);
  const TRect r = GetClientRectInWindow(CtrlHandle);
  // A window without a frame has nothing to paint here.
  if (r.Left == 0 && r.Top == 0 && r.Right == WndSize.X && r.Bottom == WndSize.Y) return;
  // A DC is acquired only when none is given, and only an acquired one is released.
  const HDC dc = given != nullptr ? given : ::GetWindowDC(CtrlHandle);
  if (dc == nullptr) return;
  const int saved = ::SaveDC(dc);
  ::ExcludeClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
  CopyFrameStrips(dc, r);
  ::RestoreDC(dc, saved);
  if (given == nullptr) ::ReleaseDC(CtrlHandle, dc);
}

void TacToolBarVCLWnd::Print(HDC dc) {
  RefreshHandlerRects(*this);
  const TRect r = GetClientRectInWindow(CtrlHandle);
  // FUpdating is reset before printing.
  SkinData->FUpdating = false;
  CopyFrameStrips(dc, r);
  // The bar paints its client area itself, through the drawing events, at its place in the frame.
  const int saved = ::SaveDC(dc);
  // The viewport is moved to the client area's place in the frame and clipped to its size. The
  // bar's WM_PAINT then draws there with its own coordinates.
  POINT origin{};
  ::GetViewportOrgEx(dc, &origin);
  ::SetViewportOrgEx(dc, origin.x + r.Left, origin.y + r.Top, nullptr);
  ::IntersectClipRect(dc, 0, 0, r.Right - r.Left, r.Bottom - r.Top);
  ::SendMessageW(CtrlHandle, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  ::RestoreDC(dc, saved);
}

void TacToolBarVCLWnd::HandleNotify(const TMessage& message) {
  const auto& header = *reinterpret_cast<const NMHDR*>(message.LParam);
  // After a deletion, a hot index past the current button count is cleared.
  if (header.code == static_cast<UINT>(TBN_DELETINGBUTTON)) {
    if (ToolBar != nullptr && HotButtonIndex >= ToolBar->ButtonCount()) HotButtonIndex = -1;
  } else if (header.code == static_cast<UINT>(TBN_DROPDOWN)) {
    // The arrow is drawn pressed while the button's menu is open.
    TBBUTTON button{};
    // iItem is passed to TB_GETBUTTON as the button index. The button's dwData is read as its
    // TToolButton.
    const int item = reinterpret_cast<const NMTOOLBARW*>(message.LParam)->iItem;
    if (::SendMessageW(CtrlHandle, TB_GETBUTTON, static_cast<WPARAM>(item),
                       reinterpret_cast<LPARAM>(&button)) != 0 &&
        button.dwData != 0) {
      // Remembering the button makes PaintDropDownZone draw its arrow in state 2 while the menu is
      // open.
      DroppedButton = reinterpret_cast<TToolButton*>(button.dwData);
      DroppedButton->Repaint();
    }
  }
}

void TacToolBarVCLWnd::HotTrack(const TMessage& message) {
  if (ToolBar == nullptr) return;
  // When the menu closes, the hot and dropped buttons are cleared before the repaint, so the
  // button is drawn released.
  if (message.Msg == CM_TOOLBARMENUCLOSED) {
    if (DroppedButton == nullptr) return;
    HotButtonIndex = -1;
    TToolButton* dropped = std::exchange(DroppedButton, nullptr);
    RepaintButton(dropped->Index());
    return;
  }
  // Flat bars and bars being designed get no hot tracking from this handler.
  if (ToolBar->Flat() || ToolBarDesigning(ToolBar)) return;
  auto down = [this](std::int32_t i) { return ToolBar->Buttons(i)->Down(); };
  if (message.Msg == WM_MOUSEMOVE) {
    // The coordinates are cast through short so negative positions stay negative.
    const std::int32_t i = IndexByMouse(
        {static_cast<short>(LOWORD(message.LParam)), static_cast<short>(HIWORD(message.LParam))});
    // ToolBarHotMove decides the new hot index and which buttons to repaint, consulting whether
    // each button is enabled and down.
    const TacHotMove move = ToolBarHotMove(
        HotButtonIndex, i, [this](std::int32_t k) { return ToolBar->Buttons(k)->Enabled(); },
        down);
    HotButtonIndex = move.Hot;
    // An index of -1 in either repaint is skipped by RepaintButton.
    RepaintButton(move.RepaintOld);
    RepaintButton(move.RepaintNew);
  } else if (message.Msg == CM_MOUSELEAVE) {
    const std::int32_t old = std::exchange(HotButtonIndex, -1);
    // A down button is not repainted when the mouse leaves, and neither is an index the bar no
    // longer has.
    if (old >= 0 && old < ToolBar->ButtonCount() && !down(old)) RepaintButton(old);
  }
}

void TacToolBarVCLWnd::acWndProc(TMessage& message) {
  TsSkinManager* manager = HandlerSkinManager(*this);
  // Skin commands carry the sending manager in LParam. Removal and refresh act only when it is
  // this handler's manager.
  const bool ours = message.LParam == reinterpret_cast<LPARAM>(manager);
  if (message.Msg == SM_SKINCMD) {
    switch (HIWORD(message.WParam)) {
      case SKINCMD_SKINCHANGED:
        // A skin change from any manager rebinds the draw events.
        if (ToolBar != nullptr) InstallDrawEvents();
        break;
      case SKINCMD_SKINREMOVED:
        if (ours && ToolBar != nullptr) {
          // On removal both events are reset directly, whoever bound them.
          ToolBar->OnAdvancedCustomDraw = nullptr;
          ToolBar->OnAdvancedCustomDrawButton = nullptr;
          DroppedButton = nullptr;
        }
        break;
      case SKINCMD_SKINREFRESH:
        if (ours) DroppedButton = nullptr;
        break;
      case SKINCMD_PREPARECACHE:
        // Cache preparation requests are consumed and not passed on.
        return;
      case SKINCMD_GETBACKGROUND:
        if (SkinData == nullptr) break;
        {
          RefreshHandlerRects(*this);
          auto& query = *reinterpret_cast<TacBackgroundQuery*>(message.LParam);
          // The background comes from this handler's cache. The offset is then moved into the
          // client area, as the comment below explains.
          SkinData->ProvideBackground(query, 0, CtrlHandle);
          // The asker's place is given in client coordinates; the cache holds the frame too.
          const TRect display = DisplayRect();
          query.OffsetX += display.Left;
          query.OffsetY += display.Top;
        }
        return;
      default:
        // Other commands go to the shared dispatcher; when it handles one, processing ends.
        if (DispatchSkinCommand(message, SkinData)) return;
        break;
    }
  }
  // Skinned is read once, so the post-processing after the base handler uses the same answer.
  const bool skinned = SkinData->Skinned(false);
  if (skinned) {
    switch (message.Msg) {
      case WM_PAINT:
        // Outside a refresh update the paint goes on to the base handler. During one, the update
        // region is just validated with an empty BeginPaint and EndPaint.
        if (!SkinData->RefreshUpdating(false)) break;
        {
          PAINTSTRUCT ps{};
          ::BeginPaint(CtrlHandle, &ps);
          ::EndPaint(CtrlHandle, &ps);
        }
        return;
      case WM_ERASEBKGND:
        // The background is drawn by the custom-draw events, so erasing is reported as done.
        message.Result = 1;
        return;
      case WM_NCPAINT:
        // The frame is not painted while a form animation runs.
        if (!FormAnimationRunning) WMNCPaint(nullptr);
        return;
      case WM_PRINT:
        Print(reinterpret_cast<HDC>(message.WParam));
        return;
      case CN_NOTIFY:
        // After noting drop-downs and deletions, the notification still goes to the base handler.
        HandleNotify(message);
        break;
      default:
        break;
    }
  }
  // Messages handled by the shared routine skip the base handler and the post-processing below.
  if (HandleCommonWindowMessage(message, SkinData)) return;
  TacMainWnd::acWndProc(message);
  if (!skinned) return;
  switch (message.Msg) {
    case WM_SIZE:
      // Resizing invalidates the bar unless an update is in progress.
      if (!SkinData->ReadUpdating()) ::RedrawWindow(CtrlHandle, nullptr, nullptr, RDW_INVALIDATE);
      break;
    case WM_MOUSEMOVE:
    case CM_MOUSELEAVE:
    case CM_TOOLBARMENUCLOSED:
      // Hot tracking runs after the base handler has processed the mouse message.
      HotTrack(message);
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// TacStatusBarWnd

void TacStatusBarWnd::AfterCreation() {
  // A status bar with no section of its own is drawn with STATUSBAR. StatusBar stays null when the
  // owner is not a TStatusBar.
  if (SkinData->SkinSection().empty()) SkinData->WriteSkinSection(u"STATUSBAR");
  StatusBar = dynamic_cast<TStatusBar*>(OwnerControl());
  TacMainWnd::AfterCreation();
}

// The control is in simple mode only when SB_ISSIMPLE returns 1.
bool TacStatusBarWnd::SimplePanel() { return ProcessMessage(SB_ISSIMPLE, 0, 0) == 1; }

std::int32_t TacStatusBarWnd::PartsCount() {
  return static_cast<std::int32_t>(ProcessMessage(SB_GETPARTS, 0, 0));
}

TRect TacStatusBarWnd::PartRect(std::int32_t index) {
  RECT r{};
  // The rectangle of a part comes straight from the control, in client coordinates.
  ProcessMessage(SB_GETRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
  return TRect{r.left, r.top, r.right, r.bottom};
}

String TacStatusBarWnd::PartText(std::int32_t index) {
  // With no parts there is no text.
  if (PartsCount() == 0) return String();
  if (SimplePanel()) {
    // In simple mode the text is the window text. The buffer has one extra unit for the terminator
    // and is then cut at the first null.
    const auto length = static_cast<std::int32_t>(ProcessMessage(WM_GETTEXTLENGTH, 0, 0));
    if (length <= 0) return String();
    String text(static_cast<std::size_t>(length) + 1, u'\0');
    ProcessMessage(WM_GETTEXT, static_cast<WPARAM>(length) + 1,
                   reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::char_traits<char16_t>::length(text.c_str()));
    return text;
  }
  if (StatusBar == nullptr) return String();
  // A bar without panels shows its SimpleText; an index out of range gives an empty string.
  if (StatusBar->PanelCount() == 0) return StatusBar->SimpleText();
  return index >= 0 && index < StatusBar->PanelCount() ? StatusBar->Panels(index).Text()
                                                       : String();
}

// Later steps paint over earlier ones: the section, then the panels, then the grip.
void TacStatusBarWnd::PrepareCache() {
  RenderBarSectionCache(*this);
  PaintPanels();
  PaintGrip();
  SkinData->BGChanged = false;
}

void TacStatusBarWnd::PaintPanels() {
  if (SimplePanel()) {
    // The simple panel spans the window except one pixel at the top, bottom and right; each part
    // is inset one pixel on every side.
    InternalDrawPanel(-1, TRect{0, 1, WndSize.X - 1, WndSize.Y - 1});
    return;
  }
  const std::int32_t count = PartsCount();
  for (std::int32_t i = 0; i < count; ++i) {
    const TRect r = PartRect(i);
    InternalDrawPanel(i, TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1});
  }
}

void TacStatusBarWnd::PaintDivider(const TRect& r) {
  TsSkinManager* manager = HandlerSkinManager(*this);
  const std::int32_t section = manager->ConstData.Sections[ssDivider];
  if (!manager->IsValidSkinIndex(section)) return;
  const std::int32_t border = manager->GetMaskIndex(section, u"BORDERSMASK");
  if (!manager->IsValidImgIndex(border)) return;
  const TsMaskData& m = manager->ma[static_cast<std::size_t>(border)];
  // The divider is as wide as the mask's left and right borders together, but at least 2 pixels.
  const std::int32_t dw = std::max<std::int32_t>(2, m.WL + m.WR);
  const std::int32_t h = WndSize.Y - 2;
  if (h <= 0) return;
  TBitmap& cache = *SkinData->FCacheBmp;
  auto d = NewDibBitmap32(dw, h);
  // The cache strip under the part's right edge is copied out, the divider section is rendered
  // over it, and the result is copied back at y 1.
  CopyBitmapPart(*d, 0, 0, cache, r.Right - dw, r.Top, dw, h);
  RenderSection(section, CacheViewFor(PixelViewOf(cache), 0, 0), 0, TRect{0, 0, dw, h},
                {r.Right - dw, 1}, PixelViewOf(*d), manager);
  CopyBitmapPart(cache, r.Right - dw, 1, *d, 0, 0, dw, h);
}

void TacStatusBarWnd::InternalDrawPanel(std::int32_t index, TRect r) {
  TsSkinManager* manager = HandlerSkinManager(*this);
  if (manager == nullptr) return;
  TBitmap& cache = *SkinData->FCacheBmp;
  const bool simple = index < 0;
  if (manager->IsValidSkinIndex(SkinData->SkinIndex)) {
    // A panel mask covers the whole window in simple mode and the part otherwise. Without one,
    // every part but the last gets a divider.
    const std::int32_t panelMask = manager->GetMaskIndex(SkinData->SkinIndex, u"STATUSPANELMASK");
    if (manager->IsValidImgIndex(panelMask))
      PaintBorderedMask(PixelViewOf(cache), simple ? TRect{0, 0, WndSize.X, WndSize.Y} : r,
                        EmptyCacheView, manager->ma[static_cast<std::size_t>(panelMask)], 0, true,
                        manager);
    else if (!simple && index != PartsCount() - 1)
      PaintDivider(r);
  }
  const bool panel = StatusBar != nullptr && index >= 0 && index < StatusBar->PanelCount();
  // Owner-drawn panels are drawn by the application onto the cache through the bar's canvas. The
  // handle is reset even on an exception, and no text follows.
  if (panel && StatusBar->Panels(index).Style() == psOwnerDraw && StatusBar->OnDrawPanel) {
    StatusBar->Canvas()->SetHandle(cache.Canvas()->Handle());
    try {
      StatusBar->OnDrawPanel(StatusBar, StatusBar->Panels(index), r);
    } catch (...) {
      StatusBar->Canvas()->SetHandle(nullptr);
      throw;
    }
    StatusBar->Canvas()->SetHandle(nullptr);
    return;
  }
  if (StatusBar == nullptr) return;
  // For example, r = {1, 1, 101, 21} gives t = {4, 2, 96, 19}, leaving 92 pixels for the text,
  // which is cut with an ellipsis to fit.
  TRect t{r.Left + 3, r.Top + 1, r.Right - 5, r.Bottom - 2};
  TCanvas& canvas = *cache.Canvas();
  canvas.Font()->Assign(StatusBar->Font());
  const String text = FitTextWithEllipsis(canvas, PartText(index), t.Right - t.Left);
  // A panel's own alignment is used only when the bar is not in simple mode; otherwise text is
  // left-justified.
  const TAlignment alignment = panel && !StatusBar->SimplePanel()
                                   ? StatusBar->Panels(index).Alignment()
                                   : taLeftJustify;
  const UINT flags = AlignmentDrawTextFlags(StatusBar, alignment);
  DrawControlCaptionText(canvas, text, true, t, flags | DT_SINGLELINE | DT_VCENTER, *SkinData, 0);
}

void TacStatusBarWnd::PaintGrip() {
  TsSkinManager* manager = HandlerSkinManager(*this);
  if (manager == nullptr || StatusBar == nullptr || !StatusBar->SizeGrip()) return;
  const std::int32_t grip = manager->ConstData.GripRightBottom;
  if (!manager->IsValidImgIndex(grip)) return;
  const TsMaskData& g = manager->ma[static_cast<std::size_t>(grip)];
  TBitmap& cache = *SkinData->FCacheBmp;
  // The grip sits in the cache's bottom-right corner inside the border. For a 300 by 22 cache, a
  // 12 by 12 grip and border 1, that is (287, 9).
  PaintMaskGlyph(PixelViewOf(cache),
                 {cache.Width() - g.Width - StatusBar->BorderWidth(),
                  cache.Height() - g.Height - StatusBar->BorderWidth()},
                 0, 1, g, CacheViewFor(PixelViewOf(cache), 0, 0), manager);
}

void TacStatusBarWnd::WMPaint(HDC given) {
  RefreshHandlerRects(*this);
  HDC dc = given != nullptr ? given : ::GetWindowDC(CtrlHandle);
  // The cache is rebuilt on every paint, whether or not BGChanged is set.
  PrepareCache();
  ShowHandlerCache(dc, *SkinData->FCacheBmp);
  if (given == nullptr) ::ReleaseDC(CtrlHandle, dc);
}

void TacStatusBarWnd::WMNCPaint(HDC given) {
  RefreshHandlerRects(*this);
  if (StatusBar == nullptr) return;
  HDC dc = given != nullptr ? given : ::GetWindowDC(CtrlHandle);
  if (SkinData->BGChanged) PrepareCache();
  // Only border strips as wide as the bar's BorderWidth are copied from the cache into the frame.
  CopyBorderStrips(dc, 0, 0, WndSize.X, WndSize.Y, SkinData->FCacheBmp->Canvas()->Handle(), 0, 0,
                   StatusBar->BorderWidth());
  if (given == nullptr) ::ReleaseDC(CtrlHandle, dc);
}

void TacStatusBarWnd::acWndProc(TMessage& message) {
  if (SkinData != nullptr && SkinData->Skinned(false)) {
    switch (message.Msg) {
      case WM_PAINT:
        // The paint becomes an erase, which draws.
        PaintOnEraseStep(CtrlHandle);
        return;
      case WM_ERASEBKGND:
        // A null WParam makes WMPaint fall back to the window DC.
        WMPaint(reinterpret_cast<HDC>(message.WParam));
        message.Result = 1;
        return;
      case WM_NCPAINT:
        if (!FormAnimationRunning) WMNCPaint(nullptr);
        return;
      case WM_PRINT:
        WMPaint(reinterpret_cast<HDC>(message.WParam));
        return;
      default:
        break;
    }
  }
  TacMainWnd::acWndProc(message);
  // The erase flag makes the redraw pass through WM_ERASEBKGND, where the bar is drawn.
  if (message.Msg == WM_SIZE && SkinData != nullptr && SkinData->Skinned(false))
    ::RedrawWindow(CtrlHandle, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE);
}
