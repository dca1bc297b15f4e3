// The faces of a TrueType font file or collection held in one buffer, the choice of the face
// that stands for a report font, and the subset of the glyphs a document used.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "report_output/truetype_font.h"

// The tables a face loses when it is prepared for a document: bitmaps, device metrics and the
// signature, which the subset would invalidate.
extern const std::uint32_t TrueTypeSkipList[5];

class TrueTypeCollection : public TTF_Helpers {
 public:
  // Each face reports checksum faults and lost tables through messageBox.
  explicit TrueTypeCollection(TTrueTypeMessageBox messageBox = nullptr);
  ~TrueTypeCollection();

  // Creates the faces of the data (a single font, a "ttcf" collection of version 1.0 or 2.0, or
  // none for a CFF-based "OTTO" font). The buffer must outlive the collection.
  void Initialize(const Byte* FD, std::size_t FontDataSize);
  // The face whose full name is the report font's name, with " Bold" and " Italic" added or
  // replaced by its known substitute; the first face, marked with a SubstitutionName, when no
  // face matches; nullptr when there is no face or the chosen one cannot be subset.
  TrueTypeFont* LoadFont(StringView name, bool bold, bool italic);
  // The subset of ttf with the glyph indices of UsedAlphabet added to its keep list.
  Bytes PackFont(TrueTypeFont& ttf, std::span<const int> UsedAlphabet);

  const std::vector<std::unique_ptr<TrueTypeFont>>& FontCollection() const {
    return fonts_collection;
  }

 private:
  TTrueTypeMessageBox FMessageBox;
  std::vector<std::unique_ptr<TrueTypeFont>> fonts_collection;
};
