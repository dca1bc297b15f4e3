#include "base/component.h"

#include <gtest/gtest.h>

#include "base/numbers.h"
#include "base/strutils.h"
#include "stream_fixtures.h"

namespace {

int gDestroyed = 0;

class TTestCounted : public TComponent {
  VELMORA_CLASS(TTestCounted, TComponent)

 public:
  explicit TTestCounted(TComponent* owner) : TComponent(owner) {}
  ~TTestCounted() override {
    WasDestroying = ComponentState().Contains(csDestroying);
    ++gDestroyed;
  }
  static inline bool WasDestroying = false;
};

// Records what its owner tree tells it.
class TTestListener : public TComponent {
  VELMORA_CLASS(TTestListener, TComponent)

 public:
  explicit TTestListener(TComponent* owner) : TComponent(owner) {}
  std::vector<std::pair<TComponent*, TOperation>> Heard;

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    Heard.emplace_back(component, operation);
    inherited::Notification(component, operation);
  }
};

// A link whose one reference is linked by free notification when set as a property: its owner
// may leave it out when telling of frees.
class TTestLinkedLink : public TTestLink {
  VELMORA_CLASS(TTestLinkedLink, TTestLink)

 public:
  using TTestLink::TTestLink;

 protected:
  bool ReferencesLinked() const override { return ClassType() == StaticClass(); }
};

// The same class one level down answers for itself: not linked.
class TTestLinkedLinkChild : public TTestLinkedLink {
  VELMORA_CLASS(TTestLinkedLinkChild, TTestLinkedLink)

 public:
  using TTestLinkedLink::TTestLinkedLink;
};

String NameError(TComponent* c, const String& name) {
  try {
    c->SetName(name);
  } catch (const EComponentError& e) {
    return e.Message();
  }
  return {};
}

}  // namespace

TEST(Ownership, OwnerFreesWhatItOwnsAndKeepsItsList) {
  gDestroyed = 0;
  auto owner = new TComponent(nullptr);
  auto a = new TTestCounted(owner);
  auto b = new TTestCounted(owner);
  new TTestCounted(a);  // owned by a, freed with it
  EXPECT_EQ(owner->ComponentCount(), 2);
  EXPECT_EQ(owner->Components(1), b);
  EXPECT_EQ(b->ComponentIndex(), 1);
  EXPECT_EQ(b->Owner(), owner);
  EXPECT_THROW(owner->Components(2), EListError);

  delete a;  // leaves its owner
  EXPECT_EQ(gDestroyed, 2);
  EXPECT_EQ(owner->ComponentCount(), 1);
  EXPECT_EQ(b->ComponentIndex(), 0);
  TTestCounted::WasDestroying = false;
  delete owner;
  EXPECT_EQ(gDestroyed, 3);
  EXPECT_TRUE(TTestCounted::WasDestroying);
}

TEST(Ownership, InsertComponentMovesBetweenOwners) {
  TComponent first(nullptr), second(nullptr);
  auto c = new TComponent(&first);
  c->SetName(u"Edit1");
  second.InsertComponent(c);
  EXPECT_EQ(first.ComponentCount(), 0);
  EXPECT_EQ(second.FindComponent(u"edit1"), c);

  auto clash = new TComponent(&first);
  clash->SetName(u"EDIT1");
  EXPECT_THROW(second.InsertComponent(clash), EComponentError);
  EXPECT_EQ(clash->Owner(), &first);  // refused: stays where it was
}

TEST(ComponentNames, IdentifiersAndDuplicates) {
  TComponent owner(nullptr);
  auto a = new TComponent(&owner);
  auto b = new TComponent(&owner);
  EXPECT_EQ(NameError(a, u"Edit1"), u"");
  EXPECT_EQ(NameError(a, u"EDIT1"), u"");  // its own name in another case
  EXPECT_EQ(a->Name(), u"EDIT1");
  EXPECT_EQ(NameError(b, u"edit1"), u"A component named edit1 already exists");
  EXPECT_EQ(NameError(b, u"1st"), u"'1st' is not a valid component name");
  EXPECT_EQ(NameError(b, u"Label 1"), u"'Label 1' is not a valid component name");
  EXPECT_EQ(NameError(b, u""), u"");
  EXPECT_EQ(b->Name(), u"");
  EXPECT_EQ(owner.FindComponent(u""), nullptr);  // unnamed components are not found by name
  EXPECT_EQ(owner.FindComponent(u"Edit1"), a);
  EXPECT_EQ(a->GetNamePath(), u"EDIT1");
}

TEST(ComponentNames, FindingByNameFollowsRenamesMovesAndFrees) {
  TComponent owner(nullptr), other(nullptr);
  auto a = new TComponent(&owner);
  a->SetName(u"Memo1");
  a->SetName(u"Memo2");
  EXPECT_EQ(owner.FindComponent(u"memo1"), nullptr);
  EXPECT_EQ(owner.FindComponent(u"MEMO2"), a);
  EXPECT_EQ(NameError(new TComponent(&owner), u"Memo1"), u"");  // the old name is free again
  other.InsertComponent(a);
  EXPECT_EQ(owner.FindComponent(u"Memo2"), nullptr);
  EXPECT_EQ(other.FindComponent(u"Memo2"), a);
  a->SetName(u"");
  EXPECT_EQ(other.FindComponent(u"Memo2"), nullptr);
  a->SetName(u"Memo3");
  delete a;
  EXPECT_EQ(other.FindComponent(u"Memo3"), nullptr);
  EXPECT_EQ(other.ComponentCount(), 0);
}

// Many names through growth, renames, frees and names taken again: each live component is found
// under its name in any case, and no old name finds anything.
TEST(ComponentNames, ManyNamesStayFoundThroughRenamesAndFrees) {
  TComponent owner(nullptr);
  std::vector<TComponent*> live;
  for (int i = 0; i < 3000; ++i) {
    live.push_back(new TComponent(&owner));
    live.back()->SetName(u"Item" + IntToStr(i));
  }
  std::vector<String> gone;
  for (int i = 0; i < 3000; i += 3) {  // every third renamed, the one after it freed
    gone.push_back(live[i]->Name());
    live[i]->SetName(u"Renamed" + IntToStr(i));
    gone.push_back(live[i + 1]->Name());
    delete live[i + 1];
    live[i + 1] = nullptr;
  }
  for (int i = 0; i < 500; ++i) {  // freed names taken again by new components
    live.push_back(new TComponent(&owner));
    live.back()->SetName(gone[static_cast<size_t>(2 * i + 1)]);
    gone[static_cast<size_t>(2 * i + 1)].clear();
  }
  for (TComponent* c : live) {
    if (c == nullptr) continue;
    EXPECT_EQ(owner.FindComponent(AnsiUpperCase(c->Name())), c) << StringToUtf8(c->Name());
    EXPECT_EQ(NameError(new TComponent(&owner), AnsiLowerCase(c->Name())),
              u"A component named " + AnsiLowerCase(c->Name()) + u" already exists");
  }
  for (const String& name : gone) {
    if (!name.empty()) {
      EXPECT_EQ(owner.FindComponent(name), nullptr) << StringToUtf8(name);
    }
  }
}

TEST(Notification, OwnerTreeHearsInsertAndRemove) {
  TComponent form(nullptr);
  auto listener = new TTestListener(&form);
  auto c = new TComponent(&form);
  delete c;
  ASSERT_EQ(listener->Heard.size(), 2u);
  EXPECT_EQ(listener->Heard[0], std::make_pair(c, opInsert));
  EXPECT_EQ(listener->Heard[1], std::make_pair(c, opRemove));
}

TEST(FreeNotification, LinkedComponentsHearOnlyOfWhatTheyReference) {
  TComponent form(nullptr);
  auto listener = new TTestListener(&form);
  auto linked = new TTestLinkedLink(&form);
  auto derived = new TTestLinkedLinkChild(&form);
  auto owning = new TTestLinkedLink(&form);
  auto ownedListener = new TTestListener(owning);  // owned by a linked one
  auto target = new TComponent(&form);
  auto other = new TComponent(&form);
  SetObjectProp(linked, u"Target", target);

  delete other;
  EXPECT_TRUE(linked->Removed.empty());  // left out: it holds no reference to it
  EXPECT_EQ(derived->Removed, std::vector<TComponent*>{other});
  EXPECT_EQ(ownedListener->Heard.back(), std::make_pair(other, opRemove));
  EXPECT_EQ(listener->Heard.back(), std::make_pair(other, opRemove));

  delete target;  // heard through the link, reference cleared
  EXPECT_EQ(linked->Removed, std::vector<TComponent*>{target});
  EXPECT_EQ(linked->Target, nullptr);
  EXPECT_EQ(listener->Heard.back(), std::make_pair(target, opRemove));

  // Components joining after the first free are told too, unless linked.
  auto late = new TTestListener(&form);
  auto lateLinked = new TTestLinkedLink(&form);
  auto third = new TComponent(&form);
  delete third;
  EXPECT_EQ(late->Heard.back(), std::make_pair(third, opRemove));
  EXPECT_TRUE(lateLinked->Removed.empty());

  // Leaving for another owner is no free: every component still hears of it.
  auto moving = new TComponent(&form);
  SetObjectProp(lateLinked, u"Target", moving);
  TComponent elsewhere(nullptr);
  elsewhere.InsertComponent(moving);
  EXPECT_EQ(lateLinked->Removed, std::vector<TComponent*>{moving});
  EXPECT_EQ(lateLinked->Target, nullptr);

  // A linked component that comes to own one passes frees on to it again.
  auto fourth = new TComponent(&form);
  auto nowOwned = new TTestListener(lateLinked);
  delete fourth;
  EXPECT_EQ(nowOwned->Heard.back(), std::make_pair(fourth, opRemove));
}

TEST(FreeNotification, DestroyingAnOwnerNotifiesEveryComponentThatAsked) {
  TComponent observers(nullptr);
  auto first = new TTestLink(&observers);
  auto second = new TTestLink(&observers);
  auto form = new TComponent(nullptr);
  auto a = new TComponent(form);
  auto b = new TComponent(form);
  a->FreeNotification(first);
  b->FreeNotification(first);
  a->FreeNotification(second);
  a->FreeNotification(second);  // twice is once
  b->FreeNotification(second);
  b->RemoveFreeNotification(second);
  delete form;
  EXPECT_EQ(first->Removed.size(), 2u);
  EXPECT_EQ(second->Removed, std::vector<TComponent*>{a});
}

TEST(FreeNotification, LinksGoBothWays) {
  // Whichever side goes first, the other is left with no link to it (the sanitizers would
  // report a notification sent to a freed component).
  auto observer = new TTestLink(nullptr);
  auto target = new TComponent(nullptr);
  target->FreeNotification(observer);
  delete observer;
  delete target;

  observer = new TTestLink(nullptr);
  target = new TComponent(nullptr);
  observer->FreeNotification(target);
  delete target;
  EXPECT_EQ(observer->Removed, std::vector<TComponent*>{target});
  delete observer;
}

TEST(FreeNotification, NoReferenceToAFreedComponentStays) {
  TTestForm form(nullptr);
  auto link = new TTestLink(&form);
  auto button = new TTestControl(&form);
  auto label = new TTestControl(&form);

  // Same owner: the owner's notification reaches the link.
  SetObjectProp(link, u"Target", button);
  label->SetBuddy(button);  // set in code, without asking for notification
  delete button;
  EXPECT_EQ(link->Target, nullptr);
  EXPECT_EQ(label->Buddy(), nullptr);

  // Nested objects and collection items are cleared too.
  auto grid = new TTestGrid(&form);
  auto target = new TTestControl(&form);
  SetObjectProp(grid->Columns()->Add(), u"Link", target);
  delete target;
  EXPECT_EQ(static_cast<TTestColumn*>(grid->Columns()->Items(0))->Link, nullptr);

  // Another owner: setting the reference by property asks for free notification.
  auto other = new TTestForm(nullptr);
  auto remote = new TTestControl(other);
  SetObjectProp(link, u"Target", remote);
  SetObjectProp(label, u"Buddy", remote);
  delete other;
  EXPECT_EQ(link->Target, nullptr);
  EXPECT_EQ(label->Buddy(), nullptr);
}

TEST(ComponentState, DesigningAndAncestorSpreadToOwnedComponents) {
  TComponent form(nullptr);
  auto a = new TComponent(&form);
  new TComponent(a);
  form.SetDesigning(true);
  EXPECT_TRUE(a->Components(0)->ComponentState().Contains(csDesigning));
  auto late = new TComponent(&form);  // joins a designing owner
  EXPECT_TRUE(late->ComponentState().Contains(csDesigning));
  form.SetAncestor(true);
  EXPECT_TRUE(a->ComponentState().Contains(csAncestor));
  a->SetInline(true);
  EXPECT_FALSE(a->Components(0)->ComponentState().Contains(csInline));
}

TEST(Persistent, AssignWithoutSupportNamesBothClasses) {
  TTestFont font;
  TTestLink link(nullptr);
  struct Case {
    const TPersistent* source;
    String message;
  } cases[] = {{&link, u"Cannot assign a TTestLink to a TTestFont"},
               {nullptr, u"Cannot assign a nil to a TTestFont"}};
  for (const Case& c : cases) {
    try {
      font.Assign(c.source);
      ADD_FAILURE();
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  TTestFont other;
  other.SetName(u"Arial");
  font.Assign(&other);
  EXPECT_EQ(font.Name(), u"Arial");
  EXPECT_EQ(font.GetNamePath(), u"TTestFont");
}

TEST(GlobalRoots, FoundByNameUntilDestroyed) {
  auto module = new TComponent(nullptr);
  module->SetName(u"DataModule3");
  RegisterGlobalRoot(module);
  EXPECT_EQ(FindGlobalComponent(u"datamodule3"), module);
  delete module;
  EXPECT_EQ(FindGlobalComponent(u"DataModule3"), nullptr);
}
