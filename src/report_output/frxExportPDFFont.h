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
  // The glyph ends a cluster that holds a blank: justification space goes after it.
  std::vector<std::uint8_t> SpaceAfter;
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

  // Records a glyph at its first use with its width and the characters it stands for; a later
  // use keeps the first mapping. With the face loaded, notes a glyph that is not its character's.
  void AddGlyph(std::uint16_t glyph, int width, StringView characters);
  // The PDF name: the family, escaped, with ",Bold", ",Italic" or ",BoldItalic" unless the style
  // is simulated.
  std::string GetFontName() const;
  // Replaces the font program by the subset of the used glyphs and takes the widths from it;
  // false when there is no face to subset (the font is then written without its program).
  bool PackTTFFont();
  // Six upper-case letters from the MD5 of the name and the glyph list.
  std::string SubsetTag(const std::string& name) const;

  // Parses FontData and loads the face matching SourceFont; nothing happens when the data holds
  // no face that can be subset.
  void LoadFace();

#ifdef _WIN32
  // Shapes the text into glyphs of this font in visual order, records new glyphs and sets
  // LastRemappedStrWidth and LastRemappedStrSpacesCount. The line is the font's own, valid until
  // the next call. Widths are the glyphs' own advances, which is how "Tj" draws them.
  const TfrxPDFGlyphLine& RemapString(StringView text, bool rtl);
  void FillOutlineTextMetrix();
  // Reads the font program once and loads the matching face.
  void GetFontFile();
  // Whether the face's cmap maps every character of the text (surrogates and controls aside).
  bool CoversText(StringView text);
#endif

  // Whether the font is the one asked for as `font`: its name or one measured as it, and the
  // same style set, underline and strike-out included (any style for a font whose styles are
  // simulated).
  bool IsFontFor(const TFont& font) const;

  TFont SourceFont;
  // The other names asked for that the font stands for: a face without outline metrics is
  // measured as Arial, and is then Arial's font.
  std::vector<String> Aliases;
  std::string Name;  // "/F0", "/F1"...
  int Reference = 0;
  bool Saved = false;
  bool PackFont = true;
  std::vector<int> UsedAlphabet;
  std::vector<int> Widths;
  std::vector<String> UsedAlphabetUnicode;
  TfrxPDFFontMetrics Metrics;
  std::string FontData;
  bool FontDataRead = false;
  // Told of checksum faults and lost tables when the program is read.
  TTrueTypeMessageBox MessageBox;
  std::unique_ptr<TrueTypeCollection> TrueTypeTables;
  TrueTypeFont* ttf = nullptr;
  int LastRemappedStrWidth = 0;
  int LastRemappedStrSpacesCount = 0;
  String FSubstitutedFont;
  // A recorded glyph is not its one character's own glyph in the face's cmap (a contextual
  // form, a ligature, a mark set apart, a mirrored bracket): a viewer cannot draw it from the
  // character, so the font goes with its program even when fonts are not embedded.
  bool ShapedGlyphs = false;

 private:
  std::vector<bool> FGlyphUsed;  // by glyph number: the glyph is in UsedAlphabet
  std::vector<std::uint8_t> FCovered;  // characters the face's cmap is known to have
  TfrxPDFGlyphLine FLine;              // RemapString's, its arrays kept from line to line
#ifdef _WIN32
  struct TShaper;
  struct TShaperDeleter {
    void operator()(TShaper* shaper) const;
  };
  std::unique_ptr<TShaper, TShaperDeleter> FShaper;
#endif
};

// Fonts without separate bold and italic faces: their styles are drawn by the content stream.
bool IsSimulatedStyleFont(const TFont& font);
