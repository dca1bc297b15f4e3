// The tab, page-control and page handlers.
#include "skin/controls/tabctl_win.h"

#include <commctrl.h>

#include <algorithm>

#include "base/colors.h"
#include "skin/controls/handlerpaint_win.h"
#include "skin/controls/rangectl_win.h"
#include "skin/engine/backgrounds.h"
#include "skin/engine/commondata.h"
#include "skin/engine/graphicchildren.h"
#include "skin/engine/sectionpainters.h"
#include "skin/engine/sectiontext_win.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skindispatch.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/alphablend.h"
#include "skin/graphics/alphaimagelist_win.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/textdraw_win.h"
#include "skin/graphics/utils_win.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/imagelist.h"
#include "ui/pagecontrol.h"
#include "ui/tabcontrol.h"

namespace {

// The up-down is repainted without erase and without its children.
constexpr UINT TabUpDownRedrawFlags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME;
constexpr UINT TabWholeRedrawFlags =
    RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW;
constexpr UINT TabCaptionFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
// The longest caption a tab gives.
constexpr int TabTextBufferLength = 4096;

DWORD TabWindowStyle(HWND wnd) { return static_cast<DWORD>(::GetWindowLongW(wnd, GWL_STYLE)); }

// Both corners move by the same amount: {10,0,50,20} moved by {-10,0} gives {0,0,40,20}.
TRect TabOffsetRect(const TRect& r, TPoint by) {
  return TRect{r.Left + by.X, r.Top + by.Y, r.Right + by.X, r.Bottom + by.Y};
}

// The tab's caption and image as the control holds them.
struct TTabItem {
  String Caption;
  int Image = -1;
};

// The zeroed buffer is one character longer than cchTextMax, so the text always ends with a
// terminator. When TCM_GETITEMW fails, the item keeps image -1 and an empty caption.
TTabItem ReadTabItem(TacMainWnd& handler, std::int32_t index) {
  std::vector<wchar_t> buffer(TabTextBufferLength + 1, L'\0');
  TCITEMW item{};
  item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_STATE;
  item.dwStateMask = 0x10;
  item.pszText = buffer.data();
  item.cchTextMax = TabTextBufferLength;
  item.iImage = -1;
  handler.ProcessMessage(TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  // The control may point pszText at its own text instead of the buffer, so the returned pointer
  // is read.
  const wchar_t* text = item.pszText != nullptr ? item.pszText : buffer.data();
  // On Windows wchar_t and char16_t are both 16-bit, so the text is taken over as it is.
  return {String(reinterpret_cast<const char16_t*>(text)), item.iImage};
}

// A face the system can turn, with the escapement of the tab's side, in the canvas's font.
HFONT CreateRotatedTabFont(TFont& font, std::int32_t escapement) {
  // The weight is always FW_NORMAL, so a bold font is drawn normal when turned; escapement and
  // orientation both take the side's angle.
  LOGFONTW lf{};
  lf.lfHeight = font.Height();
  lf.lfEscapement = lf.lfOrientation = escapement;
  lf.lfWeight = FW_NORMAL;
  lf.lfItalic = font.Style().Contains(fsItalic) ? 1 : 0;
  lf.lfUnderline = font.Style().Contains(fsUnderline) ? 1 : 0;
  lf.lfStrikeOut = font.Style().Contains(fsStrikeOut) ? 1 : 0;
  lf.lfCharSet = static_cast<BYTE>(font.Charset());
  const String face(RotatedTabFontFace(font.Name()));
  // The face name is cut to LF_FACESIZE - 1 characters; the zeroed structure keeps the terminator.
  std::copy_n(face.c_str(), std::min<std::size_t>(face.size(), LF_FACESIZE - 1), lf.lfFaceName);
  return ::CreateFontIndirectW(&lf);
}

// The colour an alpha list's tab image is tinted toward: none for a tab not in its normal state,
// else the tab section's normal colour.
TColor TabGlyphBlendColor(TsSkinManager* manager, std::int32_t state, std::int32_t section) {
  if (state != 0) return clNone;
  // A section the manager does not know falls back to the system button face colour.
  if (!manager->IsValidSkinIndex(section)) return ColorToRGB(clBtnFace);
  // Props[0] holds the section's normal-state colours.
  return manager->gd[static_cast<std::size_t>(section)].Props[0].Color;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TacTabControlWnd

TacTabControlWnd::~TacTabControlWnd() = default;

void TacTabControlWnd::AfterCreation() {
  if (SkinData->SkinSection().empty()) SkinData->WriteSkinSection(u"PAGECONTROL");
  TacMainWnd::AfterCreation();
}

// Side and style are read from the window style on every call, so a style change applies at the
// next paint.
TacTabSide TacTabControlWnd::TabPosition() const { return TabSideOfStyle(TabWindowStyle(CtrlHandle)); }

std::int32_t TacTabControlWnd::Style() const { return TabStyleOfStyle(TabWindowStyle(CtrlHandle)); }

std::int32_t TacTabControlWnd::TabCount() {
  return static_cast<std::int32_t>(ProcessMessage(TCM_GETITEMCOUNT, 0, 0));
}

std::int32_t TacTabControlWnd::ActiveTabIndex() {
  return static_cast<std::int32_t>(ProcessMessage(TCM_GETCURSEL, 0, 0));
}

TRect TacTabControlWnd::TabRect(std::int32_t index) {
  RECT r{};
  // A bad index makes TCM_GETITEMRECT return 0, which gives an empty rectangle.
  if (ProcessMessage(TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)) == 0)
    return TRect{};
  return TRect{r.left, r.top, r.right, r.bottom};
}

TRect TacTabControlWnd::ClientRect() {
  RECT wr{};
  ::GetWindowRect(CtrlHandle, &wr);
  // The window's size is turned into the display area by TCM_ADJUSTRECT with FALSE, then mapped by
  // TabClientRect.
  RECT r{0, 0, wr.right - wr.left, wr.bottom - wr.top};
  ::SendMessageW(CtrlHandle, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
  return TabClientRect(TRect{r.left, r.top, r.right, r.bottom});
}

// PageRect and TabsRect refresh the rectangles first so WndSize is current.
TRect TacTabControlWnd::PageRect() {
  RefreshHandlerRects(*this);
  return TabPageRect(WndSize, ClientRect(), HasTabs(), TabPosition());
}

TRect TacTabControlWnd::TabsRect() {
  RefreshHandlerRects(*this);
  return TabStripRect(WndSize, ClientRect(), HasTabs(), TabPosition());
}

TRect TacTabControlWnd::SkinTabRect(std::int32_t index, bool active) {
  // The index is checked against the live tab count; an index out of range gives an empty
  // rectangle. Without a manager the covering amount is 0.
  if (index < 0 || index >= TabCount()) return TRect{};
  TsSkinManager* manager = HandlerSkinManager(*this);
  return ::SkinTabRect(TabRect(index), TabPosition(), Style(), active,
                       manager != nullptr ? manager->CommonSkinData.TabsCovering : 0);
}

std::int32_t TacTabControlWnd::TabRow(std::int32_t index) {
  const auto rows = static_cast<std::int32_t>(::SendMessageW(CtrlHandle, TCM_GETROWCOUNT, 0, 0));
  return ::TabRow(TabRect(index), TabsRect(), rows, TabPosition());
}

// Style 1 uses the BUTTON section and style 2 the TOOLBUTTON section, each with its BORDERSMASK;
// any other style uses the single-tab data for the control's side. Whatever the style, true needs
// a positive skin index for the top single tab and a valid border image.
bool TacTabControlWnd::TabSection(std::int32_t& section, std::int32_t& border) const {
  TsSkinManager* manager = HandlerSkinManager(*this);
  if (manager == nullptr) return false;
  const TacConstElementData& topTab = manager->ConstData.Tabs[tlSingle][asTop];
  switch (Style()) {
    case 1:
      section = manager->GetSkinIndex(u"BUTTON");
      border = manager->GetMaskIndex(section, u"BORDERSMASK");
      break;
    case 2:
      section = manager->GetSkinIndex(u"TOOLBUTTON");
      border = manager->GetMaskIndex(section, u"BORDERSMASK");
      break;
    default: {
      // The side's ordinal picks the entry in the order Top, Bottom, Left, Right.
      static constexpr std::int32_t SideOf[] = {asTop, asBottom, asLeft, asRight};
      const TacConstElementData& tab =
          manager->ConstData.Tabs[tlSingle][SideOf[static_cast<int>(TabPosition())]];
      section = tab.SkinIndex;
      border = tab.MaskIndex;
      break;
    }
  }
  return topTab.SkinIndex > 0 && manager->IsValidImgIndex(border);
}

void TacTabControlWnd::AC_WMPaint(HDC given, bool fromMessageDC) {
  RefreshHandlerRects(*this);
  if (SkinData->RefreshUpdating(false)) return;
  TsSkinManager* manager = HandlerSkinManager(*this);
  if (manager == nullptr) return;
  // The given DC is used when it came with the message, while a form animation runs, or when the
  // skin state has bit 0x200; otherwise the window DC is taken and released at the end.
  const bool useGiven = given != nullptr && (fromMessageDC || FormAnimationRunning ||
                                             (SkinData->CtrlSkinState & 0x200) != 0);
  HDC dc = useGiven ? given : ::GetDC(CtrlHandle);
  const int saved = ::SaveDC(dc);
  // PaintedTabs is emptied at each paint; DrawSkinTab appends every tab it draws.
  PaintedTabs.clear();
  SkinData->BGChanged = true;
  const bool tabs = HasTabs();
  // The page area's section depends on whether tabs show and on their side, and is looked up again
  // at every paint.
  SkinData->SkinIndex =
      manager->GetSkinIndex(PageAreaSection(SkinData->SkinSection(), tabs, TabPosition()));
  TCacheInfo ci;
  GetWindowParentCacheInfo(CtrlHandle, ci);
  SkinData->PrepareCacheBitmap();
  TBitmap& cache = *SkinData->FCacheBmp;
  cache.SetPixelFormat(pf32bit);
  cache.SetSize(WndSize.X, WndSize.Y);
  // Tabs go into the cache first and the page area is rendered after them, over any part they
  // share.
  if (tabs) DrawSkinTabs(ci);
  const TRect page = PageRect();
  // The page area's place over the parent is WndPos plus the page's origin, so the parent's
  // background lines up.
  RenderSection(SkinData->SkinIndex, CacheViewOf(ci), 0, page,
                {WndPos.X + page.Left, WndPos.Y + page.Top}, PixelViewOf(cache), manager);
  SkinData->BGChanged = false;
  const std::int32_t active = ActiveTabIndex();
  const TRect activeRect = tabs && active >= 0 ? SkinTabRect(active, true) : TRect{};
  // The active tab's rectangle is cut out of the cache copy, so the cache does not paint where the
  // active tab is drawn next.
  if (tabs && active >= 0)
    ::ExcludeClipRect(dc, activeRect.Left, activeRect.Top, activeRect.Right, activeRect.Bottom);
  ShowHandlerCache(dc, cache);
  if (tabs && active >= 0) {
    ::RestoreDC(dc, saved);
    ::SaveDC(dc);
    DrawSkinTabToDC(active, 2, dc);
  }
  // Graphic children of a windowed owner are painted last, over tabs and page.
  if (auto* win = dynamic_cast<TWinControl*>(OwnerControl())) PaintGraphicChildren(dc, win, true, {0, 0});
  ::RestoreDC(dc, saved);
  if (!useGiven) ::ReleaseDC(CtrlHandle, dc);
}

void TacTabControlWnd::DrawSkinTabs(const TCacheInfo& ci) {
  TBitmap& cache = *SkinData->FCacheBmp;
  const TRect s = TabsRect();
  // A ready parent bitmap is copied at the strip's place over the parent, cut to the bitmap's
  // size; otherwise the strip is filled with the parent's fill colour.
  if (ci.Ready && ci.Bmp != nullptr) {
    const std::int32_t w = std::min(s.Right - s.Left, ci.Bmp->Width());
    const std::int32_t h = std::min(s.Bottom - s.Top, ci.Bmp->Height());
    ::BitBlt(cache.Canvas()->Handle(), s.Left, s.Top, w, h, ci.Bmp->Canvas()->Handle(),
             ci.X + WndPos.X + s.Left, ci.Y + WndPos.Y + s.Top, SRCCOPY);
  } else {
    cache.Canvas()->Brush()->SetColor(ci.FillColor);
    cache.Canvas()->FillRect(s);
  }
  std::vector<TRect> items;
  for (std::int32_t i = 0, n = TabCount(); i < n; ++i) items.push_back(TabRect(i));
  const auto rows = static_cast<std::int32_t>(::SendMessageW(CtrlHandle, TCM_GETROWCOUNT, 0, 0));
  // Only the inactive tabs are drawn into the cache, in the order InactiveTabPaintOrder gives, all
  // in state 0.
  for (std::int32_t i : InactiveTabPaintOrder(items, s, rows, TabPosition(), ActiveTabIndex()))
    DrawSkinTab(i, 0, {0, 0}, cache);
}

void TacTabControlWnd::DrawSkinTabToDC(std::int32_t index, std::int32_t state, HDC dc) {
  if (index < 0) return;
  const TRect r = SkinTabRect(index, state == 2);
  const std::int32_t w = r.Right - r.Left, h = r.Bottom - r.Top;
  if (w <= 0 || h <= 0) return;
  // The tab is drawn into a bitmap of its own size with the offset moving its rectangle to 0,0: a
  // rectangle {40,0,100,24} gives a 60x24 bitmap and offset {-40,0}.
  auto bmp = NewDibBitmap32(w, h);
  DrawSkinTab(index, state, {-r.Left, -r.Top}, *bmp);
  ::BitBlt(dc, r.Left, r.Top, w, h, bmp->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TacTabControlWnd::DrawSkinTab(std::int32_t index, std::int32_t state, TPoint offset,
                                   TBitmap& bmp) {
  if (index < 0) return;
  PaintedTabs.push_back(index);
  TsSkinManager* manager = HandlerSkinManager(*this);
  // A tab counts as active only in state 2 and only when it is the current selection.
  const bool active = state == 2 && index == ActiveTabIndex();
  TRect rt = SkinTabRect(index, active);
  const std::int32_t w = rt.Right - rt.Left, h = rt.Bottom - rt.Top;
  std::int32_t section = -1, border = -1;
  if (w > 0 && h > 0 && TabSection(section, border)) {
    TBitmap& cache = *SkinData->FCacheBmp;
    auto b = NewDibBitmap32(w, h);
    // For the active tab, b receives the cache pixels under the tab and serves as the background
    // while the section is rendered in state 2 straight into bmp.
    if (active) {
      ::BitBlt(b->Canvas()->Handle(), 0, 0, w, h, cache.Canvas()->Handle(), rt.Left, rt.Top,
               SRCCOPY);
      RenderSection(section, CacheViewFor(PixelViewOf(*b), 0, 0), 2,
                    TabOffsetRect(rt, offset), {0, 0}, PixelViewOf(bmp), manager);
    } else {
      // An inactive tab is rendered into b over the cache at the tab's place, then copied into
      // bmp.
      RenderSection(section, CacheViewFor(PixelViewOf(cache), 0, 0), state, TRect{0, 0, w, h},
                    {rt.Left, rt.Top}, PixelViewOf(*b), manager);
      HDC dc = bmp.Canvas()->Handle();
      const int saved = ::SaveDC(dc);
      // Tabs on the top and left stop at the page area's edge.
      if (TabPosition() == TacTabSide::Top || TabPosition() == TacTabSide::Left) {
        // The page rectangle is moved by the same offset, so the cut-out matches bmp's
        // coordinates.
        const TRect page = TabOffsetRect(PageRect(), offset);
        ::ExcludeClipRect(dc, page.Left, page.Top, page.Right, page.Bottom);
      }
      ::BitBlt(dc, rt.Left + offset.X, rt.Top + offset.Y, w, h, b->Canvas()->Handle(), 0, 0,
               SRCCOPY);
      ::RestoreDC(dc, saved);
    }
  }
  // From here rt is in bmp's coordinates, for the owner's drawing and the caption.
  rt = TabOffsetRect(rt, offset);
  SelectWindowFont(*bmp.Canvas(), *this);
  // The owner's drawing may change the font; DrawTabContent keeps that font when it did.
  const bool fontChanged = DrawOwnerTab(index, state, rt, bmp);
  DrawTabContent(index, state, rt, bmp, fontChanged, section);
}

bool TacTabControlWnd::DrawOwnerTab(std::int32_t index, std::int32_t state, const TRect& r,
                                    TBitmap& bmp) {
  auto* owner = dynamic_cast<TPageControl*>(OwnerControl());
  // Only a TPageControl with OwnerDraw and an OnDrawTab handler draws its own tabs.
  if (owner == nullptr || !owner->OwnerDraw() || !owner->OnDrawTab) return false;
  TsSkinManager* manager = HandlerSkinManager(*this);
  std::int32_t section = -1, border = -1;
  TabSection(section, border);
  TCanvas& canvas = *owner->Canvas();
  // The owner's canvas is pointed at bmp's DC for the handler's call and detached again
  // afterwards.
  canvas.SetHandle(bmp.Canvas()->Handle());
  canvas.Font()->Assign(owner->Font());
  bmp.Canvas()->Font()->Assign(canvas.Font());
  // The font colour comes from the section's properties for the state, with the state capped at 2.
  const TColor color =
      manager != nullptr && manager->IsValidSkinIndex(section)
          ? manager->gd[static_cast<std::size_t>(section)].Props[std::min(state, 2)].FontColor.Color
          : canvas.Font()->Color();
  bmp.Canvas()->Font()->SetColor(color);
  canvas.Font()->SetColor(color);
  try {
    owner->OnDrawTab(owner, index, r, state == 2);
  } catch (...) {
    canvas.SetHandle(nullptr);
    throw;
  }
  TFont& drawn = *canvas.Font();
  TFont& ours = *bmp.Canvas()->Font();
  // Only colour, style and name are compared; a size change alone does not count.
  const bool changed = drawn.Color() != ours.Color() || drawn.Style() != ours.Style() ||
                       drawn.Name() != ours.Name();
  if (changed) ours.Assign(&drawn);
  canvas.SetHandle(nullptr);
  return changed;
}

TCustomImageList* TacTabControlWnd::OwnerImages() const {
  TControl* owner = OwnerControl();
  if (auto pages = dynamic_cast<TPageControl*>(owner)) return pages->Images();
  if (auto tabs = dynamic_cast<TTabControl*>(owner)) return tabs->Images();
  return nullptr;
}

void TacTabControlWnd::DrawTabImage(TBitmap& bmp, HIMAGELIST native, std::int32_t image, TPoint at,
                                    std::int32_t state, std::int32_t section, UINT nativeStyle) {
  TCustomImageList* images = OwnerImages();
  // Without a class-library image list the native list draws the image with the given style.
  if (images == nullptr) {
    ::ImageList_Draw(native, image, bmp.Canvas()->Handle(), at.X, at.Y, nativeStyle);
    return;
  }
  TsSkinManager* manager = HandlerSkinManager(*this);
  // Only an alpha list is tinted; any other list draws its image as it is.
  if (dynamic_cast<TsAlphaImageList*>(images) != nullptr && manager != nullptr &&
      manager->Effects()->DiscoloredGlyphs()) {
    TPoint size;
    DrawListImageToBitmap(images, bmp, at.X, at.Y, image, 0, TabGlyphBlendColor(manager, state, section),
                          0, 1, false, size);
    return;
  }
  // Any other list draws its image enabled and untinted.
  images->Draw(*bmp.Canvas(), at.X, at.Y, image, true);
}

void TacTabControlWnd::DrawTabContent(std::int32_t index, std::int32_t state, TRect rt,
                                      TBitmap& bmp, bool fontChanged, std::int32_t section) {
  TsSkinManager* manager = HandlerSkinManager(*this);
  // Each paint reads the caption and image index back from the control.
  const TTabItem item = ReadTabItem(*this, index);
  auto images = reinterpret_cast<HIMAGELIST>(::SendMessageW(CtrlHandle, TCM_GETIMAGELIST, 0, 0));
  TControl* owner = OwnerControl();
  if (!fontChanged && owner != nullptr) bmp.Canvas()->Font()->Assign(owner->Font());
  TCanvas& canvas = *bmp.Canvas();
  TCustomImageList* ownImages = OwnerImages();
  // An image is drawn only when its index is 0 or more and some list exists.
  const bool hasImage = (images != nullptr || ownImages != nullptr) && item.Image >= 0;
  int iw = 0, ih = 0;
  // The owner's list gives the size whenever it exists; the native list is asked only when an
  // image will be drawn.
  if (ownImages != nullptr) {
    // An alpha list may have no system list to ask.
    iw = GetImageWidth(ownImages);
    ih = GetImageHeight(ownImages);
  } else if (hasImage) {
    ::ImageList_GetIconSize(images, &iw, &ih);
  }
  // Hot and active tabs share text state 1; state 0 keeps the normal colours.
  const std::int32_t textState = state == 0 ? 0 : 1;
  const TacTabSide side = TabPosition();
  if (side == TacTabSide::Top || side == TacTabSide::Bottom) {
    if (hasImage) {
      // Image and caption are centred as one group with 8 pixels allowed: a 100-wide tab with a
      // 50-wide caption and a 16-wide image gives x = Left + 13. The caption rectangle then starts
      // iw further right.
      const int x = rt.Left + ((rt.Right - rt.Left) - (canvas.TextWidth(item.Caption) + iw + 8)) / 2;
      DrawTabImage(bmp, images, item.Image, {x, rt.Top + ((rt.Bottom - rt.Top) - ih) / 2}, state, section,
                   ILD_NORMAL);
      rt.Left += iw;
    }
    if (fontChanged) {
      // Plainly, in the font the owner's drawing left.
      HDC dc = canvas.Handle();
      ::SelectObject(dc, canvas.Font()->Handle());
      ::SetTextColor(dc, ColorToRGB(canvas.Font()->Color()));
      ::SetBkMode(dc, TRANSPARENT);
      DrawTextOnCanvas(canvas, item.Caption.c_str(), rt, TabCaptionFormat);
    } else {
      DrawTextBySection(canvas, item.Caption, true, rt, TabCaptionFormat, section, textState,
                        manager);
    }
    return;
  }
  // Vertical tabs: the caption in a turned font, rising on the left, falling on the right.
  if (side == TacTabSide::Right) rt = TabOffsetRect(rt, {-2, -1});
  // The caption's angle comes from TabCaptionEscapement for the side; the font is deleted at the
  // end.
  HFONT rotated = CreateRotatedTabFont(*canvas.Font(), TabCaptionEscapement(side));
  HDC dc = canvas.Handle();
  HGDIOBJ oldFont = ::SelectObject(dc, rotated);
  SIZE extent{};
  ::GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(item.Caption.c_str()),
                          static_cast<int>(item.Caption.size()), &extent);
  // The extent gives the caption's length along its baseline, l, and its height, d.
  const int l = extent.cx, d = extent.cy;
  const TColor color =
      manager != nullptr && manager->IsValidSkinIndex(section)
          ? manager->gd[static_cast<std::size_t>(section)].Props[textState].FontColor.Color
          : canvas.Font()->Color();
  ::SetTextColor(dc, ColorToRGB(color));
  ::SetBkMode(dc, TRANSPARENT);
  const int w = rt.Right - rt.Left, h = rt.Bottom - rt.Top;
  int x = 0, y = 0;
  if (hasImage) {
    // An active tab's image and caption move 2 pixels right.
    if (state == 2) rt = TabOffsetRect(rt, {2, 0});
    const int ix = rt.Left + (w - iw) / 2;
    if (side == TacTabSide::Left) {
      // On the left side the caption rises: the image sits at the bottom and the caption starts 4
      // pixels above it. With h 100, ih 16 and l 60, t is 10, so iy = Bottom - 26 and y = iy - 4.
      const int t = (h - (ih + 4 + l)) / 2;
      const int iy = rt.Bottom - t - ih;
      DrawTabImage(bmp, images, item.Image, {ix, iy}, state, section, ILD_TRANSPARENT);
      x = rt.Left + (w - d) / 2;
      y = iy - 4;
    } else {
      // On the right side the caption falls: the image sits at the top and the caption starts 4
      // pixels below it.
      const int iy = rt.Top + (h - (ih + 4 + l)) / 2;
      DrawTabImage(bmp, images, item.Image, {ix, iy}, state, section, ILD_TRANSPARENT);
      // On the right side x is d further to the right than on the left side.
      x = rt.Left + (w - d) / 2 + d;
      y = iy + ih + 4;
    }
  } else if (side == TacTabSide::Left) {
    x = rt.Left + (w - d) / 2;
    // Without an image the caption is centred along the tab, counted from the bottom on the left
    // side and from the top on the right side.
    y = rt.Bottom - (h - l) / 2;
  } else {
    x = rt.Left + (w - d) / 2 + d;
    y = rt.Top + (h - l) / 2;
  }
  // The caption is clipped to the tab's rectangle.
  const RECT clip{rt.Left, rt.Top, rt.Right, rt.Bottom};
  ::ExtTextOutW(dc, x, y, ETO_CLIPPED, &clip, reinterpret_cast<const wchar_t*>(item.Caption.c_str()),
                static_cast<UINT>(item.Caption.size()), nullptr);
  ::SelectObject(dc, oldFont);
  ::DeleteObject(rotated);
}

void TacTabControlWnd::CheckUpDown() {
  if (!SkinData->Skinned(false)) return;
  // The old up-down handler is dropped at each call and a new one made for the current up-down
  // child, if any; an unskinned control keeps its old one.
  BtnSW.reset();
  HWND upDown = ::FindWindowExW(CtrlHandle, nullptr, UPDOWN_CLASSW, nullptr);
  if (upDown == nullptr) return;
  TacSkinParams params;
  params.SkinSection = u"UPDOWNBTN";
  BtnSW = TacMainWnd::Create<TacSpinWnd>(upDown, nullptr, HandlerSkinManager(*this), params, true);
}

void TacTabControlWnd::RedrawUpDown() {
  // The up-down is not redrawn while the background is to be rebuilt.
  if (BtnSW != nullptr && !SkinData->BGChanged)
    ::RedrawWindow(BtnSW->CtrlHandle, nullptr, nullptr, TabUpDownRedrawFlags);
}

bool TacTabControlWnd::HandleTabSkinCommand(TMessage& message) {
  TsSkinManager* manager = HandlerSkinManager(*this);
  // A command counts as ours when its LParam is this handler's manager.
  const bool ours = message.LParam == reinterpret_cast<LPARAM>(manager);
  auto* owner = dynamic_cast<TWinControl*>(OwnerControl());
  switch (HIWORD(message.WParam)) {
    case SKINCMD_SKINCHANGED:
      if (ours) HandleCommonWindowMessage(message, SkinData);
      // Windowed children get their handles before the broadcast, so each of them has a window to
      // receive it.
      if (owner != nullptr)
        for (int i = 0; i < owner->ControlCount(); ++i)
          if (auto* child = dynamic_cast<TWinControl*>(owner->Controls(i))) child->HandleNeeded();
      BroadcastSkinMessage(owner, CtrlHandle, message);
      return true;
    case SKINCMD_SKINREMOVED:
      if (ours) {
        HandleCommonWindowMessage(message, SkinData);
        CheckUpDown();
      }
      BroadcastSkinMessage(owner, CtrlHandle, message);
      if (ours) ::RedrawWindow(CtrlHandle, nullptr, nullptr, TabWholeRedrawFlags);
      return true;
    case SKINCMD_SKINREFRESH:
      if (ours) {
        HandleCommonWindowMessage(message, SkinData);
        ::InvalidateRect(CtrlHandle, nullptr, TRUE);
        CheckUpDown();
      }
      BroadcastSkinMessage(owner, CtrlHandle, message);
      return true;
    case SKINCMD_PARENTUPDATED:
      // A parent update is taken only while the skinned control waits for its background.
      if (!SkinData->Skinned(false) || !SkinData->FUpdating) return false;
      if (!SkinData->RefreshUpdating(true)) ::InvalidateRect(CtrlHandle, nullptr, TRUE);
      if (owner != nullptr) NotifyChildrenParentUpdated(owner);
      return true;
    case SKINCMD_ISSKINNED:
      message.Result = 1;
      return true;
    case SKINCMD_ISBGPENDING:
      if (!SkinData->Skinned(false)) return false;
      message.Result = SkinData->FUpdating ? 1 : 0;
      return true;
    case SKINCMD_GETSKINMANAGER:
      message.Result = reinterpret_cast<LRESULT>(manager);
      return true;
    case SKINCMD_GETBACKGROUND:
      if (!SkinData->Skinned(false)) return false;
      HandleCommonWindowMessage(message, SkinData);
      return true;
    default:
      return false;
  }
}

void TacTabControlWnd::acWndProc(TMessage& message) {
  if (message.Msg == SM_SKINCMD && SkinData != nullptr) {
    if (HandleTabSkinCommand(message)) return;
    TacMainWnd::acWndProc(message);
    return;
  }
  if (SkinData == nullptr || !SkinData->Skinned(false)) {
    TacMainWnd::acWndProc(message);
    return;
  }
  switch (message.Msg) {
    // The window is invalidated with erase before BeginPaint, so BeginPaint sends WM_ERASEBKGND,
    // where the painting is done; the up-down is redrawn afterwards.
    case WM_PAINT: {
      ::InvalidateRect(CtrlHandle, nullptr, TRUE);
      PAINTSTRUCT ps{};
      ::BeginPaint(CtrlHandle, &ps);
      ::EndPaint(CtrlHandle, &ps);
      RedrawUpDown();
      return;
    }
    case WM_ERASEBKGND:
      if (!::IsWindowVisible(CtrlHandle)) break;
      // While a form animation runs, the erase is claimed without painting.
      if (!FormAnimationRunning) AC_WMPaint(reinterpret_cast<HDC>(message.WParam), false);
      CheckUpDown();
      message.Result = 1;
      return;
    case WM_NCPAINT:
      return;
    case WM_PRINT:
      CheckUpDown();
      // Passing true makes AC_WMPaint draw into the print DC.
      AC_WMPaint(reinterpret_cast<HDC>(message.WParam), true);
      RedrawUpDown();
      return;
    case TCM_SETCURSEL:
      // The selection changes with redraw off, so the control's own repaint of the change is
      // suppressed.
      ProcessMessage(WM_SETREDRAW, 0, 0);
      TacMainWnd::acWndProc(message);
      ProcessMessage(WM_SETREDRAW, 1, 0);
      return;
    case WM_SIZE: {
      const TPoint old = WndSize;
      TacMainWnd::acWndProc(message);
      CheckUpDown();
      RefreshHandlerRects(*this);
      // Only a shrink in either direction redraws client and frame, without children: 200x100 to
      // 200x90 redraws, 200x100 to 220x100 does not.
      if (WndSize.X < old.X || WndSize.Y < old.Y)
        ::RedrawWindow(CtrlHandle, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN | RDW_FRAME);
      return;
    }
    case CM_CONTROLLISTCHANGE:
      TacMainWnd::acWndProc(message);
      CheckUpDown();
      return;
    default:
      break;
  }
  TacMainWnd::acWndProc(message);
}

// ---------------------------------------------------------------------------------------------
// TacPageControlWnd

TacPageControlWnd::~TacPageControlWnd() = default;

void TacPageControlWnd::AfterCreation() {
  // Pages are hooked before the tab control's own setup.
  InitPages();
  TacTabControlWnd::AfterCreation();
}

void TacPageControlWnd::InitPages() {
  TsSkinManager* manager = HandlerSkinManager(*this);
  // Each new page handler gets TRANSPARENT and neither skin colour nor skin font colour, and is
  // kept in PageHandlers.
  auto makeFor = [&](HWND wnd, TTabSheet* page) {
    TacSkinParams params;
    params.SkinSection = u"TRANSPARENT";
    params.Control = page;
    params.UseSkinColor = params.UseSkinFontColor = false;
    auto handler = TacMainWnd::Create<TacPageWnd>(wnd, nullptr, manager, params, true);
    // Page is set only here; TacPageWnd::AfterCreation clears it.
    static_cast<TacPageWnd*>(handler.get())->Page = page;
    PageHandlers.push_back(std::move(handler));
  };
  if (auto* control = dynamic_cast<TPageControl*>(OwnerControl())) {
    for (int i = 0; i < control->PageCount(); ++i) {
      TTabSheet* page = control->Pages(i);
      // Only sheets with a handle not already skinned get a handler, so the repeated calls below
      // skip pages already hooked.
      if (page->HandleAllocated() && !IsWindowSkinned(page->Handle())) makeFor(page->Handle(), page);
    }
    return;
  }
  for (HWND child = ::GetWindow(CtrlHandle, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    // Without a TPageControl owner, direct children are hooked, except windows that answer the
    // skinned query with 1 and the up-down; without a manager none are.
    if (::GetParent(child) != CtrlHandle || manager == nullptr) continue;
    if (::SendMessageW(child, SM_SKINCMD, SkinCommandWParam(SKINCMD_ISSKINNED), 0) == 1) continue;
    if (::FindWindowExW(CtrlHandle, nullptr, UPDOWN_CLASSW, nullptr) == child) continue;
    makeFor(child, nullptr);
  }
}

void TacPageControlWnd::acWndProc(TMessage& message) {
  if (SkinData != nullptr && SkinData->Skinned(false)) {
    TControl* owner = OwnerControl();
    switch (message.Msg) {
      case WM_ERASEBKGND:
        if (!::IsWindowVisible(CtrlHandle)) break;
        if (!FormAnimationRunning) AC_WMPaint(reinterpret_cast<HDC>(message.WParam), false);
        message.Result = 1;
        return;
      case WM_NCPAINT:
        // Every non-client paint looks for new pages, and the frame is not painted.
        InitPages();
        return;
      case WM_PARENTNOTIFY:
        if (LOWORD(message.WParam) == WM_CREATE) {
          InitPages();
          if (dynamic_cast<TWinControl*>(owner) != nullptr) RequestControlAdoption(owner);
        } else if (LOWORD(message.WParam) == WM_DESTROY) {
          InitPages();
        }
        break;
      // Printing clears FUpdating so the paint is not skipped, then prints the up-down into the
      // same DC: its origin moves to the up-down's place and the clip is cut to its size. An
      // up-down at (300,2)-(332,22) gives origin -300,-2 and a 32x20 clip.
      case WM_PRINT: {
        CheckUpDown();
        InitPages();
        SkinData->FUpdating = false;
        auto dc = reinterpret_cast<HDC>(message.WParam);
        AC_WMPaint(dc, true);
        if (BtnSW != nullptr) {
          const int saved = ::SaveDC(dc);
          RECT r{};
          ::GetWindowRect(BtnSW->CtrlHandle, &r);
          ::MapWindowPoints(nullptr, CtrlHandle, reinterpret_cast<POINT*>(&r), 2);
          POINT org{};
          ::GetWindowOrgEx(dc, &org);
          ::SetWindowOrgEx(dc, org.x - r.left, org.y - r.top, nullptr);
          ::IntersectClipRect(dc, 0, 0, r.right - r.left, r.bottom - r.top);
          BtnSW->SkinData->FUpdating = false;
          ::SendMessageW(BtnSW->CtrlHandle, WM_PAINT, message.WParam, 0);
          ::RestoreDC(dc, saved);
        }
        return;
      }
      case TCM_SETCURSEL:
      // Selecting or changing a tab hooks new pages and passes the owner to
      // RequestControlAdoption.
      case TCM_SETITEMW:
        if (owner != nullptr) {
          InitPages();
          RequestControlAdoption(owner);
        }
        break;
      default:
        break;
    }
  }
  TacTabControlWnd::acWndProc(message);
}

// ---------------------------------------------------------------------------------------------
// TacPageWnd

void TacPageWnd::AfterCreation() {
  Page = nullptr;
  RefreshHandlerRects(*this);
  TacMainWnd::AfterCreation();
}

// An empty parent bitmap is first painted by a WM_PAINT carrying its DC. The source is WndPos plus
// from plus the query's offsets. Without a bitmap, a page with a sheet is filled with the query's
// colour; one without a sheet draws nothing but still returns true.
bool TacPageWnd::PaintParentArea(HDC dc, TPoint from) {
  TacBackgroundQuery query;
  QueryWindowBackground(query, ::GetParent(CtrlHandle), false);
  if (query.Bmp != nullptr) {
    if (query.Bmp->Empty())
      ::SendMessageW(::GetParent(CtrlHandle), WM_PAINT,
                     reinterpret_cast<WPARAM>(query.Bmp->Canvas()->Handle()), 0);
    // The parent has nothing to show yet: the page stays as it is.
    if (query.Bmp->Empty()) return false;
    ::BitBlt(dc, 0, 0, WndSize.X, WndSize.Y, query.Bmp->Canvas()->Handle(),
             WndPos.X + from.X + query.OffsetX, WndPos.Y + from.Y + query.OffsetY, SRCCOPY);
  } else if (Page != nullptr) {
    HBRUSH brush = ::CreateSolidBrush(ColorToRGB(query.Color));
    const RECT r{0, 0, WndSize.X, WndSize.Y};
    ::FillRect(dc, &r, brush);
    ::DeleteObject(brush);
  }
  return true;
}

bool TacPageWnd::AC_WMEraseBKGnd(HDC dc) {
  // While the background is pending nothing is drawn and false is returned, so the erase is not
  // claimed.
  if (SkinData->FUpdating) return false;
  RefreshHandlerRects(*this);
  const TRect client = GetClientRectInWindow(CtrlHandle);
  // The client origin is passed, so an erase DC starting inside the border band takes the matching
  // part of the parent.
  if (!PaintParentArea(dc, {client.Left, client.Top})) return false;
  if (Page != nullptr) {
    PaintGraphicChildren(dc, Page, true, {0, 0});
    NotifyChildrenParentUpdated(Page);
  }
  return true;
}

void TacPageWnd::acWndProc(TMessage& message) {
  if (SkinData == nullptr || !SkinData->Skinned(false)) {
    TacMainWnd::acWndProc(message);
    return;
  }
  TsSkinManager* manager = HandlerSkinManager(*this);
  const bool ours = message.LParam == reinterpret_cast<LPARAM>(manager);
  const bool visible = ::IsWindowVisible(CtrlHandle) != FALSE;
  switch (message.Msg) {
    case WM_PAINT:
      if (!visible) break;
      {
        PAINTSTRUCT ps{};
        HDC dc = ::BeginPaint(CtrlHandle, &ps);
        // A DC in WParam, as WM_PRINT sends, is preferred over BeginPaint's.
        AC_WMEraseBKGnd(message.WParam != 0 ? reinterpret_cast<HDC>(message.WParam) : dc);
        ::EndPaint(CtrlHandle, &ps);
      }
      return;
    case WM_ERASEBKGND:
      if (!visible) break;
      if (AC_WMEraseBKGnd(reinterpret_cast<HDC>(message.WParam))) message.Result = 1;
      return;
    case WM_NCPAINT: {
      // Only a page with a border band has a non-client area; the band shows the page area too.
      const TRect client = GetClientRectInWindow(CtrlHandle);
      // A client origin past 0,0 means a border band; the client is cut out so only the band is
      // painted.
      if ((client.Left > 0 || client.Top > 0) && !SkinData->FUpdating) {
        RefreshHandlerRects(*this);
        HDC dc = ::GetWindowDC(CtrlHandle);
        ::ExcludeClipRect(dc, client.Left, client.Top, client.Right, client.Bottom);
        PaintParentArea(dc, {0, 0});
        ::ReleaseDC(CtrlHandle, dc);
      }
      return;
    }
    case WM_PRINT:
      AC_WMEraseBKGnd(reinterpret_cast<HDC>(message.WParam));
      ::SendMessageW(CtrlHandle, WM_PAINT, message.WParam, message.LParam);
      return;
    case SM_SKINCMD:
      switch (HIWORD(message.WParam)) {
        case SKINCMD_SKINCHANGED:
          if (ours) DispatchSkinCommand(message, SkinData);
          BroadcastSkinMessage(Page, CtrlHandle, message);
          return;
        case SKINCMD_SKINREMOVED:
          if (ours) {
            HandleCommonWindowMessage(message, SkinData);
            ::InvalidateRect(CtrlHandle, nullptr, TRUE);
          }
          BroadcastSkinMessage(Page, CtrlHandle, message);
          // Unlike the other skin commands, removal also reaches the base handler after the
          // broadcast.
          break;
        case SKINCMD_SKINREFRESH:
          if (ours) {
            HandleCommonWindowMessage(message, SkinData);
            ::InvalidateRect(CtrlHandle, nullptr, TRUE);
          }
          BroadcastSkinMessage(Page, CtrlHandle, message);
          return;
        case SKINCMD_PARENTUPDATED:
          if (!SkinData->FUpdating) break;
          if (!SkinData->RefreshUpdating(true))
            ::RedrawWindow(CtrlHandle, nullptr, nullptr, TabWholeRedrawFlags);
          if (Page != nullptr) NotifyChildrenParentUpdated(Page);
          return;
        case SKINCMD_ISSKINNED:
          message.Result = 1;
          return;
        case SKINCMD_ISBGPENDING:
          message.Result = SkinData->FUpdating ? 1 : 0;
          return;
        case SKINCMD_GETBACKGROUND: {
          // LParam points to a query; it is filled from the parent and then moved: a sheet at Left
          // 4, Top 26 with client origin (2,2) adds 6 and 28.
          auto& query = *reinterpret_cast<TacBackgroundQuery*>(message.LParam);
          QueryWindowBackground(query, ::GetParent(CtrlHandle), query.PleaseDraw);
          // The page's children see the tab control's page area through the page, their places
          // counted from inside its border band.
          const TRect client = GetClientRectInWindow(CtrlHandle);
          query.OffsetX += (Page != nullptr ? Page->Left() : WndPos.X) + client.Left;
          query.OffsetY += (Page != nullptr ? Page->Top() : WndPos.Y) + client.Top;
          return;
        }
        default:
          break;
      }
      break;
    default:
      break;
  }
  // IsLive is checked after the base handler has run, so adoption is asked for only while this
  // handler still exists.
  TacMainWnd::acWndProc(message);
  // A control made at run time on the page is hooked by the form's adapter too.
  if (message.Msg == WM_PARENTNOTIFY && LOWORD(message.WParam) == WM_CREATE && TacHandlerBase::IsLive(this))
    RequestTopLevelAdoption(CtrlHandle);
}
