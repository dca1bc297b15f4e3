// A skinned MDI parent under the "Counter" skin: its companion and the client window's handler,
// a maximized child's buttons in the parent's menu line and what pressing them does, and what the
// providers of parent and child leave behind when they go.
#include "ui/win32.h"

#include "skin/windows/mdiform_win.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "base/scratch_dir.h"
#include "skin/controls/mainwnd_win.h"
#include "skin/engine/commondata.h"
#include "skin/engine/skinforms.h"
#include "skin/engine/skinconstants.h"
#include "skin/engine/skinmanager.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/pnggraphic_win.h"
#include "skin/engine/windowroutines.h"
#include "skin/windows/captionlayout.h"
#include "skin/windows/framemetrics.h"
#include "skin/windows/skinnedform_fixture.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/actions.h"
#include "ui/bitmap.h"
#include "ui/forms.h"
#include "ui/gdi_handles.h"
#include "ui/harness.h"
#include "ui/menus.h"
#include "counterskin_win.h"
#include "skin/engine/screen_capture.h"

namespace {

// Every child made by NewChild routes OnClose here. The handler counts each close and answers
// caHide, so a closed child is hidden rather than freed and stays valid for later checks.
class TChildCloses : public TObject {
 public:
  void Closed(TObject*, TCloseAction& action) {
    ++Count;
    action = caHide;
  }
  int Count = 0;
};

// A main menu of `owner` with one top-line item per (caption, GroupIndex).
TMainMenu* NewGroupedMainMenu(TComponent* owner,
                              std::initializer_list<std::pair<const char16_t*, int>> items) {
  // The menu belongs to owner, and each item is made unowned and then handed over to the menu by
  // Add.
  auto* menu = new TMainMenu(owner);
  for (const auto& [caption, group] : items) {
    auto item = std::make_unique<TMenuItem>(nullptr);
    item->SetCaption(caption);
    item->SetGroupIndex(group);
    menu->Items()->Add(std::move(item));
  }
  return menu;
}

// Records which top-line item the menu-line paint draws where, and lets the skin draw it.
class TLineItemDraws : public TObject {
 public:
  // The items are drawn again after this record is gone: they get the skin's handlers back.
  ~TLineItemDraws() override {
    // Puts back the handler saved for each item, so paints made after the record is gone still
    // reach the skin.
    for (auto& [item, skinned] : Skinned) item->OnAdvancedDrawItem = skinned;
  }
  void Wrap(TMenuItem* item) {
    // Saves the item's current handler, normally the skin's, before Draw takes its place.
    Skinned[item] = item->OnAdvancedDrawItem;
    item->OnAdvancedDrawItem = TAdvancedMenuDrawItemEvent(this, &TLineItemDraws::Draw);
  }
  void Draw(TObject* sender, TCanvas* canvas, TRect rect, TOwnerDrawState state) {
    auto* item = static_cast<TMenuItem*>(sender);
    // Records the caption and rectangle in paint order, then passes the paint on to the saved
    // handler so the skin still draws the item.
    Seen.emplace_back(item->Caption(), rect);
    Skinned[item](sender, canvas, rect, state);
  }
  std::map<TMenuItem*, TAdvancedMenuDrawItemEvent> Skinned;
  std::vector<std::pair<String, TRect>> Seen;
};

// The parent's whole-window paint asked for while its maximized active child is being shown.
class TShowingChildPaints : public TObject {
 public:
  // Acts only while the child is still showing, is zoomed and is the parent's active MDI child. At
  // those moments it marks the menu and background as changed and asks for a full paint.
  void Resized(TObject* sender) {
    auto* child = static_cast<TCustomForm*>(sender);
    if (!child->FormState().Contains(fsShowing) || !::IsZoomed(child->Handle()) ||
        Provider->Form->ActiveMDIChild() != child)
      return;
    ++Asked;
    Provider->MenuChanged = true;
    Provider->FCommonData->BGChanged = true;
    // Painted is set if PaintAll reports false or clears BGChanged. The test expects neither while
    // the child is being shown.
    Painted |= !Provider->PaintAll() || !Provider->FCommonData->BGChanged;
  }
  TsSkinProvider* Provider = nullptr;
  int Asked = 0;
  bool Painted = false;
};

// Each test gets a shown, skinned MDI parent with a one-item "File" main menu; children are added
// through NewChild.
class MDIForm : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = CounterSkinManager();
    ASSERT_TRUE(manager->CommonSkinData.Active);
    parent = NewMDIParentForm(40, 40, 500, 400);
    auto* menu = new TMainMenu(parent.get());
    auto item = std::make_unique<TMenuItem>(nullptr);
    item->SetCaption(u"File");
    menu->Items()->Add(std::move(item));
    parent->SetMenu(menu);
    provider = new TsSkinProvider(parent.get());
    provider->AfterConstruction();
    parent->Show();
    // Settles the messages posted while showing before any test reads window or menu state.
    harness.ProcessMessages();
  }
  void TearDown() override {
    // Freeing the parent also frees the children it owns, and closes, declared last, outlives
    // them.
    parent.reset();
    manager.reset();
  }
  // A skinned child of the parent, maximized when asked, with a main menu of those items.
  TForm* NewChild(bool maximized, std::initializer_list<std::pair<const char16_t*, int>> menu = {}) {
    // The child belongs to the parent, has its own provider, and is maximized only after Show. The
    // messages are then processed so its state and the parent's menu line are settled.
    auto* child = new TForm(parent.get());
    child->SetFormStyle(fsMDIChild);
    child->SetBounds(10, 10, 200, 150);
    if (menu.size() > 0) child->SetMenu(NewGroupedMainMenu(child, menu));
    child->OnClose = TCloseEvent(&closes, &TChildCloses::Closed);
    auto* childProvider = new TsSkinProvider(child);
    childProvider->AfterConstruction();
    child->Show();
    if (maximized) child->SetWindowState(wsMaximized);
    harness.ProcessMessages();
    return child;
  }
  void RepaintParent() {
    // Marking the background as changed makes PaintAll redraw the parent's whole-window image in
    // FCacheBmp, which the tests read pixel by pixel.
    provider->FCommonData->BGChanged = true;
    provider->PaintAll();
  }

  TUiHarness harness;
  std::unique_ptr<TsSkinManager> manager;
  std::unique_ptr<TForm> parent;
  // Owned by the parent form as a component, not by the fixture.
  TsSkinProvider* provider = nullptr;  // the parent's
  TChildCloses closes;
};

TEST_F(MDIForm, TheClientHandlerIsMadeOnceRebuiltOnRequestAndDroppedWithTheSkin) {
  ASSERT_NE(provider->MDIForm, nullptr);
  EXPECT_EQ(MDIParentProvider, provider);
  TsMDIForm& companion = *provider->MDIForm;
  ASSERT_NE(companion.ListSW, nullptr);
  // ListSW is the handler attached to the MDI client window.
  EXPECT_EQ(HandlerOfWindow(parent->ClientHandle()), companion.ListSW.get());
  // The Tag tells this handler apart from a new one: ConnectToClient keeps the same handler (Tag
  // stays 7), while RefreshMDIScrolls builds a fresh one (Tag 0).
  companion.ListSW->Tag = 7;  // marks this handler
  companion.ConnectToClient();
  EXPECT_EQ(companion.ListSW->Tag, 7);
  companion.RefreshMDIScrolls();
  ASSERT_NE(companion.ListSW, nullptr);
  EXPECT_EQ(companion.ListSW->Tag, 0);
  EXPECT_TRUE(IsWindowSkinned(parent->ClientHandle()));

  // Turning the skin off drops the companion and leaves the client window unskinned.
  manager->SetActive(false);
  EXPECT_EQ(provider->MDIForm, nullptr);
  EXPECT_FALSE(IsWindowSkinned(parent->ClientHandle()));
}

TEST_F(MDIForm, AMaximizedChildsIconLeadsTheMenuLineAndTheItemsFollowIt) {
  constexpr TColor LineColor = 0x207020, ItemColor = 0xD0D0F0;
  // The menu line and its items are painted in two flat colours, so any other colour inside the
  // first menu slot must come from the child's icon.
  FlattenSkinSection(*manager, ssMenuLine, LineColor);
  FlattenSkinSection(*manager, ssMenuItem, ItemColor);
  TForm* child = NewChild(true);
  ASSERT_TRUE(MDIChildIconVisible());
  RepaintParent();
  HWND wnd = parent->Handle();
  RECT window{}, place{};
  ::GetWindowRect(wnd, &window);
  // The image covers the whole window, so screen points from GetMenuItemRect are turned into image
  // points by subtracting the window's top-left corner.
  TCanvas& cache = *provider->FCommonData->FCacheBmp->Canvas();
  // The system gives the child's window menu the bar's first place: the icon is painted there
  // and "File" in the second.
  ASSERT_TRUE(::GetMenuItemRect(wnd, ::GetMenu(wnd), 0, &place));
  int iconPixels = 0;
  for (LONG y = place.top; y < place.bottom; ++y)
    for (LONG x = place.left; x < place.right; ++x) {
      const TColor c = cache.Pixels(x - window.left, y - window.top);
      if (c != LineColor && c != ItemColor) ++iconPixels;
    }
  // More than 20 pixels of neither flat colour shows that an icon was drawn in the first slot.
  EXPECT_GT(iconPixels, 20);
  ASSERT_TRUE(::GetMenuItemRect(wnd, ::GetMenu(wnd), 1, &place));
  // A point 2 pixels inside the bottom-right corner of the second slot must show the item colour,
  // since "File" is drawn there.
  EXPECT_EQ(cache.Pixels(place.right - window.left - 2, place.bottom - window.top - 2), ItemColor);

  // Restored, the child leaves the first place to "File".
  child->SetWindowState(wsNormal);
  harness.ProcessMessages();
  EXPECT_FALSE(MDIChildIconVisible());
  RepaintParent();
  ASSERT_TRUE(::GetMenuItemRect(wnd, ::GetMenu(wnd), 0, &place));
  // After the restore, the first slot itself holds "File" and shows the item colour.
  EXPECT_EQ(cache.Pixels(place.right - window.left - 2, place.bottom - window.top - 2), ItemColor);
}

TEST_F(MDIForm, AMaximizedChildsMergedItemsArePaintedInTheMenuLineInGroupOrder) {
  constexpr TColor ItemColor = 0xD0D0F0;
  FlattenSkinSection(*manager, ssMenuItem, ItemColor);
  TMainMenu* bar = parent->Menu();
  // "File" keeps GroupIndex 0, so the bar's groups become 0, 1 and 5.
  for (const auto& [caption, group] : {std::pair{u"P1", 1}, std::pair{u"P5", 5}}) {
    auto item = std::make_unique<TMenuItem>(nullptr);
    item->SetCaption(caption);
    item->SetGroupIndex(group);
    bar->Items()->Add(std::move(item));
  }
  // Tells the menu its items changed, so the new items reach the real bar.
  bar->MenuChanged();
  HWND wnd = parent->Handle();
  using Painted = std::vector<std::pair<String, TRect>>;
  // What the line should show: those captions at the real bar's places after the child's icon.
  const auto expected = [&](std::initializer_list<const char16_t*> captions) {
    // Position 0 of the real bar belongs to the maximized child's icon, so the expected captions
    // take positions from 1 on, in window coordinates like the recorded rectangles.
    RECT window{};
    ::GetWindowRect(wnd, &window);
    Painted places;
    UINT position = 1;
    for (const char16_t* caption : captions) {
      RECT r{};
      EXPECT_TRUE(::GetMenuItemRect(wnd, ::GetMenu(wnd), position++, &r));
      places.emplace_back(caption, TRect{r.left - window.left, r.top - window.top,
                                         r.right - window.left, r.bottom - window.top});
    }
    return places;
  };
  const auto painted = [&] {
    // A first repaint comes before BarItems is read. The draws recorded during the second repaint
    // are checked in the image and then compared, order and rectangles both, with the expected
    // list.
    RepaintParent();
    // Going out of scope at the end of the lambda, draws gives the items their skin handlers back.
    TLineItemDraws draws;
    for (TMenuItem* item : bar->BarItems()) draws.Wrap(item);
    RepaintParent();
    for (const auto& [caption, rect] : draws.Seen)
      EXPECT_EQ(provider->FCommonData->FCacheBmp->Canvas()->Pixels(rect.Right - 2, rect.Bottom - 2),
                ItemColor) << StringToUtf8(caption);
    return draws.Seen;
  };
  // A child group replaces the parent's group of its index.
  NewChild(true, {{u"C0", 0}, {u"C5", 5}});
  ASSERT_TRUE(MDIChildIconVisible());
  // C0 takes the place of "File" in group 0, and C5 takes the place of P5 in group 5, giving C0,
  // P1, C5.
  EXPECT_EQ(painted(), expected({u"C0", u"P1", u"C5"}));
  // A child group the parent lacks goes between the parent's groups.
  NewChild(true, {{u"D0", 0}, {u"D2", 2}});
  ASSERT_TRUE(MDIChildIconVisible());
  // The new child is active: D0 again takes group 0, and D2, a group the parent lacks, goes
  // between P1 and P5.
  EXPECT_EQ(painted(), expected({u"D0", u"P1", u"D2", u"P5"}));
}

TEST_F(MDIForm, TheMenuLineIsThereWhileTheActiveChildHasAVisibleItemOfItsOwn) {
  // With its only item hidden, the parent's own menu gives the frame no line to show.
  parent->Menu()->Items()->Items(0)->SetVisible(false);
  EXPECT_FALSE(MenuPresent(provider->FrameInputs())) << "the parent's own line shows nothing";
  TForm* child = NewChild(false, {{u"C0", 0}});
  ASSERT_EQ(parent->ActiveMDIChild(), child);
  // The active child's visible item is merged into the line, so the line is present again.
  EXPECT_TRUE(MenuPresent(provider->FrameInputs())) << "the child's item goes into it";
  child->Menu()->Items()->Items(0)->SetVisible(false);
  EXPECT_FALSE(MenuPresent(provider->FrameInputs()));
}

TEST_F(MDIForm, NoMenuLineIsPaintedWhileAMaximizedChildIsBeingShown) {
  TShowingChildPaints paints;
  paints.Provider = provider;
  // This child has no provider of its own and is set to maximized before Show, so it is resized
  // while still showing.
  auto* child = new TForm(parent.get());
  child->SetFormStyle(fsMDIChild);
  child->SetWindowState(wsMaximized);
  child->OnResize = TNotifyEvent(&paints, &TShowingChildPaints::Resized);
  child->Show();
  harness.ProcessMessages();
  // At least one resize happened in the showing, zoomed, active state that Resized watches for.
  ASSERT_GT(paints.Asked, 0);
  EXPECT_FALSE(paints.Painted);
  // Once shown, the paint goes on.
  provider->MenuChanged = true;
  provider->FCommonData->BGChanged = true;
  // After the showing, a full paint runs and clears both flags.
  EXPECT_TRUE(provider->PaintAll());
  EXPECT_FALSE(provider->FCommonData->BGChanged);
  EXPECT_FALSE(provider->MenuChanged);
}

TEST_F(MDIForm, AnActivatedChildRepaintsTheParentsLineWhenMaximizedElseDropsItsSystemMenuStyle) {
  constexpr TColor ItemColor = 0xD0D0F0, Stale = 0xFF00FF;
  FlattenSkinSection(*manager, ssMenuItem, ItemColor);
  TForm* child = NewChild(false);
  HWND wnd = child->Handle();
  ::SetWindowLongPtrW(wnd, GWL_STYLE, ::GetWindowLongPtrW(wnd, GWL_STYLE) | WS_SYSMENU);
  ::SendMessageW(wnd, WM_CHILDACTIVATE, 0, 0);
  EXPECT_EQ(::GetWindowLongPtrW(wnd, GWL_STYLE) & WS_SYSMENU, 0) << "the skin draws its own";

  // Maximized, the child's buttons live in the parent's line: that line is painted again.
  child->SetWindowState(wsMaximized);
  harness.ProcessMessages();
  ASSERT_TRUE(MDIChildIconVisible());
  RepaintParent();
  HWND parentWnd = parent->Handle();
  RECT window{}, file{};
  ::GetWindowRect(parentWnd, &window);
  // The child is maximized, so the first slot holds its icon and "File" is in the second.
  ASSERT_TRUE(::GetMenuItemRect(parentWnd, ::GetMenu(parentWnd), 1, &file));
  const TPoint at{file.right - window.left - 2, file.bottom - window.top - 2};
  TCanvas& cache = *provider->FCommonData->FCacheBmp->Canvas();
  ASSERT_EQ(cache.Pixels(at.X, at.Y), ItemColor);
  // A stale pixel is put into the image. The BGChanged check makes sure no repaint was already
  // pending, so only the activation below can paint over it.
  cache.SetPixels(at.X, at.Y, Stale);
  ASSERT_FALSE(provider->FCommonData->BGChanged);
  ::SendMessageW(wnd, WM_CHILDACTIVATE, 0, 0);
  EXPECT_EQ(provider->FCommonData->FCacheBmp->Canvas()->Pixels(at.X, at.Y), ItemColor);
}

TEST_F(MDIForm, AMaximizedChildKeepsTheSkinsRegion) {
  TForm* child = NewChild(true);
  ASSERT_TRUE(::IsZoomed(child->Handle()));
  TsSkinProvider* childProvider = nullptr;
  for (int i = 0; i < child->ComponentCount(); ++i)
    if (auto* p = dynamic_cast<TsSkinProvider*>(child->Components(i))) childProvider = p;
  ASSERT_NE(childProvider, nullptr);
  // Applies the provider's region to the maximized child. GetWindowRgn then copies that region
  // into applied, or returns ERROR if the window has none.
  childProvider->ApplyWindowRegion(false, true);
  TRegionHandle applied(::CreateRectRgn(0, 0, 0, 0));
  ASSERT_NE(::GetWindowRgn(child->Handle(), applied.Get()), ERROR);
  TRegionHandle made(childProvider->MakeProviderRegion(0, 0));
  // The applied region must equal what MakeProviderRegion(0, 0) builds.
  EXPECT_TRUE(::EqualRgn(applied.Get(), made.Get()));
  EXPECT_FALSE(::PtInRegion(applied.Get(), 0, 0)) << "the corner runs are cut";
}

TEST_F(MDIForm, DuringAMenuLoopTheIconsWindowShowsTheFrameBeneathIt) {
  NewChild(false);
  ::SendMessageW(parent->Handle(), WM_ENTERMENULOOP, FALSE, 0);
  // With no maximized child there are no buttons in the line, so no icons window is made.
  EXPECT_EQ(provider->MDIIconsForm, nullptr) << "only over a maximized child's buttons";
  ::SendMessageW(parent->Handle(), WM_EXITMENULOOP, FALSE, 0);

  parent->ActiveMDIChild()->SetWindowState(wsMaximized);
  harness.ProcessMessages();
  RepaintParent();
  ::SendMessageW(parent->Handle(), WM_ENTERMENULOOP, FALSE, 0);
  ASSERT_NE(provider->MDIIconsForm, nullptr);
  EXPECT_TRUE(provider->InMenu);
  HWND icons = provider->MDIIconsForm->Handle();
  // The icons window carries SkinExclusionTag.
  EXPECT_EQ(provider->MDIIconsForm->Tag(), SkinExclusionTag);
  EXPECT_TRUE(::IsWindowVisible(icons));
  TScratchDir scratch;
  const String shot = scratch / u"mdi_icons.png";
  // Captures the icons window as shown on screen, then copies it into a 32-bit bitmap so it can be
  // read pixel by pixel.
  ASSERT_TRUE(CaptureRaisedWindow(icons, shot));
  TPNGGraphic png;
  png.LoadFromFile(shot);
  auto seen = NewDibBitmap32(png.Width(), png.Height());
  ::BitBlt(seen->Canvas()->Handle(), 0, 0, png.Width(), png.Height(), png.Canvas()->Handle(), 0,
           0, SRCCOPY);
  ::GdiFlush();
  RECT own{}, form{};
  ::GetWindowRect(icons, &own);
  ::GetWindowRect(parent->Handle(), &form);
  // The widths must match before the loop reads the capture at every x.
  ASSERT_EQ(seen->Width(), own.right - own.left);
  const TPixelView screen = PixelViewOf(*seen);
  const TPixelView cache = PixelViewOf(*provider->FCommonData->FCacheBmp);
  int differing = 0;
  // Each screen pixel is compared with the image at the icons window's offset inside the parent
  // window. The 0xFFFFFF mask ignores the top byte, so only colour counts.
  for (int y = 0; y < screen.Height; ++y)
    for (int x = 0; x < screen.Width; ++x)
      if (((screen.Pixel(x, y) ^ cache.Pixel(own.left - form.left + x, own.top - form.top + y)) &
           0xFFFFFFu) != 0)
        ++differing;
  EXPECT_EQ(differing, 0);

  ::SendMessageW(parent->Handle(), WM_EXITMENULOOP, FALSE, 0);
  // Leaving the menu loop frees the icons window and clears InMenu.
  EXPECT_EQ(provider->MDIIconsForm, nullptr);
  EXPECT_FALSE(provider->InMenu);
}

// Counts its updates and disables its item, as a command that cannot run now does.
class TTileUpdate : public TObject {
 public:
  // Disabling the item stands for a command that cannot run now. The test checks below that this
  // reached the system menu as a grey item.
  void Update(TObject*) {
    ++Count;
    Item->SetEnabled(false);
  }
  TMenuItem* Item = nullptr;
  int Count = 0;
};

TEST_F(MDIForm, TheWindowMenuListsTheShownChildrenAndChoosingOneActivatesIt) {
  TMainMenu* bar = parent->Menu();
  auto window = std::make_unique<TMenuItem>(nullptr);
  window->SetCaption(u"Window");
  auto tile = std::make_unique<TMenuItem>(nullptr);
  tile->SetCaption(u"Tile");
  TTileUpdate update;
  update.Item = tile.get();
  TBasicAction tileAction(nullptr);
  tileAction.OnUpdate = TNotifyEvent(&update, &TTileUpdate::Update);
  // Tile takes its update from the action, so the action's OnUpdate runs whenever the Window menu
  // brings its items up to date.
  tile->SetAction(&tileAction);
  window->Add(std::move(tile));
  TMenuItem* windowMenu = window.get();
  bar->Items()->Add(std::move(window));
  bar->MenuChanged();
  parent->SetWindowMenu(windowMenu);
  TForm* first = NewChild(false);
  first->SetCaption(u"First");
  TForm* hidden = NewChild(false);
  hidden->SetCaption(u"Hidden");
  TForm* last = NewChild(false);
  last->SetCaption(u"Last");
  // The hidden child must be left out of the list, and last is made the active child.
  hidden->Hide();
  ::SendMessageW(parent->ClientHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(last->Handle()), 0);
  harness.ProcessMessages();
  ASSERT_EQ(parent->ActiveMDIChild(), last);

  HMENU popup = bar->PopupHandle(windowMenu);
  ASSERT_NE(popup, nullptr);
  // Opened twice, the list is made again, not added to.
  for (int opening = 0; opening < 2; ++opening)
    ::SendMessageW(parent->Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup),
                   MAKELPARAM(1, 0));
  // The menu holds Tile, a separator and the two shown children, so 4 items. Had the second
  // opening appended to the list instead of rebuilding it, there would be more.
  ASSERT_EQ(windowMenu->Count(), 4);
  EXPECT_EQ(::GetMenuItemCount(popup), 4);
  // The menu's own command was brought up to date at each opening, before it was shown.
  EXPECT_EQ(update.Count, 2);
  EXPECT_NE(::GetMenuState(popup, 0, MF_BYPOSITION) & MF_GRAYED, 0u);
  EXPECT_TRUE(windowMenu->Items(1)->IsLine());
  // The active child is listed first and checked; the other shown child follows it unchecked.
  EXPECT_EQ(windowMenu->Items(2)->Caption(), u"Last");
  EXPECT_TRUE(windowMenu->Items(2)->Checked());
  EXPECT_EQ(windowMenu->Items(3)->Caption(), u"First");
  EXPECT_FALSE(windowMenu->Items(3)->Checked());

  // Choosing the item at position 3, "First", through the bar's own command dispatch must make
  // that child the active one.
  EXPECT_TRUE(bar->DispatchCommand(::GetMenuItemID(popup, 3)));
  harness.ProcessMessages();
  EXPECT_EQ(parent->ActiveMDIChild(), first);
}

TEST_F(MDIForm, AMaximizedChildsButtonsLieInTheMenuLineAndActOnTheChild) {
  TForm* child = NewChild(true);
  ASSERT_TRUE(provider->MDIButtonsVisible());
  RepaintParent();
  const TacFrameInputs in = provider->FrameInputs();
  const std::int32_t w = provider->FCommonData->FCacheBmp->Width();
  // The buttons end at the image's width less the frame border and the shadow's right side.
  const std::int32_t edge = w - WindowBorderWidth(in, true, true) - FrameShadowSize(in).Right;
  const std::int32_t bw = MDIButtonWidth(in);
  // Each button is bw wide with a 1-pixel gap. With edge 480 and bw 16, for example, Close starts
  // at 463, Max at 446 and Min at 429.
  EXPECT_EQ(provider->MDIMin.cpRect.Left, edge - 3 * (bw + 1));
  EXPECT_EQ(provider->MDIMax.cpRect.Left, edge - 2 * (bw + 1));
  EXPECT_EQ(provider->MDIClose.cpRect.Left, edge - (bw + 1));
  EXPECT_EQ(provider->MDIClose.cpRect.Right - provider->MDIClose.cpRect.Left, bw);

  // A click through the parent's own messages: the hit test names the button, its press and
  // release act on the child.
  const auto press = [&](std::int32_t code) {
    std::vector<TacHitElement> buttons;
    // Takes the button's rectangle from the provider's own hit list. Its centre, moved into screen
    // coordinates by the window's corner, is the point clicked.
    provider->AddMDIButtonHits(buttons);
    const auto button = std::find_if(buttons.begin(), buttons.end(),
                                     [&](const TacHitElement& e) { return e.Code == code; });
    ASSERT_NE(button, buttons.end());
    RECT w{};
    ::GetWindowRect(parent->Handle(), &w);
    const LPARAM at = MAKELPARAM(w.left + (button->Rect.Left + button->Rect.Right) / 2,
                                 w.top + (button->Rect.Top + button->Rect.Bottom) / 2);
    const auto hit = static_cast<std::int32_t>(::SendMessageW(parent->Handle(), WM_NCHITTEST, 0, at));
    // WM_NCHITTEST at that point must answer the button's own code before the press and release
    // are sent.
    ASSERT_EQ(hit, code);
    ::SendMessageW(parent->Handle(), WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), at);
    ::SendMessageW(parent->Handle(), WM_NCLBUTTONUP, static_cast<WPARAM>(hit), at);
    harness.ProcessMessages();
  };
  press(MDIMinimizeCode);
  // Minimize leaves the child iconic, so the child is maximized again before the next button.
  EXPECT_TRUE(::IsIconic(child->Handle()));
  child->SetWindowState(wsMaximized);
  harness.ProcessMessages();
  press(MDIRestoreCode);
  EXPECT_EQ(child->WindowState(), wsNormal);
  // Restore must not close the child.
  EXPECT_EQ(closes.Count, 0);
  child->SetWindowState(wsMaximized);
  harness.ProcessMessages();
  press(MDICloseCode);
  // Close reaches the child's OnClose once. caHide keeps the child alive.
  EXPECT_EQ(closes.Count, 1);
  // The parent's image must not be left in its updating state after the buttons act.
  EXPECT_FALSE(provider->FCommonData->ReadUpdating());
}

TEST_F(MDIForm, TheButtonsActionsWithoutAnActiveChildDoNothing) {
  ASSERT_EQ(parent->ActiveMDIChild(), nullptr);
  // With no active child, each click handler does nothing; in particular, no child is created.
  provider->MDIForm->CloseClick(nullptr);
  provider->MDIForm->MinClick(nullptr);
  provider->MDIForm->RestoreClick(nullptr);
  harness.ProcessMessages();
  EXPECT_EQ(parent->MDIChildCount(), 0);
}

TEST_F(MDIForm, TheProvidersOfChildAndParentLeaveNothingBehind) {
  TForm* child = NewChild(false);
  auto* menu = new TMainMenu(child);
  child->SetMenu(menu);
  // Gives the child its own main menu, then paints the parent once so its image is up to date
  // before the mark.
  RepaintParent();
  // A mark over the parent's picture: painting the frame again covers it.
  TBitmap& cache = *provider->FCommonData->FCacheBmp;
  ::SetPixel(cache.Canvas()->Handle(), cache.Width() / 2, 5, RGB(1, 2, 3));
  TacProviderBase* childProvider = ProviderOf(child);
  ASSERT_NE(childProvider, nullptr);
  // This lookup gives the provider as TacProviderBase, so it is cast back to TsSkinProvider to be
  // deleted.
  delete dynamic_cast<TsSkinProvider*>(childProvider);
  EXPECT_NE(::GetPixel(cache.Canvas()->Handle(), cache.Width() / 2, 5), RGB(1, 2, 3));

  // Deleting the parent's provider must clear the global MDI parent pointer and leave the client
  // window unskinned.
  delete provider;
  EXPECT_EQ(MDIParentProvider, nullptr);
  EXPECT_FALSE(IsWindowSkinned(parent->ClientHandle()));
}

}  // namespace
