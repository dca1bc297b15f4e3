// The top-line items of a form's main menu, measured and painted into the skin provider's menu
// line over the saved menu-line background.
#include <algorithm>

#include "base/syslocale.h"
#include "skin/engine/commondata.h"
#include "skin/engine/glyphpaint.h"
#include "skin/engine/sectionpainters.h"
#include "skin/engine/sectiontext_win.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/windows/skinmenus_win.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/canvas.h"
#include "ui/imagelist.h"

namespace {

constexpr Byte DisabledLineItemBlend = 100;

// The provider whose menu line an item belongs to: the one painting it, else the one of the
// window the menu is shown in, else the MDI parent's (a child's items merged into its line).
TsSkinProvider* LineItemProvider(TObject* painting, const TMenuItem* item) {
  if (auto* provider = dynamic_cast<TsSkinProvider*>(painting)) return provider;
  const TMenu* menu = item->GetParentMenu();
  // Asks the menu's window for its provider; an answer that is not a TsSkinProvider falls through
  // to the MDI parent's.
  if (menu != nullptr && menu->WindowHandle() != nullptr)
    if (auto* provider = dynamic_cast<TsSkinProvider*>(reinterpret_cast<TacProviderBase*>(::SendMessageW(
            menu->WindowHandle(), SM_SKINCMD, SkinCommandWParam(SKINCMD_GETPROVIDER), 0))))
      return provider;
  return dynamic_cast<TsSkinProvider*>(MDIParentProvider);
}

// Where an item's rectangle lies in the saved menu-line background.
TPoint LineItemPlace(TsSkinProvider& p, const TRect& r, bool onCache) {
  // Turns the item's rectangle into its place in the menu-line background by taking away the
  // border, the caption and, on the cache, the shadow. For example, on the cache with no
  // BorderForm and a caption: r.Top 30, caption 22 and border 4 give Y 4, and r.Left 10 gives X 6.
  HWND wnd = p.Form->Handle();
  const TSkinLayerRoutines& layer = SkinLayerRoutines();
  const auto bw = [&](bool horizontal) { return layer.WindowBorderWidth(wnd, p.BorderForm, horizontal); };
  const bool captioned = (::GetWindowLongW(wnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
  const std::int32_t sc = StdCaptionHeight(p.FrameInputs());
  TPoint place;
  if (onCache) {
    if (p.BorderForm != nullptr)
      place.Y = r.Top - p.CaptionHeight(true) - p.ShadowSize().Top;
    else if (captioned)
      place.Y = r.Top - sc - bw(false);
    place.X = r.Left - p.ShadowSize().Left - bw(true);
  } else {
    const std::int32_t extra = layer.ExtraCaptionHeight(p.BorderForm);
    if (p.BorderForm != nullptr)
      place.Y = r.Top + extra + (p.FSysExHeight ? 4 : 0) - p.CaptionHeight(true);
    else if (captioned)
      place.Y = r.Top + extra - sc - bw(false);
    place.X = r.Left + layer.ExtraBorderWidth(p.BorderForm) - bw(true);
  }
  return place;
}

}  // namespace

// True only for items hung directly under a main menu's root item; pop-up menu items never match.
bool TsSkinableMenus::IsTopLine(const TMenuItem* item) {
  const TMenu* menu = item->GetParentMenu();
  return dynamic_cast<const TMainMenu*>(menu) != nullptr && item->Parent() == menu->Items();
}

// Unlike SetHandlers, activating overwrites whatever the events held. Deactivating still clears
// only this painter's line handlers.
void TsSkinableMenus::SetLineHandlers(TMenuItem* item, bool active) {
  if (active) {
    item->OnAdvancedDrawItem =
        TAdvancedMenuDrawItemEvent(this, &TsSkinableMenus::sAdvancedDrawLineItem);
    item->OnMeasureItem = TMenuMeasureItemEvent(this, &TsSkinableMenus::sMeasureLineItem);
    return;
  }
  if (item->OnAdvancedDrawItem == TAdvancedMenuDrawItemEvent(this, &TsSkinableMenus::sAdvancedDrawLineItem))
    item->OnAdvancedDrawItem = nullptr;
  if (item->OnMeasureItem == TMenuMeasureItemEvent(this, &TsSkinableMenus::sMeasureLineItem))
    item->OnMeasureItem = nullptr;
}

// Nothing happens for a menu that is being destroyed. Without skinned popups, activation returns
// before any item or the owner-draw flag changes.
void TsSkinableMenus::InitMenuLine(TMainMenu* menu, bool active) {
  if (menu == nullptr || menu->ComponentState().Contains(csDestroying)) return;
  TMenuItem* items = menu->Items();
  for (int i = 0; i < items->Count(); ++i) {
    if (active) {
      // When the manager is inactive, activation skips each item, yet the owner-draw flag below
      // still follows active.
      if (!FOwner->CommonSkinData.Active) continue;
      // Without skinned pop-ups the menu bar stays the system's.
      if (!FOwner->SkinnedPopups()) return;
      SetLineHandlers(items->Items(i), true);
    } else {
      SetLineHandlers(items->Items(i), false);
    }
  }
  if (items->Count() > 0) menu->SetOwnerDraw(active);
}

// The height is the system menu-bar height less 1. Ampersands are removed before measuring. An
// image-list glyph wins over the item's bitmap, and either adds its width plus 6.
void TsSkinableMenus::sMeasureLineItem(TObject* Sender, TCanvas* ACanvas, int& Width,
                                       int& Height) {
  auto* item = static_cast<TMenuItem*>(Sender);
  Height = ::GetSystemMetrics(SM_CYMENU) - 1;
  SetMenuFont(ACanvas, item, false, false);
  String caption = item->Caption();
  std::erase(caption, u'&');
  Width = ACanvas->TextWidth(caption);
  const TMenu* menu = item->GetParentMenu();
  if (menu != nullptr && menu->Images() != nullptr && item->ImageIndex() >= 0)
    Width += menu->Images()->Width() + 6;
  else if (item->HasBitmap())
    Width += item->Bitmap()->Width() + 6;
}

// Draws nothing without a provider, its cache or a saved menu-line background. State 1 means an
// enabled item that is selected or hot. Every part is drawn into a 32-bit bitmap of the item's
// size, which is copied to ACanvas last.
void TsSkinableMenus::sAdvancedDrawLineItem(TObject* Sender, TCanvas* ACanvas, TRect ARect,
                                            TOwnerDrawState State) {
  auto* item = static_cast<TMenuItem*>(Sender);
  if (FOwner == nullptr) return;
  TsSkinProvider* p = LineItemProvider(MenuProvider, item);
  if (p == nullptr || p->FCommonData == nullptr || p->FCommonData->FCacheBmp == nullptr ||
      p->MenuLineBmp == nullptr)
    return;
  const TRect r = ARect;
  const std::int32_t w = r.Right - r.Left, h = r.Bottom - r.Top;
  const bool enabled = item->Enabled();
  const bool active = enabled && (State.Contains(odSelected) || State.Contains(odHotLight));
  const std::int32_t state = active ? 1 : 0;
  auto itemBmp = std::make_unique<TBitmap>();
  itemBmp->SetPixelFormat(pf32bit);
  itemBmp->SetSize(std::max(w, 0), std::max(h, 0));
  const TPixelView itemView = PixelViewOf(*itemBmp);
  const TPixelView lineView = PixelViewOf(*p->MenuLineBmp);
  // The item's place differs when it is painted into the provider's cache rather than onto the
  // menu bar.
  const TPoint place = LineItemPlace(*p, r, ACanvas == p->FCommonData->FCacheBmp->Canvas());
  const std::int32_t menuItem = SectionIndex(ssMenuItem);
  if (FOwner->IsValidSkinIndex(menuItem))
    RenderSection(menuItem, CacheViewFor(lineView, place.X, place.Y), state, TRect{0, 0, w, h},
                  TPoint{0, 0}, itemView, FOwner);

  // The glyph, from the menu's image list or the item's bitmap.
  const TMenu* menu = item->GetParentMenu();
  TCustomImageList* images = menu != nullptr ? menu->Images() : nullptr;
  TRect g{0, 0, 0, h};
  const bool mirrored =
      SysLocale().MiddleEast && menu != nullptr && menu->BiDiMode() == bdRightToLeft;
  if (item->HasBitmap()) {
    TBitmap* bmp = item->Bitmap();
    g.Top = (h - MenuItemGlyphSize(item, false).Y) / 2;
    g.Left = mirrored ? itemBmp->Width() - bmp->Width() - 3 : 3;
    g.Right = g.Left + bmp->Width() + 3;
    // A disabled bitmap glyph moves to (3,1) at its size.
    if (!enabled) g = TRect{3, 1, 3 + g.Right - g.Left, 1 + g.Bottom - g.Top};
    itemBmp->Canvas()->Draw(g.Left, g.Top, bmp);
  } else if (images != nullptr && item->ImageIndex() >= 0) {
    g.Top = (h - images->Height()) / 2;
    g.Left = mirrored ? itemBmp->Width() - images->Width() - 3 : 3;
    g.Right = g.Left + images->Width() + 3;
  }
  // A glyph rectangle of non-zero width is set only when a bitmap or an image-list glyph was
  // found.
  if (g.Right != g.Left) {
    TacGlyphPaintParams params;
    params.SkinIndex = menuItem;
    params.Manager = FOwner;
    const std::int32_t gw = item->HasBitmap() ? item->Bitmap()->Width() : images->Width();
    const std::int32_t gh = item->HasBitmap() ? item->Bitmap()->Height() : images->Height();
    // Glyph strips are counted by width over height: for example, 64 x 16 gives 4, and a zero
    // height gives 1.
    params.NumGlyphs = std::max(1, gh > 0 ? gw / gh : 1);
    params.ImageIndex = item->ImageIndex();
    params.State = state;
    params.Grayed = FOwner->Effects()->DiscoloredGlyphs();
    params.Enabled = enabled;
    params.DstBmp = itemBmp.get();
    params.Canvas = itemBmp->Canvas();
    params.R = g;
    // White is used when the menu-item section is missing from the skin.
    params.BlendColor =
        FOwner->IsValidSkinIndex(menuItem)
            ? FOwner->gd[static_cast<std::size_t>(menuItem)].Props[static_cast<std::size_t>(state)].Color
            : TColor(0xFFFFFF);
    params.ImageList = item->HasBitmap() ? nullptr : images;
    params.SrcBmp = item->HasBitmap() ? item->Bitmap() : nullptr;
    DrawListGlyph(params);
  }

  SetMenuFont(itemBmp->Canvas(), item, false, State.Contains(odDefault));
  // The glyph's width moves the text's left edge: to the left when mirrored.
  TRect t{r.Left + FMargin + (mirrored ? -1 : 1) * (g.Right - g.Left), r.Top, r.Right - FMargin,
          r.Bottom};
  // Shifts the text rectangle into the item bitmap. For example, r.Left 100, FMargin 4 and a glyph
  // 19 wide give t.Left 123 and dx -102, so the text starts at 21. An item 60 wide ends at 54.
  const std::int32_t dx = 2 - (r.Left + FMargin);
  t = TRect{t.Left + dx, t.Top - r.Top, t.Right + dx, t.Bottom - r.Top};
  static constexpr UINT Aligns[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  UINT flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS | DT_NOCLIP |
               Aligns[static_cast<int>(FAlignment)];
  if (p->Form->BiDiMode() == bdRightToLeft) flags |= DT_RTLREADING;
  if (State.Contains(odNoAccel)) flags |= DT_HIDEPREFIX;
  const std::int32_t line = SectionIndex(ssMenuLine);
  // With a BorderForm the text is drawn by DrawSectionText; otherwise DrawTextBySection gets the
  // enabled flag.
  if (p->BorderForm != nullptr)
    DrawSectionText(*itemBmp, item->Caption(), true, t, flags, line, state, FOwner);
  else
    DrawTextBySection(*itemBmp->Canvas(), item->Caption(), enabled, t, flags, line, state, FOwner);
  OnDrawItem(this, itemBmp->Canvas(), g, State, smTopLine);
  // A disabled item is blended with the saved background at its own place before the copy.
  if (!enabled)
    BlendBitmapRect(itemView, lineView, DisabledLineItemBlend,
                    TRect{place.X, place.Y, place.X + w, place.Y + h}, TPoint{0, 0});
  ::BitBlt(ACanvas->Handle(), r.Left, r.Top, w, h, itemBmp->Canvas()->Handle(), 0, 0, SRCCOPY);
}
