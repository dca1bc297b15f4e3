// A skinned form's menus under the "Counter" skin with its menu sections made flat: the menu bar
// prepared once, the menu line painted into the provider's cache with the items at the places
// the system gives them, and the menu messages of the skinned window procedure.
#include "ui/win32.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/files.h"
#include "base/numbers.h"
#include "skin/engine/commondata.h"
#include "skin/engine/skinmanager.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/windows/skinmenus_win.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/menus.h"
#include "counterskin_win.h"

namespace {

// Prepares a shown form with a three-item main menu and a provider, with the menu-line and
// menu-item sections flattened to single colours and the item section's second state given its own
// colour, so menu painting can be checked pixel by pixel. The tests cover InitMenuLine and
// InitMenuItems putting owner-draw and handlers on and taking them off, and
// SetSkinnedPopups(false) leaving the bar alone. They also cover PaintMenuLine drawing the items
// where GetMenuItemRect puts them, the bar rebuilt on WM_SYSCOLORCHANGE, and WM_CONTEXTMENU
// hooking the form's popup. PaintLine replaces the cache, and titleBottom holds a value only after
// it has run.
constexpr TColor FormLineColor = 0x207020;
constexpr TColor FormItemColor = 0xD0D0F0;
constexpr TColor FormHotItemColor = 0x3060C0;

// The skin directory comes from the VELMORA_TEST_SKINS macro, expanded to a full path.
String CounterSkinsForMenus() {
  return ExpandFileName(AsciiToString(std::string(VELMORA_TEST_SKINS)));
}

class SkinnedFormMenus : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = std::make_unique<TsSkinManager>(nullptr);
    manager->SetSkinDirectory(CounterSkinsForMenus());
    manager->SetSkinName(u"Counter");
    ASSERT_TRUE(manager->CommonSkinData.Active);
    // Both menu sections must exist in Counter; otherwise the flattening and the gd index below
    // would address no section.
    ASSERT_TRUE(manager->IsValidSkinIndex(manager->ConstData.Sections[ssMenuLine]));
    ASSERT_TRUE(manager->IsValidSkinIndex(manager->ConstData.Sections[ssMenuItem]));
    FlattenSkinSection(*manager, ssMenuLine, FormLineColor);
    FlattenSkinSection(*manager, ssMenuItem, FormItemColor);
    // Props[1] is the item section's second state, which the hot-item check reads; a colour of its
    // own separates hot painting from normal painting.
    manager->gd[static_cast<std::size_t>(manager->ConstData.Sections[ssMenuItem])].Props[1].Color =
        FormHotItemColor;
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(40, 40, 400, 200);
    // The menu is owned by the form, and the items pass to the menu through the unique_ptrs given
    // to Add.
    menu = new TMainMenu(form.get());
    for (const char16_t* caption : {u"File", u"Edit", u"Help"}) {
      auto item = std::make_unique<TMenuItem>(nullptr);
      item->SetCaption(caption);
      menu->Items()->Add(std::move(item));
    }
    form->SetMenu(menu);
    provider = new TsSkinProvider(form.get());
    provider->AfterConstruction();
    form->Show();
  }
  void TearDown() override {
    form.reset();
    manager.reset();
  }

  TsSkinableMenus* menus() { return static_cast<TsSkinableMenus*>(manager->SkinableMenus()); }
  bool HasLineHandlers(TMenuItem* item) {
    // Event equality compares both the object and the method, so this holds only when the handlers
    // of this skinable-menus object are installed.
    return item->OnMeasureItem == TMenuMeasureItemEvent(menus(), &TsSkinableMenus::sMeasureLineItem) &&
           item->OnAdvancedDrawItem ==
               TAdvancedMenuDrawItemEvent(menus(), &TsSkinableMenus::sAdvancedDrawLineItem);
  }
  // The provider's cache as the whole-window paint makes it, with the menu line painted.
  TBitmap& PaintLine() {
    // Replaces the cache with an empty 32-bit bitmap the size of the window, so a reference from
    // an earlier call no longer refers to a live bitmap. The title bottom is item 0's top in
    // window coordinates, so the line is drawn on the row where the system put the bar.
    RECT window{}, item0{};
    ::GetWindowRect(form->Handle(), &window);
    ::GetMenuItemRect(form->Handle(), ::GetMenu(form->Handle()), 0, &item0);
    auto& cache = provider->FCommonData->FCacheBmp;
    cache = std::make_unique<TBitmap>();
    cache->SetPixelFormat(pf32bit);
    cache->SetSize(window.right - window.left, window.bottom - window.top);
    TacMenuLinePlace place;
    place.Width = cache->Width();
    place.TitleBottom = item0.top - window.top;
    titleBottom = place.TitleBottom;
    provider->PaintMenuLine(place);
    return *cache;
  }
  // An item's rectangle in the window, shrunk to its bottom-right corner away from the text.
  TPoint ItemCorner(UINT position) {
    RECT window{}, r{};
    ::GetWindowRect(form->Handle(), &window);
    EXPECT_TRUE(::GetMenuItemRect(form->Handle(), ::GetMenu(form->Handle()), position, &r));
    // Two pixels in from the right and bottom lands on the item's background, away from the
    // caption: an item ending at screen x 160 in a window at x 40 is read at x 118.
    return {r.right - window.left - 2, r.bottom - window.top - 2};
  }

  std::unique_ptr<TsSkinManager> manager;
  std::unique_ptr<TForm> form;
  TMainMenu* menu = nullptr;
  TsSkinProvider* provider = nullptr;
  std::int32_t titleBottom = 0;
};

TEST_F(SkinnedFormMenus, TheMenuBarIsPreparedOnceAndOnlyWhenTheFrameIsDrawn) {
  // With the flag cleared InitMenuLine prepares the bar again: it sets the flag, makes the menu
  // owner-drawn and gives each top item the line handlers.
  provider->MenusInitialized = false;
  provider->InitMenuLine();
  EXPECT_TRUE(provider->MenusInitialized);
  EXPECT_TRUE(menu->OwnerDraw());
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(HasLineHandlers(menu->Items()->Items(i)));

  // Hooking the form's menus puts the pop-up handlers on the sub-items only.
  auto sub = std::make_unique<TMenuItem>(nullptr);
  TMenuItem* open = sub.get();
  menu->Items()->Items(0)->Add(std::move(sub));
  // Passing true hooks every level, keeping the line handlers on the top item and putting pop-up
  // handlers on the sub-item; passing false takes both off and turns owner-draw off.
  provider->InitMenuItems(true);
  EXPECT_TRUE(HasLineHandlers(menu->Items()->Items(0)));
  EXPECT_TRUE(open->OnMeasureItem == TMenuMeasureItemEvent(menus(), &TsSkinableMenus::sMeasureItem));
  provider->InitMenuItems(false);
  EXPECT_FALSE(static_cast<bool>(open->OnMeasureItem));
  EXPECT_FALSE(static_cast<bool>(menu->Items()->Items(0)->OnMeasureItem));
  EXPECT_FALSE(menu->OwnerDraw());

  provider->MenusInitialized = false;
  provider->SetBoolOption(1, false);  // DrawNonClientArea
  // With the frame not drawn, InitMenuLine does nothing and leaves the flag false.
  provider->InitMenuLine();
  EXPECT_FALSE(provider->MenusInitialized);
}

TEST_F(SkinnedFormMenus, WithoutSkinnedPopupsTheMenuBarIsLeftAlone) {
  // The shown form's paint has hooked the bar: take it back first.
  menus()->InitMenuLine(menu, false);
  manager->SetSkinnedPopups(false);
  menus()->InitMenuLine(menu, true);
  EXPECT_FALSE(menu->OwnerDraw());
  EXPECT_FALSE(static_cast<bool>(menu->Items()->Items(0)->OnMeasureItem));
}

TEST_F(SkinnedFormMenus, TheMenuLineIsPaintedWithTheItemsWhereTheSystemPutsThem) {
  TBitmap& cache = PaintLine();
  ASSERT_NE(provider->MenuLineBmp, nullptr);
  EXPECT_EQ(provider->MenuLineBmp->Height(), ::GetSystemMetrics(SM_CYMENU) - 1 + 1);
  EXPECT_EQ(provider->MenuLineBmp->Width(), cache.Width());
  TCanvas* c = cache.Canvas();
  // This point, 12 pixels left of the right edge and 3 below the title, lies past the last item,
  // where only the line colour can appear.
  EXPECT_EQ(c->Pixels(cache.Width() - 12, titleBottom + 3), FormLineColor);
  for (UINT i = 0; i < 3; ++i) {
    const TPoint corner = ItemCorner(i);
    EXPECT_EQ(c->Pixels(corner.X, corner.Y), FormItemColor) << i;
  }

  // A hot item takes the item section's second state.
  RECT window{}, r{};
  ::GetWindowRect(form->Handle(), &window);
  ::GetMenuItemRect(form->Handle(), ::GetMenu(form->Handle()), 2, &r);
  // The provider is set on the shared menus object for this one call only and cleared again
  // afterwards.
  menus()->MenuProvider = provider;
  menus()->sAdvancedDrawLineItem(
      menu->Items()->Items(2), c,
      TRect{r.left - window.left, r.top - window.top, r.right - window.left, r.bottom - window.top},
      TOwnerDrawState{odHotLight});
  menus()->MenuProvider = nullptr;
  const TPoint third = ItemCorner(2);
  EXPECT_EQ(c->Pixels(third.X, third.Y), FormHotItemColor);

  // A hidden item leaves no gap: the next one is painted in its place.
  menu->Items()->Items(1)->SetVisible(false);
  // MenuChanged rebuilds the system menu without the hidden item, so item position 1 now gives the
  // third item's rectangle and must still be item-coloured.
  menu->Items()->Items(1)->MenuChanged();
  TBitmap& repainted = PaintLine();
  const TPoint second = ItemCorner(1);
  EXPECT_EQ(repainted.Canvas()->Pixels(second.X, second.Y), FormItemColor);
}

TEST_F(SkinnedFormMenus, ASystemColourChangeBuildsTheMenuBarAgainWithItsItemsStillSkinned) {
  HWND wnd = form->Handle();
  const HMENU before = ::GetMenu(wnd);
  ASSERT_NE(before, nullptr);
  ::SendMessageW(wnd, WM_SYSCOLORCHANGE, 0, 0);
  const HMENU after = ::GetMenu(wnd);
  EXPECT_NE(after, before);
  EXPECT_EQ(after, menu->Handle());
  EXPECT_EQ(::GetMenuItemCount(after), 3);
  EXPECT_TRUE(menu->OwnerDraw());
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(HasLineHandlers(menu->Items()->Items(i))) << i;
}

TEST_F(SkinnedFormMenus, AContextMenuRequestHooksTheFormsPopupMenu) {
  TPopupMenu popup(nullptr);
  auto item = std::make_unique<TMenuItem>(nullptr);
  item->SetCaption(u"Copy");
  TMenuItem* copy = item.get();
  popup.Items()->Add(std::move(item));
  form->SetPopupMenu(&popup);
  // The override's callback returns 0 at once, so no pop-up waits for a choice.
  TPopupTrackerOverride tracker([](HMENU, int, int) -> UINT { return 0; });
  ::SendMessageW(form->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(form->Handle()),
                 MAKELPARAM(60, 60));
  EXPECT_TRUE(popup.OwnerDraw());
  EXPECT_TRUE(static_cast<bool>(copy->OnAdvancedDrawItem));
  // The popup is a local object, so it is taken off the form before it is destroyed.
  form->SetPopupMenu(nullptr);
}

}  // namespace
