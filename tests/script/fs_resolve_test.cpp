// Designator resolution in compiled programs: with scopes, host members, indexed and default
// properties, owned components, and chains left to late binding.
#include <gtest/gtest.h>

#include "script/fs_ilparser.h"
#include "script/fs_startup.h"
#include "test_util.h"

namespace {

// Component whose published Caption and Count are what scripts reach through Outer.
class TOuter : public TComponent {
  VELMORA_CLASS(TOuter, TComponent)

 public:
  explicit TOuter(TComponent* owner) : TComponent(owner) {}
  static void Published(TPublished<TOuter>& p) {
    p.Property(u"Caption", &TOuter::FCaption);
    p.Property(u"Count", &TOuter::FCount);
  }
  String FCaption = u"outer";
  int FCount = 7;
};

// Shares the member name Caption with TOuter, so nested with blocks show which scope wins.
class TInner : public TComponent {
  VELMORA_CLASS(TInner, TComponent)

 public:
  explicit TInner(TComponent* owner) : TComponent(owner) {}
  static void Published(TPublished<TInner>& p) { p.Property(u"Caption", &TInner::FCaption); }
  String FCaption = u"inner";
};

// Receives calls by upper-case name: SHOW adds its argument's text to Lines, and ITEMS.GET is the
// Items getter, returning "item" plus the index, so Items[3] gives "item3". Get answers late-bound
// reads with "late " plus the name, which arrives as "LATER".
class TResolveHost : public TObject {
 public:
  Variant Call(TObject*, TClass, const String& name, TfsMethodHelper* caller) {
    if (name == u"SHOW") Lines.push_back(VarToStr(caller->GetParam(0)));
    if (name == u"ITEMS.GET") return u"item" + VarToStr(caller->GetParam(0));
    return Null();
  }
  Variant Get(TObject*, TClass, const String& name) { return u"late " + name; }
  std::vector<String> Lines;
};

struct Resolve : ::testing::Test {
  void SetUp() override {
    StartScriptEngine();
    Prepare(false);
  }
  // A fresh script with the host's classes and objects.
  void Prepare(bool classLateBinding) {
    // A new script each time, so classes, objects and the late-binding setting never carry over;
    // the old script is destroyed here.
    script_ = std::make_unique<TfsScript>(nullptr);
    TfsScript& script = *script_;
    script.SetUseClassLateBinding(classLateBinding);
    for (auto [name, typ] : {std::pair{u"Integer", fvtInt}, {u"String", fvtString},
                             {u"Variant", fvtVariant}, {u"Boolean", fvtBool}})
      script.AddType(name, typ);
    // Kept so a test can add members to TOuter after compiling.
    outerClass = script.AddClass(TOuter::StaticClass(), u"TComponent");
    script.AddClass(TInner::StaticClass(), u"TComponent");
    TfsCallMethodNewEvent call(&host, &TResolveHost::Call);
    script.AddMethod(u"procedure Show(V: Variant)", call);
    outerClass->AddIndexProperty(u"Items", u"Integer", u"String", call, true);
    // Named Child and owned by outer, so Outer.Child reaches it as an owned component.
    child.SetName(u"Child");
    script.AddObject(u"Outer", &outer);
    script.AddObject(u"Inner", &inner);
  }

  // Returns "ERR line:column message" when compiling fails, otherwise the output of Execute.
  String Run(const String& source, bool classLateBinding = false) {
    Prepare(classLateBinding);
    script_->Lines()->SetText(source);
    if (!script_->Compile()) return u"ERR " + script_->ErrorPos() + u" " + script_->ErrorMsg();
    return Execute();
  }
  // Output lines are joined by "|", and a raised exception adds its message after the lines
  // printed before it.
  String Execute() {
    host.Lines.clear();
    try {
      script_->Execute();
    } catch (const Exception& e) {
      host.Lines.push_back(u"raised " + e.Message());
    }
    String out;
    for (const String& line : host.Lines) out += (out.empty() ? u"" : u"|") + line;
    return out;
  }

  std::unique_ptr<TfsScript> script_;
  TOuter outer{nullptr};
  TInner inner{nullptr};
  // Declared after outer, so its owner exists when it is built.
  TInner child{&outer};
  TResolveHost host;
  TfsClassVariable* outerClass = nullptr;
};

TEST_F(Resolve, ChainsReachHostMembers) {
  struct Case {
    const char16_t* source;
    const char16_t* output;
  };
  const Case cases[] = {
      {u"begin Show(Outer.Caption + Outer.Items[3]); Outer.Caption := 'new'; Show(Outer.Caption) end.",
       u"outeritem3|new"},
      {u"var n: Integer; begin n := 1; with Outer do with Inner do begin Show(Caption); "
       u"Show(Count + n) end end.",
       u"inner|8"},
      {u"begin Show(Outer.Child.Caption) end.", u"inner"},
      {u"begin Show(Outer.Items.Caption) end.", u"ERR 1:31 Index required"},
      {u"begin Show(Outer.Nothing) end.", u"ERR 1:25 Undeclared identifier: 'Nothing'"},
      {u"begin Show(Outer[1]) end.", u"ERR 1:18 Class TOuter does not have a default property"},
      {u"var i: Integer; begin with i do Show(1) end.", u"ERR 1:29 Class type required"},
  };
  // The first case assigns 'new' to Caption, so each case starts from the original value.
  for (const Case& c : cases) {
    outer.FCaption = u"outer";
    EXPECT_EQ(Run(c.source), c.output) << StringToUtf8(c.source);
  }
}

TEST_F(Resolve, VariantsThatHoldNothingYetAreResolvedOnFirstUse) {
  // v is set only when the program runs, so v.Caption is bound to TOuter at its first use.
  EXPECT_EQ(Run(u"var v: Variant; begin v := Outer; Show(v.Caption); v.Caption := 'x'; "
                u"Show(Outer.Caption) end."),
            u"outer|x");
  // Still nothing, or no object, when the chain is used: the variant itself is never read or
  // overwritten in the member's place.
  EXPECT_EQ(Run(u"var v: Variant; begin Show(v.Caption) end."), u"raised Class type required");
  // 5 is not an object, so the chain fails when run instead of replacing v.
  EXPECT_EQ(Run(u"var v: Variant; begin v := 5; v.Caption := 'x'; Show(v) end."),
            u"raised Class type required");
}

TEST_F(Resolve, MembersMissingWhenCompiledResolveWhenRunWithClassLateBinding) {
  const String source = u"begin Show(Outer.Later) end.";
  // Without class late binding, a member unknown at compile time is an error.
  EXPECT_EQ(Run(source), u"ERR 1:23 Undeclared identifier: 'Later'");
  Prepare(true);
  script_->Lines()->SetText(source);
  ASSERT_TRUE(script_->Compile()) << StringToUtf8(script_->ErrorMsg());
  // Later is added after compiling and before running; with class late binding it is found then.
  outerClass->AddProperty(u"Later", u"String", TfsGetValueEvent(&host, &TResolveHost::Get));
  EXPECT_EQ(Execute(), u"late LATER");
}

// An automation object as a script value; the host has no way to call it.
class TFakeDispatch : public IVarDispatch {
 public:
  // Counts references so the test can check at the end that every AddRef was matched.
  void AddRef() override { ++References; }
  void Release() override { --References; }
  int References = 0;
};

TEST_F(Resolve, ChainsThroughAnAutomationObjectBecomeLateBoundAccessesByName) {
  // Lives on the stack, so the script must release it before the test ends.
  TFakeDispatch dispatch;
#ifdef _WIN32
  const String noCall = u"raised Variant does not reference an automation object";
  const String cells = noCall, run = noCall;
#else
  const String cells = u"raised Cannot reach Cells: there is no automation on this platform";
  const String run = u"raised Cannot reach Run: there is no automation on this platform";
#endif
  const struct {
    const char16_t* source;
    String output;
  } cases[] = {
      {u"begin Auto.Cells[1, 2].Value := 3 end.", cells},
      {u"begin Auto.Run end.", run},
      {u"begin Auto[1] := 3 end.", u"ERR 1:12 Array type required"},
  };
  for (const auto& c : cases) {
    Prepare(false);
    // Each case registers Auto in the fresh script made by Prepare.
    script_->AddVariable(u"Auto", u"Variant", VarFromDispatch(&dispatch));
    script_->Lines()->SetText(c.source);
    String out = script_->Compile() ? Execute()
                                    : u"ERR " + script_->ErrorPos() + u" " + script_->ErrorMsg();
    EXPECT_EQ(out, c.output) << StringToUtf8(c.source);
  }
  // Destroying the script drops the variable, and zero references means each AddRef had its
  // Release.
  script_.reset();
  EXPECT_EQ(dispatch.References, 0);
}

}  // namespace
