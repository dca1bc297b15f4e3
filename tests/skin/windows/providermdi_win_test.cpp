// A skinned MDI parent under the "Counter" skin with aligned panels and a skinned child: the
// covers laid over a caption that changes, where the child's cover goes, the parent printed, and
// a menu-line item that belongs to no window painted by the parent.
#include "ui/win32.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "skin/engine/commondata.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/composition.h"
#include "skin/windows/skinmenus_win.h"
#include "skin/windows/skinnedform_fixture.h"
#include "skin/windows/skinprovider_win.h"
#include "skin/windows/userinput_win.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/extctrls.h"
#include "ui/menus.h"
#include "counterskin_win.h"

namespace {

// Builds a skinned MDI parent with a main menu, a left and a top panel and its own provider, then
// checks how it works with a skinned child. The checks cover which caption covers are up when a
// maximized child's caption is set, where a child's caption cover is placed on screen, and that
// printing the parent reproduces its cache everywhere except the client area beside the MDI
// client. They also check that a line item of a menu set on no form is painted only while the
// global MDIParentProvider is the parent. SetUp flattens the menu-item section to LineItemColor so
// a single pixel shows whether an item was painted. TearDown resets composition before freeing the
// form, which owns children and providers, and then the manager.
constexpr TColor LineItemColor = 0xD0D0F0;
// Both panels get these bounds, and alignment keeps only the width of the alLeft panel and the
// height of the alTop one, so the MDI client's origin is shifted by these two amounts.
constexpr int LeftPanelWidth = 40;
constexpr int TopPanelHeight = 30;

// Whether each cover was up when a caption reached the child's own procedure.
class TCoversSeen : public TObject {
 public:
  // The hook replaces the control's window procedure when it is built; made in NewChild's
  // callback, it lies behind the child's provider, so it sees messages at the child's own
  // procedure.
  explicit TCoversSeen(TControl* c) : Hook(c, TWndMethod(this, &TCoversSeen::See)) {}
  void See(TMessage& m) {
    // Records only once the test has set both providers, so captions set while the child is
    // created are left out.
    if (m.Msg == WM_SETTEXT && Parent != nullptr && Child != nullptr)
      Seen.push_back({Parent->CaptForm != nullptr, Child->CaptForm != nullptr});
    // Always forwards, so the caption is still set and the hook only observes.
    Hook.CallPrevious(m);
  }
  struct TCovers {
    bool Parent, Child;
    // Defaulted equality lets a whole vector of snapshots be checked in one EXPECT_EQ.
    bool operator==(const TCovers&) const = default;
  };
  TsSkinProvider* Parent = nullptr;
  TsSkinProvider* Child = nullptr;
  std::vector<TCovers> Seen;
  TWindowProcHook Hook;
};

class SkinnedMDIParent : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = CounterSkinManager();
    ASSERT_TRUE(manager->CommonSkinData.Active);
    // Animation and the skin-change fade are off, so covers and pixels are checked in their final
    // state rather than part way through a timer.
    manager->Effects()->AllowAnimation = false;
    manager->AnimEffects()->SkinChanging->FActive = false;
    // One flat colour for menu items lets the line-item test compare a single pixel against
    // LineItemColor.
    FlattenSkinSection(*manager, ssMenuItem, LineItemColor);
    form = NewMDIParentForm(40, 40, 560, 420);
    // The menu is set before the parent's provider exists; the line-item test requires the
    // parent's MenuLineBmp to be present.
    auto* menu = new TMainMenu(form.get());
    auto item = std::make_unique<TMenuItem>(nullptr);
    item->SetCaption(u"File");
    menu->Items()->Add(std::move(item));
    form->SetMenu(menu);
    for (TAlign align : {alLeft, alTop}) {
      auto* panel = new TPanel(form.get());
      panel->SetParent(form.get());
      panel->SetBounds(0, 0, LeftPanelWidth, TopPanelHeight);
      panel->SetAlign(align);
    }
    parent = new TsSkinProvider(form.get());
    parent->AfterConstruction();
    form->Show();
    // Lets the harness process what showing the form queued, before any test runs.
    HandleUserInput(harness);
  }
  void TearDown() override {
    // Composition is reset first so a forced value cannot leak into later tests; the form goes
    // before the manager it was skinned with.
    SetCompositionEnabledForTesting(std::nullopt);
    form.reset();
    manager.reset();
    harness.ProcessMessages();
  }
  // A shown skinned child at (20, 15); Before runs on it ahead of its provider.
  TForm* NewChild(const std::function<void(TForm&)>& before = {}) {
    // Owned by the parent form, so TearDown frees it. Its handle exists before the callback runs,
    // so a hook made there precedes the provider. Each call overwrites childProvider.
    auto* child = new TForm(form.get());
    child->SetFormStyle(fsMDIChild);
    child->SetCaption(u"Document");
    child->SetBounds(20, 15, 240, 170);
    child->HandleNeeded();
    if (before) before(*child);
    childProvider = new TsSkinProvider(child);
    childProvider->AfterConstruction();
    child->Show();
    HandleUserInput(harness);
    return child;
  }

  TUiHarness harness;
  std::unique_ptr<TsSkinManager> manager;
  std::unique_ptr<TForm> form;
  TsSkinProvider* parent = nullptr;
  TsSkinProvider* childProvider = nullptr;
};

}  // namespace

TEST_F(SkinnedMDIParent, AMaximizedChildsNewCaptionIsSetUnderItsParentsCoverAndItsOwn) {
  std::unique_ptr<TCoversSeen> seen;
  // The hook is made in the callback so it sits behind the child's provider; the providers are
  // assigned only afterwards.
  TForm* child = NewChild([&](TForm& f) { seen = std::make_unique<TCoversSeen>(&f); });
  seen->Parent = parent;
  seen->Child = childProvider;
  ::SendMessageW(child->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  HandleUserInput(harness);
  ASSERT_TRUE(::IsZoomed(child->Handle()));
  // Runs once with composition off and once with it on; each pass must record exactly one text
  // change with both covers up and leave neither cover afterwards.
  for (bool composition : {false, true}) {
    SetCompositionEnabledForTesting(composition);
    seen->Seen.clear();
    // A different text in each pass, so the second pass is also a real change.
    child->SetCaption(composition ? u"Gold cards" : u"Checkbooks");
    // The text is set once, with both covers up.
    EXPECT_EQ(seen->Seen, (std::vector<TCoversSeen::TCovers>{{true, true}}))
        << "composition " << composition;
    EXPECT_EQ(parent->CaptForm, nullptr);
    EXPECT_EQ(childProvider->CaptForm, nullptr);
  }
  seen.reset();
}

TEST_F(SkinnedMDIParent, AChildsCaptionCoverLiesOverItsCaptionPastTheParentsAlignedPanels) {
  TForm* child = NewChild();
  childProvider->ShowCaptForm();
  ASSERT_NE(childProvider->CaptForm, nullptr);
  RECT cover{};
  ::GetWindowRect(childProvider->CaptForm->Handle(), &cover);
  // The child's Left and Top are relative to the MDI client, which starts past both panels: the
  // child at (20, 15) gives (60, 45) in the parent's client area before ClientToScreen.
  POINT at{child->Left() + LeftPanelWidth, child->Top() + TopPanelHeight};
  ::ClientToScreen(form->Handle(), &at);
  EXPECT_EQ(cover.left, at.x);
  EXPECT_EQ(cover.top, at.y);
  EXPECT_EQ(cover.right - cover.left, child->Width());
  EXPECT_EQ(cover.bottom - cover.top, childProvider->HeaderHeight());
  childProvider->HideCaptForm();
  EXPECT_EQ(childProvider->CaptForm, nullptr);
}

TEST_F(SkinnedMDIParent, APrintedParentIsItsWindowImageWithTheMDIClientInItsPlace) {
  NewChild();
  // PaintAll fills the provider's cache, which is the reference for the printed image.
  ASSERT_TRUE(parent->PaintAll());
  TBitmap& cache = *parent->FCommonData->FCacheBmp;
  auto printed = NewDibBitmap32(form->Width(), form->Height());
  ::SendMessageW(form->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(printed->Canvas()->Handle()),
                 PRF_NONCLIENT | PRF_CLIENT);
  ::GdiFlush();
  const TPixelView p = PixelViewOf(*printed);
  const TPixelView c = PixelViewOf(cache);
  ASSERT_EQ(p.Width, c.Width);
  ASSERT_EQ(p.Height, c.Height);
  // Window coordinates of the client area and of the MDI client in it; the panels beside the
  // MDI client are children, not printed.
  const auto inWindow = [&](HWND wnd, bool whole) {
    RECT r{}, f{};
    // With whole set, the window rectangle is used; otherwise the client rectangle is mapped to
    // screen. Both are then shifted by the form's window origin into window coordinates.
    if (whole) {
      ::GetWindowRect(wnd, &r);
    } else {
      ::GetClientRect(wnd, &r);
      ::MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
    }
    ::GetWindowRect(form->Handle(), &f);
    ::OffsetRect(&r, -f.left, -f.top);
    return r;
  };
  const RECT client = inWindow(form->Handle(), false);
  const RECT mdi = inWindow(form->ClientHandle(), true);
  // The frame and the MDI client's part of the same image, where they lie.
  int differing = 0;
  for (std::int32_t y = 0; y < p.Height; ++y)
    for (std::int32_t x = 0; x < p.Width; ++x) {
      const POINT at{x, y};
      // Skips client pixels outside the MDI client, where the panels lie; the frame and the MDI
      // client's area must match.
      if (::PtInRect(&client, at) && !::PtInRect(&mdi, at)) continue;
      // XOR masked to 24 bits compares colour only and ignores the alpha byte.
      if (((p.Pixel(x, y) ^ c.Pixel(x, y)) & 0xFFFFFFu) != 0) ++differing;
    }
  EXPECT_EQ(differing, 0);
}

TEST_F(SkinnedMDIParent, ALineItemOfNoWindowIsPaintedFromTheMDIParentsMenuLine) {
  // MDIParentProvider is global state read by the painting code, so the test checks it first and
  // restores it before returning.
  ASSERT_EQ(MDIParentProvider, parent);
  ASSERT_NE(parent->MenuLineBmp, nullptr);
  auto* menus = static_cast<TsSkinableMenus*>(manager->SkinableMenus());
  TMainMenu loose(nullptr);  // set on no form: a child's menu shown in its parent's line
  auto owned = std::make_unique<TMenuItem>(nullptr);
  owned->SetCaption(u"Window");
  TMenuItem* item = owned.get();
  loose.Items()->Add(std::move(owned));
  constexpr TColor Blank = 0x00FF00;
  // Each call paints into a fresh 60 x 18 bitmap filled with Blank and reads pixel (1, 1):
  // LineItemColor means the item was painted from the parent's menu line, and Blank means nothing
  // was drawn.
  const auto painted = [&] {
    auto target = NewDibBitmap32(60, 18);
    target->Canvas()->Brush()->SetColor(Blank);
    target->Canvas()->FillRect({0, 0, 60, 18});
    menus->sAdvancedDrawLineItem(item, target->Canvas(), TRect{0, 0, 60, 18}, TOwnerDrawState{});
    return target->Canvas()->Pixels(1, 1);
  };
  EXPECT_EQ(painted(), LineItemColor);
  // Clearing the global shows that the item is found only through it; it is restored for TearDown
  // and later tests.
  MDIParentProvider = nullptr;
  EXPECT_EQ(painted(), Blank) << "without an MDI parent no provider paints it";
  MDIParentProvider = parent;
}
