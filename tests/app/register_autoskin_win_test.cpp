// The register's windows skinned by the automatic skinning alone: a default skin manager with the
// skin maker's "Counter" skin and the standard dialogs in its rules exists before the windows are
// built, and the test places no provider. The delivery window, the message dialog of its
// "Carnet Livré " step and the system box of a notice each show the frame their cache holds.
#include "app/register_windows.h"

#include <functional>
#include <memory>

#include "app/skinned_frames.h"
#include "app/unit1_main_window.h"
#include "app/unit4_deliver.h"
#include "skin/dialogs/autoskin_win.h"
#include "skin/dialogs/dialogwnd_win.h"
#include "skin/windows/skinnedform_fixture.h"
#include "ui/dialogs.h"

namespace {

// Message boxes and message dialogs shown as the program shows them, over the harness.
class TRealMessages : public TDialogService {
 public:
  int MessageBox(const TMessageBoxRequest& request) override {
    return SystemDialogService().MessageBox(request);
  }
  TModalResult MessageDlg(const TMessageDlgRequest& request) override {
    return SystemDialogService().MessageDlg(request);
  }
  bool InputQuery(TInputQueryRequest&) override { return false; }
  bool FileDialog(TFileDialogRequest&) override { return false; }
  INT_PTR ShellExecute(const TShellExecuteRequest&) override { return 0; }
};

class AutoSkinnedRegister : public RegisterWindows {
 protected:
  AutoSkinnedRegister() : RegisterWindows(AlternatingRequests(1000000, u"HOLDER ")) {}
  void SetUp() override {
    manager = CounterSkinManager();
    ASSERT_TRUE(manager->CommonSkinData.Active);
    ASSERT_TRUE(manager->SkinningRules().Contains(srStdDialogs));
    manager->Effects()->AllowGlowing = false;  // no caption glow windows over the captures
    RegisterWindows::SetUp();
    ShowMainWindow();
  }
  void TearDown() override {
    RegisterWindows::TearDown();
    PurgeClosedProviders();
    manager.reset();
  }

  // Runs `action` with real message windows and, from inside the window's modal loop, `look`
  // at the first window `find` answers, then `close` it.
  void WithRealMessage(const std::function<void()>& action, const std::function<HWND()>& find,
                       const std::function<void(HWND)>& look, const std::function<void(HWND)>& close) {
    TRealMessages real;
    TDialogServiceOverride shown(real);
    bool opened = false;
    const int wait = Harness.PostWhen(u"the real message window", [&] { return find() != nullptr; },
                                      [&] {
                                        opened = true;
                                        HWND wnd = find();
                                        look(wnd);
                                        close(wnd);
                                      });
    action();
    Harness.ProcessMessages();
    Harness.CancelWait(wait);
    EXPECT_TRUE(opened) << "the window never opened";
  }

  std::unique_ptr<TsSkinManager> manager;
};

TEST_F(AutoSkinnedRegister, TheDeliveryWindowIsSkinnedWhenItOpensAndShowsTheFrameOfItsCache) {
  EXPECT_EQ(SkinProviderOf(Form4), nullptr) << "built, not yet opened";
  Form4->Show();
  Harness.ProcessMessages();
  TsSkinProvider* provider = SkinProviderOf(Form4);
  ASSERT_NE(provider, nullptr);
  EXPECT_TRUE(provider->FCommonData->Skinned());
  EXPECT_EQ(FormFrameDifferences(Form4, *provider), 0);
  Form4->Hide();
}

TEST_F(AutoSkinnedRegister, TheDeliveredNoticeIsASkinnedMessageFormShowingItsCache) {
  Form4->Show();
  Harness.ProcessMessages();
  Form4->Edit1->SetText(u"1");  // a pending request
  String shownClass;
  std::int64_t differing = -1;
  WithRealMessage([] { Form4->SpeedButton1->Click(); },
                  [this] {
                    TCustomForm* modal = Harness.ModalForm();
                    return modal != nullptr ? modal->Handle() : HWND(nullptr);
                  },
                  [&](HWND) {
                    TCustomForm* modal = Harness.ModalForm();
                    shownClass = modal->ClassName();
                    if (TsSkinProvider* provider = SkinProviderOf(modal))
                      differing = FormFrameDifferences(modal, *provider);
                  },
                  [this](HWND) { Harness.ModalForm()->SetModalResult(mrOk); });
  EXPECT_EQ(shownClass, u"TMessageForm");
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(Carnet(1, u"qte_carnet"), u"0") << "delivered";
}

TEST_F(AutoSkinnedRegister, ANoticeIsTheSystemsBoxWithASkinnedDialogFrame) {
  Form1->Edit1->Clear();
  bool skinned = false;
  std::int64_t differing = -1;
  WithRealMessage([] { Form1->SpeedButton1->Click(); },  // a search without account number
                  [] { return ::FindWindowW(L"#32770", L"VELM"); },
                  [&](HWND box) {
                    TacProvider* provider = FindAutoProvider(box);
                    if (provider == nullptr || provider->ListSW == nullptr) return;
                    skinned = true;
                    TacDialogWnd& dlg = *provider->ListSW;
                    ::RedrawWindow(box, nullptr, nullptr,
                                   RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
                    differing = FrameBandDifferences(box, *dlg.SkinData->FCacheBmp,
                                                     {dlg.HeaderHeight(), dlg.BorderWidth(true),
                                                      dlg.BorderHeight(), dlg.ArOR});
                  },
                  [](HWND box) { ::PostMessageW(box, WM_COMMAND, IDOK, 0); });
  EXPECT_TRUE(skinned);
  EXPECT_EQ(differing, 0);
}

}  // namespace
