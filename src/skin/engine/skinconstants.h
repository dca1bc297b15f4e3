// The skinning library's process-wide constants and start-up values: the key colour, the scale
// and side tables, the exclusion tag, the Windows version level, the cached system metrics, the
// library's captions and the built-in form shadows. The Windows start-up that fills them is in
// skinconstants_win.cpp; what is decided here is portable.
#pragma once

#include <array>
#include <cstdint>

#include "base/graphtypes.h"
#include "base/ustring.h"
#include "base/pixelview.h"

// Pixels of this colour are transparent in skin pictures without an alpha channel.
constexpr TColor SkinKeyColor = clFuchsia;
// A form or component whose Tag has this bit is left out of automatic skinning and hints.
constexpr std::intptr_t SkinExclusionTag = 256;
inline bool IsExcludedFromSkinning(std::intptr_t tag) { return (tag & SkinExclusionTag) != 0; }

// Scale steps 0..3.
constexpr std::array<std::int32_t, 4> ScalePercents = {100, 125, 150, 200};
constexpr std::array<StringView, 4> ScaleSuffixes = {u"", u"*125", u"*150", u"*200"};
// Tab positions top, bottom, left, right.
constexpr std::array<StringView, 4> SideSuffixes = {u"", u"BOTTOM", u"LEFT", u"RIGHT"};

// Nothing in the program turns it on.
inline bool IconicPreviewSwitch = false;

// 8 for Windows 6.2 and every major version above 6, else the major version: 6.3 stays 6.
std::int32_t VersionLevelOf(std::uint32_t major, std::uint32_t minor);
inline std::int32_t WindowsVersionLevel = 0;
// The version the system reports, read with the level.
inline std::uint32_t WindowsMajorVersion = 0;
inline std::uint32_t WindowsMinorVersion = 0;
inline bool IsNTPlatform = false;

// The system metrics the library reads most, refreshed by UpdateSystemMetrics.
inline std::int32_t CachedScrollArrowWidth = 16;
inline std::int32_t CachedFrameWidth = 0;
inline std::int32_t CachedDialogFrameWidth = 0;
inline std::int32_t CachedCaptionHeight = 0;
inline std::int32_t CachedSmallCaptionHeight = 0;
// Asked afresh, the menu height costs the system a font made and measured each time.
inline std::int32_t CachedMenuHeight = 0;
inline std::int32_t CachedHScrollHeight = 0;

// Shadow templates for skins without a shadow element of their own (33 x 33, 32-bit).
inline TPixelBuffer BuiltInActiveShadow;
inline TPixelBuffer BuiltInInactiveShadow;
// The template of the outer effects' generated masks (a square; empty when the program does not
// carry it).
inline TPixelBuffer BuiltInBlurMask;

TRect BuildRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);

// The library's captions, numbered 1..32 as the start-up fills them; index 0 is unused.
constexpr int SkinCaptionCount = 32;
inline std::array<String, SkinCaptionCount + 1> SkinCaptions;
// The captions other units read.
enum TSkinCaption : int {
  scClose = 4,
  scRestore = 11,
  scSize = 12,
  scMove = 13,
  scMaximize = 14,
  scMinimize = 15,
  scAvailableStyles = 27,
  scInternalSuffix = 28,
  scFrameAdapterMisplaced = 32,
};

// Where the captions come from: string tables of system libraries, and the program's own
// strings (numbered by TSkinCaption rows). Windows reads the real ones; tests fake them.
class TCaptionStrings {
 public:
  virtual ~TCaptionStrings() = default;
  // A handle of the loaded library, 0 when it does not load.
  virtual std::uintptr_t LoadLibrary(StringView name) = 0;
  virtual void FreeLibrary(std::uintptr_t library) = 0;
  // Empty when the library has no such string.
  virtual String LoadString(std::uintptr_t library, std::uint32_t number) = 0;
  // The program's own text of caption `caption` (its fallback); empty when it has none.
  virtual String OwnString(int caption) = 0;
};

// Fills SkinCaptions. A library that does not load leaves its captions empty; a string that is
// missing gives the fallback unchanged; a string that is found gets its added text.
void LoadSkinCaptions(TCaptionStrings& strings);
// The program's own English texts, which its string table carries: the fallback of caption n.
StringView OwnCaptionText(int caption);
