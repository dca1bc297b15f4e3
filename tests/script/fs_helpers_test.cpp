/*
 * Exercises the layer between scripts and host objects: typed script variables and their
 * conversions, and published fields of a host component reached by name. It also covers properties
 * and methods bound to host callbacks in the old style (a variant array of arguments) and the new
 * style (a TfsMethodHelper read with GetParam and written with SetParam), indexed and default
 * properties, inherited constructors, array and string element helpers, and events that run script
 * procedures. TCallbacks records each call so tests can check the name, instance and class it
 * received. Members are reached as a designator would reach them: Read and Write set the parent
 * reference, the parent object and the program before calling Value or SetValue.
 */
#include "script/fs_helpers.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/datetime.h"
#include "script/fs_messages.h"
#include "script/fs_script.h"
#include "script/fs_startup.h"
#include "test_util.h"

namespace {

// Event type with one TObject* argument, the signature of the host's FOnPing field and of the
// adapter's Handle.
VELMORA_EVENT(TTestNotify, void(TObject* Sender));

// A host class with published properties of the kinds scripts meet.
class TTestHost : public TComponent {
  VELMORA_CLASS(TTestHost, TComponent)

 public:
  explicit TTestHost(TComponent* owner) : TComponent(owner) {}
  // Registers each field by pointer to member under its script name, so hostClass can find them by
  // name.
  static void Published(TPublished<TTestHost>& p) {
    p.Property(u"Flag", &TTestHost::FFlag);
    p.Property(u"Count", &TTestHost::FCount);
    p.Property(u"Letter", &TTestHost::FLetter);
    p.Property(u"Buddy", &TTestHost::FBuddy);
    p.Property(u"OnPing", &TTestHost::FOnPing);
  }
  bool FFlag = false;
  int FCount = 0;
  char16_t FLetter = u'a';
  TTestHost* FBuddy = nullptr;
  TTestNotify FOnPing;
};

// A subclass with nothing of its own, used to check that constructors are inherited and that the
// factory builds the class the script named.
class TTestHostChild : public TTestHost {
  VELMORA_CLASS(TTestHostChild, TTestHost)

 public:
  explicit TTestHostChild(TComponent* owner) : TTestHost(owner) {}
};

// The host side of the callbacks: records what it was asked.
class TCallbacks : public TObject {
 public:
  // Old-style callback: params is the argument array by reference, so exchanging elements 0 and 1
  // for SWAP is what the caller reads back into var parameters. Names arrive upper-cased (SWAP,
  // ECHO), and LastParams is copied before the swap.
  Variant CallOld(TObject* instance, TClass classType, const String& name, Variant& params) {
    Log.push_back(name);
    Instance = instance;
    ClassType = classType;
    LastParams = params;
    if (name == u"SWAP") {
      Variant first = VarArrayGet(params, {0});
      VarArrayPut(params, VarArrayGet(params, {1}), {0});
      VarArrayPut(params, first, {1});
    }
    if (name == u"ECHO") return VarArrayGet(params, {0});
    return u"old";
  }
  // New-style callback: for a setter the assigned value sits one past the indexes, at
  // GetParam(Count()), and SetParam writes a var argument back. Returning Null for CREATE leaves
  // building the object to the class factory; other calls echo argument 0, or return 'new' when
  // there are no arguments.
  Variant CallNew(TObject* instance, TClass classType, const String& name,
                  TfsMethodHelper* caller) {
    Log.push_back(name);
    Instance = instance;
    ClassType = classType;
    if (name == u"ITEMS.SET") SetValue = caller->GetParam(caller->Count());
    if (name == u"BUMP") caller->SetParam(0, caller->GetParam(0).AsInteger() + 1);
    if (name == u"CREATE") return Null();  // let the factory build it
    return caller->Count() > 0 ? caller->GetParam(0) : Variant(u"new");
  }
  // Getter and setter share PropValue, so a written Size reads back, and Fixed reads whatever Size
  // last stored.
  Variant GetProp(TObject*, TClass, const String& name) {
    Log.push_back(u"get " + name);
    return PropValue;
  }
  void SetProp(TObject*, TClass, const String& name, const Variant& value) {
    Log.push_back(u"set " + name);
    PropValue = value;
  }
  // Null tells the script to use the variable's stored value; setting Supply switches to a value
  // from the host.
  Variant GetVar(const String&, TfsVarType, const Variant&) {
    return Supply ? Variant(u"supplied") : Null();
  }

  std::vector<String> Log;
  TObject* Instance = nullptr;
  TClass ClassType = nullptr;
  Variant LastParams;
  Variant SetValue;
  Variant PropValue = 5;
  bool Supply = false;
};

// An event adapter of the tests' own: its handler runs the script procedure.
class TTestPingEvent : public TfsCustomEvent {
 public:
  using TfsCustomEvent::TfsCustomEvent;
  // Hands the host a TTestNotify bound to this adapter's Handle; writing the event property stores
  // it in FOnPing.
  TMethod GetMethod() override { return TTestNotify(this, &TTestPingEvent::Handle).Method(); }
  void Handle(TObject* sender) { RunHandler({static_cast<const void*>(sender)}); }
};

// A statement that records the value of the procedure's first parameter, then raises the
// host event again from inside its own handler.
class TRecordStatement : public TfsStatement {
 public:
  // Keeps a reference to seen, so the vector must outlive the statement.
  TRecordStatement(TfsScript* program, std::vector<Variant>& seen)
      : TfsStatement(program, u"", u""), FSeen(seen) {}
  void Execute() override {
    Variant sender = FProgram->Find(u"Sender")->Value();
    FSeen.push_back(sender);
    auto host = static_cast<TTestHost*>(VarToObject(sender));
    host->FOnPing(host);
  }

 private:
  std::vector<Variant>& FSeen;
};

// SetUp starts the engine, maps base type names to variable types and registers TTestHost with
// TComponent as parent; hostClass is the class entry the tests add members to.
struct Entities : ::testing::Test {
  void SetUp() override {
    StartScriptEngine();
    for (auto [name, typ] :
         {std::pair{u"Integer", fvtInt}, {u"String", fvtString}, {u"Boolean", fvtBool},
          {u"Variant", fvtVariant}, {u"Constructor", fvtConstructor}, {u"TObject", fvtClass}})
      script.AddType(name, typ);
    hostClass = script.AddClass(TTestHost::StaticClass(), u"TComponent");
  }
  // Reads `member` of `object` the way a designator does.
  Variant Read(TfsCustomHelper* member, TObject* object) {
    // Follows a designator's order: link, object, program, then read. The object goes in as a
    // variant, and nil is passed for the error checks.
    member->SetParentRef(&objectVariable);
    member->SetParentValue(VarFromObject(object));
    member->SetProg(&script);
    return member->Value();
  }
  void Write(TfsCustomHelper* member, TObject* object, const Variant& value) {
    member->SetParentRef(&objectVariable);
    member->SetParentValue(VarFromObject(object));
    member->SetProg(&script);
    member->SetValue(value);
  }

  TfsScript script{nullptr};
  TfsClassVariable* hostClass = nullptr;
  TfsVariable objectVariable{u"Obj", fvtClass, u"TTestHost"};  // the link before a member
  TCallbacks callbacks;
  TTestHost host{nullptr};
};

}  // namespace

// Each write converts to the declared type: text '12' becomes Integer 12, 1 becomes True, 2
// becomes a Double, a date keeps varDate under fvtFloat, and 3.5 becomes '3.5'. '5000000000' fits
// only in Int64, and Unassigned becomes 0 or an empty text.
TEST_F(Entities, TypedVariablesConvertOnWriting) {
  struct Case {
    TfsVarType typ;
    Variant written;
    TVarType type;
    Variant read;
  } cases[] = {
      {fvtInt, u"12", varInteger, 12},
      {fvtBool, 1, varBoolean, true},
      {fvtFloat, 2, varDouble, 2.0},
      {fvtFloat, VarFromDateTime(45000.5), varDate, VarFromDateTime(45000.5)},
      {fvtString, 3.5, varUString, u"3.5"},
      {fvtInt64, u"5000000000", varInt64, std::int64_t{5000000000}},
      {fvtVariant, u"text", varUString, u"text"},
      {fvtInt, Unassigned(), varInteger, 0},
      {fvtString, Unassigned(), varUString, u""},
  };
  for (const Case& c : cases) {
    TfsVariable v(u"v", c.typ, u"");
    v.SetValue(c.written);
    EXPECT_EQ(VarType(v.Value()), c.type) << c.typ;
    EXPECT_TRUE(v.Value() == c.read) << c.typ;
  }
  TfsVariable number(u"n", fvtInt, u"");
  // Text that is not a number fails the Integer conversion.
  EXPECT_THROW(number.SetValue(u"12a"), EVariantTypeCastError);
  // A read-only variable drops the write, so it still holds Null.
  number.SetIsReadOnly(true);
  number.SetValue(3);
  EXPECT_TRUE(VarIsNull(number.Value()));
}

TEST_F(Entities, SuppliedValuesAndStringVariables) {
  // Variables added to the script consult this handler when read.
  script.SetOnGetVarValue(TfsGetVariableValueEvent(&callbacks, &TCallbacks::GetVar));
  script.AddVariable(u"V", u"Integer", 4);
  TfsCustomVariable* v = script.Find(u"V");
  EXPECT_EQ(v->Value().AsInteger(), 4);  // Null from the handler: the stored value
  callbacks.Supply = true;
  EXPECT_EQ(v->Value().AsString(), u"supplied");

  TfsStringVariable s(u"s", fvtString, u"");
  // 12 is stored as the text '12'; Str gives the stored text itself, so changing index 0 makes
  // '72'.
  s.SetValue(12);
  s.Str()[0] = u'7';
  EXPECT_EQ(s.Value().AsString(), u"72");
  s.SetIsReadOnly(true);  // string variables do not consult the flag
  s.SetValue(u"x");
  EXPECT_EQ(s.Value().AsString(), u"x");
}

TEST_F(Entities, PublishedPropertiesOfTheHostClass) {
  // Find ignores case: flag and COUNT both find the published properties.
  TfsCustomHelper* flag = hostClass->Find(u"flag");
  TfsCustomHelper* count = hostClass->Find(u"COUNT");
  TfsCustomHelper* letter = hostClass->Find(u"Letter");
  TfsCustomHelper* buddy = hostClass->Find(u"Buddy");
  ASSERT_TRUE(flag && count && letter && buddy);
  EXPECT_EQ(hostClass->Find(u"OnPing"), nullptr);  // events are not properties
  // Types follow the field: bool gives Boolean, char16_t gives Char, and an object pointer gives a
  // class with its class name.
  EXPECT_EQ(flag->Typ(), fvtBool);
  EXPECT_EQ(letter->Typ(), fvtChar);
  EXPECT_EQ(buddy->Typ(), fvtClass);
  EXPECT_EQ(buddy->TypeName(), u"TTestHost");

  host.FCount = 3;
  EXPECT_EQ(Read(count, &host).AsInteger(), 3);
  Write(flag, &host, true);
  EXPECT_TRUE(host.FFlag);
  EXPECT_EQ(VarType(Read(flag, &host)), varBoolean);
  // A Char property takes the first character of a longer text, so 'xyz' stores 'x'.
  Write(letter, &host, u"xyz");
  EXPECT_EQ(host.FLetter, u'x');
  EXPECT_EQ(Read(letter, &host).AsString(), u"x");
  EXPECT_EQ(ErrorOf([&] { Write(letter, &host, u""); }),
            u"Exception: Cannot write an empty text into the character property Letter");

  // Heap objects of the host build lie above 4 GiB: a 32-bit reference would lose them.
  TTestHost other(nullptr);
  Write(buddy, &host, VarFromObject(&other));
  EXPECT_EQ(host.FBuddy, &other);
  EXPECT_EQ(VarToObject(Read(buddy, &host)), &other);

  EXPECT_EQ(ErrorOf([&] { Read(count, nullptr); }),
            u"Exception: Cannot reach Count through a nil object");
}

TEST_F(Entities, PropertiesThroughCallbacks) {
  // A property with both getter and setter passes through the callbacks; Fixed, with a getter
  // only, is read-only.
  hostClass->AddProperty(u"Size", u"Integer", TfsGetValueEvent(&callbacks, &TCallbacks::GetProp),
                         TfsSetValueEvent(&callbacks, &TCallbacks::SetProp));
  hostClass->AddProperty(u"Fixed", u"Boolean", TfsGetValueEvent(&callbacks, &TCallbacks::GetProp));
  TfsCustomHelper* size = hostClass->Find(u"Size");
  TfsCustomHelper* fixed = hostClass->Find(u"Fixed");
  Write(size, &host, 9);
  EXPECT_EQ(Read(size, &host).AsInteger(), 9);
  EXPECT_TRUE(fixed->IsReadOnly());
  Write(fixed, &host, false);  // ignored
  EXPECT_TRUE(Read(fixed, &host) == true);  // any non-zero value reads as true
  // The log holds no set FIXED, so the write to the read-only property never reached the setter;
  // names arrive upper-cased.
  EXPECT_EQ(callbacks.Log, (std::vector<String>{u"set SIZE", u"get SIZE", u"get FIXED"}));
}

TEST_F(Entities, OldStyleCallsWriteVariableParametersBack) {
  hostClass->AddMethod(u"procedure Swap(var A, B: Integer; C: Integer)",
                       TfsCallMethodEvent(&callbacks, &TCallbacks::CallOld));
  auto swap = static_cast<TfsMethodHelper*>(hostClass->Find(u"Swap"));
  // Arguments are set on the method's parameter items before the call, and Read then runs it on
  // host.
  swap->Params(0)->SetValue(1);
  swap->Params(1)->SetValue(2);
  swap->Params(2)->SetValue(3);
  EXPECT_EQ(Read(swap, &host).AsString(), u"old");
  EXPECT_EQ(callbacks.Instance, &host);
  EXPECT_EQ(callbacks.ClassType, TTestHost::StaticClass());
  // Swap exchanged elements 0 and 1 of the argument array and both var parameters took them back;
  // C, passed by value, sat at index 2.
  EXPECT_EQ(swap->Params(0)->Value().AsInteger(), 2);
  EXPECT_EQ(swap->Params(1)->Value().AsInteger(), 1);
  EXPECT_EQ(VarArrayGet(callbacks.LastParams, {2}).AsInteger(), 3);

  // The argument array is reset to Null after the call: the next call sees no stale values.
  hostClass->AddMethod(u"function Echo(X: Variant): Variant",
                       TfsCallMethodEvent(&callbacks, &TCallbacks::CallOld));
  auto echo = static_cast<TfsMethodHelper*>(hostClass->Find(u"Echo"));
  echo->Params(0)->SetValue(VarFromObject(&host));
  Variant echoed = Read(echo, &host);
  EXPECT_EQ(VarToObject(echoed), &host);  // an object argument and result stay whole
  // A method with an empty callback still reads, giving 0 for its Integer result.
  hostClass->AddMethod(u"function Nothing: Integer", TfsCallMethodEvent());
  EXPECT_EQ(Read(static_cast<TfsCustomHelper*>(hostClass->Find(u"Nothing")), &host).AsInteger(), 0);
}

TEST_F(Entities, NewStyleCallsUseGetParamAndSetParam) {
  hostClass->AddMethod(u"procedure Bump(var N: Integer)",
                       TfsCallMethodNewEvent(&callbacks, &TCallbacks::CallNew));
  auto bump = static_cast<TfsMethodHelper*>(hostClass->Find(u"Bump"));
  // BUMP adds one through SetParam, so the var argument goes from 41 to 42.
  bump->Params(0)->SetValue(41);
  Read(bump, &host);
  EXPECT_EQ(bump->Params(0)->Value().AsInteger(), 42);

  // A script-level method takes its description from its name and keeps the category given.
  script.AddMethod(u"function Global(X: Integer): Integer",
                   TfsCallMethodNewEvent(&callbacks, &TCallbacks::CallNew), u"ctg");
  auto global = static_cast<TfsMethodHelper*>(script.Find(u"Global"));
  EXPECT_EQ(global->Description(), u"Global");
  EXPECT_EQ(global->Category(), u"ctg");
  global->Params(0)->SetValue(5);
  // With no parent a global call receives a nil instance, and CallNew echoes argument 0.
  global->SetParentRef(nullptr);
  global->SetParentValue(Null());
  EXPECT_EQ(global->Value().AsInteger(), 5);
  EXPECT_EQ(callbacks.Instance, nullptr);

  EXPECT_EQ(ErrorOf([&] { Read(bump, nullptr); }),
            u"Exception: Cannot reach Bump through a nil object");
}

TEST_F(Entities, IndexedProperties) {
  // The index list 'Integer, String' becomes parameters p0 and p1, and the property becomes the
  // class's default. Reads and writes reach the callback as ITEMS.GET and ITEMS.SET.
  hostClass->AddDefaultProperty(u"Items", u"Integer, String", u"Variant",
                                TfsCallMethodNewEvent(&callbacks, &TCallbacks::CallNew));
  auto items = static_cast<TfsMethodHelper*>(hostClass->Find(u"Items"));
  EXPECT_EQ(items->Syntax(), u"function Items(p0: Integer; p1: String): Variant");
  EXPECT_EQ(hostClass->DefProperty(), items);
  ASSERT_EQ(items->Count(), 2);
  EXPECT_EQ(items->Params(1)->Name(), u"p1");
  EXPECT_EQ(items->Params(1)->Typ(), fvtString);
  items->Params(0)->SetValue(3);
  items->Params(1)->SetValue(u"k");
  EXPECT_EQ(Read(items, &host).AsInteger(), 3);
  // A write calls ITEMS.SET with the value in the slot after the indexes, GetParam(2), which is
  // Null again once the call returns.
  Write(items, &host, u"assigned");
  EXPECT_EQ(callbacks.SetValue.AsString(), u"assigned");
  EXPECT_TRUE(VarIsNull(items->GetParam(2)));  // reset after the call
  EXPECT_EQ(callbacks.Log, (std::vector<String>{u"ITEMS.GET", u"ITEMS.SET"}));

  hostClass->AddIndexProperty(u"Cells", u"Integer", u"String",
                              TfsCallMethodEvent(&callbacks, &TCallbacks::CallOld), true);
  auto cells = static_cast<TfsMethodHelper*>(hostClass->Find(u"Cells"));
  EXPECT_TRUE(cells->IsReadOnly());
  cells->Params(0)->SetValue(7);
  Write(cells, &host, u"v");
  EXPECT_EQ(callbacks.Log.back(), u"CELLS.SET");
  EXPECT_EQ(VarArrayHighBound(callbacks.LastParams, 1), 1);
  EXPECT_EQ(VarArrayGet(callbacks.LastParams, {1}).AsString(), u"v");  // the value comes last
}

TEST_F(Entities, ClassEntriesAndConstructors) {
  // The child class is registered with TTestHost as parent, so it finds the Create declared on
  // hostClass.
  TfsClassVariable* childClass = script.AddClass(TTestHostChild::StaticClass(), u"TTestHost");
  hostClass->AddConstructor(u"constructor Create(AOwner: TObject)",
                            TfsCallMethodNewEvent(&callbacks, &TCallbacks::CallNew));
  auto create = static_cast<TfsMethodHelper*>(childClass->Find(u"Create"));  // inherited
  ASSERT_NE(create, nullptr);
  EXPECT_EQ(create->Syntax(), u"function Create(AOwner: TObject): Constructor");
  EXPECT_EQ(create->Typ(), fvtConstructor);
  EXPECT_EQ(create->Params(0)->TypeName(), u"TObject");

  // Reading the class alone makes no object; with an argument it is a type cast.
  EXPECT_EQ(VarToObject(childClass->Value()), nullptr);
  // An argument to the class makes a type cast that returns that object, and the argument is
  // cleared after use.
  childClass->Params(0)->SetValue(VarFromObject(&host));
  EXPECT_EQ(VarToObject(childClass->Value()), &host);
  EXPECT_TRUE(VarIsNull(childClass->Params(0)->Value()));

  // The constructor builds the class the script named, through its factory.
  create->SetParentRef(childClass);
  create->SetParentValue(childClass->Value());
  create->Params(0)->SetValue(VarFromObject(&host));
  std::unique_ptr<TObject> built(VarToObject(create->Value()));
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->ClassType(), TTestHostChild::StaticClass());
  EXPECT_EQ(static_cast<TComponent*>(built.get())->Owner(), &host);
  EXPECT_EQ(callbacks.ClassType, TTestHostChild::StaticClass());
  // host drops built from its components before the unique_ptr deletes it.
  host.RemoveComponent(static_cast<TComponent*>(built.get()));

  // An owner that is not a component fails the cast with EInvalidCast.
  create->Params(0)->SetValue(VarFromObject(&callbacks));
  EXPECT_THROW(create->Value(), EInvalidCast);
}

TEST_F(Entities, ArrayAndStringHelpers) {
  TfsVariable arrays[] = {{u"a1", fvtArray, u""}, {u"a2", fvtArray, u""},
                          {u"a3", fvtArray, u""}, {u"a4", fvtArray, u""}};
  // Bounds come in low, high pairs per dimension: {0, 2} is one dimension and {0, 2, 1, 3} two, up
  // to four.
  arrays[0].SetValue(VarArrayCreate({0, 2}, varVariant));
  arrays[1].SetValue(VarArrayCreate({0, 2, 1, 3}, varVariant));
  arrays[2].SetValue(VarArrayCreate({0, 1, 0, 1, 0, 1}, varVariant));
  arrays[3].SetValue(VarArrayCreate({0, 1, 0, 1, 0, 1, 0, 1}, varVariant));
  TfsArrayHelper helper(u"__ArrayHelper", -1, fvtVariant, u"");
  EXPECT_EQ(helper.GetNumberOfRequiredParams(), 1);
  for (int dims = 1; dims <= 4; ++dims) {
    TfsVariable& array = arrays[dims - 1];
    helper.SetParentRef(&array);
    // The first three parameters are the indexes, all set to 1; for the 4-dimensional array Value
    // gives Null.
    for (int i = 0; i < 3; ++i) helper.Params(i)->SetValue(1);
    helper.SetValue(dims * 10);
    if (dims <= 3) {
      EXPECT_EQ(helper.Value().AsInteger(), dims * 10) << dims;
      std::vector<std::int32_t> at(dims, 1);
      EXPECT_EQ(VarArrayGet(*array.PValue(), at).AsInteger(), dims * 10);  // in place
    } else {
      EXPECT_TRUE(VarIsNull(helper.Value()));
    }
  }

  TfsVariable text(u"t", fvtString, u"");
  text.SetValue(u"abc");
  // The string helper indexes from 1: index 2 of 'abc' is 'b', and a write puts only the first
  // character of 'XY' there, making 'aXc'.
  TfsStringHelper chars;
  chars.SetParentRef(&text);
  chars.SetParentValue(text.Value());
  chars.Params(0)->SetValue(2);
  EXPECT_EQ(chars.Value().AsString(), u"b");
  chars.SetValue(u"XY");
  EXPECT_EQ(text.Value().AsString(), u"aXc");
  // Indexes outside 1..3 for the three-character text raise ERangeError for both reading and
  // writing.
  for (int outside : {0, 4}) {
    chars.Params(0)->SetValue(outside);
    EXPECT_THROW(chars.Value(), ERangeError) << outside;
    EXPECT_THROW(chars.SetValue(u"z"), ERangeError) << outside;
  }
}

TEST_F(Entities, EventsBindScriptProcedures) {
  // OnPing is registered with the adapter class; writing a procedure name to it creates the
  // binding.
  hostClass->AddEvent(u"OnPing", fsEventClass<TTestPingEvent>());
  TfsCustomHelper* onPing = hostClass->Find(u"OnPing");
  // Sender goes into both the procedure's parameter list and its own program, where
  // TRecordStatement finds it by name.
  auto proc = new TfsProcVariable(u"Pinged", fvtVariant, u"", &script, false);
  auto sender = new TfsParamItem(u"Sender", fvtClass, u"TObject", false, false);
  proc->Add(sender);
  proc->Prog()->Add(u"Sender", sender);
  std::vector<Variant> seen;
  proc->Prog()->Statement()->Add(new TRecordStatement(proc->Prog(), seen));
  script.Add(u"Pinged", proc);
  script.AddVariable(u"NotAProc", u"Integer", 0);

  // An unbound event reads as an empty text; 'pinged' in lower case binds the procedure Pinged.
  EXPECT_EQ(Read(onPing, &host).AsString(), u"");
  Write(onPing, &host, u"pinged");
  ASSERT_TRUE(static_cast<bool>(host.FOnPing));
  host.FOnPing(&host);
  ASSERT_EQ(seen.size(), 1u);  // the handler's own raising of the event is not re-entered
  EXPECT_EQ(VarToObject(seen[0]), &host);

  // Writing '0' clears the binding, while an Integer variable or an unknown name is refused.
  Write(onPing, &host, u"0");
  EXPECT_FALSE(static_cast<bool>(host.FOnPing));
  for (const char16_t* wrong : {u"NotAProc", u"Missing"})
    EXPECT_EQ(ErrorOf([&] { Write(onPing, &host, wrong); }),
              u"Exception: Event handler must be a procedure");
}

TEST_F(Entities, ObjectsKeepTheirWholeAddress) {
  TTestHost* object = new TTestHost(&host);
  script.AddObject(u"Obj", object);
  TfsCustomVariable* entry = script.Find(u"Obj");
  EXPECT_EQ(entry->Typ(), fvtClass);
  EXPECT_EQ(entry->TypeName(), u"TTestHost");
  EXPECT_EQ(VarType(entry->Value()), varObject);
  EXPECT_EQ(VarToObject(entry->Value()), object);
  const auto address = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(object));
  EXPECT_EQ(entry->Value().AsInt64(), address);
#ifndef _WIN32
  EXPECT_GT(address, std::int64_t{0xFFFFFFFF});  // the case a 32-bit reference would lose
#endif
}

TEST_F(Entities, FullTypeNames) {
  struct Case {
    TfsVarType typ;
    const char16_t* name;
  } cases[] = {{fvtInt, u"Integer"}, {fvtBool, u"Boolean"}, {fvtFloat, u"Extended"},
               {fvtChar, u"Char"},   {fvtString, u"String"}, {fvtClass, u"TMine"},
               {fvtArray, u"Array"}, {fvtVariant, u"Variant"}, {fvtEnum, u"TMine"},
               {fvtConstructor, u"Variant"}, {fvtInt64, u"Int64"}};
  // Float shows as Extended, class and enum types by the name given, and a constructor as Variant.
  for (const Case& c : cases)
    EXPECT_EQ(TfsCustomVariable(u"x", c.typ, u"TMine").GetFullTypeName(), c.name);
}
