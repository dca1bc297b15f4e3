// The register's four windows under a provider each and the "Captures" skin, over a scratch
// register of 30 checkbook rows: skinned, their frame is the provider's image of them, and once
// the manager is made inactive every pixel, frame included, is what the window showed before.
#include "app/skinned_register.h"

#include <vector>

#include "app/unit11_gold_cards.h"
#include "app/unit14_installation.h"
#include "app/unit1_main_window.h"
#include "app/unit7_deliver_by_number.h"
#include "skin/engine/commondata.h"

namespace {

class SkinnedRegister : public SkinnedRegisterWindows {
 protected:
  SkinnedRegister() : SkinnedRegisterWindows(AlternatingRequests(1000000, u"HOLDER ")) {}
  void SetUp() override {
    SkinnedRegisterWindows::SetUp();
    ::SetCursorPos(0, 0);  // no control under the mouse
    ShowMainWindow();
    // The delivery panel shows with Edit8's own colours.
    Form1->RadioGroup1->SetItemIndex(0);
    Form1->Edit6->SetText(u"1000004");
    ASSERT_TRUE(Form1->Edit8->Visible());
  }

  // The window drawn again and read back whole, without the caret.
  std::unique_ptr<TBitmap> Look(TForm* form) {
    Redraw(form);
    HWND focus = ::GetFocus();
    ::HideCaret(focus);
    std::unique_ptr<TBitmap> look = CaptureWholeWindow(form->Handle());
    ::ShowCaret(focus);
    return look;
  }
};

// The pixels of the window's frame bands (title, sides, bottom) that differ from the provider's
// image of the window; -1 when the sizes differ.
int FrameDiffersFromCache(TsSkinProvider& provider, TBitmap& look) {
  if (provider.FCommonData->FCacheBmp == nullptr) return -1;
  TBitmap& cache = *provider.FCommonData->FCacheBmp;
  if (cache.Width() != look.Width() || cache.Height() != look.Height()) return -1;
  const int header = provider.HeaderHeight(), side = provider.BorderWidth(true),
            bottom = provider.BorderHeight(true);
  int differ = 0;
  for (int y = 0; y < look.Height(); ++y) {
    const auto* shown = reinterpret_cast<const std::uint32_t*>(look.ScanLine(y));
    const auto* drawn = reinterpret_cast<const std::uint32_t*>(cache.ScanLine(y));
    for (int x = 0; x < look.Width(); ++x) {
      const bool band = y < header || x < side || x >= look.Width() - side || y >= look.Height() - bottom;
      differ += band && (shown[x] & 0xFFFFFF) != (drawn[x] & 0xFFFFFF) ? 1 : 0;
    }
  }
  return differ;
}

// How many pixels of the control's place in a capture of its whole window have the colour.
int PixelsOfColor(TBitmap& look, TForm* form, TControl* control, TColor color) {
  RECT window{};
  ::GetWindowRect(form->Handle(), &window);
  const TPoint at = control->Parent()->ClientToScreen(TPoint{control->Left(), control->Top()});
  const std::uint32_t rgb = static_cast<std::uint32_t>(ColorToRGB(color));
  const std::uint32_t wanted = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
  int count = 0;
  for (int y = at.Y - window.top; y < at.Y - window.top + control->Height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(look.ScanLine(y));
    for (int x = at.X - window.left; x < at.X - window.left + control->Width(); ++x)
      count += (row[x] & 0xFFFFFF) == wanted ? 1 : 0;
  }
  return count;
}

}  // namespace

TEST_F(SkinnedRegister, WithTheSkinRemovedEveryWindowLooksExactlyAsBefore) {
  for (TForm* form : std::initializer_list<TForm*>{Form1, Form7, Form11, Form14}) {
    SCOPED_TRACE(StringToUtf8(form->Name()));
    if (form != Form1) form->Show();
    const std::unique_ptr<TBitmap> before = Look(form);
    TsSkinProvider* provider = Provide(form);
    const std::unique_ptr<TBitmap> skinned = Look(form);
    EXPECT_GT(DifferingPixels(*before, *skinned), 0);
    EXPECT_EQ(FrameDiffersFromCache(*provider, *skinned), 0) << "the frame is the skin's";

    manager->SetActive(false);
    const std::unique_ptr<TBitmap> after = Look(form);
    EXPECT_EQ(DifferingPixels(*before, *after), 0);
    // The delivery number's own text colour is among what comes back.
    if (form == Form1) {
      EXPECT_GT(PixelsOfColor(*after, form, Form1->Edit8, clFuchsia), 0);
    }
    manager->SetActive(true);
    if (form != Form1) form->Hide();
  }
}
