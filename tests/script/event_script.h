// A script that binds host events: it declares a host class with its events, runs a program
// whose main block assigns the procedures, and records what the procedures show.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "script/fs_ievents.h"
#include "script/fs_script.h"
#include "script/fs_startup.h"

class TEventScript : public TObject {
 public:
  TEventScript() : Script(std::make_unique<TfsScript>(nullptr)) {
    StartScriptEngine();
    Script->AddRTTI();
    Script->AddMethod(u"procedure Show(V: Variant)",
                      TfsCallMethodNewEvent(this, &TEventScript::Call));
    Script->AddMethod(u"procedure Fire", TfsCallMethodNewEvent(this, &TEventScript::Call));
  }

  // Declares `host`'s class with `events` (name and adapter) and the object as `name`.
  void AddHost(const String& name, TComponent* host, const String& ancestor,
               std::initializer_list<std::pair<const char16_t*, TfsEventClass>> events) {
    TfsClassVariable* cls = Script->AddClass(host->ClassType(), ancestor);
    if (cls != nullptr)
      for (const auto& [event, adapter] : events) cls->AddEvent(event, adapter);
    Script->AddObject(name, host);
  }

  // Compiles `source` and runs its main block; the lines shown so far are dropped.
  void Run(const String& source) {
    Script->Lines()->SetText(source);
    ASSERT_TRUE(Script->Compile()) << StringToUtf8(Script->ErrorPos() + u" " + Script->ErrorMsg());
    Script->Execute();
    Lines.clear();
  }

  // The lines shown since the last call, joined by "|".
  String Shown() {
    String out;
    for (const String& line : Lines) out += (out.empty() ? u"" : u"|") + line;
    Lines.clear();
    return out;
  }

  std::unique_ptr<TfsScript> Script;
  std::vector<String> Lines;
  // What the script's Fire does: raise a host event from inside a procedure.
  std::function<void()> OnFire;

 private:
  Variant Call(TObject*, TClass, const String& name, TfsMethodHelper* caller) {
    if (name == u"SHOW") Lines.push_back(VarToStr(caller->GetParam(0)));
    if (name == u"FIRE" && OnFire) OnFire();
    return Null();
  }
};
