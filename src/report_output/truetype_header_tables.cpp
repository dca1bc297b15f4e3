// head, hhea, maxp, post and prep: their layouts read from the checked table bytes.
#include "report_output/truetype_header_tables.h"

#include <cstring>

namespace {

// Reads consecutive big-endian fields from a table already known to hold them.
class TFieldReader : public TTF_Helpers {
 public:
  // It reads without bounds checks, so each loader calls RequireLayout first.
  explicit TFieldReader(const Byte* p) : FPos(p) {}
  template <class T>
  void operator()(T& field) {
    if constexpr (sizeof(T) == 2) {
      field = T(GetUInt16(FPos));
    } else if constexpr (sizeof(T) == 4) {
      field = T(GetUInt32(FPos));
    } else {
      // The 8-byte fields, the two dates, are read as a high word and then a low word.
      field = T(std::uint64_t(GetUInt32(FPos)) << 32 | GetUInt32(FPos + 4));
    }
    FPos += sizeof(T);
  }

 private:
  const Byte* FPos;
};

}  // namespace

// The reads must follow head's order: 16 + 2 + 2 + 8 + 8 + 8 + 2 + 2 + 6 = 54 bytes, the size
// required.
void FontHeaderClass::Load(const TTrueTypeView& font) {
  RequireLayout(54);
  TFieldReader read(View(font).Data());
  FontHeader& h = font_header;
  for (auto* f : {&h.version, &h.revision, &h.checkSumAdjustment, &h.magicNumber}) read(*f);
  read(h.flags);
  read(h.unitsPerEm);
  read(h.CreatedDateTime);
  read(h.ModifiedDateTime);
  for (auto* f : {&h.xMin, &h.yMin, &h.xMax, &h.yMax}) read(*f);
  read(h.macStyle);
  read(h.lowestRecPPEM);
  for (auto* f : {&h.fontDirectionHint, &h.indexToLocFormat, &h.glyphDataFormat}) read(*f);
  if (h.unitsPerEm == 0) RaiseTrueTypeFormatError("table \"head\" gives unitsPerEm 0");
}

// start is taken before the copy so that the offset of the adjustment is counted from this table,
// not from the start of out.
void FontHeaderClass::Save(const TTrueTypeView& font, Bytes& out) const {
  const std::size_t start = out.size();
  TrueTypeTable::Save(font, out);
  PutUInt32(out.data() + start + kCheckSumAdjustmentOffset, 0);
}

std::uint32_t FontHeaderClass::ComputeCheckSum(const TTrueTypeView& font) const {
  // The unsigned subtraction wraps modulo 2^32, matching the wrapping sum.
  return TrueTypeTable::ComputeCheckSum(font) - font_header.checkSumAdjustment;
}

// PackFont calls this last, once every byte the file sum covers has been written.
void FontHeaderClass::SaveFontHeader(Byte* header_ptr, std::uint32_t CheckSum) {
  PutUInt32(header_ptr + kCheckSumAdjustmentOffset, CheckSum);
}

// 4 + 3·2 + 2 + 11·2 + 2 = 36 bytes, the size required.
void HorizontalHeaderClass::Load(const TTrueTypeView& font) {
  RequireLayout(36);
  TFieldReader read(View(font).Data());
  HorizontalHeader& h = horizontal_header;
  read(h.Version);
  for (auto* f : {&h.Ascender, &h.Descender, &h.LineGap}) read(*f);
  read(h.advanceWidthMax);
  for (auto* f : {&h.minLeftSideBearing, &h.minRightSideBearing, &h.xMaxExtent, &h.caretSlopeRise,
                  &h.caretSlopeRun, &h.reserved1, &h.reserved2, &h.reserved3, &h.reserved4,
                  &h.reserved5, &h.metricDataFormat})
    read(*f);
  read(h.numberOfHMetrics);
}

void MaximumProfileClass::Load(const TTrueTypeView& font) {
  RequireLayout(6);
  const TTrueTypeView bytes = View(font);
  // numGlyphs follows the 4-byte version, so 6 bytes suffice.
  FNumGlyphs = bytes.UInt16(4, "numGlyphs");
  // maxComponentDepth is the last field of the 32-byte version 1.0 layout.
  FMaxComponentDepth = bytes.Size() >= 32 ? bytes.UInt16(30, "maxComponentDepth") : 0;
}

void PostScriptClass::Load(const TTrueTypeView& font) {
  RequireLayout(kLayoutSize);
  // Only the fixed 32 bytes are kept; any glyph-name data after them is dropped.
  std::memcpy(post_script, View(font).Data(), kLayoutSize);
}

void PostScriptClass::Save(const TTrueTypeView&, Bytes& out) const {
  const std::size_t start = out.size();
  out.append(post_script, kLayoutSize);
  // The version is overwritten after the copy, at the table's own start.
  PutUInt32(out.data() + start, 0x00030000);
}

void PreProgramClass::Load(const TTrueTypeView& font) {
  const TTrueTypeView bytes = View(font);
  // Padded with zeros rather than read from the data: the table may end the file unpadded.
  pre_program.assign(bytes.Data(), bytes.Size());
  // For example, 13 bytes become 16, with three zeros added.
  pre_program.resize((bytes.Size() + 3) & ~std::size_t(3), 0);
}

void PreProgramClass::Save(const TTrueTypeView&, Bytes& out) const { out += pre_program; }
