// Layout of the mini-HTML text: the scan over tags and references, the font stack, rows and
// word wrapping. Positions are 0-based here.
#include "skin/engine/minihtml.h"

#include <algorithm>

#include "base/collation.h"
#include "base/numbers.h"
#include "base/strutils.h"
#include "skin/engine/skindata.h"
#include "skin/graphics/colormath.h"
#include "skin/graphics/textutils.h"

bool BreakLinesOnCR = false;

const THtmlColorName HtmlColorNames[16] = {
    {u"AQUA", 0xFFFF00},   {u"BLACK", 0x000000},  {u"BLUE", 0xFF0000},  {u"FUCHSIA", 0xFF00FF},
    {u"GRAY", 0x808080},   {u"GREEN", 0x008000},  {u"LIME", 0x00FF00},  {u"MAROON", 0x000080},
    {u"NAVY", 0x800000},   {u"OLIVE", 0x008080},  {u"PURPLE", 0x800080}, {u"RED", 0x0000FF},
    {u"SILVER", 0xC0C0C0}, {u"TEAL", 0x808000},   {u"WHITE", 0xFFFFFF}, {u"YELLOW", 0x00FFFF},
};

#define ENT(name, code, ch) {u##name, u"#" #code, ch}
const THtmlEntity HtmlEntities[87] = {
    ENT("ndash", 8211, 8211), ENT("mdash", 8212, 8212), ENT("nbsp", 160, 160),
    ENT("iexcl", 161, 161),   ENT("iquest", 191, 191),  ENT("quot", 34, 34),
    ENT("ldquo", 8220, 8220), ENT("rdquo", 8221, 8221), ENT("39", 39, 39),
    ENT("lsquo", 8216, 8216), ENT("rsquo", 8217, 8217), ENT("laquo", 171, 171),
    ENT("raquo", 187, 187),   ENT("amp", 38, 38),       ENT("cent", 162, 162),
    ENT("copy", 169, 169),    ENT("divide", 247, 247),  ENT("gt", 62, 62),
    ENT("lt", 60, 60),        ENT("micro", 181, 181),   ENT("middot", 183, 183),
    ENT("para", 182, 182),    ENT("plusmn", 177, 177),  ENT("euro", 8364, 8364),
    ENT("pound", 163, 163),   ENT("reg", 174, 174),     ENT("sect", 167, 167),
    ENT("trade", 153, 0x2122), ENT("yen", 165, 165),    ENT("szlig", 223, 223),
    ENT("yuml", 255, 255),    ENT("aacute", 225, 225),  ENT("Aacute", 193, 193),
    ENT("agrave", 224, 224),  ENT("Agrave", 192, 192),  ENT("acirc", 226, 226),
    ENT("Acirc", 194, 194),   ENT("aring", 229, 229),   ENT("Aring", 197, 197),
    ENT("atilde", 227, 227),  ENT("Atilde", 195, 195),  ENT("auml", 228, 228),
    ENT("Auml", 196, 196),    ENT("aelig", 230, 230),   ENT("AElig", 198, 198),
    ENT("ccedil", 231, 231),  ENT("Ccedil", 199, 199),  ENT("eacute", 233, 233),
    ENT("Eacute", 201, 201),  ENT("egrave", 232, 232),  ENT("Egrave", 200, 200),
    ENT("ecirc", 234, 234),   ENT("Ecirc", 202, 202),   ENT("euml", 235, 235),
    ENT("Euml", 203, 203),    ENT("iacute", 237, 237),  ENT("Iacute", 205, 205),
    ENT("igrave", 236, 236),  ENT("Igrave", 204, 204),  ENT("icirc", 238, 238),
    ENT("Icirc", 206, 206),   ENT("iuml", 239, 239),    ENT("Iuml", 207, 207),
    ENT("ntilde", 241, 241),  ENT("Ntilde", 209, 209),  ENT("oacute", 243, 243),
    ENT("Oacute", 211, 211),  ENT("ograve", 242, 242),  ENT("Ograve", 210, 210),
    ENT("ocirc", 244, 244),   ENT("Ocirc", 212, 212),   ENT("oslash", 248, 248),
    ENT("Oslash", 216, 216),  ENT("otilde", 245, 245),  ENT("Otilde", 213, 213),
    ENT("ouml", 246, 246),    ENT("Ouml", 214, 214),    ENT("uacute", 250, 250),
    ENT("Uacute", 218, 218),  ENT("ugrave", 249, 249),  ENT("Ugrave", 217, 217),
    ENT("ucirc", 251, 251),   ENT("Ucirc", 219, 219),   ENT("uuml", 252, 252),
    ENT("Uuml", 220, 220),    ENT("#180", 180, 180),    ENT("#96", 96, 96),
};
#undef ENT

namespace {

constexpr std::size_t npos = StringView::npos;

// FONT tags are made of words between these.
const TCharSet& FontDelimiters() {
  static const TCharSet set = MakeCharSet("\n\r \"<=>");
  return set;
}

// "FONT" and "A" open wherever they stand with something after them (so a TABLE tag opens a
// link); other names only as the whole tag.
bool IsOpeningTag(StringView s, StringView name) {
  if (name == u"FONT" || name == u"A") {
    const std::size_t at = s.find(name);
    return at != npos && at + name.size() < s.size();
  }
  // Other names need exactly "<", the name and ">", so "<B >" or "<BR />" are not recognised.
  return s.size() == name.size() + 2 && s.substr(1, name.size()) == name && s.back() == u'>';
}

bool IsClosingTag(StringView s, StringView name) {
  // Only a prefix is compared, so "</BOLD>" closes B.
  return s.size() > 2 && s[1] == u'/' && s.substr(2).starts_with(name);
}

// The tag from the "<" at pos to the next ">", empty when none follows.
StringView ExtractTag(StringView s, std::size_t pos) {
  const std::size_t end = s.find(u'>', pos);
  return end == npos ? StringView() : s.substr(pos, end - pos + 1);
}

TColor HtmlColor(StringView v) {
  // A "#" value is read as hexadecimal, and its red and blue bytes are swapped to turn HTML's
  // order into TColor's.
  if (!v.empty() && v[0] == u'#') return SwapRedBlue(static_cast<TColor>(HexAnsiToInt64(StringToUtf8(v.substr(1)))));
  for (const THtmlColorName& c : HtmlColorNames)
    if (v == c.Name) return c.Color;
  return SwapRedBlue(static_cast<TColor>(HexAnsiToInt64(StringToUtf8(v))));
}

// Only line breaks match; spaces stay in runs and drive the word wrapping.
bool IsSpaceOrBreak(Char c) { return c == u'\n' || c == u'\r'; }

}  // namespace

String HtmlPlainText(StringView text) {
  String s(text);
  for (;;) {
    const std::size_t open = s.find(u'<');
    // Removes every "<...>" and leaves "&" references as they are; a "<" at the very end, or one
    // with no ">" after it, ends the stripping and the rest is kept.
    if (open == npos || open + 1 >= s.size()) return s;
    const std::size_t close = s.find(u'>', open);
    if (close == npos) return s;
    s.erase(open, close - open + 1);
  }
}

String ExtractLinkURL(StringView tag) {
  String s(tag);
  const std::size_t href = UpperCase(s).find(u"HREF");
  // Everything through "HREF" is dropped, or the first three characters when there is none; "<A
  // HREF='x.htm'>" becomes "='x.htm'>", then "x.htm'>", then "x.htm".
  s.erase(0, href == npos ? std::min<std::size_t>(3, s.size()) : href + 4);
  const std::size_t eq = s.find(u'=');
  if (eq == npos) {
    s.erase(0, std::min<std::size_t>(1, s.size()));
  } else {
    // Only a quote after "=" is dropped with it: an unquoted URL keeps its first character.
    const bool quoted = eq + 1 < s.size() && (s[eq + 1] == u'"' || s[eq + 1] == u'\'');
    s.erase(0, eq + (quoted ? 2 : 1));
  }
  std::erase_if(s, [](Char c) { return c == u'\'' || c == u'"' || c == u'>'; });
  return s;
}

// The canvas is not deleted here; only the pointer is cleared.
TsHtml::~TsHtml() { Bitmap = nullptr; }

void TsHtml::Init(TacHtmlCanvas* bmp, StringView text, const TRect& aRect, std::int32_t aHotLink,
                  std::int32_t aPressedLink) {
  // Resets the pen and the extents for a new layout; CurrentRowHeight, the font stack and
  // AlphaChannel are left as they are.
  Bitmap = bmp;
  Origin = String(text);
  Area = aRect;
  UppedText = LocaleUpperCase(text);
  Len = static_cast<std::int32_t>(UppedText.size());
  CurX = Area.Left;
  CurY = Area.Top;
  MaxBmpWidth = 0;
  MaxBmpHeight = 0;
  CurWidthValue = 0;
  HotLink = aHotLink;
  PressedLink = aPressedLink;
}

TRect TsHtml::HTMLText(TacLinks& aLinks, bool calcOnly) {
  Links.clear();
  Calculating = calcOnly;
  // Calculating is cleared on every exit, including an exception thrown while the text is laid
  // out.
  struct TClearCalculating {
    bool& flag;
    ~TClearCalculating() { flag = false; }
  } clearCalculating{Calculating};

  const StringView up = UppedText;
  // last marks where the pending plain run starts; each special character first flushes the run
  // from last to cur.
  std::int32_t last = 0;
  for (std::int32_t cur = 0; cur < Len; ++cur) {
    const Char c = up[cur];
    if (c == u'\r') {
      if (!BreakLinesOnCR) continue;
      ShowCut(cur, last);
      last = cur;
      // An empty row still advances by the height of "Yy", so consecutive CRs leave blank rows.
      if (CurrentRowHeight == 0) CurrentRowHeight = Bitmap->TextExtent(u"Yy").cy;
      NewRow();
      CurX = Area.Left;
    } else if (c == u'&') {
      ShowCut(cur, last);
      const String ref = GetSpecialCharacter(Origin, cur);
      if (!ref.empty()) {
        // A known reference has already been drawn and is skipped whole; "&amp;" is five
        // characters, so cur lands on the ";" and the next run starts after it.
        cur += static_cast<std::int32_t>(ref.size()) - 1;
        last = cur + 1;
      } else if (cur + 1 < Len && up[cur + 1] == u'&') {
        ++cur;
        // With a doubled "&", last points at the second one, so a single "&" is printed.
        last = cur;
      } else {
        // An unknown "&" stays in the text as the first character of the next run.
        last = cur;
      }
    } else if (c == u'<') {
      ShowCut(cur, last);
      if (cur + 1 < Len && up[cur + 1] == u'<') {
        ++cur;
        last = cur;
        continue;
      }
      const StringView tag = ExtractTag(up, cur);
      if (tag.empty()) {
        // A "<" with no ">" after it is dropped from the output.
        last = cur + 1;
      } else if (ExecTag(tag, cur)) {
        cur += static_cast<std::int32_t>(tag.size()) - 1;
        last = cur + 1;
      } else {
        // An unrecognised tag stays in the text and is printed as it stands.
        last = cur;
      }
    }
  }
  ShowCut(Len, last);
  MaxBmpWidth = std::max(MaxBmpWidth, CurWidthValue);
  CurWidthValue = 0;
  // MaxBmpWidth is an absolute x, since CurX starts at Area.Left, and the height ends at the
  // bottom of the last row.
  MaxBmpHeight = CurY + CurrentRowHeight;
  aLinks = Links;
  return Rect(0, 0, MaxBmpWidth, MaxBmpHeight);
}

bool TsHtml::ExecTag(StringView s, std::int32_t curPos) {
  TFont& font = Bitmap->Font();
  // Returns True when the tag was recognised and acted on; False leaves it to be printed.
  if (s.size() > 1 && s[1] == u'/') {
    const TFontStyle styles[] = {fsBold, fsItalic, fsUnderline};
    const StringView names[] = {u"B", u"I", u"U"};
    for (int i = 0; i < 3; ++i)
      if (IsClosingTag(s, names[i])) {
        font.SetStyle(font.Style() - TFontStyles{styles[i]});
        return true;
      }
    if (IsClosingTag(s, u"FONT")) {
      BackFont();
      return true;
    }
    if (IsClosingTag(s, u"A")) {
      // A closing tag with no link open has nothing to finish.
      if (Links.empty()) return true;
      TacLink& link = Links.back();
      // Until now the link's URL held the raw A tag; the bounds end at the pen and one row below
      // the link's top.
      link.URL = ExtractLinkURL(link.URL);
      link.Bounds.Right = CurX;
      link.Bounds.Bottom = link.Bounds.Top + CurrentRowHeight;
      BackFont();
      return true;
    }
    return false;
  }
  if (IsOpeningTag(s, u"BR") || IsOpeningTag(s, u"BR/") || IsOpeningTag(s, u"P")) {
    CurX = Area.Left;
    // An empty row advances by the height of "X".
    if (CurrentRowHeight == 0) CurrentRowHeight = Bitmap->TextExtent(u"X").cy;
    NewRow();
    return true;
  }
  const TFontStyle styles[] = {fsBold, fsItalic, fsUnderline};
  const StringView names[] = {u"B", u"I", u"U"};
  for (int i = 0; i < 3; ++i)
    if (IsOpeningTag(s, names[i])) {
      font.SetStyle(font.Style() + TFontStyles{styles[i]});
      return true;
    }
  if (IsOpeningTag(s, u"FONT")) {
    NewFont(s, false, 0);
    return true;
  }
  if (IsOpeningTag(s, u"A")) {
    const auto n = static_cast<std::int32_t>(Links.size());
    // The link's index picks its colour state: 0 normal, 1 hot or pressed, 2 hot and pressed.
    NewFont(s, true, (n == PressedLink ? 1 : 0) + (n == HotLink ? 1 : 0));
    TacLink link;
    link.Bounds.Left = CurX;
    link.Bounds.Top = CurY;
    // The tag is copied from the original text, so the URL keeps its case.
    link.URL = Origin.substr(static_cast<std::size_t>(curPos), s.size());
    Links.push_back(std::move(link));
    return true;
  }
  return false;
}

void TsHtml::NewFont(StringView s, bool isLink, std::int32_t state) {
  TFont& font = Bitmap->Font();
  // A copy of the current font is pushed so that the matching closing tag can restore it.
  auto saved = std::make_unique<TFont>();
  saved->Assign(&font);
  aFonts.push_back(std::move(saved));
  if (!isLink) {
    ApplyFontAttributes(s);
    return;
  }
  TColor color = 0xFF0000;
  if (SkinManager != nullptr) {
    const auto& pal = SkinManager->Palette;
    if (state == 0) color = pal[pcWebText];
    else if (state == 1) color = pal[pcWebTextHot];
    else color = MixColorsByWeight(pal[pcWebTextHot], pal[pcLabelText], 127);
  } else if (state == 2) {
    color = 0x0000FF;
  }
  font.SetColor(color);
  // Only hot or pressed links are underlined.
  if (state > 0) font.SetStyle(font.Style() + TFontStyles{fsUnderline});
}

void TsHtml::ApplyFontAttributes(StringView s) {
  TFont& font = Bitmap->Font();
  const TCharSet& delims = FontDelimiters();
  const std::int32_t count = WordCount(s, delims);
  // Words are 1-based; SIZE and COLOR consume the next word as their value.
  for (std::int32_t i = 1; i <= count; ++i) {
    const String word = ExtractWordByIndex(i, s, delims);
    if (word == u"SIZE" && i < count) {
      const String v = ExtractWordByIndex(++i, s, delims);
      int n = 0;
      if (!v.empty() && (v[0] == u'+' || v[0] == u'-')) {
        // A relative size that is not a whole number leaves the size alone.
        if (TryStrToInt(StringView(v).substr(1), n)) font.SetSize(font.Size() + (v[0] == u'+' ? n : -n));
      } else {
        // An absolute size that is not a number becomes 8.
        font.SetSize(TryStrToInt(v, n) ? n : 8);
      }
    } else if (word == u"COLOR" && i < count) {
      font.SetColor(HtmlColor(ExtractWordByIndex(++i, s, delims)));
    } else if (word == u"FACE") {
      // The face is searched in the whole tag and taken from between the next two quotes, so a
      // quoted name with spaces survives; an empty or unquoted name is ignored.
      const std::size_t at = s.find(u"FACE");
      const std::size_t open = s.find(u'"', at);
      const std::size_t close = open == npos ? npos : s.find(u'"', open + 1);
      if (close != npos && close > open + 1) font.SetName(String(s.substr(open + 1, close - open - 1)));
    }
  }
}

void TsHtml::BackFont() {
  // A closing tag with nothing pushed leaves the font alone.
  if (aFonts.empty()) return;
  Bitmap->Font().Assign(aFonts.back().get());
  aFonts.pop_back();
}

void TsHtml::NewRow() {
  // Rows are two pixels apart; the widest row so far is kept, and the new row starts with no
  // height.
  CurY += CurrentRowHeight + 2;
  MaxBmpWidth = std::max(MaxBmpWidth, CurWidthValue);
  CurWidthValue = 0;
  CurrentRowHeight = 0;
}

void TsHtml::DrawRun(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                     std::int32_t textTop, StringView run) {
  // While measuring, nothing is drawn; only positions and extents advance.
  if (Calculating) return;
  // Masked drawing fills the run's box from the row top; plain text goes to textTop, so runs of
  // different heights share a bottom line.
  if (AlphaChannel) Bitmap->DrawTextMasked(Rect(x, y, x + w, y + h), run);
  else Bitmap->TextOut(x, textTop, run);
}

void TsHtml::ShowCut(std::int32_t inCurPos, std::int32_t inLastPos) {
  if (inCurPos <= inLastPos) return;
  String run = Origin.substr(static_cast<std::size_t>(inLastPos), static_cast<std::size_t>(inCurPos - inLastPos));
  // Line breaks are removed from the run before it is measured.
  std::erase_if(run, IsSpaceOrBreak);
  if (run.empty()) return;
  const TSize ext = Bitmap->TextExtent(run);
  CurrentRowHeight = std::max(CurrentRowHeight, ext.cy);
  // An Area.Right of 0 or less turns wrapping off; otherwise a run that would cross the right edge
  // is laid out word by word.
  if (Area.Right > 0 && CurX + ext.cx > Area.Right) {
    const std::int32_t spaceWidth = Bitmap->TextExtent(u" ").cx;
    // A leading space would be lost when the run is split into words, so its width is added first.
    if (run[0] == u' ') CurX += spaceWidth;
    WrapWords(run, spaceWidth, ext.cy);
    return;
  }
  DrawRun(CurX, CurY, ext.cx, ext.cy, CurY + CurrentRowHeight - ext.cy, run);
  CurX += ext.cx;
  // The widest point of the row so far; rows wrapped inside a run keep the widest of them.
  CurWidthValue = std::max(CurWidthValue, CurX);
}

void TsHtml::WrapWords(StringView run, std::int32_t spaceWidth, std::int32_t runHeight) {
  const std::int32_t hX = Bitmap->TextExtent(u"X").cy;
  std::size_t pos = 0;
  while (pos < run.size()) {
    // Words end at each space; runs of spaces give empty words that are skipped, so they collapse.
    const std::size_t end = std::min(run.find(u' ', pos), run.size());
    const StringView word = run.substr(pos, end - pos);
    pos = end + 1;
    if (word.empty()) continue;
    const std::int32_t w = Bitmap->TextExtent(word).cx;
    // A word wider than the whole area stands whole on a row of its own; moving it only when
    // the row holds something keeps the layout from wrapping it forever.
    if (CurX + w > Area.Right && CurX > Area.Left) {
      CurX = Area.Left;
      CurrentRowHeight = std::max(CurrentRowHeight, hX);
      // A wrap inside a run advances by the row's height without the two-pixel gap that NewRow
      // adds, and keeps the row height.
      CurY += CurrentRowHeight;
    }
    DrawRun(CurX, CurY, w, hX, CurY + CurrentRowHeight - runHeight, word);
    // Each word, the last one included, is followed by a space width, and that space counts toward
    // the row's width.
    CurX += w + spaceWidth;
    CurWidthValue = std::max(CurWidthValue, CurX);
    CurrentRowHeight = std::max(CurrentRowHeight, hX);
  }
}

String TsHtml::GetSpecialCharacter(StringView inString, std::int32_t inPos) {
  // The ";" must lie within 255 characters after the "&", and a name containing a space is never a
  // reference.
  const StringView after = inString.substr(static_cast<std::size_t>(inPos) + 1, 255);
  const std::size_t semi = after.find(u';');
  if (semi == npos) return String();
  const StringView name = after.substr(0, semi);
  if (name.find(u' ') != npos) return String();
  const THtmlEntity* found = nullptr;
  for (const THtmlEntity& e : HtmlEntities)
    if (SameText(name, e.Name) || name == e.Code) {
      found = &e;
      break;
    }
  if (found == nullptr) return String();
  const String ch(1, found->Character);
  const TSize ext = Bitmap->TextExtent(ch);
  // A character that would cross the right edge starts a new row, including NewRow's gap.
  if (Area.Right > 0 && CurX + ext.cx > Area.Right) {
    CurX = Area.Left;
    NewRow();
  }
  // The character is drawn at the row top, not aligned to the row's bottom.
  DrawRun(CurX, CurY, ext.cx, ext.cy, CurY, ch);
  CurX += ext.cx;
  CurWidthValue = std::max(CurWidthValue, CurX);
  CurrentRowHeight = std::max(CurrentRowHeight, Bitmap->TextExtent(u"X").cy);
  // The returned text is as long as the reference, so the caller can skip it; an empty result
  // means no reference was found.
  return u"&" + String(name) + u";";
}
