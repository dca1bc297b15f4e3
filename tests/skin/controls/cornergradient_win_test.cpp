// A skin whose button section has a four-corner gradient: a skinned push button's cache runs
// from the four corner colours to the centre colour. The skin is the maker's "Flat" skin with
// the button's gradient text rewritten.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/files.h"
#include "skin/controls/buttons_win.h"
#include "skin/engine/commondata.h"
#include "skin/engine/skinmanager.h"
#include "ui/dialogs.h"
#include "ui/forms.h"

namespace {

namespace fs = std::filesystem;

// Corners red, green, blue and white clockwise from the top-left; the centre grey, their mean.
constexpr const char* CornerGradient = "GRADIENTDATA=255;0;2;8355711;0;0;65280;0;0;16711680;0;0;16777215;100;0;E";

// The "Flat" skin in a folder of its own, its button section's normal gradient replaced.
struct TCornerSkin {
  fs::path Dir = fs::temp_directory_path() / "velmora_corner_skin";
  TCornerSkin() {
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    fs::copy(std::string(VELMORA_TEST_SKINS) + "/Flat", Dir / "Corners", fs::copy_options::recursive);
    const fs::path options = Dir / "Corners" / "Options.dat";
    std::ifstream in(options);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    std::string s = text.str();
    const std::size_t section = s.find("[BUTTON]");
    const std::size_t line = s.find("GRADIENTDATA=", section);
    s.replace(line, s.find('\n', line) - line, CornerGradient);
    std::ofstream(options, std::ios::binary | std::ios::trunc) << s;
  }
  ~TCornerSkin() {
    std::error_code ignored;
    fs::remove_all(Dir, ignored);
  }
};

}  // namespace

TEST(CornerGradientSkin, AButtonCacheShowsTheFourCornerColoursAndABlendedCentre) {
  TCornerSkin skin;
  TsSkinManager manager(nullptr);
  manager.SetSkinDirectory(ExpandFileName(AsciiToString(skin.Dir.string())));
  manager.SetSkinName(u"Corners");
  ASSERT_TRUE(manager.CommonSkinData.Active);
  TForm form(nullptr);
  form.SetBorderStyle(bsNone);
  form.SetBounds(20, 20, 200, 100);
  form.Show();
  HWND wnd = ::CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 81,
                               31, form.Handle(), nullptr, ::GetModuleHandleW(nullptr), nullptr);
  TacSkinParams params;
  params.SkinSection = u"BUTTON";
  auto handler = TacMainWnd::Create<TacBtnWnd>(wnd, nullptr, &manager, params, false);
  auto& button = static_cast<TacBtnWnd&>(*handler);
  button.PrepareCache();
  TBitmap& cache = *button.SkinData->FCacheBmp;
  ASSERT_EQ(cache.Width(), 81);
  ASSERT_EQ(cache.Height(), 31);
  auto at = [&](int x, int y) { return cache.Canvas()->Pixels(x, y); };
  // Channel by channel, as TColor values: red in the low byte.
  auto within = [](TColor actual, TColor expected, int tolerance) {
    for (int shift : {0, 8, 16})
      if (std::abs(int(actual >> shift & 0xFF) - int(expected >> shift & 0xFF)) > tolerance) return false;
    return true;
  };
  EXPECT_EQ(at(0, 0), TColor(0x0000FF)) << "top-left red";
  EXPECT_EQ(at(40, 15), TColor(0x7F7F7F)) << "the centre is the mean of the four";
  // The other corners lie one pixel inside the gradient's far edges.
  EXPECT_TRUE(within(at(80, 0), 0x00FF00, 8)) << std::hex << at(80, 0) << " top-right green";
  EXPECT_TRUE(within(at(80, 30), 0xFF0000, 16)) << std::hex << at(80, 30) << " bottom-right blue";
  EXPECT_TRUE(within(at(0, 30), 0xFFFFFF, 16)) << std::hex << at(0, 30) << " bottom-left white";
  // Half-way from the top-left corner to the centre: red and grey mixed.
  EXPECT_TRUE(within(at(20, 7), 0x3F3FBF, 8)) << std::hex << at(20, 7);
  handler.reset();
  ::DestroyWindow(wnd);
}
