// TrueType collections: the file signatures, the faces' directories, and the face chosen for a
// report font by its full name.
#include "report_output/truetype_collection.h"

#include <string>

#include "base/exceptions.h"

// Every face's PrepareFont receives this list and drops directory entries with these tags before
// any table is read or checked.
const std::uint32_t TrueTypeSkipList[5] = {TrueTypeTag("EBLC"), TrueTypeTag("EBDT"),
                                           TrueTypeTag("hdmx"), TrueTypeTag("VDMX"),
                                           TrueTypeTag("DSIG")};

namespace {

// Report font names looked for under another full name.
struct TFaceNameSubstitution {
  StringView FontName, LookedForAs;
};
// Only an exact report font name matches here. A match replaces the name outright, so no " Bold"
// or " Italic" is appended for these fonts.
constexpr TFaceNameSubstitution kFaceNameSubstitutions[] = {
    {u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF", u"MS Gothic"},
    {u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF", u"MS PGothic"},
    {u"\uFF2D\uFF33 \u660E\u671D", u"MS Mincho"},
    {u"\uFF2D\uFF33 \uFF30\u660E\u671D", u"MS PMincho"},
    {u"\u30E1\u30A4\u30EA\u30AA", u"Meiryo"},
    {u"Tahoma Bold", u"Tahoma Negreta"},
};

}  // namespace

TrueTypeCollection::TrueTypeCollection(TTrueTypeMessageBox messageBox)
    : FMessageBox(std::move(messageBox)) {}

TrueTypeCollection::~TrueTypeCollection() = default;

void TrueTypeCollection::Initialize(const Byte* FD, std::size_t FontDataSize) {
  // Earlier faces are dropped, so calling Initialize again replaces the faces instead of adding to
  // them.
  fonts_collection.clear();
  const TTrueTypeView data(FD, FontDataSize, "the font data");
  const std::uint32_t signature = data.UInt32(0, "signature");
  // Each face gets the whole buffer along with its own directory, because PrepareFont reads table
  // entries against the whole data. Only the 12-byte header is checked here; the entries are
  // checked when the face is prepared.
  auto addFace = [&](std::size_t directory) {
    data.At(directory, 12, "face directory");
    fonts_collection.push_back(std::make_unique<TrueTypeFont>(
        FD, FontDataSize, FD + directory, ChecksumFaultAction_Warn, FMessageBox));
  };
  if (signature == kTrueTypeOutlinesVersion) {
    addFace(0);
  } else if (signature == 0x74746366) {  // "ttcf"
    const std::uint32_t version = data.UInt32(4, "collection version");
    if (version != 0x00010000 && version != 0x00020000)
      throw Exception(u"Unknown font collection version");
    const std::uint32_t count = data.UInt32(8, "face count");
    // The offset array is bounds-checked as one piece before any face is created. A count of 0
    // leaves the collection empty.
    const Byte* offsets = data.At(12, std::size_t(4) * count, "face offsets");
    for (std::size_t i = 0; i < count; ++i) addFace(GetUInt32(offsets + 4 * i));
  } else if (signature != 0x4F54544F) {  // "OTTO" holds no TrueType outlines: no face
    throw Exception(u"TrueType font format error");
  }
}

TrueTypeFont* TrueTypeCollection::LoadFont(StringView name, bool bold, bool italic) {
  if (fonts_collection.empty()) return nullptr;
  String wanted(name);
  const auto* substitution =
      std::find_if(std::begin(kFaceNameSubstitutions), std::end(kFaceNameSubstitutions),
                   [&](const TFaceNameSubstitution& s) { return s.FontName == name; });
  if (substitution != std::end(kFaceNameSubstitutions)) {
    wanted = String(substitution->LookedForAs);
  } else {
    if (bold) wanted += u" Bold";
    if (italic) wanted += u" Italic";
  }
  TrueTypeFont* chosen = nullptr;
  // Each face up to the match is prepared, because its full name comes from its name table. Faces
  // after the match stay unprepared.
  for (const auto& face : fonts_collection) {
    face->PrepareFont(TrueTypeSkipList);
    if (face->FullName() == wanted) {
      chosen = face.get();
      break;
    }
  }
  // For example, "Arial" with bold and italic looks for "Arial Bold Italic". If no face has that
  // name, the first face is used and named "Arial Bold Italic - " followed by its own full name.
  if (!chosen) {
    chosen = fonts_collection.front().get();
    chosen->SetSubstitutionName(wanted + u" - " + chosen->FullName());
  }
  // A face missing any table that subsetting reads is rejected, even when its name matched.
  return chosen->CanSubset() ? chosen : nullptr;
}

Bytes TrueTypeCollection::PackFont(TrueTypeFont& ttf, std::span<const int> UsedAlphabet) {
  // Each value is range-checked before being narrowed to 16 bits. A bad value throws after the
  // values before it have already joined the keep list.
  for (const int glyph : UsedAlphabet) {
    if (glyph < 0 || glyph > 0xFFFF) throw Exception(u"Format error");
    ttf.AddCharacterToKeepList(std::uint16_t(glyph));
  }
  return ttf.PackFont(TKeepList::GlyphIndices);
}
