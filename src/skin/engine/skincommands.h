// The library message SM_SKINCMD and its command numbers, the fixed sets of control kinds that
// the per-control skin state tests, and how a section's background varies with the size. The
// command sits in WParam's high word, a small value in its low word.
#pragma once

#include <cstdint>

#include "skin/engine/skindata.h"

constexpr std::uint32_t SM_SKINCMD = 0xA100;
constexpr std::uint32_t SkinCommandWParam(std::uint32_t command, std::uint32_t low = 0) {
  return command * 0x10000 + low;
}

enum TSkinCommand : std::uint32_t {
  SKINCMD_SKINCHANGED = 1,
  SKINCMD_SKINREMOVED = 2,
  SKINCMD_SKINREFRESH = 3,
  SKINCMD_GETPROVIDER = 4,
  SKINCMD_PARENTUPDATED = 6,
  SKINCMD_ISSKINNED = 7,
  SKINCMD_SETUPDATING = 8,
  SKINCMD_GETDEFSECTION = 9,
  SKINCMD_ISBGPENDING = 10,
  SKINCMD_GETHALFVISIBLE = 11,
  SKINCMD_GETHANDLER = 12,
  SKINCMD_SECTIONCHANGED = 13,
  SKINCMD_SETSECTION = 15,
  SKINCMD_STOPANIMATION = 16,
  SKINCMD_SETBGCHANGED = 17,
  SKINCMD_INVALIDATE = 18,
  SKINCMD_ISBGVARYING = 19,
  SKINCMD_REPAINTIFMOVED = 20,
  SKINCMD_GETBGCOLOR = 21,
  SKINCMD_SETHALFVISIBLE = 22,
  SKINCMD_PREPARECACHE = 23,
  SKINCMD_ADOPTCONTROLS = 25,
  SKINCMD_GETSKININDEX = 26,
  SKINCMD_GETSKINMANAGER = 27,
  SKINCMD_INITCHILDREN = 28,
  SKINCMD_MOUSEENTER = 29,
  SKINCMD_MOUSELEAVE = 30,
  SKINCMD_BEGINUPDATE = 31,
  SKINCMD_ENDUPDATE = 32,
  SKINCMD_CLEARCACHES = 33,
  SKINCMD_GETBACKGROUND = 34,
  SKINCMD_GETSKINDATA = 37,
  SKINCMD_SETPRINTDC = 38,
  SKINCMD_PAINTOUTEREFFECT = 40,
  SKINCMD_SUSPENDREDRAW = 51,
  SKINCMD_RESUMEREDRAW = 52,
  SKINCMD_FRAMECHANGED = 53,
  SKINCMD_GETAPPLICATION = 60,
  SKINCMD_GETCLIENTOFFSET = 61,
  SKINCMD_REPAINTFRAME = 62,
  SKINCMD_SETGLUEDMOVING = 63,
  SKINCMD_SETALPHA = 65,
  SKINCMD_GETSTATESECTION = 66,
  SKINCMD_GETBORDERWIDTH = 67,
  SKINCMD_SETSCALE = 68,
  SKINCMD_GETSCALE = 69,
  SKINCMD_GETBOUNDS = 70,
  SKINCMD_LOADPREVIEW = 71,
  SKINCMD_CURRENTSKINCHANGED = 74,
  SKINCMD_SKINLISTCHANGED = 75,
  SKINCMD_IMAGERENDERED = 76,
  SKINCMD_FORMUPDATED = 77,
  SKINCMD_FORMALPHACHANGED = 78,
  SKINCMD_GETBORDERZORDER = 79,
  SKINCMD_BORDERPLACED = 80,
  SKINCMD_MOVEBLENDSTART = 81,
  SKINCMD_BORDERMOVESTART = 82,
};

// The fixed sets of control-kind codes (COC, 0..255).
enum class TKindSet { NoHover, FocusHot, EditColor, NoHotBackground, FrameRefresh };
bool KindInSet(TKindSet set, std::int32_t coc);

// How the normal state's background of section skinIndex varies with the size: the texture's
// draw-mode bits and the gradient's direction bits; 0 without a valid section.
std::uint16_t SectionBGType(const TacSkinContent& skin, std::int32_t skinIndex);
// Whether a background of that type depends on the height, or on the width.
bool BGDependsOnHeight(std::uint16_t bgType);
bool BGDependsOnWidth(std::uint16_t bgType);
