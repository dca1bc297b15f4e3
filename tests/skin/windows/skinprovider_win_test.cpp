// The skin provider on a form under a manager holding the "Counter" skin: its life cycle in the
// form's window procedure chain, the messages it owns and the ones it passes on once, the
// system menu it copies, its caption additions and the desktop-manager access.
#include "skin/windows/skinprovider_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/filer.h"
#include "base/files.h"
#include "base/numbers.h"
#include "base/scratch_dir.h"
#include "base/streams.h"
#include "skin/engine/commondata.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinforms.h"
#include "skin/engine/skinlistcontroller.h"
#include "skin/engine/skinconstants.h"
#include "skin/engine/skinmanager.h"
#include "skin/graphics/composition.h"
#include "skin/windows/dwmaccess_win.h"
#include "skin/windows/skinnedform_fixture.h"
#include "ui/application.h"
#include "ui/datamodule.h"
#include "ui/dialogs.h"
#include "ui/harness.h"
#include "ui/storeddesc.h"
#include "ui/windowcapture.h"

namespace {

// Records the library's message boxes instead of showing them.
class TProviderBoxes : public TDialogService {
 public:
  // Records the text of each box and answers IDOK, so the library goes on as though the user
  // confirmed it.
  int MessageBox(const TMessageBoxRequest& request) override {
    Texts.push_back(request.Text);
    return IDOK;
  }
  // Also records the message of each dialog, in the same list as the boxes, and answers mrOk.
  TModalResult MessageDlg(const TMessageDlgRequest& request) override {
    Texts.push_back(request.Message);
    return mrOk;
  }
  // Refuses each input query, so any code that asks for input sees a cancel.
  bool InputQuery(TInputQueryRequest&) override { return false; }
  bool FileDialog(TFileDialogRequest&) override { return false; }
  // Starts nothing and returns zero.
  INT_PTR ShellExecute(const TShellExecuteRequest&) override { return 0; }
  // The texts in the order they were requested; the tests check them by index.
  std::vector<String> Texts;
};

// A link of the form's chain that counts what passes it.
class TProviderLink : public TObject {
 public:
  // The hook goes in at construction, in front of the chain as it is at that moment. A link made
  // before the provider therefore sits behind it and sees only what the provider passes on.
  explicit TProviderLink(TControl* control) : Hook(control, TWndMethod(this, &TProviderLink::See)) {}
  // Each message is recorded and then handed on unchanged, so the link does not alter what the
  // form does.
  void See(TMessage& message) {
    Seen.push_back(message.Msg);
    Hook.CallPrevious(message);
  }
  // Counts how often a message id reached the link since `Seen` was last cleared.
  int Count(UINT msg) const { return static_cast<int>(std::count(Seen.begin(), Seen.end(), msg)); }
  std::vector<UINT> Seen;
  TWindowProcHook Hook;
};

// The test skins directory named at build time, expanded to a full path.
String CounterSkins() { return ExpandFileName(AsciiToString(std::string(VELMORA_TEST_SKINS))); }

// Unlike `SkinnedFormTest`, this fixture loads the skin without `AfterConstruction` and without
// clearing `FormAnimationRunning`. It makes no provider itself: each test makes one when it needs
// it.
class SkinProvider : public ::testing::Test {
 protected:
  // The skin must be active before the form exists. The form gets its window here, so a provider
  // made later hooks a live window and can copy its system menu.
  void SetUp() override {
    manager = std::make_unique<TsSkinManager>(nullptr);
    manager->SetSkinDirectory(CounterSkins());
    manager->SetSkinName(u"Counter");
    ASSERT_TRUE(manager->CommonSkinData.Active);
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(40, 40, 300, 200);
    form->HandleNeeded();
  }
  // The form goes first, and with it the provider it owns, while the manager that provider was
  // built under still exists.
  void TearDown() override {
    form.reset();
    manager.reset();
  }
  // The form owns the returned provider and frees it. A test that deletes it earlier takes that
  // duty over.
  TsSkinProvider* NewProvider() {
    auto* provider = new TsSkinProvider(form.get());
    provider->AfterConstruction();
    return provider;
  }
  // The form answers `SKINCMD_GETPROVIDER` with its provider as a `TacProviderBase` pointer. A
  // zero answer becomes nullptr, and `dynamic_cast` also gives nullptr when the object is not a
  // `TsSkinProvider`.
  TsSkinProvider* ProviderOf(TCustomForm& f) {
    return dynamic_cast<TsSkinProvider*>(reinterpret_cast<TacProviderBase*>(
        f.Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_GETPROVIDER), 0)));
  }

  TUiHarness harness;
  std::unique_ptr<TsSkinManager> manager;
  std::unique_ptr<TForm> form;
};

}  // namespace

namespace {

// A form class whose description can name these two methods: `Published` registers them by name,
// so the provider's event lines bind to them while the description loads.
class TProvidedForm : public TForm {
  VELMORA_CLASS(TProvidedForm, TForm)

 public:
  explicit TProvidedForm(TComponent* owner) : TForm(owner) {}
  // Keeps every animation event, in order.
  void ProviderAnimated(TacAnimEvent event) { Animated.push_back(event); }
  // Answers every hit test as the caption, so a caller can see that this handler ran.
  void ProviderHitTest(TMessage& message) { message.Result = HTCAPTION; }
  static void Published(TPublished<TProvidedForm>& p) {
    p.Method(u"ProviderAnimated", &TProvidedForm::ProviderAnimated);
    p.Method(u"ProviderHitTest", &TProvidedForm::ProviderHitTest);
  }
  std::vector<TacAnimEvent> Animated;
};

// Two title bars are read before the provider, which names the first one. `ResizeMode` is written
// as `rmBorder` but reads back as `rmStandard`.
const char16_t* const kProvidedForm = uR"(object ProvidedForm: TProvidedForm
  Left = 40
  Top = 40
  Width = 320
  Height = 200
  Caption = 'Provided'
  object NamedBar: TsTitleBar
  end
  object LastBar: TsTitleBar
  end
  object Provider: TsSkinProvider
    AllowAnimation = False
    CaptionAlignment = taCenter
    GripMode = gmRightBottom
    MakeSkinMenu = True
    ResizeMode = rmBorder
    SnapBuffer = 6
    TitleSkin = 'MAINMENU'
    SysSubMenu.Caption = 'Window'
    SysSubMenu.Position = ipTop
    TitleBar = NamedBar
    TitleIcon.Visible = False
    TitleButtons = <
      item
        Name = 'Pin'
        Hint = 'Pin it'
      end>
    OnAfterAnimation = ProviderAnimated
    OnExtHitTest = ProviderHitTest
  end
end
)";

}  // namespace

// Registering the description lets `AfterConstruction` read it and create the two bars and the
// provider as the form's components.
TEST_F(SkinProvider, AProviderInAFormsDescriptionLoadsWithItsValues) {
  TRegisteredDescription description(u"TProvidedForm", kProvidedForm);
  auto provided = std::make_unique<TProvidedForm>(nullptr);
  provided->AfterConstruction();
  auto* provider = FindComponentAs<TsSkinProvider>(provided.get(), u"Provider");
  EXPECT_EQ(provider->Form, provided.get());
  EXPECT_FALSE(provider->AllowAnimation());
  EXPECT_TRUE(provider->AllowBlendOnMoving()) << "left at its default";
  EXPECT_EQ(provider->CaptionAlignment(), taCenter);
  EXPECT_EQ(provider->GripMode(), gmRightBottom);
  EXPECT_TRUE(provider->MakeSkinMenu);
  // `rmBorder` from the description is not kept.
  EXPECT_EQ(provider->ResizeMode(), rmStandard) << "only the standard resizing";
  EXPECT_EQ(provider->SnapBuffer(), 6);
  EXPECT_EQ(provider->SectionName(0), u"MAINMENU");
  EXPECT_EQ(provider->SysSubMenu()->Caption(), u"Window");
  EXPECT_EQ(provider->SysSubMenu()->Position(), ipTop);
  // The name is resolved to its own component, even though `LastBar` was read more recently.
  EXPECT_EQ(provider->TitleBar(), provided->FindComponent(u"NamedBar"))
      << "the bar it names, not the last one read before it";
  EXPECT_FALSE(provider->TitleIcon()->Visible());
  ASSERT_EQ(provider->TitleButtons()->Count(), 1);
  TsTitleButton* pin = provider->TitleButtons()->Items(0);
  EXPECT_EQ(pin->Name(), u"Pin");
  EXPECT_EQ(pin->Hint(), u"Pin it");
  // The events are bound to the form's handlers by name.
  TMessage hit{WM_NCHITTEST, 0, 0, 0};
  // The event goes through the binding to `ProviderHitTest`, which sets the result.
  provider->OnExtHitTest(hit);
  EXPECT_EQ(hit.Result, HTCAPTION);
  provider->OnAfterAnimation(aeShowing);
  EXPECT_EQ(provided->Animated, std::vector<TacAnimEvent>{aeShowing});
  // The loaded provider also hooked the form, since the form answers the provider command with it.
  EXPECT_EQ(ProviderOf(*provided), provider);
  EXPECT_NE(provider->SystemMenu, nullptr) << "prepared once loaded under an active skin";
}

// A provider owned by something other than a form is refused with a box, and so is a second
// provider on a designed form. The exact box texts are compared.
TEST_F(SkinProvider, OnlyFormsTakeOneAndADesignedFormOnlyOne) {
  TProviderBoxes boxes;
  TDialogServiceOverride guard(boxes);
  {
    // The data module lives only in this block. The box count is checked after the block has
    // ended.
    TDataModule module(nullptr);
    // The fixture form's chain is saved to show that the stray provider did not touch it.
    const TWndMethod before = form->WindowProc();
    std::unique_ptr<TsSkinProvider> stray(new TsSkinProvider(&module));
    EXPECT_EQ(stray->Form, nullptr);
    EXPECT_EQ(stray->Owner(), nullptr);
    stray.reset();
    EXPECT_EQ(form->WindowProc(), before);
  }
  ASSERT_EQ(boxes.Texts.size(), 1u);
  EXPECT_EQ(boxes.Texts[0], u"TsSkinProvider component may be used with forms only!");

  // A form in design state: its first provider is accepted.
  TForm designed(nullptr);
  designed.SetDesigning(true);
  auto* first = new TsSkinProvider(&designed);
  first->AfterConstruction();
  // The refused second provider is left with no form.
  std::unique_ptr<TsSkinProvider> second(new TsSkinProvider(&designed));
  EXPECT_EQ(second->Form, nullptr);
  ASSERT_EQ(boxes.Texts.size(), 2u);
  EXPECT_EQ(boxes.Texts[1], u"Only one instance of the TsSkinProvider component is allowed!");
  // The first provider stays on the form it was given.
  EXPECT_EQ(first->Owner(), &designed);
}

// `CreateRT` on a form whose provider it made replaces that provider, leaving one component. On a
// form with a placed provider it returns an inert one instead.
TEST_F(SkinProvider, ARunTimeProviderIsReplacedADesignedOneKeepsTheForm) {
  TsSkinProvider* first = TsSkinProvider::CreateRT(form.get(), true);
  EXPECT_EQ(ProviderOf(*form), first);
  TsSkinProvider* second = TsSkinProvider::CreateRT(form.get(), true);
  EXPECT_EQ(ProviderOf(*form), second);
  // The second call freed the first provider, so only one component is left on the form.
  EXPECT_EQ(form->ComponentCount(), 1) << "the first one was freed";

  TForm other(nullptr);
  other.HandleNeeded();
  auto* placed = new TsSkinProvider(&other);
  placed->AfterConstruction();
  const TWndMethod chain = other.WindowProc();
  // `other` already has a provider that was not made by `CreateRT`.
  TsSkinProvider* inert = TsSkinProvider::CreateRT(&other, true);
  EXPECT_TRUE(inert->RTEmpty);
  EXPECT_EQ(other.WindowProc(), chain) << "an inert provider hooks nothing";
  EXPECT_EQ(ProviderOf(other), placed);
  // The inert provider must be freed by the caller. Deleting it must not remove `other` from the
  // skinned forms.
  delete inert;
  const std::vector<TCustomForm*>& skinned = SkinnedForms();
  EXPECT_NE(std::find(skinned.begin(), skinned.end(), &other), skinned.end())
      << "the inert one leaves the placed one's registration alone";
}

// A run-time provider defers its preparation: `SystemMenu` stays null until one of these three
// messages arrives. `WM_NCPAINT`'s wParam of 1 asks for the whole frame, and the lParam gives the
// hit test a point of (50, 50).
TEST_F(SkinProvider, ARunTimeProviderPreparesOnTheFirstHitTestFramePaintOrShowing) {
  struct TCase {
    UINT Msg;
    WPARAM WParam;
  };
  for (const TCase c : {TCase{WM_NCHITTEST, 0}, TCase{WM_NCPAINT, 1}, TCase{CM_VISIBLECHANGED, 1}}) {
    // A fresh form each time: a run-time provider that has prepared its form is kept.
    TForm fresh(nullptr);
    fresh.HandleNeeded();
    TsSkinProvider* provider = TsSkinProvider::CreateRT(&fresh, true);
    EXPECT_EQ(provider->SystemMenu, nullptr) << c.Msg;
    fresh.Perform(WM_USER + 1, 0, 0);
    EXPECT_EQ(provider->SystemMenu, nullptr) << "another message prepares nothing";
    fresh.Perform(c.Msg, c.WParam, MAKELPARAM(50, 50));
    // Preparing clears `RTInit`, so it happens once.
    EXPECT_FALSE(provider->RTInit) << c.Msg;
    ASSERT_NE(provider->SystemMenu, nullptr) << c.Msg;
    // Only the prefix is compared, "acSysMenu" being nine characters long.
    EXPECT_EQ(provider->SystemMenu->Name().substr(0, 9), u"acSysMenu");
  }
}

// Deleting a provider that is no longer first in the chain must give back its place without
// cutting out a hook added after it.
TEST_F(SkinProvider, LeavingGivesTheChainBackAndKeepsALaterHook) {
  const TWndMethod before = form->WindowProc();
  TsSkinProvider* provider = NewProvider();
  // Right after creation the provider is first in the chain, so its saved procedure is the form's
  // current one.
  EXPECT_EQ(provider->FCommonData->WndProc, form->WindowProc());
  auto later = std::make_unique<TProviderLink>(form.get());
  delete provider;
  form->Perform(WM_USER + 7, 0, 0);
  // The later hook still receives messages, exactly once.
  EXPECT_EQ(later->Count(WM_USER + 7), 1);
  later.reset();
  // With both gone, the chain is exactly as it was before either was added.
  EXPECT_EQ(form->WindowProc(), before);
}

// With a skin, the provider consumes the owned messages and passes every other message exactly
// once, never twice. Without a skin every message passes.
TEST_F(SkinProvider, OwnedRowsStopAtTheProviderAndEverythingElsePassesOnce) {
  TProviderLink link(form.get());  // behind the provider: the form's own procedure side
  TsSkinProvider* provider = NewProvider();
  ASSERT_TRUE(provider->FCommonData->Skinned());
  const std::vector<UINT> owned = {WM_PRINTCLIENT, CM_COLORCHANGED, ProviderOwnedMessage1,
                                   ProviderOwnedMessage2};
  const std::vector<UINT> passed = {WM_USER + 1, WM_TIMER, WM_KEYDOWN, WM_SETTEXT + 0,
                                    CM_MOUSEENTER, WM_CHAR};
  // `send` clears the record first, so each round's counts stand alone.
  const auto send = [&] {
    link.Seen.clear();
    for (UINT msg : owned) form->Perform(msg, 0, 0);
    // A wParam of 2 (`MSGF_MENU`) means a menu is idling. The provider keeps that one and passes
    // the one with zero.
    form->Perform(WM_ENTERIDLE, 2, 0);
    form->Perform(WM_ENTERIDLE, 0, 0);
    for (UINT msg : passed) form->Perform(msg, 0, 0);
  };
  send();
  for (UINT msg : owned) EXPECT_EQ(link.Count(msg), 0) << msg;
  EXPECT_EQ(link.Count(WM_ENTERIDLE), 1) << "only the one without a menu";
  for (UINT msg : passed) EXPECT_EQ(link.Count(msg), 1) << msg;

  // The provider is detached from the manager before the manager is freed, and only then is it
  // unskinned.
  provider->FCommonData->WriteSkinManager(nullptr);
  manager.reset();  // without a skin the reduced path passes everything
  ASSERT_FALSE(provider->FCommonData->Skinned());
  send();
  for (UINT msg : owned) EXPECT_EQ(link.Count(msg), 1) << msg;
  // Both `WM_ENTERIDLE` messages now pass, so the count is 2.
  EXPECT_EQ(link.Count(WM_ENTERIDLE), 2);
}

// While skinned, a system font change marks the provider for reinitialising and goes no further.
// Skin commands are either answered by the provider or passed on, and redraw locks are counted.
TEST_F(SkinProvider, FontChangesCommandsAndRedrawLocks) {
  TProviderLink link(form.get());
  TsSkinProvider* provider = NewProvider();
  form->Perform(CM_SYSFONTCHANGED, 0, 0);
  EXPECT_TRUE(provider->DoReinit);
  EXPECT_EQ(link.Count(CM_SYSFONTCHANGED), 0);

  link.Seen.clear();
  // Command 78 is not answered by the provider: it reaches the link once.
  form->Perform(SM_SKINCMD, SkinCommandWParam(78), 0);
  EXPECT_EQ(link.Count(SM_SKINCMD), 1);
  link.Seen.clear();
  EXPECT_EQ(form->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_GETPROVIDER), 0),
            reinterpret_cast<LRESULT>(static_cast<TacProviderBase*>(provider)));
  // Command 9 is answered with zero and is kept from the link, like `GETPROVIDER`.
  EXPECT_EQ(form->Perform(SM_SKINCMD, SkinCommandWParam(9), 0), 0);
  EXPECT_EQ(link.Count(SM_SKINCMD), 0);

  std::vector<int> counts;
  // Each wParam 0 adds a lock and each 1 removes one, never going below zero. The sequence 0, 0,
  // 1, 1, 1 gives 1, 2, 1, 0, 0.
  for (WPARAM flag : {0, 0, 1, 1, 1}) {
    form->Perform(WM_SETREDRAW, flag, 0);
    counts.push_back(provider->LockCount);
  }
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 1, 0, 0}));

  provider->DoReinit = false;
  provider->FCommonData->WriteSkinManager(nullptr);
  manager.reset();
  link.Seen.clear();
  // Without a skin the font change still marks the reinit, but now also reaches the form.
  form->Perform(CM_SYSFONTCHANGED, 0, 0);
  EXPECT_TRUE(provider->DoReinit);
  EXPECT_EQ(link.Count(CM_SYSFONTCHANGED), 1);
}

// Unskinned, `WM_PRINT` with `PRF_CLIENT` fills the form's colour first and then runs `OnPaint`.
// `COLORREF` is 0x00BBGGRR, so the painted square is red and the fill is green.
TEST_F(SkinProvider, AnUnskinnedPrintFillsTheFormsColourBeforeItPaints) {
  class TPainter : public TObject {
   public:
    TForm* Form = nullptr;
    void Paint(TObject*) {
      Form->Canvas()->Brush()->SetColor(0x0000FF);
      Form->Canvas()->FillRect(Rect(0, 0, 10, 10));
    }
  } painter;
  painter.Form = form.get();
  form->OnPaint = TNotifyEvent(&painter, &TPainter::Paint);
  TsSkinProvider* provider = NewProvider();
  provider->FCommonData->WriteSkinManager(nullptr);
  manager.reset();
  form->SetColor(0x00FF00);
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  // The bitmap is the whole window's size, larger than the client area that is printed.
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, form->Width(), form->Height());
  ::ReleaseDC(nullptr, screen);
  // The previous bitmap is kept so it can be selected back before the test bitmap is deleted.
  HGDIOBJ old = ::SelectObject(dc, bitmap);
  form->Perform(WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  EXPECT_EQ(::GetPixel(dc, 5, 5), 0x0000FFu);
  EXPECT_EQ(::GetPixel(dc, 50, 50), 0x00FF00u);
  // Even the bitmap's far corner, beyond the client size, reads the fill colour.
  EXPECT_EQ(::GetPixel(dc, form->Width() - 1, form->Height() - 1), 0x00FF00u);
  ::SelectObject(dc, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(dc);
}

// The copy keeps the window's standard commands and the item with command 0x100, between
// separators. The item with command 0xF100 is left out.
TEST_F(SkinProvider, TheSystemMenuCopiesTheWindowsOwnAndItsExtraItems) {
  HMENU system = ::GetSystemMenu(form->Handle(), FALSE);
  ASSERT_NE(system, nullptr);
  ::AppendMenuW(system, MF_STRING, 0x100, L"Extra\tCtrl+E");
  ::AppendMenuW(system, MF_STRING, 0xF100, L"Never");
  TsSkinProvider* provider = NewProvider();
  ASSERT_NE(provider->SystemMenu, nullptr);
  TsSystemMenu& menu = *provider->SystemMenu;
  std::vector<String> names;
  TMenuItem* root = menu.Items();
  // Separators and copied extra items have no name, so they are listed by their caption.
  for (int i = 0; i < root->Count(); ++i)
    names.push_back(root->Items(i)->Name().empty() ? root->Items(i)->Caption()
                                                   : root->Items(i)->Name());
  EXPECT_EQ(names, (std::vector<String>{u"acIR", u"acIM", u"acIS", u"acIN", u"acIX", u"-",
                                        u"Extra", u"-", u"acIC"}));
  EXPECT_EQ(menu.ItemRestore->Tag(), SC_RESTORE);
  EXPECT_EQ(menu.ItemMove->Tag(), SC_MOVE);
  EXPECT_EQ(menu.ItemSize->Tag(), SC_SIZE);
  EXPECT_EQ(menu.ItemMinimize->Tag(), SC_MINIMIZE);
  EXPECT_EQ(menu.ItemMaximize->Tag(), SC_MAXIMIZE);
  EXPECT_EQ(menu.ItemClose->Tag(), SC_CLOSE);
  TMenuItem* extra = root->Items(6);
  EXPECT_EQ(extra->Tag(), 0x100);
  // The text after the tab becomes the shortcut, and the caption keeps only "Extra".
  EXPECT_EQ(extra->ShortCut(), ShortCut('E', scCtrl));
  EXPECT_EQ(menu.ExtItemsCount, 1);

  // This link is made after the provider, so it is in front of it and sees the command as the form
  // receives it.
  TProviderLink link(form.get());
  extra->Click();
  harness.ProcessMessages();
  // The click posts the command, so it arrives only once messages are processed.
  EXPECT_EQ(link.Count(WM_SYSCOMMAND), 1) << "posted";
}

// A popup set as `SysSubMenu` with a caption is copied to the end of the system menu, behind a
// divider. Items named "X" come out as "XCopy".
TEST_F(SkinProvider, TheUserSubmenuTheSkinChoiceAndAWindowWithoutSystemMenu) {
  TPopupMenu user(nullptr);
  for (const char16_t* name : {u"Pin", u"Dock", u"Float"}) {
    auto item = std::make_unique<TMenuItem>(nullptr);
    item->SetCaption(name);
    item->SetName(name);
    user.Items()->Add(std::move(item));
  }
  TsSkinProvider* provider = NewProvider();
  provider->SysSubMenu()->SetCaption(u"Window");
  provider->SysSubMenu()->SetPopupMenu(&user);
  provider->SysSubMenu()->SetPosition(ipBottom);
  TsSystemMenu& menu = *provider->SystemMenu;
  // The settings take effect only once the items are rebuilt.
  menu.UpdateItems(true);
  TMenuItem* root = menu.Items();
  ASSERT_GE(root->Count(), 3);
  EXPECT_EQ(root->Items(root->Count() - 3)->Name(), u"acIC");
  EXPECT_EQ(root->Items(root->Count() - 2)->Name(), u"ac_BtmDiv");
  TMenuItem* sub = root->Items(root->Count() - 1);
  EXPECT_EQ(sub->Name(), u"ac_SubMenu");
  EXPECT_EQ(menu.SubMenu, sub);
  ASSERT_EQ(sub->Count(), 3);
  EXPECT_EQ(sub->Items(0)->Name(), u"PinCopy");
  EXPECT_EQ(sub->Items(2)->Name(), u"FloatCopy");
  provider->SysSubMenu()->SetCaption(u"");
  menu.UpdateItems(true);
  EXPECT_EQ(menu.SubMenu, nullptr) << "without a caption no submenu";

  // Selecting a skin item loads the skin named by its caption. The '&' is dropped, and any text
  // after "(internal)" is cut off.
  for (auto [caption, loaded] : {std::pair{u"Sk&y", u"Sky"},
                                 std::pair{u"Blue (internal) x", u"Blue (internal)"}}) {
    TMenuItem choice(nullptr);
    choice.SetCaption(caption);
    menu.SkinSelect(&choice);
    EXPECT_EQ(manager->SkinName(), loaded);
  }

  // A form with no window yet, so there is no system menu to copy.
  TForm bare(nullptr);  // no window yet, so no system menu to copy
  auto* bareProvider = new TsSkinProvider(&bare);
  bareProvider->AfterConstruction();
  // A system menu built directly on a provider whose form has no window is left with no items at
  // all.
  TsSystemMenu bareMenu(bareProvider);
  EXPECT_EQ(bareMenu.Items()->Count(), 0);
  EXPECT_EQ(bareMenu.ItemClose, nullptr);
}

// The list is replaced by 45 skins: "Counter" first, then Skin00 to Skin43. The skins submenu
// starts a new column every 20 items: items 0–19, 20–39, and 40–44.
TEST_F(SkinProvider, FortyFiveSkinsFillThreeColumnsWithTheCurrentOneChecked) {
  std::vector<TacSkinListData>& list = manager->SkinListController->SkinList;
  list.clear();
  list.push_back({u"Counter", smInternal});
  for (int i = 0; i < 44; ++i)
    list.push_back({u"Skin" + String(i < 10 ? u"0" : u"") + IntToStr(i), smExtUnpacked});
  TsSystemMenu& menu = *NewProvider()->SystemMenu;
  menu.MakeSkinItems();
  TMenuItem* skins = menu.Items()->Items(0);
  ASSERT_EQ(skins->Name(), u"SkinSelectItem");
  // The skins submenu goes at the top of the system menu, followed by a separator.
  EXPECT_TRUE(menu.Items()->Items(1)->IsLine());
  ASSERT_EQ(skins->Count(), 45);
  std::vector<int> columnStarts, checked;
  for (int i = 0; i < skins->Count(); ++i) {
    TMenuItem* item = skins->Items(i);
    EXPECT_EQ(item->Name(), u"SkinSelectItem" + IntToStr(i));
    EXPECT_TRUE(item->RadioItem());
    if (item->Break() == mbBreak) columnStarts.push_back(i);
    if (item->Checked()) checked.push_back(i);
  }
  EXPECT_EQ(columnStarts, (std::vector<int>{20, 40}));
  // Only the active skin, "Counter", is checked.
  EXPECT_EQ(checked, (std::vector<int>{0}));
  EXPECT_EQ(skins->Items(0)->Caption(), u"Counter");
}

// Each case's expected string gives the visibility flags, then the enabled flags, in the order of
// the comment above. For example, "single without maximize" expects "1011/00101": Restore, Min and
// Size are visible, but only Min and Move are enabled.
TEST_F(SkinProvider, TheSystemMenuRules) {
  enum TSubject { Plain, MainForm, MdiChild };
  struct TCase {
    const char* Name;
    TFormBorderStyle Style;
    TBorderIcons Icons;
    TWindowState State;
    TSubject Subject;
    bool MainOnTaskBar;
    // Visible Restore, Max, Min, Size, then Enabled Restore, Max, Min, Size, Move.
    const char* Expected;
  };
  const TBorderIcons all{biSystemMenu, biMinimize, biMaximize};
  const TBorderIcons noMax{biSystemMenu, biMinimize};
  const TCase cases[] = {
      {"sizeable", bsSizeable, all, wsNormal, Plain, false, "1111/01111"},
      {"dialog", bsDialog, all, wsNormal, Plain, false, "0000/00111"},
      {"single without maximize", bsSingle, noMax, wsNormal, Plain, false, "1011/00101"},
      {"tool window", bsToolWindow, all, wsNormal, Plain, false, "0000/00111"},
      {"no system menu", bsSizeable, {biMinimize, biMaximize}, wsNormal, Plain, false,
       "0001/01111"},
      {"maximized", bsSizeable, all, wsMaximized, Plain, false, "1111/11110"},
      {"minimized, not the main form", bsSizeable, all, wsMinimized, Plain, false, "1111/11001"},
      {"minimized main form", bsSizeable, all, wsMinimized, MainForm, false, "1111/11101"},
      {"minimized dialog", bsDialog, all, wsMinimized, Plain, false, "0110/10001"},
      {"minimized main dialog on the task bar", bsDialog, all, wsMinimized, MainForm, true,
       "0010/10101"},
      {"minimized main form on the task bar", bsSingle, all, wsMinimized, MainForm, true,
       "1111/11101"},
      {"MDI child", bsSizeable, all, wsNormal, MdiChild, false, "1111/01111"},
      {"MDI child without maximize", bsDialog, noMax, wsNormal, MdiChild, false, "1111/00111"},
  };
  // The fixture form is freed here, and each case makes its own subject.
  form.reset();
  auto parent = NewMDIParentForm(20, 20, 600, 450);
  parent->Show();
  // The registered description makes each `TSkinnedDocument` an MDI child of the parent that is
  // shown.
  TRegisteredDescription description(u"TSkinnedDocument", kSkinnedDocument);
  for (const TCase& c : cases) {
    std::unique_ptr<TCustomForm> subject;
    if (c.Subject == MainForm) {
      TForm* main = nullptr;
      Application->CreateForm(main);
      // The case only counts if the new form really became the application's main form.
      ASSERT_EQ(Application->MainForm(), main) << c.Name;
      subject.reset(main);
    } else if (c.Subject == MdiChild) {
      auto* child = new TSkinnedDocument(parent.get());
      child->AfterConstruction();
      subject.reset(child);
    } else {
      subject = std::make_unique<TForm>(nullptr);
    }
    // Set before the provider is made and the form is shown.
    Application->SetMainFormOnTaskBar(c.MainOnTaskBar);
    subject->SetBorderStyle(c.Style);
    subject->SetBorderIcons(c.Icons);
    auto* provider = new TsSkinProvider(subject.get());
    provider->AfterConstruction();
    subject->Show();
    subject->SetWindowState(c.State);
    harness.ProcessMessages();
    // Guards the table: a minimized case must really be iconic, and no other case may be.
    ASSERT_EQ(::IsIconic(subject->Handle()) != FALSE, c.State == wsMinimized) << c.Name;
    TsSystemMenu& menu = *provider->SystemMenu;
    const auto flag = [](bool value) { return value ? '1' : '0'; };
    const std::string rules{flag(menu.VisibleRestore()), flag(menu.VisibleMax()),
                            flag(menu.VisibleMin()),     flag(menu.VisibleSize()),
                            '/',                         flag(menu.EnabledRestore()),
                            flag(menu.EnabledMax()),     flag(menu.EnabledMin()),
                            flag(menu.EnabledSize()),    flag(menu.EnabledMove())};
    EXPECT_EQ(rules, c.Expected) << c.Name;
    // Close is shown exactly when the border icons include the system menu.
    EXPECT_TRUE(menu.VisibleClose() == c.Icons.Contains(biSystemMenu)) << c.Name;
  }
  // Put back to false, so later tests see it off.
  Application->SetMainFormOnTaskBar(false);
}

// For each style, the frame size is the window rectangle minus the client size. Half the width
// difference is taken as one side border. If a 588-wide client sat in a 604-wide window, the
// border would be 8 and the header the height difference minus 8.
TEST_F(SkinProvider, TheFormsFrameMeasuresAsItsWindow) {
  struct TCase {
    const char* Name;
    TFormBorderStyle Style;
    int ClientWidth, ClientHeight;
    int CaptionMetric;
    int BorderWidth;  // the form's own band inside the frame
  };
  const TCase cases[] = {{"the register's TForm4", bsSingle, 588, 128, SM_CYCAPTION, 0},
                         {"the register's TForm14", bsSizeable, 560, 234, SM_CYCAPTION, 0},
                         {"a tool window", bsToolWindow, 300, 100, SM_CYSMCAPTION, 0},
                         {"TForm4 with a band of 5", bsSingle, 588, 128, SM_CYCAPTION, 5}};
  for (const TCase& c : cases) {
    TForm measured(nullptr);
    measured.SetBorderStyle(c.Style);
    measured.SetBorderWidth(c.BorderWidth);
    measured.SetClientWidth(c.ClientWidth);
    measured.SetClientHeight(c.ClientHeight);
    measured.HandleNeeded();
    auto* provider = new TsSkinProvider(&measured);
    provider->AfterConstruction();
    RECT r{};
    ::GetWindowRect(measured.Handle(), &r);
    const std::int32_t frameWidth = (r.right - r.left) - c.ClientWidth;
    const std::int32_t frameHeight = (r.bottom - r.top) - c.ClientHeight;
    // The caption height is the system caption metric for that style: the small caption for a tool
    // window.
    EXPECT_EQ(provider->CaptionHeight(true), ::GetSystemMetrics(c.CaptionMetric)) << c.Name;
    EXPECT_EQ(provider->BorderWidth(true), frameWidth / 2) << c.Name;
    EXPECT_EQ(provider->HeaderHeight(), frameHeight - frameWidth / 2) << c.Name;
    EXPECT_EQ(provider->OffsetX(), frameWidth / 2) << c.Name;
    EXPECT_EQ(provider->CaptionWidth(), r.right - r.left) << c.Name;
    // `GETCLIENTOFFSET` packs `OffsetX` into the low word and `OffsetY` into the high word.
    EXPECT_EQ(measured.Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_GETCLIENTOFFSET), 0),
              MAKELONG(provider->OffsetX(), provider->OffsetY()))
        << c.Name;
    // The skinned border's width leaves the form's band out.
    EXPECT_EQ(measured.Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_GETBORDERWIDTH), 99),
              frameWidth / 2 - c.BorderWidth)
        << c.Name;
  }
}

// A new title button takes its default name. `Assign` copies the name, the hint, `Enabled` and
// `UseSkinData`, but not `Visible`.
TEST_F(SkinProvider, CaptionAdditionsKeepTheirDefaultsAndRepaintOnlyOnChange) {
  TsSkinProvider* provider = NewProvider();
  auto* button = static_cast<TsTitleButton*>(provider->TitleButtons()->Add());
  EXPECT_EQ(button->Name(), u"TsTitleButton");
  button->SetName(u"Pin");
  button->SetHint(u"Pin it");
  button->SetEnabled(false);
  button->SetUseSkinData(false);
  auto* copy = static_cast<TsTitleButton*>(provider->TitleButtons()->Add());
  button->SetVisible(false);
  copy->Assign(button);
  EXPECT_EQ(copy->Name(), u"Pin");
  EXPECT_EQ(copy->Hint(), u"Pin it");
  EXPECT_FALSE(copy->Enabled());
  EXPECT_FALSE(copy->UseSkinData());
  EXPECT_TRUE(copy->Visible()) << "Visible is not copied";

  TacAddedTitle* added = provider->AddedTitle();
  // The font counts as stored only once it differs from its default.
  EXPECT_FALSE(added->IsFontStored());
  added->Font()->SetSize(added->Font()->Size() + 1);
  EXPECT_TRUE(added->IsFontStored());

  form->Show();
  harness.ProcessMessages();
  // `BGChanged` is cleared first, so only the two header changes can set it.
  provider->FCommonData->BGChanged = false;
  provider->FormHeader()->SetAdditionalHeight(0);
  EXPECT_FALSE(provider->FCommonData->BGChanged);
  // Setting 0 leaves `BGChanged` clear while 6 sets it, so only a new height marks the background.
  provider->FormHeader()->SetAdditionalHeight(6);
  EXPECT_TRUE(provider->FCommonData->BGChanged);

  // The icon's place is measured as the frame is painted: hiding the icon as a description
  // being read does leaves it, hiding it afterwards empties it.
  const auto iconWidth = [&] { return provider->FIconRect.Right - provider->FIconRect.Left; };
  // The icon's place has a width only once the shown form's frame has been painted.
  ASSERT_GT(iconWidth(), 0);
  // A reader over an empty stream, used only to put the provider into its loading state between
  // `BeginLoading` and `EndLoading`.
  TMemoryStream nothing;
  TReader reader(nothing);
  reader.BeginLoading(provider);
  provider->TitleIcon()->SetVisible(false);
  EXPECT_GT(iconWidth(), 0) << "not repainted while loading";
  // The icon is shown again before loading ends, so only the later hide is measured afterwards.
  provider->TitleIcon()->SetVisible(true);
  reader.EndLoading();
  provider->TitleIcon()->SetVisible(false);
  EXPECT_EQ(iconWidth(), 0);

  provider->FCommonData->BGChanged = false;
  // Written directly, `rmBorder` still reads back as `rmStandard`.
  provider->WriteResizeMode(rmBorder);
  EXPECT_EQ(provider->ResizeMode(), rmStandard);
}

namespace {

// The form shown topmost, painted, and its whole window read back from the display.
bool CaptureShownForm(TForm& form, const String& file) {
  // Topmost keeps other windows off the capture. Ten rounds of pumping messages and sleeping 10 ms
  // give painting about 100 ms to settle. The form is hidden afterwards, because the two forms
  // being compared share the same bounds.
  form.Show();
  ::SetWindowPos(form.Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  ::RedrawWindow(form.Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  MSG msg;
  for (int i = 0; i < 10; ++i) {
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    ::Sleep(10);
  }
  const bool captured = CaptureWindowImage(form.Handle(), file);
  form.Hide();
  return captured;
}

}  // namespace

// With no skin loaded, a form with a provider must match, pixel for pixel, a form with the same
// bounds and caption but no provider.
TEST(SkinProviderScreen, WithoutAnActiveSkinTheFormLooksAsItsTwinWithoutAProvider) {
  TUiHarness harness;
  TsSkinManager manager(nullptr);  // no skin loaded
  ASSERT_FALSE(manager.CommonSkinData.Active);
  const auto makeForm = [] {
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(60, 60, 320, 200);
    form->SetCaption(u"Register");
    return form;
  };
  auto plain = makeForm();
  auto provided = makeForm();
  auto* provider = new TsSkinProvider(provided.get());
  provider->AfterConstruction();
  const String plainShot = ProgramScratchFile(u"provider_plain.png");
  const String providedShot = ProgramScratchFile(u"provider_provided.png");
  // Another test process's window may cover ours for a moment: read again before it counts.
  std::int64_t differing = -1;
  // `differing` starts at -1, so at least one capture is taken. Up to five rounds are tried,
  // stopping at the first round with no difference.
  for (int attempt = 0; attempt < 5 && differing != 0; ++attempt) {
    ASSERT_TRUE(CaptureShownForm(*plain, plainShot));
    ASSERT_TRUE(CaptureShownForm(*provided, providedShot));
    differing = CountDifferentPixels(plainShot, providedShot);
  }
  EXPECT_EQ(differing, 0);
}

// The test program stands in for dwmapi: its loader answers this module, which exports the two
// routines the access reaches, so that what they are asked is recorded.
namespace {
// `Value` holds only the first `DWORD` at the value pointer.
struct TDwmCall {
  DWORD Attribute;
  DWORD Value;
  HWND Wnd;
};
// Shared by the exports and the tests. Each test clears it before it counts.
std::vector<TDwmCall> DwmAttributeCalls;
int DwmBlurCalls = 0;
}  // namespace

// Exported under the library routine's own name, so a lookup by name in this module finds it. It
// always succeeds, and reads the value as a single `DWORD` whatever size is passed.
extern "C" __declspec(dllexport) HRESULT WINAPI DwmSetWindowAttribute(HWND wnd, DWORD attribute,
                                                                      LPCVOID value, DWORD) {
  DwmAttributeCalls.push_back({attribute, *static_cast<const DWORD*>(value), wnd});
  return S_OK;
}

// Counts calls only. Its arguments are ignored.
extern "C" __declspec(dllexport) HRESULT WINAPI DwmEnableBlurBehindWindow(HWND, const void*) {
  ++DwmBlurCalls;
  return S_OK;
}

// The loader override makes the test program itself the library, and composition is forced on.
// Blur stays unreached until the first attribute call has been made.
TEST(DwmAccess, TransitionsAreAskedOfTheLibraryAndBlurWaitsForTheFirstAttribute) {
  TDwmLoaderOverride self([]() -> HMODULE { return ::GetModuleHandleW(nullptr); });
  SetCompositionEnabledForTesting(true);
  TForm form(nullptr);
  form.HandleNeeded();
  DwmAttributeCalls.clear();
  DwmBlurCalls = 0;
  LoadDwmApi();
  EnableBlurBehind(form.Handle(), true, nullptr);
  EXPECT_EQ(DwmBlurCalls, 0) << "not looked up before the first attribute";
  SetDwmTransitionsDisabled(form.Handle(), true);
  EnableBlurBehind(form.Handle(), true, nullptr);
  EXPECT_EQ(DwmBlurCalls, 1);
  // With composition off, the attribute is still sent, but with 0 where it sent 1 before.
  SetCompositionEnabledForTesting(false);  // as under Wine: the fallback value is asked for
  SetDwmTransitionsDisabled(form.Handle(), true);
  ASSERT_EQ(DwmAttributeCalls.size(), 2u);
  EXPECT_EQ(DwmAttributeCalls[0].Attribute, 3u);
  EXPECT_EQ(DwmAttributeCalls[0].Value, 1u);
  EXPECT_EQ(DwmAttributeCalls[1].Attribute, 3u);
  EXPECT_EQ(DwmAttributeCalls[1].Value, 0u);
  // `nullopt` goes back to the system's real composition state.
  SetCompositionEnabledForTesting(std::nullopt);
}

// With no library, an attribute call returns `E_NOTIMPL`. `EnableBlurBehind` still frees the
// region it is given, since `GetObjectType` returns zero for a handle that is no longer valid.
TEST(DwmAccess, WithoutTheLibraryNothingIsAskedAndAttributesAreNotImplemented) {
  TDwmLoaderOverride none([]() -> HMODULE { return nullptr; });
  TForm form(nullptr);
  form.HandleNeeded();
  const DWORD value = 0;
  EXPECT_EQ(CallDwmSetWindowAttribute(form.Handle(), 3, &value, sizeof value), E_NOTIMPL);
  HRGN region = ::CreateRectRgn(0, 0, 10, 10);
  EnableBlurBehind(form.Handle(), true, region);  // nothing looked up: only the region goes
  EXPECT_EQ(::GetObjectType(region), 0u);
  // Called with no library: the test only needs it to return.
  SetDwmTransitionsDisabled(form.Handle(), true);
}

// Only with `IconicPreviewSwitch` on does minimizing the skinned form set both task bar picture
// attributes to 1, and restoring set them back to 0.
TEST(DwmAccess, AFormMinimizedByItsAnimationStandsOnTheTaskBarAsItsPicturesOnlyWithTheLibrarysSwitch) {
  TDwmLoaderOverride self([]() -> HMODULE { return ::GetModuleHandleW(nullptr); });
  SetCompositionEnabledForTesting(true);  // the animation runs only with composition
  // The destructor puts both settings back, even when an `ASSERT` leaves the test early.
  struct TSettingsBack {
    ~TSettingsBack() {
      IconicPreviewSwitch = false;
      SetCompositionEnabledForTesting(std::nullopt);
    }
  } settingsBack;
  TUiHarness harness;
  // `CounterSkinManager` also clears the animation-running flag that loading the skin leaves set.
  auto manager = CounterSkinManager();
  TForm form(nullptr);
  form.SetBounds(120, 120, 320, 240);
  auto* provider = new TsSkinProvider(&form);
  provider->AfterConstruction();
  form.Show();
  harness.ProcessMessages();
  // The task bar's picture switches: has-iconic-bitmap (10), then forced iconic (7), on the form.
  const auto iconicRequests = [&] {
    std::vector<std::pair<DWORD, DWORD>> seen;
    for (const TDwmCall& call : DwmAttributeCalls)
      if (call.Wnd == form.Handle() && (call.Attribute == 10 || call.Attribute == 7))
        seen.emplace_back(call.Attribute, call.Value);
    // Clearing the record means each check sees only the calls made since the previous check.
    DwmAttributeCalls.clear();
    return seen;
  };
  using TRequests = std::vector<std::pair<DWORD, DWORD>>;
  // Waits at most 200 rounds of 10 ms, about two seconds, for the given animation bit to clear in
  // `FFormState`.
  const auto animationEnds = [&](std::uint32_t running) {
    for (int i = 0; i < 200 && (provider->FFormState & running) != 0; ++i) {
      ::Sleep(10);
      harness.ProcessMessages();
    }
  };
  // Off, the form never answers the task bar's requests: it promises no pictures either.
  const struct {
    bool Switch;
    TRequests Minimized, Restored;
  } cases[] = {{false, {}, {}}, {true, {{10, 1}, {7, 1}}, {{10, 0}, {7, 0}}}};
  for (const auto& c : cases) {
    IconicPreviewSwitch = c.Switch;
    DwmAttributeCalls.clear();
    ::SendMessageW(form.Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(::IsIconic(form.Handle()));
    EXPECT_EQ(iconicRequests(), c.Minimized) << "switch " << c.Switch;
    // The restore must not begin while the minimize animation is still running.
    animationEnds(FS_ANIMMINIMIZING);  // before the form comes back
    ::SendMessageW(form.Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    ASSERT_FALSE(::IsIconic(form.Handle()));
    EXPECT_EQ(iconicRequests(), c.Restored) << "switch " << c.Switch;
    animationEnds(FS_ANIMRESTORING);
  }
}
