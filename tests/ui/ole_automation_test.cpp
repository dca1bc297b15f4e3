// Late-bound calls against a small automation object of the test's own.
#include "ui/ole_automation.h"

#include <windows.h>
#include <oleauto.h>

#include <gtest/gtest.h>

#include "test_util.h"

namespace {

// value (get/put), add(a, b), double(byref x), fail(): enough to see every path of a call.
class TCalculator : public IDispatch {
 public:
  // Starts at 1 for the test's own hold on this stack object; AddRef and Release only move the
  // count and never free, so the count after the variants are gone shows whether each AddRef was
  // matched by a Release.
  ULONG References = 1;
  double Value = 0;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
      *object = this;
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++References; }
  ULONG STDMETHODCALLTYPE Release() override { return --References; }  // owned by the test
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override { *n = 0; return S_OK; }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  // Only names[0] is looked up, without regard to case, and the id is the position plus one, so
  // value is 1, add 2, double 3 and fail 4, the cases Invoke switches on; any other name gives
  // DISP_E_UNKNOWNNAME.
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* id) override {
    const wchar_t* known[] = {L"value", L"add", L"double", L"fail"};
    for (DISPID i = 0; i < 4; ++i) {
      if (lstrcmpiW(names[0], known[i]) == 0) {
        *id = i + 1;
        return S_OK;
      }
    }
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* p, VARIANT* result,
                                   EXCEPINFO* exception, UINT*) override {
    switch (id) {
      case 1:
        // A put must carry exactly one named argument, DISPID_PROPERTYPUT, else it fails; the
        // value is converted to a double, so anything that cannot convert gives a type mismatch.
        // Any other flags read the property.
        if (flags & DISPATCH_PROPERTYPUT) {
          if (p->cNamedArgs != 1 || p->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT) return DISP_E_PARAMNOTOPTIONAL;
          VARIANT v;
          VariantInit(&v);
          if (FAILED(VariantChangeType(&v, &p->rgvarg[0], 0, VT_R8))) return DISP_E_TYPEMISMATCH;
          Value = v.dblVal;
          return S_OK;
        }
        result->vt = VT_R8;
        result->dblVal = Value;
        return S_OK;
      case 2: {
        // The arguments arrive in reverse order, so rgvarg[1] is printed first: add(3, 4) gives
        // "3-4" only if the caller reversed them.
        if (p->cArgs != 2) return DISP_E_BADPARAMCOUNT;
        // rgvarg[1] is the left argument
        result->vt = VT_BSTR;
        wchar_t text[64];
        wsprintfW(text, L"%d-%d", p->rgvarg[1].lVal, p->rgvarg[0].lVal);
        result->bstrVal = SysAllocString(text);
        return S_OK;
      }
      case 3: {
        // The argument must be a reference to a variant holding a 32-bit integer; it is doubled
        // where it lies, so 21 in the caller's variant becomes 42 with no result value.
        VARIANT* x = p->rgvarg[0].pvarVal;
        if (p->rgvarg[0].vt != (VT_BYREF | VT_VARIANT) || x->vt != VT_I4) return DISP_E_TYPEMISMATCH;
        x->lVal *= 2;
        return S_OK;
      }
      // The description goes back through the EXCEPINFO with DISP_E_EXCEPTION, which the caller
      // has to turn into the message of its exception.
      case 4:
        *exception = EXCEPINFO{};
        exception->bstrDescription = SysAllocString(L"The calculator is tired");
        exception->scode = E_FAIL;
        return DISP_E_EXCEPTION;
    }
    // Reached only for ids outside 1 to 4, which GetIDsOfNames never hands out.
    return DISP_E_MEMBERNOTFOUND;
  }
};

}  // namespace

TEST(OleAutomation, GetPutCallAndReferencesThroughAVariant) {
  TCalculator calculator;
  {
    // The inner scope ends every variant that holds the object before the reference count is
    // checked.
    Variant object = VarFromIDispatch(&calculator);
    // Upper-case "VALUE" still finds property 1 because the name lookup ignores case.
    OlePut(object, u"VALUE", Variant(2.5));
    EXPECT_EQ(OleGet(object, u"value").AsDouble(), 2.5);
    Variant args[] = {Variant(3), Variant(4)};
    EXPECT_EQ(OleCall(object, u"Add", args).AsString(), u"3-4");
    Variant x = 21;
    Variant byRef[] = {VarByRef(x)};
    OleCall(object, u"double", byRef);
    EXPECT_EQ(x.AsInteger(), 42);
    EXPECT_EQ(MessageOf<EOleException>([&] { OleCall(object, u"fail"); }), u"The calculator is tired");
    // "nothing" fails at the name lookup, before Invoke, and is raised as EOleError naming the
    // member.
    EXPECT_EQ(MessageOf<EOleError>([&] { OleGet(object, u"nothing"); }),
              u"Method 'nothing' not supported by automation object");
  }
  EXPECT_EQ(calculator.References, 1u);  // every reference the variants took is given back
}

TEST(OleAutomation, UnknownClassIsAClearError) {
  // Creating an object by class name needs OLE initialised on the thread for the scope of the
  // check.
  TOleInitializer ole;
  // A class name that is not registered is raised as EOleSysError carrying the system's text for
  // the failure.
  EXPECT_EQ(MessageOf<EOleSysError>([] { CreateOleObject(u"Velmora.NoSuchApplication"); }), u"Invalid class string");
  // A variant holding a plain integer has no dispatch interface, so a get raises a cast error
  // before any call.
  EXPECT_THROW(OleGet(Variant(5), u"x"), EVariantTypeCastError);
}
