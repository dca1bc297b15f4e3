// The view base: fills by kind, colours, web addresses, the device rectangle and the background
// under the frame, difference texts, bracketed expressions, and the alignment of child views.
#include "report/frxView.h"

#include <gtest/gtest.h>

#include "base/exceptions.h"
#include "report/frxDataSet.h"

namespace {

struct TPage {
  TfrxReport Report{nullptr};
  TfrxView* Page = new TfrxView(&Report);
  // Each child view gets Page as its parent, with the bounds and alignment that AlignChildren
  // later works from.
  TfrxView* Add(Extended left, Extended top, Extended width, Extended height,
                TfrxAlign align = baNone) {
    auto view = new TfrxView(Page);
    view->SetBounds(left, top, width, height);
    view->SetAlign(align);
    return view;
  }
};

TEST(View, URLsMakeHyperlinks) {
  struct TCase {
    const char16_t* URL;
    TfrxHyperlinkKind Kind;
    const char16_t* Value;
  } cases[] = {
      {u"#name", hkAnchor, u"name"},
      {u"@12", hkPageNumber, u"12"},
      {u"http://example.org/", hkURL, u"http://example.org/"},
  };
  for (const TCase& c : cases) {
    TfrxView view(nullptr);
    // A leading '#' makes an anchor and '@' a page number, the prefix dropped; anything else is a
    // plain address. The value moves into the hyperlink and URL reads back empty.
    view.SetURL(c.URL);
    EXPECT_EQ(view.Hyperlink()->Kind(), c.Kind);
    EXPECT_EQ(view.Hyperlink()->Value(), c.Value);
    EXPECT_EQ(view.URL(), u"");
  }
  TfrxView view(nullptr);
  view.Hyperlink()->SetValue(u"kept");
  // An empty URL leaves the hyperlink as it was.
  view.SetURL(u"");
  EXPECT_EQ(view.Hyperlink()->Value(), u"kept");
}

TEST(View, FillKindsAndColours) {
  TfrxView view(nullptr);
  view.SetColor(clRed);
  view.SetFillType(ftBrush);  // the same kind keeps the settings
  EXPECT_EQ(view.Color(), clRed);
  // Glass has no brush colour of its own: Color reads clNone, later SetColor calls are ignored and
  // the brush style is clear.
  view.SetFillType(ftGlass);
  EXPECT_EQ(view.Color(), clNone);
  view.SetColor(clBlue);  // ignored by glass
  EXPECT_EQ(view.Color(), clNone);
  EXPECT_EQ(view.BrushStyle(), bsClear);
  view.SetFillType(ftBrush);  // another kind starts from its defaults
  EXPECT_EQ(view.Color(), clNone);
  TfrxGradientFill gradient;
  // Setting a fill object also changes FillType to match its class, and Color then reports the
  // gradient's value.
  view.SetFill(&gradient);
  EXPECT_EQ(view.FillType(), ftGradient);
  EXPECT_EQ(view.Color(), TColor(0x808080));
  // Not printable takes printing out of Visibility, leaving preview and export.
  view.SetPrintable(false);
  EXPECT_EQ(view.Visibility(), (TfrxVisibilityTypes{vsPreview, vsExport}));
}

TEST(View, DeviceRectangleAndBackground) {
  TPage page;
  page.Page->SetBounds(10, 20, 500, 500);
  TfrxView* view = page.Add(5, 5, 100, 50);
  view->Frame()->SetDropShadow(true);
  // Scale 2 with offsets 1, page position included: FX = (10 + 5) * 2 + 1 = 31 and FY = (20 + 5) *
  // 2 + 1 = 51.
  view->SetupDrawArea(nullptr, 2, 2, 1, 1);
  EXPECT_EQ(view->FX, 31);
  EXPECT_EQ(view->FY, 51);
  // The drop shadow takes 8 device pixels off the right and the bottom of the 200 by 100 size.
  EXPECT_EQ(view->FX1, 31 + 200 - 8);
  EXPECT_EQ(view->FY1, 51 + 100 - 8);

  struct TCase {
    Extended Width;
    TRect Expected;  // around the device rectangle (10, 10)-(50, 30)
  } cases[] = {{1, Rect(10, 10, 51, 31)}, {3, Rect(8, 8, 53, 33)}};
  for (const TCase& c : cases) {
    TfrxView plain(nullptr);
    plain.SetBounds(10, 10, 40, 20);
    plain.Frame()->SetTyp({ftLeft, ftRight, ftTop, ftBottom});
    plain.Frame()->SetWidth(c.Width);
    plain.SetupDrawArea(nullptr, 1, 1, 0, 0);
    EXPECT_EQ(plain.BackgroundRect(), c.Expected) << static_cast<double>(c.Width);
  }
}

TEST(View, DifferenceText) {
  TfrxView reference(nullptr), view(nullptr);
  // Views that differ in nothing give an empty text.
  EXPECT_EQ(view.Diff(&reference), u"");
  view.SetAlign(baRight);
  view.Frame()->SetTyp({ftTop});
  view.SetVisibility({vsPreview});
  view.SetTagStr(u"<x>");
  view.SetFillType(ftGlass);
  view.Hyperlink()->SetValue(u"v");
  // Each differing value comes with a leading space and is written as a number; TagStr's angle
  // brackets become numeric entities, and switching to glass adds every value of the glass fill.
  EXPECT_EQ(view.Diff(&reference),
            u" Align=\"2\" Frame.Typ=\"4\" Visibility=\"1\" TagStr=\"&#60;x&#62;\" FillType=\"2\""
            u" Fill.Color=\"8421504\" Fill.Blend=\"0.5\" Fill.Hatch=\"0\" Fill.Orientation=\"1\""
            u" Hyperlink.Value=\"v\"");
}

// Any expression not listed throws, so a bracket expanded by mistake shows up as an error.
Variant FakeCalc(const String& expression) {
  if (expression == u"1+1") return Variant(2);
  if (expression == u"2*2") return Variant(4);
  if (expression == u"name") return Variant(String(u"O'Brien"));
  if (expression == u"brackets") return Variant(String(u"[1+1]"));
  throw Exception(u"unknown " + expression);
}

TEST(View, BracketedExpressionsAreReplacedByTheirValues) {
  struct TCase {
    const char16_t* Text;
    const char16_t* Expanded;
  } cases[] = {
      {u"a[1+1]b[2*2]", u"a2b4"},
      {u"plain", u"plain"},
      {u"[brackets]!", u"[1+1]!"},  // values are not expanded again
      {u"[2*2]']'", u"4']'"},
      {u"", u""},
  };
  // Inside single quotes a ']' ends nothing, so "']'" is copied as it is; an empty text stays
  // empty.
  for (const TCase& c : cases) EXPECT_EQ(frxExpandBrackets(c.Text, FakeCalc), c.Expanded);
}

TEST(View, PrintingExpandsTagAndHyperlinkAndRestoresThem) {
  TfrxView view(nullptr);
  view.SetTagStr(u"t[1+1]");
  view.Hyperlink()->SetValue(u"[1+1];[2*2]");
  // BeforePrint keeps the values that AfterPrint restores; ExpandData replaces each bracketed
  // expression in the tag and in the hyperlink value.
  view.BeforePrint();
  view.ExpandData(FakeCalc, u"PascalScript");
  EXPECT_EQ(view.TagStr(), u"t2");
  EXPECT_EQ(view.Hyperlink()->Value(), u"2;4");
  view.AfterPrint();
  EXPECT_EQ(view.TagStr(), u"t[1+1]");
  EXPECT_EQ(view.Hyperlink()->Value(), u"[1+1];[2*2]");

  // With an expression set, the value is built from each ';'-separated expression in turn, joined
  // by ';'.
  view.Hyperlink()->SetExpression(u"name;1+1");
  view.ExpandData(FakeCalc, u"PascalScript");
  // PascalScript puts text in single quotes and doubles the apostrophe; numbers stay bare.
  EXPECT_EQ(view.Hyperlink()->Value(), u"'O''Brien';2");
  view.ExpandData(FakeCalc, u"JScript");
  // JScript puts text in double quotes and leaves the apostrophe alone.
  EXPECT_EQ(view.Hyperlink()->Value(), u"\"O'Brien\";2");
}

TEST(View, BindingToADataSetByObjectOrByName) {
  TfrxReport report(nullptr);
  auto* people = new TfrxUserDataSet(&report);
  people->SetUserName(u"People");
  auto* view = new TfrxView(&report);
  view->SetDataField(u"name");
  // A field name with no dataset is not a data field.
  EXPECT_FALSE(view->IsDataField());
  // The lookup ignores case, and the stored name takes the dataset's own spelling.
  view->SetDataSetName(u"people");
  EXPECT_EQ(view->DataSet(), people);
  EXPECT_EQ(view->DataSetName(), u"People");
  EXPECT_TRUE(view->IsDataField());

  // Clearing the dataset also clears its name.
  view->SetDataSet(nullptr);
  EXPECT_EQ(view->DataSetName(), u"");
  view->SetDataSet(people);
  delete people;  // the view lets go and keeps the name
  EXPECT_EQ(view->DataSet(), nullptr);
  EXPECT_EQ(view->DataSetName(), u"People");
  EXPECT_FALSE(view->IsDataField());
}

TEST(AlignChildren, LeftAndWidthFollowTheNeighboursOnTheLine) {
  TPage page;
  page.Page->SetBounds(0, 0, 300, 100);
  TfrxView* second = page.Add(50, 10, 30, 20, baLeft);
  TfrxView* first = page.Add(10, 10, 20, 20, baLeft);
  // second was added first, but the line is laid out by current Left: first, at 10, goes to 0 and
  // second follows at its width, 20.
  page.Page->AlignChildren();
  EXPECT_EQ(first->Left(), 0);
  EXPECT_EQ(second->Left(), 20);

  TPage gap;
  gap.Page->SetBounds(0, 0, 300, 100);
  TfrxView* left = gap.Add(40, 0, 20, 20, baLeft);
  TfrxView* middle = gap.Add(100, 0, 10, 20, baWidth);
  TfrxView* right = gap.Add(200, 0, 30, 20, baRight);
  // left goes to 0 and ends at 20, right to 300 - 30 = 270, and the width-aligned view fills 20 to
  // 270.
  gap.Page->AlignChildren();
  EXPECT_EQ(left->Left(), 0);
  EXPECT_EQ(right->Left(), 270);
  EXPECT_EQ(middle->Left(), 20);
  EXPECT_EQ(middle->Left() + middle->Width(), right->Left());
}

TEST(AlignChildren, ViewsThatOnlyTouchAreNotNeighbours) {
  TPage page;
  page.Page->SetBounds(0, 0, 300, 100);
  page.Add(0, 0, 40, 20.00005);
  TfrxView* below = page.Add(60, 20, 30, 20, baLeft);
  // The unaligned view's bottom at 20.00005 passes below's top of 20, yet an overlap that small
  // counts as touching, so below moves to 0 as if the line were empty.
  page.Page->AlignChildren();
  EXPECT_EQ(below->Left(), 0);
}

TEST(AlignChildren, CentreBottomAndClient) {
  TPage page;
  page.Page->SetBounds(0, 0, 300, 100);
  TfrxView* centre = page.Add(7, 5, 100, 20, baCenter);
  TfrxView* bottom = page.Add(7, 5, 100, 20, baBottom);
  TfrxView* client = page.Add(7, 5, 100, 20, baClient);
  page.Page->AlignChildren();
  // Centred: (300 - 100) / 2 = 100; bottom: 100 - 20 = 80; client takes the whole parent.
  EXPECT_EQ(centre->Left(), 100);
  EXPECT_EQ(bottom->Top(), 80);
  EXPECT_EQ(client->Left(), 0);
  EXPECT_EQ(client->Top(), 0);
  EXPECT_EQ(client->Width(), 300);
  EXPECT_EQ(client->Height(), 100);
}

TEST(AlignChildren, NegativeLeftsComeFirstByTheirDistanceFromZero) {
  TPage page;
  page.Page->SetBounds(0, 0, 300, 100);
  TfrxView* farther = page.Add(-10, 0, 5, 10, baRight);
  TfrxView* nearer = page.Add(-5, 0, 5, 10, baRight);
  TfrxView* positive = page.Add(20, 0, 5, 10, baRight);
  page.Page->AlignChildren();
  // Order nearer, farther, positive: each right-aligned view stops at the one after it.
  EXPECT_EQ(positive->Left(), 295);
  // 295 is 300 - 5; each view before it ends where the next begins: 295 - 5 = 290, then 290 - 5 =
  // 285.
  EXPECT_EQ(farther->Left(), 290);
  EXPECT_EQ(nearer->Left(), 285);
}

}  // namespace
