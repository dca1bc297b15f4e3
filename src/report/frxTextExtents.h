// Text extents remembered by font and text: a memo's text is measured again every time it is
// drawn (in the layout font, then in the target's), and measuring with the window system costs
// more than all the rest of drawing it.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "base/drawingtools.h"
#include "base/ustring.h"

class TfrxTextExtents {
 public:
  // As MeasureTextExtents (base/textmeasure.h), from the memory when the same text was measured
  // in a font of the same description.
  void Measure(TFont& font, StringView text, std::vector<std::int32_t>& extents);
  size_t Count() const { return FKnown.size(); }

  // Past this many texts the memory starts again, so that preparing a long report cannot grow it
  // without end.
  static constexpr size_t Capacity = 4096;

 private:
  // Everything of a font that its GDI font is made from (TFont::Handle), and the text.
  template <class S>
  struct TKey {
    S Name;
    S Text;
    int Height = 0;
    int Orientation = 0;
    std::uint32_t Style = 0;
    TFontCharset Charset = 0;
    TFontPitch Pitch = fpDefault;
  };
  using TStoredKey = TKey<String>;
  using TLookupKey = TKey<StringView>;
  struct THash {
    using is_transparent = void;
    template <class S>
    size_t operator()(const TKey<S>& key) const;
  };
  struct TEqual {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const TKey<A>& a, const TKey<B>& b) const {
      return a.Height == b.Height && a.Style == b.Style && a.Charset == b.Charset &&
             a.Pitch == b.Pitch && a.Orientation == b.Orientation && StringView(a.Text) == StringView(b.Text) &&
             StringView(a.Name) == StringView(b.Name);
    }
  };

  std::unordered_map<TStoredKey, std::vector<std::int32_t>, THash, TEqual> FKnown;
};
