/*
 * Tests reading and writing published properties by name through GetPropValue and SetPropValue on
 * a test control. It covers which variant type each property kind yields, enumerations and sets
 * given as names or numbers, conversions on write, object properties carried as pointers, and the
 * exact message of each refused write. Each test gets a fresh form with one control on it, and a
 * dotted path such as "Font.Name" reaches into the control's font.
 */
#include "base/propvalues.h"

#include <gtest/gtest.h>

#include "object_fixtures.h"
#include "test_util.h"

namespace {

// Members initialise in declaration order, so the form exists before the control is created with
// it as owner.
struct PropValues : ::testing::Test {
  TTestForm form{nullptr};
  TTestControl* control = new TTestControl(&form);
};

}  // namespace

TEST_F(PropValues, EachKindReadsAsItsVariant) {
  control->SetLeft(-7);
  control->FCaption = u"OK";
  control->FAlign = taClient;
  // The byte 0xE9 reads back as the one-character text U+00E9, not as a negative code.
  control->FAccel = static_cast<char>(0xE9);
  control->FKey = u'\u0634';
  control->FBig = std::int64_t{1} << 40;
  control->FRatio = 2.5;
  control->FAmount = Currency{12345};
  control->FValue = u"v";
  control->Font()->SetName(u"Arial");
  // Each case pairs a path with the variant type and value a read must give; Visible and Count are
  // left at their initial values.
  struct Case {
    const char16_t* path;
    TVarType type;
    Variant value;
  } cases[] = {
      {u"Left", varInteger, -7},
      {u"Caption", varUString, u"OK"},
      {u"Align", varInteger, 2},
      {u"Visible", varBoolean, true},
      {u"Accel", varUString, u"\u00E9"},
      {u"Key", varUString, u"\u0634"},
      {u"Big", varInt64, std::int64_t{1} << 40},
      {u"Ratio", varDouble, 2.5},
      {u"Amount", varDouble, 1.2345},
      {u"Value", varUString, u"v"},
      {u"Font.Name", varUString, u"Arial"},
      {u"Count", varInteger, 0},
  };
  // The Amount case shows the scaling: the currency built from 12345 reads back as the double
  // 1.2345, a ten-thousandth of it.
  for (const Case& c : cases) {
    Variant v = GetPropValue(control, c.path);
    EXPECT_EQ(v.VType(), c.type) << StringToUtf8(c.path);
    EXPECT_TRUE(v == c.value) << StringToUtf8(c.path) << " gave " << StringToUtf8(VarToStr(v));
  }
  // An event property has no variant form and reads as Null.
  EXPECT_TRUE(VarIsNull(GetPropValue(control, u"OnClick")));
}

// Passing true as the third argument returns enumerations and sets by name; without it a set reads
// as its integer, 5 for these two elements.
TEST_F(PropValues, EnumerationsAndSetsByNameWhenAsked) {
  control->FAlign = taLeft;
  control->Font()->SetName(u"x");
  SetPropValue(control, u"Font.Style", u"tfsBold,tfsUnderline");
  EXPECT_EQ(GetPropValue(control, u"Align", true).AsString(), u"taLeft");
  EXPECT_EQ(GetPropValue(control, u"Font.Style", true).AsString(), u"tfsBold,tfsUnderline");
  EXPECT_EQ(GetPropValue(control, u"Font.Style").AsInteger(), 5);

  // Names match without regard to case, so "TACLIENT" selects taClient.
  SetPropValue(control, u"Align", u"TACLIENT");
  EXPECT_EQ(control->FAlign, taClient);
  // An integer is taken as the ordinal: 1 is taLeft, and 3 lies outside the enumeration and is
  // refused below.
  SetPropValue(control, u"Align", 1);
  EXPECT_EQ(control->FAlign, taLeft);
  EXPECT_EQ(ErrorOf([&] { SetPropValue(control, u"Align", u"taNowhere"); }),
            u"EPropertyError: Invalid property element: taNowhere");
  EXPECT_EQ(ErrorOf([&] { SetPropValue(control, u"Align", 3); }),
            u"EPropertyError: Invalid value for property Align");
}

TEST_F(PropValues, WritesConvertByTheVariantRules) {
  SetPropValue(control, u"Left", u"12");
  SetPropValue(control, u"Caption", 3.5);
  SetPropValue(control, u"Visible", u"False");
  SetPropValue(control, u"Accel", u"xyz");
  SetPropValue(control, u"Key", u"\u0634");
  SetPropValue(control, u"Big", u"1099511627776");
  SetPropValue(control, u"Ratio", u"0.25");
  // A variant-typed property keeps the integer as it is rather than converting it to text.
  SetPropValue(control, u"Value", 7);
  SetPropValue(control, u"Font.Size", 11.0);
  EXPECT_EQ(control->Left(), 12);
  EXPECT_EQ(control->FCaption, u"3.5");
  EXPECT_FALSE(control->FVisible);
  EXPECT_EQ(control->FAccel, 'x');
  EXPECT_EQ(control->FKey, u'\u0634');
  EXPECT_EQ(control->FBig, std::int64_t{1} << 40);
  EXPECT_EQ(control->FRatio, 0.25);
  EXPECT_EQ(control->FValue.VType(), varInteger);
  EXPECT_EQ(control->Font()->Size(), 11);

  // Null written to a string property leaves it empty.
  SetPropValue(control, u"Caption", Null());
  EXPECT_EQ(control->FCaption, u"");
}

TEST_F(PropValues, ObjectsTravelAsWholePointers) {
  TTestControl* buddy = new TTestControl(&form);
  SetPropValue(control, u"Buddy", VarFromObject(buddy));
  EXPECT_EQ(control->Buddy(), buddy);
  Variant read = GetPropValue(control, u"Buddy");
  EXPECT_EQ(read.VType(), varObject);
  EXPECT_EQ(VarToObject(read), buddy);
  // A number stands for the address it holds: 64-bit addresses must not be cut to 32 bits.
  EXPECT_EQ(read.AsInt64(), static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(buddy)));

  // The integer 0 clears the pointer.
  SetPropValue(control, u"Buddy", 0);
  EXPECT_EQ(control->Buddy(), nullptr);
  EXPECT_EQ(VarToObject(GetPropValue(control, u"Buddy")), nullptr);
  // Any other integer cannot become an object and fails in the conversion, before the property is
  // reached.
  EXPECT_THROW(SetPropValue(control, u"Buddy", 12345), EVariantTypeCastError);
  // An object of the wrong class for the property is refused with a property error instead.
  EXPECT_EQ(ErrorOf([&] { SetPropValue(control, u"Buddy", VarFromObject(control->Font())); }),
            u"EPropertyError: Invalid value for property Buddy");
}

// Each case holds a path, the value to write and the full message of the exception the write must
// raise.
TEST_F(PropValues, Refusals) {
  struct Case {
    const char16_t* path;
    Variant value;
    const char16_t* error;
  } cases[] = {
      {u"Nothing", 1, u"EPropertyError: Property Nothing does not exist"},
      {u"Font.Nothing", 1, u"EPropertyError: Property Font.Nothing does not exist"},
      {u"Count", 1, u"EPropertyError: Property Count is read-only"},
      {u"Key", u"", u"EPropertyError: Property Key needs a character, not an empty text"},
      {u"OnClick", 1, u"EPropertyError: Property OnClick cannot be given a value"},
      {u"Left", u"12a", u"EVariantTypeCastError: Could not convert variant of type (UnicodeString) into type (Int64)"},
  };
  // For Left, "12a" fails in the variant conversion to Int64, so the error comes from the
  // conversion rather than the property layer.
  for (const Case& c : cases)
    EXPECT_EQ(ErrorOf([&] { SetPropValue(control, c.path, c.value); }), c.error)
        << StringToUtf8(c.path);
}
