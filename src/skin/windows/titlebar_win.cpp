// The title bar component, its items and their fonts: properties, measuring, layout, scaling and
// the items' answers to presses and releases.
#include "skin/windows/titlebar_win.h"

#include <algorithm>

#include "base/exceptions.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/system_win.h"
#include "skin/graphics/textdraw_win.h"
#include "skin/windows/skinprovider_win.h"
#include "skin/windows/titleitempixels.h"
#include "ui/gdi_handles.h"
#include "ui/hintwindow.h"
#include "ui/imagelist.h"
#include "ui/menus.h"

namespace {

// The built-in menu button: three frames of 17 x 20 side by side.
constexpr std::int32_t TitleMenuBtnWidth = 51;
constexpr std::int32_t TitleMenuBtnHeight = 20;
// The drop-down mark: "u" in this font.
constexpr const char16_t* TitleArrowFont = u"Marlett";
constexpr const char16_t* TitleArrowText = u"u";

// The form's frame painted again with its items attached anew.
void RepaintTitleFrame(HWND wnd) {
  // A null or destroyed handle is skipped, so callers may pass the result of FormHandle(), which
  // is null while the form has no handle.
  if (wnd != nullptr && ::IsWindow(wnd))
    ::SendMessageW(wnd, SM_SKINCMD, SkinCommandWParam(SKINCMD_REPAINTFRAME), 1);
}

// A missing form counts as loading, so callers that stop while loading also stop on a null form.
// TsTitleBar::Invalidate relies on this before it reads FForm->HandleAllocated().
bool TitleFormLoading(const TCustomForm* form) {
  return form == nullptr || form->ComponentState().Contains(csLoading);
}

// Always returns a 51 x 20 32-bit bitmap. When the MENUBTN resource cannot be loaded, or fewer
// than 20 rows are read from it, the bitmap is returned as NewDibBitmap32 made it.
std::unique_ptr<TBitmap> LoadDefaultMenuBtn() {
  auto bmp = NewDibBitmap32(TitleMenuBtnWidth, TitleMenuBtnHeight);
  auto* stored = static_cast<HBITMAP>(::LoadImageW(::GetModuleHandleW(nullptr), L"MENUBTN",
                                                   IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (stored == nullptr) return bmp;
  TBitmapHandle owned(stored);
  // The rows as stored, the fourth byte included (it holds the inverted alpha).
  BITMAPINFO info{};
  // The negative height asks for top-down rows, so row 0 of the buffer is the top row. 32 bits
  // with BI_RGB gives four raw bytes per pixel.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), TitleMenuBtnWidth, -TitleMenuBtnHeight, 1, 32,
                    BI_RGB};
  const TPixelView view = PixelViewOf(*bmp);
  // 51 * 20 = 1020 pixels, one uint32 each.
  std::vector<std::uint32_t> rows(TitleMenuBtnWidth * TitleMenuBtnHeight);
  HDC screen = ::GetDC(nullptr);
  // GetDIBits returns the number of scan lines copied. Any count short of 20 leaves the bitmap
  // untouched.
  const int got = ::GetDIBits(screen, stored, 0, TitleMenuBtnHeight, rows.data(), &info,
                              DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, screen);
  if (got != TitleMenuBtnHeight) return bmp;
  // Rows are copied one at a time through view.Row(y), so the destination's own row addressing is
  // used rather than one contiguous block.
  for (std::int32_t y = 0; y < TitleMenuBtnHeight; ++y)
    std::copy_n(rows.data() + y * TitleMenuBtnWidth, TitleMenuBtnWidth, view.Row(y));
  PremultiplyInvertedAlpha(view);
  return bmp;
}

// Measures with no DC, using only the font's handle.
TSize TitleTextExtent(TFont& font, StringView text) {
  TSize size;
  GetTextExtentOnDC(nullptr, text, size, font.Handle());
  return size;
}

}  // namespace

// TacFontData

TacFontData::TacFontData()
    : UsedFont(std::make_unique<TFont>()), FFont(std::make_unique<TFont>()) {}

TacFontData::~TacFontData() = default;

// WndHandle is set by TacTitleBarItem::InitFont. Until then it is null, and the repaint does
// nothing.
void TacFontData::RepaintOwnerFrame() { RepaintTitleFrame(WndHandle); }

// Like the other setters here, an equal value returns early, so only a real change repaints the
// frame.
void TacFontData::SetGlowColor(TColor value) {
  if (FGlowColor == value) return;
  FGlowColor = value;
  RepaintOwnerFrame();
}

void TacFontData::SetGlowSize(std::int32_t value) {
  if (FGlowSize == value) return;
  FGlowSize = value;
  RepaintOwnerFrame();
}

void TacFontData::SetUseSys(int index, bool value) {
  bool& flag = FUseSys[static_cast<std::size_t>(index)];
  if (flag == value) return;
  flag = value;
  RepaintOwnerFrame();
}

// The Font setter copies the given font into the owned one through SetFont instead of replacing
// the pointer. The GlowColor and GlowSize defaults match the field initializers.
void TacFontData::Published(TPublished<TacFontData>& p) {
  using F = TacFontData;
  p.Property(u"Font", &F::Font, [](F& f, TFont* v) { f.SetFont(v); });
  p.Property(u"GlowColor", &F::GlowColor, &F::SetGlowColor).Default(TColor{0x808080});
  p.Property(u"GlowSize", &F::GlowSize, &F::SetGlowSize).Default(0);
  // The index is captured by value, so each of the five properties reads and writes its own
  // FUseSys slot. All of them default to true, as FUseSys starts.
  const auto flag = [&p](const char16_t* name, int index) {
    p.Property(
         name, [index](const F& f) { return f.UseSys(index); },
         [index](F& f, bool v) { f.SetUseSys(index, v); })
        .Default(true);
  };
  flag(u"UseSysColor", 0);
  flag(u"UseSysFontName", 1);
  flag(u"UseSysGlowing", 2);
  flag(u"UseSysSize", 3);
  flag(u"UseSysStyle", 4);
}

// TacTitleBarItem

TacTitleBarItem::TacTitleBarItem(TCollection* collection)
    : TCollectionItem(collection),
      FGlyph(std::make_unique<TBitmap>()),
      FFontData(std::make_unique<TacFontData>()) {
  // A new item is named after its class, and DisplayName returns FName.
  FName = ClassName();
}

TacTitleBarItem::~TacTitleBarItem() {
  delete Timer;  // its destructor clears Timer
  Timer = nullptr;
}

// Null when the item's collection is not a TacTitleItems, or when its owner has been cleared, as
// ~TacTitleItems does before Clear.
TsTitleBar* TacTitleBarItem::TitleBar() const {
  auto* items = dynamic_cast<TacTitleItems*>(Collection());
  return items != nullptr ? items->TitleBar() : nullptr;
}

// HandleAllocated is checked first, so Handle() is only read on a form that already has one.
// Otherwise the result is null.
HWND TacTitleBarItem::FormHandle() const {
  TsTitleBar* bar = TitleBar();
  TCustomForm* form = bar != nullptr ? bar->Form() : nullptr;
  return form != nullptr && form->HandleAllocated() ? form->Handle() : nullptr;
}

// Copies through the setters, so each changed value invalidates the target. Alignment, Cursor,
// Down, DropdownMenu, FontData, Hot/Pressed/Disabled image indices, Spacing, Width, Height,
// SkinSection, Tag, ShowHint and OnClick are not copied.
void TacTitleBarItem::AssignTo(TPersistent* dest) const {
  auto* item = dynamic_cast<TacTitleBarItem*>(dest);
  if (item == nullptr) {
    TCollectionItem::AssignTo(dest);
    return;
  }
  item->SetFlag(0, FAutoSize);
  item->SetAlign(FAlign);
  item->SetCaption(FCaption);
  item->SetFlag(1, FEnabled);
  item->SetGlyph(FGlyph.get());
  item->SetIntValue(8, FGroupIndex);
  item->SetHint(FHint);
  item->SetIntValue(1, FImageIndex);
  item->SetName(FName);
  item->SetIntValue(4, FNumGlyphs);
  item->SetStyle(FStyle);
  item->SetFlag(2, FVisible);
  item->OnMouseDown = OnMouseDown;
  item->OnMouseUp = OnMouseUp;
}

bool TacTitleBarItem::Flag(int index) const {
  // Any index other than 0 or 1 reads FVisible.
  return index == 0 ? FAutoSize : index == 1 ? FEnabled : FVisible;
}

void TacTitleBarItem::SetFlag(int index, bool value) {
  // The same index mapping as Flag. Any change re-measures the item through Invalidate(true).
  bool& flag = index == 0 ? FAutoSize : index == 1 ? FEnabled : FVisible;
  if (flag == value) return;
  flag = value;
  Invalidate(true);
}

std::int32_t TacTitleBarItem::IntValue(int index) const {
  // The array is built on each call in the order listed in the header, and index selects from it.
  const std::int32_t values[] = {FDisabledImageIndex, FImageIndex, FHotImageIndex,
                                 FPressedImageIndex,  FNumGlyphs,  FSpacing,
                                 FHeight,             FWidth,      FGroupIndex};
  return values[index];
}

void TacTitleBarItem::SetIntValue(int index, std::int32_t value) {
  std::int32_t* fields[] = {&FDisabledImageIndex, &FImageIndex, &FHotImageIndex,
                            &FPressedImageIndex,  &FNumGlyphs,  &FSpacing,
                            &FHeight,             &FWidth,      &FGroupIndex};
  // The pressed state is cleared even when the value turns out to be unchanged and the function
  // returns just below.
  if (FState == 2) FState = 0;  // a changed item does not stay pressed
  if (*fields[index] == value) return;
  *fields[index] = value;
  Invalidate(true);
}

void TacTitleBarItem::SetAlign(TacItemAlign value) {
  if (FAlign == value) return;
  FAlign = value;
  Invalidate(true);
}

// Passes false: the alignment change repaints the item without measuring it again, unlike
// SetAlign.
void TacTitleBarItem::SetAlignment(TAlignment value) {
  if (FAlignment == value) return;
  FAlignment = value;
  Invalidate(false);
}

void TacTitleBarItem::SetCaption(const String& value) {
  if (FCaption == value) return;
  FCaption = value;
  Invalidate(true);
}

void TacTitleBarItem::SetStyle(TacBtnStyle value) {
  if (FStyle == value) return;
  FStyle = value;
  Invalidate(true);
}

// There is no comparison: the picture is always copied and the item re-measured.
void TacTitleBarItem::SetGlyph(TBitmap* value) {
  FGlyph->Assign(value);
  Invalidate(true);
}

// OnChanged is raised before the repaint is asked for.
void TacTitleBarItem::SetSkinSection(const String& value) {
  if (FSkinSection == value) return;
  FSkinSection = value;
  Changed();
  Invalidate(false);
}

// Example: tabs A, B and C in group 1, with A down. SetDown(true) on B sets A's FDown and FState
// directly, so only B's Invalidate runs and the frame repaints once. SetDown(false) touches only
// this item.
void TacTitleBarItem::SetDown(bool value) {
  if (FDown == value) return;
  FDown = value;
  FState = value ? 2 : 0;
  TsTitleBar* bar = TitleBar();
  // A bsTab item with GroupIndex 0 releases every other item whose GroupIndex is 0, whatever that
  // item's style.
  if (value && bar != nullptr && (FGroupIndex != 0 || FStyle == bsTab)) {
    // The others of the group are released without painting each.
    for (int i = 0; i < bar->Items()->Count(); ++i) {
      TacTitleBarItem* other = bar->Items()->Items(i);
      if (other == this || other->FGroupIndex != FGroupIndex) continue;
      other->FDown = false;
      other->FState = 0;
    }
  }
  Invalidate(false);
}

std::int32_t TacTitleBarItem::State() const { return FDroppedDown || FDown ? 2 : FState; }

// An equal value is ignored. While the drop-down menu is open, any new value is stored as 2.
void TacTitleBarItem::SetState(std::int32_t value) {
  if (value != FState) FState = FDroppedDown ? 2 : value;
}

void TacTitleBarItem::Changed() {
  if (OnChanged) OnChanged(this);
}

// Drops the fade's prepared image and its window, so a later fade builds them from the changed
// item. Nothing happens when there is no Timer.
void TacTitleBarItem::DropFadeImage() {
  if (Timer == nullptr) return;
  Timer->NewBmp.reset();
  Timer->AForm.reset();
}

// While the form loads nothing happens, not even measuring; TsTitleBar::Loaded measures the
// autosized items afterwards. Otherwise the steps are: measure, drop the fade image, then repaint.
// The repaint is skipped while the bar is updating, when there is no handle, or when
// SKINCMD_ISBGPENDING answers nonzero.
void TacTitleBarItem::Invalidate(bool recalcSize) {
  TsTitleBar* bar = TitleBar();
  if (bar == nullptr || TitleFormLoading(bar->Form())) return;
  if (recalcSize && FAutoSize) UpdateSize(false);
  DropFadeImage();
  HWND wnd = FormHandle();
  if (bar->FUpdating || wnd == nullptr) return;
  if (::SendMessageW(wnd, SM_SKINCMD, SkinCommandWParam(SKINCMD_ISBGPENDING), 0) != 0) return;
  RepaintTitleFrame(wnd);
}

// Starts again from the caption font on every call, so a switch turned back on takes effect.
// Setting WndHandle lets later TacFontData setters repaint this form.
void TacTitleBarItem::InitFont() {
  FFontData->WndHandle = FormHandle();
  TFont& used = *FFontData->UsedFont;
  TakeCaptionFont(used, DEFAULT_CHARSET);
  const TFont& own = *FFontData->Font();
  if (!FFontData->UseSysStyle()) used.SetStyle(own.Style());
  if (!FFontData->UseSysFontName()) used.SetName(own.Name());
  TsSkinManager* manager = TsSkinManager::DefaultManager();
  // Without a default manager the item's own font height is used, even when UseSysSize is on.
  if (FFontData->UseSysSize() && manager != nullptr)
    used.SetHeight(manager->ScaleInt(GetCaptionFontHeight(), manager->SysFontScale));
  else
    used.SetHeight(own.Height());
}

// A hidden item keeps its previous sizes. ItemsMargin falls back to 3, the bar's default, when the
// item has no bar.
void TacTitleBarItem::UpdateSize(bool contentOnly) {
  if (!FVisible) return;
  TsTitleBar* bar = TitleBar();
  TacItemMeasure m;
  m.Style = FStyle;
  m.NumGlyphs = FNumGlyphs;
  m.Spacing = FSpacing;
  m.ItemsMargin = bar != nullptr ? bar->ItemsMargin() : 3;
  TCustomImageList* images = bar != nullptr ? bar->Images() : nullptr;
  // Example: with 5 images, ImageIndex 5 is out of range, so no list image is measured.
  if (images != nullptr && FImageIndex >= 0 && FImageIndex < images->Count())
    m.ListImage = TSize{images->Width(), images->Height()};
  if (!FGlyph->Empty()) m.Glyph = {FGlyph->Width(), FGlyph->Height()};
  bool fontReady = false;
  if (!FCaption.empty()) {
    InitFont();
    fontReady = true;
    m.Caption = TitleTextExtent(*FFontData->UsedFont, FCaption);
  }
  if ((FStyle == bsButton || FStyle == bsMenu) && FDropdownMenu != nullptr) {
    if (!fontReady) InitFont();
    // The arrow font copies UsedFont, so it follows its height; only the name and charset change,
    // and only the width is used.
    TFont arrow;
    arrow.Assign(FFontData->UsedFont.get());
    arrow.SetName(TitleArrowFont);
    arrow.SetCharset(DEFAULT_CHARSET);
    m.DropdownArrow = TitleTextExtent(arrow, TitleArrowText).cx;
  }
  const TacItemSize size = MeasureTitleItem(m);
  FContentSize = size.Content;
  // With contentOnly, or for a bsSpacing item, only FContentSize changes and Width and Height stay
  // as they were set.
  if (contentOnly || FStyle == bsSpacing) return;
  FWidth = size.Outer.cx;
  FHeight = size.Outer.cy;
}

// Scales the stored Font's height, not UsedFont's. For an autosized item, Width and Height from
// the scaling are then replaced by a fresh measurement.
void TacTitleBarItem::ScaleItem(std::int32_t newValue, std::int32_t oldValue) {
  TFont& font = *FFontData->Font();
  const TacItemScale s =
      ScaleTitleItem({font.Height(), FSpacing, FWidth, FHeight}, FAutoSize, newValue, oldValue);
  font.SetHeight(s.FontHeight);
  FSpacing = s.Spacing;
  FWidth = s.Width;
  FHeight = s.Height;
  if (FAutoSize) UpdateSize(false);
}

// Pressed is cleared before OnClick, so the handler sees the item released.
void TacTitleBarItem::DoClick() {
  Pressed = false;
  if (OnClick) OnClick(this);
}

// A second press before release is ignored, as is any press on a disabled item. OnMouseDown runs
// before the style-specific handling.
void TacTitleBarItem::DoMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (Pressed || !FEnabled) return;
  Pressed = true;
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
  TsTitleBar* bar = TitleBar();
  // A tab clicks on the press. An already-down tab does nothing more, and Pressed stays set until
  // the release.
  if (FStyle == bsTab) {
    if (FDown) return;
    DoClick();
    if (FGroupIndex < 0) {
      // Outside any group: down without releasing anything.
      FDown = true;
      FState = 2;
      Invalidate(false);
      return;
    }
    // With FUpdating set, each other tab's SetDown(false) stops in Invalidate before repainting.
    // SetDown(true) then repaints once and also releases hidden tabs of the group.
    if (bar != nullptr) {
      bar->FUpdating = true;
      for (int i = 0; i < bar->Items()->Count(); ++i) {
        TacTitleBarItem* other = bar->Items()->Items(i);
        if (other != this && other->FVisible && other->FDown && other->FGroupIndex == FGroupIndex)
          other->SetDown(false);
      }
      bar->FUpdating = false;
    }
    SetDown(true);
    return;
  }
  // A menu with no items opens nothing. The click then comes on release from DoMouseUp.
  if ((FStyle == bsButton || FStyle == bsMenu) && FDropdownMenu != nullptr &&
      FDropdownMenu->Items()->Count() > 0)
    DropDown();
}

// The menu opens below the item; a press on the item that closes it only closes it.
void TacTitleBarItem::DropDown() {
  // Set only when the previous DropDown left the cursor on the item. This press is swallowed and
  // the guard cleared.
  if (TitleDropdownGuard) {
    TitleDropdownGuard = false;
    return;
  }
  TsTitleBar* bar = TitleBar();
  HWND form = FormHandle();
  if (bar == nullptr || form == nullptr) return;
  HWND host = form;
  auto* provider = reinterpret_cast<TacProviderBase*>(
      ::SendMessageW(form, SM_SKINCMD, SkinCommandWParam(SKINCMD_GETPROVIDER), 0));
  // When the provider has a border form with a handle, its window rectangle is used in place of
  // the form's.
  if (provider != nullptr && provider->BorderForm != nullptr &&
      provider->BorderForm->AForm != nullptr && provider->BorderForm->AForm->HandleAllocated())
    host = provider->BorderForm->AForm->Handle();
  RECT wr{};
  ::GetWindowRect(host, &wr);
  // The guard is left set after Popup only on the path where the cursor is over the item. The
  // other path clears it at the end.
  TitleDropdownGuard = true;
  TPoint origin{wr.left, wr.top};
  // Example: with the host at (100, 50) and Rect (10, 2, 32, 20), the menu opens at (110, 70).
  // ExtForm's top-left replaces the host's when ExtForm has a handle.
  if (ExtForm != nullptr && ExtForm->HandleAllocated()) {
    RECT er{};
    ::GetWindowRect(ExtForm->Handle(), &er);
    origin = {er.left, er.top};
  }
  FDropdownMenu->SetWindowHandle(form);
  FDroppedDown = true;
  // Any running fade is destroyed before the pressed look is painted.
  delete Timer;
  Timer = nullptr;
  Invalidate(false);
  FDropdownMenu->Popup(Rect.Left + origin.X, Rect.Bottom + origin.Y);
  FDroppedDown = false;
  Pressed = false;
  POINT mouse{};
  ::GetCursorPos(&mouse);
  // Screen-space hit test against Rect offset by the host's top-left, wr, even when the menu was
  // placed from ExtForm.
  const bool onItem = mouse.x >= Rect.Left + wr.left && mouse.x < Rect.Right + wr.left &&
                      mouse.y >= Rect.Top + wr.top && mouse.y < Rect.Bottom + wr.top;
  if (onItem) {
    // The press that closed the menu comes next: it must not open it again.
    FState = 1;
    Invalidate(false);
    return;
  }
  // With the cursor off the item, it returns to normal, the menu is unbound from the form, and the
  // item clicks.
  FState = 0;
  Invalidate(false);
  FDropdownMenu->SetWindowHandle(nullptr);
  DoClick();
  TitleDropdownGuard = false;
}

// OnMouseUp fires for every button while the item is enabled. A right-button release stops there
// and leaves Pressed and FState as they are. Tabs do not click on release, since they clicked on
// the press.
void TacTitleBarItem::DoMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (!FEnabled) return;
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
  if (button == mbRight) return;
  if (Pressed && FStyle != bsTab) DoClick();
  Pressed = false;
  FState = 1;
}

// The number indices follow IntValue's order, and each default matches its field initializer.
// GroupIndex, index 8, is not among them.
void TacTitleBarItem::Published(TPublished<TacTitleBarItem>& p) {
  using I = TacTitleBarItem;
  const auto flag = [&p](const char16_t* name, int index) {
    p.Property(
         name, [index](const I& item) { return item.Flag(index); },
         [index](I& item, bool v) { item.SetFlag(index, v); })
        .Default(true);
  };
  const auto number = [&p](const char16_t* name, int index, std::int32_t def) {
    p.Property(
         name, [index](const I& item) { return item.IntValue(index); },
         [index](I& item, std::int32_t v) { item.SetIntValue(index, v); })
        .Default(def);
  };
  p.Property(u"Align", &I::Align, &I::SetAlign).Default(tbaLeft);
  p.Property(u"Alignment", &I::Alignment, &I::SetAlignment).Default(taLeftJustify);
  flag(u"AutoSize", 0);
  p.Property(u"Caption", &I::Caption, &I::SetCaption);
  p.Property(u"Cursor", &I::Cursor, &I::SetCursor).Default(crDefault);
  number(u"DisabledImageIndex", 0, -1);
  p.Property(u"Down", &I::Down, &I::SetDown).Default(false);
  p.Property(u"DropdownMenu", &I::DropdownMenu, &I::SetDropdownMenu);
  flag(u"Enabled", 1);
  // Assigning FontData does nothing: the owned object stays and is changed through its own
  // properties.
  p.Property(u"FontData", &I::FontData, [](I&, TacFontData*) {});
  p.Property(u"Glyph", &I::Glyph, &I::SetGlyph);
  number(u"Height", 6, 18);
  p.Property(u"Hint", &I::Hint, &I::SetHint);
  number(u"HotImageIndex", 2, -1);
  number(u"ImageIndex", 1, -1);
  p.Property(u"Name", &I::Name, &I::SetName);
  number(u"NumGlyphs", 4, 1);
  number(u"PressedImageIndex", 3, -1);
  p.Property(u"ShowHint", &I::ShowHint, &I::SetShowHint).Default(false);
  p.Property(u"SkinSection", &I::SkinSection, &I::SetSkinSection);
  number(u"Spacing", 5, 4);
  p.Property(u"Style", &I::Style, &I::SetStyle).Default(bsButton);
  p.Property(u"Tag", &I::Tag, &I::SetTag).Default(0);
  flag(u"Visible", 2);
  number(u"Width", 7, 22);
  p.Property(u"OnClick", &I::OnClick);
  p.Property(u"OnDrawItem", &I::OnDrawItem);
  p.Property(u"OnMouseDown", &I::OnMouseDown);
  p.Property(u"OnMouseEnter", &I::OnMouseEnter);
  p.Property(u"OnMouseLeave", &I::OnMouseLeave);
  p.Property(u"OnMouseUp", &I::OnMouseUp);
}

// TacTitleItems

TacTitleItems::TacTitleItems(TsTitleBar* owner)
    : TCollection(TacTitleBarItem::StaticClass(), owner), FOwner(owner) {}

// The items going now must not ask a bar that is going too.
TacTitleItems::~TacTitleItems() {
  // Clearing FOwner first makes each item's TitleBar() return null, so Invalidate returns at once
  // during Clear.
  FOwner = nullptr;
  Clear();
}

// Animations are stopped only when the form has a handle and its provider is a TsSkinProvider with
// biClicked set.
TacTitleBarItem* TacTitleItems::Insert(int index) {
  TCustomForm* form = FOwner != nullptr ? FOwner->Form() : nullptr;
  if (form != nullptr && form->HandleAllocated()) {
    auto* provider = dynamic_cast<TsSkinProvider*>(reinterpret_cast<TacProviderBase*>(
        ::SendMessageW(form->Handle(), SM_SKINCMD, SkinCommandWParam(SKINCMD_GETPROVIDER), 0)));
    if (provider != nullptr && provider->biClicked) provider->KillAnimations();
  }
  return static_cast<TacTitleBarItem*>(TCollection::Insert(index));
}

// TsTitleBar

TsTitleBar::TsTitleBar(TComponent* owner) : TComponent(owner) {
  // Any owner that is not a form raises EAbort before anything is created.
  FForm = dynamic_cast<TCustomForm*>(owner);
  if (FForm == nullptr) throw EAbort(u"TsTitleBar component may be used with forms only!");
  FItems = std::make_unique<TacTitleItems>(this);
  FDefaultMenuBtn = LoadDefaultMenuBtn();
  // The form's provider heard of this component before it was a title bar.
  for (int i = 0; i < FForm->ComponentCount(); ++i)
    if (auto* provider = dynamic_cast<TsSkinProvider*>(FForm->Components(i));
        provider != nullptr && provider->FTitleBar == nullptr)
      provider->FTitleBar = this;
}

TsTitleBar::~TsTitleBar() {
  // The items go before the default menu button bitmap.
  FItems.reset();
  FDefaultMenuBtn.reset();
}

// UpdateSize itself skips hidden items, so only visible autosized items change.
void TsTitleBar::UpdateAutoSized() {
  for (int i = 0; i < FItems->Count(); ++i)
    if (TacTitleBarItem* item = FItems->Items(i); item->AutoSize()) item->UpdateSize(false);
}

void TsTitleBar::Loaded() {
  TComponent::Loaded();
  // Items skipped measuring while the form loaded, so every autosized item is measured here once
  // loading ends.
  UpdateAutoSized();
}

// The previous list is unhooked first, so its changes and its freeing no longer reach this bar.
// Reassigning the same list unhooks and hooks it again. Then the bar measures, lays out and
// repaints.
void TsTitleBar::SetImages(TCustomImageList* value) {
  if (FImages != nullptr) {
    FImages->UnRegisterChanges(&FImageChangeLink);
    FImages->RemoveFreeNotification(this);
  }
  FImages = value;
  FImageChangeLink.OnChange = TNotifyEvent(this, &TsTitleBar::ImageListChange);
  if (FImages != nullptr) {
    FImages->RegisterChanges(&FImageChangeLink);
    FImages->FreeNotification(this);
  }
  UpdateAutoSized();
  CalcSizes();
  Invalidate();
}

void TsTitleBar::ImageListChange(TObject*) {
  UpdateAutoSized();
  Invalidate();
}

void TsTitleBar::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // FItems is null once the destructor has reset it, so late notifications stop here.
  if (operation != opRemove || FItems == nullptr) return;
  // The list that is going is only forgotten, without unregistering the change link.
  if (component == FImages) FImages = nullptr;
  // A removed popup menu is taken off every item that uses it as DropdownMenu.
  if (dynamic_cast<TPopupMenu*>(component) == nullptr) return;
  for (int i = 0; i < FItems->Count(); ++i)
    if (FItems->Items(i)->DropdownMenu() == component) FItems->Items(i)->SetDropdownMenu(nullptr);
}

void TsTitleBar::Invalidate() {
  if (TitleFormLoading(FForm) || !FForm->HandleAllocated()) return;
  RepaintTitleFrame(FForm->Handle());
}

void TsTitleBar::SetShowCaption(bool value) {
  if (FShowCaption == value) return;
  FShowCaption = value;
  Invalidate();
}

void TsTitleBar::CalcSizes() {
  // A snapshot of each item is laid out in FBarRect with the provider-set FFullRight and
  // FBarVCenter, plus FRightSpacing.
  std::vector<TacBarItem> bar;
  for (int i = 0; i < FItems->Count(); ++i) {
    const TacTitleBarItem& item = *FItems->Items(i);
    bar.push_back({item.Visible(), item.Align(), item.Style(), item.Width(), item.Height()});
  }
  const TacBarLayout l = LayoutTitleBar(bar, FBarRect, FFullRight, FBarVCenter, FRightSpacing);
  FLeftWidth = l.LeftWidth;
  FRightWidth = l.RightWidth;
  FCenterWidth = l.CenterWidth;
  FCenterWidthS = l.CenterWidthS;
  // Only items the layout gives a rectangle get a new Rect; the others keep their previous one.
  for (int i = 0; i < FItems->Count(); ++i)
    if (const auto& r = l.Rects[static_cast<std::size_t>(i)]) FItems->Items(i)->Rect = *r;
}

// Each item scales from OldScaleValue, which starts at 100, to newValue. Example: 100 then 150
// then 200 passes (150, 100) and then (200, 150).
void TsTitleBar::UpdateScale(std::int32_t newValue) {
  for (int i = 0; i < FItems->Count(); ++i) FItems->Items(i)->ScaleItem(newValue, OldScaleValue);
  CalcSizes();
  OldScaleValue = newValue;
}

void TsTitleBar::Published(TPublished<TsTitleBar>& p) {
  using B = TsTitleBar;
  p.Property(u"Images", &B::Images, &B::SetImages);
  p.Property(u"Items", &B::Items, &B::SetItems);
  p.Property(u"ItemsMargin", &B::ItemsMargin, &B::SetItemsMargin).Default(3);
  p.Property(u"ItemsSpacing", &B::ItemsSpacing, &B::SetItemsSpacing).Default(0);
  p.Property(u"RightSpacing", &B::RightSpacing, &B::SetRightSpacing).Default(0);
  p.Property(u"ShowCaption", &B::ShowCaption, &B::SetShowCaption);
}

void PaintStretchedNineSlice(TBitmap& dst, TBitmap& src, const TRect& d, const TRect& m,
                             const TRect& s) {
  // Both bitmaps take fuchsia as their transparent colour, the key pixels that CopyRectSkipKey
  // leaves out of the corners.
  dst.SetTransparentColor(clFuchsia);
  src.SetTransparentColor(clFuchsia);
  HDC to = dst.Canvas()->Handle();
  HDC from = src.Canvas()->Handle();
  ::SetStretchBltMode(to, COLORONCOLOR);
  ::GdiFlush();
  const TPixelView dv = PixelViewOf(dst);
  const TPixelView sv = PixelViewOf(src);
  // Corners as they are, without their key pixels (right and bottom inclusive).
  const auto corner = [&](std::int32_t dx, std::int32_t dy, std::int32_t sx, std::int32_t sy,
                          std::int32_t w, std::int32_t h) {
    // The rectangle is inclusive: w = 10 from sx covers sx to sx + 9.
    if (w > 0 && h > 0) CopyRectSkipKey(dv, sv, dx, {sx, sy, sx + w - 1, sy + h - 1}, dy);
  };
  corner(d.Left, d.Top, s.Left, s.Top, m.Left, m.Top);
  corner(d.Right - m.Right, d.Top, s.Right - m.Right, s.Top, m.Right, m.Top);
  corner(d.Left, d.Bottom - m.Bottom, s.Left, s.Bottom - m.Bottom, m.Left, m.Bottom);
  corner(d.Right - m.Right, d.Bottom - m.Bottom, s.Right - m.Right, s.Bottom - m.Bottom, m.Right,
         m.Bottom);
  // The middle parts' sizes. Example: a source 30 wide with 10-pixel side corners gives sw = 10; a
  // destination 100 wide gives dw = 80, so 10 source columns stretch to 80.
  const std::int32_t sw = s.Right - s.Left - m.Left - m.Right;
  const std::int32_t sh = s.Bottom - s.Top - m.Top - m.Bottom;
  const std::int32_t dw = d.Right - d.Left - m.Left - m.Right;
  const std::int32_t dh = d.Bottom - d.Top - m.Top - m.Bottom;
  const auto stretch = [&](std::int32_t dx, std::int32_t dy, std::int32_t w, std::int32_t h,
                           std::int32_t sx, std::int32_t sy, std::int32_t sw2, std::int32_t sh2) {
    ::StretchBlt(to, dx, dy, w, h, from, sx, sy, sw2, sh2, SRCCOPY);
  };
  // The side edges are drawn only when the source has a middle height, and the top and bottom
  // edges only when it has a middle width. The centre is always stretched.
  if (sh > 0) {
    stretch(d.Left, d.Top + m.Top, m.Left, dh, s.Left, s.Top + m.Top, m.Left, sh);
    stretch(d.Right - m.Right, d.Top + m.Top, m.Right, dh, s.Right - m.Right, s.Top + m.Top,
            m.Right, sh);
  }
  if (sw > 0) {
    stretch(d.Left + m.Left, d.Top, dw, m.Top, s.Left + m.Left, s.Top, sw, m.Top);
    stretch(d.Left + m.Left, d.Bottom - m.Bottom, dw, m.Bottom, s.Left + m.Left,
            s.Bottom - m.Bottom, sw, m.Bottom);
  }
  stretch(d.Left + m.Left, d.Top + m.Top, dw, dh, s.Left + m.Left, s.Top + m.Top, sw, sh);
  ::GdiFlush();
}

// Registers TsTitleBar's class; StopTitleBarUnit unregisters it.
void StartTitleBarUnit() { RegisterClasses({TsTitleBar::StaticClass()}); }

void StopTitleBarUnit() { UnRegisterClass(TsTitleBar::StaticClass()); }
