// What a shown pop-up menu carries of its items: check marks, radio dots, shortcut texts, column
// breaks and separator lines put after an item.
#include "ui/menus.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ui/harness.h"

namespace {

std::unique_ptr<TMenuItem> NewMenuItem(const char16_t* caption) {
  auto item = std::make_unique<TMenuItem>(nullptr);
  item->SetCaption(caption);
  return item;
}

}  // namespace

TEST(PopupMenus, ShownItemsCarryChecksShortcutsBreaksAndInsertedLines) {
  TUiHarness harness;
  TPopupMenu menu(nullptr);
  auto first = NewMenuItem(u"First");
  first->SetChecked(true);
  first->SetShortCut(ShortCut('E', scCtrl));
  TMenuItem* firstItem = first.get();
  menu.Items()->Add(std::move(first));
  auto second = NewMenuItem(u"Second");
  second->SetChecked(true);
  second->SetRadioItem(true);
  second->SetBreak(mbBreak);
  menu.Items()->Add(std::move(second));
  menu.Items()->Add(NewMenuItem(u"Third"));
  menu.InsertNewLineAfter(firstItem);
  menu.InsertNewLineAfter(menu.Items());  // the root has no parent: nothing happens
  ASSERT_EQ(menu.Items()->Count(), 4);
  EXPECT_TRUE(menu.Items()->Items(1)->IsLine());

  struct TShown {
    String Text;
    UINT State;
    UINT Type;
  };
  std::vector<TShown> shown;
  TPopupTrackerOverride tracker([&](HMENU m, int, int) -> UINT {
    for (int i = 0; i < ::GetMenuItemCount(m); ++i) {
      MENUITEMINFOW info{};
      wchar_t text[64] = {};
      info.cbSize = sizeof info;
      info.fMask = MIIM_STATE | MIIM_FTYPE | MIIM_STRING;
      info.dwTypeData = text;
      info.cch = 63;
      ::GetMenuItemInfoW(m, static_cast<UINT>(i), TRUE, &info);
      shown.push_back({reinterpret_cast<const Char*>(text), info.fState, info.fType});
    }
    return 0;
  });
  menu.Popup(0, 0);
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].Text, u"First\tCtrl+E");
  EXPECT_TRUE(shown[0].State & MFS_CHECKED);
  EXPECT_FALSE(shown[0].Type & MFT_RADIOCHECK);
  EXPECT_TRUE(shown[1].Type & MFT_SEPARATOR);
  EXPECT_EQ(shown[2].Text, u"Second");
  EXPECT_TRUE(shown[2].State & MFS_CHECKED);
  EXPECT_TRUE(shown[2].Type & MFT_RADIOCHECK);
  EXPECT_TRUE(shown[2].Type & MFT_MENUBREAK);
  EXPECT_FALSE(shown[3].State & MFS_CHECKED);
}
