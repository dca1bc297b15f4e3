/*
 * Exercises the script's symbol table and the machinery around it: case-insensitive lookup that
 * walks up parent scripts, registration calls that leave an existing name alone, enumerations and
 * sets, removal by the owner stamp set with SetAddedBy, binding modules instantiated by AddRTTI,
 * forms whose components become class members, executable-line tracking with the run-line event,
 * and published properties. The Script fixture starts the engine and registers the Integer, String
 * and Variant types before each test, and tests that add typed variables rely on those names.
 * Several expectations depend on the order in which Clear, ClearRTTI and AddRTTI are called.
 */
#include "script/fs_script.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/streams.h"
#include "script/fs_startup.h"
#include "test_util.h"

namespace {

// A binding module of the tests' own: one constant per instance.
class TTestModule : public TfsRTTIModule {
  VELMORA_CLASS(TTestModule, TfsRTTIModule)

 public:
  // Each construction adds one constant and bumps the counter, so a test can tell how many times
  // AddRTTI built the module.
  explicit TTestModule(TfsScript* script) : TfsRTTIModule(script) {
    script->AddConst(u"ModuleConst", u"Integer", 7);
    ++Instances;
  }
  // Shared by every test in the process, so a test that counts must reset it first.
  static inline int Instances = 0;
};

// Registers the test module for the duration of a test.
struct ModuleRegistration {
  // Needs the engine started, because ScriptModuleClasses() is null after StopScriptEngine; the
  // destructor erases every copy so later AddRTTI calls no longer build the module.
  ModuleRegistration() { ScriptModuleClasses()->push_back(TTestModule::StaticClass()); }
  ~ModuleRegistration() { std::erase(*ScriptModuleClasses(), TTestModule::StaticClass()); }
};

struct Script : ::testing::Test {
  // The engine is started again for each test; the test that stops it restarts it before
  // returning.
  void SetUp() override {
    StartScriptEngine();
    script.AddType(u"Integer", fvtInt);
    script.AddType(u"String", fvtString);
    script.AddType(u"Variant", fvtVariant);
  }
  TfsScript script{nullptr};
};

// The form classes give AddForm a two-level hierarchy, which is where the registered class's
// Ancestor name comes from.
class TForm : public TComponent {
  VELMORA_CLASS(TForm, TComponent)

 public:
  explicit TForm(TComponent* owner) : TComponent(owner) {}
};

class TForm1 : public TForm {
  VELMORA_CLASS(TForm1, TForm)

 public:
  explicit TForm1(TComponent* owner) : TForm(owner) {}
};

class TRunLineListener : public TObject {
 public:
  // Records the name of the script that called RunLine, not the one that owns the handler, so the
  // test can see which handler was reached.
  void RunLine(TfsScript* sender, const String& unitName, const String& pos) {
    Calls.push_back(sender->Name() + u"|" + unitName + u"|" + pos);
  }
  std::vector<String> Calls;
};

}  // namespace

TEST_F(Script, LookupIgnoresCaseAndWalksUpTheParents) {
  TfsScript child(nullptr);
  child.SetParent(&script);
  script.AddVariable(u"Counter", u"Integer", 1);
  script.AddVariable(u"Shared", u"Integer", 2);
  child.AddVariable(u"Shared", u"String", u"mine");  // skipped: the parent already has it
  // AddVariable looks through the parent, so the child gets nothing of its own here.
  EXPECT_EQ(child.FindLocal(u"shared"), nullptr);
  // Add does not check for known names, so this is how the child ends up hiding the parent's
  // entry.
  child.Add(u"Shared", new TfsVariable(u"Shared", fvtString, u""));

  EXPECT_EQ(script.Find(u"COUNTER")->Value().AsInteger(), 1);
  EXPECT_EQ(child.Find(u"counter"), script.Find(u"Counter"));
  EXPECT_NE(child.Find(u"shared"), script.Find(u"Shared"));  // the child's hides the parent's
  EXPECT_EQ(child.FindLocal(u"Counter"), nullptr);
  EXPECT_EQ(child.Find(u"Nothing"), nullptr);

  // Same name in another case, added after Counter: lookup must return this newer entry.
  auto later = new TfsVariable(u"COUNTER", fvtInt, u"");
  script.Add(u"COUNTER", later);
  EXPECT_EQ(script.Find(u"Counter"), later);  // the most recently added of equal names
  script.Remove(later);
  delete later;
  // After removal the pointer is no longer in the list, so a second Remove throws EListError
  // instead of doing nothing.
  EXPECT_THROW(script.Remove(later), EListError);
}

TEST_F(Script, RegistrationsSkipKnownNames) {
  script.AddConst(u"Answer", u"Integer", 42);
  // Both later registrations under Answer are skipped, so the first constant of 42 remains.
  script.AddConst(u"Answer", u"Integer", 43);
  script.AddVariable(u"Answer", u"Integer", 44);
  script.AddType(u"Answer", fvtString);
  TfsCustomVariable* answer = script.Find(u"Answer");
  EXPECT_EQ(answer->Value().AsInteger(), 42);
  EXPECT_TRUE(answer->IsReadOnly());
  // Writing to a constant is silently ignored rather than raising an error.
  answer->SetValue(1);
  EXPECT_EQ(answer->Value().AsInteger(), 42);

  EXPECT_NE(script.AddClass(TStringList::StaticClass(), u"TStrings"), nullptr);
  // A second AddClass for an already registered class returns nullptr.
  EXPECT_EQ(script.AddClass(TStringList::StaticClass(), u"TStrings"), nullptr);
  EXPECT_NE(script.FindClass(u"tstringlist"), nullptr);
  // FindClass returns only class entries, not constants with the name.
  EXPECT_EQ(script.FindClass(u"Answer"), nullptr);

  // A class declared under another name is known by that name only, objects of it too.
  TfsClassVariable* renamed = script.AddClass(TMemoryStream::StaticClass(), u"TStream", u"TBuffer");
  ASSERT_NE(renamed, nullptr);
  EXPECT_EQ(renamed->ClassRef(), TMemoryStream::StaticClass());
  EXPECT_EQ(script.FindClass(u"TMemoryStream"), nullptr);
  TMemoryStream buffer;
  TStringList list;
  // ClassNameOf reports the declared name for a renamed class and the class's own name otherwise.
  EXPECT_EQ(script.ClassNameOf(&buffer), u"TBuffer");
  EXPECT_EQ(script.ClassNameOf(&list), u"TStringList");

  // An unknown name makes SetVariable create a Variant-typed variable.
  script.SetVariable(u"Fresh", u"x");
  EXPECT_EQ(script.Find(u"Fresh")->Typ(), fvtVariant);
  // Assigning again keeps the variable, while the held value takes the integer type.
  script.SetVariable(u"Fresh", 3);
  EXPECT_EQ(VarType(script.Find(u"Fresh")->Value()), varInteger);
}

TEST_F(Script, EnumerationsAndSets) {
  // Spaces after commas are dropped from the names. Enum items get 0, 1, 2 by position; set items
  // get powers of two, so Bold, Italic and Underline are 1, 2 and 4.
  script.AddEnum(u"TColors", u"Red, Green,Blue");
  script.AddEnumSet(u"TStyles", u"Bold, Italic,Underline");
  struct Case {
    const char16_t* name;
    int value;
    const char16_t* typeName;
  } cases[] = {{u"Red", 0, u"TColors"},  {u"Green", 1, u"TColors"},    {u"Blue", 2, u"TColors"},
               {u"Bold", 1, u"TStyles"}, {u"Italic", 2, u"TStyles"}, {u"Underline", 4, u"TStyles"}};
  for (const Case& c : cases) {
    TfsCustomVariable* entry = script.Find(c.name);
    ASSERT_NE(entry, nullptr) << StringToUtf8(c.name);
    EXPECT_EQ(entry->Value().AsInteger(), c.value);
    EXPECT_EQ(entry->Typ(), fvtEnum);
    EXPECT_EQ(entry->TypeName(), c.typeName);
    EXPECT_TRUE(entry->IsReadOnly());
  }
  // The type name itself is registered as an fvtEnum entry.
  EXPECT_EQ(script.Find(u"TColors")->Typ(), fvtEnum);
}

TEST_F(Script, RemovalByOwnerStamp) {
  int report = 0, other = 0;
  script.SetAddedBy(&report);
  script.AddVariable(u"A", u"Integer", 1);
  script.AddVariable(u"B", u"Integer", 2);
  script.SetAddedBy(&other);
  script.AddVariable(u"C", u"Integer", 3);
  script.SetAddedBy(nullptr);
  script.Statement()->Add(new TfsStatement(&script, u"", u"1:1"));
  script.AddCodeLine(u"", u"1:1");

  // RemoveItems drops only entries stamped with the given owner; statements and code lines stay,
  // so Count is still 1.
  script.RemoveItems(&report);
  EXPECT_EQ(script.Find(u"A"), nullptr);
  EXPECT_EQ(script.Find(u"B"), nullptr);
  EXPECT_NE(script.Find(u"C"), nullptr);
  EXPECT_EQ(script.Statement()->Count(), 1);

  script.SetErrorMsg(u"kept");
  // ClearItems removes the owner's entries and also empties the program and its executable lines,
  // but keeps the unstamped Integer type and the error message.
  script.ClearItems(&other);
  EXPECT_EQ(script.Find(u"C"), nullptr);
  EXPECT_NE(script.Find(u"Integer"), nullptr);
  EXPECT_EQ(script.Statement()->Count(), 0);
  EXPECT_FALSE(script.IsExecutableLine(1));
  EXPECT_EQ(script.ErrorMsg(), u"kept");
}

TEST_F(Script, BindingModulesSurviveClearUntilClearRTTI) {
  ModuleRegistration registration;
  TTestModule::Instances = 0;
  script.AddRTTI();
  // A second AddRTTI builds no new module instance.
  script.AddRTTI();
  EXPECT_EQ(TTestModule::Instances, 1);
  // Entries added by modules carry fsRTTIMarker, and the script's own stamp is back to nullptr
  // afterwards.
  EXPECT_EQ(script.Find(u"ModuleConst")->AddedBy(), fsRTTIMarker);
  EXPECT_EQ(script.AddedBy(), nullptr);

  script.AddVariable(u"Mine", u"Integer", 1);
  script.SetErrorMsg(u"error");
  // Clear removes every entry not added by AddRTTI, including the types from SetUp, and resets the
  // error message.
  script.Clear();
  EXPECT_NE(script.Find(u"ModuleConst"), nullptr);
  EXPECT_EQ(script.Find(u"Mine"), nullptr);
  EXPECT_EQ(script.Find(u"Integer"), nullptr);
  EXPECT_EQ(script.ErrorMsg(), u"");
  EXPECT_NE(script.Find(u"IntToStr"), nullptr);  // the standard functions come first

  // ClearRTTI empties the script completely, so the next AddRTTI builds the module again.
  script.ClearRTTI();
  EXPECT_EQ(script.Count(), 0);
  script.AddRTTI();
  EXPECT_EQ(TTestModule::Instances, 2);
}

TEST_F(Script, ModuleListLivesFromStartUpToShutDown) {
  ASSERT_NE(ScriptModuleClasses(), nullptr);
  StopScriptEngine();
  EXPECT_EQ(ScriptModuleClasses(), nullptr);
  TfsScript lonely(nullptr);
  // Count stays 0, not even the standard functions appear, so those come through the module list
  // as well.
  lonely.AddRTTI();  // nothing to instantiate
  EXPECT_EQ(lonely.Count(), 0);
  StartScriptEngine();
  EXPECT_NE(ScriptModuleClasses(), nullptr);
}

TEST_F(Script, ComponentsOfFormsBecomeMembers) {
  TForm1 form(nullptr);
  form.SetName(u"Form1");
  auto list = new TComponent(&form);
  list->SetName(u"Items");
  TComponent plain(nullptr);
  plain.SetName(u"Plain");

  script.AddComponent(&plain);  // neither a form, a data module nor a frame
  EXPECT_EQ(script.Find(u"Plain"), nullptr);

  // Registers the form's class with its ancestor, one member per owned component, and a variable
  // for the form under its Name.
  script.AddForm(&form);
  TfsClassVariable* formClass = script.FindClass(u"TForm1");
  ASSERT_NE(formClass, nullptr);
  EXPECT_EQ(formClass->Ancestor(), u"TForm");
  TfsCustomHelper* member = formClass->Find(u"items");
  ASSERT_NE(member, nullptr);
  // A member resolves against a parent object, which must be set before Value can return the
  // component.
  member->SetParentValue(VarFromObject(&form));
  EXPECT_EQ(VarToObject(member->Value()), list);
  EXPECT_EQ(VarToObject(script.Find(u"Form1")->Value()), &form);
}

TEST_F(Script, DebuggingSupport) {
  script.AddCodeLine(u"", u"3:5");
  script.AddCodeLine(u"", u"3:9");
  script.AddCodeLine(u"Unit2", u"10:1");
  EXPECT_TRUE(script.IsExecutableLine(3));
  EXPECT_FALSE(script.IsExecutableLine(4));
  EXPECT_FALSE(script.IsExecutableLine(10));
  EXPECT_TRUE(script.IsExecutableLine(10, u"unit2"));

  TRunLineListener nearer, farther;
  TfsScript middle(nullptr), inner(nullptr);
  middle.SetParent(&script);
  inner.SetParent(&middle);
  inner.SetName(u"Inner");
  inner.RunLine(u"", u"1:1");  // no handler anywhere: nothing happens
  script.SetOnRunLine(TfsRunLineEvent(&farther, &TRunLineListener::RunLine));
  // With no handler of its own, inner reaches its grandparent's handler.
  inner.RunLine(u"U", u"2:1");
  middle.SetOnRunLine(TfsRunLineEvent(&nearer, &TRunLineListener::RunLine));
  // The nearest handler in the parent chain wins, and the farther one is not called as well.
  inner.RunLine(u"U", u"3:1");
  EXPECT_EQ(farther.Calls, std::vector<String>{u"Inner|U|2:1"});
  EXPECT_EQ(nearer.Calls, std::vector<String>{u"Inner|U|3:1"});
}

TEST_F(Script, PublishedProperties) {
  TStringList lines;
  lines.Add(u"begin end.");
  // Assigning Lines copies the text into the script's own list, which is why the pointers differ;
  // Text ends each line with CRLF.
  SetObjectProp(&script, u"Lines", &lines);
  EXPECT_EQ(script.Lines()->Text(), u"begin end.\r\n");
  EXPECT_NE(script.Lines(), &lines);
  EXPECT_EQ(GetStrProp(&script, u"SyntaxType"), u"PascalScript");
  EXPECT_EQ(script.IncludePath()->Count(), 1);
}
