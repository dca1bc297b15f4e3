// What a shown pop-up menu carries of its items: check marks, radio dots, shortcut texts, column
// breaks and separator lines put after an item; an owner-drawn menu asks its items to measure
// and draw themselves.
#include "ui/menus.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/filer.h"
#include "base/syslocale.h"
#include "base/streams.h"
#include "base/textform.h"
#include "ui/actions.h"
#include "ui/canvas.h"
#include "ui/forms.h"
#include "ui/harness.h"
#include "ui/stored_text.h"

namespace {

// Makes an item with no owner. The caller holds it through the unique_ptr until Add takes it by
// move, and from then on the parent item holds it.
std::unique_ptr<TMenuItem> NewMenuItem(const char16_t* caption) {
  auto item = std::make_unique<TMenuItem>(nullptr);
  item->SetCaption(caption);
  return item;
}

}  // namespace

// Three items: First is checked with Ctrl+E, Second is a checked radio item starting a new column,
// and Third is plain. A separator line goes in after First.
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
  // The new line goes directly after First, at index 1, so Second and Third each move down one
  // place.
  menu.InsertNewLineAfter(firstItem);
  // The count of 4 below (three items plus one line) shows that this call added nothing; a second
  // line would make it 5.
  menu.InsertNewLineAfter(menu.Items());  // the root has no parent: nothing happens
  ASSERT_EQ(menu.Items()->Count(), 4);
  EXPECT_TRUE(menu.Items()->Items(1)->IsLine());

  struct TShown {
    String Text;
    UINT State;
    UINT Type;
  };
  std::vector<TShown> shown;
  // The override stands in for showing the menu. It gets the built native menu and reads each
  // entry's state, type and text. Returning 0 chooses no command, so no item is clicked.
  TPopupTrackerOverride tracker([&](HMENU m, int, int) -> UINT {
    for (int i = 0; i < ::GetMenuItemCount(m); ++i) {
      MENUITEMINFOW info{};
      wchar_t text[64] = {};
      info.cbSize = sizeof info;
      info.fMask = MIIM_STATE | MIIM_FTYPE | MIIM_STRING;
      info.dwTypeData = text;
      // 63 characters leaves room for the terminating null in the 64-character buffer.
      info.cch = 63;
      ::GetMenuItemInfoW(m, static_cast<UINT>(i), TRUE, &info);
      shown.push_back({reinterpret_cast<const Char*>(text), info.fState, info.fType});
    }
    return 0;
  });
  // Popup builds the native menu from the items and hands it to the tracker above, which returns
  // at once.
  menu.Popup(0, 0);
  ASSERT_EQ(shown.size(), 4u);
  // The shortcut's text is appended to the caption after a tab.
  EXPECT_EQ(shown[0].Text, u"First\tCtrl+E");
  EXPECT_TRUE(shown[0].State & MFS_CHECKED);
  EXPECT_FALSE(shown[0].Type & MFT_RADIOCHECK);
  // Entry 1 is the inserted line, which is why Second is read at index 2.
  EXPECT_TRUE(shown[1].Type & MFT_SEPARATOR);
  EXPECT_EQ(shown[2].Text, u"Second");
  EXPECT_TRUE(shown[2].State & MFS_CHECKED);
  EXPECT_TRUE(shown[2].Type & MFT_RADIOCHECK);
  // mbBreak shows as MFT_MENUBREAK, so Second starts a new column. Its radio flag shows as
  // MFT_RADIOCHECK, unlike First's plain check.
  EXPECT_TRUE(shown[2].Type & MFT_MENUBREAK);
  // Third set no check of its own, and none leaks to it from the items before it.
  EXPECT_FALSE(shown[3].State & MFS_CHECKED);
}

namespace {

// Records which items were asked to measure and draw. Measure gives each item 80 x 20, so each
// rectangle handed to Draw should be 20 high.
class TOwnerDrawnItems : public TObject {
 public:
  void Measure(TObject* sender, TCanvas* canvas, int& width, int& height) {
    Measured.push_back(static_cast<TMenuItem*>(sender));
    EXPECT_NE(canvas, nullptr);
    width = 80;
    height = 20;
  }
  void Draw(TObject* sender, TCanvas* canvas, TRect r, TOwnerDrawState) {
    Drawn.push_back(static_cast<TMenuItem*>(sender));
    canvas->Brush()->SetColor(clRed);
    canvas->FillRect(r);
    // The drawn rectangle's height, kept for comparison with the 20 given in Measure.
    Heights.push_back(r.Bottom - r.Top);
  }
  std::vector<TMenuItem*> Measured;
  std::vector<TMenuItem*> Drawn;
  std::vector<int> Heights;
};

// Popup runs a modal menu loop and returns only once the menu closes. This thread timer (no
// window) ends the menu 300 ms later. Killing it first stops it firing again during the next
// Popup.
void CALLBACK CloseShownMenu(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  ::EndMenu();
}

}  // namespace

// Three owner-drawn items, a separator among them, each wired to the same measure and draw
// handlers.
TEST(PopupMenus, AnOwnerDrawnMenuMeasuresAndDrawsItsItemsThroughTheirEvents) {
  TUiHarness harness;
  TForm form(nullptr);
  form.SetBounds(10, 10, 200, 150);
  form.Show();
  TOwnerDrawnItems events;
  TPopupMenu menu(nullptr);
  // The "-" caption makes a separator, yet it is still measured and drawn like the others, as the
  // counts of 3 and Drawn[1] below show.
  for (const char16_t* caption : {u"One", u"-", u"Two"}) {
    auto item = NewMenuItem(caption);
    item->OnMeasureItem = TMenuMeasureItemEvent(&events, &TOwnerDrawnItems::Measure);
    item->OnAdvancedDrawItem = TAdvancedMenuDrawItemEvent(&events, &TOwnerDrawnItems::Draw);
    menu.Items()->Add(std::move(item));
  }
  menu.SetOwnerDraw(true);
  // The pop-up is shown for the form's window, so the owner-draw requests made while it is open
  // have a window to come through.
  menu.SetWindowHandle(form.Handle());
  ::SetTimer(nullptr, 0, 300, CloseShownMenu);
  // Returns only after the timer has ended the menu, so the event lists are complete here.
  menu.Popup(30, 30);
  // One measure per item, the separator included.
  EXPECT_EQ(events.Measured.size(), 3u);
  ASSERT_EQ(events.Drawn.size(), 3u);
  EXPECT_EQ(events.Drawn[1], menu.Items()->Items(1));
  // The first drawn rectangle is as high as the 20 that Measure gave it.
  EXPECT_EQ(events.Heights[0], 20);

  // A menu not owner drawn asks nothing of its items.
  events.Measured.clear();
  // With owner draw off, the items' measure and draw events go unused.
  menu.SetOwnerDraw(false);
  ::SetTimer(nullptr, 0, 300, CloseShownMenu);
  menu.Popup(30, 30);
  // Only Measured is checked again, because Drawn and Heights were not cleared.
  EXPECT_TRUE(events.Measured.empty());
}

namespace {

// Records each clicked item, in click order.
class TClicks : public TObject {
 public:
  void Clicked(TObject* sender) { Items.push_back(static_cast<TMenuItem*>(sender)); }
  std::vector<TMenuItem*> Items;
};

}  // namespace

// File holds Open in a submenu, while Help sits on the bar itself and is clicked directly.
TEST(MainMenus, TheFormShowsItsMenuBarAndItsCommandsClickTheItems) {
  TUiHarness harness;
  TForm form(nullptr);
  form.SetBounds(10, 10, 300, 200);
  auto* menu = new TMainMenu(&form);
  TClicks clicks;
  auto file = NewMenuItem(u"File");
  auto open = NewMenuItem(u"Open");
  open->OnClick = TNotifyEvent(&clicks, &TClicks::Clicked);
  TMenuItem* openItem = open.get();
  file->Add(std::move(open));
  menu->Items()->Add(std::move(file));
  auto help = NewMenuItem(u"Help");
  help->OnClick = TNotifyEvent(&clicks, &TClicks::Clicked);
  TMenuItem* helpItem = help.get();
  menu->Items()->Add(std::move(help));
  form.SetMenu(menu);
  form.Show();

  HMENU bar = ::GetMenu(form.Handle());
  ASSERT_NE(bar, nullptr);
  // The bar shown is the menu's own handle, and the menu in turn knows the form's window.
  EXPECT_EQ(bar, menu->Handle());
  EXPECT_EQ(menu->WindowHandle(), form.Handle());
  EXPECT_EQ(::GetMenuItemCount(bar), 2);
  // Open lies in File's submenu, not on the bar, so its command is looked up by caption.
  const UINT openCommand = FindMenuCommand(bar, u"Open");
  // FindItem maps a command id back to the item that owns it.
  EXPECT_EQ(menu->FindItem(openCommand), openItem);
  ::SendMessageW(form.Handle(), WM_COMMAND, MAKEWPARAM(openCommand, 0), 0);
  ::SendMessageW(form.Handle(), WM_COMMAND, MAKEWPARAM(::GetMenuItemID(bar, 1), 0), 0);
  ::SendMessageW(form.Handle(), WM_COMMAND, MAKEWPARAM(999, 0), 0);
  // Help is reached by the command at bar position 1. Command 999 matches no item and clicks
  // nothing, so only two clicks are recorded.
  EXPECT_EQ(clicks.Items, (std::vector<TMenuItem*>{openItem, helpItem}));

  // A changed menu is built again and shown in place of the old bar.
  menu->Items()->Add(NewMenuItem(u"Window"));
  // MenuChanged on any item, here a sibling rather than the new one, rebuilds the whole bar. That
  // takes the count from 2 to 3.
  helpItem->MenuChanged();
  EXPECT_EQ(::GetMenuItemCount(::GetMenu(form.Handle())), 3);

  // The form owns the menu, yet deleting it directly clears the form's Menu and removes the bar
  // from its window.
  delete menu;
  EXPECT_EQ(form.Menu(), nullptr);
  EXPECT_EQ(::GetMenu(form.Handle()), nullptr);
}

namespace {

// Publishes ItemClick by name, so a stored "OnClick = ItemClick" can be bound to it. It records
// the Name of each clicked component.
class TMenuForm : public TForm {
  VELMORA_CLASS(TMenuForm, TForm)

 public:
  explicit TMenuForm(TComponent* owner) : TForm(owner) {}

  std::vector<String> Clicked;
  void ItemClick(TObject* sender) { Clicked.push_back(static_cast<TComponent*>(sender)->Name()); }

  static void Published(TPublished<TMenuForm>& p) { p.Method(u"ItemClick", &TMenuForm::ItemClick); }
};

// The menus as the writer stores them, inside a form.
const char16_t* const kStoredMenus = uR"(  object MainMenu1: TMainMenu
    AutoMerge = True
    Left = 8
    Top = 8
    object File1: TMenuItem
      Caption = '&File'
      object Open1: TMenuItem
        Caption = 'Open'
        ShortCut = 16463
        OnClick = ItemClick
      end
      object N1: TMenuItem
        Caption = '-'
      end
    end
    object Window1: TMenuItem
      Caption = 'Window'
      GroupIndex = 9
    end
  end
  object PopupMenu1: TPopupMenu
    MenuAnimation = [maTopToBottom]
    Left = 40
    Top = 8
    object Copy1: TMenuItem
      Caption = 'Copy'
      Checked = True
      RadioItem = True
      OnClick = ItemClick
    end
  end
)";

}  // namespace

// Loads menus from a form description, checks the tree they make, shows them, writes them back and
// frees parts of them.
TEST(MainMenus, AFormDescriptionWithMenusLoadsShowsAndStoresThem) {
  TUiHarness harness;
  // Menu and WindowMenu name components that are only defined further down the same text, so these
  // references must resolve after the whole description is read.
  const String description = u"object MenuForm: TMenuForm\n  Left = 10\n  Top = 10\n"
                             u"  Menu = MainMenu1\n  WindowMenu = Window1\n" +
                             String(kStoredMenus) + u"end\n";
  TRegisteredDescription registered(u"TMenuForm", description);
  auto form = std::make_unique<TMenuForm>(nullptr);
  // AfterConstruction reads the description registered above into the new form.
  form->AfterConstruction();

  // The items lie under their menus and parent items; the form owns them all.
  TMainMenu* menu = form->Menu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu, form->FindComponent(u"MainMenu1"));
  EXPECT_TRUE(menu->AutoMerge());
  ASSERT_EQ(menu->Items()->Count(), 2);
  TMenuItem* file = menu->Items()->Items(0);
  EXPECT_EQ(file, form->FindComponent(u"File1"));
  // Items are parented under their menu, yet their owner is the form.
  EXPECT_EQ(file->Owner(), form.get());
  EXPECT_EQ(file->GetParentMenu(), menu);
  ASSERT_EQ(file->Count(), 2);
  // The stored ShortCut number reads back as Ctrl+O.
  EXPECT_EQ(file->Items(0)->ShortCut(), ShortCut(u'O', scCtrl));
  EXPECT_TRUE(file->Items(1)->IsLine());
  // WindowMenu resolves to Window1, the bar's second item, which also keeps its GroupIndex of 9.
  EXPECT_EQ(form->WindowMenu(), menu->Items()->Items(1));
  EXPECT_EQ(menu->Items()->Items(1)->GroupIndex(), 9);
  auto* popup = dynamic_cast<TPopupMenu*>(form->FindComponent(u"PopupMenu1"));
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->MenuAnimation(), TMenuAnimation{maTopToBottom});
  ASSERT_EQ(popup->Items()->Count(), 1);
  EXPECT_TRUE(popup->Items()->Items(0)->RadioItem());

  // Shown, the bar's command reaches the stored handler; so does the pop-up's item.
  form->Show();
  HMENU bar = ::GetMenu(form->Handle());
  ASSERT_EQ(bar, menu->Handle());
  ::SendMessageW(form->Handle(), WM_COMMAND, MAKEWPARAM(FindMenuCommand(bar, u"Open\tCtrl+O"), 0), 0);
  // The tracker answers with Copy's command, as if the user had picked it. Popup then clicks that
  // item.
  TPopupTrackerOverride tracker([](HMENU shown, int, int) { return FindMenuCommand(shown, u"Copy"); });
  popup->Popup(0, 0);
  // The bar command and the pop-up choice both reached the same stored handler, in that order.
  EXPECT_EQ(form->Clicked, (std::vector<String>{u"Open1", u"Copy1"}));

  // Written back, the menus read as they were stored.
  EXPECT_NE(StoredComponentText(form.get()).find(kStoredMenus), std::u16string::npos)
      << StringToUtf8(StoredComponentText(form.get()));

  // An item freed on its own leaves its parent; the rest go with the form.
  delete form->FindComponent(u"N1");
  // Deleting N1 removes it from File, leaving File with one child.
  EXPECT_EQ(file->Count(), 1);
  // Window1 is also the form's WindowMenu. Freeing it takes it off the rebuilt bar and out of the
  // form's components.
  delete menu->Items()->Items(1);
  EXPECT_EQ(menu->Items()->Count(), 1);
  EXPECT_EQ(::GetMenuItemCount(::GetMenu(form->Handle())), 1);
  EXPECT_EQ(form->FindComponent(u"Window1"), nullptr);
  // Whatever remains is freed with the form.
  form.reset();
}

namespace {

// Reads only the type flags of the entry at a position.
UINT MenuItemType(HMENU menu, UINT position) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE;
  ::GetMenuItemInfoW(menu, position, TRUE, &info);
  return info.fType;
}

}  // namespace

// Each case sets the locale flag and both menus' BiDiMode, rebuilds the bar, shows the pop-up, and
// checks the right-to-left flags on each.
TEST(MainMenus, MenusRunFromRightToLeftOnlyUnderAMiddleEastLocaleThatAsksForIt) {
  TUiHarness harness;
  TForm form(nullptr);
  auto* menu = new TMainMenu(&form);
  auto file = NewMenuItem(u"File");
  file->Add(NewMenuItem(u"Open"));
  menu->Items()->Add(std::move(file));
  menu->Items()->Add(NewMenuItem(u"Help"));
  form.SetMenu(menu);
  form.Show();
  TPopupMenu popup(nullptr);
  popup.Items()->Add(NewMenuItem(u"Copy"));
  UINT popupType = 0;
  TPopupTrackerOverride tracker([&popupType](HMENU shown, int, int) {
    popupType = MenuItemType(shown, 0);
    return UINT(0);
  });

  // The loop changes the process-wide locale, so it is saved here and restored after the loop.
  const TSysLocale saved = SysLocale();
  // Right-to-left is expected only where the locale is Middle Eastern and the mode is
  // right-to-left, with or without alignment. Either condition alone gives left-to-right.
  struct {
    bool MiddleEast;
    TBiDiMode Mode;
    bool RightToLeft;
  } cases[] = {{true, bdRightToLeft, true}, {true, bdRightToLeftNoAlign, true},
               {true, bdLeftToRight, false}, {false, bdRightToLeft, false}};
  for (const auto& c : cases) {
    SysLocale().MiddleEast = c.MiddleEast;
    menu->SetBiDiMode(c.Mode);
    popup.SetBiDiMode(c.Mode);
    // Rebuilds the bar so that the new BiDiMode is applied to it.
    menu->MenuChanged();
    popup.Popup(0, 0);
    HMENU bar = ::GetMenu(form.Handle());
    const UINT rtl = c.RightToLeft ? MFT_RIGHTORDER : 0;
    // Entry 1 of the bar, Help, gets both right order and right justification. The submenu entry
    // and the pop-up entry are checked for right order only.
    EXPECT_EQ(MenuItemType(bar, 1) & (MFT_RIGHTORDER | MFT_RIGHTJUSTIFY),
              c.RightToLeft ? MFT_RIGHTORDER | MFT_RIGHTJUSTIFY : 0);
    EXPECT_EQ(MenuItemType(::GetSubMenu(bar, 0), 0) & MFT_RIGHTORDER, rtl);
    EXPECT_EQ(popupType & MFT_RIGHTORDER, rtl);
  }
  SysLocale() = saved;
}

// Without an action, InitiateAction calls nothing. With one, it asks the action to update, and
// once the action is freed the item forgets it.
TEST(MenuItemActions, AnItemAsksItsActionToUpdateAndForgetsItWhenItIsFreed) {
  struct TUpdates : TObject {
    void Update(TObject* sender) { Senders.push_back(sender); }
    std::vector<TObject*> Senders;
  } updates;
  auto item = NewMenuItem(u"Tile");
  item->InitiateAction();  // no action: nothing to ask
  auto action = std::make_unique<TBasicAction>(nullptr);
  // Update reports false while no OnUpdate handler is set.
  EXPECT_FALSE(action->Update()) << "without a handler";
  action->OnUpdate = TNotifyEvent(&updates, &TUpdates::Update);
  item->SetAction(action.get());
  item->InitiateAction();
  // The sender seen by OnUpdate is the action, not the item.
  EXPECT_EQ(updates.Senders, std::vector<TObject*>{action.get()});
  // Freeing the action clears the item's reference to it, so the following InitiateAction asks
  // nothing and the count stays at 1.
  action.reset();
  EXPECT_EQ(item->Action(), nullptr);
  item->InitiateAction();
  EXPECT_EQ(updates.Senders.size(), 1u);
}
