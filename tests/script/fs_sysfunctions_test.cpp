/*
 * Checks the standard functions that AddRTTI registers by calling their registered TfsMethodHelper
 * entries directly. Call assigns the given arguments, gives every remaining parameter its declared
 * default, resets the parent reference and value, and then reads Value, which runs the function.
 * Param reads a parameter back after a call to see what var parameters received, so it is only
 * valid after Call has set last. The fixture keeps US format settings in force, which fixes the
 * decimal and thousands separators and the month-first date order the expectations rely on.
 */
#include "script/fs_sysfunctions.h"

#include <gtest/gtest.h>

#include "base/datetime.h"
#include "base/formatsettings.h"
#include "script/fs_startup.h"
#include "test_util.h"

namespace {

struct StandardFunctions : ::testing::Test {
  void SetUp() override {
    StartScriptEngine();
    script.AddRTTI();
  }
  // Calls a standard function through its registered entry, as a compiled call does:
  // missing arguments take the declared defaults.
  Variant Call(const char16_t* name, std::initializer_list<Variant> args) {
    // Names that are not function entries fail the cast and are reported by name.
    auto f = dynamic_cast<TfsMethodHelper*>(script.Find(name));
    if (f == nullptr) throw Exception(u"no function " + String(name));
    int i = 0;
    for (const Variant& arg : args) f->Params(i++)->SetValue(arg);
    // Parameters past the given arguments take their default values.
    for (; i < f->Count(); ++i) f->Params(i)->SetValue(f->Params(i)->DefValue());
    f->SetParentRef(nullptr);
    f->SetParentValue(Null());
    last = f;
    // Reading Value runs the function with the parameters set above.
    return f->Value();
  }
  Variant Param(int index) const { return last->Params(index)->Value(); }

  // Declared before script, so the US settings are in place before the script is built and stay
  // for every call.
  TFormatSettingsScope us{UsFormatSettings()};
  TfsScript script{nullptr};
  TfsMethodHelper* last = nullptr;
};

}  // namespace

TEST_F(StandardFunctions, ResultsUnderUsSettings) {
  const String longText(300, u'q');
  // A 300-character OLE string checks that Format's %s takes such an argument whole.
  Variant oleText = VarAsType(Variant(longText), varOleStr);
  struct Case {
    const char16_t* name;
    std::initializer_list<Variant> args;
    Variant result;
    TVarType type;
  } cases[] = {
      {u"IntToStr", {-5}, u"-5", varUString},
      {u"FloatToStr", {2.5}, u"2.5", varUString},
      {u"BoolToStr", {true}, u"-1", varUString},
      {u"StrToBool", {u"True"}, true, varBoolean},
      {u"StrToInt", {u"12"}, 12, varInteger},
      {u"StrToFloat", {u"1.5"}, 1.5, varDouble},
      {u"Format", {u"%d|%s|%.2f", VarArrayOf({Variant(42), Variant(u"ab"), Variant(3.14159)})},
       u"42|ab|3.14", varUString},
      {u"Format", {u"%s", VarArrayOf({oleText})}, longText, varUString},
      {u"FormatFloat", {u"#,##0.00", 1234.5}, u"1,234.50", varUString},
      {u"FormatFloat", {u"0.00", 2}, u"2.00", varUString},
      {u"FormatDateTime", {u"yyyy-mm-dd", VarFromDateTime(EncodeDate(2024, 2, 29))}, u"2024-02-29",
       varUString},
      {u"DayOfWeek", {VarFromDateTime(EncodeDate(2024, 1, 1))}, 2, varInteger},
      {u"IsLeapYear", {1900}, false, varBoolean},
      {u"IsLeapYear", {2000}, true, varBoolean},
      {u"DaysInMonth", {2024, 2}, 29, varInteger},
      {u"DaysInMonth", {2023, 2}, 28, varInteger},
      {u"Length", {VarArrayCreate({0, 4}, varVariant)}, 5, varInteger},
      {u"Length", {12345}, 5, varInteger},
      {u"Copy", {u"abc", 2, 10}, u"bc", varUString},
      {u"Pos", {u"z", u"abc"}, 0, varInteger},
      {u"Trim", {u"\t a \r"}, u"a", varUString},
      {u"NameCase", {u"JEAN DUPONT"}, u"Jean Dupont", varUString},
      {u"CompareText", {u"abc", u"ABC"}, 0, varInteger},
      {u"Uppercase", {u"\u00E9t\u00E9"}, u"\u00C9T\u00C9", varUString},
      {u"Chr", {65}, u"A", varUString},
      {u"Ord", {u"a"}, 97, varInteger},
      {u"Round", {2.5}, 2, varInteger},
      {u"Round", {3.5}, 4, varInteger},
      {u"Round", {-2.5}, -2, varInteger},
      {u"Round", {3000000000.4}, std::int64_t{3000000000}, varInt64},
      {u"Trunc", {-2.7}, -2, varInteger},
      {u"Trunc", {-5000000000.9}, std::int64_t{-5000000000}, varInt64},
      {u"Int", {2.7}, 2.0, varDouble},
      {u"Frac", {2.75}, 0.75, varDouble},
      {u"Sqrt", {16}, 4.0, varDouble},
      {u"Abs", {-3}, 3.0, varDouble},
      {u"Round", {u"2.4"}, 2, varInteger},
      {u"ValidInt", {u"12a"}, false, varBoolean},
      {u"ValidFloat", {u"1.5"}, true, varBoolean},
      {u"ValidDate", {u"2/30/2024"}, false, varBoolean},
      {u"ValidDate", {u"2/29/2024"}, true, varBoolean},
      {u"VarType", {1.5}, 5, varInteger},
      {u"VarType", {Null()}, 1, varInteger},
      {u"VarType", {true}, 11, varInteger},
  };
  for (const Case& c : cases) {
    Variant result = Call(c.name, c.args);
    EXPECT_EQ(VarType(result), c.type) << StringToUtf8(c.name);
    // Variant equality compares the values, since VarToStr alone would hide a wrong type.
    EXPECT_TRUE(result == c.result) << StringToUtf8(c.name) << " gave " << StringToUtf8(VarToStr(result));
  }
  // Pi is printed to 15 significant digits.
  EXPECT_EQ(Call(u"FloatToStr", {Call(u"Pi", {})}).AsString(), u"3.14159265358979");
#ifdef _WIN32
  EXPECT_EQ(Call(u"ExtractFilePath", {u"C:\\dir\\file.txt"}).AsString(), u"C:\\dir\\");
#else
  EXPECT_EQ(Call(u"ExtractFilePath", {u"/dir/file.txt"}).AsString(), u"/dir/");
#endif
}

TEST_F(StandardFunctions, Errors) {
  struct Case {
    const char16_t* name;
    std::initializer_list<Variant> args;
    const char16_t* error;
  } cases[] = {
      {u"StrToInt", {u"12a"}, u"EConvertError: '12a' is not a valid integer value"},
      {u"EncodeDate", {2023, 2, 29}, u"EConvertError: Invalid argument to date encode"},
      {u"DaysInMonth", {2024, 13}, u"ERangeError: Range check error"},
      {u"Ord", {u""}, u"ERangeError: Range check error"},
      {u"Chr", {65536}, u"ERangeError: Range check error"},
      {u"Round", {1e30}, u"EInvalidOp: Invalid floating point operation"},
      {u"Trunc", {std::numeric_limits<double>::quiet_NaN()},
       u"EInvalidOp: Invalid floating point operation"},
      {u"RaiseException", {u"x"}, u"Exception: x"},
  };
  // ErrorOf gives the exception class name and message, joined by ": ".
  for (const Case& c : cases)
    EXPECT_EQ(ErrorOf([&] { Call(c.name, c.args); }), c.error) << StringToUtf8(c.name);
#ifndef _WIN32
  // Away from Windows, CreateOleObject always fails with this message.
  EXPECT_EQ(ErrorOf([&] { Call(u"CreateOleObject", {u"Excel.Application"}); }),
            u"Exception: Cannot create the automation object Excel.Application: there is no "
            u"automation on this platform");
#endif
}

TEST_F(StandardFunctions, VariableParameters) {
  // The three zeros are placeholders that DecodeDate overwrites with year, month and day.
  Call(u"DecodeDate", {VarFromDateTime(EncodeDate(2024, 3, 5)), 0, 0, 0});
  EXPECT_EQ(Param(1).AsInteger(), 2024);
  EXPECT_EQ(Param(2).AsInteger(), 3);
  EXPECT_EQ(Param(3).AsInteger(), 5);

  // Positions are 1-based: deleting 3 characters from position 2 of "abcdef" leaves "aef".
  Call(u"Delete", {u"abcdef", 2, 3});
  EXPECT_EQ(Param(0).AsString(), u"aef");
  Call(u"Insert", {u"XY", u"abc", 2});
  EXPECT_EQ(Param(1).AsString(), u"aXYbc");
  Call(u"SetLength", {u"abcdef", 3});
  EXPECT_EQ(Param(0).AsString(), u"abc");
  // Shrinking a 5-element array to length 2 leaves a high bound of 1.
  Call(u"SetLength", {VarArrayCreate({0, 4}, varVariant), 2});
  EXPECT_EQ(VarArrayHighBound(Param(0), 1), 1);

  Call(u"Inc", {5});
  EXPECT_EQ(Param(0).AsInteger(), 6);
  // The previous result is fed back, so 6 plus 3 gives 9, and Dec without a count then subtracts
  // 1.
  Call(u"Inc", {Param(0), 3});
  EXPECT_EQ(Param(0).AsInteger(), 9);
  Call(u"Dec", {Param(0)});
  EXPECT_EQ(Param(0).AsInteger(), 8);
}

TEST_F(StandardFunctions, RandomStaysInItsRange) {
  Call(u"Randomize", {});
  // Many draws check that every value falls in [0, 1).
  for (int i = 0; i < 10000; ++i) {
    double r = Call(u"Random", {}).AsDouble();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
  }
}

TEST_F(StandardFunctions, TypesConstantsAndHelpersLiveWithTheBindingModules) {
  struct Case {
    const char16_t* name;
    TfsVarType typ;
  } types[] = {{u"Byte", fvtInt},       {u"Int64", fvtInt64},      {u"TColor", fvtInt},
               {u"Boolean", fvtBool},   {u"TDateTime", fvtFloat},  {u"Char", fvtChar},
               {u"String", fvtString},  {u"Pointer", fvtVariant},  {u"Array", fvtArray},
               {u"Constructor", fvtConstructor}};
  for (const Case& c : types) {
    ASSERT_NE(dynamic_cast<TfsTypeVariable*>(script.Find(c.name)), nullptr) << StringToUtf8(c.name);
    EXPECT_EQ(script.Find(c.name)->Typ(), c.typ);
  }
  EXPECT_EQ(script.Find(u"varByRef")->Value().AsInteger(), 16384);
  EXPECT_TRUE(script.Find(u"nil")->Value() == 0);
  EXPECT_TRUE(VarIsNull(script.Find(u"Null")->Value()));
  EXPECT_EQ(script.Find(u"True")->Typ(), fvtBool);
  EXPECT_TRUE(script.Find(u"True")->Value() == true);
  EXPECT_NE(dynamic_cast<TfsStringHelper*>(script.Find(u"__StringHelper")), nullptr);
  EXPECT_NE(dynamic_cast<TfsArrayHelper*>(script.Find(u"__ArrayHelper")), nullptr);
  EXPECT_EQ(script.Find(u"ExceptionMessage")->Typ(), fvtString);
  auto format = dynamic_cast<TfsMethodHelper*>(script.Find(u"Format"));
  EXPECT_EQ(format->Category(), u"ctFormat");
  EXPECT_EQ(format->Description(), u"Format");

  // Clear keeps everything AddRTTI added; only ClearRTTI removes the functions, constants and
  // types, leaving the script empty.
  script.Clear();
  EXPECT_NE(script.Find(u"IntToStr"), nullptr);
  EXPECT_NE(script.Find(u"varByRef"), nullptr);
  script.ClearRTTI();
  EXPECT_EQ(script.Find(u"IntToStr"), nullptr);
  EXPECT_EQ(script.Find(u"True"), nullptr);
  EXPECT_EQ(script.Count(), 0);
}

#ifndef _WIN32
TEST_F(StandardFunctions, ShowMessageWritesTheTextOnTheHost) {
  ::testing::internal::CaptureStdout();
  // Without a dialog service the text goes to standard output as UTF-8, followed by a newline.
  Call(u"ShowMessage", {u"caf\u00E9"});
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "caf\xC3\xA9\n");
}
#endif
