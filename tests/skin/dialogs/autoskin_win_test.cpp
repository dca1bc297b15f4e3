// The automatic skinning: system dialogs made from templates get a dialog handler and a handler
// per child by class and style, within the rules and the limit; forms get a run-time provider
// unless their Tag or style keeps them out.
#include "ui/win32.h"

#include "skin/dialogs/autoskin_win.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "skin/controls/buttons_win.h"
#include "skin/controls/checkbox_win.h"
#include "skin/controls/combownd_win.h"
#include "skin/controls/editwnd_win.h"
#include "skin/controls/listviewwnd_win.h"
#include "skin/controls/nativebars_win.h"
#include "skin/controls/panels_win.h"
#include "skin/controls/rangectl_win.h"
#include "skin/controls/statics_win.h"
#include "skin/controls/tabctl_win.h"
#include "skin/dialogs/dialogwnd_win.h"
#include "skin/dialogs/dialogtemplate_win.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinhooks.h"
#include "skin/engine/windowroutines.h"
#include "skin/windows/mnuwnd_win.h"
#include "skin/windows/skinnedform_fixture.h"
#include "ui/application.h"
#include "ui/forms.h"

namespace {

// Asks the window for its skin handler through SM_SKINCMD and reads the answer as a pointer. The
// tests treat zero as no handler.
TacHandlerBase* HandlerAnswer(HWND wnd) {
  return reinterpret_cast<TacHandlerBase*>(
      ::SendMessageW(wnd, SM_SKINCMD, SkinCommandWParam(SKINCMD_GETHANDLER), 0));
}

// A form taken by the automatic skinning answers with its run-time provider; the list entry
// that took it goes at the next purge (the form's activation).
TacProviderBase* ProviderAnswer(HWND wnd) {
  return reinterpret_cast<TacProviderBase*>(
      ::SendMessageW(wnd, SM_SKINCMD, SkinCommandWParam(SKINCMD_GETPROVIDER), 0));
}

// A modal-frame popup with caption and system menu, built like an ordinary system dialog.
constexpr DWORD DialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

class AutoSkinning : public ::testing::Test {
 protected:
  void SetUp() override {
    // The common control classes are registered so templates that name them can create their
    // children.
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_BAR_CLASSES |
                                              ICC_PROGRESS_CLASS | ICC_UPDOWN_CLASS};
    ::InitCommonControlsEx(&icc);
    // Dialogs are taken as they are created, so the tests need an active skin and an installed
    // hook.
    manager = CounterSkinManager();
    ASSERT_TRUE(manager->CommonSkinData.Active);
    ASSERT_NE(SkinHookHandle(), nullptr);
  }
  void TearDown() override {
    // Dialogs are destroyed before the purge, so their providers are dropped while the manager
    // still exists.
    for (HWND wnd : dialogs) ::DestroyWindow(wnd);
    PurgeClosedProviders();
    manager.reset();
  }
  HWND Dialog(const std::vector<TDialogItem>& items, bool visible = true,
              DWORD style = DialogStyle) {
    // The handle is recorded for TearDown. SW_SHOWNA shows the window without activating it, and
    // UpdateWindow paints it at once.
    HWND wnd = MakeModelessDialog(style, u"Dialog", items);
    EXPECT_NE(wnd, nullptr);
    dialogs.push_back(wnd);
    if (visible) {
      ::ShowWindow(wnd, SW_SHOWNA);
      ::UpdateWindow(wnd);
    }
    return wnd;
  }

  TUiHarness harness;
  std::unique_ptr<TsSkinManager> manager;
  std::vector<HWND> dialogs;
};

TEST_F(AutoSkinning, EachChildGetsTheHandlerOfItsRow) {
  struct TRow {
    const char16_t* Class;
    DWORD Style;
    DWORD ExStyle;
    std::type_index Handler;  // typeid(void): none
  };
  // Each row's child gets control ID 100 plus its index, which the loop below uses to find it.
  // Rows with typeid(void) expect no handler at all.
  const TRow rows[] = {
      {u"Static", SS_LEFT, 0, typeid(TacStaticWnd)},
      {u"Static", SS_ICON, 0, typeid(TacIconWnd)},
      {u"Static", SS_BLACKFRAME, WS_EX_STATICEDGE, typeid(TacEdgeWnd)},
      {u"Static", SS_GRAYRECT, 0, typeid(void)},
      {u"Static", SS_ETCHEDHORZ, 0, typeid(TacStaticWnd)},
      {u"Button", BS_PUSHBUTTON, 0, typeid(TacBtnWnd)},
      {u"Button", BS_AUTOCHECKBOX, 0, typeid(TacCheckBoxWnd)},
      {u"Button", BS_AUTORADIOBUTTON, 0, typeid(TacCheckBoxWnd)},
      {u"Button", BS_GROUPBOX, 0, typeid(TacGroupBoxWnd)},
      {u"Button", BS_SPLITBUTTON, 0, typeid(TacSplitBtnWnd)},
      {u"Button", BS_OWNERDRAW, 0, typeid(void)},
      {u"ScrollBar", SBS_SIZEGRIP, 0, typeid(TacSizerWnd)},
      {u"ScrollBar", SBS_HORZ, 0, typeid(void)},
      {u"Edit", WS_BORDER, 0, typeid(TacEditWnd)},
      {u"ListBox", WS_BORDER, 0, typeid(TacEditWnd)},
      {u"ComboBox", CBS_DROPDOWNLIST, 0, typeid(TacComboBoxWnd)},
      {u"SysListView32", LVS_REPORT, 0, typeid(TacListViewWnd)},
      {u"msctls_updown32", 0, 0, typeid(TacSpinWnd)},
      {u"msctls_trackbar32", 0, 0, typeid(TacTrackWnd)},
      {u"SysTabControl32", 0, 0, typeid(TacTabControlWnd)},
      {u"msctls_progress32", 0, 0, typeid(TacContainerWnd)},
      {u"ToolbarWindow32", CCS_NORESIZE, 0, typeid(TacToolBarWnd)},
  };
  std::vector<TDialogItem> items;
  for (const TRow& row : rows) items.push_back({row.Class, row.Style, row.ExStyle, u"Text"});
  HWND dlg = Dialog(items);
  TacProvider* provider = FindAutoProvider(dlg);
  ASSERT_NE(provider, nullptr);
  ASSERT_NE(provider->ListSW, nullptr);
  // The dialog itself answers with its provider's dialog handler.
  EXPECT_EQ(HandlerAnswer(dlg), static_cast<TacHandlerBase*>(provider->ListSW));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    HWND child = ::GetDlgItem(dlg, static_cast<int>(100 + i));
    ASSERT_NE(child, nullptr) << i;
    TacHandlerBase* handler = HandlerAnswer(child);
    SCOPED_TRACE(testing::Message() << "row " << i << " style " << rows[i].Style);
    if (rows[i].Handler == typeid(void)) {
      EXPECT_EQ(handler, nullptr);
    } else {
      ASSERT_NE(handler, nullptr);
      // typeid of the dereferenced handler gives its dynamic type, so a row must name the exact
      // class, not a base.
      EXPECT_EQ(std::type_index(typeid(*handler)), rows[i].Handler);
    }
  }
  // Running the scan again makes no second handler.
  const std::size_t made = provider->acSkinnedCtrls.size();
  // The rescan answers true, and the count of skinned controls stays the same.
  EXPECT_TRUE(provider->InitHwndControls(dlg));
  EXPECT_EQ(provider->acSkinnedCtrls.size(), made);
}

TEST_F(AutoSkinning, NothingHappensWithoutStandardDialogsInTheRules) {
  // The rules hold only forms and third-party controls, so neither the dialog nor its button is
  // taken.
  manager->SetSkinningRules({srStdForms, srThirdParty});
  HWND dlg = Dialog({{u"Button", BS_PUSHBUTTON, 0, u"OK"}});
  EXPECT_EQ(FindAutoProvider(dlg), nullptr);
  EXPECT_EQ(HandlerAnswer(dlg), nullptr);
  EXPECT_EQ(HandlerAnswer(::GetDlgItem(dlg, 100)), nullptr);
}

TEST_F(AutoSkinning, WithTwoSkinnedDialogsVisibleAThirdNeedsAToolBar) {
  Dialog({});
  Dialog({});
  // With two skinned dialogs visible, the limit is reached, and a third plain one gets no
  // provider.
  EXPECT_EQ(CountVisibleSkinnedDialogs(), 2);
  HWND plain = Dialog({{u"Button", BS_PUSHBUTTON, 0, u"OK"}});
  EXPECT_EQ(FindAutoProvider(plain), nullptr);
  // A dialog is skinned when it is created, before its children exist: the tool bar is only
  // found when the dialog is activated afterwards.
  HWND withBar = Dialog({{u"ToolbarWindow32", CCS_NORESIZE, 0, u""}});
  // AutoSkinWindow stands for the activation that finds the tool bar and lets the dialog past the
  // limit. The plain dialog stays out even then.
  AutoSkinWindow(withBar);
  EXPECT_NE(FindAutoProvider(withBar), nullptr);
  AutoSkinWindow(plain);
  EXPECT_EQ(FindAutoProvider(plain), nullptr);
}

class TSysDlgListener : public TObject {
 public:
  std::vector<HWND> Asked;
  bool Allow = false;
  // Records each dialog it is asked about and answers with Allow, which is false until the test
  // sets it.
  void Init(TacSysDlgData& data, bool& allowSkinning) {
    Asked.push_back(data.WindowHandle);
    allowSkinning = Allow;
  }
};

TEST_F(AutoSkinning, OnSysDlgInitMayDecline) {
  TSysDlgListener listener;
  // The listener is asked about each new dialog. Declining leaves the dialog with neither a
  // provider nor a handler.
  manager->OnSysDlgInit = TacSysDlgInit(&listener, &TSysDlgListener::Init);
  HWND declined = Dialog({});
  ASSERT_FALSE(listener.Asked.empty());
  EXPECT_EQ(listener.Asked.front(), declined);
  EXPECT_EQ(FindAutoProvider(declined), nullptr);
  EXPECT_EQ(HandlerAnswer(declined), nullptr);
  listener.Allow = true;
  HWND allowed = Dialog({});
  EXPECT_NE(FindAutoProvider(allowed), nullptr);
}

TEST_F(AutoSkinning, FormsByTagAndStyle) {
  struct TRow {
    std::intptr_t Tag;
    TFormBorderStyle Border;
    bool Skinned;
  };
  const TRow rows[] = {
      {256, bsSizeable, false}, {257, bsSizeable, false}, {0x1FF, bsSizeable, false},
      {255, bsSizeable, true},  {0, bsSingle, true},
      // A pop-up without a border is never skinned.
      {0, bsNone, false},
  };
  for (const TRow& row : rows) {
    TForm form(nullptr);
    form.SetTag(row.Tag);
    form.SetBorderStyle(row.Border);
    // The window must exist before its handle can go to AutoSkinWindow.
    form.HandleNeeded();
    AutoSkinWindow(form.Handle());
    SCOPED_TRACE(testing::Message() << "tag " << row.Tag);
    // For every row here, being skinned and having an auto provider go together.
    EXPECT_EQ(FindAutoProvider(form.Handle()) != nullptr, row.Skinned);
    EXPECT_EQ(IsWindowSkinned(form.Handle()), row.Skinned);
  }
}

TEST_F(AutoSkinning, APurgeDropsFormProvidersWhileTheFormsStaySkinned) {
  TForm form(nullptr);
  form.HandleNeeded();
  AutoSkinWindow(form.Handle());
  TacProvider* provider = FindAutoProvider(form.Handle());
  ASSERT_NE(provider, nullptr);
  ASSERT_NE(provider->sp, nullptr);
  // The purge drops the list entry while the form itself stays skinned.
  PurgeClosedProviders();
  EXPECT_EQ(FindAutoProvider(form.Handle()), nullptr);
  EXPECT_TRUE(IsWindowSkinned(form.Handle()));
  // The skinned test keeps a second provider away.
  AutoSkinWindow(form.Handle());
  EXPECT_EQ(FindAutoProvider(form.Handle()), nullptr);
}

// Walks the menu handler list, skipping entries that are not TacMnuWnd, looking for one whose
// window is wnd.
bool HasMenuHandler(HWND wnd) {
  for (const std::unique_ptr<TObject>& handler : MenuWndHandlers)
    if (auto* menu = dynamic_cast<TacMnuWnd*>(handler.get()); menu != nullptr && menu->CtrlHandle == wnd)
      return true;
  return false;
}

TEST_F(AutoSkinning, PopupMenuWindowsGetMenuHandlers) {
  for (bool skinnedPopups : {true, false}) {
    manager->SetSkinnedPopups(skinnedPopups);
    // A window of the popup menu class is handled at creation, so the check follows
    // CreateWindowExW directly, both with and without skinned popups.
    HWND menu = ::CreateWindowExW(WS_EX_TOOLWINDOW, MAKEINTATOM(PopupMenuClassAtom), L"", WS_POPUP,
                                  0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(HasMenuHandler(menu), skinnedPopups);
    ::DestroyWindow(menu);
  }
}

TEST_F(AutoSkinning, AnMDIChildMadeThroughTheClientWindowIsSkinnedAtOnce) {
  std::unique_ptr<TForm> parent = NewMDIParentForm(40, 40, 500, 400);
  (new TsSkinProvider(parent.get()))->AfterConstruction();
  parent->Show();
  harness.ProcessMessages();
  ASSERT_TRUE(IsWindowSkinned(parent->Handle()));
  // The description stays registered for this object's scope, so the child can be built from it.
  TRegisteredDescription description(u"TSkinnedDocument", kSkinnedDocument);
  auto* child = new TSkinnedDocument(parent.get());
  child->AfterConstruction();  // made while its description is read, before it is shown
  // A child made through the client window is skinned at once, before it is ever shown.
  EXPECT_TRUE(IsWindowSkinned(child->Handle()));
  EXPECT_NE(ProviderAnswer(child->Handle()), nullptr);
  parent.reset();
  // MDIParentProvider is set back to null once the parent is gone, so the next test starts without
  // one.
  MDIParentProvider = nullptr;
}

TEST_F(AutoSkinning, AClosedDialogsProviderGoesAtThePurgeAndWhenASkinnedFormActivates) {
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  form->SetBounds(40, 40, 300, 200);
  (new TsSkinProvider(form.get()))->AfterConstruction();
  form->Show();
  harness.ProcessMessages();
  // A closed dialog's provider goes in two ways: through an explicit purge, or through
  // WM_NCACTIVATE sent to a skinned form.
  const std::function<void()> purges[] = {
      [] { PurgeClosedProviders(); },
      [&] { ::SendMessageW(form->Handle(), WM_NCACTIVATE, TRUE, 0); }};
  for (const auto& purge : purges) {
    HWND dlg = Dialog({{u"Edit", WS_BORDER, 0, u""}});
    ASSERT_NE(FindAutoProvider(dlg), nullptr);
    ::DestroyWindow(dlg);
    // The dialog is already destroyed, so TearDown must not destroy it again. Its stale handle
    // still serves as the lookup key.
    dialogs.clear();
    purge();
    EXPECT_EQ(FindAutoProvider(dlg), nullptr);
  }
}

TEST_F(AutoSkinning, CreationPassesOtherTopLevelWindowsWhileTheMainFormIsTakenWhenActivated) {
  // A top-level "NativeHWNDHost" window is taken as it is created.
  WNDCLASSW hostClass{};
  hostClass.lpfnWndProc = ::DefWindowProcW;
  hostClass.hInstance = ::GetModuleHandleW(nullptr);
  hostClass.lpszClassName = L"NativeHWNDHost";
  ::RegisterClassW(&hostClass);
  // A captioned popup of class "NativeHWNDHost" is taken as soon as it is created. It is listed so
  // TearDown destroys it.
  HWND host = ::CreateWindowExW(WS_EX_DLGMODALFRAME, L"NativeHWNDHost", L"Host",
                                WS_POPUP | WS_CAPTION | WS_SYSMENU, 10, 10, 200, 120, nullptr,
                                nullptr, ::GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(host, nullptr);
  dialogs.push_back(host);
  EXPECT_NE(FindAutoProvider(host), nullptr);

  // The main form is left alone when its window is made and taken when it is activated.
  ASSERT_EQ(Application->MainForm(), nullptr);
  TForm* mainForm = nullptr;
  // CreateForm makes the first form created the application's main form, which is why the
  // assertion above needs none to exist yet.
  Application->CreateForm(mainForm);
  std::unique_ptr<TForm> main(mainForm);
  ASSERT_EQ(Application->MainForm(), mainForm);
  main->SetBounds(40, 40, 200, 120);
  main->HandleNeeded();
  // Creating the main form's window leaves it unskinned: it has no provider and gives no skin
  // answer.
  EXPECT_EQ(FindAutoProvider(main->Handle()), nullptr);
  EXPECT_FALSE(IsWindowSkinned(main->Handle()));
  EXPECT_EQ(ProviderAnswer(main->Handle()), nullptr);
  // Showing the form and running the message loop brings the activation that skins it.
  main->Show();
  harness.ProcessMessages();
  EXPECT_NE(ProviderAnswer(main->Handle()), nullptr);
  EXPECT_TRUE(IsWindowSkinned(main->Handle()));
  // The form is hidden before the unique_ptr destroys it.
  main->Hide();
}

}  // namespace
