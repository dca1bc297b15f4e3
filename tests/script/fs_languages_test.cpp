// The four script languages side by side: their registration, the statements, errors and edge
// cases of C++Script, BasicScript and JScript, the first-line language directive, new and
// delete through a registered class, and the Evaluate wrapper of each language.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "base/formatsettings.h"
#include "script/fs_languages.h"
#include "script/fs_script.h"
#include "script/fs_startup.h"

namespace {

// A class scripts construct with new and free with delete; it counts its living instances.
class TCounted : public TComponent {
  VELMORA_CLASS(TCounted, TComponent)

 public:
  // Every construction raises Living and every destruction lowers it, so the check at the end of
  // the new-and-delete test sees zero only if each object a script built was freed again.
  explicit TCounted(TComponent* owner) : TComponent(owner) { ++Living; }
  ~TCounted() override { --Living; }
  // Publishes FTag as the script property Tag, so a fresh object reads 7 until a script assigns
  // it.
  static void Published(TPublished<TCounted>& p) { p.Property(u"Tag", &TCounted::FTag); }
  int FTag = 7;
  // One counter shared by every test in the process, not reset per test; a TCounted left alive
  // elsewhere would show up in the final check.
  static inline int Living = 0;
};

// One callback serves every method the tests register, and it picks the action by the method name
// it is given.
class TLanguagesHost : public TObject {
 public:
  // The names are compared in upper case, though ShowMessage and Free are registered in mixed
  // case; any other name, such as the constructor's, falls through to Null.
  Variant Call(TObject* instance, TClass, const String& name, TfsMethodHelper* caller) {
    if (name == u"SHOWMESSAGE") Lines.push_back(VarToStr(caller->GetParam(0)));
    // This is where a script's delete ends up: the instance goes and TCounted's destructor lowers
    // Living.
    if (name == u"FREE") delete instance;
    return Null();  // Create: the class's factory builds the object
  }
  std::vector<String> Lines;
};

struct Languages : ::testing::Test {
  void SetUp() override { StartScriptEngine(); }

  // A fresh script holding the standard functions, ShowMessage and what `Register` adds.
  TfsScript& NewScript() {
    // Each call replaces the previous script, whose unique_ptr frees it, so declarations and
    // variables never carry over from one case to the next.
    script_ = std::make_unique<TfsScript>(nullptr);
    script_->AddRTTI();
    script_->AddMethod(u"procedure ShowMessage(Msg: Variant)",
                       TfsCallMethodNewEvent(&host, &TLanguagesHost::Call));
    // Register is empty except in the new-and-delete test; an empty std::function tests false and
    // is skipped.
    if (Register) Register(*script_);
    return *script_;
  }

  // Compiles and runs `source` in `language` in a fresh script: the lines it showed joined by
  // "|", then "ERR pos message" for a compile error or "ERR message" for a run-time one.
  String Run(const String& language, const String& source) {
    // US format settings hold for the whole call, so values such as 1.5 * 2 print the same on any
    // machine.
    TFormatSettingsScope formats(UsFormatSettings());
    TfsScript& script = NewScript();
    // The syntax type is set before the text, yet a #language directive on the first line can
    // still override it at compile time.
    script.SetSyntaxType(language);
    script.Lines()->SetText(source);
    // The host outlives each script, so lines from the previous run are dropped here.
    host.Lines.clear();
    String out;
    // On a compile error nothing runs and Lines stays empty, so the result is only "ERR pos
    // message", for example "ERR 1:18 ';' expected".
    if (!script.Compile()) {
      out = u"ERR " + script.ErrorPos() + u" " + script.ErrorMsg();
    } else {
      try {
        script.Execute();
      } catch (const Exception& e) {
        // A run-time error is appended after whatever was already shown, which gives results such
        // as "2|ERR negative: -1".
        host.Lines.push_back(u"ERR " + e.Message());
      }
    }
    // Joins with "|" only between entries: {"1", "2"} gives "1|2", and no lines after a clean run
    // give "".
    for (const String& line : host.Lines) out = (out.empty() ? u"" : out + u"|") + line;
    return out;
  }

  std::function<void(TfsScript&)> Register;
  std::unique_ptr<TfsScript> script_;
  TLanguagesHost host;
};

struct OutputCase {
  const char16_t* language;
  const char16_t* source;
  const char16_t* output;
};

// Each case runs in its own fresh script; EXPECT_EQ keeps going past a failure and reports the
// language and source of each mismatch.
void ExpectOutputs(Languages& test, std::initializer_list<OutputCase> cases) {
  for (const OutputCase& c : cases)
    EXPECT_EQ(test.Run(c.language, c.source), c.output)
        << StringToUtf8(c.language) << ": " << StringToUtf8(c.source);
}

TEST_F(Languages, AreRegisteredAfterPascalScriptInOrder) {
  std::vector<String> names = GetScriptLanguages();
  // std::min keeps resize from growing the list when fewer than four languages are registered.
  names.resize(std::min<size_t>(names.size(), 4));  // other tests register languages of their own
  EXPECT_EQ(names, (std::vector<String>{u"PascalScript", u"C++Script", u"BasicScript", u"JScript"}));
}

TEST_F(Languages, CppScript) {
  // Keywords here match only in lower case: If serves as a variable in the first case, and in the
  // second "If (1 == 1)" is not an if, so the parser wants ';' after it. a[1, 2] reads the same
  // element as a[1][2].
  ExpectOutputs(*this, {
      {u"C++Script", u"int If;\n{\n  If = 2;\n  ShowMessage(If);\n}", u"2"},
      {u"C++Script", u"{ if (1 == 1) ShowMessage(1); If (1 == 1) ShowMessage(2); }",
       u"ERR 1:43 ';' expected"},
      {u"C++Script", u"int i;", u"ERR 2:1 '{' expected"},
      {u"C++Script", u"{ x = 1; }", u"ERR 1:4 Undeclared identifier: 'x'"},
      {u"C++Script", u"{ ShowMessage(1) }", u"ERR 1:18 ';' expected"},
      {u"C++Script", u"{ int a[2][3]; a[1][2] = 7; ShowMessage(a[1, 2]); }", u"7"},
      {u"C++Script", u"{ long h = 0x1F; float f = 1.5; bool b = (h > 30) || false; "
                     u"ShowMessage(h); ShowMessage(f * 2); ShowMessage(b); }",
       u"31|3|True"},
      {u"C++Script", u"{ int n = 0; for (int j = 0, k = 2; j < 3; j++, k++) n += k; "
                     u"ShowMessage(n); }",
       u"9"},
      {u"C++Script", u"int n = 5;\n{ for (;n > 0;) n -= 2; ShowMessage(n); n *= 3; n /= 2; "
                     u"ShowMessage(n); ShowMessage(12 >> 2); }",
       u"-1|-2|3"},
      {u"C++Script", u"int F(int n) { if (n < 2) return 1; return n * F(n - 1); }\n"
                     u"void P() { ShowMessage(\"p\"); return; ShowMessage(\"not\"); }\n"
                     u"{ ShowMessage(F(5)); P(); }",
       u"120|p"},
      {u"C++Script", u"{ /* block */ int i = 0; // line\n while (i < 3) { i++; if (i == 2) "
                     u"exit; } ShowMessage(i); }",
       u""},
      {u"C++Script", u"{ try { ShowMessage(1); } finally { ShowMessage(2); } }", u"1|2"},
      // Labels bare or in one pair of brackets; a selector is one statement, so a C-style break
      // after it ends the switch too early.
      {u"C++Script", u"{ switch (2) { case [1, 2]: ShowMessage(\"b\"); default: ShowMessage(0); } }",
       u"b"},
      {u"C++Script", u"{ switch (2) { case 1: ShowMessage(1); break; } }", u"ERR 1:40 '}' expected"},
      {u"C++Script", u"void P(int a = 3) { ShowMessage(a); }\n{ P(); P(4); exit; P(5); }", u"3|4"},
  });
}

TEST_F(Languages, JScript) {
  // Upper-case keywords and names work here, yet If still cannot name a variable. A stray ")"
  // after a finished statement is ignored, but an unclosed "foo(" fails at the end of the text. A
  // variable assigned in a function without var is visible afterwards.
  ExpectOutputs(*this, {
      {u"JScript", u"ShowMessage(1);\n)", u"1"},
      {u"JScript", u"ShowMessage(1);\nfoo(", u"ERR 3:1 Expression expected"},
      {u"JScript", u"var If = 1;", u"ERR 1:5 Identifier expected"},
      {u"JScript", u"IF (1 == 1) SHOWMESSAGE(\"up\");", u"up"},
      {u"JScript", u"function F() { g = 5; }\nF();\nShowMessage(g);", u"5"},
      {u"JScript", u"if (1 > 2) ShowMessage(\"a\"); else ShowMessage(\"b\");\nShowMessage(3)\n"
                   u"ShowMessage(4);;ShowMessage(5)",
       u"b|3|4|5"},
      {u"JScript", u"var a[3]; a[2] = 4; ShowMessage(a[2]);\n"
                   u"for (var j = 0; j < 2; j++) ShowMessage(j);\n"
                   u"do k = 1; while (false); ShowMessage(k);",
       u"4|0|1|1"},
      {u"JScript", u"function Check(v)\n{\n  if (v < 0) RaiseException(\"negative: \" + "
                   u"IntToStr(v));\n  return v;\n}\nShowMessage(Check(2));\n"
                   u"ShowMessage(Check(-1));",
       u"2|ERR negative: -1"},
      {u"JScript", u"try ShowMessage(1); finally ShowMessage(2);", u"1|2"},
      {u"JScript", u"function P(&a, b) { a = a + b; exit; a = 0; }\nx = 1; P(x, 2); ShowMessage(x);",
       u"3"},
  });
}

TEST_F(Languages, BasicScript) {
  ExpectOutputs(*this, {
      {u"BasicScript", u"ShowMessage(\"a\") ShowMessage(\"b\")", u"ERR 1:18 End of line expected"},
      {u"BasicScript", u"dim a\na = 1\nShowMessage(a \\ 0)", u"ERR Division by zero"},
      {u"BasicScript", u"sub P\n  g = 4\nend sub\nP()\nShowMessage(g)", u"4"},
      {u"BasicScript", u"IF 1 = 1 THEN\nShowMessage(\"up\")\nEND IF\nIf 2 > 1 Then ShowMessage(1) "
                       u": ShowMessage(2)\nif 1 > 2 then ShowMessage(3)",
       u"up|1|2"},
      {u"BasicScript", u"if 1 > 2 then ShowMessage(3) else ShowMessage(4)",
       u"ERR 1:30 End of line expected"},
      {u"BasicScript", u"x = 1\nif x = 1 then\n  ShowMessage(\"a\")\nendif", u"a"},
      {u"BasicScript", u"rem remark\nremainder = 5 ' rem\nShowMessage(remainder)", u"5"},
      // A line that starts no statement is an error, also after good ones; the empty program
      // and trailing empty lines are none.
      {u"BasicScript", u"ShowMessage(1)\nend if\nShowMessage(2)", u"ERR 2:1 End of line expected"},
      {u"BasicScript", u"\n)\nShowMessage(1)", u"ERR 2:1 End of line expected"},
      {u"BasicScript", u"", u""},
      {u"BasicScript", u"ShowMessage(1)\n\n  \n", u"1"},
      {u"BasicScript", u"select case 3\n\n  case 1:\n    ShowMessage(1)\n  case 2, 3:\n"
                       u"    ShowMessage(23)\n    ShowMessage(\"more\")\n  case else: "
                       u"ShowMessage(0)\nend select",
       u"23|more"},
      {u"BasicScript", u"k = 0\ndo\n  k += 1\nloop while k < 3\nShowMessage(k)", u"3"},
      {u"BasicScript", u"for i = 1 to 3\n  if i = 2 then continue\n  if i = 3 then break\n"
                       u"  ShowMessage(i)\nnext\nShowMessage(i)",
       u"1|3"},
      {u"BasicScript", u"try\n  ShowMessage(1)\nfinally\n  ShowMessage(2)\nend try", u"1|2"},
      {u"BasicScript", u"sub P(byref a, b)\n  a = a + b\n  exit\n  a = 0\nend sub\n"
                       u"x = 1 : P(x, 2) : x++ : ShowMessage(x)",
       u"4"},
      {u"BasicScript", u"dim d as decimal = 2.5, a[3]\nset a[1] = d * 2 : a[2] = 0x10\n"
                       u"ShowMessage(\"\" & a[1] & \"/\" & a[2])",
       u"5/16"},
      {u"BasicScript", u"ShowMessage(1)\n/\\ a block\ncomment /\\ShowMessage(2)", u"1|2"},
      {u"BasicScript", u"sub S\n  ShowMessage(\"a\") ShowMessage(\"b\")\nend sub",
       u"ERR 2:20 End of line expected"},
      {u"BasicScript", u"function F\n  return 1\nend sub", u"ERR 3:5 'FUNCTION' expected"},
  });
}

TEST_F(Languages, AFirstLineDirectiveChoosesTheLanguage) {
  ExpectOutputs(*this, {
      {u"PascalScript", u"#language BasicScript\ndim x = 6 \\ 4\nShowMessage(x)", u"1"},
      {u"PascalScript", u"#language BasicScript\nShowMessage(\"a\") ShowMessage(\"b\")",
       u"ERR 2:18 End of line expected"},
      {u"BasicScript", u"#LANGUAGE  C++Script \n{ ShowMessage(1 == 1); }", u"True"},
      {u"JScript", u"#language PascalScript", u"ERR 2:1 'BEGIN' expected"},
      // The directive holds only where it starts the text.
      {u"PascalScript", u" #language BasicScript\nShowMessage(1)",
       u"ERR 1:2 'BEGIN' expected"},
      {u"PascalScript", u"#languages BasicScript\nbegin end.", u"ERR 1:1 'BEGIN' expected"},
  });
  // No syntax type is set here, and a directive naming an unknown language makes Compile throw
  // instead of returning false, hence the try.
  TfsScript& script = NewScript();
  script.Lines()->SetText(u"#language Klingon\nbegin end.");
  try {
    script.Compile();
    // Reached only if Compile returned without throwing, whatever it returned.
    ADD_FAILURE() << "a directive naming no language compiled";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Language 'Klingon' not found");
  }
}

TEST_F(Languages, NewAndDeleteConstructThroughTheFactoryAndFree) {
  // The lambda runs inside each NewScript, so both cases below get the classes in their own fresh
  // script.
  Register = [this](TfsScript& script) {
    TfsCallMethodNewEvent call(&host, &TLanguagesHost::Call);
    TfsClassVariable* object = script.FindClass(u"TObject");
    // Reuses TObject if the standard functions already declared it, and adds Free only once, so
    // TCounted has a parent whose Free the host turns into delete.
    if (object == nullptr) object = script.AddClass(TObject::StaticClass(), u"");
    if (object->Find(u"Free") == nullptr) object->AddMethod(u"procedure Free", call);
    // The constructor goes to the same callback, which returns Null for it; TCounted's class
    // factory then builds the object.
    script.AddClass(TCounted::StaticClass(), u"TObject")->AddConstructor(u"constructor Create", call);
  };
  ExpectOutputs(*this, {
      {u"C++Script", u"{ TCounted c = new TCounted; ShowMessage(c.Tag); delete c; }", u"7"},
      {u"JScript", u"var c = new TCounted; c.Tag = 8; ShowMessage(c.Tag); delete c;", u"8"},
  });
  // Both scripts created one object each and freed it through Free, so none is left.
  EXPECT_EQ(TCounted::Living, 0);
}

TEST_F(Languages, EvaluateWrapsTheExpressionForEachLanguage) {
  struct EvalCase {
    const char16_t* language;
    const char16_t* expression;
    Variant value;
  };
  // A failed evaluation yields its error message as the value, as the last case expects.
  const EvalCase cases[] = {
      {u"C++Script", u"7 % 4", 3},
      {u"BasicScript", u"7 \\ 2", 3},
      {u"JScript", u"\"a\" + \"b\"", u"ab"},
      {u"BasicScript", u"1 +", u"Expression expected"},
  };
  // One script serves all four cases; only the syntax type changes between evaluations.
  TfsScript& script = NewScript();
  for (const EvalCase& c : cases) {
    script.SetSyntaxType(c.language);
    EXPECT_EQ(script.Evaluate(c.expression), c.value) << StringToUtf8(c.expression);
  }
  // The failing expression is the last one evaluated, and the error flag reports it.
  EXPECT_TRUE(script.EvaluteRiseError());
}

}  // namespace
