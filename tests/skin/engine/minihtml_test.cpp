// Mini-HTML layout on a canvas that measures every character 7 pixels wide and (size + 5)
// pixels high and records what is drawn: references, tags, the font stack, links and wrapping.
#include "skin/engine/minihtml.h"

#include <gtest/gtest.h>

#include "skin/engine/skindata.h"
#include "skin/graphics/colormath.h"

namespace {

// One drawing call: its rectangle, its text and the font colour, style and size at that moment.
struct TDrawn {
  TRect R;
  String Text;
  TColor Color;
  TFontStyles Style;
  int Size;
};

// Widths are 7 per character and heights size + 5, so the starting size 8 gives rows 13 high.
// Every drawn piece is appended to Drawn.
class TRecordingCanvas : public TacHtmlCanvas {
 public:
  TRecordingCanvas() {
    FFont.SetSize(8);
    FFont.SetColor(0);
  }
  TFont& Font() override { return FFont; }
  TSize TextExtent(StringView text) override {
    return {static_cast<std::int32_t>(text.size()) * 7, FFont.Size() + 5};
  }
  void TextOut(std::int32_t x, std::int32_t y, StringView text) override {
    const TSize e = TextExtent(text);
    Drawn.push_back({Rect(x, y, x + e.cx, y + e.cy), String(text), FFont.Color(), FFont.Style(), FFont.Size()});
  }
  void DrawTextMasked(const TRect& r, StringView text) override {
    Drawn.push_back({r, String(text), FFont.Color(), FFont.Style(), FFont.Size()});
    Masked = true;
  }
  // Joins every drawn piece in drawing order.
  String AllText() const {
    String s;
    for (const TDrawn& d : Drawn) s += d.Text;
    return s;
  }
  std::vector<TDrawn> Drawn;
  bool Masked = false;

 private:
  TFont FFont;
};

// The canvas, the links the layout collects, and the extent HTMLText returns.
struct TRendered {
  TRecordingCanvas Canvas;
  TacLinks Links;
  TRect Extent;
};

// Defaults: an empty area, no hot or pressed link (-1), no skin, and full drawing; `calcOnly` true
// only measures.
void Render(TRendered& out, StringView text, TRect area = {}, int hot = -1, int pressed = -1,
            const TacSkinContent* skin = nullptr, bool calcOnly = false) {
  TsHtml html;
  html.SkinManager = skin;
  html.Init(&out.Canvas, text, area, hot, pressed);
  out.Extent = html.HTMLText(out.Links, calcOnly);
}

// Named and numeric references draw their character, and names work in any case. An unknown
// number, or a name without ';' or with a space in it, stays as typed, and a doubled '&' or '<'
// draws one.
TEST(MiniHtml, CharacterReferencesDrawTheirCharactersAndUnknownOnesAsTyped) {
  const struct {
    const char16_t* text;
    const char16_t* drawn;
  } cases[] = {
      {u"&lt;&amp;&amp;", u"<&&"},
      {u"&eacute;&EACUTE;&#233;", u"\u00e9\u00e9\u00e9"},
      {u"&#153;&trade;&#39;", u"\u2122\u2122'"},
      {u"a&#999;b", u"a&#999;b"},
      {u"&eacute x", u"&eacute x"},
      {u"&a b;", u"&a b;"},
      {u"x&&y", u"x&y"},
      {u"a<<b", u"a<b"},
  };
  for (const auto& c : cases) {
    TRendered r;
    Render(r, c.text);
    EXPECT_EQ(r.Canvas.AllText(), c.drawn) << StringToUtf8(c.text);
  }
  // Each reference is drawn as a piece of its own, at lefts 0, 7 and 14. The extent is 3 × 7 = 21
  // wide and 8 + 5 = 13 high.
  TRendered r;
  Render(r, u"&lt;&amp;x");
  ASSERT_EQ(r.Canvas.Drawn.size(), 3u);
  EXPECT_EQ(r.Canvas.Drawn[1].R.Left, 7);
  EXPECT_EQ(r.Canvas.Drawn[2].R.Left, 14);
  EXPECT_EQ(r.Extent, Rect(0, 0, 21, 13));
}

TEST(MiniHtml, TagsChangeTheFontAndClosingFontRestoresThePreviousOne) {
  TRendered r;
  // SIZE=+2 gives 8 + 2 = 10, and RED is 0x0000FF because TColor keeps red in its lowest byte.
  // Closing FONT restores colour 0 and size 8 but leaves bold on until </B>. The 'b' piece makes
  // the row 10 + 5 = 15 high, so 'c', at 13 high, starts at 15 - 13 = 2.
  Render(r, u"<B>a<FONT COLOR=RED SIZE=+2>b</FONT>c</B>d");
  ASSERT_EQ(r.Canvas.Drawn.size(), 4u);
  const auto& d = r.Canvas.Drawn;
  EXPECT_EQ(d[0].Style, TFontStyles{fsBold});
  EXPECT_EQ(d[1].Style, TFontStyles{fsBold});
  EXPECT_EQ(d[1].Color, 0x0000FFu);
  EXPECT_EQ(d[1].Size, 10);
  EXPECT_EQ(d[2].Color, 0u);
  EXPECT_EQ(d[2].Size, 8);
  EXPECT_EQ(d[2].Style, TFontStyles{fsBold});
  EXPECT_TRUE(d[3].Style.Empty());
  // The shorter text of the row is drawn down to the row's bottom.
  EXPECT_EQ(d[2].R.Top, 2);

  // Relative sizes add to 8 (-3 gives 5), and sizes that can't be read leave 8. Colours given as
  // #RRGGBB or bare hex swap into TColor order: 00ff80 becomes 0x80FF00 and 102030 becomes
  // 0x302010.
  const struct {
    const char16_t* tag;
    int size;
    TColor color;
  } fonts[] = {
      {u"<font size=-3>", 5, 0},         {u"<font size=+x>", 8, 0},
      {u"<font size=big>", 8, 0},        {u"<font size=12 color=#00ff80>", 12, 0x80FF00},
      {u"<font color=\"navy\">", 8, 0x800000}, {u"<font color=102030>", 8, 0x302010},
  };
  for (const auto& f : fonts) {
    TRendered fr;
    Render(fr, String(f.tag) + u"x");
    ASSERT_EQ(fr.Canvas.Drawn.size(), 1u);
    EXPECT_EQ(fr.Canvas.Drawn[0].Size, f.size) << StringToUtf8(f.tag);
    EXPECT_EQ(fr.Canvas.Drawn[0].Color, f.color) << StringToUtf8(f.tag);
  }
  TRendered face;
  // A quoted face containing a space is taken whole and set on the canvas font in upper case.
  Render(face, u"<font face=\"Liberation Mono\">x");
  EXPECT_EQ(face.Canvas.Font().Name(), u"LIBERATION MONO");
}

// A '<' with no closing '>' is dropped and the text after it drawn, an unknown HR tag is drawn as
// typed, closing tags with nothing open are dropped, and CR and LF draw nothing. None of these
// adds a link.
TEST(MiniHtml, BrokenAndUnknownTagsAreDrawnOrDroppedWithoutStoppingTheText) {
  const struct {
    const char16_t* text;
    const char16_t* drawn;
  } cases[] = {
      {u"a<b", u"ab"},
      {u"a<HR>b", u"a<HR>b"},
      {u"</A>", u""},
      {u"x</A>y</FONT>z", u"xyz"},
      {u"a\r\nb", u"ab"},
  };
  for (const auto& c : cases) {
    TRendered r;
    EXPECT_NO_THROW(Render(r, c.text));
    EXPECT_EQ(r.Canvas.AllText(), c.drawn) << StringToUtf8(c.text);
    EXPECT_TRUE(r.Links.empty());
  }
}

TEST(MiniHtml, LinksGetTheirPlacesUrlsAndHotLookInTextOrder) {
  TRendered r;
  // `hot` is 1, the second link. "go " is 3 × 7 = 21 wide, so "one" spans 21 to 42; "go one or "
  // is 10 characters, so "two" starts at 70.
  Render(r, u"go <a href=\"http://a.example/\">one</a> or <A HREF='two.html'>two</A>", {}, 1);
  ASSERT_EQ(r.Links.size(), 2u);
  EXPECT_EQ(r.Links[0].URL, u"http://a.example/");
  EXPECT_EQ(r.Links[1].URL, u"two.html");
  EXPECT_EQ(r.Links[0].Bounds, Rect(21, 0, 42, 13));
  EXPECT_EQ(r.Links[1].Bounds.Left, 70);
  const auto& d = r.Canvas.Drawn;
  ASSERT_EQ(d.size(), 4u);
  // A link that is not hot draws 0xFF0000 (blue in TColor order) without an underline. The hot
  // link is underlined, and the text between links stays plain.
  EXPECT_EQ(d[1].Color, 0xFF0000u);
  EXPECT_FALSE(d[1].Style.Contains(fsUnderline));
  EXPECT_TRUE(d[3].Style.Contains(fsUnderline));
  EXPECT_TRUE(d[2].Style.Empty());

  TRendered pressedAndHot;
  // Link 0, both hot and pressed, draws 0x0000FF, which is red.
  Render(pressedAndHot, u"<a href=x>one</a>", {}, 0, 0);
  EXPECT_EQ(pressedAndHot.Canvas.Drawn[0].Color, 0x0000FFu);

  TacSkinContent skin;
  skin.Palette[pcWebText] = 0x112233;
  skin.Palette[pcWebTextHot] = 0x445566;
  skin.Palette[pcLabelText] = 0x778899;
  TRendered skinned;
  // With a skin, link colours come from its palette: link 0 gets pcWebText, while pressed link 1
  // and hot link 2 both get pcWebTextHot.
  Render(skinned, u"<a href=x>1</a><a href=y>2</a><a href=z>3</a>", {}, 2, 1, &skin);
  ASSERT_EQ(skinned.Canvas.Drawn.size(), 3u);
  EXPECT_EQ(skinned.Canvas.Drawn[0].Color, 0x112233u);
  EXPECT_EQ(skinned.Canvas.Drawn[1].Color, 0x445566u);
  EXPECT_EQ(skinned.Canvas.Drawn[2].Color, 0x445566u);

  TRendered table;
  Render(table, u"<TABLE>x");
  EXPECT_EQ(table.Links.size(), 1u);
}

// Double or single quotes are dropped, Href works in any case, an unquoted URL is taken up to the
// bracket, and a quoted value is read even without href=.
TEST(MiniHtml, LinkUrlsDropQuotesAndKeepAnUnquotedFirstCharacter) {
  const struct {
    const char16_t* tag;
    const char16_t* url;
  } cases[] = {
      {u"<a href=\"http://x/\">", u"http://x/"},
      {u"<A Href='mailto:a@b'>", u"mailto:a@b"},
      {u"<a href=http://x/>", u"http://x/"},
      {u"<a \"y\">", u"y"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExtractLinkURL(c.tag), c.url) << StringToUtf8(c.tag);
}

// Text from '<' to the next '>' goes away. A '>' with no '<' before it stays, and so does a '<'
// with no later '>', along with the rest of the text.
TEST(MiniHtml, PlainTextDropsTagPairsAndKeepsALeadingCloseBracket) {
  const struct {
    const char16_t* text;
    const char16_t* plain;
  } cases[] = {
      {u"a <b>bold</b> word", u"a bold word"},
      {u"x > y <i>z</i>", u"x > y z"},
      {u"open <", u"open <"},
      {u"<a href=x>link", u"link"},
      {u"no < close", u"no < close"},
  };
  for (const auto& c : cases) EXPECT_EQ(HtmlPlainText(c.text), c.plain) << StringToUtf8(c.text);
}

TEST(MiniHtml, TextWrapsAtSpacesInsideTheAreaAndEndsOnAWordWiderThanIt) {
  TRendered nowrap;
  // With an empty area nothing wraps: 29 characters make one row 203 wide.
  Render(nowrap, u"aaaa bbbb cccc dddd eeee ffff");
  EXPECT_EQ(nowrap.Extent, Rect(0, 0, 29 * 7, 13));

  TRendered wrapped;
  // At width 70, "aaaa " takes 35, so "bbbb" starts at 35. "cccc" would pass 70, so it goes to the
  // next row at top 13.
  Render(wrapped, u"aaaa bbbb cccc", Rect(0, 0, 70, 0));
  const auto& w = wrapped.Canvas.Drawn;
  ASSERT_EQ(w.size(), 3u);
  EXPECT_EQ(w[1].R.Top, 0);
  EXPECT_EQ(w[1].R.Left, 35);
  EXPECT_EQ(w[2].R.Top, 13);
  EXPECT_EQ(w[2].R.Left, 0);
  // The widest row, not the rows' sum.
  EXPECT_EQ(wrapped.Extent, Rect(0, 0, 70, 26));

  TRendered wide;
  // The 30-character word is 210 wide, over the 100 allowed. It starts a row of its own at left 0,
  // top 13, and is drawn whole; " cd" follows on the row below, at 26.
  Render(wide, u"ab " + String(30, u'w') + u" cd", Rect(0, 0, 100, 0));
  const auto& d = wide.Canvas.Drawn;
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[1].Text, String(30, u'w'));
  EXPECT_EQ(d[1].R.Left, 0);
  EXPECT_EQ(d[1].R.Top, 13);
  EXPECT_EQ(d[2].R.Left, 0);
  EXPECT_EQ(d[2].R.Top, 26);

  TRendered rows;
  // Rows start at the area's corner (5, 3), and each break moves down 15, so "b" is at 18 and "c"
  // at 33. The extent, counted from 0, is 5 + 7 = 12 wide and 33 + 13 = 46 high.
  Render(rows, u"a<br>b<p>c", Rect(5, 3, 0, 0));
  ASSERT_EQ(rows.Canvas.Drawn.size(), 3u);
  EXPECT_EQ(rows.Canvas.Drawn[1].R, Rect(5, 18, 12, 31));
  EXPECT_EQ(rows.Canvas.Drawn[2].R.Top, 33);
  EXPECT_EQ(rows.Extent, Rect(0, 0, 12, 46));
}

TEST(MiniHtml, MeasuringDrawsNothingAndAlphaTextGoesThroughTheMaskedRoutine) {
  TRendered calc;
  // Measuring "some text" at width 50: "some " is 35 wide and "text" would reach 63, so it wraps.
  // The extent is 35 wide and two rows, 26, high, and nothing is drawn.
  Render(calc, u"<b>some</b> text", Rect(0, 0, 50, 0), -1, -1, nullptr, true);
  EXPECT_TRUE(calc.Canvas.Drawn.empty());
  EXPECT_EQ(calc.Extent, Rect(0, 0, 35, 26));

  TRendered alpha;
  TsHtml html;
  // AlphaChannel sends text through DrawTextMasked instead of TextOut, and references still
  // resolve.
  html.AlphaChannel = true;
  html.Init(&alpha.Canvas, u"ab&amp;", TRect{}, -1, -1);
  html.HTMLText(alpha.Links, false);
  EXPECT_TRUE(alpha.Canvas.Masked);
  EXPECT_EQ(alpha.Canvas.AllText(), u"ab&");
}

}  // namespace
