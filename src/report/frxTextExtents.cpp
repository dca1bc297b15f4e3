// The memory of measured texts.
#include "report/frxTextExtents.h"

#include <functional>

#include "base/textmeasure.h"

// One hash serves stored and lookup keys alike, so a StringView lookup finds String keys without
// copying the text. The int fields pass through uint32 so negative values are not sign-extended.
template <class S>
size_t TfrxTextExtents::THash::operator()(const TKey<S>& key) const {
  const std::hash<StringView> text;
  size_t hash = text(key.Text);
  auto mix = [&hash](size_t value) { hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2); };
  mix(text(key.Name));
  mix(static_cast<size_t>(static_cast<std::uint32_t>(key.Height)));
  mix(key.Style | (static_cast<size_t>(key.Charset) << 8) | (static_cast<size_t>(key.Pitch) << 16));
  mix(static_cast<size_t>(static_cast<std::uint32_t>(key.Orientation)));
  return hash;
}

// A hit copies the stored extents into `extents`. A miss measures, and once Capacity texts are
// held the whole memory is dropped first, so the 4097th new text leaves one entry.
void TfrxTextExtents::Measure(TFont& font, StringView text, std::vector<std::int32_t>& extents) {
  const TLookupKey key{font.Name(), text,          font.Height(), font.Orientation(),
                       font.Style().Mask(), font.Charset(), font.Pitch()};
  if (auto known = FKnown.find(key); known != FKnown.end()) {
    extents.assign(known->second.begin(), known->second.end());
    return;
  }
  MeasureTextExtents(font, text, extents);
  if (FKnown.size() >= Capacity) FKnown.clear();
  FKnown.emplace(TStoredKey{String(key.Name), String(text), key.Height, key.Orientation, key.Style,
                            key.Charset, key.Pitch},
                 extents);
}
