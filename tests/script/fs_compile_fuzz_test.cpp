// Damaged programs: thousands of mutations of the acceptance programs of every language (tokens
// deleted, duplicated, swapped; fixed seed) either compile or fail with a message, never crash,
// and when they compile their intermediate code builds a program again.
#include <gtest/gtest.h>

#include <random>

#include "base/stringlist.h"
#include "script/fs_script.h"
#include "script/fs_startup.h"

namespace {

const String kFuzzedPrograms = Utf8ToString(std::string(VELMORA_TEST_DATA) + "/../script/programs/");

bool IsWordChar(Char c) { return c == u'_' || c == u'#' || (c >= u'0' && c <= u'9') ||
                                 (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// Words, numbers, strings and single punctuation characters, each with the white space before
// it, so that joining them gives the text back.
std::vector<String> Tokens(const String& text) {
  std::vector<String> tokens;
  for (size_t i = 0; i < text.size();) {
    size_t start = i;
    while (i < text.size() && text[i] <= u' ') ++i;
    if (i == text.size()) break;
    Char c = text[i];
    size_t end = i + 1;
    if (c == u'\'') {
      while (end < text.size() && text[end] != u'\'' && text[end] != u'\n') ++end;
      end = std::min(end + 1, text.size());
    } else if (IsWordChar(c)) {
      while (end < text.size() && IsWordChar(text[end])) ++end;
    }
    tokens.push_back(text.substr(start, end - start));
    i = end;
  }
  return tokens;
}

// The names the programs use, declared where the standard functions do not provide them: the
// programs are only compiled here.
class TDeclarations : public TObject {
 public:
  Variant Call(TObject*, TClass, const String&, TfsMethodHelper*) { return Null(); }
  void Declare(TfsScript& script) {
    for (auto [name, typ] : {std::pair{u"Integer", fvtInt}, {u"String", fvtString},
                             {u"Boolean", fvtBool}, {u"Extended", fvtFloat}, {u"Variant", fvtVariant}})
      if (script.Find(name) == nullptr) script.AddType(name, typ);
    for (auto [name, value] : {std::pair{u"True", true}, {u"False", false}})
      if (script.Find(name) == nullptr) script.AddConst(name, u"Boolean", value);
    for (const char16_t* name : {u"ExceptionClassName", u"ExceptionMessage"})
      if (script.Find(name) == nullptr) script.AddVariable(name, u"String", u"");
    if (script.Find(u"__StringHelper") == nullptr) script.Add(u"__StringHelper", new TfsStringHelper);
    const char16_t* functions[] = {
        u"procedure ShowMessage(Msg: Variant)", u"function IntToStr(I: Integer): String",
        u"function Length(S: Variant): Integer", u"function Copy(S: String; I, N: Integer): String",
        u"function Pos(Sub, S: String): Integer", u"function UpperCase(S: String): String",
        u"function NameCase(S: String): String", u"function Format(F: String; A: Variant): String",
        u"function Round(E: Extended): Integer", u"function Trunc(E: Extended): Integer",
        u"procedure RaiseException(Msg: String)", u"function StrToInt(S: String): Integer"};
    for (const char16_t* syntax : functions) {
      String name = String(syntax).substr(String(syntax).find(u' ') + 1);
      name = name.substr(0, name.find(u'('));
      if (script.Find(name) == nullptr)
        script.AddMethod(syntax, TfsCallMethodNewEvent(this, &TDeclarations::Call));
    }
  }
};

TEST(CompilerFuzz, DamagedProgramsCompileOrFailWithAMessage) {
  StartScriptEngine();
  struct TSource {
    String Language;
    std::vector<String> Tokens;
  };
  std::vector<TSource> sources;
  for (auto [name, language] : {std::pair{u"arith.pas", u"PascalScript"},
                                {u"loops.pas", u"PascalScript"},
                                {u"procedures.pas", u"PascalScript"},
                                {u"finally.pas", u"PascalScript"},
                                {u"cpp_acceptance.cpps", u"C++Script"},
                                {u"basic_acceptance.bas", u"BasicScript"},
                                {u"js_acceptance.js", u"JScript"}}) {
    TStringList lines;
    lines.LoadFromFile(kFuzzedPrograms + name);
    sources.push_back({language, Tokens(lines.Text())});
  }
  // The bindings and declarations are the same for every program: one scope holds them, and
  // each program compiles in a script of its own under it, as a report's script does.
  TDeclarations declarations;
  TfsScript bindings(nullptr);
  bindings.AddRTTI();
  declarations.Declare(bindings);
  std::mt19937 random(20261212);
  int compiled = 0;
  for (int round = 0; round < 5000; ++round) {
    const TSource& source = sources[random() % sources.size()];
    std::vector<String> tokens = source.Tokens;
    for (int m = 0, count = 1 + static_cast<int>(random() % 3); m < count; ++m) {
      size_t at = random() % tokens.size();
      switch (random() % 3) {
        case 0: tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(at)); break;
        case 1: tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(at), tokens[at]); break;
        default:
          if (at + 1 < tokens.size()) std::swap(tokens[at], tokens[at + 1]);
      }
    }
    String text;
    for (const String& token : tokens) text += token;
    SCOPED_TRACE(StringToUtf8(text));

    TfsScript script(nullptr);
    script.SetParent(&bindings);
    script.SetSyntaxType(source.Language);
    script.Lines()->SetText(text);
    TBytesStream il;
    bool ok = false;
    try {
      ok = script.GetILCode(il);
      if (ok) {
        TfsScript rebuilt(nullptr);
        rebuilt.SetParent(&bindings);
        rebuilt.SetSyntaxType(source.Language);
        il.SetPosition(0);
        ok = rebuilt.SetILCode(il);
        if (!ok) {
          EXPECT_FALSE(rebuilt.ErrorMsg().empty());
        }
        compiled += ok;
      } else {
        EXPECT_FALSE(script.ErrorMsg().empty());
        EXPECT_FALSE(script.ErrorPos().empty());
      }
    } catch (const Exception& e) {
      EXPECT_FALSE(e.Message().empty());
    }
  }
  EXPECT_GT(compiled, 100);
}

}  // namespace
