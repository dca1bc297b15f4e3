// FormatMaskText: the mask is read into input positions and literals, then the value is laid
// over them, with or without the literals it already holds.
#include "base/masks.h"

#include <algorithm>
#include <vector>

#include "base/formatsettings.h"

namespace {

// One position of the mask: an input position (Literal 0) or a literal character.
struct TMaskItem {
  Char Literal;
  bool IsInput() const { return Literal == 0; }
};

struct TMask {
  std::vector<TMaskItem> Items;
  bool Reverse = false;       // "!": blanks go to the left
  bool SaveLiterals = true;   // the value holds the literals too
};

bool Escaped(StringView mask, size_t i) {
  return i > 0 && mask[i - 1] == u'\\' && !(i > 1 && mask[i - 2] == u'\\');
}

TMask ParseMask(StringView mask) {
  TMask m;
  // The fields live in the last four characters (";0;_"), so a ";" earlier on is a literal.
  size_t end = mask.size();
  for (size_t i = mask.size() >= 4 ? mask.size() - 4 : 0; i < mask.size(); ++i) {
    if (mask[i] == u';' && !Escaped(mask, i)) {
      end = i;
      break;
    }
  }
  if (end + 1 < mask.size() && mask[end + 1] == u'0') m.SaveLiterals = false;

  const TFormatSettings& fs = FormatSettings();
  for (size_t i = 0; i < end; ++i) {
    Char c = mask[i];
    switch (c) {
      case u'\\':
        if (++i < end) m.Items.push_back({mask[i]});
        break;
      case u'!':
        m.Reverse = true;
        break;
      case u'>':
      case u'<':
        break;
      case u'L': case u'l': case u'A': case u'a': case u'C': case u'c':
      case u'0': case u'9': case u'#':
        m.Items.push_back({0});
        break;
      case u':':
        m.Items.push_back({fs.TimeSeparator});
        break;
      case u'/':
        m.Items.push_back({fs.DateSeparator});
        break;
      case u'_':
        m.Items.push_back({u' '});
        break;
      default:
        m.Items.push_back({c});
        break;
    }
  }
  return m;
}

// The value holds input characters only: literals go between them, blanks fill the rest, and
// characters beyond the mask stay at the end (or the start, reversed).
String InsertLiterals(const TMask& m, StringView value) {
  String out;
  size_t inputs = std::count_if(m.Items.begin(), m.Items.end(),
                                [](const TMaskItem& item) { return item.IsInput(); });
  size_t blanks = inputs > value.size() ? inputs - value.size() : 0;
  size_t pos = 0;
  if (m.Reverse) {
    // Align to the right: blanks first, surplus characters before the first position.
    size_t surplus = value.size() > inputs ? value.size() - inputs : 0;
    out += value.substr(0, surplus);
    pos = surplus;
  }
  for (const TMaskItem& item : m.Items) {
    if (!item.IsInput()) {
      out += item.Literal;
    } else if (m.Reverse && blanks > 0) {
      out += u' ';
      --blanks;
    } else if (pos < value.size()) {
      out += value[pos++];
    } else {
      out += u' ';
    }
  }
  if (pos < value.size()) out += value.substr(pos);
  return out;
}

// The value holds the literals as well: each run of input positions takes the characters up to
// the literal that ends it, padded with blanks (on the left when reversed) or cut to fit.
// Literals missing from the value are supplied.
String PadSubfields(const TMask& m, StringView value) {
  String out;
  size_t pos = 0, i = 0;
  while (i < m.Items.size()) {
    size_t runEnd = i;
    while (runEnd < m.Items.size() && m.Items[runEnd].IsInput()) ++runEnd;
    const size_t width = runEnd - i;
    if (width > 0) {
      // Without its literal the value is taken position by position.
      size_t stop = std::min(value.size(), pos + width);
      if (runEnd < m.Items.size()) {
        size_t found = value.find(m.Items[runEnd].Literal, pos);
        if (found != StringView::npos) stop = found;
      }
      StringView part = value.substr(pos, std::min(stop - pos, width));
      String pad(width - part.size(), u' ');
      out += m.Reverse ? pad + String(part) : String(part) + pad;
      pos = stop;
    }
    if (runEnd < m.Items.size()) {
      out += m.Items[runEnd].Literal;
      if (pos < value.size() && value[pos] == m.Items[runEnd].Literal) ++pos;
    }
    i = runEnd + 1;
  }
  return out;
}

}  // namespace

String FormatMaskText(StringView editMask, StringView value) {
  TMask m = ParseMask(editMask);
  return m.SaveLiterals ? PadSubfields(m, value) : InsertLiterals(m, value);
}
