// The system colour functions redirected to the default manager's palette while ChangeSysColors
// is on, and put back byte for byte when it is switched off.
#include "skin/engine/sysredirect.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "skin/engine/skinmanager.h"
#include "skin/graphics/colormath.h"

namespace {

// Where a function's code lies, an import jump followed; asked before anything is redirected,
// since the redirection's own jump would be followed too.
Byte* CodeAddress(const wchar_t* module, const char* name) {
  Byte* code = reinterpret_cast<Byte*>(::GetProcAddress(::GetModuleHandleW(module), name));
  if (code[0] == 0xFF && code[1] == 0x25) {
    std::int32_t disp;
    std::memcpy(&disp, code + 2, 4);
    std::memcpy(&code, code + 6 + disp, sizeof code);
  }
  return code;
}

std::array<Byte, 14> Bytes14(Byte* code) {
  std::array<Byte, 14> bytes{};
  SIZE_T read = 0;
  ::ReadProcessMemory(::GetCurrentProcess(), code, bytes.data(), bytes.size(), &read);
  return bytes;
}

COLORREF PenColour(HPEN pen) {
  LOGPEN info{};
  ::GetObjectW(pen, sizeof info, &info);
  return info.lopnColor;
}

TEST(SysColorRedirect, TheOptionSendsSystemColoursToThePalette) {
  Byte* const sysColorCode = CodeAddress(L"user32.dll", "GetSysColor");
  Byte* const createPenCode = CodeAddress(L"gdi32.dll", "CreatePen");
  const std::array<Byte, 14> sysColor = Bytes14(sysColorCode), createPen = Bytes14(createPenCode);
  const COLORREF window = ::GetSysColor(COLOR_WINDOW), face = ::GetSysColor(COLOR_BTNFACE);
  {
    TsSkinManager manager(nullptr);
    ASSERT_TRUE(manager.IsDefault());
    manager.Palette[pcEditBG] = 0x123456;
    manager.Palette[pcMainColor] = 0x00A0B0;
    manager.Palette[pcSelectionBG_Focused] = 0x445566;

    // Off: nothing changes.
    EXPECT_FALSE(SysColorRedirectsInstalled());
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), window);
    EXPECT_EQ(Bytes14(sysColorCode), sysColor);

    manager.Options()->SetBoolOption(TacOptions::ChangeSysColors, true);
    ASSERT_TRUE(SysColorRedirectsInstalled());
    const std::array<Byte, 14> patched = Bytes14(sysColorCode);
    EXPECT_EQ(patched[0], 0xFF);
    EXPECT_EQ(patched[1], 0x25);
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), 0x123456u);
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), face);  // through to the real function
    EXPECT_EQ(::GetSysColor(COLOR_3DDKSHADOW), MixColorsByWeight(0x00A0B0, 0, 205));
    HPEN pen = ::CreatePen(PS_SOLID, 1, 15);
    EXPECT_EQ(PenColour(pen), 0x00A0B0u);
    ::DeleteObject(pen);
    pen = ::CreatePen(PS_SOLID, 1, 0x010203);
    EXPECT_EQ(PenColour(pen), 0x010203u);
    ::DeleteObject(pen);

    // One brush per index, however often it is asked for.
    HBRUSH first = ::GetSysColorBrush(COLOR_HIGHLIGHT);
    LOGBRUSH brush{};
    ::GetObjectW(first, sizeof brush, &brush);
    EXPECT_EQ(brush.lbColor, 0x445566u);
    const DWORD objects = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
    bool same = true;
    for (int i = 0; i < 10000; ++i) same = same && ::GetSysColorBrush(COLOR_HIGHLIGHT) == first;
    EXPECT_TRUE(same);
    EXPECT_EQ(::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS), objects);

    // On twice installs once: off puts back the bytes saved the first time.
    manager.Options()->SetBoolOption(TacOptions::ChangeSysColors, true);
    InstallSysColorRedirects();
    EXPECT_EQ(Bytes14(sysColorCode), patched);
    manager.Options()->SetBoolOption(TacOptions::ChangeSysColors, false);
    EXPECT_FALSE(SysColorRedirectsInstalled());
    EXPECT_EQ(Bytes14(sysColorCode), sysColor);
    EXPECT_EQ(Bytes14(createPenCode), createPen);
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), window);

    // The manager takes them away when it goes.
    manager.Options()->SetBoolOption(TacOptions::ChangeSysColors, true);
    EXPECT_TRUE(SysColorRedirectsInstalled());
  }
  EXPECT_FALSE(SysColorRedirectsInstalled());
  EXPECT_EQ(Bytes14(sysColorCode), sysColor);
  EXPECT_EQ(::GetSysColor(COLOR_WINDOW), window);
}

TEST(SysColorRedirect, OnlyTheDefaultManagersOptionActs) {
  TsSkinManager first(nullptr), second(nullptr);
  second.Options()->SetBoolOption(TacOptions::ChangeSysColors, true);
  EXPECT_FALSE(SysColorRedirectsInstalled());
  EXPECT_TRUE(second.Options()->GetBoolOption(TacOptions::ChangeSysColors));
}

}  // namespace
