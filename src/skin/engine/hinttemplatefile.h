// The hint template file ("AShh"): a font, then one or four image records of nine-part cuts,
// margins, shadows and a picture file (PNG or Windows bitmap). Portable: the records carry the
// picture's bytes, which the window side turns into pictures.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/graphtypes.h"
#include "base/ustring.h"

// What a file that is not a readable template gives.
inline constexpr const char16_t* HintTemplateFormatError = u"Unknown file format";

// The longest font name the reader keeps, in bytes.
inline constexpr std::int32_t MaxHintFontNameLength = 63;

// Sides in the file's order: Top, Left, Right, Bottom.
using TacHintSides = std::array<std::int32_t, 4>;

struct TacHintImageRecord {
  // Top, Left, Right, Bottom, Center: 0 tiles, 1 stretches.
  std::array<std::uint8_t, 5> DrawModes{1, 1, 1, 1, 1};
  TacHintSides BordersWidths{};
  TacHintSides ClientMargins{};
  TacHintSides ShadowSizes{};
  bool IsPng = false;  // the picture is a PNG file, else a Windows bitmap file
  std::string Picture;
};

struct TacHintTemplateFile {
  bool HasCorners = true;
  TColor FontColor = 0;
  std::int32_t FontSize = 8;
  std::uint8_t FontStyle = 0;  // 1 bold, 2 italic, 4 underline, 8 strike-out
  std::string FontName;        // one byte a character, in the ANSI code page
  // The default image, then (when there are corner pictures) right-top, right-bottom and
  // left-bottom.
  std::vector<TacHintImageRecord> Images;
};

std::string WriteHintTemplateFile(const TacHintTemplateFile& file);
// Nothing for data that is not a whole template: a wrong signature, a length that is negative or
// runs past the data, a font name longer than MaxHintFontNameLength, or a record cut short. A
// corner flag with nothing after the default image is a template with a single picture.
std::optional<TacHintTemplateFile> ReadHintTemplateFile(std::string_view data);

// A loaded template's name: the file name without its folder and from its first "." on.
String HintTemplateNameFromFile(StringView fileName);
