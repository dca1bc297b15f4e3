// The control adapter of a skinned form under the "Counter" skin: which child controls it skins
// (tags, class lists, the provider's events and switches), what it keeps of them, and the labels
// the provider colours and gives back.
#include "ui/win32.h"

#include "skin/windows/ctrladapter_win.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

#include "skin/controls/speedbutton_win.h"
#include "skin/engine/commondata.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/windows/skinnedform_fixture.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/buttons.h"
#include "ui/harness.h"
#include "ui/stdctrls.h"

namespace {

// The provider's two events, as a test sets them.
class TAdapterEvents : public TObject {
 public:
  // Sets the provider's OnSkinItem handler. It only ever narrows what the provider decided: it
  // clears canBeAdded when Refuse is set, and it replaces the section only when Section is
  // non-empty. With the default fields the provider's own choice stands.
  void Item(TComponent*, bool& canBeAdded, String& section) {
    if (Refuse) canBeAdded = false;
    if (!Section.empty()) section = Section;
  }
  // Sets the provider's OnSkinItemEx handler. Clearing UseSkinFontColor here is how a test keeps a
  // label's own font colour out of the skin's hands.
  void ItemEx(TComponent*, bool&, TacSkinParams* params) {
    if (NoFontColor) params->UseSkinFontColor = false;
  }
  bool Refuse = false;
  bool NoFontColor = false;
  String Section;
};

class CtrlAdapter : public SkinnedFormTest {
 protected:
  // The events are bound before the adapter is built, so every scan and every single offer in a
  // test passes through them.
  void SetUp() override {
    SkinnedFormTest::SetUp();
    provider->OnSkinItem = TAddItemEvent(&events, &TAdapterEvents::Item);
    provider->OnSkinItemEx = TAddItemExEvent(&events, &TAdapterEvents::ItemEx);
    adapter = std::make_unique<TacCtrlAdapter>(provider);
  }
  void TearDown() override {
    // The adapter is released before the base fixture's teardown runs, while the form and provider
    // it was built on still exist.
    adapter.reset();
    SkinnedFormTest::TearDown();
  }
  template <class T>
  T* Add(std::intptr_t tag = 0) {
    auto* control = new T(form.get());
    control->SetParent(form.get());
    control->SetBounds(10, 10 + 25 * form->ControlCount(), 80, 22);
    control->SetTag(tag);
    // Only windowed controls get a handle here, since hooking needs a window. Graphic controls
    // such as TLabel and TSpeedButton skip this step.
    if constexpr (std::is_base_of_v<TWinControl, T>) control->HandleNeeded();
    return control;
  }
  static bool Hooked(TWinControl* control) {
    // HandleAllocated is tested first, so a control without a window counts as not skinned.
    return control->HandleAllocated() && IsWindowSkinned(control->Handle());
  }

  TAdapterEvents events;
  std::unique_ptr<TacCtrlAdapter> adapter;
};

}  // namespace

// The cases are table-driven. Tags 256 and 257 exclude a control, 255 does not. A class no list
// names, third-party skinning switched off, the third-party rule dropped or a refusal from the
// event each leave the control unhooked.
TEST_F(CtrlAdapter, WhichControlsAScanSkins) {
  struct TCase {
    const char* Name;
    std::intptr_t Tag;
    bool Edit;  // a TEdit, whose class no list names, else a listed TButton
    bool AllowThirdParty;
    bool ThirdPartyRule;
    bool Refuse;
    bool Hooked;
  };
  const TCase cases[] = {
      {"a listed class", 0, false, true, true, false, true},
      {"tag 256", 256, false, true, true, false, false},
      {"tag 257", 257, false, true, true, false, false},
      {"tag 255", 255, false, true, true, false, true},
      {"an unlisted class", 0, true, true, true, false, false},
      {"third-party skinning off", 0, false, false, true, false, false},
      {"rule missing", 0, false, true, false, false, false},
      {"refused by the event", 0, false, true, true, true, false},
  };
  for (const TCase& c : cases) {
    // A fresh form, provider and adapter for each case. The events member is not rebuilt by SetUp,
    // which is why Refuse is cleared by hand at the end of the loop.
    TearDown();
    SetUp();
    TWinControl* control = c.Edit ? static_cast<TWinControl*>(Add<TEdit>(c.Tag))
                                   : static_cast<TWinControl*>(Add<TButton>(c.Tag));
    provider->SetAllowSkin3rdParty(c.AllowThirdParty);
    // With only the standard-form and standard-dialog rules left, a scan skips third-party
    // controls.
    if (!c.ThirdPartyRule) manager->SetSkinningRules({srStdForms, srStdDialogs});
    events.Refuse = c.Refuse;
    adapter->AddAllItems(nullptr);
    EXPECT_EQ(Hooked(control), c.Hooked) << c.Name;
    // An item exists exactly when the control was hooked, so a refused or excluded control leaves
    // nothing in the list.
    EXPECT_EQ(adapter->Count(), c.Hooked ? 1 : 0) << c.Name << ": no item without a handler";
    EXPECT_FALSE(adapter->bFlag) << c.Name;
    // Without this reset, the refusal would carry into every following case.
    events.Refuse = false;
  }
}

// AddNewItem ignores the rules set through SetSkinningRules but still honours the provider's
// AllowSkin3rdParty switch.
TEST_F(CtrlAdapter, ASingleOfferSkipsOnlyTheScanRules) {
  manager->SetSkinningRules({srStdForms, srStdDialogs});
  auto* button = Add<TButton>();
  adapter->AddNewItem(button);
  EXPECT_TRUE(Hooked(button)) << "the rule stops scans, not a single offer";

  auto* other = Add<TButton>();
  provider->SetAllowSkin3rdParty(false);
  adapter->AddNewItem(other);
  EXPECT_FALSE(Hooked(other));
}

TEST_F(CtrlAdapter, OfferedTwiceOrReCreatedItKeepsOneHandler) {
  auto* button = Add<TButton>();
  adapter->AddNewItem(button);
  adapter->AddNewItem(button);
  ASSERT_EQ(adapter->Count(), 1);
  // The first handler is kept so the test can see that re-creating the window marks it Destroyed.
  TacMainWnd* first = adapter->GetItem(0)->ScrollWnd.get();

  button->RecreateWnd();
  button->HandleNeeded();
  EXPECT_TRUE(first->Destroyed);
  // Offering the re-created button again replaces the dead handler in place: the count stays 1 and
  // the new handler is live.
  adapter->AddNewItem(button);
  ASSERT_EQ(adapter->Count(), 1);
  EXPECT_TRUE(Hooked(button));
  EXPECT_FALSE(adapter->GetItem(0)->ScrollWnd->Destroyed);
}

// A section named by the event applies to windowed controls. Speed buttons get SPEEDBUTTON, or
// SPEEDBUTTON_SMALL when flat, whatever the event says.
TEST_F(CtrlAdapter, AnEventNamesTheSectionOfAWindowedControlButNotOfASpeedButton) {
  events.Section = u"PANEL";
  auto* button = Add<TButton>();
  adapter->AddNewItem(button);
  ASSERT_EQ(adapter->Count(), 1);
  EXPECT_EQ(adapter->GetItem(0)->ScrollWnd->SkinData->SkinSection(), u"PANEL");

  // Naming the class in this list of the manager's is what lets a scan take speed buttons in as
  // graphic items.
  manager->ThirdLists[17]->Add(u"TSpeedButton");
  auto* plain = Add<TSpeedButton>();
  auto* flat = Add<TSpeedButton>();
  flat->SetFlat(true);
  adapter->AddAllItems(nullptr);
  // Graphic items are kept in creation order: plain first, then flat.
  ASSERT_EQ(adapter->GraphItems.size(), 2u);
  EXPECT_EQ(adapter->GraphItems[0]->Ctrl, plain);
  EXPECT_EQ(adapter->GraphItems[0]->SkinData->SkinSection(), u"SPEEDBUTTON");
  EXPECT_EQ(adapter->GraphItems[1]->SkinData->SkinSection(), u"SPEEDBUTTON_SMALL");
  EXPECT_EQ(plain->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_ISSKINNED), 0), 1);
}

TEST_F(CtrlAdapter, ANestedFormGetsAProviderOfItsOwn) {
  for (const char16_t* section : {u"", u"PANEL"}) {
    events.Section = section;
    auto* inner = new TForm(form.get());
    inner->SetParent(form.get());
    inner->SetBounds(0, 0, 100, 80);
    adapter->AddNewItem(inner);
    // The provider's address comes back as the command's result. dynamic_cast then checks that it
    // really is a TsSkinProvider.
    auto* nested = dynamic_cast<TsSkinProvider*>(reinterpret_cast<TacProviderBase*>(
        inner->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_GETPROVIDER), 0)));
    ASSERT_NE(nested, nullptr);
    // An empty section from the event falls back to FORM.
    EXPECT_EQ(nested->FCommonData->SkinSection(), *section ? String(section) : String(u"FORM"));
    EXPECT_EQ(adapter->Count(), 0) << "a form is no item";
  }
}

TEST_F(CtrlAdapter, DeadItemsGoInOneCleaningAndLookUpsOfStrangersFail) {
  TButton* buttons[3] = {Add<TButton>(), Add<TButton>(), Add<TButton>()};
  adapter->AddAllItems(nullptr);
  ASSERT_EQ(adapter->Count(), 3);
  buttons[0]->RecreateWnd();
  buttons[1]->RecreateWnd();
  // Both dead handlers go in this one call, leaving only buttons[2].
  adapter->CleanItems();
  ASSERT_EQ(adapter->Count(), 1);
  EXPECT_EQ(adapter->GetItem(0)->WinCtrl, buttons[2]);
  // Indexes outside 0..Count()-1 give nullptr rather than failing.
  EXPECT_EQ(adapter->GetItem(-1), nullptr);
  EXPECT_EQ(adapter->GetItem(1), nullptr);
  TButton stranger(nullptr);
  EXPECT_EQ(adapter->IndexOf(&stranger), -1);

  // Removing all items unhooks the windows and leaves the global RemovingAdapterItems false again.
  adapter->RemoveAllItems();
  EXPECT_EQ(adapter->Count(), 0);
  EXPECT_FALSE(RemovingAdapterItems);
  EXPECT_FALSE(Hooked(buttons[2]));
}

TEST_F(CtrlAdapter, LabelsTakeTheSkinsFontColourAndGetTheirsBack) {
  const TColor skinColour = manager->GetGlobalFontColor();
  const TColor own[3] = {0x010203, 0x040506, 0x070809};
  TLabel* labels[3];
  for (int i = 0; i < 3; ++i) {
    labels[i] = Add<TLabel>();
    labels[i]->Font()->SetColor(own[i]);
  }
  // Tag 256 excludes labels just as it excludes windowed controls.
  auto* excluded = Add<TLabel>(256);
  excluded->Font()->SetColor(own[0]);
  adapter->AddAllItems(nullptr);
  for (TLabel* label : labels) EXPECT_EQ(label->Font()->Color(), skinColour);
  EXPECT_EQ(excluded->Font()->Color(), own[0]) << "tag 256 stays";
  ASSERT_EQ(provider->SavedLabelColors.size(), 3u) << "each label saved once";

  // Passing false gives the saved colour back and drops its entry.
  provider->InitLabel(labels[0], false);
  EXPECT_EQ(labels[0]->Font()->Color(), own[0]);
  ASSERT_EQ(provider->SavedLabelColors.size(), 2u);
  // The last entry moves into the freed slot instead of the rest shifting. [labels0, labels1,
  // labels2] becomes [labels2, labels1].
  EXPECT_EQ(provider->SavedLabelColors[0].Control, labels[2]) << "the last fills the gap";
  EXPECT_EQ(provider->SavedLabelColors[0].Color, own[2]);
  EXPECT_EQ(labels[2]->Font()->Color(), skinColour);

  EXPECT_FALSE(labels[0]->Transparent()) << "an opaque label comes back opaque";
  EXPECT_TRUE(labels[2]->Transparent()) << "the skin's labels show the background";
  auto* clear = Add<TLabel>();
  clear->SetTransparent(true);
  // A label with no saved entry is left as it is.
  provider->InitLabel(clear, false);
  EXPECT_TRUE(clear->Transparent()) << "a label never coloured keeps what it has";
  // Coloured and then given back, a transparent label stays transparent.
  provider->InitLabel(clear, true);
  provider->InitLabel(clear, false);
  EXPECT_TRUE(clear->Transparent()) << "a transparent one comes back transparent";
}

TEST_F(CtrlAdapter, ALabelRefusedThroughItsFontColourKeepsIt) {
  events.NoFontColor = true;
  auto* label = Add<TLabel>();
  label->Font()->SetColor(0x112233);
  adapter->AddAllItems(nullptr);
  EXPECT_EQ(label->Font()->Color(), TColor(0x112233));
  // With UseSkinFontColor cleared by the event, no colour is saved at all.
  EXPECT_TRUE(provider->SavedLabelColors.empty());
}
