// The default manager's process hooks and display scaling under Wine: the thread hook installed
// once and removed completely, the hook procedure reached through the layer table, the
// application-window hook's answers, and a scale-mode change rescaling metrics, image lists and
// controls.
#include "skin/engine/skinhooks.h"

#include <gtest/gtest.h>

#include <vector>

#include "metrics_guard.h"
#include "provider_stub.h"
#include "skin_fixture.h"

#include "skin/engine/skincommands.h"
#include "skin/engine/skinconstants.h"
#include "skin/engine/skinforms.h"
#include "skin/engine/skinmanager.h"
#include "skin/graphics/alphaimagelist_win.h"
#include "skin/graphics/glyphs.h"
#include "ui/application.h"
#include "ui/dialogs.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/screen.h"

namespace {

// The manager hooks the application window only on the NT family, as start-up finds it.
class TNTPlatform {
 public:
  // Saves the global flag and forces the NT family for the object's lifetime. A manager built
  // while it lives therefore hooks the application window. The destructor puts the saved value
  // back, even when an ASSERT returns from the test early.
  TNTPlatform() : FSaved(IsNTPlatform) { IsNTPlatform = true; }
  ~TNTPlatform() { IsNTPlatform = FSaved; }

 private:
  bool FSaved;
};

// Two managers share one scope, and the test expects the first built to act as the default manager
// and the second not to.
TEST(SkinHooks, InstalledOnceByTheDefaultManagerAndRemovedCompletely) {
  TsSkinManager first(nullptr);
  TsSkinManager second(nullptr);
  first.InstallHook();
  ASSERT_TRUE(first.GlobalHookInstalled);
  // The handle is kept to show that a repeated install and the second manager's install both leave
  // the same hook in place.
  const HHOOK hook = SkinHookHandle();
  EXPECT_NE(hook, nullptr);
  first.InstallHook();
  EXPECT_EQ(SkinHookHandle(), hook) << "a second install changes nothing";
  second.InstallHook();
  EXPECT_FALSE(second.GlobalHookInstalled) << "not the default manager";
  EXPECT_EQ(SkinHookHandle(), hook);
  // After the uninstall the handle must read null, so a later test starting its own manager finds
  // no hook left over.
  first.UnInstallHook();
  EXPECT_FALSE(first.GlobalHookInstalled);
  EXPECT_EQ(SkinHookHandle(), nullptr);
}

TEST(SkinHooks, TheLayerTablesHookProcedureSeesNewForms) {
  TSkinLayerRoutines& layers = SkinLayerRoutines();
  // The layer table is shared by every test in the process, so the original procedure is put back
  // at the end.
  const auto saved = layers.HookProc;
  std::vector<HWND> created;
  // The recorder notes each HCBT_CREATEWND, whose wParam is the new window's handle. It always
  // chains to the next hook, so window creation goes on as usual.
  layers.HookProc = [&created](int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) created.push_back(reinterpret_cast<HWND>(wParam));
    return ::CallNextHookEx(SkinHookHandle(), code, wParam, lParam);
  };
  {
    TsSkinManager manager(nullptr);
    manager.InstallHook();
    // Reading Handle creates the window while the hook is installed, so its creation notice must
    // reach the recorder.
    TForm form(nullptr);
    const HWND wnd = form.Handle();
    EXPECT_NE(std::find(created.begin(), created.end(), wnd), created.end());
    // The hook is uninstalled inside the block, before the manager is destroyed and before the
    // table entry is restored.
    manager.UnInstallHook();
  }
  layers.HookProc = saved;
}

class TRecordingForm : public TForm {
 public:
  using TForm::TForm;
  // Records the command number, the high word of WParam, of every SM_SKINCMD the form receives,
  // then handles the message as usual.
  void WndProc(TMessage& message) override {
    if (message.Msg == SM_SKINCMD) Commands.push_back(HIWORD(message.WParam));
    TForm::WndProc(message);
  }
  std::vector<unsigned> Commands;
};

TEST(SkinHooks, ApplicationWindowAnswers) {
  TNTPlatform nt;
  // Held in a unique_ptr so it can be destroyed mid-test, to show that its application-window hook
  // goes with it.
  auto manager = std::make_unique<TsSkinManager>(nullptr);
  std::vector<UINT> after;
  // Records each message that the hooks before it let through. Returning false leaves the message
  // unanswered, so it is passed on. The key is kept for removal at the end.
  const int key = Application->HookMainWindow([&after](TMessage& message) {
    after.push_back(message.Msg);
    return false;
  });
  const HWND app = Application->Handle();
  ::SendMessageW(app, WM_THEMECHANGED, 0, 0);
  // A count of zero means the manager's hook answered the theme change and stopped it.
  EXPECT_EQ(std::count(after.begin(), after.end(), WM_THEMECHANGED), 0) << "swallowed";

  TRecordingForm withWindow(nullptr);
  // Only this form gets a window. The activation below must not create one for `without`.
  withWindow.HandleNeeded();
  TRecordingForm without(nullptr);
  ::SendMessageW(app, CM_ACTIVATE, 0, 0);
  // The form with a window must receive exactly one SKINCMD_INVALIDATE for the activation.
  EXPECT_EQ(std::count(withWindow.Commands.begin(), withWindow.Commands.end(), SKINCMD_INVALIDATE),
            1);
  EXPECT_FALSE(without.HandleAllocated());
  EXPECT_EQ(std::count(after.begin(), after.end(), CM_ACTIVATE), 1) << "passed on";

  // Destroying the manager must remove its hook, so the next theme change reaches the recorder
  // once.
  manager.reset();
  ::SendMessageW(app, WM_THEMECHANGED, 0, 0);
  EXPECT_EQ(std::count(after.begin(), after.end(), WM_THEMECHANGED), 1) << "unhooked with it";
  Application->UnhookMainWindow(key);
}

// Answers every dialog request at once with a fixed result: OK for message boxes, false for
// queries and file dialogs, 0 for shell calls. Nothing modal can then stop the test.
class TQuietDialogs : public TDialogService {
 public:
  int MessageBox(const TMessageBoxRequest&) override { return IDOK; }
  TModalResult MessageDlg(const TMessageDlgRequest&) override { return mrOk; }
  bool InputQuery(TInputQueryRequest&) override { return false; }
  bool FileDialog(TFileDialogRequest&) override { return false; }
  INT_PTR ShellExecute(const TShellExecuteRequest&) override { return 0; }
};

// Reads one buffer from the damaged preview-buffer folder of the test skins.
Bytes PreviewFile(const char* name) {
  return ReadFileBytes(std::string(VELMORA_TEST_SKINS) + "/damaged/preview_buffers/" + name);
}

TEST(SkinHooks, ASkinEditorsPreviewArrivesAsCopyData) {
  TNTPlatform nt;
  TQuietDialogs dialogs;
  TDialogServiceOverride guard(dialogs);
  TsSkinManager manager(nullptr);
  const HWND app = Application->Handle();
  // The manager's preview buffer viewed as raw bytes, for comparison with what was sent.
  const Byte* buffer = reinterpret_cast<const Byte*>(&manager.PreviewBuffer);
  // Sends WM_COPYDATA to the application window with kind in dwData and size as the declared
  // length. The declared length may be less than the data's real size. The pointer is cast
  // non-const only because COPYDATASTRUCT takes a non-const pointer.
  auto send = [app](ULONG_PTR kind, const Bytes& data, DWORD size) {
    COPYDATASTRUCT copy{kind, size, const_cast<Byte*>(data.data())};
    return ::SendMessageW(app, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy));
  };
  const Bytes longer = PreviewFile("longer_copy.bin");
  ASSERT_EQ(longer.size(), 40000u);
  // Kind 6 is answered TRUE but leaves Magic at 0, so only kind 7 is copied.
  EXPECT_EQ(send(6, longer, 40000), TRUE) << "another kind is answered too";
  EXPECT_EQ(manager.PreviewBuffer.Magic, 0u);
  // Kind 7 with a declared size of 3 bytes is shorter than the signature, so nothing is copied and
  // Magic stays 0.
  EXPECT_EQ(send(7, longer, 3), TRUE) << "too short for the signature";
  EXPECT_EQ(manager.PreviewBuffer.Magic, 0u);

  const Bytes cut = PreviewFile("cut_short.bin");
  // The bytes sent fill the start of the buffer, and every byte after them, up to
  // sizeof(TacSkinData), must be zero.
  EXPECT_EQ(send(7, cut, static_cast<DWORD>(cut.size())), TRUE);
  EXPECT_EQ(Bytes(buffer, buffer + cut.size()), cut);
  EXPECT_EQ(Bytes(buffer + cut.size(), buffer + sizeof(TacSkinData)),
            Bytes(sizeof(TacSkinData) - cut.size(), 0));

  // Only the first sizeof(TacSkinData) bytes of the 40000 sent are compared with the buffer.
  EXPECT_EQ(send(7, longer, 40000), TRUE);
  EXPECT_EQ(Bytes(buffer, buffer + sizeof(TacSkinData)), longer.substr(0, sizeof(TacSkinData)));
  // The copy posted the load: it happens when the queue is handled.
  Application->ProcessMessages();
  EXPECT_EQ(manager.SkinName(), u"Flat");
  EXPECT_TRUE(manager.CommonSkinData.Active);
  EXPECT_TRUE(manager.GlobalHookInstalled) << "a new skin installs the hooks";
  // Deactivating the skin removes the hooks that the load installed.
  manager.SetActive(false);
  EXPECT_FALSE(manager.GlobalHookInstalled) << "a removed skin removes them";
}

class TScaleRecorder : public TObject {
 public:
  // Keeps a copy of each scale-change event's data, in call order.
  void Changed(TObject*, TScaleChangeData& data) { Calls.push_back(data); }
  std::vector<TScaleChangeData> Calls;
};

TEST(SkinScaling, ModeChangeRescalesMetricsAndImageLists) {
  // Held for the whole test, because the scale changes below rewrite the global arrow and menu
  // metrics.
  TStartMetrics metrics;
  TsSkinManager manager(nullptr);
  TScaleRecorder recorder;
  manager.OnScaleModeChange = TScaleChangeEvent(&recorder, &TScaleRecorder::Changed);
  TsAlphaImageList list(nullptr);
  list.AfterConstruction();
  ASSERT_TRUE(list.TryLoadFromFile(String(u"" VELMORA_TEST_SKINS) +
                                   u"\\Counter\\BICONCLOSEGLOW0.PNG"));
  // At 100 % the icons are 16 pixels, so 16 × 1.5 gives the 24 × 24 checked below.
  ASSERT_EQ(list.Width(), 16);
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 100);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  panel->SetBounds(10, 20, 40, 30);
  // Registered so the scale change reaches the form. It is removed right after that single change.
  AddSkinnedForm(&form);

  // Worked example: the form's width 200 × 1.5 = 300. The panel at (10, 20) sized 40 × 30 becomes
  // left 15, top 30, width 60, height 45, which is the rectangle (15, 30, 75, 75).
  manager.Options()->SetScaleMode(sm150);
  RemoveSkinnedForm(&form);
  EXPECT_EQ(form.Width(), 300) << "the skinned forms are rescaled";
  EXPECT_EQ(panel->BoundsRect(), Rect(15, 30, 75, 75));
  ASSERT_EQ(recorder.Calls.size(), 1u);
  EXPECT_EQ(recorder.Calls[0].OldScaleMode, smOldMode);
  EXPECT_EQ(recorder.Calls[0].NewScaleMode, sm150);
  EXPECT_EQ(recorder.Calls[0].OldScalePercent, 100);
  EXPECT_EQ(recorder.Calls[0].NewScalePercent, 150);
  // The 100 % values are restored below as 7, 4, 5 and 16. Scaled by 1.5 they give 10.5 → 11, 6,
  // 7.5 → 8 and 24.
  EXPECT_EQ(ArrowGlyphWidth, 11) << "10.5 rounds up";
  EXPECT_EQ(ArrowGlyphHeight, 6);
  EXPECT_EQ(SmoothArrowSize, 8);
  EXPECT_EQ(MenuItemSpacing, 24);
  int cx = 0, cy = 0;
  ::ImageList_GetIconSize(list.Handle(), &cx, &cy);
  EXPECT_EQ(cx, 24);
  EXPECT_EQ(cy, 24);
  EXPECT_EQ(list.Count(), 1);

  // Setting the mode it already has must fire no event.
  manager.Options()->SetScaleMode(sm150);
  EXPECT_EQ(recorder.Calls.size(), 1u) << "unchanged: nothing";
  // Going back to the old mode must give the exact 100 % values, not 11 / 1.5 rounded.
  manager.Options()->SetScaleMode(smOldMode);
  EXPECT_EQ(ArrowGlyphWidth, 7);
  EXPECT_EQ(ArrowGlyphHeight, 4);
  EXPECT_EQ(SmoothArrowSize, 5);
  EXPECT_EQ(MenuItemSpacing, 16);
  EXPECT_EQ(recorder.Calls.back().NewScalePercent, 100);
}

// A control that already reports its scale through the library message.
class TScaledPanel : public TPanel {
 public:
  using TPanel::TPanel;
  // Answers SKINCMD_GETSCALE with 150 itself, without passing the message on. UpdateScale
  // therefore sees a control already at 150 %.
  void WndProc(TMessage& message) override {
    if (message.Msg == SM_SKINCMD && HIWORD(message.WParam) == SKINCMD_GETSCALE) {
      message.Result = 150;
      return;
    }
    TPanel::WndProc(message);
  }
};

TEST(SkinScaling, UpdateScaleResizesFromTheControlsPercentage) {
  TStartMetrics metrics;
  TsSkinManager manager(nullptr);
  manager.Options()->SetScaleMode(sm150);
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 100);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  panel->SetBounds(10, 20, 40, 30);
  // Worked example: from 100 % to the manager's 150 %, the form's 200 × 100 becomes 300 × 150, and
  // the panel moves and grows as in the previous test.
  manager.UpdateScale(&form, 100);
  EXPECT_EQ(form.Width(), 300);
  EXPECT_EQ(form.Height(), 150);
  EXPECT_EQ(panel->BoundsRect(), Rect(15, 30, 75, 75));

  TScaledPanel scaled(nullptr);
  scaled.SetParent(&form);
  scaled.SetBounds(0, 0, 40, 30);
  // The control reports 150 %, the manager's current scale, so its bounds stay as they were
  // despite the 100 passed here.
  manager.UpdateScale(&scaled, 100);
  EXPECT_EQ(scaled.BoundsRect(), Rect(0, 0, 40, 30)) << "already at 150 %";
  // Resets to the old mode so that later tests start at 100 %.
  manager.Options()->SetScaleMode(smOldMode);
}

}  // namespace

namespace {

// A provider that only records what the hook does to it.
using TRecordingProvider = TProviderStub;

// The application's main form, answering for its provider.
class TProviderForm : public TForm {
 public:
  using TForm::TForm;
  // The provider handed out through SKINCMD_GETPROVIDER. The hook reads and writes its flags.
  TRecordingProvider Provider;
  void WndProc(TMessage& message) override {
    // Returns the provider's address as the message result and stops there.
    if (message.Msg == SM_SKINCMD && HIWORD(message.WParam) == SKINCMD_GETPROVIDER) {
      message.Result = reinterpret_cast<LRESULT>(&Provider);
      return;
    }
    TForm::WndProc(message);
  }
};

// The main form is the application's for good: a process of its own.
TEST(SkinHooks, OwnProcess_MinimizeAndRestoreGoThroughTheAnimations) {
  TNTPlatform nt;
  TSkinLayerRoutines& layers = SkinLayerRoutines();
  std::vector<std::string> calls;
  bool starts = true;
  // Both animations are replaced by recorders that log the call. The layer table is reset to its
  // defaults at the end.
  layers.AnimateMinimize = [&](TacProviderBase*) {
    calls.push_back("minimize");
    return starts;
  };
  layers.AnimateRestore = [&](TacProviderBase*) {
    calls.push_back("restore");
    return true;
  };
  TsSkinManager manager(nullptr);
  TProviderForm* main = nullptr;
  // CreateForm makes this the application's main form. The test deletes it itself at the end.
  Application->CreateForm(main);
  main->Provider.Form = main;
  main->Provider.FDrawNonClientArea = true;
  main->SetBounds(50, 50, 300, 200);
  main->Show();
  const HWND app = Application->Handle();
  // Sends a system command to the application window, where the manager's hook sees it first.
  auto command = [app](WPARAM which) { return ::SendMessageW(app, WM_SYSCOMMAND, which, 0); };

  // No skin is active yet, so the hook leaves the command to the system and no animation runs.
  command(SC_MINIMIZE);
  EXPECT_TRUE(calls.empty()) << "no skin active";
  manager.CommonSkinData.Active = true;
  // With the minimizing effect off, the hook still records saMinimize but lets the system
  // minimize.
  manager.AnimEffects()->Minimizing->FActive = false;
  command(SC_MINIMIZE);
  EXPECT_TRUE(calls.empty()) << "the animation is off";
  EXPECT_EQ(manager.ShowState, saMinimize);
  EXPECT_TRUE(::IsIconic(app)) << "minimized the system's way";
  // Restores the window so that the next step starts from a window that is not iconic.
  Application->Restore();
  ASSERT_FALSE(::IsIconic(app));

  manager.AnimEffects()->Minimizing->FActive = true;
  // With the effect on, the minimize animation is called once and the provider's SkipAnimation is
  // set.
  command(SC_MINIMIZE);
  EXPECT_EQ(calls, (std::vector<std::string>{"minimize"}));
  EXPECT_TRUE(main->Provider.SkipAnimation);
  EXPECT_TRUE(::IsIconic(app)) << "without composition the hook minimizes itself";
  // A second minimize of a window that is already iconic calls no animation.
  command(SC_MINIMIZE);
  EXPECT_EQ(calls.size(), 1u) << "already iconic";

  command(SC_RESTORE);
  EXPECT_EQ(manager.ShowState, saRestore);
  EXPECT_EQ(calls, (std::vector<std::string>{"minimize", "restore"}));
  EXPECT_FALSE(::IsIconic(app));

  main->Provider.FFormState = 0x200;  // hidden for an animation: restored without one
  // With that form state set, the restore calls no animation and clears FFormState to 0.
  command(SC_RESTORE);
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(main->Provider.FFormState, 0u);

  // Maximize is not animated, and ShowState becomes saIgnore.
  command(SC_MAXIMIZE);
  EXPECT_EQ(manager.ShowState, saIgnore);
  // Puts the whole layer table back to its defaults, undoing both animation replacements, before
  // the main form is deleted.
  layers = DefaultSkinLayerRoutines();
  delete main;
}

}  // namespace
