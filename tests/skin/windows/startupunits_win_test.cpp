// The skinned windows' start-up: the standard images in their order, the system texts, the date
// flag, the colour dialog's defaults, a missing picture, and a start and stop that leave no
// objects behind.
#include "skin/windows/startupunits_win.h"

#include <gtest/gtest.h>

#include "base/formatsettings.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/skinlibrary_win.h"
#include "skin/windows/shellfolder_win.h"
#include "ui/screen.h"

namespace {

std::unique_ptr<TStream> ProgramResource(const String& name) {
  return std::make_unique<TResourceStream>(reinterpret_cast<THandle>(::GetModuleHandleW(nullptr)),
                                           name, u"#10");
}

std::vector<std::uint32_t> ImagePixels(TsAlphaImageList& list, int index) {
  std::unique_ptr<TBitmap> image = list.CreateBitmap32(index, 32, 16);
  if (!image) return {};
  const TPixelView view = PixelViewOf(*image);
  std::vector<std::uint32_t> pixels;
  for (std::int32_t y = 0; y < 16; ++y)
    for (std::int32_t x = 0; x < 32; ++x) pixels.push_back(view.Pixel(x, y));
  return pixels;
}

String SystemString(const wchar_t* library, UINT id) {
  HMODULE module = ::LoadLibraryW(library);
  const wchar_t* text = nullptr;
  const int length = module ? ::LoadStringW(module, id, reinterpret_cast<LPWSTR>(&text), 0) : 0;
  String result = length > 0 ? FromWide(text, static_cast<std::size_t>(length)) : String();
  if (module) ::FreeLibrary(module);
  return result;
}

}  // namespace

TEST(SkinWindowsStartup, StandardImagesAreTheFivePicturesInTheirOrder) {
  ASSERT_TRUE(StandardImages);
  EXPECT_EQ(StandardImages->Width(), 32);
  EXPECT_EQ(StandardImages->Height(), 16);
  ASSERT_EQ(StandardImages->Count(), 5);
  const char16_t* names[] = {u"SF", u"SR", u"SD", u"SE", u"SC"};
  for (int i = 0; i < 5; ++i) {
    // The same picture alone in a list of the same size, built the same way.
    int calls = 0;
    auto single = MakeStandardImages([&](const String&) {
      return ProgramResource(calls++ == 0 ? String(names[i]) : String(u"SF"));
    });
    const auto pixels = ImagePixels(*StandardImages, i);
    ASSERT_EQ(pixels.size(), 32u * 16u) << i;
    EXPECT_EQ(pixels, ImagePixels(*single, 0)) << StringToUtf8(names[i]);
    EXPECT_NE(pixels, ImagePixels(*StandardImages, (i + 1) % 5)) << i;
  }
}

TEST(SkinWindowsStartup, AMissingPictureRaisesTheResourceError) {
  const auto withoutSD = [](const String& name) -> std::unique_ptr<TStream> {
    if (name == u"SD")  // a module that carries none of the pictures
      return std::make_unique<TResourceStream>(
          reinterpret_cast<THandle>(::GetModuleHandleW(L"kernel32.dll")), name, u"#10");
    return ProgramResource(name);
  };
  try {
    MakeStandardImages(withoutSD);
    FAIL() << "no error";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), u"Resource SD not found");
  }
}

TEST(SkinWindowsStartup, SystemTextsCursorAndCustomColours) {
  EXPECT_EQ(User32Text905, SystemString(L"user32.dll", 905));
  EXPECT_EQ(User32Text900, SystemString(L"user32.dll", 900));
  const String today = SystemString(L"comctl32.dll", 4163);
  EXPECT_EQ(TodayCaption, today.empty() ? String(u"Today: ") : today);
  ASSERT_TRUE(CustomColorsList);
  ASSERT_EQ(CustomColorsList->Count(), 18);
  for (int i = 0; i < 18; ++i) EXPECT_EQ(CustomColorsList->Strings(i), u"FFFFFF");
  const HCURSOR pipette = ::LoadCursorW(::GetModuleHandleW(nullptr), L"CRASPIPETTE");
  ASSERT_NE(pipette, nullptr);
  EXPECT_EQ(Screen->Cursors(PipetteCursor), pipette);
  ASSERT_TRUE(DesktopShellFolder);
  EXPECT_EQ(DesktopShellFolder->Parent(), nullptr);
  EXPECT_EQ(DesktopShellFolder->Level(), 0);
  EXPECT_TRUE(ShellSmallImages);
}

TEST(SkinWindowsStartup, FourDigitYearsInAnyCase) {
  const std::pair<const char16_t*, bool> cases[] = {
      {u"dd/MM/yyyy", true}, {u"M/d/YYYY", true}, {u"dd/MM/yy", false}, {u"yyy-M-d", false}};
  for (auto [format, four] : cases) EXPECT_EQ(HasFourDigitYear(format), four) << StringToUtf8(format);
}

// In a process of its own: the library it stops and starts again is the one every other test of
// the program runs on, and what the program's windows and scroll bars hold of it does not survive.
TEST(SkinWindowsStartup, OwnProcess_StartAndStopLeaveNoObjectsAndReadTheDateFormat) {
  StopSkinLibrary();
  const HANDLE process = ::GetCurrentProcess();
  const DWORD gdi = ::GetGuiResources(process, GR_GDIOBJECTS);
  const DWORD user = ::GetGuiResources(process, GR_USEROBJECTS);
  TFormatSettings settings = FormatSettings();
  settings.ShortDateFormat = u"dd/MM/yyyy";
  {
    TFormatSettingsScope scope(settings);
    StartSkinLibrary();
    EXPECT_TRUE(FourDigitYearFormat);
    StopSkinLibrary();
    EXPECT_FALSE(StandardImages);
    EXPECT_FALSE(CustomColorsList);
    EXPECT_FALSE(DesktopShellFolder);
    EXPECT_TRUE(TodayCaption.empty());
  }
  EXPECT_EQ(::GetGuiResources(process, GR_GDIOBJECTS), gdi);
  EXPECT_EQ(::GetGuiResources(process, GR_USEROBJECTS), user);
  settings.ShortDateFormat = u"dd/MM/yy";
  {
    TFormatSettingsScope scope(settings);
    StartSkinLibrary();
    EXPECT_FALSE(FourDigitYearFormat);
  }
  EXPECT_TRUE(StandardImages) << "started again";
}
