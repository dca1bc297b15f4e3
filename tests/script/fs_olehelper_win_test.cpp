// Late-bound access from scripts to an automation object of the test's own, which records how
// each member is invoked.
#include "script/fs_olehelper.h"

#include <windows.h>
#include <oleauto.h>

#include <gtest/gtest.h>

#include "script/fs_script.h"
#include "script/fs_startup.h"
#include "ui/ole_automation.h"

namespace {

// One recorded Invoke: the member name found from its DISPID, the dispatch flags, the positional
// values as text, the count of named arguments, and whether the caller supplied a result slot.
struct TInvocation {
  String Name;
  WORD Flags;
  std::vector<String> Args;  // in source order
  UINT NamedArgs;
  // True only when exactly one named argument is passed and it is DISPID_PROPERTYPUT, the form a
  // property assignment uses.
  bool PutNamed;
  bool WantsResult;
};

// A dispatch object without type information that resolves five fixed names and appends every
// Invoke to Calls; "Twice" returns its values joined by commas and "Fail" reports a server
// exception.
class TRecorder : public IDispatch {
 public:
  std::vector<TInvocation> Calls;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    // Only IUnknown and IDispatch are answered; any other request clears the out pointer.
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
      *object = this;
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++FReferences; }
  // Release never frees the object; the count only lets a test check that every AddRef was
  // matched, with 1 meaning the script holds nothing.
  ULONG STDMETHODCALLTYPE Release() override { return --FReferences; }  // owned by the test
  // Zero type infos, so callers must bind through GetIDsOfNames and Invoke alone.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
    *n = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID,
                                          DISPID* id) override {
    // Only the first name is looked up, case-insensitively, and the DISPID is the 1-based index
    // into kNames: "run" gives 1 and "Many" gives 5.
    for (size_t i = 0; i < std::size(kNames); ++i) {
      if (lstrcmpiW(names[0], kNames[i]) == 0) {
        *id = static_cast<DISPID>(i + 1);
        return S_OK;
      }
    }
    // DISP_E_UNKNOWNNAME is 80020006, the code the test of a missing member expects in the raised
    // message.
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* p,
                                   VARIANT* result, EXCEPINFO* exception, UINT*) override {
    // kNames[id - 1] relies on id being one of the DISPIDs handed out by GetIDsOfNames.
    TInvocation call{String(reinterpret_cast<const Char*>(kNames[id - 1])), flags, {},
                     p->cNamedArgs,
                     p->cNamedArgs == 1 && p->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT,
                     result != nullptr};
    // Automation passes arguments last first, so walking k down from cArgs - 1 restores source
    // order: for Twice(4, 'five'), rgvarg[1] is 4 and rgvarg[0] is 'five'.
    for (UINT k = p->cArgs; k-- > 0;) {
      VARIANT text;
      VariantInit(&text);
      // Objects are recorded as a marker because converting an IDispatch to text would call its
      // default member through this same Invoke.
      if (p->rgvarg[k].vt == VT_DISPATCH) {
        call.Args.push_back(u"<object>");
      } else {
        // The conversion result is not checked; the number 4 becomes "4".
        VariantChangeType(&text, &p->rgvarg[k], 0, VT_BSTR);
        call.Args.push_back(String(reinterpret_cast<const Char*>(text.bstrVal)));
        VariantClear(&text);
      }
    }
    Calls.push_back(call);
    // Only when the caller asked for a result: Twice(4, 'five') gives "4,five", which Show then
    // prints.
    if (call.Name == u"Twice" && result != nullptr) {
      String joined;
      for (const String& arg : call.Args) joined += (joined.empty() ? u"" : u",") + arg;
      result->vt = VT_BSTR;
      result->bstrVal = SysAllocString(reinterpret_cast<const wchar_t*>(joined.c_str()));
    }
    // Fail is still recorded first, and its source and description are what the helper adds to its
    // message as the Source and Description lines.
    if (call.Name == u"Fail") {
      *exception = EXCEPINFO{};
      exception->bstrSource = SysAllocString(L"src");
      exception->bstrDescription = SysAllocString(L"desc");
      return DISP_E_EXCEPTION;
    }
    return S_OK;
  }

  ULONG References() const { return FReferences; }

 private:
  // The order of this array fixes the DISPIDs.
  static constexpr const wchar_t* kNames[] = {L"Run", L"Twice", L"Value", L"Fail", L"Many"};
  // Starts at 1 for the test's own reference.
  ULONG FReferences = 1;
};

// Host procedure Show: appends the text of its first parameter to Lines, where the tests read the
// script's output.
class TShow : public TObject {
 public:
  Variant Call(TObject*, TClass, const String&, TfsMethodHelper* caller) {
    Lines.push_back(VarToStr(caller->GetParam(0)));
    return Null();
  }
  std::vector<String> Lines;
};

struct Automation : ::testing::Test {
  void SetUp() override {
    StartScriptEngine();
    script.AddRTTI();
  }
  void TearDown() override {
    script.Clear();
    script.ClearRTTI();
  }

  // Compiles and runs `source`; the message of what it raised, or empty.
  String Run(const String& source) {
    // Clearing first drops the previous program and its variables, so Run can be called several
    // times in one test; Show and o are then registered again.
    script.Clear();
    script.AddMethod(u"procedure Show(V: Variant)", TfsCallMethodNewEvent(&show, &TShow::Call));
    script.AddVariable(u"o", u"Variant", VarFromIDispatch(&recorder));
    script.Lines()->SetText(source);
    // A compile error comes back as "ERR", its position and its message, and nothing is executed.
    if (!script.Compile()) return u"ERR " + script.ErrorPos() + u" " + script.ErrorMsg();
    try {
      script.Execute();
    } catch (const EOleError& e) {
      return u"OLE " + e.Message();
    } catch (const Exception& e) {
      return e.Message();
    }
    return {};
  }

  // Declared first, so COM is initialised before the other members are built and torn down after
  // them.
  TOleInitializer ole;
  TRecorder recorder;
  TShow show;
  // Declared last, so the script is destroyed first and gives up its references before the
  // recorder and show go away.
  TfsScript script{nullptr};
};

TEST_F(Automation, MembersAreInvokedByNameWithTheFlagsOfTheirUse) {
  EXPECT_EQ(Run(u"var x: Variant; begin o.Run; x := o.Twice(4, 'five'); Show(x); "
                u"o.Value := 5; o.Value := o end."),
            u"");
  // Show is a host method and reading o itself calls nothing, so only the four member accesses are
  // recorded.
  ASSERT_EQ(recorder.Calls.size(), 4u);
  const TInvocation& run = recorder.Calls[0];
  EXPECT_EQ(run.Flags, DISPATCH_METHOD);  // a statement asks for no result
  EXPECT_FALSE(run.WantsResult);
  const TInvocation& twice = recorder.Calls[1];
  // A call used as a value may be either a method or a property read, so both flags are set.
  EXPECT_EQ(twice.Flags, DISPATCH_METHOD | DISPATCH_PROPERTYGET);
  EXPECT_TRUE(twice.WantsResult);
  EXPECT_EQ(twice.Args, (std::vector<String>{u"4", u"five"}));  // in source order
  EXPECT_EQ(show.Lines, std::vector<String>{u"4,five"});
  const TInvocation& put = recorder.Calls[2];
  EXPECT_EQ(put.Flags, DISPATCH_PROPERTYPUT);
  EXPECT_TRUE(put.PutNamed);
  EXPECT_EQ(put.Args, std::vector<String>{u"5"});
  EXPECT_FALSE(put.WantsResult);
  const TInvocation& putRef = recorder.Calls[3];
  // Assigning an object value picks PUTREF instead of PUT.
  EXPECT_EQ(putRef.Flags, DISPATCH_PROPERTYPUTREF);
  EXPECT_TRUE(putRef.PutNamed);
  EXPECT_EQ(putRef.Args, std::vector<String>{u"<object>"});
}

TEST_F(Automation, AChainThroughAVariantThatIsEmptyAtCompileTimeBindsOnFirstUse) {
  EXPECT_EQ(Run(u"var p: Variant; begin p := o; p.Run; Show(p.Twice(1)) end."), u"");
  ASSERT_EQ(recorder.Calls.size(), 2u);
  EXPECT_EQ(recorder.Calls[0].Name, u"Run");
  EXPECT_EQ(show.Lines, std::vector<String>{u"1"});
}

TEST_F(Automation, AFailingCallRaisesTheCodeTheMemberAndTheServersInformation) {
  // 80020009 is DISP_E_EXCEPTION; the message adds the member name, the system text and the
  // server's two strings.
  EXPECT_EQ(Run(u"begin o.Fail(1) end."),
            u"OLE error 80020009: Fail: " + OleSystemErrorText(DISP_E_EXCEPTION) +
                u"\r\nSource        ::  src\r\nDescription ::  desc");
  // The first 27 characters are "OLE error 80020006: Missing"; the rest is system text.
  EXPECT_EQ(Run(u"begin o.Missing end.").substr(0, 27), u"OLE error 80020006: Missing");
}

TEST_F(Automation, AtMostSixtyFourValuesGoInOneCall) {
  String many;
  // Builds "1,2,...,64".
  for (int i = 1; i <= 64; ++i) many += (i > 1 ? u"," : u"") + IntToStr(i);
  EXPECT_EQ(Run(u"begin o.Many(" + many + u") end."), u"");
  ASSERT_EQ(recorder.Calls.size(), 1u);
  EXPECT_EQ(recorder.Calls[0].Args.size(), 64u);
  EXPECT_EQ(recorder.Calls[0].Args.back(), u"64");
  EXPECT_EQ(Run(u"begin o.Many(" + many + u", 65) end."),
            u"Too many values for the automation member Many: 65, at most 64");
  // In an indexed assignment the 64 indexes plus the assigned value also make 65.
  EXPECT_EQ(Run(u"begin o.Many[" + many + u"] := 65 end."),
            u"Too many values for the automation member Many: 65, at most 64");
  // Neither call that exceeded the limit reached Invoke.
  EXPECT_EQ(recorder.Calls.size(), 1u);
}

TEST_F(Automation, TheScriptGivesBackEveryReferenceItTook) {
  EXPECT_EQ(Run(u"var p: Variant; begin p := o; p.Value := o; p.Run end."), u"");
  // Clearing releases the variables that held o, so only the test's own reference remains.
  script.Clear();
  EXPECT_EQ(recorder.References(), 1u);
}

TEST_F(Automation, AnUnknownClassIsTheAutomationHelpersError) {
  EXPECT_EQ(Run(u"var v: Variant; begin v := CreateOleObject('No.Such.Class') end."),
            u"OLE Invalid class string");
}

}  // namespace
