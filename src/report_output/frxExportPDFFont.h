// TfrxPDFFont, one composite font of a PDF document: the glyphs its text used with their widths
// and the characters they stand for, the font's metrics and program, and the names it is written
// under. Recording glyphs and writing the font objects are portable (frxExportPDFFont.cpp);
// shaping text and reading the system's font are the win side (frxExportPDFFont_win.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/drawingtools.h"
#include "base/ustring.h"
#include "report_output/truetype_font.h"

class TrueTypeCollection;

// What the content stream needs of a line of shaped text.
struct TfrxPDFGlyphLine {
  std::vector<std::uint16_t> Glyphs;  // in visual order
  std::vector<std::uint32_t> Codes;   // each glyph's code in its font's encoding
  // The glyph ends a cluster that holds a blank: justification space goes after it.
  std::vector<std::uint8_t> SpaceAfter;
  // The codes are glyph numbers of two bytes (the font's CompactCodes is off).
  bool IdentityCodes = false;
};

// Where a line's glyphs put ink, in thousandths of the font size from the line's start on the
// baseline.
struct TfrxPDFInk {
  double Left = 0, Bottom = 0, Right = 0, Top = 0;
};

// The outline metrics of the font at an em of 1000 units.
struct TfrxPDFFontMetrics {
  int BBoxLeft = 0, BBoxBottom = 0, BBoxRight = 0, BBoxTop = 0;
  int ItalicAngle = 0;
  int Ascent = 0, Descent = 0, InternalLeading = 0, Height = 0;
  int Weight = 400, AvgWidth = 0, MaxWidth = 0;
};

class TfrxPDFFont {
 public:
  // Copies the font; the win side measures it at an em of 1000 device pixels.
  explicit TfrxPDFFont(const TFont& font);
  ~TfrxPDFFont();
  TfrxPDFFont(const TfrxPDFFont&) = delete;
  TfrxPDFFont& operator=(const TfrxPDFFont&) = delete;

  // Records a glyph at its first use with its width and the characters it stands for, and gives
  // it a code; a later use keeps the first mapping and code. Returns the glyph's code.
  std::uint32_t AddGlyph(std::uint16_t glyph, int width, StringView characters);
  // The PDF name: the family, escaped, with ",Bold", ",Italic" or ",BoldItalic" unless the style
  // is simulated.
  std::string GetFontName() const;
  // Replaces the font program by the subset of the used glyphs and takes the widths from it;
  // false when there is no face to subset (the font is then written without its program).
  bool PackTTFFont();
  // Six upper-case letters from the MD5 of the name and the glyph list.
  std::string SubsetTag(const std::string& name) const;

  // The ink of a line drawn with "Tj" in the embedded program: its glyphs' boxes along the
  // program's advances. False when the program cannot tell (no face, a glyph it cannot read).
  bool LineInk(const TfrxPDFGlyphLine& line, TfrxPDFInk& ink);

  // Parses FontData and loads the face matching SourceFont; nothing happens when the data holds
  // no face that can be subset.
  void LoadFace();

#ifdef _WIN32
  // Shapes the text into glyphs of this font in visual order, records new glyphs and sets
  // LastRemappedStrWidth and LastRemappedStrSpacesCount. The line is the font's own, valid until
  // the next call.
  const TfrxPDFGlyphLine& RemapString(StringView text, bool rtl);
  void FillOutlineTextMetrix();
  // Reads the font program once and loads the matching face.
  void GetFontFile();
  // Whether the face's cmap maps every character of the text (surrogates and controls aside).
  bool CoversText(StringView text);
#endif

  TFont SourceFont;
  std::string Name;  // "/F0", "/F1"...
  int Reference = 0;
  bool Saved = false;
  bool PackFont = true;
  std::vector<int> UsedAlphabet;
  std::vector<int> Widths;
  std::vector<String> UsedAlphabetUnicode;
  std::vector<std::uint32_t> Codes;  // the code of each glyph of UsedAlphabet
  // Glyphs take the compact codes of an encoding of the font's own when its program is embedded.
  // Without the program a viewer draws with a font of its own, whose glyphs it finds through
  // ToUnicode only under Identity-H, where the codes are the glyph numbers in two bytes. Set
  // before the first glyph is recorded.
  bool CompactCodes = true;
  TfrxPDFFontMetrics Metrics;
  std::string FontData;
  bool FontDataRead = false;
  std::unique_ptr<TrueTypeCollection> TrueTypeTables;
  TrueTypeFont* ttf = nullptr;
  int LastRemappedStrWidth = 0;
  int LastRemappedStrSpacesCount = 0;
  String FSubstitutedFont;

 private:
  std::uint32_t NewCode(StringView characters);

  std::vector<std::int32_t> FGlyphIndex;  // glyph → position in UsedAlphabet, -1 when unused
  std::vector<TrueTypeGlyphBox> FBoxes;  // of UsedAlphabet's glyphs, read when first asked
  std::vector<std::uint8_t> FCovered;  // characters the face's cmap is known to have
  TfrxPDFGlyphLine FLine;              // RemapString's, its arrays kept from line to line
  std::vector<bool> FOneByteCodeTaken;
  std::size_t FNextOneByte = 0;   // into the order one-byte codes are handed out in
  std::uint32_t FMultiByteCodes = 0;
#ifdef _WIN32
  struct TShaper;
  struct TShaperDeleter {
    void operator()(TShaper* shaper) const;
  };
  std::unique_ptr<TShaper, TShaperDeleter> FShaper;
#endif
};

// The encoding of the document's fonts: glyphs in order of first use get one-byte codes 00..DF,
// then two-byte codes E000..FEFF, then three-byte codes FF0000..FFFFFF, enough for every glyph a
// font can have. Latin text so takes one byte a glyph, where a fixed two-byte encoding takes two.
namespace PdfFontCodes {
constexpr std::uint32_t kOneByteEnd = 0xE0;
constexpr std::uint32_t kTwoByteFirst = 0xE000, kTwoByteCount = 0xFF00 - 0xE000;
constexpr std::uint32_t kThreeByteFirst = 0xFF0000;
// The bytes of a code: 1, 2 or 3; always 2 for identity codes.
inline int Length(std::uint32_t code, bool identity) {
  return identity ? 2 : code < 0x100 ? 1 : code < 0x10000 ? 2 : 3;
}
// The codespace ranges of the encoding and of the ToUnicode map, as CMap lines.
extern const char kCodespace[];
extern const char kIdentityCodespace[];
// A code as upper-case hex digits, two per byte.
void AppendHex(std::string& out, std::uint32_t code, bool identity);
}  // namespace PdfFontCodes

// Fonts without separate bold and italic faces: their styles are drawn by the content stream.
bool IsSimulatedStyleFont(const TFont& font);
