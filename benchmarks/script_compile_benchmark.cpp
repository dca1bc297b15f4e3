// Compile time of a generated 5,000-line PascalScript program (grammar, intermediate code and
// program tree): best of five compilations into fresh scripts.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "base/numbers.h"
#include "script/fs_script.h"
#include "script/fs_startup.h"

namespace {

// Procedures of 16 lines with assignments, conditions, loops, calls and string literals.
String Program(int lines) {
  String text;
  // Each generated procedure takes exactly 16 lines and the main block takes 3, so 5,000 requested
  // lines give (5000 - 3) / 16 = 312 procedures.
  int procedures = (lines - 3) / 16;
  for (int p = 0; p < procedures; ++p) {
    const String n = IntToStr(p);
    // Each procedure after the first calls the one before it; P0 assigns an empty string instead.
    text += u"procedure P" + n + u"(a: Integer; s: String);\r\nvar\r\n  i, n: Integer;\r\n"
            u"  t: String;\r\nbegin\r\n  n := a * 2 + " + n + u";\r\n  t := s + 'item " + n +
            u"';\r\n  for i := 1 to n do\r\n    if (i mod 3 = 0) and (n > 10) then\r\n"
            u"      n := n - 1\r\n    else\r\n      t := t + 'x';\r\n"
            u"  while n > 0 do n := n div 2;\r\n" +
            (p > 0 ? u"  P" + IntToStr(p - 1) + u"(n, t);\r\n" : String(u"  t := '';\r\n")) +
            u"end;\r\n\r\n";
  }
  // The main block calls the last procedure, so the call chain runs through every procedure.
  text += u"begin\r\n  P" + IntToStr(procedures - 1) + u"(1, 'a');\r\nend.\r\n";
  return text;
}

}  // namespace

int main() {
  StartScriptEngine();
  const String source = Program(5000);
  double best = 1e9;
  for (int run = 0; run < 5; ++run) {
    // A fresh script each run keeps one compilation's state out of the next.
    TfsScript script(nullptr);
    script.AddRTTI();
    // The two types are added only if AddRTTI has not already registered them.
    for (auto [name, typ] : {std::pair{u"Integer", fvtInt}, {u"String", fvtString}})
      if (script.Find(name) == nullptr) script.AddType(name, typ);
    script.Lines()->SetText(source);
    // Only Compile is timed, not setup or loading the text.
    const auto start = std::chrono::steady_clock::now();
    const bool compiled = script.Compile();
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    if (!compiled) {
      std::printf("compile error %s: %s\n", StringToUtf8(script.ErrorPos()).c_str(),
                  StringToUtf8(script.ErrorMsg()).c_str());
      return 1;
    }
    if (seconds.count() < best) best = seconds.count();
  }
  // Counts the lines actually generated: 312 × 16 + 3 = 4,995.
  std::printf("%d lines compiled in %.3f s (best of 5)\n", static_cast<int>(std::count(source.begin(), source.end(), u'\n')), best);
  StopScriptEngine();
  return 0;
}
