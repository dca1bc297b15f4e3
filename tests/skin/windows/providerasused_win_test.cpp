// Skinned forms under the "Counter" skin as their user meets them: an MDI parent whose maximized
// child's buttons lie in its menu line, clicked and hovered there (also for a child made over a
// maximized one), and a pop-up menu shown again after the skin changed. What the screen shows is
// read back and held against the skin's image.
#include "ui/win32.h"

#include <gtest/gtest.h>

#include <memory>

#include "skin/engine/commondata.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "skin/windows/skinmenus_win.h"
#include "skin/windows/skinnedform_fixture.h"
#include "skin/windows/skinprovider_win.h"
#include "skin/windows/pointer_away_win.h"
#include "ui/real_input_win.h"
#include "skin/windows/screenparts_win.h"
#include "skin/windows/userinput_win.h"
#include "ui/menus.h"

namespace {

RECT ScreenRectOf(HWND wnd, const TRect& r) {
  RECT w{};
  ::GetWindowRect(wnd, &w);
  return {w.left + r.Left, w.top + r.Top, w.left + r.Right, w.top + r.Bottom};
}

POINT MiddleOf(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Ctrl+F6 on the system's keyboard: the next MDI child comes forward.
void PressCtrlF6() { SendChord({VK_CONTROL, VK_F6}); }

class TFreedOnClose : public TObject {
 public:
  void Closed(TObject*, TCloseAction& action) {
    ++Count;
    action = caFree;
  }
  int Count = 0;
};

class ProvidersAsUsed : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = CounterSkinManager();
    ASSERT_TRUE(manager->CommonSkinData.Active);
    manager->Effects()->AllowAnimation = false;
    manager->AnimEffects()->SkinChanging->FActive = false;
  }
  void TearDown() override {
    form.reset();
    manager.reset();
    harness.ProcessMessages();
  }
  // The form made a shown skinned MDI parent with a one-item menu; its provider.
  TsSkinProvider* ShowAsMDIParent() {
    form->SetFormStyle(fsMDIForm);
    form->SetBounds(40, 40, 640, 460);
    auto* menu = new TMainMenu(form.get());
    auto item = std::make_unique<TMenuItem>(nullptr);
    item->SetCaption(u"File");
    menu->Items()->Add(std::move(item));
    form->SetMenu(menu);
    auto* provider = new TsSkinProvider(form.get());
    provider->AfterConstruction();
    form->Show();
    HandleUserInput(harness);
    return provider;
  }
  TForm* NewChild(const char16_t* caption, int left, bool drawClientArea = true) {
    auto* child = new TForm(form.get());
    child->SetFormStyle(fsMDIChild);
    child->SetCaption(caption);
    child->SetBounds(left, 10, 220, 160);
    child->OnClose = TCloseEvent(&closes, &TFreedOnClose::Closed);
    auto* childProvider = new TsSkinProvider(child);
    childProvider->SetDrawClientArea(drawClientArea);
    childProvider->AfterConstruction();
    child->Show();
    HandleUserInput(harness);
    return child;
  }
  static TsSkinProvider* ProviderOf(TCustomForm* f) {
    return dynamic_cast<TsSkinProvider*>(reinterpret_cast<TacProviderBase*>(::SendMessageW(
        f->Handle(), SM_SKINCMD, MAKEWPARAM(0, SKINCMD_GETPROVIDER), 0)));
  }

  TUiHarness harness;
  std::unique_ptr<TsSkinManager> manager;
  std::unique_ptr<TForm> form;
  TFreedOnClose closes;
};

}  // namespace

TEST_F(ProvidersAsUsed, AMaximizedMDIChildsButtonsInTheParentsMenuLineShowAndActOnTheActiveChild) {
  // The main form, whose MDI keys the application's loop translates.
  TForm* main = nullptr;
  Application->CreateForm(main);
  form.reset(main);
  ASSERT_EQ(Application->MainForm(), main);
  TsSkinProvider* provider = ShowAsMDIParent();
  TForm* first = NewChild(u"First", 10);
  TForm* second = NewChild(u"Second", 250);
  ASSERT_EQ(form->ActiveMDIChild(), second);

  TsSkinProvider* secondProvider = ProviderOf(second);
  const POINT maxAt = MiddleOf(ScreenRectOf(second->Handle(), secondProvider->ButtonMax.cpRect));
  ASSERT_EQ(::SendMessageW(second->Handle(), WM_NCHITTEST, 0, MAKELPARAM(maxAt.x, maxAt.y)), HTMAXBUTTON);
  UserClick(harness, maxAt);
  ASSERT_TRUE(::IsZoomed(second->Handle())) << "maximized by its own button";
  ASSERT_TRUE(provider->MDIButtonsVisible());
  HandleUserInput(harness);
  TBitmap& cache = *provider->FCommonData->FCacheBmp;
  for (const TsCaptionButton* button : {&provider->MDIMin, &provider->MDIMax, &provider->MDIClose})
    EXPECT_EQ(CountDifferentPixels(ScreenPart(ScreenRectOf(form->Handle(), button->cpRect), u"mdi_shown.png"),
                                   ImagePart(cache, button->cpRect, u"mdi_cache.bmp")),
              0)
        << "the child's button " << button->cpHitCode << " shows in the menu line";

  // Hot, the middle button shows the restore glyph, as a full paint of the frame draws it.
  const RECT restore = ScreenRectOf(form->Handle(), provider->MDIMax.cpRect);
  SendPointerTo(MiddleOf(restore).x, MiddleOf(restore).y);
  HandleUserInput(harness);
  EXPECT_EQ(provider->MDIMax.cpState, 1);
  const String hot = ScreenPart(restore, u"mdi_hot.png");
  provider->FCommonData->BGChanged = true;
  provider->PaintAll();
  EXPECT_EQ(CountDifferentPixels(hot, ImagePart(*provider->FCommonData->FCacheBmp, provider->MDIMax.cpRect,
                                                u"mdi_hot_expected.bmp")),
            0);
  // The middle of the glyph there is that of the skin's hot restore glyph, not of its maximize glyph.
  const auto hotGlyphMiddle = [&](TacTitleGlyph glyph) {
    const TsMaskData& m = manager->ma[static_cast<std::size_t>(manager->ConstData.TitleGlyphs[glyph])];
    const std::uint32_t argb =
        manager->MasterBitmap.View().Pixel(m.R.Left + m.Width + m.Width / 2, m.R.Top + m.Height / 2);
    return static_cast<COLORREF>(RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF));
  };
  const TsMaskData& restoreGlyph = manager->ma[static_cast<std::size_t>(manager->ConstData.TitleGlyphs[tgSmallNormal])];
  ASSERT_NE(hotGlyphMiddle(tgSmallNormal), hotGlyphMiddle(tgSmallMax));
  HDC screen = ::GetDC(nullptr);
  const COLORREF shown =
      ::GetPixel(screen, restore.left + restoreGlyph.Width / 2, restore.top + restoreGlyph.Height / 2);
  ::ReleaseDC(nullptr, screen);
  EXPECT_EQ(shown, hotGlyphMiddle(tgSmallNormal));

  // The other child comes forward with the user's Ctrl+F6, maximized in turn.
  PressCtrlF6();
  HandleUserInput(harness);
  ASSERT_EQ(form->ActiveMDIChild(), first);
  EXPECT_TRUE(::IsZoomed(first->Handle()));
  EXPECT_TRUE(provider->MDIButtonsVisible());

  UserClick(harness, MiddleOf(ScreenRectOf(form->Handle(), provider->MDIClose.cpRect)));
  EXPECT_EQ(closes.Count, 1) << "closed from the menu line's close button";
  ASSERT_EQ(form->MDIChildCount(), 1);
  ASSERT_EQ(form->ActiveMDIChild(), second);
  ASSERT_TRUE(::IsZoomed(second->Handle()));

  UserClick(harness, MiddleOf(ScreenRectOf(form->Handle(), provider->MDIMax.cpRect)));
  EXPECT_FALSE(::IsZoomed(second->Handle())) << "restored from the menu line's restore button";
  EXPECT_FALSE(provider->MDIButtonsVisible());
  EXPECT_FALSE(provider->FCommonData->ReadUpdating());
}

// Neither child paints its client area itself: only the parent's painting ends the wait that
// follows a child made over a maximized one.
TEST_F(ProvidersAsUsed, AChildMadeOverAMaximizedOneIsRestoredByItsButtonThoughNoChildPaintsItsClient) {
  form = std::make_unique<TForm>(nullptr);
  TsSkinProvider* provider = ShowAsMDIParent();
  TForm* first = NewChild(u"First", 10, false);
  first->SetWindowState(wsMaximized);
  HandleUserInput(harness);
  TForm* second = NewChild(u"Second", 250, false);
  ASSERT_EQ(form->ActiveMDIChild(), second);
  ASSERT_TRUE(::IsZoomed(second->Handle())) << "made maximized over the maximized one";
  ASSERT_TRUE(provider->MDIButtonsVisible());

  UserClick(harness, MiddleOf(ScreenRectOf(form->Handle(), provider->MDIMax.cpRect)));
  EXPECT_FALSE(::IsZoomed(second->Handle())) << "restored from the menu line's restore button";
  EXPECT_FALSE(provider->MDIButtonsVisible());
}

namespace {

// The colour of an item of the pop-up shown now, read from the screen, and the pop-up closed.
TColor& ShownItemColour() {
  static TColor colour = clNone;
  return colour;
}

void CALLBACK ReadShownPopup(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  HWND popup = ::FindWindowW(L"#32768", nullptr);
  ShownItemColour() = clNone;
  if (popup != nullptr) {
    RECT r{};
    ::GetWindowRect(popup, &r);
    HDC dc = ::GetWindowDC(popup);
    ShownItemColour() = ::GetPixel(dc, (r.right - r.left) - 8, r.bottom - r.top - 8);
    ::ReleaseDC(popup, dc);
  }
  ::EndMenu();
}

TColor ShowPopupOnce(TPopupMenu& menu) {
  MovePointerAway(700, 560);
  ::SetTimer(nullptr, 0, 400, ReadShownPopup);
  menu.Popup(120, 120);
  return ShownItemColour();
}

}  // namespace

TEST_F(ProvidersAsUsed, APopupShownAfterASkinChangeIsPaintedFromTheNewSkin) {
  form = std::make_unique<TForm>(nullptr);
  form->SetBounds(60, 60, 300, 220);
  auto* popup = new TPopupMenu(form.get());
  for (const char16_t* caption : {u"First", u"Second", u"Third"}) {
    auto item = std::make_unique<TMenuItem>(nullptr);
    item->SetCaption(caption);
    popup->Items()->Add(std::move(item));
  }
  (new TsSkinProvider(form.get()))->AfterConstruction();
  form->Show();
  ::SetForegroundWindow(form->Handle());
  HandleUserInput(harness);

  const TColor underCounter = ShowPopupOnce(*popup);
  ASSERT_NE(underCounter, clNone);
  manager->SetSkinName(u"Flat");
  FormAnimationRunning = false;
  HandleUserInput(harness);
  ASSERT_TRUE(manager->CommonSkinData.Active);
  const TColor afterChange = ShowPopupOnce(*popup);
  // What the new skin paints, from nothing kept of any earlier showing.
  TsSkinableMenus::ReleaseMenuBackgrounds();
  const TColor underFlat = ShowPopupOnce(*popup);
  ASSERT_NE(underFlat, underCounter) << "the two skins paint their pop-ups apart";
  EXPECT_EQ(afterChange, underFlat);
}
