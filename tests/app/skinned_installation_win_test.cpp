// The installation window's two disabled office combos under the combo handler: the frame from
// the handler's cache (which holds the disabled look) and the skin's drop-down button.
#include "app/register_windows.h"

#include <memory>

#include "app/unit14_installation.h"
#include "skin/controls/combownd_win.h"
#include "skin/engine/commondata.h"
#include "skin/engine/skinmanager.h"
#include "ui/bitmap.h"

namespace {

// Two distinct colours, so that a pixel read back can be told apart as the combo section's fill or
// as the drop-down button's arrow.
constexpr TColor kComboColor = 0xF4E8DC, kArrowColor = 0x2040C0;

class SkinnedInstallation : public RegisterWindows {
 protected:
  void SetUp() override {
    RegisterWindows::SetUp();
    manager = std::make_unique<TsSkinManager>(nullptr);
    manager->AddNewSection(u"EDIT", -1, 0x101010, 0xFFFFFF, 0, 2);
    manager->AddNewSection(u"COMBOBOX", -1, 0x101010, kComboColor, 0, 2);
    // The new section's index goes into ConstData.ComboBtn.SkinIndex; the button is then drawn
    // from this section, whose kArrowColor the arrow count looks for.
    manager->ConstData.ComboBtn.SkinIndex = manager->AddNewSection(u"COMBOBTN", -1, kArrowColor, 0xC0C0C0, 0, 2);
    manager->CommonSkinData.ComboBoxMargin = 2;
    manager->CommonSkinData.Active = true;
  }
  // Each handler still hooked is unhooked while its combo still exists, before
  // RegisterWindows::TearDown; the manager goes last because the handlers were created with it.
  void TearDown() override {
    for (auto& h : handlers)
      if (h && !h->Destroyed) UnhookScrollHandler(h->CtrlHandle, true, false, h);
    handlers.clear();
    RegisterWindows::TearDown();
    manager.reset();
  }

  std::unique_ptr<TsSkinManager> manager;
  std::vector<std::unique_ptr<TacMainWnd>> handlers;
};

TEST_F(SkinnedInstallation, TheDisabledOfficeCombosShowTheSkinnedFrameAndButton) {
  Form14->Show();
  for (TComboBox* combo : {Form14->ComboBox1, Form14->ComboBox2}) {
    ASSERT_FALSE(combo->Enabled());
    TacSkinParams params;
    params.Control = combo;
    params.SkinSection = u"COMBOBOX";
    handlers.push_back(TacMainWnd::Create<TacComboBoxWnd>(combo->Handle(), nullptr, manager.get(), params, true));
    ::RedrawWindow(combo->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW);
    auto& h = static_cast<TacComboBoxWnd&>(*handlers.back());
    TBitmap& cache = *h.SkinData->FCacheBmp;
    RECT w{};
    ::GetWindowRect(combo->Handle(), &w);
    const int width = w.right - w.left, height = w.bottom - w.top;
    // Equal widths let one (x, y) index both the window DC and the cache.
    ASSERT_EQ(cache.Width(), width);
    HDC dc = ::GetWindowDC(combo->Handle());
    HDC cacheDC = cache.Canvas()->Handle();
    const TRect button = h.ButtonRect();
    // The frame strips outside the button, which is painted over their inner edge.
    int frameDiffers = 0;
    // Only the outer three-pixel ring is compared: with a width of 120, columns 0-2 and 117-119.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const bool inButton = x >= button.Left && x < button.Right && y >= button.Top && y < button.Bottom;
        if ((x < 3 || y < 3 || x >= width - 3 || y >= height - 3) && !inButton &&
            ::GetPixel(dc, x, y) != ::GetPixel(cacheDC, x, y))
          ++frameDiffers;
      }
    EXPECT_EQ(frameDiffers, 0) << StringToUtf8(combo->Name());
    // The disabled look: the cache's fill is not the section's own colour any more.
    EXPECT_NE(::GetPixel(cacheDC, 5, height / 2), kComboColor) << StringToUtf8(combo->Name());
    int arrow = 0;
    for (int y = button.Top; y < button.Bottom; ++y)
      for (int x = button.Left; x < button.Right; ++x) arrow += ::GetPixel(dc, x, y) == kArrowColor ? 1 : 0;
    // More than four arrow-coloured pixels inside the button rectangle in the window DC show that
    // the skin's button was painted and not the native one.
    EXPECT_GT(arrow, 4) << StringToUtf8(combo->Name());
    ::ReleaseDC(combo->Handle(), dc);
  }
  Form14->Hide();
}

}  // namespace
