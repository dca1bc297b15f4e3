// Fills, frames and hyperlinks: copies, what is stored, difference texts, derived colours and
// the values handed to report variables.
#include "report/frxFill.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

#include "base/typinfo.h"
#include "report/frxClass.h"
#include "report/frxFrame.h"
#include "report/frxHyperlink.h"

namespace {

// Looks up the property by name and asks whether it would be written out for this object.
bool Stored(const TObject* object, const char16_t* property) {
  return GetPropInfo(object, property)->IsStored(object);
}

// What a frame or a hyperlink appends to an empty difference text.
template <class T, class... Args>
String WrittenPartDiff(const T& part, const Args&... args) {
  String out;
  // WriteDiff appends to out rather than replacing it. The extra arguments (the reference and, for
  // a hyperlink, the prefix) are passed on unchanged.
  part.WriteDiff(out, args...);
  return out;
}

TEST(Fills, KindsAreMadeAndToldApart) {
  // A fill made for each kind is recognised as that kind again, and a null fill counts as a brush.
  for (TfrxFillType kind : {ftBrush, ftGradient, ftGlass})
    EXPECT_EQ(frxGetFillType(frxCreateFill(kind).get()), kind);
  EXPECT_EQ(frxGetFillType(nullptr), ftBrush);
  TfrxBrushFill brush;
  TfrxGlassFill glass;
  glass.SetColor(clRed);
  glass.Assign(&brush);  // another kind: nothing changes
  EXPECT_EQ(glass.Color(), clRed);
}

// Against a fill of the same kind, the difference lists only the changed properties, each under
// the given prefix. Against another kind, it lists all of its own kind's properties, whatever
// their values.
TEST(Fills, DifferencesNameWhatDiffersOrEverythingForAnotherKind) {
  TfrxBrushFill brush, plain;
  brush.SetForeColor(clRed);
  EXPECT_EQ(brush.Diff(&plain, u"Fill"), u" Fill.ForeColor=\"255\"");
  TfrxGradientFill gradient;
  EXPECT_EQ(brush.Diff(&gradient, u"Fill"),
            u" Fill.BackColor=\"536870911\" Fill.ForeColor=\"255\" Fill.Style=\"0\"");
  TfrxGlassFill glass, otherGlass;
  glass.SetBlend(0.25);
  glass.SetHatch(true);
  EXPECT_EQ(glass.Diff(&otherGlass, u"Fill"), u" Fill.Blend=\"0.25\" Fill.Hatch=\"1\"");
  gradient.SetGradientStyle(gsVertCenter);
  EXPECT_EQ(gradient.Diff(&glass, u"Fill"),
            u" Fill.StartColor=\"16777215\" Fill.EndColor=\"0\" Fill.GradientStyle=\"4\"");
}

TEST(Fills, SameAsHoldsExactlyWhereTheDifferenceIsEmpty) {
  TfrxBrushFill brush, plain;
  TfrxGradientFill gradient, otherGradient;
  TfrxGlassFill glass, otherGlass;
  // Compares every ordered pair of the six fills, same pairs and mixed kinds included. Each of
  // three fills has a setting its twin lacks.
  const TfrxCustomFill* fills[] = {&brush, &plain, &gradient, &otherGradient, &glass, &otherGlass};
  brush.SetStyle(bsClear);
  otherGradient.SetEndColor(clRed);
  otherGlass.SetOrientation(foVertical);
  for (const TfrxCustomFill* a : fills)
    for (const TfrxCustomFill* b : fills)
      EXPECT_EQ(a->SameAs(*b), a->Diff(b, u"Fill").empty())
          << StringToUtf8(a->ClassName()) << " " << StringToUtf8(b->ClassName());
  // Assign between two glass fills copies every setting, so afterwards they compare as the same.
  otherGlass.Assign(&glass);
  EXPECT_TRUE(otherGlass.SameAs(glass));
}

TEST(Fills, DerivedColours) {
  TfrxGradientFill gradient;  // white to black: the middle is 128 grey
  EXPECT_EQ(gradient.GetColor(), TColor(0x808080));
  TfrxGlassFill glass;
  glass.SetColor(TColor(0x404040));
  glass.SetBlend(0.5);
  EXPECT_EQ(glass.BlendColor(), TColor(0xA0A0A0));  // 64 + R(191 / 2) = 160, halves to even
  glass.SetColor(clBlack);
  glass.SetBlend(0);
  EXPECT_EQ(glass.HatchColor(), clBlack);  // no component borrows from the next
  glass.SetColor(TColor(0x0A0305));
  EXPECT_EQ(glass.HatchColor(), TColor(0x040000));
}

// The frame's width and colour are written into all four lines. A line that follows the frame is
// not stored itself, and only the changed left line is stored.
TEST(Frames, TheFrameWritesItsSettingsIntoItsLines) {
  TfrxFrame frame;
  frame.SetWidth(2);
  for (TfrxFrameLine* line : {frame.LeftLine(), frame.TopLine(), frame.RightLine(), frame.BottomLine()}) {
    EXPECT_EQ(line->Width(), 2);
    EXPECT_FALSE(Stored(line, u"Width"));
  }
  frame.LeftLine()->SetWidth(4);
  EXPECT_TRUE(Stored(frame.LeftLine(), u"Width"));
  EXPECT_FALSE(Stored(frame.TopLine(), u"Width"));
  // The frame stores a width of 2, but keeps an unchanged Typ out of the stream.
  EXPECT_TRUE(Stored(&frame, u"Width"));
  EXPECT_FALSE(Stored(&frame, u"Typ"));
  frame.SetColor(clRed);
  EXPECT_EQ(frame.BottomLine()->Color(), clRed);

  TfrxFrame copy;
  // The copy takes the lines' own settings too, so it differs from the original in nothing.
  copy.Assign(&frame);
  EXPECT_EQ(copy.LeftLine()->Width(), 4);
  EXPECT_EQ(copy.TopLine()->Color(), clRed);
  EXPECT_EQ(WrittenPartDiff(copy, &frame), u"");
}

TEST(Frames, DifferencesOfTheFrameAndItsLines) {
  TfrxFrame reference;
  struct TCase {
    std::function<void(TfrxFrame&)> Change;
    const char16_t* Diff;
  } cases[] = {
      {[](TfrxFrame& f) { f.SetTyp({ftLeft, ftBottom}); }, u" Frame.Typ=\"9\""},
      {[](TfrxFrame& f) { f.SetWidth(2); }, u" Frame.Width=\"2\""},
      {[](TfrxFrame& f) {
         f.SetWidth(2);
         f.TopLine()->SetWidth(3);
       },
       u" Frame.Width=\"2\" Frame.TopLine.Width=\"3\""},
      {[](TfrxFrame& f) { f.RightLine()->SetStyle(fsDot); }, u" Frame.RightLine.Style=\"2\""},
      {[](TfrxFrame& f) {
         f.SetDropShadow(true);
         // The shadow width set to 4.00001 does not appear in the text; only DropShadow does.
         f.SetShadowWidth(4.00001);
       },
       u" Frame.DropShadow=\"1\""},
      {[](TfrxFrame& f) { f.SetColor(clNone); }, u" Frame.Color=\"536870911\""},
  };
  for (const TCase& c : cases) {
    TfrxFrame frame;
    c.Change(frame);
    EXPECT_EQ(WrittenPartDiff(frame, &reference), c.Diff);
  }
}

// Frames with every width set to `a`, and to `b`, are the same exactly when `a == b` is true.
void ExpectSameAsFollowsEquality(Extended a, Extended b) {
  volatile Extended left = a, right = b;  // compared by the processor, not folded
  TfrxFrame first, second;
  // Both the line widths and the shadow width take the value, so every width compares the same
  // pair.
  for (auto [frame, width] : {std::pair{&first, a}, std::pair{&second, b}}) {
    frame->SetWidth(width);
    frame->SetShadowWidth(width);
  }
  EXPECT_EQ(first.SameAs(second), left == right)
      << static_cast<double>(a) << " against " << static_cast<double>(b);
}

// Every pair is checked. A NaN is not the same as itself, and 0 is the same as −0, exactly as with
// ==.
TEST(Frames, SameAsIsExactEqualityNaNsIncluded) {
  using Limits = std::numeric_limits<Extended>;
  const Extended values[] = {1, 0, -0.0L, Limits::denorm_min(), Limits::infinity(),
                             Limits::quiet_NaN(), 1 + Limits::epsilon()};
  for (Extended a : values)
    for (Extended b : values) ExpectSameAsFollowsEquality(a, b);
  if constexpr (Limits::digits == 64) {
    // The x87 encodings of no ordinary value: a pseudo-denormal (still a number), and an
    // unnormal, a pseudo-infinity and a pseudo-NaN, which the unit refuses as operands.
    const struct {
      std::uint64_t Mantissa;
      std::uint16_t SignAndExponent;
    } encodings[] = {{0x8000000000000001u, 0},
                     {0x4000000000000000u, 0x3FFF},
                     {0, 0x7FFF},
                     {0x4000000000000001u, 0x7FFF}};
    for (const auto& e : encodings) {
      Extended value = 0;
      // Puts the 64-bit mantissa first and the sign-and-exponent word after it, as laid out in
      // memory. Each value is then compared with itself.
      std::memcpy(&value, &e.Mantissa, sizeof e.Mantissa);
      std::memcpy(reinterpret_cast<char*>(&value) + sizeof e.Mantissa, &e.SignAndExponent,
                  sizeof e.SignAndExponent);
      ExpectSameAsFollowsEquality(value, value);
    }
  }
}

// The expression is ignored both by the difference text and by SameAs.
TEST(Hyperlinks, DifferencesLeaveTheExpressionOut) {
  TfrxHyperlink a, b;
  a.SetExpression(u"[x]");
  EXPECT_EQ(WrittenPartDiff(a, &b, u"Hyperlink"), u"");
  EXPECT_TRUE(a.SameAs(b));
  // A text of the same length is compared too.
  a.SetTabCaption(u"ab");
  b.SetTabCaption(u"ac");
  EXPECT_FALSE(a.SameAs(b));
  b.SetTabCaption(u"ab");
  a.SetKind(hkAnchor);
  a.SetValue(u"a\"b");
  a.SetValuesSeparator(u",");
  // The quote in the value is written escaped inside the quoted attribute.
  EXPECT_EQ(WrittenPartDiff(a, &b, u"Hyperlink"),
            u" Hyperlink.Kind=\"1\" Hyperlink.Value=\"a&#34;b\" Hyperlink.ValuesSeparator=\",\"");
  EXPECT_FALSE(a.SameAs(b));
  TfrxHyperlink copy;
  copy.Assign(&a);
  EXPECT_TRUE(copy.SameAs(a));
  EXPECT_EQ(copy.Expression(), u"[x]");
  // The separator is stored only once it has been set.
  EXPECT_TRUE(Stored(&a, u"ValuesSeparator"));
  EXPECT_FALSE(Stored(&b, u"ValuesSeparator"));
}

TEST(Hyperlinks, ValuesForReportVariables) {
  using TValues = std::vector<std::pair<String, String>>;
  struct TCase {
    const char16_t* Names;
    const char16_t* Value;
    TValues Expected;
  } cases[] = {
      {u"a;b", u"v", {{u"a", u"v"}, {u"b", u"v"}}},
      {u"a;b", u"1;2", {{u"a", u"1"}, {u"b", u"2"}}},
      {u"a;b;c", u"1;2", {{u"a", u"1"}, {u"b", u"2"}, {u"c", u"2"}}},
      {u"a", u"1;2", {{u"a", u"1;2"}}},
      {u"", u"1", {}},
  };
  for (const TCase& c : cases) {
    TfrxHyperlink link;
    link.SetReportVariable(c.Names);
    link.SetValue(c.Value);
    EXPECT_EQ(link.VariableValues(), c.Expected) << StringToUtf8(c.Names);
  }
}

TEST(Hyperlinks, AssignVariablesSetsTheVariablesThatExist) {
  TfrxReport report(nullptr);
  report.Variables().Set(u"a", Variant(1));
  report.Variables().Set(u"b", Variant(2));
  TfrxHyperlink link;
  link.SetReportVariable(u"a;missing;b");
  link.SetValue(u"whole");
  // Only variables the report already has are set. The missing name is skipped and not created.
  link.AssignVariables(&report);
  EXPECT_EQ(VarToStr(report.Variables().Get(u"a")), u"whole");
  EXPECT_EQ(VarToStr(report.Variables().Get(u"b")), u"whole");
  EXPECT_EQ(report.Variables().IndexOf(u"missing"), -1);
}

}  // namespace
