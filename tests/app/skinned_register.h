// The register's windows under a skin manager holding a skin the skin maker drew, the register's
// classes in the manager's class lists, and a provider a test places on a window: what the tests
// of the register's skinned windows share, with whole-window captures to compare.
#pragma once

#include "ui/win32.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "app/register_class_lists.h"
#include "app/register_windows.h"
#include "skin/controls/screen_capture.h"
#include "skin/engine/skinmanager.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/bitmap.h"

// How many pixels of two captures differ in colour; every pixel when their sizes differ.
inline int DifferingPixels(TBitmap& a, TBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height())
    return std::max(a.Width() * a.Height(), b.Width() * b.Height());
  int differ = 0;
  for (int y = 0; y < a.Height(); ++y) {
    const auto* p = reinterpret_cast<const std::uint32_t*>(a.ScanLine(y));
    const auto* q = reinterpret_cast<const std::uint32_t*>(b.ScanLine(y));
    for (int x = 0; x < a.Width(); ++x) differ += (p[x] & 0xFFFFFF) != (q[x] & 0xFFFFFF) ? 1 : 0;
  }
  return differ;
}

class SkinnedRegisterWindows : public RegisterWindows {
 protected:
  using RegisterWindows::RegisterWindows;

  void SetUp() override {
    RegisterWindows::SetUp();
    manager = std::make_unique<TsSkinManager>(nullptr);
    manager->AfterConstruction();
    SetRegisterClassLists(*manager);
    // Only the windows a test places a provider on are skinned, with their controls.
    manager->SetSkinningRules({srThirdParty});
    ASSERT_TRUE(LoadSkin(*manager));
  }
  void TearDown() override {
    RegisterWindows::TearDown();  // the providers go with their windows
    manager.reset();
  }

  // The skin the manager holds: the skin maker's "Captures" sections with a window frame
  // ("Captured windows"), unless a test takes another. Whether it is active.
  virtual bool LoadSkin(TsSkinManager& m) {
    m.AnimEffects()->SkinChanging->FActive = false;  // the controls paint nothing while one runs
    m.SetSkinDirectory(ExpandFileName(AsciiToString(VELMORA_TEST_SKINS "/captures")));
    m.SetSkinName(u"Captured windows");
    return m.CommonSkinData.Active;
  }

  // A provider placed on the window as a test places it, and the window drawn again whole. A
  // window already shown takes the skin as the manager tells a new skin to every window.
  TsSkinProvider* Provide(TForm* form) {
    auto* provider = new TsSkinProvider(form);
    provider->AfterConstruction();
    if (form->Visible()) manager->UpdateSkin(true);
    Redraw(form);
    return provider;
  }
  void Redraw(TWinControl* window) {
    ::RedrawWindow(window->Handle(), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Harness.ProcessMessages();
  }

  std::unique_ptr<TsSkinManager> manager;
};
