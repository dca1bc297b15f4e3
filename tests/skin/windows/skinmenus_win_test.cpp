// Skinned pop-up menus under a manager with flat menu sections built in memory: which handlers
// hooking puts and takes away, the measures of items, items painted onto a 32-bit canvas over
// their pop-up's background, and the pop-up window's region.
#include "ui/win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "base/syslocale.h"
#include "skin/engine/skinmanager.h"
#include "skin/windows/menusupport_win.h"
#include "skin/windows/pointer_away_win.h"
#include "skin/windows/skinmenus_win.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/forms.h"
#include "ui/menus.h"
#include "ui/screen.h"
#include "ui/shortcuts.h"

namespace {

// Each section gets its own colour, so a single pixel read shows which section painted it.
constexpr TColor MenuColor = 0xE0E0E0;
constexpr TColor ItemColor = 0xF0F0F0;
constexpr TColor HotItemColor = 0x00C0FF;
constexpr TColor IcoLineColor = 0x808000;
constexpr TColor CaptionColor = 0x404080;
constexpr TColor BorderColor = 0x102030;

// The manager's sections are plain colours with no border element (BorderIndex -1) until a test
// calls AddMenuBorder.
class SkinnedMenus : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = std::make_unique<TsSkinManager>(nullptr);
    manager->CommonSkinData.Active = true;
    // Adds a section with the given colour, removes its border element and registers it as the
    // section for kind. It returns the new index for later tweaks.
    auto section = [&](const char16_t* name, TColor color, TacSection kind) {
      const std::int32_t i = manager->AddNewSection(name, -1, 0x000000, color, 0, 2);
      manager->gd[static_cast<std::size_t>(i)].BorderIndex = -1;
      manager->ConstData.Sections[kind] = i;
      return i;
    };
    mainMenu = section(u"MAINMENU", MenuColor, ssMainMenu);
    menuItem = section(u"MENUITEM", ItemColor, ssMenuItem);
    // The second state of MENUITEM is its selected look; the odSelected draw below reads this
    // colour back.
    manager->gd[static_cast<std::size_t>(menuItem)].Props[1].Color = HotItemColor;
    section(u"MENUCAPTION", CaptionColor, ssMenuCaption);
    // ICOLINE is not registered as a section kind; menu support finds it by the name passed to
    // SetIcoLineSkin.
    const std::int32_t ico = manager->AddNewSection(u"ICOLINE", -1, 0, IcoLineColor, 0, 1);
    manager->gd[static_cast<std::size_t>(ico)].BorderIndex = -1;
    manager->Palette[pcBorder] = BorderColor;
    support()->SetIcoLineSkin(u"ICOLINE");
    // A value of -1 lets the width come from the skin, and AddMenuBorder sets it this way again
    // once a border element exists.
    menus()->SetSkinBorderWidth(-1);
  }
  void TearDown() override {
    // Pop-up backgrounds and the extra line are held by the class rather than by one menu, so they
    // are released here or the next test would reuse them.
    TsSkinableMenus::ReleaseMenuBackgrounds();
    TsSkinableMenus::ReleaseExtraLine();
    manager.reset();
    // An item painted without its window asks the application for the border by a posted
    // message that names the item; the test's menus go now, so a later test must not get it.
    MSG asked;
    // The loop checks for a null application handle before each peek.
    while (Application->Handle() != nullptr &&
           ::PeekMessageW(&asked, Application->Handle(), MenuBorderRequest, MenuBorderRequest, PM_REMOVE)) {
    }
  }

  // The message an item painted without its window posts to the application.
  static constexpr UINT MenuBorderRequest = 48307;

  // The manager hands out base types, and these casts reach the skinned classes the tests drive.
  TsSkinableMenus* menus() { return static_cast<TsSkinableMenus*>(manager->SkinableMenus()); }
  TacMenuSupport* support() { return static_cast<TacMenuSupport*>(manager->MenuSupport()); }

  // A 3-pixel border element of MAINMENU whose corner pixels (0, 0), (1, 0) and (0, 1) are
  // fuchsia, as are the bottom-left ones.
  void AddMenuBorder() {
    // A 9 by 9 picture filled with an opaque colour forms a border element with 3 pixels on each
    // side and a 3 by 3 middle.
    manager->MasterBitmap = TPixelBuffer(9, 9);
    for (std::int32_t y = 0; y < 9; ++y)
      for (std::int32_t x = 0; x < 9; ++x) manager->MasterBitmap.Pixel(x, y) = 0xFF302010u;
    // The fuchsia pixels carry zero alpha. The top-left and bottom-left corners get them, while
    // both right corners stay solid, which the region tests check.
    for (TPoint p : {TPoint{0, 0}, TPoint{1, 0}, TPoint{0, 1}, TPoint{0, 8}, TPoint{1, 8}, TPoint{0, 7}})
      manager->MasterBitmap.Pixel(p.X, p.Y) = 0x00FF00FFu;
    const std::int32_t border = manager->MakeNewItem(mainMenu, u"BORDERSMASK", u"MAINMENU",
                                                     itisaBorder, TRect{0, 0, 9, 9}, 1, 0, 0);
    TsMaskData& m = manager->ma[static_cast<std::size_t>(border)];
    m.WL = m.WT = m.WR = m.WB = 3;
    m.BorderWidth = 3;
    m.Width = m.Height = 9;
    manager->gd[static_cast<std::size_t>(mainMenu)].BorderIndex = border;
    // The width is derived again now that MAINMENU has a border element, and the measure test then
    // reads 3.
    menus()->SetSkinBorderWidth(-1);
  }

  // The menu takes ownership of the item, and the raw pointer stays valid while the item is in the
  // menu.
  TMenuItem* Add(TPopupMenu& menu, const char16_t* caption) {
    auto item = std::make_unique<TMenuItem>(nullptr);
    item->SetCaption(caption);
    TMenuItem* raw = item.get();
    menu.Items()->Add(std::move(item));
    return raw;
  }

  // A 32-bit canvas standing for a pop-up's client area.
  static std::unique_ptr<TBitmap> Canvas32(int width, int height) {
    auto bmp = std::make_unique<TBitmap>();
    bmp->SetPixelFormat(pf32bit);
    bmp->SetSize(width, height);
    return bmp;
  }

  std::unique_ptr<TsSkinManager> manager;
  std::int32_t mainMenu = -1;
  std::int32_t menuItem = -1;
};

// Stands for a handler set by the application; the hooking test checks that the menus leave it in
// place.
class TForeignHandlers : public TObject {
 public:
  void Draw(TObject*, TCanvas*, TRect, TOwnerDrawState) { ++Calls; }
  int Calls = 0;
};

TEST_F(SkinnedMenus, TheManagerOwnsTheLayersMenuPainterAndOptions) {
  ASSERT_NE(menus(), nullptr);
  ASSERT_NE(support(), nullptr);
  EXPECT_EQ(menus()->Manager(), manager.get());
  // Defaults without setup: a 32-pixel extra line and full opacity.
  EXPECT_EQ(support()->ExtraLineWidth(), 32);
  EXPECT_EQ(support()->AlphaBlend(), 255);
}

TEST_F(SkinnedMenus, HookingKeepsForeignHandlersAndFollowsSkinnedPopups) {
  TForeignHandlers foreign;
  const TAdvancedMenuDrawItemEvent own(&foreign, &TForeignHandlers::Draw);
  TPopupMenu menu(nullptr);
  TMenuItem* first = Add(menu, u"First");
  TMenuItem* second = Add(menu, u"Second");
  auto sub = std::make_unique<TMenuItem>(nullptr);
  TMenuItem* nested = sub.get();
  second->Add(std::move(sub));
  first->OnAdvancedDrawItem = own;

  // Hooked says whether the menus installed their measure and draw handlers on both top-level and
  // nested items. The first item's own draw handler must survive in every case.
  struct TCase {
    bool SkinnedPopups, Active, OwnerDraw, NoAnimation, Hooked;
  } cases[] = {
      {true, true, true, true, true},
      {false, true, false, true, true},  // the handlers go in, the menu stays system drawn
      {true, false, false, false, false},
  };
  // SkinnedPopups decides owner drawing, and Active decides whether the handlers go in. With both
  // false, animation is left to the system.
  for (const TCase& c : cases) {
    manager->SetSkinnedPopups(c.SkinnedPopups);
    menus()->HookPopupMenu(&menu, c.Active);
    EXPECT_EQ(menu.OwnerDraw(), c.OwnerDraw);
    EXPECT_EQ(menu.MenuAnimation().Contains(maNone), c.NoAnimation);
    EXPECT_TRUE(first->OnAdvancedDrawItem == own);
    EXPECT_EQ(static_cast<bool>(first->OnMeasureItem), c.Hooked);
    EXPECT_EQ(static_cast<bool>(nested->OnAdvancedDrawItem), c.Hooked);
    EXPECT_EQ(static_cast<bool>(nested->OnMeasureItem), c.Hooked);
  }

  // Every menu owned under the application is switched with the skin; switching skinned popups
  // on updates the menus of an active skin at once.
  menus()->SetActive(false);
  // Owned by Application, so the skin switching reaches it. It is deleted by hand so it does not
  // outlive the test in the application.
  auto* owned = new TPopupMenu(Application);
  TMenuItem* ownedItem = Add(*owned, u"Owned");
  manager->SetSkinnedPopups(true);
  EXPECT_TRUE(owned->OwnerDraw());
  menus()->SetActive(true);
  EXPECT_TRUE(owned->OwnerDraw());
  EXPECT_TRUE(static_cast<bool>(ownedItem->OnMeasureItem));
  menus()->SetActive(false);
  EXPECT_FALSE(owned->OwnerDraw());
  EXPECT_FALSE(static_cast<bool>(ownedItem->OnMeasureItem));
  delete owned;
}

TEST_F(SkinnedMenus, TheMenuFontTakesEffectAtOnceAndCustomFontOffDropsIt) {
  TFont font;
  font.SetName(u"Courier New");
  support()->SetFont(&font);
  ASSERT_NE(CustomMenuFont(), nullptr);
  EXPECT_EQ(CustomMenuFont()->Name(), u"Courier New");
  EXPECT_EQ(menus()->CaptionFont()->Name(), u"Courier New");
  // Turning the custom font off drops the font itself, not just its use.
  support()->SetCustomFont(false);
  EXPECT_EQ(CustomMenuFont(), nullptr);
}

// The caption font property is stored but not drawn with. Both caption and normal items take the
// screen's menu font, which is global and is restored at the end.
TEST_F(SkinnedMenus, CaptionItemsTakeTheSystemsMenuFontAsTheOtherItemsDo) {
  TFont saved;
  saved.Assign(Screen->MenuFont());
  Screen->MenuFont()->SetName(u"Courier New");
  Screen->MenuFont()->SetHeight(-15);
  TFont stored;  // kept by the property, not drawn with
  stored.SetName(u"Times New Roman");
  menus()->SetCaptionFont(&stored);
  auto bmp = Canvas32(10, 10);
  for (const bool caption : {true, false}) {
    // The third argument marks a caption item, and the loop checks both kinds against the same
    // font.
    menus()->SetMenuFont(bmp->Canvas(), nullptr, caption, false);
    EXPECT_EQ(bmp->Canvas()->Font()->Name(), u"Courier New") << caption;
    EXPECT_EQ(bmp->Canvas()->Font()->Height(), -15) << caption;
  }
  Screen->MenuFont()->Assign(&saved);
}

TEST_F(SkinnedMenus, ItemsMeasureFromTheirTextsGlyphsAndTheBorder) {
  TPopupMenu menu(nullptr);
  TMenuItem* normal = Add(menu, u"Normal item");
  TMenuItem* line = Add(menu, u"-");
  TMenuItem* title = Add(menu, u"-Title-");
  // The texts measured apart: the measuring canvas has only ever held its context's own font.
  auto probeBmp = Canvas32(10, 10);
  menus()->SetMenuFont(probeBmp->Canvas(), normal, false, false);
  const TSize text = probeBmp->Canvas()->TextExtent(u"Normal item");
  const TSize titleText = probeBmp->Canvas()->TextExtent(u"-Title-");
  // A true last argument gives the bold font of a default item.
  menus()->SetMenuFont(probeBmp->Canvas(), normal, false, true);
  const TSize boldText = probeBmp->Canvas()->TextExtent(u"Normal item");
  // The bold width must differ, or the default-item check below could not tell the fonts apart.
  ASSERT_NE(boldText.cx, text.cx);
  auto canvasBmp = Canvas32(10, 10);
  TCanvas* canvas = canvasBmp->Canvas();

  int width = 0, height = 0;
  menus()->sMeasureItem(normal, canvas, width, height);
  // For example, text 60 pixels wide measures 100 here and 106 once a border element exists.
  EXPECT_EQ(width, text.cx + 32 + 6 + 8 - 6);  // no border element: less twice the border
  normal->SetDefault(true);
  menus()->sMeasureItem(normal, canvas, width, height);
  EXPECT_EQ(width, boldText.cx + 32 + 6 + 8 - 6);
  normal->SetDefault(false);
  menus()->sMeasureItem(line, canvas, width, height);
  // A divider is 2 pixels high whatever the font.
  EXPECT_EQ(height, 2);
  menus()->sMeasureItem(title, canvas, width, height);
  // A title is its text height plus 7.
  EXPECT_EQ(height, titleText.cy + 7);
  menus()->sMeasureItem(normal, canvas, width, height);
  // A normal item is at least 16 plus 6 high, so text 13 high still gives 22.
  EXPECT_EQ(height, std::max<int>(text.cy, 16) + 6);
  EXPECT_EQ(width, text.cx + 32 + 6 + 8 - 6);  // no border element: less twice the border
  AddMenuBorder();
  menus()->sMeasureItem(normal, canvas, width, height);
  // With a border element the border is no longer taken off, so the same item grows by 6.
  EXPECT_EQ(width, text.cx + 32 + 6 + 8);
  EXPECT_EQ(menus()->SkinBorderWidth(), 3);

  // The extra line widens the first column only, and never the skin list.
  support()->SetUseExtraLine(true);
  menus()->sMeasureItem(normal, canvas, width, height);
  // The extra line adds 32, its width, to items in the first column.
  EXPECT_EQ(width, text.cx + 46 + 32);
  TMenuItem* broken = Add(menu, u"Normal item");
  broken->SetBreak(mbBreak);
  menus()->sMeasureItem(broken, canvas, width, height);
  // An item that starts a new column with mbBreak is not widened.
  EXPECT_EQ(width, text.cx + 46);
  normal->SetName(u"SkinSelectItem");
  menus()->sMeasureItem(normal, canvas, width, height);
  // An item named "SkinSelectItem" is never widened, whichever column it is in.
  EXPECT_EQ(width, text.cx + 46);
  // Measuring a skinned item also sets this global flag.
  EXPECT_TRUE(SkinnedMenuActive);
}

TEST_F(SkinnedMenus, ItemsPaintOverTheirPopupsBackground) {
  TPopupMenu menu(nullptr);
  TMenuItem* normal = Add(menu, u"Open");
  TMenuItem* line = Add(menu, u"-");
  TMenuItem* disabled = Add(menu, u"Disabled");
  disabled->SetEnabled(false);
  TMenuItem* title = Add(menu, u"-Title-");
  auto client = Canvas32(120, 120);
  TCanvas* canvas = client->Canvas();

  // Drawing the first item builds the pop-up's background, keyed by its first item; GetMenuInfo
  // then finds that record.
  menus()->sAdvancedDrawItem(normal, canvas, TRect{0, 0, 120, 22}, TOwnerDrawState{});
  const TacMenuInfo mi = menus()->GetMenuInfo(normal, 0, 0, nullptr, nullptr);
  ASSERT_NE(mi.Bmp, nullptr);
  EXPECT_EQ(mi.FirstItem, normal);
  EXPECT_EQ(mi.Bmp->Width(), 120 + 6);  // the canvas's clip box, and the border on both sides
  EXPECT_EQ(canvas->Pixels(60, 2), ItemColor);
  // The icon line starts just inside the border at x = 3, and the rest of the background is the
  // menu colour.
  EXPECT_EQ(mi.Bmp->Canvas()->Pixels(3, 10), IcoLineColor);
  EXPECT_EQ(mi.Bmp->Canvas()->Pixels(100, 10), MenuColor);

  menus()->sAdvancedDrawItem(normal, canvas, TRect{0, 0, 120, 22}, TOwnerDrawState{odSelected});
  // The selected state paints the hot colour taken from the item section's second state.
  EXPECT_EQ(canvas->Pixels(60, 2), HotItemColor);

  // A divider: the background with a line in the border colour from beside the icon line.
  menus()->sAdvancedDrawItem(line, canvas, TRect{0, 44, 120, 46}, TOwnerDrawState{});
  EXPECT_EQ(canvas->Pixels(60, 44), BorderColor);
  EXPECT_EQ(canvas->Pixels(60, 45), MenuColor);
  // The divider line stops short of the icon line, so the icon line still shows at x = 1.
  EXPECT_EQ(canvas->Pixels(1, 44), IcoLineColor);

  // A disabled item fades toward the background: the item's colour weighs 100 of 255.
  menus()->sAdvancedDrawItem(disabled, canvas, TRect{0, 46, 120, 68}, TOwnerDrawState{odSelected});
  const TColor faded = canvas->Pixels(60, 48);
  EXPECT_NE(faded, ItemColor);
  EXPECT_NE(faded, MenuColor);
  // The blue byte works out as (0xF0 * 100 + 0xE0 * 155) >> 8 = 58720 >> 8 = 229.
  EXPECT_EQ(faded & 0xFF, ((0xF0 * 100 + 0xE0 * 155) >> 8));

  menus()->sAdvancedDrawItem(title, canvas, TRect{0, 68, 120, 90}, TOwnerDrawState{});
  // A title item is painted in the caption section's colour from its left edge.
  EXPECT_EQ(canvas->Pixels(4, 72), CaptionColor);

  // A shortcut ends 8 pixels short of the item's right edge.
  TMenuItem* save = Add(menu, u"Save");
  save->SetShortCut(TextToShortCut(u"Ctrl+S"));
  menus()->sAdvancedDrawItem(save, canvas, TRect{0, 90, 120, 112}, TOwnerDrawState{});
  int right = -1;
  for (int y = 90; y < 112; ++y)
    for (int x = 60; x < 120; ++x)
      if (canvas->Pixels(x, y) != ItemColor) right = std::max(right, x);
  // The right-most non-item pixel must lie within the last 14 pixels before the 8-pixel margin.
  EXPECT_GE(right, 120 - 8 - 6);  // the last letter's own side bearing
  EXPECT_LT(right, 120 - 8);
}

TEST_F(SkinnedMenus, UnderAMiddleEastLocaleARightToLeftPopupIsMirrored) {
  TPopupMenu menu(nullptr);
  TMenuItem* item = Add(menu, u"Open");
  // The locale is global and is restored after the cases.
  const TSysLocale saved = SysLocale();
  struct {
    bool MiddleEast;
    TBiDiMode Mode;
    bool Mirrored;
  } cases[] = {{false, bdRightToLeft, false}, {true, bdLeftToRight, false},
               {true, bdRightToLeft, true}, {true, bdRightToLeftNoAlign, true}};
  for (const auto& c : cases) {
    SysLocale().MiddleEast = c.MiddleEast;
    menu.SetBiDiMode(c.Mode);
    // The background is built again for each case, or a mirrored one would carry over into the
    // next.
    TsSkinableMenus::ReleaseMenuBackgrounds();
    auto client = Canvas32(120, 22);
    TCanvas* canvas = client->Canvas();
    menus()->sAdvancedDrawItem(item, canvas, TRect{0, 0, 120, 22}, TOwnerDrawState{});
    // The icon line and the caption change sides.
    TBitmap& bg = *menus()->GetMenuInfo(item, 0, 0, nullptr, nullptr).Bmp;
    // The mirrored icon line sits at width - 4, the same distance from the right edge as x = 3 is
    // from the left.
    EXPECT_EQ(bg.Canvas()->Pixels(c.Mirrored ? bg.Width() - 4 : 3, 10), IcoLineColor) << c.Mirrored;
    EXPECT_EQ(bg.Canvas()->Pixels(c.Mirrored ? 3 : bg.Width() - 4, 10), MenuColor) << c.Mirrored;
    int left = 120, right = -1;
    for (int y = 0; y < 22; ++y)
      for (int x = 0; x < 120; ++x)
        if (canvas->Pixels(x, y) != ItemColor) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    ASSERT_LT(left, right) << "the caption is drawn";
    // Mirrored, the caption lies wholly in the right half; otherwise wholly in the left.
    if (c.Mirrored)
      EXPECT_GT(left, 60);
    else
      EXPECT_LT(right, 60);
  }
  SysLocale() = saved;
}

TEST_F(SkinnedMenus, APopupWindowTakesItsRegionFromTheBorderCorners) {
  AddMenuBorder();
  HWND wnd = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 10, 10, 60, 40, nullptr, nullptr,
                               ::GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(wnd, nullptr);
  TPopupMenu menu(nullptr);
  TMenuItem* first = Add(menu, u"First");
  auto client = Canvas32(54, 34);
  // Given a window, the background takes the window's 60-pixel width; the 54-pixel client leaves 3
  // pixels of border on each side.
  const TacMenuInfo mi = menus()->GetMenuInfo(first, 0, 0, client->Canvas(), wnd);
  ASSERT_NE(mi.Bmp, nullptr);
  EXPECT_EQ(mi.Bmp->Width(), 60);
  HRGN region = ::CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(::GetWindowRgn(wnd, region), ERROR);
  // These points are the transparent corner pixels of the border element, mapped onto the window's
  // top-left and bottom-left corners.
  for (TPoint p : {TPoint{0, 0}, TPoint{1, 0}, TPoint{0, 1}, TPoint{0, 39}, TPoint{1, 39}})
    EXPECT_FALSE(::PtInRegion(region, p.X, p.Y)) << p.X << "," << p.Y;
  // Pixels next to the cut corners, the solid right corners and the middle all stay inside the
  // region.
  for (TPoint p : {TPoint{2, 0}, TPoint{1, 1}, TPoint{59, 0}, TPoint{30, 20}, TPoint{59, 39}})
    EXPECT_TRUE(::PtInRegion(region, p.X, p.Y)) << p.X << "," << p.Y;
  ::DeleteObject(region);

  // The record goes with the item that keys it: a later pop-up cannot find it by a reused address.
  EXPECT_EQ(menus()->GetMenuInfo(nullptr, 0, 0, nullptr, wnd).Bmp, mi.Bmp);
  menu.Items()->Remove(first);
  // Once the item has left the menu, looking up by window finds no record.
  EXPECT_EQ(menus()->GetMenuInfo(nullptr, 0, 0, nullptr, wnd).Bmp, nullptr);
  ::DestroyWindow(wnd);
}

// Without a border element, only the single top-left pixel is left out of the region.
TEST_F(SkinnedMenus, WithoutCornerRunsTheRegionLeavesOutTheTopLeftPixel) {
  HWND wnd = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 10, 10, 30, 20, nullptr, nullptr,
                               ::GetModuleHandleW(nullptr), nullptr);
  TPopupMenu menu(nullptr);
  TMenuItem* first = Add(menu, u"First");
  auto client = Canvas32(24, 14);
  menus()->GetMenuInfo(first, 0, 0, client->Canvas(), wnd);
  HRGN region = ::CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(::GetWindowRgn(wnd, region), ERROR);
  EXPECT_FALSE(::PtInRegion(region, 0, 0));
  EXPECT_TRUE(::PtInRegion(region, 1, 0));
  EXPECT_TRUE(::PtInRegion(region, 29, 19));
  ::DeleteObject(region);
  ::DestroyWindow(wnd);
}

TEST_F(SkinnedMenus, TheSystemMenusCommandsShowWebdingsGlyphs) {
  LOGFONTW wanted{};
  // The test first checks that the font exists. GetTextFaceW would name a substitute if it did
  // not, and the glyph test would then mean nothing.
  wcscpy(wanted.lfFaceName, L"Webdings");
  wanted.lfCharSet = DEFAULT_CHARSET;
  HFONT font = ::CreateFontIndirectW(&wanted);
  HDC dc = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, font);
  wchar_t face[LF_FACESIZE] = {};
  ::GetTextFaceW(dc, LF_FACESIZE, face);
  ::SelectObject(dc, old);
  ::DeleteObject(font);
  ::DeleteDC(dc);
  EXPECT_STREQ(face, L"Webdings");

  TPopupMenu menu(nullptr);
  // This name marks the menu as a system menu; its items carry window commands in Tag.
  menu.SetName(u"acSysMenu");
  TMenuItem* close = Add(menu, u"Close");
  // Only a known command gets a glyph. The Tag of "Other" leads to none.
  close->SetTag(0xF060);
  TMenuItem* other = Add(menu, u"Other");
  other->SetTag(0xF000);
  auto client = Canvas32(120, 44);
  TCanvas* canvas = client->Canvas();
  // Counts the pixels in the 20 left-hand columns of one item row that differ from the item
  // colour.
  auto glyphPixels = [&](int top) {
    int count = 0;
    for (int y = top; y < top + 22; ++y)
      for (int x = 0; x < 20; ++x) count += canvas->Pixels(x, y) != ItemColor;
    return count;
  };
  menus()->sAdvancedDrawItem(close, canvas, TRect{0, 0, 120, 22}, TOwnerDrawState{});
  menus()->sAdvancedDrawItem(other, canvas, TRect{0, 22, 120, 44}, TOwnerDrawState{});
  EXPECT_GT(glyphPixels(0), 10);
  EXPECT_EQ(glyphPixels(22), 0);
}

constexpr TColor ExtraLineColor = 0x306090;
constexpr TColor ExtraLineFontColor = 0xFFFFFF;
constexpr TColor GlyphColor = 0x0000FF;

// The manager's extra-line event as a test sets it up: what it answers, and what it was asked.
class TExtraLineAnswer : public TObject {
 public:
  // A non-empty Caption replaces the caption offered, and Glyph hands over a fresh bitmap.
  String Caption;
  bool Glyph = false;
  bool Visible = true;
  // Set to true when a glyph made by this object is destroyed, which shows whether the menus freed
  // it.
  bool* GlyphFreed = nullptr;
  // Measures another item from inside the handler, as a handler that sizes things may.
  std::function<void()> Nested;

  int Calls = 0;
  String SectionAsked, CaptionAsked;
  TMenuItem* FirstItem = nullptr;

  // Logs the call and its inputs, then changes only what the test set. The unique_ptr passes the
  // glyph's ownership to the caller.
  void Answer(TMenuItem* firstItem, String& section, String& caption,
              std::unique_ptr<TBitmap>& glyph, bool& visible) {
    ++Calls;
    FirstItem = firstItem;
    SectionAsked = section;
    CaptionAsked = caption;
    if (!Caption.empty()) caption = Caption;
    if (Glyph) glyph = MakeGlyph();
    visible = Visible;
    if (Nested) Nested();
  }

 private:
  // A bitmap that reports its own destruction through the flag it was given.
  class TWatchedBitmap : public TBitmap {
   public:
    explicit TWatchedBitmap(bool* freed) : FFreed(freed) {}
    ~TWatchedBitmap() override {
      if (FFreed != nullptr) *FFreed = true;
    }

   private:
    bool* FFreed;
  };
  std::unique_ptr<TBitmap> MakeGlyph() {
    auto bmp = std::make_unique<TWatchedBitmap>(GlyphFreed);
    bmp->SetSize(10, 10);
    bmp->Canvas()->Brush()->SetColor(GlyphColor);
    bmp->Canvas()->FillRect(TRect{0, 0, 10, 10});
    return bmp;
  }
};

// The rows and columns of a picture's part that differ from a colour.
TRect PixelsOtherThan(TCanvas* canvas, const TRect& within, TColor color) {
  // Starts turned inside out, so the first differing pixel sets all four sides. With none found,
  // Left stays above Right, which the callers' ASSERT_LT catches.
  TRect found{within.Right, within.Bottom, within.Left - 1, within.Top - 1};
  for (int y = within.Top; y < within.Bottom; ++y)
    for (int x = within.Left; x < within.Right; ++x)
      if (canvas->Pixels(x, y) != color) {
        found.Left = std::min(found.Left, x);
        found.Top = std::min(found.Top, y);
        // Right and Bottom are kept one past the last differing pixel, giving half-open bounds
        // like TRect's.
        found.Right = std::max(found.Right, x + 1);
        found.Bottom = std::max(found.Bottom, y + 1);
      }
  return found;
}

TEST_F(SkinnedMenus, TheExtraLineShowsWhatTheManagersEventAnswers) {
  AddMenuBorder();
  const std::int32_t extra = manager->AddNewSection(u"EXTRALINE", -1, ExtraLineFontColor,
                                                    ExtraLineColor, 0, 1);
  TsGeneralData& strip = manager->gd[static_cast<std::size_t>(extra)];
  // With no border, corner images or texture, the strip is a flat fill that single pixels can be
  // checked against.
  strip.BorderIndex = strip.ImgTL = strip.ImgTR = strip.ImgBL = strip.ImgBR = -1;
  strip.Props[0].TextureIndex = -1;
  support()->SetUseExtraLine(true);
  TPopupMenu menu(nullptr);
  TMenuItem* first = Add(menu, u"First");
  for (int i = 0; i < 8; ++i) Add(menu, u"Another");  // tall enough for the upright caption
  auto probe = Canvas32(10, 10);
  int plainWidth = 0, height = 0;
  // The width without the extra line is the base that the widths below are compared with.
  support()->SetUseExtraLine(false);
  menus()->sMeasureItem(first, probe->Canvas(), plainWidth, height);
  support()->SetUseExtraLine(true);

  // The background of the pop-up, built afresh, and the first item's measured width.
  auto build = [&](int& width) {
    // Releasing the backgrounds makes each build ask the event again rather than reuse the last
    // answer.
    TsSkinableMenus::ReleaseMenuBackgrounds();
    menus()->sMeasureItem(first, probe->Canvas(), width, height);
    auto client = Canvas32(120, 120);
    return menus()->GetMenuInfo(first, 0, 0, client->Canvas(), nullptr);
  };

  // Without the event the items leave room, but no section is named yet: no strip.
  int width = 0;
  TacMenuInfo mi = build(width);
  // Room for the strip is left even before any section is named, 32 pixels as measured.
  EXPECT_EQ(width, plainWidth + 32);
  EXPECT_TRUE(mi.HaveExtraLine);
  // With no section there is nothing in the strip, so x = 10 shows the plain menu colour.
  EXPECT_EQ(mi.Bmp->Canvas()->Pixels(10, 20), MenuColor);

  TExtraLineAnswer answer;
  bool glyphFreed = false;
  answer.GlyphFreed = &glyphFreed;
  answer.Glyph = true;
  answer.Caption = u"E&xtra";
  manager->OnGetMenuExtraLineData = TacGetExtraLineData(&answer, &TExtraLineAnswer::Answer);
  mi = build(width);
  EXPECT_EQ(answer.FirstItem, first);
  EXPECT_EQ(answer.SectionAsked, u"EXTRALINE");
  // The event is offered this default caption before it answers.
  EXPECT_EQ(answer.CaptionAsked, u"Use OnGetExtraLineData event");
  EXPECT_TRUE(glyphFreed) << "the glyph is the menus' once handed over";
  TCanvas* bg = mi.Bmp->Canvas();
  const int h = mi.Bmp->Height();
  // The strip: the section beside the border, the glyph centred 12 above its bottom, and the
  // caption running upward above the glyph, centred across the strip, its "&" gone.
  EXPECT_EQ(bg->Pixels(3, 3), ExtraLineColor);
  // The strip is 32 wide, from x = 3 to 34, beside the 3-pixel border.
  EXPECT_EQ(bg->Pixels(34, 3), ExtraLineColor);
  EXPECT_NE(bg->Pixels(35, 3), ExtraLineColor);
  const TRect stripInside{3, 3, 35, h - 3};
  // A 10-pixel glyph centred in the 32-pixel strip starts (32 - 10) / 2 = 11 in and ends 12 above
  // the inside bottom.
  const TRect glyph{3 + 11, h - 3 - 12 - 10, 3 + 21, h - 3 - 12};
  EXPECT_EQ(PixelsOtherThan(bg, TRect{stripInside.Left, glyph.Top, stripInside.Right, stripInside.Bottom},
                            ExtraLineColor),
            glyph);
  EXPECT_EQ(bg->Pixels(glyph.Left, glyph.Top), GlyphColor);
  // The caption is searched for only above the glyph's top.
  const TRect text = PixelsOtherThan(bg, TRect{3, 3, 35, glyph.Top}, ExtraLineColor);
  TFont& font = *support()->ExtraLineFont();
  probe->Canvas()->Font()->Assign(&font);
  const TSize extent = probe->Canvas()->TextExtent(u"Extra");
  ASSERT_LT(text.Left, text.Right) << "the caption is drawn";
  EXPECT_NEAR(text.Bottom, glyph.Top - 8, 3);  // its first letter just above the glyph
  EXPECT_NEAR(text.Bottom - text.Top, extent.cx, 3);
  // The upright text must fit within its own height centred across the 32-pixel strip.
  EXPECT_GE(text.Left, 3 + (32 - extent.cy) / 2);
  EXPECT_LE(text.Right, 3 + (32 + extent.cy) / 2);
  EXPECT_EQ(bg->Pixels(100, 20), MenuColor);
  // Painting the first item puts the strip on the menu's canvas and the item beside it.
  auto client = Canvas32(120, 200);
  menus()->sAdvancedDrawItem(first, client->Canvas(), TRect{0, 0, 120, 22}, TOwnerDrawState{});
  EXPECT_EQ(client->Canvas()->Pixels(5, 100), ExtraLineColor);
  EXPECT_EQ(client->Canvas()->Pixels(100, 2), ItemColor);

  // A pop-up the event declines: no room, no strip, and a glyph handed over anyway is freed.
  glyphFreed = false;
  answer.Visible = false;
  mi = build(width);
  // A declined strip leaves no room, so the width falls back to the plain one.
  EXPECT_EQ(width, plainWidth);
  EXPECT_FALSE(mi.HaveExtraLine);
  // The glyph handed over is freed even though it is never shown.
  EXPECT_TRUE(glyphFreed);
  EXPECT_NE(mi.Bmp->Canvas()->Pixels(10, 20), ExtraLineColor);

  // The skin list is never asked about; a measure inside the handler does not ask again.
  answer.Visible = true;
  answer.Calls = 0;
  first->SetName(u"SkinSelectItem");
  mi = build(width);
  // The skin list's first item stops the event from being asked at all.
  EXPECT_EQ(answer.Calls, 0);
  EXPECT_FALSE(mi.HaveExtraLine);
  first->SetName(u"");
  TPopupMenu other(nullptr);
  TMenuItem* nested = Add(other, u"Nested");
  answer.Nested = [&] {
    int w = 0, hh = 0;
    menus()->sMeasureItem(nested, probe->Canvas(), w, hh);
  };
  TsSkinableMenus::ReleaseMenuBackgrounds();
  menus()->sMeasureItem(first, probe->Canvas(), width, height);
  // The measure inside the handler does not call the event again, so it runs once.
  EXPECT_EQ(answer.Calls, 1);
  // The event is cleared so that nothing can call the local answer after the test ends.
  manager->OnGetMenuExtraLineData = TacGetExtraLineData();
}

// The manager's item event as a test sets it up: a colour and a style for one item.
class TItemDataAnswer : public TObject {
 public:
  TMenuItem* Target = nullptr;
  TOwnerDrawState LastState;
  void Answer(TMenuItem* item, TOwnerDrawState state, TacMenuItemData& data) {
    // Items other than Target keep the skin's font and colour.
    if (item != Target) return;
    LastState = state;
    data.Font->SetColor(0x0000FF);
    data.Font->SetStyle(TFontStyles{fsBold});
  }
};

TEST_F(SkinnedMenus, TheManagersItemEventChangesAnItemsFontAndColour) {
  TPopupMenu menu(nullptr);
  TMenuItem* plain = Add(menu, u"Plain item");
  TMenuItem* marked = Add(menu, u"Plain item");
  marked->SetName(u"Marked");
  TItemDataAnswer answer;
  answer.Target = marked;
  manager->OnGetPopupItemData = TacGetPopupItemData(&answer, &TItemDataAnswer::Answer);
  auto probe = Canvas32(10, 10);
  int plainWidth = 0, markedWidth = 0, height = 0;
  menus()->sMeasureItem(plain, probe->Canvas(), plainWidth, height);
  menus()->sMeasureItem(marked, probe->Canvas(), markedWidth, height);
  // The bold style from the event is already used when measuring, so the marked item is wider.
  EXPECT_GT(markedWidth, plainWidth) << "measured bold";
  // Measuring passes an empty state to the event.
  EXPECT_EQ(answer.LastState, TOwnerDrawState{});

  auto client = Canvas32(160, 44);
  TCanvas* canvas = client->Canvas();
  menus()->sAdvancedDrawItem(plain, canvas, TRect{0, 0, 160, 22}, TOwnerDrawState{});
  menus()->sAdvancedDrawItem(marked, canvas, TRect{0, 22, 160, 44}, TOwnerDrawState{odSelected});
  EXPECT_EQ(answer.LastState, TOwnerDrawState{odSelected});
  auto reddish = [&](int top) {
    int n = 0;
    for (int y = top; y < top + 22; ++y)
      for (int x = 0; x < 160; ++x) {
        const TColor c = canvas->Pixels(x, y);
        // Counts clearly red pixels: TColor keeps red in its low byte, so red is high and green
        // and blue are low.
        n += (c & 0xFF) > 0xC0 && ((c >> 8) & 0xFF) < 0x40 && ((c >> 16) & 0xFF) < 0x40;
      }
    return n;
  };
  EXPECT_EQ(reddish(0), 0);
  EXPECT_GT(reddish(22), 20) << "the caption in the event's colour, not the skin's";
  manager->OnGetPopupItemData = TacGetPopupItemData();
}

// Items drawn without a window post a border request. Two items of one pop-up make only one
// request, naming the first item.
TEST_F(SkinnedMenus, AnItemPaintedWithoutItsWindowAsksTheApplicationOnceForTheBorder) {
  ASSERT_NE(Application->Handle(), nullptr);
  MSG stale;
  // Requests left over from earlier work are drained first so that only this test's requests are
  // counted.
  while (::PeekMessageW(&stale, Application->Handle(), MenuBorderRequest, MenuBorderRequest,
                        PM_REMOVE)) {
  }
  TPopupMenu menu(nullptr);
  TMenuItem* first = Add(menu, u"First");
  TMenuItem* second = Add(menu, u"Second");
  auto client = Canvas32(120, 44);  // a memory canvas: no window to draw the border on
  menus()->sAdvancedDrawItem(first, client->Canvas(), TRect{0, 0, 120, 22}, TOwnerDrawState{});
  menus()->sAdvancedDrawItem(second, client->Canvas(), TRect{0, 22, 120, 44}, TOwnerDrawState{});
  std::vector<LPARAM> asked;
  MSG m;
  while (::PeekMessageW(&m, Application->Handle(), MenuBorderRequest, MenuBorderRequest, PM_REMOVE))
    asked.push_back(m.lParam);
  EXPECT_EQ(asked, std::vector<LPARAM>{reinterpret_cast<LPARAM>(first)});
}

TEST_F(SkinnedMenus, ABorderRequestIsAnsweredOnlyWhileItsItemLives) {
  ASSERT_TRUE(manager->IsDefault());  // its hook on the application window answers requests
  MSG m;
  const HWND app = Application->Handle();
  while (::PeekMessageW(&m, app, MenuBorderRequest, MenuBorderRequest, PM_REMOVE)) {
  }
  // Hooked after the manager's: sees only what the manager leaves unanswered.
  std::vector<LPARAM> unanswered;
  // Hooked after the manager, this sees only requests the manager did not answer. It returns false
  // so the message goes on.
  const int key = Application->HookMainWindow([&](TMessage& message) {
    if (message.Msg == MenuBorderRequest) unanswered.push_back(message.LParam);
    return false;
  });
  auto client = Canvas32(120, 22);
  TPopupMenu kept(nullptr);
  menus()->sAdvancedDrawItem(Add(kept, u"Kept"), client->Canvas(), TRect{0, 0, 120, 22},
                             TOwnerDrawState{});
  LPARAM freed = 0;
  {
    TPopupMenu gone(nullptr);  // a click that closes the form frees its menu before the request
    TMenuItem* item = Add(gone, u"Gone");
    menus()->sAdvancedDrawItem(item, client->Canvas(), TRect{0, 0, 120, 22}, TOwnerDrawState{});
    freed = reinterpret_cast<LPARAM>(item);
  }
  // Dispatching lets the hooks handle each request while the "Kept" item is still alive.
  while (::PeekMessageW(&m, app, MenuBorderRequest, MenuBorderRequest, PM_REMOVE))
    ::DispatchMessageW(&m);
  Application->UnhookMainWindow(key);
  // Only the request for the freed item goes unanswered.
  EXPECT_EQ(unanswered, std::vector<LPARAM>{freed});
}

// What a probe read from an open pop-up window before closing it.
struct TOpenPopupProbe {
  HWND Wnd = nullptr;
  RECT Window{};
  TColor ItemPixel = 0;
  TColor BorderPixel = 0;
  bool RegionSet = false;
  // Starts as true, so a probe that never ran fails the corner check.
  bool CornerInRegion = true;
  bool InsideInRegion = false;
};
// Static, because the timer callback has no way to carry the test's data.
TOpenPopupProbe& OpenPopupProbe() {
  static TOpenPopupProbe probe;
  return probe;
}

// Runs once, as the first thing it does is kill its timer. It fires inside the pop-up's modal
// loop, reads the open menu window, then closes the menu so that Popup returns.
void CALLBACK ProbeOpenPopup(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  TOpenPopupProbe& p = OpenPopupProbe();
  // "#32768" is the system class of pop-up menu windows.
  p.Wnd = ::FindWindowW(L"#32768", nullptr);
  if (p.Wnd != nullptr) {
    ::GetWindowRect(p.Wnd, &p.Window);
    HDC dc = ::GetWindowDC(p.Wnd);
    const int w = p.Window.right - p.Window.left;
    // The middle of the width, 6 pixels down, falls inside the first item below the 3-pixel
    // border.
    p.ItemPixel = ::GetPixel(dc, w / 2, 6);
    // Two pixels in from the right edge falls in the border.
    p.BorderPixel = ::GetPixel(dc, w - 2, 10);
    ::ReleaseDC(p.Wnd, dc);
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    p.RegionSet = ::GetWindowRgn(p.Wnd, region) != ERROR;
    p.CornerInRegion = ::PtInRegion(region, 0, 0) != FALSE;
    p.InsideInRegion = ::PtInRegion(region, w / 2, 10) != FALSE;
    ::DeleteObject(region);
  }
  ::EndMenu();
}

TEST_F(SkinnedMenus, AnOpenPopupIsPaintedFromTheSkinAndCutToItsBorder) {
  AddMenuBorder();
  TForm form(nullptr);
  form.SetBounds(10, 10, 200, 150);
  form.Show();
  TPopupMenu menu(nullptr);
  for (const char16_t* caption : {u"First", u"Second", u"-", u"Third"}) Add(menu, caption);
  menus()->HookPopupMenu(&menu, true);
  menu.SetWindowHandle(form.Handle());
  OpenPopupProbe() = TOpenPopupProbe{};
  MovePointerAway(600, 500);  // resting on "First", it would paint that item selected
  ::SetTimer(nullptr, 0, 400, ProbeOpenPopup);
  menu.Popup(40, 40);
  const TOpenPopupProbe& p = OpenPopupProbe();
  // A null window means the timer fired while no pop-up was open.
  ASSERT_NE(p.Wnd, nullptr);
  const TacMenuInfo mi = menus()->GetMenuInfo(menu.Items()->Items(0), 0, 0, nullptr, nullptr);
  ASSERT_NE(mi.Bmp, nullptr);
  // The background is as wide as the open window.
  EXPECT_EQ(mi.Bmp->Width(), p.Window.right - p.Window.left);
  EXPECT_EQ(p.ItemPixel, ItemColor);
  // The border's 0xFF302010 comes back as 0x102030 because TColor keeps red in its low byte.
  EXPECT_EQ(p.BorderPixel, TColor(0x102030));
  EXPECT_TRUE(p.RegionSet);
  EXPECT_FALSE(p.CornerInRegion);
  EXPECT_TRUE(p.InsideInRegion);
}

}  // namespace
