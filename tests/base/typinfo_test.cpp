/*
 * Exercises the published-property type information and the helpers that read and write properties
 * by name. GetPropList and GetPropInfo return TPropInfo records for a class. The Get*Prop and
 * Set*Prop helpers use those records, following dotted paths into nested objects and calling the
 * classes' accessors. Counters on the fixtures, such as LeftChanges and Changes, show whether a
 * write went through a setter. The file also covers defaults and stored checks, CopyStoredValue,
 * enumeration and set text, error messages, and events bound to published methods by name.
 */
#include "base/typinfo.h"

#include <gtest/gtest.h>

#include "object_fixtures.h"
#include "test_util.h"

namespace {

// Names come back in GetPropList order, so comparing whole vectors also checks the order.
std::vector<String> PropNames(TClass c) {
  std::vector<String> names;
  for (const TPropInfo* p : GetPropList(c)) names.push_back(p->Name());
  return names;
}

// Republishes an inherited property with another default.
class TTestLeftAligned : public TTestControl {
  VELMORA_CLASS(TTestLeftAligned, TTestControl)

 public:
  // The constructor puts FAlign at taLeft, matching the default that Published declares for Align.
  explicit TTestLeftAligned(TComponent* owner) : TTestControl(owner) { FAlign = taLeft; }
  static void Published(TPublished<TTestLeftAligned>& p) {
    // Registering Align again on the subclass changes only its default. The test below shows the
    // property keeps its inherited place in the list.
    p.Property(u"Align", &TTestLeftAligned::FAlign).Default(taLeft);
  }
};

}  // namespace

// Properties appear base-class first, each class's own in the order it declares them.
TEST(PublishedProperties, InheritedFirstInDeclarationOrder) {
  std::vector<String> expected = {u"Name",    u"Tag",     u"Left",    u"Caption", u"Align",
                                  u"Visible", u"Font",    u"Accel",   u"Key",     u"Big",
                                  u"Ratio",   u"Weight",  u"Scale",   u"Amount",  u"Value",
                                  u"Buddy",   u"OnClick", u"OnClose", u"Count"};
  EXPECT_EQ(PropNames(TTestForm::StaticClass()), expected);
  EXPECT_EQ(PropNames(TTestLeftAligned::StaticClass()), expected);  // redeclared in place
  const TPropInfo* align = GetPropInfo(TTestLeftAligned::StaticClass(), u"Align");
  EXPECT_EQ(align->Default(), taLeft);
  EXPECT_EQ(GetPropInfo(TTestControl::StaticClass(), u"Align")->Default(), taNone);
  // Lookup ignores case, and both spellings return the same record.
  EXPECT_EQ(GetPropInfo(TTestControl::StaticClass(), u"caption"),
            GetPropInfo(TTestControl::StaticClass(), u"CAPTION"));
  // GetPropInfo returns nullptr for an unknown name, while the Get/Set helpers raise an error for
  // one.
  EXPECT_EQ(GetPropInfo(TTestControl::StaticClass(), u"Nowhere"), nullptr);
}

TEST(PublishedProperties, KindsAndTypeNames) {
  struct Case {
    const char16_t* name;
    TTypeKind kind;
    const char16_t* typeName;
  } cases[] = {
      {u"Tag", tkInt64, u"Int64"},  // pointer-sized
      {u"Left", tkInteger, u"Integer"},
      {u"Caption", tkString, u"string"},
      {u"Align", tkEnumeration, u"TTestAlign"},
      {u"Visible", tkEnumeration, u"Boolean"},
      {u"Font", tkClass, u"TTestFont"},
      {u"Accel", tkChar, u"AnsiChar"},
      {u"Key", tkWChar, u"Char"},
      {u"Big", tkInt64, u"Int64"},
      {u"Ratio", tkFloat, u"Double"},
      {u"Weight", tkFloat, u"Extended"},
      {u"Scale", tkFloat, u"Single"},
      {u"Amount", tkFloat, u"Currency"},
      {u"Value", tkVariant, u"Variant"},
      {u"Buddy", tkClass, u"TTestControl"},
      {u"OnClick", tkMethod, u"TNotifyEvent"},
      {u"OnClose", tkMethod, u"TTestCloseEvent"},
  };
  // Each property is looked up on TTestControl, which the Case table takes to publish all of these
  // names.
  for (const Case& c : cases) {
    const TPropInfo* p = GetPropInfo(TTestControl::StaticClass(), c.name);
    ASSERT_NE(p, nullptr) << StringToUtf8(c.name);
    EXPECT_EQ(p->Kind(), c.kind) << StringToUtf8(c.name);
    EXPECT_EQ(p->PropType()->Name(), c.typeName) << StringToUtf8(c.name);
  }
  // A set property's type reports tkSet, and its ElementType lists the enumeration names in
  // ordinal order.
  const TTypeInfo* style = GetPropInfo(TTestFont::StaticClass(), u"Style")->PropType();
  EXPECT_EQ(style->Kind(), tkSet);
  EXPECT_EQ(style->Name(), u"TTestFontStyles");
  EXPECT_EQ(style->ElementType()->EnumNames(),
            (std::vector<String>{u"tfsBold", u"tfsItalic", u"tfsUnderline"}));
  // Weight is a Double-sized field in type name only. Its float type is Extended, which is why the
  // long double 1.0L / 3 round-trips in the next test.
  EXPECT_EQ(GetPropInfo(TTestControl::StaticClass(), u"Weight")->PropType()->FloatType(),
            ftExtended);
}

TEST(PublishedProperties, EveryKindGoesThroughTheClassAccessors) {
  TTestForm form(nullptr);
  TTestControl* c = new TTestControl(&form);
  SetOrdProp(c, u"Left", 12);
  EXPECT_EQ(c->Left(), 12);
  // A count of one shows SetOrdProp called the class's setter exactly once instead of writing the
  // field.
  EXPECT_EQ(c->LeftChanges, 1);
  SetStrProp(c, u"Caption", u"Livr\u00E9");
  SetOrdProp(c, u"Align", taClient);
  // Boolean is an enumeration, so 0 sets False through the ordinal setter.
  SetOrdProp(c, u"Visible", 0);
  SetOrdProp(c, u"Accel", 'K');
  SetOrdProp(c, u"Key", 0x0628);
  SetOrdProp(c, u"Big", std::int64_t{1} << 40);
  SetFloatProp(c, u"Ratio", 0.25);
  SetFloatProp(c, u"Weight", 1.0L / 3);
  SetFloatProp(c, u"Scale", 1.5);
  // Currency keeps four decimal places as a scaled integer: 12.3456 is stored as 123456.
  SetFloatProp(c, u"Amount", 12.3456);
  SetVariantProp(c, u"Value", u"text");
  SetObjectProp(c, u"Buddy", &form);
  EXPECT_EQ(c->FCaption, u"Livr\u00E9");
  EXPECT_EQ(c->FAlign, taClient);
  EXPECT_FALSE(c->FVisible);
  EXPECT_EQ(c->FAccel, 'K');
  EXPECT_EQ(c->FKey, u'\u0628');
  EXPECT_EQ(c->FBig, std::int64_t{1} << 40);
  EXPECT_EQ(c->FRatio, 0.25);
  EXPECT_EQ(c->FWeight, 1.0L / 3);
  EXPECT_EQ(c->FScale, 1.5f);
  EXPECT_EQ(c->FAmount.Scaled, 123456);
  // Reading back yields the exact long double 12.3456L, so no precision is lost between the scaled
  // field and the getter.
  EXPECT_EQ(GetFloatProp(c, u"Amount"), 12.3456L);
  EXPECT_EQ(GetVariantProp(c, u"Value"), Variant(u"text"));
  EXPECT_EQ(c->Buddy(), &form);

  EXPECT_EQ(GetStrProp(c, u"caption"), u"Livr\u00E9");
  EXPECT_EQ(GetOrdProp(c, u"Align"), taClient);
  EXPECT_EQ(GetOrdProp(c, u"Visible"), 0);
  EXPECT_EQ(GetOrdProp(c, u"Big"), std::int64_t{1} << 40);
  EXPECT_EQ(GetFloatProp(c, u"Weight"), 1.0L / 3);
  EXPECT_EQ(GetObjectProp(c, u"Buddy"), &form);
  EXPECT_EQ(GetObjectProp(c, u"Font"), c->Font());
  // Count has a getter and no setter, so it can be read although it cannot be written.
  EXPECT_EQ(GetOrdProp(c, u"Count"), 0);
  SetStrProp(c, u"Name", u"Edit1");  // the component's own setter checks the name
  EXPECT_EQ(c->Name(), u"Edit1");
}

// Each segment of a dotted path is matched without regard to case. Two writes into Font give
// Changes == 2, so both went through the font's setters.
TEST(PublishedProperties, DottedPathsReachNestedObjects) {
  TTestControl c(nullptr);
  SetStrProp(&c, u"Font.Name", u"Arial");
  SetOrdProp(&c, u"font.size", 12);
  EXPECT_EQ(c.Font()->Name(), u"Arial");
  EXPECT_EQ(c.Font()->Size(), 12);
  EXPECT_EQ(c.Font()->Changes, 2);
  EXPECT_EQ(GetStrProp(&c, u"Font.Name"), u"Arial");
  TObject* holder = &c;
  // FindPropPath rewrites holder to the object that owns the last segment and returns that
  // segment's record.
  const TPropInfo* prop = FindPropPath(holder, u"Font.Style");
  EXPECT_EQ(holder, c.Font());
  EXPECT_EQ(prop->Name(), u"Style");

  TTestFont other;
  other.SetName(u"Courier");
  SetObjectProp(&c, u"Font", &other);  // the setter copies, it does not take the object
  EXPECT_EQ(c.Font()->Name(), u"Courier");
  EXPECT_NE(c.Font(), &other);
}

// HasDefault separates a declared default from none. Big has none, so it is always written.
// IsStored depends on the object: Caption is stored until its text is "(none)", and Name is never
// stored.
TEST(PublishedProperties, DefaultsAndStoredSpecifiers) {
  TTestControl c(nullptr);
  auto prop = [](const char16_t* name) { return GetPropInfo(TTestControl::StaticClass(), name); };
  EXPECT_TRUE(prop(u"Visible")->HasDefault());
  EXPECT_EQ(prop(u"Visible")->Default(), 1);
  EXPECT_FALSE(prop(u"Big")->HasDefault());
  EXPECT_FALSE(prop(u"Name")->IsStored(&c));
  EXPECT_TRUE(prop(u"Caption")->IsStored(&c));
  c.FCaption = u"(none)";
  EXPECT_FALSE(prop(u"Caption")->IsStored(&c));
  EXPECT_EQ(GetPropInfo(TTestFont::StaticClass(), u"Style")->Default(), 0);
  EXPECT_FALSE(prop(u"Count")->IsWritable());
  EXPECT_TRUE(prop(u"Left")->IsWritable());
}

// A copy between two objects of one class takes exactly the values a store would write.
TEST(PublishedProperties, CopyStoredValueTakesWhatAStoreWrites) {
  // copied says whether the target should end up equal to the source. zeroFloatIsDefault makes a
  // zero float count as a default.
  struct Case {
    const char* what;
    const char16_t* name;
    std::function<void(TTestControl&)> setSource;
    bool zeroFloatIsDefault;
    bool copied;
  } cases[] = {
      {"ordinal", u"Left", [](TTestControl& c) { c.SetLeft(12); }, false, true},
      {"ordinal at its default", u"Left", [](TTestControl&) {}, false, false},
      {"ordinal without a default", u"Big", [](TTestControl&) {}, false, true},
      {"enumeration without a name", u"Align",
       [](TTestControl& c) { c.FAlign = static_cast<TTestAlign>(5); }, false, false},
      {"string", u"Caption", [](TTestControl& c) { c.FCaption = u"Livr\u00E9"; }, false, true},
      {"empty string", u"Caption", [](TTestControl&) {}, false, false},
      {"zero float", u"Weight", [](TTestControl&) {}, false, true},
      {"zero float taken as default", u"Weight", [](TTestControl&) {}, true, false},
      {"currency", u"Amount", [](TTestControl& c) { c.FAmount.Scaled = 123456; }, true, true},
  };
  // The target starts from non-zero values unlike the source, so a copy shows up as equality. For
  // "ordinal at its default", Left is left at its default, nothing is copied, and the target keeps
  // 7. For "enumeration without a name", ordinal 5 has no name and is skipped. The currency case
  // is copied even with the flag set, because 12.3456 is not zero.
  for (const Case& k : cases) {
    TTestControl source(nullptr), target(nullptr);
    k.setSource(source);
    target.SetLeft(7);
    target.FBig = 7;
    target.FAlign = taClient;
    target.FCaption = u"kept";
    target.FWeight = 7;
    target.FAmount.Scaled = 7;
    target.LeftChanges = 0;
    const TPropInfo* prop = GetPropInfo(TTestControl::StaticClass(), k.name);
    prop->CopyStoredValue(&source, &target, k.zeroFloatIsDefault);
    bool same;
    if (prop->Kind() == tkString)
      same = GetStrProp(&target, k.name) == GetStrProp(&source, k.name);
    else if (prop->Kind() == tkFloat)
      same = GetFloatProp(&target, k.name) == GetFloatProp(&source, k.name);
    else
      same = GetOrdProp(&target, k.name) == GetOrdProp(&source, k.name);
    EXPECT_EQ(same, k.copied) << k.what;
  }
  TTestControl source(nullptr), target(nullptr);
  source.SetLeft(3);
  GetPropInfo(TTestControl::StaticClass(), u"Left")->CopyStoredValue(&source, &target, false);
  // CopyStoredValue writes through the setter, so the change counter moves once.
  EXPECT_EQ(target.LeftChanges, 1);  // through the class's setter
  const TPropInfo* count = GetPropInfo(TTestControl::StaticClass(), u"Count");
  // A read-only property raises EPropertyError from CopyStoredValue, just as it does from
  // SetOrdProp.
  EXPECT_EQ(MessageOf<EPropertyError>([&] { count->CopyStoredValue(&source, &target, false); }),
            u"Property Count is read-only");
}

// Enumeration names are matched without regard to case, and GetEnumProp returns the declared
// spelling. GetSetProp separates elements with bare commas and adds brackets only when its third
// argument is true. tfsItalic has ordinal 1, so the set holding only it is bit 1, which is 2.
TEST(PublishedProperties, EnumerationsAndSetsAsText) {
  TTestControl c(nullptr);
  SetEnumProp(&c, u"Align", u"TACLIENT");
  EXPECT_EQ(GetEnumProp(&c, u"Align"), u"taClient");
  SetEnumProp(&c, u"Visible", u"False");
  EXPECT_EQ(GetEnumProp(&c, u"Visible"), u"False");

  SetSetProp(&c, u"Font.Style", u"[tfsBold, tfsUnderline]");
  EXPECT_EQ(GetSetProp(&c, u"Font.Style"), u"tfsBold,tfsUnderline");
  EXPECT_EQ(GetSetProp(&c, u"Font.Style", true), u"[tfsBold,tfsUnderline]");
  SetSetProp(&c, u"Font.Style", u"tfsItalic");
  EXPECT_EQ(GetOrdProp(&c, u"Font.Style"), 2);
  SetSetProp(&c, u"Font.Style", u"[]");
  EXPECT_EQ(GetSetProp(&c, u"Font.Style", true), u"[]");

  const TTypeInfo* align = TypeInfoOf<TTestAlign>();
  // GetEnumName returns an empty string for an ordinal with no name, and GetEnumValue returns -1
  // for an unknown name.
  EXPECT_EQ(GetEnumName(align, 1), u"taLeft");
  EXPECT_EQ(GetEnumName(align, 3), u"");
  EXPECT_EQ(GetEnumValue(align, u"taleft"), 1);
  EXPECT_EQ(GetEnumValue(align, u"taRight"), -1);
}

// A missing property is named by its full dotted path, while an invalid value names only the last
// segment, such as Style. Set value 8 is bit 3, past the three elements, and 1e300 does not fit a
// Single.
TEST(PublishedProperties, ErrorsNameThePropertyOrElement) {
  TTestForm form(nullptr);
  TTestControl* c = new TTestControl(&form);
  struct Case {
    const char* what;
    std::function<void()> action;
    String message;
  } cases[] = {
      {"unknown", [&] { SetOrdProp(c, u"Width", 1); }, u"Property Width does not exist"},
      {"unknown nested", [&] { GetStrProp(c, u"Font.Colour"); },
       u"Property Font.Colour does not exist"},
      {"path through a non-object", [&] { GetStrProp(c, u"Left.X"); },
       u"Property Left.X does not exist"},
      {"wrong kind", [&] { GetStrProp(c, u"Left"); }, u"Invalid property type: Left"},
      {"read-only", [&] { SetOrdProp(c, u"Count", 3); }, u"Property Count is read-only"},
      {"enumeration out of range", [&] { SetOrdProp(c, u"Align", 3); },
       u"Invalid value for property Align"},
      {"set element out of range", [&] { SetOrdProp(c, u"Font.Style", 8); },
       u"Invalid value for property Style"},
      {"object of another class", [&] { SetObjectProp(c, u"Buddy", c->Font()); },
       u"Invalid value for property Buddy"},
      {"float out of range", [&] { SetFloatProp(c, u"Scale", 1e300); },
       u"Invalid value for property Scale"},
      {"unknown set element", [&] { SetSetProp(c, u"Font.Style", u"[tfsBold, tfsBlink]"); },
       u"Invalid property element: tfsBlink"},
      {"unknown enumeration name", [&] { SetEnumProp(c, u"Align", u"taTop"); },
       u"Invalid property element: taTop"},
      {"enumeration text on a set", [&] { GetEnumProp(c, u"Font.Style"); },
       u"Property Style is not of an enumerated type"},
      {"bad name through the setter", [&] { SetStrProp(c, u"Name", u"1st"); },
       u"'1st' is not a valid component name"},
  };
  for (const Case& k : cases) {
    String message = MessageOf<Exception>(k.action);
    EXPECT_EQ(message, k.message) << k.what;
  }
  // The refused writes above, Align = 3 and Buddy = the font, left the fields at their earlier
  // values.
  EXPECT_EQ(c->FAlign, taNone);  // refused values change nothing
  EXPECT_EQ(c->Buddy(), nullptr);
}

TEST(Events, HoldABoundHandlerAndCallIt) {
  TTestForm form(nullptr);
  TTestControl* button = new TTestControl(&form);
  // Calling an event that holds no handler does nothing.
  button->FOnClick(button);  // empty: nothing happens
  button->FOnClick = TNotifyEvent(&form, &TTestForm::ButtonClick);
  button->FOnClick(button);
  EXPECT_EQ(form.Clicks, std::vector<TObject*>{button});

  button->FOnClose = TTestCloseEvent(&form, &TTestForm::FormClose);
  form.AllowClose = false;
  bool canClose = true;
  button->FOnClose(button, canClose);
  EXPECT_FALSE(canClose);
  TTestForm otherForm(nullptr);
  EXPECT_EQ(button->FOnClick, TNotifyEvent(&form, &TTestForm::ButtonClick));
  // Two events are equal only when they hold the same object and the same method.
  EXPECT_FALSE(button->FOnClick == TNotifyEvent(&otherForm, &TTestForm::ButtonClick));
}

TEST(Events, PublishedMethodsBindByName) {
  TTestForm form(nullptr);
  TTestControl* button = new TTestControl(&form);
  // FindMethod matches the published method name without regard to case, and the resulting TMethod
  // tests true when it is bound.
  TMethod click = FindMethod(&form, u"buttonclick");
  ASSERT_TRUE(click);
  SetMethodProp(button, u"OnClick", click);
  button->FOnClick(button);
  EXPECT_EQ(form.Clicks.size(), 1u);
  // MethodName maps a code address back to its published name.
  EXPECT_EQ(form.ClassType()->MethodName(GetMethodProp(button, u"OnClick").Code), u"ButtonClick");
  EXPECT_EQ(form.ClassType()->FindMethod(u"FormClose")->Name, u"FormClose");

  EXPECT_FALSE(FindMethod(&form, u"Nowhere"));
  // The method found for ButtonClick is refused for OnClose, whose event type is TTestCloseEvent.
  EXPECT_EQ(MessageOf<EPropertyError>([&] { SetMethodProp(button, u"OnClose", click); }),
            u"Invalid value for property OnClose");
  SetMethodProp(button, u"OnClick", TMethod());
  EXPECT_FALSE(button->FOnClick);
  // TTestControl does not publish ButtonClick, so looking up its code on that class yields an
  // empty name.
  EXPECT_EQ(TTestControl::StaticClass()->MethodName(click.Code), u"");
}
