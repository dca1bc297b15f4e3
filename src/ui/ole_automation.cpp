// IDispatch calls by name with VARIANT marshalling both ways; by-reference arguments are copied
// back after the call, and failures become exceptions carrying the server's or the system's text.
#include "ui/ole_automation.h"

#include "ui/win32.h"

#include <ole2.h>
#include <oleauto.h>

#include <vector>

#include "base/numbers.h"
#include "base/win_text.h"

namespace {

// A system automation object in the variant's dispatch kind. It owns one reference to the
// IDispatch and lives as long as variants hold it.
class TSystemDispatch final : public IVarDispatch {
 public:
  // The count starts at zero, so the IDispatch reference handed in is given up only when a Release
  // that follows AddRef calls brings the count back to zero.
  explicit TSystemDispatch(IDispatch* dispatch) : FDispatch(dispatch) {}  // takes its reference
  void AddRef() override { ++FReferences; }
  void Release() override {
    if (--FReferences == 0) {
      FDispatch->Release();
      delete this;
    }
  }
  IDispatch* Get() const { return FDispatch; }

 private:
  // The destructor is private, so only the delete in Release can destroy the object, never a stack
  // instance or an outside delete.
  ~TSystemDispatch() = default;
  IDispatch* FDispatch;
  ULONG FReferences = 0;
};

// Texts for the codes an automation client meets, where the system has none of its own.
String OleErrorText(HRESULT code) {
  // The system's text is tried first; the switch runs only when it is empty.
  String text = SystemErrorMessage(static_cast<DWORD>(code));
  if (!text.empty()) return text;
  switch (code) {
    case CO_E_CLASSSTRING: return u"Invalid class string";
    case REGDB_E_CLASSNOTREG: return u"Class not registered";
    case DISP_E_UNKNOWNNAME: return u"Unknown name";
    case DISP_E_MEMBERNOTFOUND: return u"Member not found";
    case DISP_E_TYPEMISMATCH: return u"Type mismatch";
    case DISP_E_BADPARAMCOUNT: return u"Invalid number of parameters";
    case DISP_E_PARAMNOTOPTIONAL: return u"Parameter not optional";
    case DISP_E_OVERFLOW: return u"Out of present range";
    case E_NOINTERFACE: return u"Interface not supported";
    case E_OUTOFMEMORY: return u"Out of memory";
    // Casting through uint32_t before widening stops sign extension, so a failure code such as
    // 0x80004005 prints as 80004005 rather than with eight leading F digits.
    default: return u"OLE error " + IntToHex(static_cast<std::int64_t>(static_cast<uint32_t>(code)), 8);
  }
}

[[noreturn]] void RaiseOleError(HRESULT code) { throw EOleSysError(OleErrorText(code)); }

// The caller must already own one reference for the new variant to take over; VarFromIDispatch
// adds one first, while CreateOleObject and QueryInterface results pass theirs straight in.
Variant FromDispatch(IDispatch* dispatch) {  // takes the caller's reference
  return VarFromDispatch(new TSystemDispatch(dispatch));
}

IDispatch* DispatchOf(const Variant& object) {
  // Only objects wrapped by FromDispatch pass the cast; any other kind of dispatch raises. The
  // pointer returned is borrowed, with no reference added.
  auto* held = dynamic_cast<TSystemDispatch*>(VarToDispatch(object));
  if (!held) throw EOleError(u"Variant does not reference an automation object");
  return held->Get();
}

// A VARIANT that clears itself.
struct TOleVariant {
  VARIANT V;
  // VariantInit marks the VARIANT empty, so the destructor's VariantClear is harmless when nothing
  // was ever stored.
  TOleVariant() { VariantInit(&V); }
  ~TOleVariant() { VariantClear(&V); }
  TOleVariant(const TOleVariant&) = delete;
  TOleVariant& operator=(const TOleVariant&) = delete;
};

void ToOle(const Variant& source, VARIANT& target) {
  // A by-reference variant is passed as the value it points at; OleInvoke builds the VT_BYREF
  // wrapping itself. The target is written without being cleared first.
  const Variant& value = VarDeref(source);
  switch (VarType(value)) {
    case varEmpty: target.vt = VT_EMPTY; break;
    case varNull: target.vt = VT_NULL; break;
    case varSmallint: target.vt = VT_I2; target.iVal = static_cast<SHORT>(value.AsInteger()); break;
    case varInteger: target.vt = VT_I4; target.lVal = value.AsInteger(); break;
    case varSingle: target.vt = VT_R4; target.fltVal = static_cast<float>(value.AsDouble()); break;
    case varDouble: target.vt = VT_R8; target.dblVal = value.AsDouble(); break;
    case varCurrency: target.vt = VT_CY; target.cyVal.int64 = value.AsCurrency().Scaled; break;
    case varDate: target.vt = VT_DATE; target.date = value.AsDateTime(); break;
    case varBoolean: target.vt = VT_BOOL; target.boolVal = value.AsBoolean() ? VARIANT_TRUE : VARIANT_FALSE; break;
    case varShortInt: target.vt = VT_I1; target.cVal = static_cast<CHAR>(value.AsInteger()); break;
    case varByte: target.vt = VT_UI1; target.bVal = static_cast<BYTE>(value.AsInteger()); break;
    case varWord: target.vt = VT_UI2; target.uiVal = static_cast<USHORT>(value.AsInteger()); break;
    // Going through AsInt64 keeps unsigned values above the signed 32-bit range, such as
    // 4000000000, intact.
    case varLongWord: target.vt = VT_UI4; target.ulVal = static_cast<ULONG>(value.AsInt64()); break;
    case varInt64: target.vt = VT_I8; target.llVal = value.AsInt64(); break;
    case varOleStr:
    case varString:
    case varUString: {
      const String text = value.AsString();
      target.vt = VT_BSTR;
      // The explicit length keeps embedded nul characters; the BSTR belongs to the target and is
      // freed when its holder clears it.
      target.bstrVal = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()),
                                         static_cast<UINT>(text.size()));
      if (!target.bstrVal) throw EOutOfMemory(u"Out of memory");
      break;
    }
    case varDispatch: {
      IDispatch* dispatch = DispatchOf(value);
      // DispatchOf only borrows, so this reference is the one the VARIANT's clearing later
      // releases.
      dispatch->AddRef();
      target.vt = VT_DISPATCH;
      target.pdispVal = dispatch;
      break;
    }
    default:
      throw EOleError(u"Variant of this kind cannot be passed to an automation object");
  }
}

Variant FromOle(const VARIANT& source) {
  TOleVariant plain;
  // VariantCopyInd resolves a by-reference VARIANT and gives `plain` its own copy, leaving the
  // source untouched; `plain` is cleared when the function returns.
  HRESULT hr = VariantCopyInd(&plain.V, const_cast<VARIANT*>(&source));
  if (FAILED(hr)) RaiseOleError(hr);
  const VARIANT& v = plain.V;
  switch (v.vt) {
    case VT_EMPTY: return Unassigned();
    case VT_NULL: return Null();
    case VT_I2: return Variant(static_cast<int16_t>(v.iVal));
    case VT_I4: return Variant(static_cast<int32_t>(v.lVal));
    case VT_INT: return Variant(static_cast<int32_t>(v.intVal));
    case VT_R4: return Variant(v.fltVal);
    case VT_R8: return Variant(v.dblVal);
    case VT_CY: return Variant(Currency{v.cyVal.int64});
    case VT_DATE: return VarFromDateTime(v.date);
    case VT_BSTR: return Variant(String(reinterpret_cast<const Char*>(v.bstrVal), SysStringLen(v.bstrVal)));
    case VT_BOOL: return Variant(v.boolVal != VARIANT_FALSE);
    case VT_I1: return Variant(static_cast<int8_t>(v.cVal));
    case VT_UI1: return Variant(static_cast<uint8_t>(v.bVal));
    case VT_UI2: return Variant(static_cast<uint16_t>(v.uiVal));
    case VT_UI4: return Variant(static_cast<uint32_t>(v.ulVal));
    case VT_UINT: return Variant(static_cast<uint32_t>(v.uintVal));
    case VT_I8: return Variant(static_cast<int64_t>(v.llVal));
    case VT_UI8: return Variant(static_cast<uint64_t>(v.ullVal));
    case VT_ERROR: return VarAsError(v.scode);
    case VT_DISPATCH:
      // A null dispatch pointer becomes an unassigned variant rather than an object wrapping
      // nothing.
      if (!v.pdispVal) return Unassigned();
      // The copy's reference is released when `plain` clears on return, so the new variant needs
      // its own.
      v.pdispVal->AddRef();
      return FromDispatch(v.pdispVal);
    case VT_UNKNOWN: {
      IDispatch* dispatch = nullptr;
      // A successful QueryInterface adds the reference FromDispatch takes over; an interface
      // without IDispatch falls through to the error below.
      if (v.punkVal && SUCCEEDED(v.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) {
        return FromDispatch(dispatch);
      }
      break;
    }
    default: {
      TOleVariant number;
      // Any other type is tried as a double, so a VT_DECIMAL holding 1.5 arrives as 1.5; when the
      // conversion fails, the error names the numeric type code.
      if (SUCCEEDED(VariantChangeType(&number.V, const_cast<VARIANT*>(&v), 0, VT_R8))) return Variant(number.V.dblVal);
    }
  }
  throw EOleError(u"Automation value of type " + IntToStr(v.vt) + u" is not supported");
}

// A failed call as the exception the high-level calls raise.
[[noreturn]] void RaiseInvokeFailure(const TOleInvokeResult& outcome) {
  // The server's description is preferred; without one, its own code is turned into text, and a
  // zero code is reported as E_FAIL.
  if (outcome.Code == DISP_E_EXCEPTION) {
    if (!outcome.Description.empty()) throw EOleException(outcome.Description);
    throw EOleException(OleErrorText(outcome.ExceptionCode ? outcome.ExceptionCode : E_FAIL));
  }
  RaiseOleError(outcome.Code);
}

Variant Invoke(const Variant& object, StringView name, WORD flags, std::span<Variant> args,
               const Variant* putValue) {
  TOleInvokeResult outcome;
  if (putValue != nullptr) {
    // For a put, the value is appended after the indexing arguments: OlePut(obj, name, {row, col},
    // v) sends [row, col, v], and OleInvoke then passes v first as the named property value.
    std::vector<Variant> all(args.begin(), args.end());
    all.push_back(*putValue);
    outcome = OleInvoke(object, name, flags, all, false);
  } else {
    outcome = OleInvoke(object, name, flags, args, true);
  }
  // An unknown name is checked before the generic failure so the message names the member.
  if (outcome.Code == DISP_E_UNKNOWNNAME) {
    throw EOleError(u"Method '" + String(name) + u"' not supported by automation object");
  }
  if (outcome.Failed()) RaiseInvokeFailure(outcome);
  return outcome.Result;
}

}  // namespace

TOleInvokeResult OleInvoke(const Variant& object, StringView name, std::uint16_t flags,
                           std::span<Variant> args, bool wantResult) {
  IDispatch* dispatch = DispatchOf(object);
  TOleInvokeResult outcome;
  // The copy gives GetIDsOfNames the writable wide-character pointer it asks for; a failed lookup
  // returns its code without raising.
  String member(name);
  LPOLESTR names[] = {reinterpret_cast<LPOLESTR>(member.data())};
  DISPID id;
  HRESULT hr = dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(hr)) {
    outcome.Code = hr;
    return outcome;
  }

  // The system takes arguments from right to left: a put's value, the last one, comes first.
  const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
  const size_t count = args.size();
  std::vector<TOleVariant> passed(count);
  std::vector<TOleVariant> referenced(count);
  for (size_t i = 0; i < count; ++i) {
    // The slots are reversed: with three arguments, args[0] lands in passed[2] and args[2] in
    // passed[0], so a put's value sits at rgvarg[0], where the single named DISPID_PROPERTYPUT
    // refers.
    VARIANT& slot = passed[count - 1 - i].V;
    if (VarType(args[i]) == (varByRef | varVariant)) {
      // The value lives in referenced[i], which outlasts the call; the slot only points at it, so
      // the server's writes land there and clearing the by-reference slot frees nothing.
      ToOle(args[i], referenced[i].V);
      slot.vt = VT_BYREF | VT_VARIANT;
      slot.pvarVal = &referenced[i].V;
    } else {
      ToOle(args[i], slot);
    }
  }
  // The server reads the arguments but never frees them: `passed` clears them afterwards.
  std::vector<VARIANT> raw(count);
  // These are shallow copies for DISPPARAMS; ownership stays with `passed` and `referenced`, and
  // `raw` is never cleared.
  for (size_t i = 0; i < count; ++i) raw[i] = passed[i].V;
  DISPID named = DISPID_PROPERTYPUT;
  // Only a put marks one argument as named, the first in rgvarg.
  DISPPARAMS params{raw.data(), put ? &named : nullptr, static_cast<UINT>(count), put ? 1u : 0u};
  TOleVariant result;
  EXCEPINFO exception{};
  UINT badArgument = 0;
  hr = dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                        wantResult && !put ? &result.V : nullptr, &exception, &badArgument);
  outcome.Code = hr;
  if (hr == DISP_E_EXCEPTION) {
    // Deferred information must be filled in before the strings are read; the strings then belong
    // to the caller, hence the SysFreeString calls.
    if (exception.pfnDeferredFillIn) exception.pfnDeferredFillIn(&exception);
    outcome.Source = FromWide(exception.bstrSource);
    outcome.Description = FromWide(exception.bstrDescription);
    outcome.HelpFile = FromWide(exception.bstrHelpFile);
    outcome.ExceptionCode = exception.scode;
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
  }
  // On failure, by-reference arguments are not written back and Result stays empty.
  if (FAILED(hr)) return outcome;
  for (size_t i = 0; i < count; ++i) {
    // The server's value is written through VarDeref into whatever the by-reference variant points
    // at.
    if (VarType(args[i]) == (varByRef | varVariant)) VarDeref(args[i]) = FromOle(referenced[i].V);
  }
  if (wantResult && !put) outcome.Result = FromOle(result.V);
  return outcome;
}

String OleSystemErrorText(std::int32_t code) {
  return SystemErrorMessage(static_cast<DWORD>(code));
}

Variant VarFromIDispatch(IDispatch* dispatch) {
  if (!dispatch) return Unassigned();
  // The caller keeps its own reference; the variant owns the one added here.
  dispatch->AddRef();
  return FromDispatch(dispatch);
}

Variant CreateOleObject(StringView progId) {
  const String id(progId);
  CLSID clsid;
  // A class name that is not registered fails here with the system's code before any object is
  // created.
  HRESULT hr = CLSIDFromProgID(Wide(id), &clsid);
  if (FAILED(hr)) RaiseOleError(hr);
  IDispatch* dispatch = nullptr;
  // Both in-process and local servers are accepted; the reference CoCreateInstance returns is
  // handed to the variant.
  hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch,
                        reinterpret_cast<void**>(&dispatch));
  if (FAILED(hr)) RaiseOleError(hr);
  return FromDispatch(dispatch);
}

Variant OleGet(const Variant& object, StringView name, std::span<Variant> args) {
  // Both flags let the server treat the name as either a property or a method; OleCall sends the
  // same pair.
  return Invoke(object, name, DISPATCH_PROPERTYGET | DISPATCH_METHOD, args, nullptr);
}

void OlePut(const Variant& object, StringView name, std::span<Variant> args, const Variant& value) {
  Invoke(object, name, DISPATCH_PROPERTYPUT, args, &value);
}

void OlePut(const Variant& object, StringView name, const Variant& value) {
  Invoke(object, name, DISPATCH_PROPERTYPUT, {}, &value);
}

Variant OleCall(const Variant& object, StringView name, std::span<Variant> args) {
  return Invoke(object, name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args, nullptr);
}

// S_FALSE, meaning the thread was already initialized, also counts as success, and the destructor
// balances every successful call.
TOleInitializer::TOleInitializer() : FInitialized(SUCCEEDED(OleInitialize(nullptr))) {}

TOleInitializer::~TOleInitializer() {
  if (FInitialized) OleUninitialize();
}
