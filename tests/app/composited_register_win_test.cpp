// The main window under the skin maker's "Counter" skin with extended borders, on a composited
// screen: its border window shows the provider's frame image over what lies behind it.
#include "app/register_windows.h"

#include <array>
#include <memory>

#include "app/skinned_frames.h"
#include "skin/composited_screen.h"
#include "skin/engine/glowform.h"
#include "skin/windows/skinnedform_fixture.h"

namespace {

class CompositedRegister : public RegisterWindows {
 protected:
  CompositedRegister() : RegisterWindows(AlternatingRequests(4000000, u"TITULAIRE ")) {}
  void TearDown() override {
    RegisterWindows::TearDown();
    manager.reset();
  }
  std::unique_ptr<TsSkinManager> manager;
};

}  // namespace

TEST_F(CompositedRegister, TheMainWindowsBorderWindowShowsItsFrameImageOverTheDesktop) {
  TCompositedBackdrop backdrop({0, 0, 1280, 1024});
  ShowMainWindow();
  Form1->SetBounds(120, 100, Form1->Width(), Form1->Height());  // room for the shadow all round
  manager = CounterSkinManager();
  manager->SetSkinningRules({srThirdParty});
  manager->SetExtendedBorders(true);
  TsSkinProvider* provider = TsSkinProvider::CreateRT(Form1, true);
  ::SetForegroundWindow(Form1->Handle());
  ::RedrawWindow(Form1->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Harness.ProcessMessages();
  ASSERT_NE(provider->BorderForm, nullptr);
  ASSERT_NE(provider->BorderForm->AForm, nullptr);

  RECT r{};
  ::GetWindowRect(provider->BorderForm->AForm->Handle(), &r);
  TBitmap& cache = *provider->FCommonData->FCacheBmp;
  ASSERT_EQ(r.right - r.left, cache.Width());
  ASSERT_EQ(r.bottom - r.top, cache.Height());
  // The frame around the client area; what the window paints inside is its own.
  POINT client{0, 0};
  ::ClientToScreen(Form1->Handle(), &client);
  const TRect hole{client.x - r.left, client.y - r.top, client.x - r.left + Form1->ClientWidth(),
                   client.y - r.top + Form1->ClientHeight()};
  EXPECT_EQ(CompositedFrameDifferences(Harness, PixelViewOf(cache), {r.left, r.top}, hole),
            (std::array<std::int64_t, 4>{}));
}
