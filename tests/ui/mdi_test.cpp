// MDI forms: the client window beside the form's aligned controls, children made in it, listed
// front first and activated by it, their window state following the user, closing and freeing
// them, and the error of a child without an MDI form.
#include <gtest/gtest.h>

#include <vector>

#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/harness.h"
#include "ui/menus.h"
#include "ui/screen.h"

namespace {

class TDocumentForm : public TForm {
  VELMORA_CLASS(TDocumentForm, TForm)

 public:
  explicit TDocumentForm(TComponent* owner) : TForm(owner) {}

  TCloseAction Action = caHide;
  bool ChangeAction = false;
  void DocumentClose(TObject*, TCloseAction& action) {
    if (ChangeAction) action = Action;
  }

  static void Published(TPublished<TDocumentForm>& p) {
    p.Method(u"DocumentClose", &TDocumentForm::DocumentClose);
  }
};

const char16_t* const kDocument = uR"(object DocumentForm: TDocumentForm
  Left = 10
  Top = 10
  Width = 200
  Height = 150
  Caption = 'Document'
  FormStyle = fsMDIChild
  OnClose = DocumentClose
end
)";

// An MDI form 500 x 400 (client) with a tool panel along its top.
std::unique_ptr<TForm> MakeMainForm(TUiHarness& harness) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetFormStyle(fsMDIForm);
  form->SetBorderStyle(bsSingle);
  form->SetClientWidth(500);
  form->SetClientHeight(400);
  auto* tools = new TPanel(form.get());
  tools->SetParent(form.get());
  tools->SetHeight(30);
  tools->SetAlign(alTop);
  form->Show();
  harness.ProcessMessages();
  return form;
}

TDocumentForm* NewDocument(TUiHarness& harness, TForm* owner, const String& caption) {
  TRegisteredDescription description(u"TDocumentForm", kDocument);
  auto* document = new TDocumentForm(owner);
  document->AfterConstruction();
  document->SetCaption(caption);
  harness.ProcessMessages();
  return document;
}

TRect WindowRectIn(HWND window, HWND parent) {
  RECT r;
  ::GetWindowRect(window, &r);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return Rect(r.left, r.top, r.right, r.bottom);
}

class TMergedClicks : public TObject {
 public:
  void Clicked(TObject* sender) { Captions.push_back(static_cast<TMenuItem*>(sender)->Caption()); }
  std::vector<String> Captions;
};

// A main menu of `owner` with one item per (caption, GroupIndex), each clicking into `clicks`.
TMainMenu* NewGroupedMenu(TComponent* owner, std::initializer_list<std::pair<const char16_t*, int>> items,
                          TMergedClicks& clicks) {
  auto* menu = new TMainMenu(owner);
  for (const auto& [caption, group] : items) {
    auto item = std::make_unique<TMenuItem>(nullptr);
    item->SetCaption(caption);
    item->SetGroupIndex(group);
    item->OnClick = TNotifyEvent(&clicks, &TMergedClicks::Clicked);
    menu->Items()->Add(std::move(item));
  }
  return menu;
}

// The texts of a window's menu bar; the bitmap entries of a maximized child are left out.
std::vector<String> MenuBarTexts(HWND window) {
  std::vector<String> texts;
  HMENU bar = ::GetMenu(window);
  for (int i = 0; i < ::GetMenuItemCount(bar); ++i) {
    wchar_t text[64] = {};
    if (::GetMenuStringW(bar, static_cast<UINT>(i), text, 64, MF_BYPOSITION) > 0)
      texts.emplace_back(reinterpret_cast<const Char*>(text));
  }
  return texts;
}

}  // namespace

TEST(MdiTest, TheActiveChildsMenuIsMergedIntoTheBarByGroupIndex) {
  TUiHarness harness;
  std::unique_ptr<TForm> form = MakeMainForm(harness);
  TMergedClicks clicks;
  form->SetMenu(NewGroupedMenu(form.get(), {{u"P0", 0}, {u"P1", 1}, {u"P5", 5}}, clicks));
  using Texts = std::vector<String>;
  EXPECT_EQ(MenuBarTexts(form->Handle()), (Texts{u"P0", u"P1", u"P5"}));
  const auto newChild = [&](std::initializer_list<std::pair<const char16_t*, int>> items) {
    auto* child = new TForm(form.get());
    child->SetFormStyle(fsMDIChild);
    child->SetMenu(NewGroupedMenu(child, items, clicks));
    child->Show();
    harness.ProcessMessages();
    return child;
  };
  // A child group takes the place of the parent's group of that index; a new group goes
  // between the parent's groups.
  TForm* a = newChild({{u"A0", 0}, {u"A5", 5}});
  EXPECT_EQ(MenuBarTexts(form->Handle()), (Texts{u"A0", u"P1", u"A5"}));
  TForm* b = newChild({{u"B0", 0}, {u"B2", 2}});
  EXPECT_EQ(MenuBarTexts(form->Handle()), (Texts{u"B0", u"P1", u"B2", u"P5"}));
  // The frame's commands reach the merged items too.
  HMENU bar = ::GetMenu(form->Handle());
  for (const char16_t* caption : {u"B2", u"P1"})
    ::SendMessageW(form->Handle(), WM_COMMAND, MAKEWPARAM(FindMenuCommand(bar, caption), 0), 0);
  EXPECT_EQ(clicks.Captions, (Texts{u"B2", u"P1"}));

  // Activation switches the merged menu.
  ::SendMessageW(form->ClientHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a->Handle()), 0);
  harness.ProcessMessages();
  EXPECT_EQ(MenuBarTexts(form->Handle()), (Texts{u"A0", u"P1", u"A5"}));
  // A maximized child's system menu stays at the bar's front when the bar is built again, and
  // is not destroyed with the old bar.
  a->SetWindowState(wsMaximized);
  harness.ProcessMessages();
  form->Menu()->MenuChanged();
  bar = ::GetMenu(form->Handle());
  EXPECT_EQ(::GetSubMenu(bar, 0), ::GetSystemMenu(a->Handle(), FALSE));
  EXPECT_TRUE(::IsMenu(::GetSystemMenu(a->Handle(), FALSE)));
  EXPECT_EQ(MenuBarTexts(form->Handle()), (Texts{u"A0", u"P1", u"A5"}));
  a->SetWindowState(wsNormal);
  harness.ProcessMessages();

  // A child that goes takes its items along; the next active child's come in.
  delete a;
  harness.ProcessMessages();
  EXPECT_EQ(MenuBarTexts(form->Handle()), (Texts{u"B0", u"P1", u"B2", u"P5"}));
  // A freed merged menu leaves the parent's own bar.
  delete b->Menu();
  EXPECT_EQ(MenuBarTexts(form->Handle()), (Texts{u"P0", u"P1", u"P5"}));
  delete b;
  harness.ProcessMessages();
  EXPECT_EQ(MenuBarTexts(form->Handle()), (Texts{u"P0", u"P1", u"P5"}));
}

TEST(MdiTest, TheClientWindowTakesWhatTheAlignedControlsLeave) {
  TUiHarness harness;
  std::unique_ptr<TForm> form = MakeMainForm(harness);
  HWND client = form->ClientHandle();
  ASSERT_NE(client, nullptr);
  wchar_t className[32];
  ::GetClassNameW(client, className, 32);
  EXPECT_STREQ(className, L"MDIClient");
  EXPECT_EQ(::GetParent(client), form->Handle());
  EXPECT_EQ(WindowRectIn(client, form->Handle()), Rect(0, 30, 500, 400));
  form->SetClientHeight(300);
  harness.ProcessMessages();
  EXPECT_EQ(WindowRectIn(client, form->Handle()), Rect(0, 30, 500, 300));

  TForm plain(nullptr);
  plain.HandleNeeded();
  EXPECT_EQ(plain.ClientHandle(), nullptr);
  EXPECT_EQ(plain.MDIChildCount(), 0);
  EXPECT_EQ(plain.ActiveMDIChild(), nullptr);
}

TEST(MdiTest, ChildrenLiveInTheClientFrontOneFirstAndFollowActivation) {
  TUiHarness harness;
  std::unique_ptr<TForm> form = MakeMainForm(harness);
  TDocumentForm* first = NewDocument(harness, form.get(), u"First");
  TDocumentForm* second = NewDocument(harness, form.get(), u"Second");
  TDocumentForm* third = NewDocument(harness, form.get(), u"Third");
  // Shown once created, inside the client, at their designed places.
  EXPECT_TRUE(::IsWindowVisible(first->Handle()));
  EXPECT_EQ(::GetParent(first->Handle()), form->ClientHandle());
  EXPECT_EQ(WindowRectIn(first->Handle(), form->ClientHandle()).Left, 10);
  EXPECT_EQ(form->MDIChildCount(), 3);
  EXPECT_EQ(form->ActiveMDIChild(), third);
  EXPECT_EQ(form->MDIChildren(0), third);
  EXPECT_TRUE(third->Active());
  EXPECT_THROW(form->MDIChildren(3), EListError);

  // A new window of the MDI form (its border style changed) takes its shown children along.
  form->SetBorderStyle(bsSizeable);
  harness.ProcessMessages();
  EXPECT_EQ(form->MDIChildCount(), 3);
  EXPECT_EQ(::GetParent(second->Handle()), form->ClientHandle());
  EXPECT_TRUE(::IsWindowVisible(second->Handle()));
  EXPECT_EQ(form->ActiveMDIChild(), third);

  ::SendMessageW(form->ClientHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(first->Handle()), 0);
  harness.ProcessMessages();
  EXPECT_EQ(form->ActiveMDIChild(), first);
  EXPECT_EQ(form->MDIChildren(0), first);
  EXPECT_TRUE(first->Active());
  EXPECT_FALSE(third->Active());
  EXPECT_EQ(Screen->ActiveForm(), first);

  // Freeing a child takes it out of the client.
  delete second;
  harness.ProcessMessages();
  EXPECT_EQ(form->MDIChildCount(), 2);
  EXPECT_EQ(form->ActiveMDIChild(), first);

  // Freeing the MDI form takes its children's windows and the children it owns, in an order
  // that leaves no form with a window already gone.
  HWND windows[] = {first->Handle(), third->Handle(), form->ClientHandle()};
  form.reset();
  for (HWND window : windows) EXPECT_FALSE(::IsWindow(window));
}

TEST(MdiTest, AChildsWindowStateFollowsTheClientAndItsOwn) {
  TUiHarness harness;
  std::unique_ptr<TForm> form = MakeMainForm(harness);
  TDocumentForm* document = NewDocument(harness, form.get(), u"Document");
  NewDocument(harness, form.get(), u"Other");
  ::SendMessageW(form->ClientHandle(), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(document->Handle()), 0);
  harness.ProcessMessages();
  EXPECT_EQ(document->WindowState(), wsMaximized);
  EXPECT_EQ(form->ActiveMDIChild(), document);
  ::SendMessageW(form->ClientHandle(), WM_MDIRESTORE, reinterpret_cast<WPARAM>(document->Handle()), 0);
  harness.ProcessMessages();
  EXPECT_EQ(document->WindowState(), wsNormal);
  document->SetWindowState(wsMaximized);
  harness.ProcessMessages();
  EXPECT_TRUE(::IsZoomed(document->Handle()));
}

TEST(MdiTest, TileAndCascadeArrangeTheChildrenInTheClient) {
  TUiHarness harness;
  std::unique_ptr<TForm> form = MakeMainForm(harness);
  for (const char16_t* caption : {u"First", u"Second", u"Third"})
    NewDocument(harness, form.get(), caption);
  HWND client = form->ClientHandle();
  RECT area;
  ::GetClientRect(client, &area);
  const auto placesFrontFirst = [&] {
    std::vector<TRect> places;
    for (int i = 0; i < form->MDIChildCount(); ++i)
      places.push_back(WindowRectIn(form->MDIChildren(i)->Handle(), client));
    return places;
  };

  // Tiled: the children share the client's whole height without overlapping, each as wide as
  // the client.
  form->Tile();
  harness.ProcessMessages();
  std::vector<TRect> tiled = placesFrontFirst();
  ASSERT_EQ(tiled.size(), 3u);
  int heights = 0;
  for (size_t i = 0; i < tiled.size(); ++i) {
    EXPECT_EQ(tiled[i].Left, 0) << i;
    EXPECT_EQ(tiled[i].Right, area.right) << i;
    heights += tiled[i].Bottom - tiled[i].Top;
    for (size_t j = i + 1; j < tiled.size(); ++j)
      EXPECT_TRUE(tiled[i].Bottom <= tiled[j].Top || tiled[j].Bottom <= tiled[i].Top) << i << j;
  }
  EXPECT_EQ(heights, area.bottom);

  // Cascaded: of one size, each one step down and right from the one behind it, the front one
  // last.
  form->Cascade();
  harness.ProcessMessages();
  std::vector<TRect> cascaded = placesFrontFirst();
  ASSERT_EQ(cascaded.size(), 3u);
  const int step = cascaded[0].Top - cascaded[1].Top;
  EXPECT_GT(step, 0);
  for (size_t i = 0; i + 1 < cascaded.size(); ++i) {
    EXPECT_EQ(cascaded[i].Top - cascaded[i + 1].Top, step) << i;
    EXPECT_EQ(cascaded[i].Left - cascaded[i + 1].Left, step) << i;
    EXPECT_EQ(cascaded[i].Right - cascaded[i].Left, cascaded[i + 1].Right - cascaded[i + 1].Left);
  }
  EXPECT_EQ(cascaded[2].Left, 0);
  EXPECT_EQ(cascaded[2].Top, 0);
}

TEST(MdiTest, ClosingAChildMinimizesItUnlessOnCloseFreesIt) {
  TUiHarness harness;
  std::unique_ptr<TForm> form = MakeMainForm(harness);
  TDocumentForm* document = NewDocument(harness, form.get(), u"Document");
  document->Close();
  harness.ProcessMessages();
  EXPECT_TRUE(::IsIconic(document->Handle()));
  EXPECT_EQ(document->WindowState(), wsMinimized);

  document->ChangeAction = true;
  document->Action = caFree;
  ::SendMessageW(document->Handle(), WM_CLOSE, 0, 0);
  harness.ProcessMessages();
  EXPECT_EQ(form->MDIChildCount(), 0);
  EXPECT_EQ(form->FindComponent(u"DocumentForm"), nullptr);
}

TEST(MdiTest, AChildWithoutAnMdiFormCannotBeMade) {
  TUiHarness harness;
  TForm owner(nullptr);  // not an MDI form
  TRegisteredDescription description(u"TDocumentForm", kDocument);
  auto* document = new TDocumentForm(&owner);
  EXPECT_THROW(document->AfterConstruction(), EInvalidOperation);
  EXPECT_FALSE(document->HandleAllocated());
}

// The MDI form is the application's main form here: once a process.
TEST(MdiTest, OwnProcess_CtrlF4ClosesTheActiveChildOfTheMainForm) {
  TUiHarness harness;
  TForm* main = nullptr;
  Application->CreateForm(main);
  main->SetFormStyle(fsMDIForm);
  main->Show();
  // Owned by the application: the main form takes it in.
  TRegisteredDescription description(u"TDocumentForm", kDocument);
  auto* document = new TDocumentForm(Application);
  document->AfterConstruction();
  harness.ProcessMessages();
  ASSERT_EQ(main->ActiveMDIChild(), document);
  BYTE keys[256];
  ::GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  ::SetKeyboardState(keys);
  harness.PressKey(document, VK_F4);
  keys[VK_CONTROL] = 0;
  ::SetKeyboardState(keys);
  harness.ProcessMessages();
  EXPECT_TRUE(::IsIconic(document->Handle()));
  delete document;
}
