// A script filled with every binding module and a host "Show" that records what a program
// passes it: the fixture of the binding modules' tests.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "script/fs_script.h"
#include "script/fs_startup.h"

class TShowHost : public TObject {
 public:
  Variant Call(TObject*, TClass, const String& name, TfsMethodHelper* caller) {
    if (name == u"SHOW") Lines.push_back(VarToStr(caller->GetParam(0)));
    return Null();
  }
  std::vector<String> Lines;
};

struct ScriptModuleTest : ::testing::Test {
  void SetUp() override {
    StartScriptEngine();
    script.AddRTTI();
    Reset();
  }

  // Forgets the last program: only the modules' declarations and Show stay.
  void Reset() {
    script.Clear();
    script.AddMethod(u"procedure Show(V: Variant)", TfsCallMethodNewEvent(&host, &TShowHost::Call));
  }

  // The lines the program showed joined by "|", or "ERR pos message" for a compile error, or
  // "RAISED message" for a run-time error.
  String Run(const String& source) {
    script.Lines()->SetText(source);
    if (!script.Compile()) return u"ERR " + script.ErrorPos() + u" " + script.ErrorMsg();
    host.Lines.clear();
    String out;
    try {
      script.Execute();
    } catch (const Exception& e) {
      host.Lines.push_back(u"RAISED " + e.Message());
    }
    for (const String& line : host.Lines) out += (out.empty() ? u"" : u"|") + line;
    return out;
  }

  TfsScript script{nullptr};
  TShowHost host;
};
