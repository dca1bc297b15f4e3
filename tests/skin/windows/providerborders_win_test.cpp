// A skinned form wearing extended borders under the "Counter" skin: where its caption buttons
// stand in the border's title, what the caption cover covers, the whole window image its own
// code is shown before an animation starts from it, and the image a hide leaves in the border
// window.
#include "ui/win32.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "skin/engine/commondata.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/composition.h"
#include "skin/windows/framemetrics.h"
#include "skin/windows/skinnedform_fixture.h"
#include "skin/windows/skinprovider_win.h"
#include "skin/windows/userinput_win.h"
#include "ui/bitmap.h"
#include "ui/gdi_handles.h"
#include "ui/menus.h"

namespace {

// The library's commands that reach the form's own procedure, with what they carried.
class TFormCommandsSeen : public TObject {
 public:
  explicit TFormCommandsSeen(TControl* c) : Hook(c, TWndMethod(this, &TFormCommandsSeen::See)) {}
  void See(TMessage& m) {
    if (m.Msg == SM_SKINCMD && HIWORD(m.WParam) == SKINCMD_IMAGERENDERED)
      Images.push_back(reinterpret_cast<TBitmap*>(m.LParam));
    if (m.Msg == CM_SHOWINGCHANGED && Provider != nullptr && !Provider->Form->Showing())
      SeeHiding();
    Hook.CallPrevious(m);
  }
  // What the provider left for the hide, as the form goes on to hide itself.
  void SeeHiding() {
    Hiding = true;
    TacGlowForm* border = Provider->BorderForm != nullptr ? Provider->BorderForm->AForm : nullptr;
    BorderShown = border != nullptr && ::IsWindowVisible(border->Handle());
    if (BorderShown) {
      TRegionHandle shown(::CreateRectRgn(0, 0, 0, 0));
      TRegionHandle made(Provider->BorderForm->MakeRgn(0, 0));
      BorderWholeRegion = ::GetWindowRgn(border->Handle(), shown.Get()) != ERROR &&
                          ::EqualRgn(shown.Get(), made.Get());
    }
    Cache = Provider->FCommonData->FCacheBmp.get();
    if (Cache != nullptr) CacheSize = {Cache->Width(), Cache->Height()};
    Closing = (Provider->FFormState & FS_ANIMCLOSING) != 0;
    CacheDirty = Provider->FCommonData->BGChanged;
  }
  std::vector<TBitmap*> Images;
  TsSkinProvider* Provider = nullptr;
  bool Hiding = false, BorderShown = false, BorderWholeRegion = false, Closing = true,
       CacheDirty = true;
  TBitmap* Cache = nullptr;
  TPoint CacheSize;
  TWindowProcHook Hook;
};

class ProviderWithBorders : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = CounterSkinManager();
    ASSERT_TRUE(manager->CommonSkinData.Active);
    manager->SetExtendedBorders(true);
    manager->Effects()->AllowAnimation = false;
    manager->AnimEffects()->BlendOnMoving->FActive = false;
    manager->AnimEffects()->SkinChanging->FActive = false;
  }
  void TearDown() override {
    SetCompositionEnabledForTesting(std::nullopt);
    seen.reset();
    form.reset();
    manager.reset();
    harness.ProcessMessages();
  }
  // A shown form with a provider and its border window; a main menu when asked.
  void ShowForm(bool withMenu = false) {
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(200, 150, 320, 240);
    form->SetCaption(u"Counter");
    if (withMenu) {
      auto* menu = new TMainMenu(form.get());
      auto item = std::make_unique<TMenuItem>(nullptr);
      item->SetCaption(u"File");
      menu->Items()->Add(std::move(item));
      form->SetMenu(menu);
    }
    form->HandleNeeded();
    seen = std::make_unique<TFormCommandsSeen>(form.get());
    provider = new TsSkinProvider(form.get());
    provider->AfterConstruction();
    seen->Provider = provider;
    form->Show();
    HandleUserInput(harness);
    ASSERT_NE(provider->BorderForm, nullptr);
  }

  TUiHarness harness;
  std::unique_ptr<TsSkinManager> manager;
  std::unique_ptr<TForm> form;
  std::unique_ptr<TFormCommandsSeen> seen;
  TsSkinProvider* provider = nullptr;
};

// A provider that puts its caption buttons at a top of its own.
class TLowButtonsProvider : public TsSkinProvider {
 public:
  using TsSkinProvider::TsSkinProvider;
  std::int32_t TitleButtonsTop() override { return 17; }
};

}  // namespace

TEST_F(ProviderWithBorders, CaptionButtonsAlignedToTheTopStandBelowTheShadowAndTheSkinsMargin) {
  manager->CommonSkinData.BIVAlign = 1;  // aligned buttons keep to the title's top
  ShowForm();
  const std::int32_t shadowTop = provider->ShadowSize().Top;
  ASSERT_GT(shadowTop, 0);
  provider->CalcItems();
  EXPECT_EQ(provider->ButtonClose.cpRect.Top, shadowTop + manager->CommonSkinData.BITopMargin);
  EXPECT_EQ(provider->ButtonMax.cpRect.Top, provider->ButtonClose.cpRect.Top);
  ::SendMessageW(form->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  HandleUserInput(harness);
  ASSERT_TRUE(::IsZoomed(form->Handle()));
  ASSERT_NE(provider->BorderForm, nullptr);
  provider->CalcItems();
  EXPECT_EQ(provider->ButtonClose.cpRect.Top, provider->ShadowSize().Top + 4) << "maximized";

  // A provider of its own kind decides the top.
  TForm other(nullptr);
  other.SetBounds(60, 60, 320, 240);
  auto* low = new TLowButtonsProvider(&other);
  low->AfterConstruction();
  other.Show();
  HandleUserInput(harness);
  low->CalcItems();
  EXPECT_EQ(low->ButtonClose.cpRect.Top, 17);
}

TEST_F(ProviderWithBorders, TheCaptionCoverCoversOnlyTheMenuLineOfTheForm) {
  ShowForm(true);
  provider->ShowCaptForm();
  ASSERT_NE(provider->CaptForm, nullptr);
  RECT cover{}, window{};
  ::GetWindowRect(provider->CaptForm->Handle(), &cover);
  ::GetWindowRect(form->Handle(), &window);
  POINT client{0, 0};
  ::ClientToScreen(form->Handle(), &client);
  const std::int32_t line = MenuHeight(provider->FrameInputs());
  const std::int32_t b0 =
      SkinLayerRoutines().WindowBorderWidth(form->Handle(), provider->BorderForm, false);
  // One pixel over the line on each side, between the form's borders.
  EXPECT_EQ(cover.top, client.y - line - 1);
  EXPECT_EQ(cover.bottom, client.y + 1);
  EXPECT_EQ(cover.left, window.left + b0);
  EXPECT_EQ(cover.right, window.right - b0);
  provider->HideCaptForm();

  // Without a menu line the border window's title is all there is: nothing to cover.
  form.reset();
  seen.reset();
  ShowForm(false);
  provider->ShowCaptForm();
  EXPECT_EQ(provider->CaptForm, nullptr);
}

TEST_F(ProviderWithBorders, TheFormsOwnCodeIsShownTheWholeImageTheMinimizeAnimationStartsFrom) {
  SetCompositionEnabledForTesting(true);  // the animation runs only with composition
  manager->Effects()->AllowAnimation = true;
  ShowForm();
  seen->Images.clear();
  provider->BorderForm->UpdateExBordersPos(true, 255);
  EXPECT_TRUE(seen->Images.empty()) << "an ordinary placement shows the frame only";
  ::SendMessageW(form->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ASSERT_FALSE(seen->Images.empty());
  EXPECT_NE(seen->Images.front(), nullptr);
  EXPECT_EQ(seen->Images.front(), provider->FCommonData->FCacheBmp.get())
      << "the provider's cache, client area included";
}

TEST_F(ProviderWithBorders, AFormHiddenWithAHideAnimationLeavesItsImageInTheBorderWindowElseNoBorderWindow) {
  manager->Effects()->AllowAnimation = true;
  manager->AnimEffects()->FormShow->FActive = false;
  manager->AnimEffects()->FormHide->FActive = true;
  manager->AnimEffects()->FormHide->FTime = 24;
  ShowForm();
  TBitmap* shown = provider->FCommonData->FCacheBmp.get();
  ASSERT_NE(shown, nullptr);
  const TPoint size{shown->Width(), shown->Height()};
  form->Hide();
  ASSERT_TRUE(seen->Hiding);
  EXPECT_TRUE(seen->BorderShown);
  EXPECT_TRUE(seen->BorderWholeRegion) << "the whole image shown";
  EXPECT_NE(seen->Cache, shown) << "a fresh image of the form";
  EXPECT_EQ(seen->CacheSize, size);
  EXPECT_FALSE(seen->Closing);
  EXPECT_FALSE(seen->CacheDirty);
  HandleUserInput(harness);

  // A hide too short to show a step: the border window goes with the form at once.
  form.reset();
  seen.reset();
  manager->AnimEffects()->FormHide->FTime = 11;
  ShowForm();
  form->Hide();
  ASSERT_TRUE(seen->Hiding);
  EXPECT_FALSE(seen->BorderShown);
  EXPECT_EQ(provider->BorderForm->AForm, nullptr);
}
