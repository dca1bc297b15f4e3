// The register's windows under a skin manager the test attaches, with the skin maker's "Counter"
// skin, each given a run-time provider: the frame on the screen is the frame of the provider's
// cache and shows the caption buttons the window's border asks for; with the manager made
// inactive every window shows again what it showed before any skin, and once the providers and
// the manager are freed no window keeps skin data or a window procedure of the skinning.
#include "app/register_windows.h"

#include <map>
#include <memory>
#include <vector>

#include "app/skinned_frames.h"
#include "app/unit11_gold_cards.h"
#include "app/unit14_installation.h"
#include "app/unit1_main_window.h"
#include "app/unit2_splash.h"
#include "app/unit4_deliver.h"
#include "app/unit7_deliver_by_number.h"
#include "skin/windows/skinnedform_fixture.h"

namespace {

class ProvidedRegister : public RegisterWindows {
 protected:
  ProvidedRegister() : RegisterWindows(AlternatingRequests(1000000, u"HOLDER ")) {}
  void SetUp() override {
    RegisterWindows::SetUp();
    ShowMainWindow();
    windows = {Form1, Form2, Form4, Form7, Form11, Form14};
    for (TForm* form : windows) form->Show();
    Form2->Timer1->SetEnabled(false);  // the splash, shown again, stays (showing starts its timer)
    Harness.ProcessMessages();
  }
  void TearDown() override {
    for (TForm* form : windows) form->Hide();
    RegisterWindows::TearDown();
    manager.reset();
  }

  // The manager the test attaches; the windows are not handed to the automatic skinning.
  void AttachManager() {
    manager = CounterSkinManager();
    manager->SetSkinningRules({srThirdParty});
    manager->Effects()->AllowGlowing = false;
  }
  // Every window given its run-time provider, which takes the window over at its next frame.
  void ProvideEveryWindow() {
    for (TForm* form : windows) {
      providers[form] = TsSkinProvider::CreateRT(form, true);
      Repaint(form);
    }
  }
  void Repaint(TForm* form) {
    ::RedrawWindow(form->Handle(), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Harness.ProcessMessages();
  }
  std::unique_ptr<TBitmap> Look(TForm* form) {
    Repaint(form);
    HWND focus = ::GetFocus();
    ::HideCaret(focus);
    std::unique_ptr<TBitmap> look = CaptureWholeWindow(form->Handle());
    ::ShowCaret(focus);
    return look;
  }
  static int Width(const TsCaptionButton& button) { return button.cpRect.Right - button.cpRect.Left; }

  std::vector<TForm*> windows;
  std::map<TForm*, TsSkinProvider*> providers;
  std::unique_ptr<TsSkinManager> manager;
};

TEST_F(ProvidedRegister, EachWindowShowsTheFrameOfItsProvidersCacheAndTheButtonsOfItsBorder) {
  AttachManager();
  ProvideEveryWindow();
  for (TForm* form : windows) {
    SCOPED_TRACE(StringToUtf8(form->Name()));
    TsSkinProvider& provider = *providers[form];
    ASSERT_TRUE(provider.FCommonData->Skinned());
    EXPECT_EQ(FormFrameDifferences(form, provider), 0);
  }
  // The main window: close and minimize.
  TsSkinProvider& main = *providers[Form1];
  EXPECT_GT(Width(main.ButtonClose), 0);
  EXPECT_GT(Width(main.ButtonMin), 0);
  EXPECT_EQ(Width(main.ButtonMax), 0);
  // The dialogs: the close button alone.
  for (TForm* dialog : {static_cast<TForm*>(Form4), static_cast<TForm*>(Form7), static_cast<TForm*>(Form11)}) {
    TsSkinProvider& provider = *providers[dialog];
    EXPECT_EQ(provider.ButtonClose.cpGlyphType, tgCloseAlone) << StringToUtf8(dialog->Name());
    EXPECT_EQ(Width(provider.ButtonMin), 0) << StringToUtf8(dialog->Name());
  }
  // The installation window: all three, and the skin's region.
  TsSkinProvider& installation = *providers[Form14];
  for (const TsCaptionButton* b : {&installation.ButtonClose, &installation.ButtonMax, &installation.ButtonMin})
    EXPECT_GT(Width(*b), 0);
  HRGN region = ::CreateRectRgn(0, 0, 0, 0);
  EXPECT_NE(::GetWindowRgn(Form14->Handle(), region), ERROR);
  // The splash: no frame and no region.
  EXPECT_EQ(providers[Form2]->HeaderHeight(), 0);
  EXPECT_EQ(::GetWindowRgn(Form2->Handle(), region), ERROR);
  ::DeleteObject(region);
}

// The main window, the delivery by number, the gold cards and the installation windows are
// compared whole with the skin removed by the skinned register's own test; here the splash (its
// own white, not the system's colour) and the delivery window, and what the freed providers and
// manager leave behind.
TEST_F(ProvidedRegister, WithTheSkinRemovedTheWindowsLookAsBeforeAndFreedLeaveNothingBehind) {
  const std::vector<TForm*> compared = {Form2, Form4};
  std::map<TForm*, std::unique_ptr<TBitmap>> before;
  std::map<HWND, LONG_PTR> procedures;
  for (TForm* form : compared) before[form] = Look(form);
  for (HWND wnd : AllThreadWindows()) procedures[wnd] = ::GetWindowLongPtrW(wnd, GWLP_WNDPROC);

  AttachManager();
  ProvideEveryWindow();
  EXPECT_GT(DifferingPixels(*Look(Form4), *before[Form4]), 0) << "skinned, the window looks otherwise";
  manager->SetActive(false);
  Harness.ProcessMessages();
  for (TForm* form : compared)
    EXPECT_EQ(DifferingPixels(*Look(form), *before[form]), 0) << StringToUtf8(form->Name());

  for (auto& [form, provider] : providers) delete provider;
  providers.clear();
  manager.reset();
  Harness.ProcessMessages();
  for (HWND wnd : AllThreadWindows()) {
    EXPECT_EQ(::GetPropW(wnd, L"ACSDATA"), nullptr);
    if (procedures.count(wnd) != 0) {
      EXPECT_EQ(::GetWindowLongPtrW(wnd, GWLP_WNDPROC), procedures[wnd]);
    }
  }
}

}  // namespace
