// A skin's options text ("Options.dat"): sections in order with their keys, names compared
// case-sensitively, and LoadAllGeneralData, which turns it into the skin's sections, palette
// and skin-wide values. Image element values are read elsewhere.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <unordered_map>
#include <vector>

#include "base/ustring.h"
#include "skin/engine/skindata.h"

// The section of the skin-wide values and pictures.
inline constexpr StringView GlobalInfoSection = u"GLOBALINFO";

class TacSkinOptionsText {
 public:
  // "[NAME]" opens a section; "KEY=VALUE" lines belong to the one above (blanks around both are
  // dropped); lines starting with ";" and lines outside any section are ignored. The first of
  // two sections or keys of one name counts.
  explicit TacSkinOptionsText(StringView text);

  const std::vector<String>& Sections() const { return FSections; }
  bool SectionExists(StringView section) const;
  // Nil when the key is absent.
  const String* Value(StringView section, StringView key) const;
  // The keys of Sections()[index] with their values, in the order of the text.
  using TKeyList = std::vector<std::pair<String, String>>;
  const TKeyList& Keys(std::size_t index) const { return FKeys[index]; }

 private:
  std::vector<String> FSections;
  std::vector<TKeyList> FKeys;
  std::unordered_map<String, std::unordered_map<String, String>> FValues;
};

// "VERSION" of "GLOBALINFO" with a point as decimal separator; 0 when absent or not a number.
double ReadSkinVersion(const TacSkinOptionsText& options);

// What the load takes from the manager and the system.
struct TacGeneralDataSettings {
  std::int32_t HueOffset = 0;
  std::int32_t Saturation = 0;
  std::int32_t Brightness = 0;
  std::int32_t FrameWidth = 4;  // the system's sizing frame, the default form offset
};

// Reads the options (nil: none) into gd, the palette and the "GLOBALINFO" values of the skin,
// merges the common sections' text, adds "TRANSPARENT" and "MAINCOLOR" when missing and
// applies the colour adjustments. A gradient text that cannot be read raises its error.
void LoadAllGeneralData(TacSkinContent& skin, const TacSkinOptionsText* options,
                        StringView commonSections, const TacGeneralDataSettings& settings);
