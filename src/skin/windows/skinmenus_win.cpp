// Measuring and painting skinned pop-up items over their pop-up's cached background.
#include "skin/windows/skinmenus_win.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/syslocale.h"
#include "skin/engine/elementpainters.h"
#include "skin/engine/glyphpaint.h"
#include "skin/engine/sectionpainters.h"
#include "skin/engine/sectiontext_win.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/colormath.h"
#include "skin/graphics/dcroutines_win.h"
#include "skin/graphics/textdraw_win.h"
#include "skin/graphics/utils_win.h"
#include "skin/windows/menusupport_win.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/forms.h"
#include "ui/imagelist.h"
#include "ui/screen.h"

// Measures owner-drawn pop-up menu items and paints them with the active skin, using one cached
// background bitmap per opened pop-up. sMeasureItem sizes each item from its font, caption,
// shortcut and glyph, and asks the extra-line event once per pop-up. sAdvancedDrawItem looks up
// the pop-up's background through GetMenuInfo, which builds it with PrepareMenuBG on first use. It
// then draws the window border and the item as a divider, a caption or a normal row, composing a
// normal row in a reused item bitmap before copying it to the canvas. The background records, the
// extra-line data, the last pop-up's glyph and icon-line widths, and ArOR (the corner runs cut
// from the window region) are shared between these calls; ReleaseMenuBackgrounds drops the
// records. SkinnedMenuActive is raised at every measure and is never lowered in this file.
bool SkinnedMenuActive = false;

namespace {

// The pop-up window's answers about its region (the menu window handler's commands).
constexpr std::uint32_t MenuCmdRegionSet = 8;
// DrawWndBorder sends this only after MenuCmdRegionSet was answered with zero, and it ignores the
// reply.
constexpr std::uint32_t MenuCmdRegionSetting = 14;
// The blend amount used when a disabled item's picture is mixed with the background beneath it.
constexpr Byte DisabledMenuBlend = 100;
// DT_CALCRECT makes DrawText only measure and widen or lower the rectangle. DT_WORDBREAK wraps any
// text longer than the given width, so the height grows with the number of lines.
constexpr UINT MeasureFlags = DT_CALCRECT | DT_NOCLIP | DT_EXPANDTABS | DT_WORDBREAK;

// Of the pop-up whose background was built last: the glyph column and the icon line's width.
std::int32_t MenuGlyphColumnWidth = 16;
// Both are set in PrepareMenuBG and read later by the check mark, divider and system-menu glyph
// painters, which use whatever pop-up was built most recently.
std::int32_t MenuIconLineWidth = 0;

// The last answer of the extra-line event: the section and caption keep their values between
// pop-ups; the glyph is the event's and is freed once painted or declined.
struct TacExtraLineData {
  // A skin section name that PaintExtraLine resolves with GetSkinIndex; an unknown name makes the
  // strip not paint.
  String Section;
  String Caption;
  // Owned here; HaveExtraLineFor clears it before each ask, so a glyph from an earlier pop-up
  // never reappears.
  std::unique_ptr<TBitmap> Glyph;
  bool Asking = false;  // a measure inside the event's handler does not ask again
};
// One instance shared by every menu, created on first use.
TacExtraLineData& MenuExtraLine() {
  static TacExtraLineData data;
  return data;
}

// Null until SetCustomMenuFont is called, and null again after FreeCustomMenuFont; SetMenuFont
// then falls back to the screen's menu font.
std::unique_ptr<TFont>& CustomMenuFontSlot() {
  static std::unique_ptr<TFont> font;
  return font;
}

// The records of the pop-ups whose backgrounds were built, and the component that hears when a
// record's first item is freed: a later pop-up could otherwise find the record by a reused address.
class TacMenuBackgrounds : public TComponent {
 public:
  // No owner: the single static instance lives until the program ends, and its destructor removes
  // the free notifications it asked for.
  TacMenuBackgrounds() : TComponent(nullptr) {}
  ~TacMenuBackgrounds() override { Clear(); }

  // Info.Bmp points at the bitmap Bmp owns. The bitmap itself does not move when the vector
  // reallocates, so Info stays usable for as long as its record lives.
  struct TRecord {
    TacMenuInfo Info;
    std::unique_ptr<TBitmap> Bmp;
    bool BorderAsked = false;  // the application window was asked to draw the border
  };
  // Appended in build order. GetMenuInfo relies on a freshly built record being the last one, and
  // lookups return the first match.
  std::vector<TRecord> Records;

  // The free notification makes Notification erase the record once the first item is destroyed. A
  // null first item is stored without one.
  void Append(TMenuItem* firstItem, std::unique_ptr<TBitmap> bmp, HWND wnd, bool extraLine) {
    if (firstItem != nullptr) FreeNotification(firstItem);
    TRecord record;
    // bmp.get() is read before the move below, which would leave bmp empty.
    record.Info = {firstItem, bmp.get(), wnd, extraLine, false};
    record.Bmp = std::move(bmp);
    Records.push_back(std::move(record));
  }
  void Clear() {
    for (TRecord& r : Records)
      if (auto* item = static_cast<TComponent*>(r.Info.FirstItem)) RemoveFreeNotification(item);
    Records.clear();
  }

 protected:
  // Every record whose first item is the removed component is dropped; records of other pop-ups
  // stay.
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == opRemove)
      std::erase_if(Records, [component](const TRecord& r) { return r.Info.FirstItem == component; });
  }
};

TacMenuBackgrounds& MenuBackgrounds() {
  static TacMenuBackgrounds backgrounds;
  return backgrounds;
}

// True the first time a pop-up's items ask for their border through the application window: one
// request per opening is enough, and looking into the queue at every item cost most of the paint.
bool TakeMenuBorderRequest(const TObject* firstItem) {
  // std::exchange returns the old flag and sets it, so only the first call for a record gives
  // true. A pop-up without a record gives false, and the flag is only fresh again when the record
  // is rebuilt.
  for (auto& r : MenuBackgrounds().Records)
    if (r.Info.FirstItem == firstItem) return !std::exchange(r.BorderAsked, true);
  return false;
}

// A pop-up is identified by the first item of its parent, so every sibling maps to the same key.
// The result is null for a null item, a missing parent or an empty parent.
TMenuItem* FirstItemOf(const TMenuItem* item) {
  const TMenuItem* parent = item != nullptr ? item->Parent() : nullptr;
  return parent != nullptr && parent->Count() > 0 ? parent->Items(0) : nullptr;
}

// Items without a parent, or with index 0 or below (which includes an index of -1 when the item is
// not found), count as the first column. Otherwise the break flags of all siblings are passed with
// the item's index.
bool InFirstColumn(const TMenuItem* item) {
  const TMenuItem* parent = item->Parent();
  if (parent == nullptr) return true;
  const int index = parent->IndexOf(item);
  if (index <= 0) return true;
  std::vector<bool> breaks;
  for (int i = 0; i < parent->Count(); ++i) breaks.push_back(parent->Items(i)->Break() != mbNone);
  return !HasColumnBreakBefore(breaks, index);
}

// The item's text as measured: caption and shortcut, or a caption item's caption alone.
String MeasuredText(const TMenuItem* item, TsMenuItemType kind) {
  // Dividers measure as empty, and a caption item measures its caption without a shortcut. A
  // normal item has its shortcut text appended directly, only for measuring.
  if (kind == smDivider) return String();
  if (kind == smCaption) return item->Caption();
  String text = item->Caption();
  if (item->ShortCut() != scNone) text += ShortCutToText(item->ShortCut());
  return text;
}

// The rectangle starts with the given width and zero height; DrawTextCapped with MeasureFlags
// returns the wrapped text's size in it.
TSize MeasureMenuText(TCanvas* canvas, const String& text, std::int32_t width) {
  TRect r{0, 0, width, 0};
  DrawTextCapped(canvas->Handle(), text, r, MeasureFlags);
  return {r.Right - r.Left, r.Bottom - r.Top};
}

// Negative sizes become 0, for example a strip of height - 2 * border on a pop-up shorter than its
// two borders.
std::unique_ptr<TBitmap> NewMenuBitmap(std::int32_t width, std::int32_t height) {
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetPixelFormat(pf32bit);
  bmp->SetSize(std::max(width, 0), std::max(height, 0));
  return bmp;
}

// Does nothing when the copy is empty, so callers pass AreaCopy results without checking them.
void CopyArea(HDC dst, HDC src, const std::optional<TacAreaCopy>& copy) {
  if (copy)
    ::BitBlt(dst, copy->Dst.X, copy->Dst.Y, copy->Width, copy->Height, src, copy->Src.X,
             copy->Src.Y, SRCCOPY);
}

// Whether a pop-up item is painted right to left: a Middle-East locale and a menu that does not
// ask for left to right.
bool PopupItemMirrored(const TMenuItem* item) {
  const TMenu* menu = item->GetParentMenu();
  // A menu without a parent menu is never mirrored.
  return SysLocale().MiddleEast && menu != nullptr && menu->BiDiMode() != bdLeftToRight;
}

// Turns every row of a 32-bit picture end to end.
void MirrorMenuRows(const TPixelView& view) {
  // Reverses each row in place, Width pixels starting at Row(y); called after everything else is
  // painted on the background.
  for (std::int32_t y = 0; y < view.Height; ++y) std::reverse(view.Row(y), view.Row(y) + view.Width);
}

// The parent's sub-menu images take precedence over the menu's image list; the result is null when
// neither exists.
TCustomImageList* ImagesOfItem(const TMenuItem* item) {
  if (const TMenuItem* parent = item->Parent(); parent != nullptr && parent->SubMenuImages())
    return parent->SubMenuImages();
  const TMenu* menu = item->GetParentMenu();
  return menu != nullptr ? menu->Images() : nullptr;
}

}  // namespace

TFont* CustomMenuFont() { return CustomMenuFontSlot().get(); }

void SetCustomMenuFont(const TFont* font) {
  // The font is created once and then only reassigned, so the pointer returned by CustomMenuFont
  // stays the same across later calls.
  if (CustomMenuFontSlot() == nullptr) CustomMenuFontSlot() = std::make_unique<TFont>();
  CustomMenuFontSlot()->Assign(font);
}

void FreeCustomMenuFont() { CustomMenuFontSlot().reset(); }

TsSkinableMenus::TsSkinableMenus(TsSkinManager* owner)
    : FCaptionFont(std::make_unique<TFont>()), FOwner(owner) {}

// Clearing the owner makes sAdvancedDrawItem return early if it is called afterwards.
TsSkinableMenus::~TsSkinableMenus() { FOwner = nullptr; }

TFont* TsSkinableMenus::CaptionFont() const {
  return CustomMenuFont() != nullptr ? CustomMenuFont() : Screen->MenuFont();
}

void TsSkinableMenus::SetCaptionFont(const TFont* value) { FCaptionFont->Assign(value); }

// Maps the section enumeration to a skin index through the owner's table. The result may be
// invalid, so callers check it with IsValidSkinIndex before indexing gd.
std::int32_t TsSkinableMenus::SectionIndex(TacSection section) const {
  return FOwner->ConstData.Sections[static_cast<std::size_t>(section)];
}

// True when the main-menu section is missing or has no valid border mask.
bool TsSkinableMenus::NoBorder() const {
  const std::int32_t menu = SectionIndex(ssMainMenu);
  return !FOwner->IsValidSkinIndex(menu) ||
         !FOwner->IsValidImgIndex(FOwner->gd[static_cast<std::size_t>(menu)].BorderIndex);
}

// Cached in FSkinBorderWidth, where a negative value means not yet computed. The result is 0
// without a border, and a mask reporting a width of 0 or less gives 3.
std::int32_t TsSkinableMenus::SkinBorderWidth() {
  if (FSkinBorderWidth >= 0) return FSkinBorderWidth;
  if (NoBorder()) {
    FSkinBorderWidth = 0;
  } else {
    const std::int32_t mask = FOwner->gd[static_cast<std::size_t>(SectionIndex(ssMainMenu))].BorderIndex;
    const std::int32_t width = FOwner->ma[static_cast<std::size_t>(mask)].BorderWidth;
    FSkinBorderWidth = width > 0 ? width : 3;
  }
  return FSkinBorderWidth;
}

// The result is 0 without menu support, when the pop-up has no extra line, or when the option is
// off; otherwise it is the option's width scaled by the owner.
std::int32_t TsSkinableMenus::ExtraWidth(const TacMenuInfo& mi) const {
  auto* support = FOwner->MenuSupport();
  if (support == nullptr || !mi.HaveExtraLine) return 0;
  const auto* options = static_cast<const TacMenuSupport*>(support);
  return options->UseExtraLine() ? FOwner->ScaleInt(options->ExtraLineWidth(), 0) : 0;
}

// Bundles this object's spacing settings with the pop-up's border state and extra width, so that
// callers do size arithmetic in TacMenuMetrics.
TacMenuMetrics TsSkinableMenus::Metrics(const TacMenuInfo& mi) const {
  return {FMargin, FSpacing, FBorderWidth, NoBorder(), ExtraWidth(mi)};
}

bool TsSkinableMenus::IsPopupItem(const TMenuItem* item) {
  return dynamic_cast<const TPopupMenu*>(item->GetParentMenu()) != nullptr;
}

bool TsSkinableMenus::IsCaptionItem(const TMenuItem* item) {
  return MenuItemKindOf(item->Caption()) == smCaption;
}

// An item's own bitmap gives its real size. A sub-menu image list gives only its width, with
// height 0. The menu's image list gives both. Without any of these the size is 16 by 16; with
// ignoreImages only an own bitmap counts.
TPoint TsSkinableMenus::MenuItemGlyphSize(const TMenuItem* item, bool ignoreImages) const {
  if (item->HasBitmap()) {
    auto* bmp = const_cast<TMenuItem*>(item)->Bitmap();
    return {bmp->Width(), bmp->Height()};
  }
  if (ignoreImages) return {0, 0};
  if (const TMenuItem* parent = item->Parent(); parent != nullptr && parent->SubMenuImages())
    return {parent->SubMenuImages()->Width(), 0};
  if (const TMenu* menu = item->GetParentMenu(); menu != nullptr && menu->Images() != nullptr)
    return {menu->Images()->Width(), menu->Images()->Height()};
  return {16, 16};
}

// Precedence is the custom font, then for captions CaptionFont, then the screen's menu font; if
// none applies, the canvas keeps its current font. The charset of the owning form is then applied.
void TsSkinableMenus::SetMenuFont(TCanvas* canvas, const TMenuItem* item, bool isCaption,
                                  bool bold) {
  if (CustomMenuFont() != nullptr)
    canvas->Font()->Assign(CustomMenuFont());
  else if (isCaption)
    canvas->Font()->Assign(CaptionFont());  // the system's menu font: captions match the items
  else if (Screen->MenuFont() != nullptr)
    canvas->Font()->Assign(Screen->MenuFont());
  if (const TMenu* menu = item != nullptr ? item->GetParentMenu() : nullptr)
    if (auto* form = dynamic_cast<TCustomForm*>(menu->Owner()))
      canvas->Font()->SetCharset(form->Font()->Charset());
  // Replaces the whole style set, so a bold item loses any italic or underline its font had.
  if (bold) canvas->Font()->SetStyle(TFontStyles{fsBold});
  // The height is scaled after the font is assigned, so each call starts from the unscaled value
  // whenever one of the fonts above was assigned.
  canvas->Font()->SetHeight(FOwner->ScaleInt(canvas->Font()->Height(), FOwner->SysFontScale));
  // Texts are measured and drawn through the context itself, which holds the last font selected.
  canvas->RequiredState(csHandleValid | csFontValid);
}

// Returns true when no event is set, in which case the section and caption from the previous
// answer stay in use. The designer and the skin-select system menu never get the line.
bool TsSkinableMenus::HaveExtraLineFor(TMenuItem* firstItem) {
  if (FOwner->ComponentState().Contains(csDesigning)) return false;
  // The skin list of the skinned system menu never shows the extra line.
  if (firstItem != nullptr && firstItem->Name() == u"SkinSelectItem") return false;
  TacExtraLineData& line = MenuExtraLine();
  line.Glyph.reset();
  bool visible = true;
  if (FOwner->OnGetMenuExtraLineData) {
    // Defaults the handler sees and may overwrite.
    line.Section = u"EXTRALINE";
    line.Caption = u"Use OnGetExtraLineData event";
    FOwner->OnGetMenuExtraLineData(firstItem, line.Section, line.Caption, line.Glyph, visible);
    // ExtTextOutW in PaintExtraLine draws ampersands literally, so they are removed rather than
    // being left as accelerator markers.
    std::erase(line.Caption, u'&');
  }
  // A pop-up declined by the event frees the glyph at once.
  if (!visible) line.Glyph.reset();
  return visible;
}

void TsSkinableMenus::ReleaseExtraLine() {
  TacExtraLineData& line = MenuExtraLine();
  line.Section.clear();
  line.Caption.clear();
  line.Glyph.reset();
}

// Returns a new GDI font owned by the handle. CreateFontW takes escapement and orientation in
// tenths of a degree, so the -2700 passed by PaintExtraLine turns the text to run upward. The
// section's font colour is stored on the canvas font for the caller's SetTextColor.
TFontHandle TsSkinableMenus::ApplyExtraLineFont(TCanvas* canvas, const TMenuItem* item,
                                                std::int32_t angle, std::int32_t section) {
  const auto* options = static_cast<const TacMenuSupport*>(FOwner->MenuSupport());
  TFont* font = canvas->Font();
  font->Assign(options->ExtraLineFont());
  if (const TMenu* menu = item != nullptr ? item->GetParentMenu() : nullptr)
    if (auto* form = dynamic_cast<TCustomForm*>(menu->Owner()))
      font->SetCharset(form->Font()->Charset());
  font->SetColor(FOwner->gd[static_cast<std::size_t>(section)].Props[0].FontColor.Color);
  const TFontStyles style = font->Style();
  return TFontHandle(::CreateFontW(
      FOwner->ScaleInt(font->Height(), FOwner->SysFontScale), 0, angle, angle,
      style.Contains(fsBold) ? FW_BOLD : FW_NORMAL, style.Contains(fsItalic),
      style.Contains(fsUnderline), style.Contains(fsStrikeOut), font->Charset(), 0, 0,
      ANTIALIASED_QUALITY, 0, reinterpret_cast<const wchar_t*>(font->Name().c_str())));
}

// Renders the extra-line section into a strip inside the border, drawing the skin over the
// already-painted background. The glyph is centred horizontally with its bottom 12 px above the
// strip's bottom, and the caption starts above it. The strip is then copied back to the background
// at the border offset.
void TsSkinableMenus::PaintExtraLine(TBitmap& bg, const TMenuItem* item, std::int32_t height) {
  const auto* options = static_cast<const TacMenuSupport*>(FOwner->MenuSupport());
  TacExtraLineData& line = MenuExtraLine();
  const std::int32_t section = FOwner->GetSkinIndex(line.Section);
  // This return keeps the glyph; it is freed at the next HaveExtraLineFor or ReleaseExtraLine.
  if (options == nullptr || !options->UseExtraLine() || !FOwner->IsValidSkinIndex(section)) return;
  const std::int32_t sbw = SkinBorderWidth();
  auto strip = NewMenuBitmap(FOwner->ScaleInt(options->ExtraLineWidth(), 0), height - 2 * sbw);
  const std::int32_t w = strip->Width(), h = strip->Height();
  RenderSection(section, CacheViewFor(PixelViewOf(bg), sbw, sbw), 0, TRect{0, 0, w, h},
                TPoint{0, 0}, PixelViewOf(*strip), FOwner);
  // Distance from the strip's bottom to the caption's start. For example, a glyph 16 high gives 12
  // + 16 + 8 = 36.
  std::int32_t y = 12;
  if (line.Glyph != nullptr) {
    y += line.Glyph->Height() + 8;
    strip->Canvas()->Draw((w - line.Glyph->Width()) / 2, h - 12 - line.Glyph->Height(),
                          line.Glyph.get());
  }
  if (!line.Caption.empty()) {
    // The caption runs from the bottom up, its first letter above the glyph.
    TCanvas* canvas = strip->Canvas();
    TFontHandle font = ApplyExtraLineFont(canvas, item, -2700, section);
    HDC dc = canvas->Handle();
    TSelectGuard selected(dc, font.Get());
    SIZE text{};
    ::GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(line.Caption.c_str()),
                            static_cast<int>(line.Caption.size()), &text);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ColorToRGB(canvas->Font()->Color()));
    const RECT clip{0, 0, w, h};
    ::ExtTextOutW(dc, (w - text.cy) / 2, h - y, ETO_CLIPPED, &clip,
                  reinterpret_cast<const wchar_t*>(line.Caption.c_str()),
                  static_cast<UINT>(line.Caption.size()), nullptr);
  }
  CopyArea(bg.Canvas()->Handle(), strip->Canvas()->Handle(), AreaCopy({sbw, sbw}, {0, 0}, w, h));
  // The glyph belongs to a single painting and is freed here.
  line.Glyph.reset();
}

// The event receives the canvas font inside the data and may change it. RequiredState reselects
// the possibly changed font into the context. The return value is true only when the event changed
// the font's colour.
bool TsSkinableMenus::AskPopupItemData(TCanvas* canvas, TMenuItem* item, TOwnerDrawState state) {
  if (!FOwner->OnGetPopupItemData) return false;
  TFont* font = canvas->Font();
  const TColor color = font->Color();
  TacMenuItemData data{font};
  FOwner->OnGetPopupItemData(item, state, data);
  canvas->RequiredState(csHandleValid | csFontValid);
  return font->Color() != color;
}

// Dividers are 2 px high. Other items measure their caption, plus the shortcut for non-caption
// items, with a 800 px wrap width, in bold for default items. The row height then comes from
// metrics without the extra line and the glyph's height.
std::int32_t TsSkinableMenus::ItemHeight(TCanvas* canvas, TMenuItem* item) {
  const TsMenuItemType kind = MenuItemKindOf(item->Caption());
  if (kind == smDivider) return 2;
  SetMenuFont(canvas, item, false, item->Default());
  String text = item->Caption();
  if (kind != smCaption && item->ShortCut() != scNone) text += ShortCutToText(item->ShortCut());
  const TSize size = MeasureMenuText(canvas, text, 800);
  TacMenuInfo none;
  return Metrics(none).ItemHeight(kind, size.cy, MenuItemGlyphSize(item, false).Y);
}

// Hidden items are passed with zero height but keep their break flag.
std::int32_t TsSkinableMenus::ColumnsHeightOf(TCanvas* canvas, TMenuItem* parent) {
  std::vector<TacMenuColumnItem> items;
  for (int i = 0; i < parent->Count(); ++i) {
    TMenuItem* item = parent->Items(i);
    items.push_back({item->Visible(), item->Break() != mbNone, 0,
                     item->Visible() ? ItemHeight(canvas, item) : 0});
  }
  return ColumnsHeight(items);
}

std::int32_t TsSkinableMenus::MenuWidth(TCanvas* canvas, TMenuItem* parent) {
  RECT clip{};
  // When the canvas already has a non-empty clip box, its width is taken as the pop-up's width.
  // Otherwise every visible item is measured and the columns are combined.
  if (::GetClipBox(canvas->Handle(), &clip) != NULLREGION) return clip.right - clip.left;
  std::vector<TacMenuColumnItem> items;
  for (int i = 0; i < parent->Count(); ++i) {
    TMenuItem* item = parent->Items(i);
    int width = 0, height = 0;
    if (item->Visible()) sMeasureItem(item, canvas, width, height);
    items.push_back({item->Visible(), item->Break() != mbNone, width, height});
  }
  return ColumnsWidth(items);
}

void TsSkinableMenus::sMeasureItem(TObject* Sender, TCanvas* ACanvas, int& Width, int& Height) {
  auto* item = static_cast<TMenuItem*>(Sender);
  // Items being destroyed are left unmeasured, and Width and Height keep what the caller passed.
  if (item->ComponentState().Contains(csDestroying)) return;
  SkinnedMenuActive = true;
  TacMenuInfo mi = GetMenuInfo(item, 0, 0, nullptr, nullptr);
  // Only a pop-up without a background record asks the event. The guard object resets Asking on
  // every exit, including an exception from the handler.
  if (mi.FirstItem == nullptr && !MenuExtraLine().Asking) {
    MenuExtraLine().Asking = true;
    struct TAsked {
      ~TAsked() { MenuExtraLine().Asking = false; }
    } asked;
    mi.HaveExtraLine = HaveExtraLineFor(FirstItemOf(item));
  }
  // The kind is kept in the member it, which sAdvancedDrawItem also overwrites before drawing.
  it = MenuItemKindOf(item->Caption());
  SetMenuFont(ACanvas, item, false, item->Default());
  // Lets the handler change the font before measuring; whether it changed the colour is irrelevant
  // here.
  AskPopupItemData(ACanvas, item, TOwnerDrawState{});
  const String text = MeasuredText(item, it);
  const std::int32_t glyphWidth = MenuItemGlyphSize(item, false).X;
  const TacMenuMetrics metrics = Metrics(mi);
  if (text.empty()) {
    Width = metrics.ItemWidth(false, 0, glyphWidth, false);
    Height = ItemHeight(ACanvas, item);
  } else {
    // A caption is wrapped at its own single-line width, so it stays on one line. Other items wrap
    // only past 800 px.
    const std::int32_t start = it == smCaption ? ACanvas->TextWidth(text) : 800;
    const TSize size = MeasureMenuText(ACanvas, text, start);
    Width = metrics.ItemWidth(true, size.cx, glyphWidth, false);
    // A caption item's height is of its text in the full width; any other's is this measure.
    Height = it == smCaption ? ItemHeight(ACanvas, item)
                             : Metrics(TacMenuInfo{}).ItemHeight(it, size.cy,
                                                                 MenuItemGlyphSize(item, false).Y);
  }
  // Only first-column items make room for the extra line, since the strip lies left of that column
  // alone.
  if (mi.HaveExtraLine && InFirstColumn(item)) Width += metrics.ExtraWidth;
}

// With no item, the record is found by window handle. With an item, it is found by the pop-up's
// first item and built when missing, but only when a canvas is given. The size comes from the
// window rectangle if there is one, otherwise from measuring plus two FBorderWidth.
TacMenuInfo TsSkinableMenus::GetMenuInfo(TObject* item, std::int32_t, std::int32_t,
                                         TCanvas* aCanvas, HWND aWnd) {
  auto& records = MenuBackgrounds().Records;
  if (item == nullptr) {
    if (aWnd != nullptr)
      for (const auto& r : records)
        if (r.Info.Wnd == aWnd) return r.Info;
    return {};
  }
  auto* menuItem = static_cast<TMenuItem*>(item);
  TMenuItem* first = FirstItemOf(menuItem);
  for (const auto& r : records)
    if (r.Info.FirstItem == first) return r.Info;
  // The measure path passes no canvas, so it never builds a background.
  if (aCanvas == nullptr || first == nullptr) return {};
  std::int32_t width = 0, height = 0;
  if (aWnd != nullptr) {
    RECT wr{};
    if (::GetWindowRect(aWnd, &wr)) {
      width = wr.right - wr.left;
      height = wr.bottom - wr.top;
    }
  } else {
    width = MenuWidth(aCanvas, menuItem->Parent()) + 2 * FBorderWidth;
    height = ColumnsHeightOf(aCanvas, menuItem->Parent()) + 2 * FBorderWidth;
  }
  PrepareMenuBG(first, width, height, aWnd);
  // PrepareMenuBG always appends, so the new record is the last one.
  return records.back().Info;
}

void TsSkinableMenus::ReleaseMenuBackgrounds() { MenuBackgrounds().Clear(); }

// Paints the pop-up background in a fixed order: the section fill, the icon-line strip, the border
// mask, then the extra line rendered over what is already there. The whole picture is mirrored
// last, so all parts move together. Corner runs are then taken for the window region.
void TsSkinableMenus::PrepareMenuBG(TMenuItem* item, std::int32_t width, std::int32_t height,
                                    HWND wnd) {
  TMenuItem* first = FirstItemOf(item);
  if (first == nullptr) first = item;
  TacMenuInfo mi;
  mi.HaveExtraLine = HaveExtraLineFor(first);
  auto bg = NewMenuBitmap(width, height);
  const TacMenuMetrics metrics = Metrics(mi);
  const std::int32_t sbw = SkinBorderWidth();
  MenuGlyphColumnWidth = MenuItemGlyphSize(item, false).X;
  MenuIconLineWidth = metrics.IconLineWidth(MenuGlyphColumnWidth);
  // Cleared first so that a skipped paint leaves no corner runs of an earlier pop-up.
  ArOR.clear();
  TCanvas* canvas = bg->Canvas();
  canvas->Lock();
  const std::int32_t menu = SectionIndex(ssMainMenu);
  // Without a valid section or with zero size, a blank bitmap is still recorded, so the pop-up is
  // not built again.
  if (FOwner->IsValidSkinIndex(menu) && width > 0 && height > 0) {
    const TPixelView view = PixelViewOf(*bg);
    const TsGeneralData& section = FOwner->gd[static_cast<std::size_t>(menu)];
    RenderSectionFill(menu, EmptyCacheView, 0, TRect{0, 0, width, height}, TPoint{0, 0}, view,
                      FOwner, section.Props[0].TextureIndex, section.Props[1].TextureIndex,
                      clFuchsia);
    const TMenu* parentMenu = item->GetParentMenu();
    const HWND menuWnd = parentMenu != nullptr ? parentMenu->WindowHandle() : nullptr;
    const bool rightAligned =
        menuWnd != nullptr && (::GetWindowLongW(menuWnd, GWL_EXSTYLE) & WS_EX_RIGHT) != 0;
    const auto* options = static_cast<const TacMenuSupport*>(FOwner->MenuSupport());
    const std::int32_t icoLine =
        options != nullptr ? FOwner->GetSkinIndex(options->IcoLineSkin()) : -1;
    // The icon line starts after the extra-line strip and the border; right-aligned menus get
    // none.
    if (!rightAligned && FOwner->IsValidSkinIndex(icoLine)) {
      auto strip = NewMenuBitmap(MenuIconLineWidth, height - 2 * sbw);
      RenderSection(icoLine, CacheViewFor(view, metrics.ExtraWidth + sbw, sbw), 0,
                    TRect{0, 0, strip->Width(), strip->Height()}, TPoint{0, 0},
                    PixelViewOf(*strip), FOwner);
      CopyArea(canvas->Handle(), strip->Canvas()->Handle(),
               AreaCopy({metrics.ExtraWidth + sbw, sbw}, {0, 0}, strip->Width(), strip->Height()));
    }
    if (FOwner->IsValidImgIndex(section.BorderIndex))
      PaintBorderedMask(view, TRect{0, 0, width, height}, EmptyCacheView,
                        FOwner->ma[static_cast<std::size_t>(section.BorderIndex)], 0, false,
                        FOwner);
    if (mi.HaveExtraLine) PaintExtraLine(*bg, item, height);
    if (PopupItemMirrored(item)) MirrorMenuRows(view);
    ArOR = SectionCornerRuns(menu, width, height, FOwner);
    if (wnd != nullptr) DrawWndBorder(wnd, bg.get());
  }
  canvas->Unlock();
  // The record also stores whether the extra line was shown, which ExtraWidth reads for every item
  // of this pop-up.
  MenuBackgrounds().Append(first, std::move(bg), wnd, mi.HaveExtraLine);
}

void TsSkinableMenus::DrawWndBorder(HWND wnd, TBitmap* menuBmp) {
  // BorderDrawing prevents re-entry while the region is being set, for example through messages
  // that SetWindowRgn causes.
  if (BorderDrawing || menuBmp == nullptr || wnd == nullptr) return;
  // A nonzero answer means the window already has its region, so nothing is redone.
  if (::SendMessageW(wnd, SM_SKINCMD, SkinCommandWParam(MenuCmdRegionSet), 0) != 0) return;
  ::SendMessageW(wnd, SM_SKINCMD, SkinCommandWParam(MenuCmdRegionSetting), 0);
  BorderDrawing = true;
  const std::int32_t width = menuBmp->Width(), height = menuBmp->Height();
  HRGN region = ::CreateRectRgn(0, 0, width, height);
  // Without corner runs a single pixel at the top left is still cut, so the region always differs
  // from the plain rectangle.
  const std::vector<TRect> cut = ArOR.empty() ? std::vector<TRect>{TRect{0, 0, 1, 1}} : ArOR;
  for (const TRect& r : cut) {
    TRegionHandle part(::CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom));
    ::CombineRgn(region, region, part.Get(), RGN_DIFF);
  }
  ::SetWindowRgn(wnd, region, TRUE);  // the window owns the region from here
  if (HDC dc = ::GetWindowDC(wnd)) {
    CopyBorderStrips(dc, 0, 0, width, height, menuBmp->Canvas()->Handle(), 0, 0, 3);
    ::ReleaseDC(wnd, dc);
  }
  BorderDrawing = false;
}

// Copies the border parts from the background straight onto the window's whole-window context. It
// copies the top strip of the real border width and the left strip, including the extra line in
// the first column, unless the item is a caption. It also copies the bottom strip and the right
// strip beside this item's rows. For example, a skin border of 3 and a real border of 2 give a
// left strip 3 px wide plus the extra width.
void TsSkinableMenus::PaintWindowBorder(HWND wnd, TBitmap& bg, const TRect& r, bool captionItem,
                                        bool firstColumn, const TacMenuInfo& mi) {
  HDC dc = ::GetWindowDC(wnd);
  if (dc == nullptr) return;
  HDC src = bg.Canvas()->Handle();
  const std::int32_t bw = bg.Width(), bh = bg.Height(), rbw = RealBorderWidth();
  const std::int32_t h = r.Bottom - r.Top;
  CopyArea(dc, src, AreaCopy({0, 0}, {0, 0}, bw, rbw));
  if (!captionItem)
    CopyArea(dc, src,
             AreaCopy({0, 0}, {0, 0},
                      (firstColumn ? ExtraWidth(mi) : 0) + std::max(SkinBorderWidth(), rbw + 1), bh));
  CopyArea(dc, src, AreaCopy({0, bh - FBorderWidth}, {0, bh - FBorderWidth}, bw, FBorderWidth));
  CopyArea(dc, src,
           AreaCopy({bw - FBorderWidth, FBorderWidth + r.Top}, {bw - FBorderWidth, FBorderWidth + r.Top},
                    FBorderWidth, h));
  ::ReleaseDC(wnd, dc);
}

void TsSkinableMenus::PaintColumnParts(TCanvas* canvas, const TRect& r, TMenuItem* item,
                                       TBitmap& bg, TacMenuInfo& mi) {
  const TMenuItem* parent = item->Parent();
  if (parent == nullptr) return;
  HDC dst = canvas->Handle();
  HDC src = bg.Canvas()->Handle();
  const std::int32_t index = parent->IndexOf(item);
  const std::int32_t w = r.Right - r.Left, bh = bg.Height();
  // What lies below an item that ends its column is filled from the background.
  const auto fillBelow =
      AreaCopy({r.Left, r.Bottom}, {r.Left + 3, r.Bottom + 3}, w, bh - 6 - r.Bottom);
  if (index < parent->Count() - 1) {
    // The bar is drawn into the cached background itself, so every later copy from it shows the
    // line.
    if (item->Break() == mbBarBreak && !mi.ItemsIterated) {
      const std::int32_t menuItem = SectionIndex(ssMenuItem);
      const TColor line =
          FOwner->IsValidSkinIndex(menuItem)
              ? FOwner->gd[static_cast<std::size_t>(menuItem)].Props[0].FontColor.Color
              : TColor(0x808080);
      FillRectSolid(src, TRect{r.Left, 0, r.Left + 1, bh}, line);
    }
    // A break on the next item means this item ends its column.
    if (parent->Items(index + 1)->Break() != mbNone) CopyArea(dst, src, fillBelow);
  } else if (r.Bottom < bh - 6) {
    CopyArea(dst, src, fillBelow);
  }
  // An item starting a new column copies the 4 px gap to its left from the background.
  if (item->Break() != mbNone)
    CopyArea(dst, src,
             AreaCopy({r.Left - 4, r.Top}, {r.Left - 1, RealBorderWidth() + r.Top}, 4, bh - 6));
}

// Radio items use the skin's radio element. Others use the global CHECK mask if present, otherwise
// the check box element. Nothing is drawn without a valid element. The mark is centred vertically
// and placed by CheckMarkLeft.
void TsSkinableMenus::PaintCheckMark(TBitmap& itemBmp, const TMenuItem* item, std::int32_t state,
                                     bool) {
  std::int32_t element = -1;
  if (item->RadioItem()) {
    element = FOwner->ConstData.RadioButton[1];
  } else {
    element = FOwner->GetMaskIndex(FOwner->ConstData.IndexGLobalInfo, u"CHECK");
    if (!FOwner->IsValidImgIndex(element)) element = FOwner->ConstData.CheckBox[1];
  }
  if (!FOwner->IsValidImgIndex(element)) return;
  const TsMaskData& mask = FOwner->ma[static_cast<std::size_t>(element)];
  const TPoint size = GetMaskSize(mask);
  const std::int32_t top = (itemBmp.Height() - size.Y) / 2;
  const std::int32_t left =
      CheckMarkLeft(MenuGlyphColumnWidth, size.X, FMargin, PopupItemMirrored(item), itemBmp.Width());
  // The item's own picture stands behind the mark: a mark without a mask keeps its key colour
  // out, where without a background it would paint it.
  const TPixelView view = PixelViewOf(itemBmp);
  PaintMaskGlyph(view, TPoint{left, top}, state, 1, mask, CacheViewFor(view, 0, 0), FOwner);
}

// The item's own bitmap wins over an image list, and an image index out of the list's range counts
// as no glyph. The function returns false when nothing was drawn, which lets the caller try the
// system-menu glyph.
bool TsSkinableMenus::PaintItemGlyph(TBitmap& itemBmp, TMenuItem* item, bool checked,
                                     std::int32_t state, bool enabled, bool selected) {
  TCustomImageList* images = ImagesOfItem(item);
  const bool fromList =
      !item->HasBitmap() && images != nullptr && item->ImageIndex() >= 0 &&
      item->ImageIndex() < images->Count();
  if (!item->HasBitmap() && !fromList) return false;
  const std::int32_t w = fromList ? images->Width() : item->Bitmap()->Width();
  const std::int32_t h = fromList ? images->Height() : item->Bitmap()->Height();
  const std::int32_t top = (itemBmp.Height() - h) / 2;
  const std::int32_t left =
      PopupItemMirrored(item) ? itemBmp.Width() - top - w : std::min(RealBorderWidth(), top);
  const TRect r{left, top, left + w, top + h};
  const std::int32_t button = SectionIndex(ssSpeedButton_Small);
  // A checked glyph sits on a small speed-button section in state 2, one pixel larger on every
  // side.
  if (checked && FOwner->IsValidSkinIndex(button))
    RenderSection(button, EmptyCacheView, 2, TRect{r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1},
                  TPoint{0, 0}, PixelViewOf(itemBmp), FOwner);
  const std::int32_t menuItem = SectionIndex(ssMenuItem);
  TacGlyphPaintParams params;
  params.ImageList = fromList ? images : nullptr;
  params.SrcBmp = fromList ? nullptr : item->Bitmap();
  params.ImageIndex = fromList ? item->ImageIndex() : -1;
  params.DstBmp = &itemBmp;
  params.Canvas = itemBmp.Canvas();
  params.R = r;
  params.NumGlyphs = 1;
  params.State = state;
  params.Enabled = enabled;
  // Discoloured glyphs show their colours only on the selected row.
  params.Grayed = FOwner->Effects()->DiscoloredGlyphs() && !selected;
  params.BlendColor =
      FOwner->IsValidSkinIndex(menuItem)
          ? FOwner->gd[static_cast<std::size_t>(menuItem)].Props[static_cast<std::size_t>(state)].Color
          : TColor(0xFFFFFF);
  params.SkinIndex = menuItem;
  params.Manager = FOwner;
  DrawListGlyph(params);
  return true;
}

void TsSkinableMenus::PaintSysMenuGlyph(TBitmap& itemBmp, const TMenuItem* item,
                                        std::int32_t state, bool enabled) {
  // Items whose Tag maps to no character get no glyph.
  const Char glyph = SysMenuGlyphChar(item->Tag());
  if (glyph == 0) return;
  TCanvas* canvas = itemBmp.Canvas();
  canvas->Font()->SetName(u"Webdings");
  canvas->Font()->SetStyle(TFontStyles{});
  canvas->Font()->SetSize(FOwner->ScaleInt(10, FOwner->SysFontScale));
  const String text(1, glyph);
  const TSize size = canvas->TextExtent(text);
  const std::int32_t top = (itemBmp.Height() - size.cy) / 2;
  std::int32_t left = (MenuIconLineWidth - size.cx) / 2 - 1;
  UINT align = DT_LEFT;
  if (PopupItemMirrored(item)) {
    left = itemBmp.Width() - (MenuIconLineWidth - size.cx) / 2 + 1 - size.cx;
    align = DT_RIGHT;
  }
  TRect r{left, top, left + size.cx, top + size.cy};
  DrawTextBySection(*canvas, text, enabled, r, align, SectionIndex(ssMenuItem), state, FOwner);
}

void TsSkinableMenus::PaintItemTexts(TBitmap& itemBmp, TMenuItem* item, std::int32_t width,
                                     std::int32_t height, TOwnerDrawState state, bool enabled,
                                     std::int32_t extraWidth) {
  TCanvas* canvas = itemBmp.Canvas();
  SetMenuFont(canvas, item, false, state.Contains(odDefault));
  // Text state 1 is used only for enabled items that are selected or hot.
  const bool active = enabled && (state.Contains(odSelected) || state.Contains(odHotLight));
  const std::int32_t textState = active ? 1 : 0;
  // A colour the application gives an item wins over the skin's.
  const std::int32_t section =
      AskPopupItemData(canvas, item, state) ? -1 : SectionIndex(ssMenuItem);
  const TacCaptionParts parts = SplitMenuCaption(item->Caption());
  TacMenuInfo none;
  const bool mirrored = PopupItemMirrored(item);
  const std::int32_t textLeft = Metrics(none).TextLeft(MenuItemGlyphSize(item, false).X);
  TRect t = mirrored ? TRect{0, 1, width - textLeft - extraWidth, height}
                     : TRect{textLeft, 1, width, height};
  static constexpr UINT Aligns[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  // FAlignment indexes the table as left, right or centre; alignment markers in the caption
  // override it.
  UINT align = Aligns[static_cast<int>(FAlignment)];
  if (parts.Align == TacCaptionAlign::Left) align = DT_LEFT;
  if (parts.Align == TacCaptionAlign::Right) align = DT_RIGHT;
  // A carriage return in the caption allows wrapping; otherwise the text is kept on one line and
  // centred vertically.
  UINT flags = (parts.Text.find(Char(13)) != String::npos ? DT_WORDBREAK : DT_SINGLELINE) | align |
               DT_EXPANDTABS | DT_VCENTER | DT_NOCLIP;
  if (mirrored) flags |= DT_RIGHT | DT_RTLREADING;
  if (state.Contains(odNoAccel)) flags |= DT_HIDEPREFIX;
  t.Top += FMargin;
  t.Bottom -= FMargin;
  DrawTextBySection(*canvas, parts.Text, enabled, t, flags, section, textState, FOwner);
  if (item->ShortCut() != scNone) {
    const String keys = ShortCutToText(item->ShortCut());
    TRect measure{0, 0, 0, 0};
    DrawTextCapped(canvas->Handle(), keys, measure, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
    const std::int32_t kw = measure.Right - measure.Left;
    // The shortcut is right-aligned 8 px from the edge, moved left by the extra width. For
    // example, a width of 200 and keys 40 wide give 152 to 192. Mirrored items start it at 6.
    t = TRect{(mirrored ? 6 : width - kw - 8) - extraWidth, 0, width - 8 - extraWidth, height};
    DrawTextBySection(*canvas, keys, enabled, t, DT_SINGLELINE | DT_VCENTER, section, textState,
                      FOwner);
  }
  // The tab part is right-aligned in the rectangle last used, narrowed again by 8 plus the extra
  // width.
  if (!parts.TabText.empty()) {
    t.Right -= 8 + extraWidth;
    t.Left -= extraWidth;
    DrawTextBySection(*canvas, parts.TabText, enabled, t, DT_SINGLELINE | DT_VCENTER | DT_RIGHT,
                      section, textState, FOwner);
  }
}

// A single bitmap is reused for every item and resized on each call. Its old pixels stay until
// painted over, and the reference is valid until the next call.
TBitmap& TsSkinableMenus::ItemBitmap(std::int32_t width, std::int32_t height) {
  if (FItemBmp == nullptr) FItemBmp = NewMenuBitmap(width, height);
  FItemBmp->SetSize(width, height);
  return *FItemBmp;
}

void TsSkinableMenus::DrawDivider(TCanvas* canvas, const TRect& r, const TacMenuInfo& mi,
                                  TBitmap& bg) {
  const TacMenuMetrics metrics = Metrics(mi);
  const std::int32_t w = r.Right - r.Left, h = r.Bottom - r.Top, rbw = metrics.RealBorderWidth();
  const auto* options = static_cast<const TacMenuSupport*>(FOwner->MenuSupport());
  const std::int32_t icoLine =
      options != nullptr ? FOwner->GetSkinIndex(options->IcoLineSkin()) : -1;
  bool iconLineVisible = false;
  if (FOwner->IsValidSkinIndex(icoLine)) {
    const TsGeneralData& line = FOwner->gd[static_cast<std::size_t>(icoLine)];
    // The icon line counts as visible when the section is not fully transparent or has a border
    // mask; the divider then starts after it.
    iconLineVisible = line.Props[0].Transparency < 100 || FOwner->IsValidImgIndex(line.BorderIndex);
  }
  const TRect l{metrics.DividerLeft(iconLineVisible, MenuIconLineWidth), 0, w - FMargin, h};
  const std::int32_t divider = SectionIndex(ssDividerV);
  const std::int32_t element =
      FOwner->IsValidSkinIndex(divider) ? FOwner->gd[static_cast<std::size_t>(divider)].BorderIndex : -1;
  HDC src = bg.Canvas()->Handle();
  // With a divider mask, the background behind the row is copied into a temporary bitmap, the mask
  // is painted over it, and the result is copied to the canvas. Otherwise a 1 px line is drawn in
  // the palette's border colour.
  if (FOwner->IsValidImgIndex(element)) {
    auto part = NewMenuBitmap(w, h);
    CopyArea(part->Canvas()->Handle(), src, AreaCopy({0, 0}, {rbw + r.Left, rbw + r.Top}, w, h));
    PaintBorderedMask(PixelViewOf(*part), l, EmptyCacheView,
                      FOwner->ma[static_cast<std::size_t>(element)], 1, false, FOwner);
    CopyArea(canvas->Handle(), part->Canvas()->Handle(), AreaCopy({r.Left, r.Top}, {0, 0}, w, h));
    return;
  }
  HDC dst = canvas->Handle();
  CopyArea(dst, src, AreaCopy({r.Left, r.Top}, {rbw + r.Left, rbw + r.Top}, w, h));
  TColor color = FOwner->Palette[pcBorder];
  // A palette border colour of clFuchsia is replaced by the system button shadow colour.
  if (color == clFuchsia) color = clBtnShadow;
  FillRectSolid(dst, TRect{r.Left + l.Left, r.Top, r.Left + l.Right, r.Top + 1}, color);
}

// Composes the caption row in a temporary bitmap. It copies the extra-line part and one-pixel
// border strips from the background, renders the caption section inside them, and draws the
// centred text without its first and last characters. For example, a 10-character caption draws
// characters 2 to 9.
void TsSkinableMenus::DrawCaptionItem(TCanvas* canvas, const TRect& r, const TacMenuInfo& mi,
                                      TBitmap& bg, TMenuItem* item) {
  const std::int32_t w = r.Right - r.Left, h = r.Bottom - r.Top;
  const std::int32_t ew = ExtraWidth(mi), rbw = RealBorderWidth();
  auto t = NewMenuBitmap(w, h);
  // The background offset is 1 without a skin border and 3 with one.
  const std::int32_t off = NoBorder() ? 1 : 3;
  HDC src = bg.Canvas()->Handle();
  HDC tdc = t->Canvas()->Handle();
  if (ew > 0)
    CopyArea(tdc, src,
             AreaCopy({0, 0}, {r.Left + off, r.Top + off},
                      (InFirstColumn(item) ? ew : 0) + std::max(SkinBorderWidth(), 3), h));
  if (w > 0 && h > 0) CopyBorderStrips(tdc, 0, 0, w, h, src, r.Left + off, r.Top + off, 1);
  const TRect inner{ew + 1, 1, w - 1, h - 1};
  const std::int32_t caption = SectionIndex(ssMenuCaption);
  if (FOwner->IsValidSkinIndex(caption))
    RenderSection(caption, CacheViewFor(PixelViewOf(bg), rbw + 1, rbw + 1), 0, inner,
                  TPoint{ew + r.Left, r.Top}, PixelViewOf(*t), FOwner);
  SetMenuFont(t->Canvas(), item, true, false);
  const String& text = item->Caption();
  TRect tr{ew, FMargin + 2, w, h - FMargin - 2};
  DrawTextBySection(*t->Canvas(), StringView(text).substr(1, text.size() - 2), true, tr,
                    DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_HIDEPREFIX, caption, 0, FOwner);
  CopyArea(canvas->Handle(), tdc, AreaCopy({r.Left, r.Top}, {0, 0}, w, h));
}

void TsSkinableMenus::sAdvancedDrawItem(TObject* Sender, TCanvas* ACanvas, TRect ARect,
                                        TOwnerDrawState State) {
  auto* item = static_cast<TMenuItem*>(Sender);
  // Nothing is painted once the owner is gone or the skin is inactive.
  if (FOwner == nullptr || !FOwner->CommonSkinData.Active) return;
  TRect r = ARect;
  if (NoBorder()) {
    // An item ending just short of the pop-up's edge is stretched to it.
    RECT clip{};
    ::GetClipBox(ACanvas->Handle(), &clip);
    // For example, a clip right edge of 200 and an item ending at 195 stretch the item to 200,
    // since 200 - 195 < 10.
    if (clip.right - r.Right < 10) r.Right = clip.right;
    if (clip.bottom - r.Bottom < 10) r.Bottom = clip.bottom;
  }
  ACanvas->Lock();
  // Unlocks the canvas on every return below.
  struct TUnlock {
    TCanvas* C;
    ~TUnlock() { C->Unlock(); }
  } unlock{ACanvas};
  // The pop-up's window, found through the drawing context; it is null when the context does not
  // belong to a window.
  const HWND wnd = ::WindowFromDC(ACanvas->Handle());
  TacMenuInfo mi = GetMenuInfo(item, 0, 0, ACanvas, wnd);
  TBitmap* bg = mi.Bmp;
  const bool firstColumn = InFirstColumn(item);
  const bool captionItem = IsCaptionItem(item);
  // With a known window, the border is painted around each item. Otherwise the application window
  // is asked once per pop-up opening.
  if (wnd != nullptr && bg != nullptr) {
    PaintWindowBorder(wnd, *bg, r, captionItem, firstColumn, mi);
  } else if (wnd == nullptr && Application->Handle() != nullptr &&
             TakeMenuBorderRequest(mi.FirstItem)) {
    TsSkinManager::AskMenuBorder(item);
  }
  if (item->IsLine()) {
    it = smDivider;
    if (bg != nullptr) DrawDivider(ACanvas, r, mi, *bg);
    return;
  }
  if (captionItem) {
    it = smCaption;
    mi = GetMenuInfo(item, 0, 0, ACanvas, wnd);
    if (bg != nullptr) DrawCaptionItem(ACanvas, r, mi, *bg, item);
    return;
  }
  it = smNormal;
  // Normal items without a background record are not painted at all.
  if (bg == nullptr) return;
  PaintColumnParts(ACanvas, r, item, *bg, mi);
  // Only first-column items are shifted right past the extra-line strip.
  const std::int32_t ew = ExtraWidth(mi), ewfc = firstColumn ? ew : 0, rbw = RealBorderWidth();
  const std::int32_t w = r.Right - r.Left, h = r.Bottom - r.Top;
  TBitmap& itemBmp = ItemBitmap(std::max(w - ewfc, 0), h);
  const bool enabled = item->Enabled();
  const bool selected = State.Contains(odSelected);
  const std::int32_t state = enabled && selected ? 1 : 0;
  const std::int32_t menuItem = SectionIndex(ssMenuItem);
  const TPixelView itemView = PixelViewOf(itemBmp);
  if (FOwner->IsValidSkinIndex(menuItem))
    RenderSection(menuItem, CacheViewFor(PixelViewOf(*bg), rbw, rbw), state,
                  TRect{0, 0, itemBmp.Width(), h}, TPoint{ewfc + r.Left, r.Top}, itemView,
                  FOwner);
  else
    ::PatBlt(itemBmp.Canvas()->Handle(), 0, 0, itemBmp.Width(), h, BLACKNESS);  // not the last item's
  TCustomImageList* images = ImagesOfItem(item);
  // A check mark is drawn only for items without an own bitmap and without a list image; checked
  // items with a glyph get the button behind it instead.
  if (State.Contains(odChecked) && !item->HasBitmap() &&
      (images == nullptr || item->ImageIndex() < 0))
    PaintCheckMark(itemBmp, item, state, enabled);
  // The system-menu glyph is tried only when no glyph was drawn and the menu's name starts with
  // acSysMenu.
  if (!PaintItemGlyph(itemBmp, item, State.Contains(odChecked), state, enabled, selected))
    if (const TMenu* menu = item->GetParentMenu();
        menu != nullptr && StringView(menu->Name()).starts_with(u"acSysMenu"))
      PaintSysMenuGlyph(itemBmp, item, state, enabled);
  PaintItemTexts(itemBmp, item, w, h, State, enabled, ew);
  // The handler draws on the item bitmap before any disabled blend and the final copy.
  OnDrawItem(this, itemBmp.Canvas(), TRect{0, 0, itemBmp.Width(), h}, State, it);
  // Disabled items are mixed with the background at the same position, shifted by the real border
  // and the extra width.
  if (!enabled)
    BlendBitmapRectKeyed(itemView, 0, 0, PixelViewOf(*bg),
                         TRect{r.Left + ewfc + rbw, r.Top + rbw, r.Right + ewfc + rbw,
                               r.Bottom + rbw},
                         DisabledMenuBlend, KeyPixel);
  HDC dst = ACanvas->Handle();
  CopyArea(dst, itemBmp.Canvas()->Handle(),
           AreaCopy({ewfc + r.Left, r.Top}, {0, 0}, itemBmp.Width(), h));
  // The first item copies the extra-line strip for the pop-up's full height, so the strip is drawn
  // once per painting of that item.
  if (FirstItemOf(item) == item && ew > 0)
    CopyArea(dst, bg->Canvas()->Handle(), AreaCopy({0, 0}, {rbw, rbw}, ew, bg->Height()));
  // The item's own handler runs last, with the original rectangle, on top of the skinned row.
  item->OnDrawItem(item, ACanvas, ARect, selected);
}
