// The title bar's items in the skin provider: attached to its painting, laid out left of the
// caption buttons, painted into the window image, hit, hovered, pressed, released and hinted.
#include <algorithm>

#include "skin/engine/commondata.h"
#include "skin/engine/glowform.h"
#include "skin/engine/hintcomponent_win.h"
#include "skin/engine/sectionpainters.h"
#include "skin/engine/sectionstate.h"
#include "skin/engine/sectiontext_win.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/alphablend.h"
#include "skin/graphics/alphaimagelist_win.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/pixelops.h"
#include "skin/graphics/textdraw_win.h"
#include "skin/windows/captionlayout.h"
#include "skin/windows/skinmenus_win.h"
#include "skin/windows/skinprovider_win.h"
#include "skin/windows/titlebar_win.h"
#include "skin/windows/titleitempixels.h"
#include "ui/application.h"
#include "ui/gdi_handles.h"
#include "ui/hintwindow.h"
#include "ui/imagelist.h"
#include "ui/menus.h"
#include "ui/screen.h"

namespace {

// Hit codes for items: item i answers TitleItemCodes + i, so item 3 is 2003.
constexpr std::int32_t TitleItemCodes = 2000;
// Hover follows items up to this index.
constexpr std::int32_t TitleItemLastHot = 255;
// Pixels kept between the items and the buttons, and after the icon.
constexpr std::int32_t TitleItemGap = 6;
// Single line, cut with an ellipsis when too long.
constexpr UINT TitleItemTextFlags = DT_SINGLELINE | DT_END_ELLIPSIS;
// The tint every glyph gets unless discoloured glyphs apply to a normal, enabled item.
constexpr TColor TitleNoTint = 0x1FFFFFFF;
// The built-in menu button's look: its corners, its text and glow.
constexpr TRect TitleMenuBtnMargins{8, 2, 8, 4};
constexpr TColor TitleMenuBtnText = 0xFFFFFF;
constexpr std::int32_t TitleMenuBtnGlowSize = 2;
constexpr TColor TitleMenuBtnGlow = 0x0E5A8D;
// Cap on a section's glow size.
constexpr std::int32_t TitleGlowLimit = 48;
constexpr std::int32_t TitleGlowContours = 15;
// Blend value for a disabled item's copy over the bitmap.
constexpr Byte TitleDisabledBlend = 127;

// The colours and glow an item's text is drawn with, and the section that draws it.
struct TacItemLook {
  // State index used for section text and properties.
  std::int32_t State = 0;
  TColor FontColor = 0;
  std::int32_t GlowSize = 0;
  TColor GlowColor = 0;
  // -1 means the text is drawn in the canvas's colour.
  std::int32_t TextSection = -1;
};

bool ValidSection(const TsSkinManager& m, std::int32_t index) {
  return index >= 0 && static_cast<std::size_t>(index) < m.gd.size();
}

// No bounds check: callers pass a valid index and state.
const TsGenState& SectionProps(const TsSkinManager& m, std::int32_t index, std::int32_t state) {
  return m.gd[static_cast<std::size_t>(index)].Props[static_cast<std::size_t>(state)];
}

// The section's look over r of t, in its state capped to what the section has.
void PaintItemBackground(TsSkinManager& m, std::int32_t si, std::int32_t state, const TRect& r,
                         TBitmap& t) {
  if (!ValidSection(m, si)) return;
  // The state is capped at the section's state count and at 2.
  const std::int32_t s = std::min({state, m.gd[static_cast<std::size_t>(si)].States, 2});
  ::GdiFlush();
  PaintSectionState(si, s, r, PixelViewOf(t), &m);
}

// The text drawn by its section's colours, or in the canvas's colour over a clear brush.
void DrawItemText(TBitmap& t, StringView text, const TRect& r, const TacItemLook& look,
                  bool sectionColours, TsSkinManager* m, TacFontData& fd) {
  // The glow goes down first so the text lies on top of it.
  if (look.GlowSize > 0)
    PaintTextGlow(t, text, r, TitleItemTextFlags, TitleGlowContours, look.GlowSize,
                  look.GlowColor, fd.GlowMask);
  t.Canvas()->Font()->SetColor(look.FontColor);
  DrawSectionText(t, text, true, r, TitleItemTextFlags, sectionColours ? look.TextSection : -1,
                  look.State, m);
}

// A glyph drawn without the pixels of its top-left colour, or blended by its alpha with the tint.
void DrawItemGlyph(TBitmap& t, TBitmap& glyph, std::int32_t frameWidth, TPoint at, TColor tint) {
  // The glyph is copied into a 32-bit DIB so its pixels can be read the same way whatever the
  // glyph's format.
  auto copy = NewDibBitmap32(glyph.Width(), glyph.Height());
  ::BitBlt(copy->Canvas()->Handle(), 0, 0, glyph.Width(), glyph.Height(),
           glyph.Canvas()->Handle(), 0, 0, SRCCOPY);
  ::GdiFlush();
  const TPixelView src = PixelViewOf(*copy);
  const TPixelView dst = PixelViewOf(t);
  // 32-bit glyphs blend only their first frame, by alpha, with the tint.
  if (glyph.PixelFormat() == pf32bit) {
    BlendBitmapByAlpha({at.X, at.Y, at.X + frameWidth, at.Y + src.Height},
                       {0, 0, frameWidth, src.Height}, dst, src, EmptyCacheView, false, tint, 0,
                       false);
    return;
  }
  // The top-left pixel's RGB is the key: if it is magenta, every magenta pixel is skipped. Pixels
  // falling outside the target are skipped, and the rest are written opaque.
  const std::uint32_t key = src.Pixel(0, 0) & 0xFFFFFF;
  for (std::int32_t y = 0; y < src.Height; ++y)
    for (std::int32_t x = 0; x < frameWidth; ++x) {
      const std::int32_t dx = at.X + x, dy = at.Y + y;
      const std::uint32_t p = src.Pixel(x, y) & 0xFFFFFF;
      if (p == key || dx < 0 || dy < 0 || dx >= dst.Width || dy >= dst.Height) continue;
      dst.Pixel(dx, dy) = 0xFF000000u | p;
    }
}

TSize ItemTextSize(TBitmap& t, StringView text) {
  TSize size;
  // Empty text is not measured; the size stays as constructed.
  if (!text.empty()) MeasureTextBlock(t.Canvas()->Font()->Handle(), text, 0, false, 0, size);
  return size;
}

}  // namespace

void TsSkinProvider::WriteTitleBar(TsTitleBar* value) {
  // Setting the same title bar again does not repaint.
  if (FTitleBar == value) return;
  FTitleBar = value;
  RepaintFormFrame();
}

void TsSkinProvider::UpdateTitleBar() {
  if (FTitleBar == nullptr) return;
  for (int i = 0; i < FTitleBar->Items()->Count(); ++i) {
    TacTitleBarItem* item = FTitleBar->Items()->Items(i);
    // Each item's skin data is created once and then kept.
    if (item->Data == nullptr) item->Data = std::make_unique<TacItemSkinData>();
    InitItemSkinIndex(i);
    item->OnInternalDraw = TacInternalDrawEvent(this, &TsSkinProvider::PaintTitleBarItem);
  }
}

// Sets item index's section: its own SkinSection if that gives a section, otherwise the default
// for its style. It stays -1 without data, without a manager, or when nothing is found.
void TsSkinProvider::InitItemSkinIndex(int index) {
  TacTitleBarItem* item = FTitleBar->Items()->Items(index);
  if (item->Data == nullptr) return;
  std::int32_t& si = item->Data->SkinIndex;
  si = -1;
  TsSkinManager* manager = FCommonData != nullptr ? FCommonData->ReadSkinManager() : nullptr;
  if (manager == nullptr) return;
  if (!item->SkinSection().empty()) si = manager->GetSkinIndex(item->SkinSection());
  if (si >= 0) return;
  switch (item->Style()) {
    case bsButton:
      si = manager->GetSkinIndex(u"TB_BTN");
      break;
    case bsMenu:
      si = manager->GetSkinIndex(u"TB_MENUBTN");
      break;
    case bsTab:
      si = manager->GetSkinIndex(u"TB_TAB");
      break;
    default:
      break;
  }
}

// Draws one item into bitmap over r: background by style, then image or glyph, caption, drop-down
// mark, then the user's OnDrawItem. A disabled item is blended over the result.
void TsSkinProvider::PaintTitleBarItem(TacTitleBarItem* item, TRect r, TBitmap* bitmap) {
  TsSkinManager* m = FCommonData != nullptr ? FCommonData->ReadSkinManager() : nullptr;
  if (item == nullptr || item->Data == nullptr || bitmap == nullptr || m == nullptr ||
      FTitleBar == nullptr)
    return;
  const std::int32_t si = item->Data->SkinIndex;
  // A section index past gd draws nothing; a negative one means no section.
  if (si >= static_cast<std::int32_t>(m->gd.size())) return;
  // r is adjusted per style; passed keeps the original for OnDrawItem and the disabled blend.
  const TRect passed = r;
  const bool enabled = item->Enabled() && Form->Enabled();
  // A disabled item is drawn into a copy that goes over the bitmap half transparent.
  std::unique_ptr<TBitmap> copy;
  TBitmap* t = bitmap;
  if (!enabled) {
    copy = NewDibBitmap32(bitmap->Width(), bitmap->Height());
    ::BitBlt(copy->Canvas()->Handle(), 0, 0, bitmap->Width(), bitmap->Height(),
             bitmap->Canvas()->Handle(), 0, 0, SRCCOPY);
    t = copy.get();
  }
  // The content size is computed once, while its width is still 0.
  if (item->ContentSize().cx == 0) item->UpdateSize(!item->AutoSize());
  TacFontData& fd = *item->FontData();
  item->InitFont();
  TFont* font = t->Canvas()->Font();
  font->Assign(fd.UsedFont.get());
  font->SetCharset(UseDefaultCharset ? static_cast<TFontCharset>(DEFAULT_CHARSET)
                                     : Form->Font()->Charset());
  const std::int32_t state = item->State();
  TacItemLook look;
  look.TextSection = si;
  // Capped at States - 1 and at 2: a pressed item (2) on a two-state section uses state 1.
  look.State = si < 0 ? 0 : std::min({state, m->gd[static_cast<std::size_t>(si)].States - 1, 2});
  look.FontColor = fd.UseSysColor() && si >= 0
                       ? SectionProps(*m, si, look.State).FontColor.Color
                       : fd.Font()->Color();
  // Glow comes from the item's font data unless system glowing is on. System glow is capped at
  // TitleGlowLimit.
  if (!fd.UseSysGlowing()) {
    look.GlowSize = fd.GlowSize();
    look.GlowColor = fd.GlowColor();
  } else if (si >= 0) {
    look.GlowSize = std::min(TitleGlowLimit, SectionProps(*m, si, look.State).GlowSize);
    look.GlowColor = SectionProps(*m, si, look.State).GlowColor;
  }
  // Any bitmap other than the cache has r filled before drawing.
  if (bitmap != FCommonData->FCacheBmp.get()) {
    ::GdiFlush();
    FillRectArgb(PixelViewOf(*t), r, 0, 0);
  }
  const std::int32_t barHeight = FTitleBar->FBarRect.Bottom - FTitleBar->FBarRect.Top;
  switch (item->Style()) {
    case bsButton:
    case bsInfo:
      PaintItemBackground(*m, si, state, r, *t);
      if (item->SkinSection().empty() && state == 0) {
        // The normal look is the title's own.
        const std::int32_t title = FTitleSkinIndex;
        const bool valid = ValidSection(*m, title);
        look.State = FormActive ? 1 : 0;
        const std::int32_t s = std::min(look.State, 2);
        look.FontColor = fd.UseSysColor() && valid ? SectionProps(*m, title, s).FontColor.Color
                                                   : fd.Font()->Color();
        look.GlowSize = fd.UseSysGlowing() && valid ? SectionProps(*m, title, s).GlowSize : 0;
        look.GlowColor = fd.UseSysGlowing() && valid ? SectionProps(*m, title, s).GlowColor : 0;
        look.TextSection = title;
      }
      break;
    case bsMenu:
      // Without a section, the built-in bitmap is split into three frames, one per state. A width
      // of 90 gives 30-pixel frames, and hot uses 30 to 60. The height is kept within the bar
      // minus 2.
      if (si < 0) {
        if (item->Height() > barHeight - 2) r.Bottom = r.Top + barHeight - 2;
        TBitmap& look3 = *FTitleBar->DefaultMenuBtn();
        const std::int32_t fw = look3.Width() / 3;
        const std::int32_t frame = std::min(state, 2);
        PaintStretchedNineSlice(*t, look3, r, TitleMenuBtnMargins,
                                {frame * fw, 0, frame * fw + fw, look3.Height()});
        if (fd.UseSysColor()) look.FontColor = TitleMenuBtnText;
        if (fd.UseSysGlowing()) {
          look.GlowSize = TitleMenuBtnGlowSize;
          look.GlowColor = TitleMenuBtnGlow;
        }
      } else {
        PaintItemBackground(*m, si, state, r, *t);
      }
      break;
    case bsTab: {
      // Tab text uses only states 0 and 1.
      look.State = std::min(state, 1);
      // A tab taller than the bar minus 2 is trimmed from the top, keeping its bottom edge.
      if (item->Height() > barHeight - 2) r.Top = r.Bottom - (barHeight - 2);
      if (si >= 0) {
        // A tab that is not selected stands one pixel lower.
        if (!item->Down()) r.Top += 1;
        PaintItemBackground(*m, si, state, r, *t);
        if (fd.UseSysGlowing()) {
          const std::int32_t s = std::min(look.State, 2);
          look.GlowSize = std::min(TitleGlowLimit, SectionProps(*m, si, s).GlowSize);
          look.GlowColor = SectionProps(*m, si, s).GlowColor;
        }
      }
      const std::int32_t cw = item->ContentSize().cx;
      // The rectangle narrows to the content and is centred: r 100 to 160 with cw 40 gives 109 to
      // 149.
      r.Left += (r.Right - r.Left - cw - 1) / 2;
      r.Right = r.Left + cw;
      break;
    }
    case bsSpacing:
      look.State = FormActive ? 1 : 0;
      break;
  }

  // The content: image or glyph, caption, drop-down mark.
  const String& caption = item->Caption();
  const TSize text = ItemTextSize(*t, caption);
  // Only buttons and menus with a DropdownMenu get a mark. The gap before it is 4 for a menu and 1
  // for a button, and the mark is as wide as "W".
  const bool mark = (item->Style() == bsButton || item->Style() == bsMenu) &&
                    item->DropdownMenu() != nullptr;
  const std::int32_t gap = mark ? (item->Style() == bsMenu ? 4 : 1) : 0;
  const std::int32_t markWidth = mark ? ItemTextSize(*t, u"W").cx : 0;
  TColor tint = TitleNoTint;
  // A tint is used only for normal, enabled items when discoloured glyphs are on. It comes from
  // the item's section, the title's section, or 0xFFFFFF.
  if (enabled && state == 0 && m->Effects()->DiscoloredGlyphs()) {
    if (si >= 0)
      tint = SectionProps(*m, si, 0).Color;
    else
      tint = ValidSection(*m, FTitleSkinIndex) ? SectionProps(*m, FTitleSkinIndex, 0).Color
                                               : TColor{0xFFFFFF};
  }
  // Disabled items use DisabledImageIndex; enabled ones use normal, hot or pressed by state. Any
  // negative index falls back to ImageIndex.
  std::int32_t index = item->DisabledImageIndex();
  if (enabled)
    index = state == 0 ? item->ImageIndex()
                       : state == 1 ? item->HotImageIndex() : item->PressedImageIndex();
  if (index < 0) index = item->ImageIndex();
  TCustomImageList* images = FTitleBar->Images();
  const bool listImage = images != nullptr && index >= 0 && index < images->Count();
  TBitmap* glyph = item->Glyph();
  // One frame of a multi-glyph strip: a 64-wide glyph with 4 glyphs gives 16.
  const std::int32_t frameWidth =
      glyph->Empty() ? 0 : glyph->Width() / std::max(1, item->NumGlyphs());
  std::int32_t picture = listImage ? images->Width() : frameWidth;
  // Spacing is added only when a caption follows the picture.
  if (picture > 0 && !caption.empty()) picture += item->Spacing();
  std::int32_t x = r.Left + item->IntXMargin() + FTitleBar->ItemsMargin();
  // Right alignment: Width 80, picture 20, text 40, gap 1 and mark 8 give x = r.Left + 11.
  if (item->Alignment() == taRightJustify)
    x = r.Left + item->Width() - picture - text.cx - gap - markWidth;
  else if (item->Alignment() == taCenter)
    x = r.Left + (item->Width() - picture - text.cx - gap - markWidth) / 2;
  ::GdiFlush();
  // An image-list entry takes precedence over the glyph.
  if (listImage) {
    TPoint size;
    DrawListImageToBitmap(images, *t, x, r.Top + (item->Height() - images->Height()) / 2, index, 0,
                          tint, 0, 1, false, size);
    x += picture;
  } else if (frameWidth > 0) {
    DrawItemGlyph(*t, *glyph, frameWidth, {x, r.Top + (item->Height() - glyph->Height()) / 2},
                  tint);
    x += picture;
  }
  // The text box is centred vertically and runs to r.Right.
  TRect tr{x, r.Top + (item->Height() - text.cy) / 2, r.Right, 0};
  tr.Bottom = tr.Top + text.cy;
  if (!caption.empty()) DrawItemText(*t, caption, tr, look, fd.UseSysColor(), m, fd);
  if (gap > 0) {
    tr.Left += text.cx + gap;
    // The font is saved and restored so the mark's font does not stay on the canvas.
    TFont saved;
    saved.Assign(font);
    font->SetName(u"Marlett");
    font->SetCharset(DEFAULT_CHARSET);
    const TSize arrow = ItemTextSize(*t, u"u");
    tr.Top = r.Top + (item->Height() - arrow.cy) / 2;
    tr.Bottom = tr.Top + arrow.cy;
    // Widened when needed to fit the mark.
    tr.Right = std::max(tr.Right, tr.Left + arrow.cx);
    if (fd.UseSysColor()) {
      DrawItemText(*t, u"u", tr, look, true, m, fd);
    } else {
      if (look.GlowSize > 0)
        PaintTextGlow(*t, u"u", tr, TitleItemTextFlags, TitleGlowContours, look.GlowSize,
                      look.GlowColor, fd.GlowMask);
      font->SetColor(look.FontColor);
      t->Canvas()->Brush()->SetStyle(bsClear);
      TRect box = tr;
      DrawTextOnCanvas(*t->Canvas(), u"u", box, TitleItemTextFlags);
    }
    font->Assign(&saved);
  }
  // User drawing goes onto the target bitmap, not the copy; for a disabled item the copy is then
  // blended over it.
  if (item->OnDrawItem) {
    TacTitleItemDrawData data{passed, bitmap};
    item->OnDrawItem(item, data);
  }
  if (!enabled) {
    ::GdiFlush();
    BlendBitmapRect(PixelViewOf(*bitmap), PixelViewOf(*t), TitleDisabledBlend,
                    {passed.Left, passed.Top, passed.Right - 1, passed.Bottom - 1},
                    {passed.Left, passed.Top});
  }
}

// Layout: the room between the caption icon and the buttons (fullRight is the caption's right
// end, right the left edge of the last button placed).
void TsSkinProvider::LayoutTitleItems(std::int32_t fullRight, std::int32_t right) {
  if (FTitleBar == nullptr) return;
  FTitleBar->FFullRight = fullRight;
  // The bar runs from the icon's right edge to TitleItemGap before the last button.
  TRect bar{FIconRect.Right, TitleButtonsTop(), right - TitleItemGap, FHeaderHeight};
  bool leftItems = false;
  for (int i = 0; i < FTitleBar->Items()->Count(); ++i) {
    const TacTitleBarItem* item = FTitleBar->Items()->Items(i);
    leftItems = leftItems || (item->Visible() && item->Align() == tbaLeft);
  }
  // A further gap follows a non-empty icon when a visible item is aligned left.
  if (FIconRect.Right != FIconRect.Left && leftItems) bar.Left += TitleItemGap;
  FTitleBar->FBarRect = bar;
  FTitleBar->FBarVCenter = VCenter;
  FTitleBar->CalcSizes();
}

// The items painted into the cache from the last to the first, the selected tabs last.
void TsSkinProvider::PaintTitleItems(std::int32_t w) {
  if (FTitleBar == nullptr) return;
  TacTitleItems& items = *FTitleBar->Items();
  for (bool selectedTabs : {false, true})
    for (int i = items.Count() - 1; i >= 0; --i) {
      TacTitleBarItem* item = items.Items(i);
      const bool selected = item->Style() == bsTab && item->Down();
      // Items whose rectangle touches or passes either end of the width w are not painted.
      if (!item->Visible() || selected != selectedTabs || item->Rect.Left <= 0 ||
          item->Rect.Right >= w)
        continue;
      PaintTitleBarItem(item, item->Rect, FCommonData->FCacheBmp.get());
    }
}

// Spacing and info items add code 1 as spacers. Disabled items and the selected tab also add 1, so
// they never turn hot or get pressed.
void TsSkinProvider::AddTitleItemHits(std::vector<TacHitElement>& elements) {
  if (FTitleBar == nullptr) return;
  for (int i = 0; i < FTitleBar->Items()->Count(); ++i) {
    const TacTitleBarItem* item = FTitleBar->Items()->Items(i);
    if (!item->Visible()) continue;
    if (item->Style() == bsSpacing || item->Style() == bsInfo) {
      elements.push_back({item->Rect, 1, TacHitKind::Spacer});
      continue;
    }
    const bool selectedTab = item->Style() == bsTab && item->Down();
    elements.push_back({item->Rect, item->Enabled() && !selectedTab ? TitleItemCodes + i : 1});
  }
}

TacTitleBarItem* TsSkinProvider::TitleItemOf(std::int32_t code) const {
  const std::int32_t i = code - TitleItemCodes;
  // 2003 maps to item 3. Codes past TitleItemLastHot, past the count, or for invisible items give
  // null.
  if (FTitleBar == nullptr || i < 0 || i > TitleItemLastHot || i >= FTitleBar->Items()->Count())
    return nullptr;
  TacTitleBarItem* item = FTitleBar->Items()->Items(i);
  return item->Visible() ? item : nullptr;
}

// An item turning hot or back to normal under the mouse.
void TsSkinProvider::TitleItemHot(std::int32_t code, bool hot) {
  const std::int32_t i = code - TitleItemCodes;
  if (FTitleBar == nullptr || i < 0 || i > TitleItemLastHot || i >= FTitleBar->Items()->Count())
    return;
  TacTitleBarItem* item = FTitleBar->Items()->Items(i);
  // Leaving restores the default cursor and normal state and hides the hint.
  if (!hot) {
    if (item->OnMouseLeave) item->OnMouseLeave(item);
    ::SetCursor(Screen->Cursors(crDefault));
    item->SetState(0);
    HideItemHint(item);
    return;
  }
  if (item->OnMouseEnter) item->OnMouseEnter(item);
  ::SetCursor(Screen->Cursors(item->Cursor()));
  item->SetState(1);
  StartItemHint(item);
}

void TsSkinProvider::TitleItemPressedLook(std::int32_t code) {
  const std::int32_t i = code - TitleItemCodes;
  if (FTitleBar == nullptr || i < 0 || i > TitleItemLastHot || i >= FTitleBar->Items()->Count())
    return;
  TacTitleBarItem* item = FTitleBar->Items()->Items(i);
  // State 2 is the pressed look; any pending hint is hidden.
  item->SetState(2);
  HideItemHint(item);
}

// Items always fade toward their new look, over the border window when there is one.
void TsSkinProvider::RepaintTitleItem(std::int32_t code) {
  TacTitleBarItem* item = TitleItemOf(code);
  if (item == nullptr) return;
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  // 10 when the manager allows animation, else 1.
  const std::int32_t n = manager != nullptr && manager->Effects()->AllowAnimation ? 10 : 1;
  const std::int32_t state = item->State();
  // The third argument is true for the hot and pressed states.
  StartItemAnimation(item, n, state == 1 || state == 2,
                     BorderForm != nullptr ? BorderForm->AForm : nullptr);
}

void TsSkinProvider::KillTitleItemAnimations() {
  if (FTitleBar == nullptr) return;
  for (int i = 0; i < FTitleBar->Items()->Count(); ++i) {
    TacTitleBarItem* item = FTitleBar->Items()->Items(i);
    // Deleting a null timer does nothing, so items without one are fine.
    delete item->Timer;
    item->Timer = nullptr;
  }
}

// Only items with ShowHint and hint text get a hint. The rectangle is converted to screen
// coordinates from the border window when there is one, and a zero or negative HintPause shows the
// hint at once.
void TsSkinProvider::StartItemHint(TacTitleBarItem* item) {
  if (item == nullptr || !item->ShowHint() || item->Hint().empty()) return;
  // Created on the first hint and reused; it is stopped before being rearmed.
  if (FHintTimer == nullptr) FHintTimer = std::make_unique<TTimer>(nullptr);
  FHintTimer->SetEnabled(false);
  HWND host = BorderForm != nullptr && BorderForm->AForm != nullptr &&
                      BorderForm->AForm->HandleAllocated()
                  ? BorderForm->AForm->Handle()
                  : Form->Handle();
  RECT wr{};
  ::GetWindowRect(host, &wr);
  FHintRect = {item->Rect.Left + wr.left, item->Rect.Top + wr.top, item->Rect.Right + wr.left,
               item->Rect.Bottom + wr.top};
  // The tag holds the item's address; ItemHintTimer reads it back.
  FHintTimer->SetTag(reinterpret_cast<std::intptr_t>(item));
  if (Application->HintPause() <= 0) {
    ShowItemHint(item);
    return;
  }
  FHintTimer->SetInterval(Application->HintPause());
  FHintTimer->SetOnTimer(TNotifyEvent(this, &TsSkinProvider::ItemHintTimer));
  FHintTimer->SetEnabled(true);
}

void TsSkinProvider::ItemHintTimer(TObject*) {
  if (FHintTimer == nullptr || FHintTimer->Tag() == 0) return;
  FHintTimer->SetEnabled(false);
  const TPoint p = GetMousePosition();
  const TRect& r = FHintRect;
  // Shown only if the mouse is still inside the item's screen rectangle.
  if (p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom)
    ShowItemHint(reinterpret_cast<TacTitleBarItem*>(FHintTimer->Tag()));
}

bool TsSkinProvider::TitleItemPress(std::int32_t code, TPoint screenPoint) {
  TacTitleBarItem* item = TitleItemOf(code);
  if (item == nullptr) return false;
  // A hint shown now goes at once.
  if (DefaultAlphaHints != nullptr && DefaultAlphaHints->Active() &&
      DefaultAlphaHints->HideTimer != nullptr)
    if (const TNotifyEvent& hide = DefaultAlphaHints->HideTimer->OnTimer(); hide)
      hide(DefaultAlphaHints->HideTimer.get());
  // Destroying the timer drops any hint still waiting.
  FHintTimer.reset();
  HideItemHint(item);
  if (item->Style() != bsTab) {
    // Tabs and menus do not take the pressed hit code.
    if (item->Style() != bsMenu) SetPressedHT(code);
    TsSkinManager* manager = FCommonData->ReadSkinManager();
    if (manager != nullptr && manager->SkinnedPopups() && item->DropdownMenu() != nullptr)
      if (auto* menus = dynamic_cast<TsSkinableMenus*>(manager->SkinableMenus()))
        menus->HookPopupMenu(item->DropdownMenu(), true);
  }
  item->DoMouseDown(mbLeft, TShiftState(), screenPoint.X, screenPoint.Y);
  // A release counts only if the item reports itself pressed here.
  biClicked = item->Pressed;
  return true;
}

bool TsSkinProvider::TitleItemRelease(std::int32_t code, TPoint screenPoint) {
  TacTitleBarItem* item = TitleItemOf(code);
  // Without a recorded press, a release is not handled.
  if (item == nullptr || !biClicked) return false;
  item->SetState(0);
  item->DoMouseUp(mbLeft, TShiftState(), screenPoint.X, screenPoint.Y);
  // An item hidden by its own click has its timer deleted.
  if (!item->Visible()) {
    delete item->Timer;
    item->Timer = nullptr;
  } else if (!item->Down()) {
    POINT p{};
    ::GetCursorPos(&p);
    TMessage hit{WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y), 0};
    // The current cursor is hit-tested through the border window when there is one.
    const std::int32_t now =
        BorderForm != nullptr ? BorderForm->Ex_WMNCHitTest(hit) : HitTest({p.x, p.y});
    if (now == code) {
      // Still under the mouse: it fades back to hot.
      item->SetState(1);
      RepaintTitleItem(code);
      // RepaintTitleItem read state 1 to choose the fade toward hot; afterwards the stored state
      // is normal again.
      item->SetState(0);
    }
  }
  biClicked = false;
  return true;
}

bool TsSkinProvider::TitleItemRightPress(std::int32_t code, TPoint screenPoint) {
  TacTitleBarItem* item = TitleItemOf(code);
  if (item == nullptr) return false;
  if (item->OnMouseDown) item->OnMouseDown(item, mbRight, TShiftState(), screenPoint.X, screenPoint.Y);
  return true;
}

bool TsSkinProvider::TitleItemRightRelease(std::int32_t code, TPoint screenPoint) {
  TacTitleBarItem* item = TitleItemOf(code);
  if (item == nullptr) return false;
  item->DoMouseUp(mbRight, TShiftState(), screenPoint.X, screenPoint.Y);
  return true;
}

bool TsSkinProvider::TitleItemHot() const {
  // Any item index counts as hot here, without the TitleItemLastHot cap.
  const std::int32_t i = CurrentHT - TitleItemCodes;
  return FTitleBar != nullptr && i >= 0 && i < FTitleBar->Items()->Count();
}

bool TsSkinProvider::TitleItemDoubleClick(std::int32_t code, TPoint screenPoint) {
  const std::int32_t i = code - TitleItemCodes;
  if (FTitleBar == nullptr || i < 0 || i > TitleItemLastHot || i >= FTitleBar->Items()->Count())
    return false;
  TacTitleBarItem* item = FTitleBar->Items()->Items(i);
  // The running animation timer is deleted and the press is delivered again.
  delete item->Timer;
  item->Timer = nullptr;
  item->DoMouseDown(mbLeft, TShiftState(), screenPoint.X, screenPoint.Y);
  return true;
}
