/*
 * Exercises the script tool functions: the language registry, the replaceable message variables,
 * literal parsing, method declaration parsing, type and class compatibility, conversion between
 * variant arrays and open-array arguments, and source positions. The fixture starts the engine and
 * gives an ownerless script four base types. ParseMethodSyntax and IsTypeCompatible are handed
 * that script, so the script must hold those types before they run.
 */
#include "script/fs_tools.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/formatsettings.h"
#include "script/fs_languages.h"
#include "script/fs_messages.h"
#include "script/fs_script.h"
#include "script/fs_startup.h"
#include "test_util.h"

namespace {

// Each test gets a fresh script, so types, classes and constants added by one test do not reach
// another.
struct ScriptTools : ::testing::Test {
  void SetUp() override {
    StartScriptEngine();
    // Maps the type names used in declaration texts to their kinds; for example, "String" in a
    // declaration resolves to fvtString through this table.
    for (auto [name, typ] : {std::pair{u"Integer", fvtInt}, {u"String", fvtString},
                             {u"Extended", fvtFloat}, {u"Boolean", fvtBool}})
      script.AddType(name, typ);
  }
  TfsScript script{nullptr};
};

}  // namespace

TEST_F(ScriptTools, LanguagesByNameIgnoringCase) {
  // A language of the test's own: replacing a real grammar would break the compiler tests after it.
  RegisterScriptLanguage(u"TestScript", u"<grammar one/>");
  // Registering the same name in another case replaces the grammar instead of adding a language:
  // the count stays, and a lookup in lower case finds the second grammar.
  size_t before = GetScriptLanguages().size();
  RegisterScriptLanguage(u"TESTSCRIPT", u"<grammar two/>");
  EXPECT_EQ(GetScriptLanguages().size(), before);
  EXPECT_EQ(GetScriptLanguageGrammar(u"testscript"), u"<grammar two/>");
  // An unknown name raises; the expected text has "Exception: " before the message, with the name
  // put in for %s.
  EXPECT_EQ(ErrorOf([] { GetScriptLanguageGrammar(u"Cobol"); }),
            u"Exception: Language 'Cobol' not found");
}

TEST_F(ScriptTools, MessagesAreReplaceableVariables) {
  auto messages = ScriptMessages();
  // Each entry pairs a key with a pointer to the live message variable, so the entry reflects any
  // reassignment; index 8 is SStringError.
  ASSERT_EQ(messages.size(), 17u);
  EXPECT_EQ(String(messages[8].Key), u"SStringError");
  EXPECT_EQ(*messages[8].Text, u"Strings doesn't have properties or methods");
  EXPECT_EQ(SEventError, u"Event handler must be a procedure");
  // Assigning the variable changes what later raises carry. ResetScriptMessages must run before
  // the test ends so that other tests see the English defaults.
  SLangNotFound = u"Langage '%s' introuvable";
  EXPECT_EQ(MessageOf([] { GetScriptLanguageGrammar(u"Cobol"); }), u"Langage 'Cobol' introuvable");
  ResetScriptMessages();
  EXPECT_EQ(SLangNotFound, u"Language '%s' not found");
}

TEST_F(ScriptTools, LiteralValues) {
  // The outer quotes are stripped, but a doubled quote inside stays doubled. 2147483647 still fits
  // varInteger, while one more becomes varInt64. "$FF" is read as hexadecimal 255.
  struct Case {
    const char16_t* text;
    TVarType type;
    Variant value;
  } cases[] = {
      {u"'a''b'", varUString, u"a''b"},
      {u"''", varUString, u""},
      {u"2147483647", varInteger, 2147483647},
      {u"2147483648", varInt64, std::int64_t{2147483648}},
      {u"$FF", varInteger, 255},
      {u"1.5", varDouble, 1.5},
      {u"1e3", varDouble, 1000.0},
  };
  for (const Case& c : cases) {
    Variant v = ParseLiteralValue(c.text);
    EXPECT_EQ(VarType(v), c.type) << StringToUtf8(c.text);
    EXPECT_TRUE(v == c.value) << StringToUtf8(c.text);
  }
  // Empty text yields Null rather than raising.
  EXPECT_TRUE(VarIsNull(ParseLiteralValue(u"")));
  // With comma as the decimal separator in force while `scope` lives, "1.5" still parses with a
  // point, so parsing does not follow the current settings; a second point raises EConvertError.
  TFormatSettings comma = UsFormatSettings();
  comma.DecimalSeparator = u',';
  comma.ThousandSeparator = u'.';
  TFormatSettingsScope scope(comma);
  EXPECT_EQ(ParseLiteralValue(u"1.5").AsDouble(), 1.5);
  EXPECT_THROW(ParseLiteralValue(u"1.5.5"), EConvertError);
}

TEST_F(ScriptTools, MethodDeclarations) {
  // In "A, B: Integer = 0" both names share the type, but only B gets the default: A stays
  // required with a Null default, so one parameter is required.
  std::unique_ptr<TfsCustomVariable> f(
      ParseMethodSyntax(u"function F(A, B: Integer = 0): String", &script));
  EXPECT_EQ(f->Name(), u"F");
  EXPECT_EQ(f->TypeName(), u"String");
  EXPECT_EQ(f->Typ(), fvtString);
  ASSERT_EQ(f->Count(), 2);
  EXPECT_EQ(f->Params(0)->Name(), u"A");
  EXPECT_FALSE(f->Params(0)->IsOptional());
  EXPECT_TRUE(VarIsNull(f->Params(0)->DefValue()));
  EXPECT_TRUE(f->Params(1)->IsOptional());
  EXPECT_TRUE(f->Params(1)->DefValue() == 0);
  EXPECT_EQ(f->Params(1)->Typ(), fvtInt);
  EXPECT_EQ(f->GetNumberOfRequiredParams(), 1);

  // A registered constant is accepted as a default value and resolves to its value, 64. The
  // trailing semicolon is accepted, "var" marks a var parameter and "const" does not.
  script.AddConst(u"DefaultWidth", u"Integer", 64);
  std::unique_ptr<TfsCustomVariable> p(ParseMethodSyntax(
      u"macrofunction P(var X: Integer; const S: String = 'a'; W: Integer = DefaultWidth; "
      u"N: Extended = -1.5): Boolean;",
      &script));
  EXPECT_EQ(p->Name(), u"P");
  EXPECT_TRUE(p->IsMacro());
  EXPECT_EQ(p->TypeName(), u"Boolean");
  ASSERT_EQ(p->Count(), 4);
  EXPECT_TRUE(p->Params(0)->IsVarParam());
  EXPECT_FALSE(p->Params(1)->IsVarParam());
  EXPECT_TRUE(p->Params(1)->DefValue() == u"a");
  EXPECT_TRUE(p->Params(2)->DefValue() == 64);
  EXPECT_TRUE(p->Params(3)->DefValue() == -1.5);

  // A procedure has an empty type name. "array of const" is reduced to the type name "array", and
  // the untyped "Dangling" is not kept as a parameter, leaving one.
  std::unique_ptr<TfsCustomVariable> proc(
      ParseMethodSyntax(u"procedure Show(Args: array of const; Dangling)", &script));
  EXPECT_EQ(proc->TypeName(), u"");
  ASSERT_EQ(proc->Count(), 1);
  EXPECT_EQ(proc->Params(0)->TypeName(), u"array");
}

TEST_F(ScriptTools, TypeCompatibility) {
  // Rows and columns follow `all`. For example, the Int row "10100001101" accepts sources Int,
  // Float, Variant, Enum and Int64. Int accepting a Float source here differs from
  // IsVariableAssignable below, which refuses it.
  const TfsVarType all[] = {fvtInt,     fvtBool,  fvtFloat, fvtChar,        fvtString, fvtClass,
                            fvtArray,   fvtVariant, fvtEnum, fvtConstructor, fvtInt64};
  // Rows are targets, columns sources, in the order of `all`.
  const char* matrix[] = {
      "10100001101",  // Int
      "01000001000",  // Bool
      "10100001000",  // Float
      "00011001000",  // Char
      "00011001000",  // String
      "00000101000",  // Class (same class)
      "00000011000",  // Array
      "11111111111",  // Variant
      "10000001101",  // Enum (same type name)
      "00000000000",  // Constructor
      "10100001101",  // Int64
  };
  // Registers TfsScript under TComponent so that the Class row, comparing a class with itself,
  // finds a registered class.
  script.AddClass(TfsScript::StaticClass(), u"TComponent");
  for (int t = 0; t < 11; ++t)
    for (int s = 0; s < 11; ++s)
      EXPECT_EQ(IsTypeCompatible({all[t], u"TfsScript"}, {all[s], u"TfsScript"}, &script),
                matrix[t][s] == '1')
          << "target " << t << " source " << s;
  // Enums match by type name, ignoring case.
  EXPECT_FALSE(IsTypeCompatible({fvtEnum, u"TColors"}, {fvtEnum, u"TShapes"}, &script));
  EXPECT_TRUE(IsTypeCompatible({fvtEnum, u"TColors"}, {fvtEnum, u"tcolors"}, &script));

  // ClassAssignable(target, source) accepts a registered descendant for its ancestor, but not the
  // reverse, and not an unregistered name.
  script.AddClass(TComponent::StaticClass(), u"TPersistent");
  EXPECT_TRUE(ClassAssignable(u"TComponent", u"TfsScript", &script));
  EXPECT_FALSE(ClassAssignable(u"TfsScript", u"TComponent", &script));
  EXPECT_FALSE(ClassAssignable(u"TComponent", u"TUnknown", &script));

  TfsVariable i(u"i", fvtInt, u""), f(u"f", fvtFloat, u""), big(u"big", fvtInt64, u"");
  EXPECT_FALSE(IsVariableAssignable(&i, &f, &script));
  EXPECT_FALSE(IsVariableAssignable(&f, &big, &script));
  EXPECT_TRUE(IsVariableAssignable(&f, &i, &script));
}

TEST_F(ScriptTools, OpenArguments) {
  // A 300-character string must come through whole, as must an Int64 and an OleStr that replaces
  // the Null at index 5.
  const String longText(300, u'x');
  Variant values = VarArrayOf({Variant(7), Variant(2.5), Variant(longText), Variant(true),
                               Variant(std::int64_t{1} << 40), Null()});
  VarArrayPut(values, VarAsType(Variant(u"ole"), varOleStr), {5});
  TVarRecArray args = VariantArrayToConstArgs(values);
  ASSERT_EQ(args.Count(), 6);
  EXPECT_EQ(Format(u"%d|%.1f|%s", args.Args().subspan(0, 3)), u"7|2.5|" + longText);
  // 1 << 40 = 1099511627776, which is beyond 32 bits, so it only formats right as vtInt64.
  EXPECT_EQ(Format(u"%d", args.Args().subspan(4, 1)), u"1099511627776");
  EXPECT_EQ(Format(u"%s", args.Args().subspan(5, 1)), u"ole");
  EXPECT_EQ(args[1].Kind(), TVarRec::vtExtended);
  EXPECT_EQ(args[3].Kind(), TVarRec::vtBoolean);
  EXPECT_EQ(args[4].Kind(), TVarRec::vtInt64);
  // Freeing leaves the array empty.
  FreeConstArgs(args);
  EXPECT_EQ(args.Count(), 0);

  TfsScript object(nullptr);
  struct Case {
    TVarRec arg;
    TVarType type;
    Variant value;
  } cases[] = {
      {TVarRec(5), varInteger, 5},
      {TVarRec(std::int64_t{1} << 40), varInt64, std::int64_t{1} << 40},
      {TVarRec(2.5), varDouble, 2.5},
      {TVarRec(u"s"), varUString, u"s"},
      {TVarRec(u'c'), varUString, u"c"},
      {TVarRec(true), varBoolean, true},
      {TVarRec(static_cast<const void*>(&object)), varObject, VarFromObject(&object)},
  };
  for (const Case& c : cases) {
    Variant v = ConstArgToVariant(c.arg);
    EXPECT_EQ(VarType(v), c.type);
    EXPECT_TRUE(v == c.value);
  }
}

TEST_F(ScriptTools, SourcePositions) {
  // "line:column" comes back as TPoint{column, line}. Empty text gives the origin, while a missing
  // colon or a non-numeric part raises EConvertError.
  EXPECT_EQ(ParseSourcePos(u"12:7"), (TPoint{7, 12}));
  EXPECT_EQ(ParseSourcePos(u""), (TPoint{0, 0}));
  EXPECT_THROW(ParseSourcePos(u"12"), EConvertError);
  EXPECT_THROW(ParseSourcePos(u"12:x"), EConvertError);
}
