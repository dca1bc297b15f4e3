// One face of a TrueType font file or collection held in the caller's buffer: its directory and
// tables, checked as they are read; the glyphs a document keeps, with their widths; and the
// subset file made of them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "report_output/truetype_cmap.h"
#include "report_output/truetype_glyph_tables.h"
#include "report_output/truetype_name.h"
#include "report_output/truetype_os2.h"

enum ChecksumFaultAction {
  ChecksumFaultAction_IgnoreChecksum,
  ChecksumFaultAction_ThrowException,
  ChecksumFaultAction_Warn
};

// Shows a message box with Yes and No buttons; the answer changes nothing. The PDF export
// fills it with the window layer's message box; without one the message is passed over.
using TTrueTypeMessageBox = std::function<void(const String& caption, const String& text)>;

// The version of a font file of TrueType outlines, the only kind a subset is.
constexpr std::uint32_t kTrueTypeOutlinesVersion = 0x00010000;

struct TableDirectory {
  std::uint32_t sfntversion = 0;
  std::uint16_t numTables = 0, searchRange = 0, entrySelector = 0, rangeShift = 0;
};

// What the keep list holds when a subset is packed.
enum class TKeepList { GlyphIndices, CharacterCodes };

class TrueTypeFont : public TTF_Helpers {
 public:
  // bgn and size: the whole buffer; font: this face's table directory inside it.
  TrueTypeFont(const Byte* bgn, std::size_t size, const Byte* font, ChecksumFaultAction action,
               TTrueTypeMessageBox messageBox = nullptr);
  ~TrueTypeFont();

  // Reads the directory, loads the tables not in skip_list and verifies their checksums.
  void PrepareFont(std::span<const std::uint32_t> skip_list);
  // Whether the face has every table a subset needs (head, hhea, hmtx, loca, glyf, maxp).
  bool CanSubset() const;

  void AddCharacterToKeepList(std::uint16_t ch);
  // Replaces the keep list; a value that does not fit in 16 bits raises "Format error".
  void SetUsedGlyphs(std::span<const int> glyphs);
  // The subset file of the kept glyphs and their components (the other glyphs left empty) and
  // of the kept tables. The buffer is only read, so a face may be packed again.
  Bytes PackFont(TKeepList keep);
  // The width of glyph in thousandths of an em, or 0 when the last packing did not collect it.
  std::uint32_t WidthOfGlyph(std::uint16_t glyph) const;

  const NameTableClass* Names() const { return name_table; }
  // The glyph the cmap gives the character; 0 when it has none (or the face has no cmap).
  std::uint16_t GlyphOfCharacter(std::uint16_t ch) const {
    return cmap_table != nullptr ? cmap_table->GetGlyphIndex(ch) : 0;
  }
  const std::vector<std::uint32_t>& Widths() const { return GlyphWidths; }
  const std::vector<std::uint16_t>& CollectedGlyphs() const { return Indices; }
  const String& SubstitutionName() const { return FSubstitutionName; }
  void SetSubstitutionName(String name) { FSubstitutionName = std::move(name); }
  // Name record 1.
  String FamilyName() const;
  // Name record 4.
  String FullName() const;
  const OS2WindowsMetricsClass* WindowsMetrics() const { return windows_metrix; }
  const HorizontalHeaderClass* HorizontalHeaderTable() const { return horizontal_header; }
  const PostScriptClass* PostScript() const { return postscript; }

 private:
  std::unique_ptr<TrueTypeTable> MakeTable(const TrueTypeTable& generic);
  void AddTable(const TrueTypeTable& generic);
  void LoadTables();
  void VerifyChecksums();
  void CollectGlyphs(TKeepList keep);
  Bytes SubsetGlyphData(Bytes& loca) const;
  std::uint32_t ScaledWidth(std::uint16_t glyph) const;

  TTrueTypeView font_data;  // the whole buffer: table offsets count from its start
  const Byte* beginfile_ptr;
  const Byte* selector_ptr;
  ChecksumFaultAction checksum_action;
  TTrueTypeMessageBox FMessageBox;
  CmapTableClass* cmap_table = nullptr;
  FontHeaderClass* font_header = nullptr;
  GlyphTableClass* glyph_table = nullptr;
  HorizontalHeaderClass* horizontal_header = nullptr;
  HorizontalMetrixClass* horizontal_metrix_table = nullptr;
  IndexToLocationClass* index_to_location = nullptr;
  NameTableClass* name_table = nullptr;
  PostScriptClass* postscript = nullptr;
  MaximumProfileClass* profile = nullptr;
  OS2WindowsMetricsClass* windows_metrix = nullptr;
  PreProgramClass* preprogram_table = nullptr;
  TableDirectory dir;
  std::vector<std::unique_ptr<TrueTypeTable>> ListOfTables;
  std::vector<std::uint16_t> ListOfUsedGlyphs;
  std::vector<std::uint32_t> GlyphWidths;
  std::vector<std::uint16_t> Indices;
  String FSubstitutionName;
};
