// The fixed-layout TrueType tables the subsetter reads or rewrites: head, hhea, maxp, post and
// prep. Each checks that its table is long enough for the layout it reads.
#pragma once

#include <cstdint>

#include "report_output/truetype_table.h"

// The 54-byte head layout, in machine order.
struct FontHeader {
  std::uint32_t version, revision, checkSumAdjustment, magicNumber;
  std::uint16_t flags, unitsPerEm;
  std::uint64_t CreatedDateTime, ModifiedDateTime;
  std::int16_t xMin, yMin, xMax, yMax;
  std::uint16_t macStyle, lowestRecPPEM;
  std::int16_t fontDirectionHint, indexToLocFormat, glyphDataFormat;
};

class FontHeaderClass : public TrueTypeTable {
 public:
  using TrueTypeTable::TrueTypeTable;
  static constexpr std::uint32_t kCheckSumAdjustmentOffset = 8;

  // A unitsPerEm of 0 raises the format error: every width divides by it.
  void Load(const TTrueTypeView& font) override;
  // Writes the table with checkSumAdjustment 0, which the packer fills in last.
  void Save(const TTrueTypeView& font, Bytes& out) const override;
  // The sum with checkSumAdjustment counted as 0, as TrueType defines the head checksum.
  std::uint32_t ComputeCheckSum(const TTrueTypeView& font) const override;
  // Writes CheckSum as checkSumAdjustment into the head table at header_ptr.
  static void SaveFontHeader(Byte* header_ptr, std::uint32_t CheckSum);

  const FontHeader& Header() const { return font_header; }
  std::uint16_t unitsPerEm() const { return font_header.unitsPerEm; }

 private:
  FontHeader font_header{};
};

// The 36-byte hhea layout, in machine order.
struct HorizontalHeader {
  std::uint32_t Version;
  std::int16_t Ascender, Descender, LineGap;
  std::uint16_t advanceWidthMax;
  std::int16_t minLeftSideBearing, minRightSideBearing, xMaxExtent, caretSlopeRise, caretSlopeRun,
      reserved1, reserved2, reserved3, reserved4, reserved5, metricDataFormat;
  std::uint16_t numberOfHMetrics;
};

class HorizontalHeaderClass : public TrueTypeTable {
 public:
  using TrueTypeTable::TrueTypeTable;
  void Load(const TTrueTypeView& font) override;

  std::int16_t Ascender() const { return horizontal_header.Ascender; }
  std::int16_t Descender() const { return horizontal_header.Descender; }
  std::int16_t LineGap() const { return horizontal_header.LineGap; }
  std::uint16_t MaxWidth() const { return horizontal_header.advanceWidthMax; }
  std::uint16_t NumberOfHMetrics() const { return horizontal_header.numberOfHMetrics; }

 private:
  HorizontalHeader horizontal_header{};
};

// maxp: the glyph count and, from version 1.0 on, the deepest nesting of composite glyphs.
class MaximumProfileClass : public TrueTypeTable {
 public:
  using TrueTypeTable::TrueTypeTable;
  void Load(const TTrueTypeView& font) override;

  std::uint16_t numGlyphs() const { return FNumGlyphs; }
  // 0 when the table does not say (version 0.5 or a zero field).
  std::uint16_t maxComponentDepth() const { return FMaxComponentDepth; }

 private:
  std::uint16_t FNumGlyphs = 0;
  std::uint16_t FMaxComponentDepth = 0;
};

// post: kept as its first 32 bytes and written as version 3.0, so a subset names no glyphs.
class PostScriptClass : public TrueTypeTable {
 public:
  using TrueTypeTable::TrueTypeTable;
  static constexpr std::size_t kLayoutSize = 32;

  void Load(const TTrueTypeView& font) override;
  void Save(const TTrueTypeView& font, Bytes& out) const override;
  // The italic angle as 16.16 fixed point.
  std::int32_t ItalicAngle() const { return std::int32_t(GetUInt32(post_script + 4)); }

 private:
  Byte post_script[kLayoutSize] = {};
};

// prep: its bytes padded with zeros to a multiple of 4; the subset records the padded length.
class PreProgramClass : public TrueTypeTable {
 public:
  using TrueTypeTable::TrueTypeTable;
  void Load(const TTrueTypeView& font) override;
  void Save(const TTrueTypeView& font, Bytes& out) const override;
  const Bytes& Program() const { return pre_program; }

 private:
  Bytes pre_program;
};
