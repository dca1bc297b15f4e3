// The title bar on a skinned form: items measured with the real fonts, tab groups, drop-down
// menus, the section each item is painted with, and the looks painted into the window image.
#include "ui/imagelist.h"
#include "ui/win32.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/filer.h"
#include "base/streams.h"
#include "skin/engine/commondata.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/pixelops.h"
#include "skin/windows/titlebar_win.h"
#include "skinnedform_fixture.h"
#include "ui/gdi_handles.h"
#include "ui/menus.h"

namespace {

// Returns the pixel width of the text in the given font, read from a screen device context, so the
// expected sizes below follow this machine's font metrics. The char16_t text is passed as LPCWSTR
// because both are 16-bit units on Windows.
std::int32_t TitleFontWidth(TFont& font, const char16_t* text) {
  TScreenDC dc;
  TSelectGuard select(dc.Get(), font.Handle());
  SIZE size{};
  ::GetTextExtentPoint32W(dc.Get(), reinterpret_cast<LPCWSTR>(text),
                          static_cast<int>(std::char_traits<char16_t>::length(text)), &size);
  return size.cx;
}

// Builds a 24-bit bitmap of the given size filled with one colour. Tests use it as a glyph, a
// glyph strip or an image-list picture, where only its size and colour matter.
std::unique_ptr<TBitmap> TitleGlyph(std::int32_t w, std::int32_t h, TColor color) {
  auto glyph = std::make_unique<TBitmap>();
  glyph->SetPixelFormat(pf24bit);
  glyph->SetSize(w, h);
  glyph->Canvas()->Brush()->SetColor(color);
  glyph->Canvas()->FillRect({0, 0, w, h});
  return glyph;
}

// GdiFlush makes pending GDI drawing reach the bitmap before it is read. The 0xFFFFFF mask drops
// the top byte, so comparisons cover colour only.
std::uint32_t TitlePixel(TBitmap& bmp, std::int32_t x, std::int32_t y) {
  ::GdiFlush();
  return PixelViewOf(bmp).Pixel(x, y) & 0xFFFFFF;
}

// The Counter skin as a skin without a menu-button section.
void TitleSkinWithoutMenuButtons(TsSkinManager& manager) {
  // The section is renamed rather than removed, and the indexes are reset. The assertion then
  // checks that the name no longer resolves, so the tests see a skin with no TB_MENUBTN section.
  const std::int32_t menu = manager.GetSkinIndex(u"TB_MENUBTN");
  if (menu >= 0) manager.gd[static_cast<std::size_t>(menu)].ClassName = u"NOT A MENU BUTTON";
  manager.ResetIndexes();
  ASSERT_LT(manager.GetSkinIndex(u"TB_MENUBTN"), 0);
}

class TitleBarTest : public SkinnedFormTest {
 protected:
  void SetUp() override {
    SkinnedFormTest::SetUp();
    bar = new TsTitleBar(form.get());
  }
  TacTitleBarItem* AddItem(TacBtnStyle style, const char16_t* caption = u"") {
    TacTitleBarItem* item = bar->Items()->Add();
    item->SetStyle(style);
    item->SetCaption(caption);
    return item;
  }
  // The form framed with its items laid out and painted into the cache.
  void Frame() {
    provider->UpdateTitleBar();
    provider->FCommonData->BGChanged = true;
    provider->PaintAll();
  }
  TsTitleBar* bar = nullptr;
};

}  // namespace

// A title bar whose owner is not a form throws EAbort with this message from its constructor. The
// owner is then left with no components, so nothing half-made stays behind.
TEST(TitleBarOwner, AnythingButAFormIsRefusedSilently) {
  TComponent owner(nullptr);
  try {
    TsTitleBar bar(&owner);
    FAIL() << "a title bar took a plain component";
  } catch (const EAbort& e) {
    EXPECT_EQ(e.Message(), u"TsTitleBar component may be used with forms only!");
  }
  EXPECT_EQ(owner.ComponentCount(), 0);
}

// Worked sizes: a 48 x 16 strip of 3 glyphs gives 16 x 16. A button is glyph 20, spacing 4,
// caption, 1, then the Marlett "u" arrow, plus a margin of 3 per side. A menu button puts 4 before
// the arrow and adds 4 more per side.
TEST_F(TitleBarTest, ItemsAreMeasuredFromGlyphCaptionAndTheMarlettArrow) {
  EXPECT_EQ(provider->TitleBar(), bar) << "the provider hears of the bar";
  TacTitleBarItem* strip = AddItem(bsButton);
  auto glyphs = TitleGlyph(48, 16, clRed);
  strip->SetIntValue(4, 3);  // NumGlyphs
  strip->SetGlyph(glyphs.get());
  EXPECT_EQ(strip->ContentSize(), (TSize{16, 16}));

  TPopupMenu menu(form.get());
  auto glyph = TitleGlyph(20, 16, clBlue);
  const auto dropping = [&](TacBtnStyle style) {
    TacTitleBarItem* item = AddItem(style, u"Lists");
    item->SetGlyph(glyph.get());
    item->SetDropdownMenu(&menu);
    item->UpdateSize(false);
    return item;
  };
  TacTitleBarItem* button = dropping(bsButton);
  TacTitleBarItem* menuButton = dropping(bsMenu);
  TFont& used = *button->FontData()->UsedFont;
  TFont marlett;
  marlett.Assign(&used);
  marlett.SetName(u"Marlett");
  const std::int32_t caption = TitleFontWidth(used, u"Lists");
  const std::int32_t arrow = TitleFontWidth(marlett, u"u");
  // Example: a caption of 25 and an arrow of 12 give 20+4+25+1+12 = 62 and a width of 68. For the
  // menu button they give 65 and 65+14 = 79.
  EXPECT_EQ(button->ContentSize().cx, 20 + 4 + caption + 1 + arrow);
  EXPECT_EQ(button->Width(), button->ContentSize().cx + 2 * 3);
  EXPECT_EQ(menuButton->ContentSize().cx, 20 + 4 + caption + 4 + arrow);
  EXPECT_EQ(menuButton->Width(), menuButton->ContentSize().cx + 2 * (4 + 3));
  EXPECT_EQ(AddItem(bsInfo, u"")->Width(), 16) << "narrower than 16 becomes 16";

  // The scale: a fixed item grows, an autosized one is measured again in its scaled font.
  TacTitleBarItem* fixed = AddItem(bsSpacing);
  fixed->SetFlag(0, false);  // AutoSize
  fixed->SetIntValue(7, 30);  // Width
  button->FontData()->SetUseSys(3, false);  // its own font size
  button->FontData()->Font()->SetHeight(-12);
  button->UpdateSize(false);
  const std::int32_t before = button->Width();
  // At scale 200 the fixed width goes 30 to 60, the font height -12 to -24, and the spacing 4 to
  // 8. The autosized button is remeasured in the doubled font, so it widens by more than the
  // doubled spacing alone.
  SendSkinCommand(form->Handle(), SKINCMD_SETSCALE, 200);
  EXPECT_EQ(fixed->Width(), 60);
  EXPECT_EQ(button->FontData()->Font()->Height(), -24);
  EXPECT_EQ(button->Spacing(), 8);
  EXPECT_GT(button->Width(), before + 20);
}

// The item takes picture 0 of the bar's image list, so its content size follows that list.
TEST_F(TitleBarTest, AutosizedItemsAreMeasuredAgainWhenTheirImageListChanges) {
  TImageList images(form.get());
  auto picture = TitleGlyph(16, 16, clRed);
  images.Add(picture.get(), nullptr);
  bar->SetImages(&images);
  TacTitleBarItem* item = AddItem(bsButton);
  item->SetIntValue(1, 0);  // ImageIndex
  item->UpdateSize(false);
  ASSERT_EQ(item->ContentSize(), (TSize{16, 16}));
  // A new size empties the list, and its pictures come again at that size.
  images.SetWidth(24);
  // No UpdateSize is called here. The size drops to 0 x 0 only because the list's change reaches
  // the item.
  EXPECT_EQ(item->ContentSize(), (TSize{0, 0}));
  auto wider = TitleGlyph(24, 16, clRed);
  images.Add(wider.get(), nullptr);
  EXPECT_EQ(item->ContentSize(), (TSize{24, 16}));
  {
    TImageList gone(nullptr);
    bar->SetImages(&gone);
  }
  EXPECT_EQ(bar->Images(), nullptr) << "a list that goes first leaves the bar";
  // The earlier list is no longer the bar's. Adding to it must reach neither the bar nor its
  // items; the test only needs this not to fail.
  images.Add(wider.get(), nullptr);  // no longer the bar's: nothing is measured
}

// Value 8 is the tab's group. Tabs a and b share group 1, while -1 puts the third tab in no group.
TEST_F(TitleBarTest, TabsOfAGroupReleaseEachOtherAndTabsOutsideGroupsTouchNone) {
  TacTitleBarItem* a = AddItem(bsTab, u"One");
  TacTitleBarItem* b = AddItem(bsTab, u"Two");
  TacTitleBarItem* loose = AddItem(bsTab, u"Three");
  a->SetIntValue(8, 1);
  b->SetIntValue(8, 1);
  loose->SetIntValue(8, -1);
  struct TabClicks : TObject {
    int N = 0;
    void Click(TObject*) { ++N; }
  } counter;
  b->OnClick = TNotifyEvent(&counter, &TabClicks::Click);
  a->DoMouseDown(mbLeft, {}, 0, 0);
  a->DoMouseUp(mbLeft, {}, 0, 0);
  EXPECT_TRUE(a->Down());
  EXPECT_EQ(a->State(), 2);
  b->DoMouseDown(mbLeft, {}, 0, 0);
  b->DoMouseUp(mbLeft, {}, 0, 0);
  EXPECT_TRUE(b->Down());
  EXPECT_FALSE(a->Down()) << "the group has one tab down";
  EXPECT_EQ(a->State(), 0);
  // Only b has the handler. Its first press clicks once, and pressing it again while down neither
  // clicks nor raises it.
  EXPECT_EQ(counter.N, 1) << "a tab clicks on its press, not again on its release";
  b->DoMouseDown(mbLeft, {}, 0, 0);
  EXPECT_EQ(counter.N, 1) << "a tab that is down stays so";
  b->DoMouseUp(mbLeft, {}, 0, 0);
  loose->DoMouseDown(mbLeft, {}, 0, 0);
  EXPECT_TRUE(loose->Down());
  EXPECT_TRUE(b->Down()) << "a tab outside any group releases nothing";
}

// The popup tracker is overridden, so no real menu loop runs. The lambda records where the menu
// would open and moves the cursor to where the closing click would land.
TEST_F(TitleBarTest, ADropdownOpensBelowTheItemAndThePressThatClosesItDoesNotReopenIt) {
  form->Show();
  TPopupMenu menu(form.get());
  auto entry = std::make_unique<TMenuItem>(nullptr);
  entry->SetCaption(u"Checkbooks");
  menu.Items()->Add(std::move(entry));
  TacTitleBarItem* item = AddItem(bsMenu, u"Lists");
  item->SetDropdownMenu(&menu);
  Frame();
  const TRect r = item->Rect;  // as laid out
  ASSERT_GT(r.Right, r.Left);
  // Item rectangles lie in the window that shows the caption: the border window when there is one.
  RECT wr{};
  const bool bordered = provider->BorderForm != nullptr && provider->BorderForm->AForm != nullptr;
  ::GetWindowRect(bordered ? provider->BorderForm->AForm->Handle() : form->Handle(), &wr);
  const POINT onItem{wr.left + (r.Left + r.Right) / 2, wr.top + (r.Top + r.Bottom) / 2};
  int shown = 0;
  POINT at{};
  bool closeOnItem = true;
  TPopupTrackerOverride tracker([&](HMENU, int x, int y) -> UINT {
    ++shown;
    at = {x, y};
    // The menu is closed by a click on the item itself, or elsewhere.
    ::SetCursorPos(closeOnItem ? onItem.x : 5, closeOnItem ? onItem.y : 5);
    return 0;
  });
  item->DoMouseDown(mbLeft, {}, onItem.x, onItem.y);
  EXPECT_EQ(shown, 1);
  // The menu opens at the item's left and bottom edges, turned into screen coordinates through the
  // rectangle of the window that shows the caption.
  EXPECT_EQ(at.x, wr.left + r.Left);
  EXPECT_EQ(at.y, wr.top + r.Bottom);
  EXPECT_FALSE(item->DroppedDown());
  EXPECT_EQ(item->State(), 1) << "hot and closed";
  item->DoMouseUp(mbLeft, {}, 0, 0);
  // With the cursor left on the item, this press is the one that closed the menu. It must neither
  // reopen it nor leave TitleDropdownGuard set.
  item->DoMouseDown(mbLeft, {}, onItem.x, onItem.y);  // the closing press arrives
  EXPECT_EQ(shown, 1) << "not opened again";
  EXPECT_FALSE(TitleDropdownGuard);
  item->DoMouseUp(mbLeft, {}, 0, 0);
  struct TitleClicks : TObject {
    int N = 0;
    void Click(TObject*) { ++N; }
  } clicks;
  item->OnClick = TNotifyEvent(&clicks, &TitleClicks::Click);
  // The cursor now ends at 5,5, away from the item. Closing there returns the item to normal and
  // fires OnClick once.
  closeOnItem = false;
  item->DoMouseDown(mbLeft, {}, onItem.x, onItem.y);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(item->State(), 0) << "closed elsewhere: normal";
  EXPECT_EQ(clicks.N, 1) << "and clicked";
  EXPECT_FALSE(TitleDropdownGuard);

  // A changed image index while pressed leaves the pressed look.
  TacTitleBarItem* plain = AddItem(bsButton, u"Go");
  plain->SetState(2);
  plain->SetIntValue(1, 0);  // ImageIndex
  EXPECT_EQ(plain->State(), 0);
}

// An unknown section falls back to the style's TB_BTN, and a named section that exists is kept.
// With TB_MENUBTN gone, the menu button gets index -1, as does the info item.
TEST_F(TitleBarTest, ItemsTakeTheirOwnSectionOrTheOneOfTheirStyle) {
  ASSERT_GE(manager->GetSkinIndex(u"TB_BTN"), 0);
  TitleSkinWithoutMenuButtons(*manager);
  TacTitleBarItem* missing = AddItem(bsButton);
  missing->SetSkinSection(u"NO SUCH SECTION");
  TacTitleBarItem* own = AddItem(bsButton);
  own->SetSkinSection(u"BUTTON");
  TacTitleBarItem* menuButton = AddItem(bsMenu);
  TacTitleBarItem* info = AddItem(bsInfo);
  provider->UpdateTitleBar();
  EXPECT_EQ(missing->Data->SkinIndex, manager->GetSkinIndex(u"TB_BTN"));
  EXPECT_EQ(own->Data->SkinIndex, manager->GetSkinIndex(u"BUTTON"));
  EXPECT_EQ(menuButton->Data->SkinIndex, -1);
  EXPECT_EQ(info->Data->SkinIndex, -1);
}

TEST_F(TitleBarTest, ItemsArePaintedIntoTheWindowImage) {
  form->SetCaption(u"Register");
  TitleSkinWithoutMenuButtons(*manager);
  TacTitleBarItem* menuButton = AddItem(bsMenu, u"Lists");
  TacTitleBarItem* tab = AddItem(bsTab, u"Cards");
  TacTitleBarItem* disabled = AddItem(bsButton, u"Print");
  Frame();
  TBitmap& cache = *provider->FCommonData->FCacheBmp;
  const TRect m = menuButton->Rect;
  ASSERT_GT(m.Right, m.Left);
  // The built-in menu button: its dark edge stretched down the left column.
  EXPECT_EQ(TitlePixel(cache, m.Left, m.Top + 6), 0x5F2F07u) << "0x603008 at alpha 255";
  bool white = false;
  for (std::int32_t y = m.Top; y < m.Bottom; ++y)
    for (std::int32_t x = m.Left; x < m.Right; ++x)
      white = white || (TitlePixel(cache, x, y) & 0xE0E0E0) == 0xE0E0E0;
  EXPECT_TRUE(white) << "white text (smoothed at its edges)";

  // A selected tab stands one pixel taller than the others.
  const TRect t = tab->Rect;
  // The pixel at the tab's top middle is compared before and after it goes down. A taller selected
  // tab changes that pixel.
  const std::uint32_t upTop = TitlePixel(cache, (t.Left + t.Right) / 2, t.Top);
  tab->SetDown(true);
  Frame();
  EXPECT_NE(TitlePixel(cache, (t.Left + t.Right) / 2, t.Top), upTop);

  // A disabled item: half of its look over the title.
  const TRect d = disabled->Rect;
  // Each snapshot reframes the form and copies the cache into a separate 32-bit bitmap. The next
  // Frame repaints the cache in place, so the copy is what keeps the earlier look.
  const auto snapshot = [&] {
    Frame();
    auto copy = NewDibBitmap32(cache.Width(), cache.Height());
    ::BitBlt(copy->Canvas()->Handle(), 0, 0, cache.Width(), cache.Height(),
             cache.Canvas()->Handle(), 0, 0, SRCCOPY);
    return copy;
  };
  auto look = snapshot();
  // Three looks are taken of the same area: the item as it is, the title with the item hidden, and
  // the item disabled.
  disabled->SetFlag(2, false);  // Visible
  auto title = snapshot();
  disabled->SetFlag(2, true);
  disabled->SetFlag(1, false);  // Enabled
  auto half = snapshot();
  std::int32_t differing = 0, wrong = 0;
  for (std::int32_t y = d.Top; y < d.Bottom; ++y)
    for (std::int32_t x = d.Left; x < d.Right; ++x) {
      const std::uint32_t l = TitlePixel(*look, x, y), b = TitlePixel(*title, x, y);
      const std::uint32_t h = TitlePixel(*half, x, y);
      // Counting differing pixels makes sure the item really shows over the title. Otherwise the
      // halfway check would pass trivially on identical images.
      differing += l != b ? 1 : 0;
      for (int shift : {0, 8, 16}) {
        const int lc = static_cast<int>((l >> shift) & 0xFF);
        const int bc = static_cast<int>((b >> shift) & 0xFF);
        const int hc = static_cast<int>((h >> shift) & 0xFF);
        // Integer average with a tolerance of 2 per channel. For example, an item at 200 over a
        // title at 100 expects 150 and accepts 148 to 152.
        wrong += std::abs(hc - (lc + bc) / 2) > 2 ? 1 : 0;
      }
    }
  EXPECT_GT(differing, 0) << "the item shows over the title";
  EXPECT_EQ(wrong, 0) << "each channel halfway between the item's look and the title";
}

TEST_F(TitleBarTest, TheBarStandsAtTheTopTheProviderGivesItsCaptionButtons) {
  // A provider that puts its caption buttons lower than the library's own rule.
  class TLoweredButtons : public TsSkinProvider {
   public:
    using TsSkinProvider::TsSkinProvider;
    std::int32_t TitleButtonsTop() override { return Top; }
    std::int32_t Top = 0;
  };
  // The old provider is deleted before a new one takes its place. AfterConstruction is called by
  // hand, and the assertion checks that the new provider found the bar already on the form.
  delete provider;
  auto* lowered = new TLoweredButtons(form.get());
  lowered->AfterConstruction();
  provider = lowered;
  ASSERT_EQ(provider->TitleBar(), bar);
  TacTitleBarItem* menuButton = AddItem(bsMenu, u"Lists");  // a menu button hangs from the bar's top
  Frame();
  const TRect at0 = menuButton->Rect;
  ASSERT_EQ(at0.Top, 0);
  TBitmap& cache = *provider->FCommonData->FCacheBmp;
  auto before = NewDibBitmap32(cache.Width(), cache.Height());
  ::BitBlt(before->Canvas()->Handle(), 0, 0, cache.Width(), cache.Height(), cache.Canvas()->Handle(),
           0, 0, SRCCOPY);
  // Lowering the caption buttons by 3 must move the menu button's rectangle, and its painted look,
  // 3 rows down.
  lowered->Top = 3;
  Frame();
  EXPECT_EQ(menuButton->Rect.Top, 3);
  std::int32_t moved = 0;
  for (std::int32_t y = at0.Top; y < at0.Bottom; ++y)
    for (std::int32_t x = at0.Left; x < at0.Right; ++x)
      moved += TitlePixel(cache, x, y + 3) == TitlePixel(*before, x, y) ? 1 : 0;
  // Every pixel of the old rectangle must reappear 3 rows lower, so the count equals the
  // rectangle's area.
  EXPECT_EQ(moved, (at0.Right - at0.Left) * (at0.Bottom - at0.Top))
      << "the item's look painted 3 pixels lower";
}

TEST_F(TitleBarTest, DiscolouredGlyphsTintOnlyTheNormalLook) {
  TacTitleBarItem* item = AddItem(bsButton);
  item->SetSkinSection(u"BUTTON");
  auto glyph = NewDibBitmap32(12, 12);
  FillRectArgb(PixelViewOf(*glyph), {0, 0, 12, 12}, 0x0000FF, 255);  // red, opaque
  item->SetGlyph(glyph.get());
  const auto glyphMiddle = [&] {
    Frame();
    const TRect& r = item->Rect;
    // The sample point is 3 pixels of item margin, as in the width checks, plus 6, half of the
    // 12-pixel glyph. This lands in the glyph's middle on the item's centre row.
    return TitlePixel(*provider->FCommonData->FCacheBmp, r.Left + 3 + 6, (r.Top + r.Bottom) / 2);
  };
  const std::uint32_t plain = glyphMiddle();
  manager->Effects()->SetEffect(1, true);  // DiscoloredGlyphs
  EXPECT_NE(glyphMiddle(), plain) << "normal: tinted";
  // State 1 is hot. Only the normal state is tinted, so the hot glyph matches the untinted one.
  item->SetState(1);
  EXPECT_EQ(glyphMiddle(), plain) << "hot: as it is";
}

TEST(TitleBarDescription, ABarAndItsItemsTravelInAFormsStoredDescription) {
  TForm written(nullptr);
  written.SetName(u"Bars");
  auto* bar = new TsTitleBar(&written);
  bar->SetName(u"TitleBar1");
  bar->SetShowCaption(true);
  bar->SetRightSpacing(5);
  TPopupMenu* menu = new TPopupMenu(&written);
  menu->SetName(u"Lists");
  TacTitleBarItem* item = bar->Items()->Add();
  item->SetStyle(bsMenu);
  item->SetAlign(tbaRight);
  item->SetCaption(u"Lists");
  item->SetDropdownMenu(menu);
  item->SetHint(u"The printed lists");
  item->FontData()->SetUseSys(2, false);
  item->FontData()->SetGlowSize(3);
  bar->Items()->Add()->SetStyle(bsTab);

  // The form is written as a binary component stream and read back into a new form, checking which
  // bar and item properties survive.
  TMemoryStream binary;
  TWriter(binary).WriteRootComponent(&written);
  // The program registers its menus; this test program does it for the reading.
  const bool registered = GetClass(u"TPopupMenu") == nullptr;
  if (registered) RegisterClass(TPopupMenu::StaticClass());
  TForm read(nullptr);
  binary.SetPosition(0);
  TReader(binary).ReadRootComponent(&read);
  if (registered) UnRegisterClass(TPopupMenu::StaticClass());
  auto* back = dynamic_cast<TsTitleBar*>(read.FindComponent(u"TitleBar1"));
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->ShowCaption());
  EXPECT_EQ(back->RightSpacing(), 5);
  ASSERT_EQ(back->Items()->Count(), 2);
  const TacTitleBarItem* first = back->Items()->Items(0);
  EXPECT_EQ(first->Style(), bsMenu);
  EXPECT_EQ(first->Align(), tbaRight);
  EXPECT_EQ(first->Caption(), u"Lists");
  EXPECT_EQ(first->Hint(), u"The printed lists");
  // The drop-down menu is resolved by name to the read form's own menu, not to the written one.
  EXPECT_EQ(first->DropdownMenu(), read.FindComponent(u"Lists"));
  EXPECT_FALSE(first->FontData()->UseSysGlowing());
  EXPECT_EQ(first->FontData()->GlowSize(), 3);
  EXPECT_EQ(back->Items()->Items(1)->Style(), bsTab);
}

TEST_F(TitleBarTest, ProviderAndBarMayGoInEitherOrder) {
  TacTitleBarItem* item = AddItem(bsButton, u"Go");
  provider->UpdateTitleBar();
  EXPECT_TRUE(static_cast<bool>(item->OnInternalDraw));
  // Deleting the provider must unhook the items' internal draw handler, so the bar's items hold no
  // link to a freed provider.
  delete provider;  // the bar stays: its items no longer draw through the provider
  provider = nullptr;
  EXPECT_FALSE(static_cast<bool>(item->OnInternalDraw));

  provider = new TsSkinProvider(form.get());
  provider->AfterConstruction();
  EXPECT_EQ(provider->TitleBar(), bar) << "a bar made before the provider is found";
  // Deleting the bar must clear the provider's reference to it.
  delete bar;
  bar = nullptr;
  EXPECT_EQ(provider->TitleBar(), nullptr) << "a freed bar is let go";
}
