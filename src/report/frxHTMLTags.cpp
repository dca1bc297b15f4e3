// The inline tag parser and the per-character format records of memo text.
#include "report/frxHTMLTags.h"

#include <algorithm>

#include "base/colors.h"
#include "base/numbers.h"

namespace {

// Only ASCII letters are folded, so tag names match case-insensitively only in their Latin
// letters; every other character passes through unchanged.
Char Upper(Char c) { return c >= u'a' && c <= u'z' ? static_cast<Char>(c - 32) : c; }

// The character `offset` places after `at`, or 0 past the end: every look-ahead of the parser
// goes through here, so a "<" near the end of the text never reads beyond it.
Char CharAt(const String& s, size_t at, size_t offset) {
  return at + offset < s.size() ? s[at + offset] : Char(0);
}

// Whether `word` (upper case) follows right after the "<" at `at`, ignoring case.
bool Follows(const String& s, size_t at, StringView word) {
  // The bounds check keeps the loop inside the string. For example, with "<b" as the last two
  // characters and `word` "SUB>", at + 5 exceeds the size and the match fails.
  if (at + 1 + word.size() > s.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (Upper(s[at + 1 + i]) != word[i]) return false;
  return true;
}

// Position, SubType, Small and Default are not compared, so records that differ only in those
// still count as one format.
bool SameFormat(const TfrxHTMLTag& a, const TfrxHTMLTag& b) {
  return a.Style == b.Style && a.Color == b.Color && a.Size == b.Size && a.AddY == b.AddY &&
         a.DontWRAP == b.DontWRAP;
}

}  // namespace

void TfrxHTMLTag::Assign(const TfrxHTMLTag& tag) {
  // The whole record is copied, and then this record's own DontWRAP is restored.
  bool dontWrap = DontWRAP;
  *this = tag;
  DontWRAP = dontWrap;
}

void TfrxHTMLTagsList::SetDefaults(TColor defColor, int defSize, TFontStyles defStyle) {
  FDefColor = FColor = defColor;
  FDefSize = FSize = defSize;
  FDefStyle = FStyle = defStyle;
  FAddY = 0;
  FDontWRAP = false;
  FPosition = 1;
  FSubStyle = ssNormal;
  FItems.clear();
}

void TfrxHTMLTagsList::NewLine() {
  if (!FItems.empty()) FItems.emplace_back();
}

void TfrxHTMLTagsList::AddTag() {
  // The first record ever made creates the first line, which is why NewLine adds nothing to an
  // empty list.
  if (FItems.empty()) FItems.emplace_back();
  TfrxHTMLTag tag;
  tag.Position = FPosition;
  tag.Size = FSize;
  tag.Style = FStyle;
  tag.Color = FColor;
  tag.AddY = FAddY;
  tag.DontWRAP = FDontWRAP;
  tag.SubType = FSubStyle;
  // Small marks any size other than the default, and MeasureLine scales such characters' widths by
  // 1/1.5.
  tag.Small = FSize != FDefSize;
  // When tags are not allowed, Default keeps its initial true, so no record ever marks a change.
  if (FAllowTags) {
    const TfrxHTMLTag* previous = nullptr;
    // Searches backwards past empty lines for the latest record, so the mark compares against the
    // last character so far, even across blank lines. With no record yet, only style, colour and
    // size are checked against the defaults.
    for (size_t line = FItems.size(); line-- > 0 && previous == nullptr;)
      if (!FItems[line].empty()) previous = &FItems[line].back();
    tag.Default = previous != nullptr
                      ? SameFormat(*previous, tag)
                      : FStyle == FDefStyle && FColor == FDefColor && FSize == FDefSize;
  }
  FItems.back().push_back(tag);
}

void TfrxHTMLTagsList::ExpandHTMLTags(String& s) {
  size_t i = 0;
  // `i` advances only when a character is kept, so after a tag is erased the same index is read
  // again and runs such as "<b><i>" are all removed.
  while (i < s.size()) {
    size_t removed = 0;
    if (FAllowTags && s[i] == u'<') {
      const Char first = Upper(CharAt(s, i, 1));
      // Of the three-character brackets, only "<b>", "<i>" and "<u>" are removed; any other one
      // stays as text.
      if (CharAt(s, i, 2) == u'>') {
        TFontStyle style;
        bool known = true;
        switch (first) {
          case u'B': style = fsBold; break;
          case u'I': style = fsItalic; break;
          case u'U': style = fsUnderline; break;
          default: known = false; break;
        }
        if (known) {
          FStyle.Include(style);
          removed = 3;
        }
      } else if (CharAt(s, i, 4) == u'>') {
        // Any five-character bracket goes, known or not.
        if (Follows(s, i, u"SUB>") || Follows(s, i, u"SUP>")) {
          bool sub = Follows(s, i, u"SUB>");
          // Both sub- and superscript shrink to the default size over 1.5, rounded: 12 gives 8.
          FSize = static_cast<int>(Round(FDefSize / 1.5L));
          FAddY = sub ? 1 : 0;
          FSubStyle = sub ? ssSubscript : ssSuperscript;
        }
        removed = 5;
      } else if (CharAt(s, i, 5) == u'>') {
        if (Follows(s, i, u"/SUB>") || Follows(s, i, u"/SUP>")) {
          FSize = FDefSize;
          FAddY = 0;
          FSubStyle = ssNormal;
        }
        // Any six-character bracket is removed too, but only "</sub>" and "</sup>" reset the size
        // and the offset.
        removed = 6;
      } else if (first == u'N') {
        if (Follows(s, i, u"NOWRAP>")) {
          FDontWRAP = true;
          removed = 8;
        }
      } else if (first == u'S') {
        if (Follows(s, i, u"STRIKE>")) {
          FStyle.Include(fsStrikeOut);
          removed = 8;
        }
      } else if (first != u'/') {
        if (Follows(s, i, u"FONT COLOR")) {
          // The search for "=" starts right after "<FONT COLOR", which is 11 characters from `i`.
          size_t equals = s.find(u'=', i + 11);
          size_t close = equals == String::npos ? String::npos : s.find(u'>', equals);
          if (close != String::npos) {
            size_t start = equals + 1;
            while (start < close && s[start] == u' ') ++start;
            StringView value = StringView(s).substr(start, close - start);
            TColor color = 0;
            bool accepted = false;
            if (value.size() >= 4 && value.front() == u'"' && value[1] == u'#' &&
                value.back() == u'"') {
              // The text between the quoted "#" and the closing quote is read as hexadecimal
              // through the "$" prefix.
              std::uint32_t rgb = static_cast<std::uint32_t>(
                  StrToInt(u"$" + String(value.substr(2, value.size() - 3))));
              // The red and blue bytes swap places: "#FF8000" reads as 0xFF8000 and becomes
              // 0x0080FF.
              color = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
              accepted = true;
            } else {
              // A bare name such as Red is looked up as clRed. An unknown name leaves the whole
              // tag in the text.
              accepted = IdentToColor(u"cl" + String(value), color);
            }
            if (accepted) {
              FColor = color;
              removed = close - i + 1;
            }
          }
        }
      } else if (CharAt(s, i, 3) == u'>') {
        switch (Upper(CharAt(s, i, 2))) {
          case u'B': FStyle.Exclude(fsBold); removed = 4; break;
          case u'I': FStyle.Exclude(fsItalic); removed = 4; break;
          case u'U': FStyle.Exclude(fsUnderline); removed = 4; break;
          default: break;
        }
      } else if (Follows(s, i, u"/STRIKE>")) {
        FStyle.Exclude(fsStrikeOut);
        removed = 9;
      } else if (Follows(s, i, u"/NOWRAP>")) {
        FDontWRAP = false;
        removed = 9;
      } else if (Follows(s, i, u"/FONT>")) {
        // Closing a font restores the default colour, not the colour of an enclosing font tag.
        FColor = FDefColor;
        removed = 7;
      }
    }
    if (removed > 0) {
      s.erase(i, removed);
      // Removed tag characters still advance the position, so records keep indexing the raw text.
      FPosition += static_cast<int>(removed);
    } else {
      AddTag();
      ++FPosition;
      ++i;
    }
  }
  if (s.empty()) {
    // Every line therefore ends up with at least one record and one character.
    AddTag();
    s = u" ";
  }
}

void TfrxHTMLTagsList::WrapAll(std::span<const TfrxTagSplit> splits) {
  if (FItems.empty()) return;
  // The last line is taken out and rebuilt: each cut appends a finished line, and whatever remains
  // is pushed back as the new last line.
  TfrxHTMLTags source = std::move(FItems.back());
  FItems.pop_back();
  size_t lineStart = 0;
  for (const TfrxTagSplit& split : splits) {
    const size_t count = static_cast<size_t>(std::max(split.Count, 0));
    // A cut that would leave nothing after it is skipped. For example, with 10 records left and a
    // count of 10, no line is made.
    if (source.size() - lineStart <= count) continue;
    TfrxHTMLTags& oldLine = FItems.emplace_back(source.begin() + static_cast<std::ptrdiff_t>(lineStart),
                                                source.begin() + static_cast<std::ptrdiff_t>(lineStart + count));
    lineStart += count;
    // The continuation keeps its own record: one that marks no change has the old line's last
    // format already, and taking that record's position would start the rest of a word cut
    // without a hyphen with the cut letter again.
    if (split.Hyphen && !oldLine.empty()) {
      TfrxHTMLTag copy;
      // Assign into a fresh record leaves the hyphen's DontWRAP false, whatever the line's last
      // record holds.
      copy.Assign(oldLine.back());
      oldLine.push_back(copy);
    }
  }
  if (lineStart > 0) source.erase(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(lineStart));
  FItems.push_back(std::move(source));
}

int TfrxHTMLTagsList::MeasureLine(std::vector<std::int32_t>& widths, StringView text, TFont& font,
                                  int spacing, int line, bool accumulate, bool consume) {
  widths.assign(text.size(), 0);
  if (text.empty()) return 0;
  // A line number outside the list means no records at all: the whole text is measured in the
  // font's current style, and no character counts as small.
  TfrxHTMLTags* tags = line >= 0 && line < Count() ? &FItems[static_cast<size_t>(line)] : nullptr;
  auto tagAt = [&](size_t i) -> TfrxHTMLTag* {
    return tags != nullptr && i < tags->size() ? &(*tags)[i] : nullptr;
  };
  // The first record's style holds whatever the lines before left in the font.
  if (TfrxHTMLTag* first = tagAt(0); first != nullptr) {
    font.SetStyle(first->Style);
    if (consume) first->Default = true;
  }
  FMeasured.Measure(font, text, FExtents);
  // Extents of the current run, counted from `runStart`.
  size_t runStart = 0;
  std::int32_t total = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    TfrxHTMLTag* tag = tagAt(i);
    // A new run starts only at a change mark. The rest of the text is measured again from there,
    // because the code reads FExtents as running sums from the run's start.
    if (i > 0 && tag != nullptr && !tag->Default) {
      font.SetStyle(tag->Style);
      if (consume) tag->Default = true;
      FMeasured.Measure(font, text.substr(i), FExtents);
      runStart = i;
    }
    size_t at = i - runStart;
    std::int32_t width = FExtents[at] - (at > 0 ? FExtents[at - 1] : 0) + spacing;
    // A 12-unit advance of a small character counts as 8.
    if (tag != nullptr && tag->Small) width = static_cast<std::int32_t>(Round(width / 1.5L));
    total += width;
    widths[i] = accumulate ? total : width;
  }
  return total;
}
