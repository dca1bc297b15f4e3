// Member helpers, host classes and event adapters.
#include "script/fs_helpers.h"

#include <memory>

#include "base/component.h"
#include "base/propvalues.h"
#include "base/strutils.h"
#include "script/fs_messages.h"
#include "script/fs_script.h"
#include "script/fs_tools.h"

// TfsCustomHelper

TObject* TfsCustomHelper::Instance() const {
  // For a member named Caption reached through a nil variable, the message reads "Cannot reach
  // Caption through a nil object".
  TObject* instance = VarToObject(FParentValue);
  if (instance == nullptr) throw Exception(u"Cannot reach " + FName + u" through a nil object");
  return instance;
}

// TfsArrayHelper

TfsArrayHelper::TfsArrayHelper(const String& name, int dimCount, TfsVarType typ,
                               const String& typeName)
    : TfsCustomHelper(name, typ, typeName) {
  // With -1 one helper serves arrays of one to three dimensions, since Indexes reads only as many
  // parameters as the array has dimensions.
  if (dimCount == -1) {
    Add(new TfsParamItem(u"", fvtInt, u"", false, false));
    Add(new TfsParamItem(u"", fvtInt, u"", true, false));
    Add(new TfsParamItem(u"", fvtInt, u"", true, false));
  } else {
    for (int i = 0; i < dimCount; ++i) Add(new TfsParamItem(u"", fvtInt, u"", false, false));
  }
}

int TfsArrayHelper::Indexes(const Variant& array, std::array<std::int32_t, 3>& indexes) const {
  int dims = VarArrayDimCount(array);
  // A 2-dimensional array reached through a helper built with dimCount 1 has Count() 1, so dims 2
  // exceeds it and 0 comes back: reads give Null and writes do nothing.
  if (dims < 1 || dims > 3 || dims > Count()) return 0;
  // Parameter i holds the index for dimension i, read as an integer.
  for (int i = 0; i < dims; ++i) indexes[i] = Params(i)->Value().AsInteger();
  return dims;
}

Variant TfsArrayHelper::ReadValue() {
  // The array is reached through the parent entry's own variant rather than FParentValue, so a
  // write at VarArrayPut lands in that entry directly and nothing has to be stored back, unlike
  // the string helper.
  const Variant& array = *FParentRef->PValue();
  std::array<std::int32_t, 3> indexes;
  const int dims = Indexes(array, indexes);
  if (dims == 0) return Null();
  // The span covers only the first dims slots, so slots past the array's dimension count are never
  // read.
  return VarArrayGet(array, std::span(indexes.data(), dims));
}

void TfsArrayHelper::WriteValue(const Variant& value) {
  Variant& array = *FParentRef->PValue();
  std::array<std::int32_t, 3> indexes;
  const int dims = Indexes(array, indexes);
  if (dims != 0) VarArrayPut(array, value, std::span(indexes.data(), dims));
}

// TfsStringHelper

TfsStringHelper::TfsStringHelper() : TfsCustomHelper(u"__StringHelper", fvtChar, u"") {
  // The single integer parameter is the 1-based character position.
  Add(new TfsParamItem(u"", fvtInt, u"", false, false));
}

int TfsStringHelper::Index(const String& text) const {
  int index = Params(0)->Value().AsInteger();
  // For "abc" positions 1 to 3 pass; 0 or 4 raise ERangeError, and on an empty text every position
  // raises.
  if (index < 1 || index > static_cast<int>(text.size())) throw ERangeError(u"Range check error");
  return index;
}

Variant TfsStringHelper::ReadValue() {
  String text = FParentValue.AsString();
  // The 1-based position is shifted to the 0-based string: position 2 of "abc" gives "b".
  return String(1, text[Index(text) - 1]);
}

void TfsStringHelper::WriteValue(const Variant& value) {
  // The text is a copy of the parent value; the changed copy becomes visible only through SetValue
  // on the parent entry at the end.
  String text = FParentValue.AsString();
  int index = Index(text);
  String replacement = value.AsString();
  if (replacement.empty()) throw Exception(u"Cannot write an empty text as a character");
  // Only the first character of the assigned text is used: writing "xy" stores 'x'.
  text[index - 1] = replacement[0];
  FParentRef->SetValue(text);
}

// TfsPropertyHelper

Variant TfsPropertyHelper::ReadValue() {
  // Instance runs first, so a nil object raises whichever source the value comes from.
  TObject* instance = Instance();
  Variant result = Null();
  // Published property information wins over the callbacks, and the older getter over the new one;
  // with none of them the result stays Null.
  if (FPropInfo != nullptr)
    result = GetPropValue(instance, FPropInfo);
  else if (FOnGetValue)
    result = FOnGetValue(instance, FClassRef, FUppercaseName);
  else if (FOnGetValueNew)
    result = FOnGetValueNew(instance, FClassRef, FUppercaseName, this);
  // Null, Empty and 0 become false and any other value true, so a host value of 5 reads as true.
  if (FTyp == fvtBool) result = !VarIsNull(result) && !VarIsEmpty(result) && result != 0;
  return result;
}

void TfsPropertyHelper::WriteValue(const Variant& value) {
  // The read-only check comes before Instance, so assigning a read-only member of a nil object is
  // silently ignored instead of raising.
  if (FIsReadOnly) return;
  TObject* instance = Instance();
  if (FPropInfo != nullptr) {
    // Only a value equal to true is written as 1; anything else as 0.
    if (FTyp == fvtBool)
      SetPropValue(instance, FPropInfo, value == true ? 1 : 0);
    else if (FTyp == fvtChar && VarToStr(value).empty())
      throw Exception(u"Cannot write an empty text into the character property " + FName);
    else
      SetPropValue(instance, FPropInfo, value);
  } else if (FOnSetValue) {
    // Callbacks receive the upper-cased name, as the header's callback note requires.
    FOnSetValue(instance, FClassRef, FUppercaseName, value);
  } else if (FOnSetValueNew) {
    FOnSetValueNew(instance, FClassRef, FUppercaseName, value, this);
  }
}

// TfsMethodHelper

TfsMethodHelper::TfsMethodHelper(const String& syntax, TfsScript* script)
    : TfsCustomHelper(u"", fvtVariant, u""), FSyntax(syntax) {
  // The declaration is parsed into a temporary entry that unique_ptr frees when the constructor
  // ends; only its name, types, macro flag and parameters are kept.
  std::unique_ptr<TfsCustomVariable> parsed(ParseMethodSyntax(syntax, script));
  FName = parsed->Name();
  FUppercaseName = AnsiUpperCase(FName);
  FTypeName = parsed->TypeName();
  FTyp = parsed->Typ();
  FIsMacro = parsed->IsMacro();
  // Each parameter is taken off the parsed entry before being added here, so freeing the parsed
  // entry leaves the moved parameters alone.
  while (parsed->Count() > 0) {
    TObject* param = parsed->Item(0);
    parsed->Remove(param);
    Add(param);
  }
  FIsReadOnly = true;
  // The argument array is sized once to the parameter count and reused by every old-style call;
  // two parameters give bounds 0 to 1, and no parameters leave it Null.
  if (Count() > 0) FVarArray = VarArrayCreate({0, Count() - 1}, varVariant);
}

const Variant& TfsMethodHelper::GetParam(int index) const {
  // For an indexed property with two parameters, GetParam(2) yields the value being assigned
  // during a new-style ".SET" call.
  if (index == Count()) return FSetValue;
  return *Params(index)->PValue();  // a parameter reads back what it stores
}

void TfsMethodHelper::SetParam(int index, const Variant& value) { Params(index)->SetValue(value); }

// Class-level calls (constructors, class functions) come through a class entry and global
// functions through none; both may run without an object. Every other member call needs one.
TObject* TfsMethodHelper::CallInstance() const {
  // Only when the parent entry is a class entry or absent may the object be nil; otherwise
  // Instance raises on nil.
  if (FParentRef == nullptr || dynamic_cast<TfsClassVariable*>(FParentRef) != nullptr)
    return VarIsNull(FParentValue) || VarIsEmpty(FParentValue) ? nullptr
                                                                : VarToObject(FParentValue);
  return Instance();
}

Variant TfsMethodHelper::Call(const String& name, TObject* instance, TClass classType) {
  if (FOnCall) {
    // Arguments are copied into the shared array just before the old-style callback sees them.
    for (int i = 0; i < Count(); ++i) VarArrayPut(FVarArray, Params(i)->Value(), {i});
    Variant result;
    try {
      result = FOnCall(instance, classType, name, FVarArray);
    } catch (...) {
      for (int i = 0; i < Count(); ++i) VarArrayPut(FVarArray, Null(), {i});
      throw;
    }
    // After a normal return, var parameters take back whatever the callback left in their slot,
    // and every slot is then emptied.
    for (int i = 0; i < Count(); ++i) {
      if (Params(i)->IsVarParam()) Params(i)->SetValue(VarArrayGet(FVarArray, {i}));
      VarArrayPut(FVarArray, Null(), {i});
    }
    return result;
  }
  // New-style callbacks read arguments through the helper itself (GetParam); with no callback at
  // all the result is 0.
  if (FOnCallNew) return FOnCallNew(instance, classType, name, this);
  return 0;
}

Variant TfsMethodHelper::Construct() {
  // Reached through an object (list.Create) there is no class to build.
  auto named = dynamic_cast<TfsClassVariable*>(FParentRef);
  if (named == nullptr) throw Exception(SClassRequired);
  TClass classType = named->ClassRef();
  // The host's callback gets the first chance to build the object; a non-nil object it returns is
  // used as is.
  Variant built = Call(FUppercaseName, CallInstance(), classType);
  if (VarType(built) == varObject && VarToObject(built) != nullptr) return built;
  // Otherwise the class builds the instance itself, owned by the first argument when that is an
  // object: Create(Form1) is owned by Form1, while Create(nil) or a parameterless Create has no
  // owner.
  TObject* owner = Count() > 0 && VarType(Params(0)->Value()) == varObject
                       ? VarToObject(Params(0)->Value())
                       : nullptr;
  return VarFromObject(classType->CreateInstance(owner));
}

Variant TfsMethodHelper::ReadValue() {
  if (FTyp == fvtConstructor) return Construct();
  TObject* instance = CallInstance();
  // An indexed property Items is read by calling "ITEMS.GET".
  if (FIndexMethod) return Call(FUppercaseName + u".GET", instance, FClassRef);
  return Call(FUppercaseName, instance, FClassRef);
}

void TfsMethodHelper::WriteValue(const Variant& value) {
  // Writes to ordinary methods are ignored; only indexed properties accept assignment.
  if (!FIndexMethod) return;
  TObject* instance = CallInstance();
  const String name = FUppercaseName + u".SET";
  if (FOnCall) {
    // A fresh array with one extra slot carries the value after the indexes: with two parameters
    // the bounds are 0 to 2 and the value sits at 2.
    Variant args = VarArrayCreate({0, Count()}, varVariant);
    for (int i = 0; i < Count(); ++i) VarArrayPut(args, Params(i)->Value(), {i});
    VarArrayPut(args, value, {Count()});
    FOnCall(instance, FClassRef, name, args);
  } else if (FOnCallNew) {
    // The value is visible through GetParam(Count()) only while the callback runs and is reset
    // afterwards, on exceptions too.
    FSetValue = value;
    try {
      FOnCallNew(instance, FClassRef, name, this);
    } catch (...) {
      FSetValue = Null();
      throw;
    }
    FSetValue = Null();
  }
}

// TfsComponentHelper

TfsComponentHelper::TfsComponentHelper(TComponent* component)
    : TfsCustomHelper(component->Name(), fvtClass, component->ClassName()) {
  // A component member cannot be assigned from a script.
  FIsReadOnly = true;
}

Variant TfsComponentHelper::ReadValue() {
  // The component is looked up by name in the holding form on every read; when the parent object
  // is no component, or the form has no such component, a nil object comes back.
  auto form = dynamic_cast<TComponent*>(Instance());
  return VarFromObject(form != nullptr ? form->FindComponent(FName) : nullptr);
}

// TfsEventHelper

TfsEventHelper::TfsEventHelper(const String& name, TfsEventClass event)
    : TfsCustomHelper(name, fvtString, u""), FEvent(event) {}

// Reading an event property always yields an empty text.
Variant TfsEventHelper::ReadValue() { return String(); }

void TfsEventHelper::WriteValue(const Variant& value) {
  TObject* instance = Instance();
  String text = VarToStr(value);
  // Assigning 0 or "0" clears the host event by storing an empty method.
  if (text == u"0") {
    SetMethodProp(instance, FName, TMethod{});
    return;
  }
  // The text must name a procedure entry of the script; any other name raises SEventError.
  auto handler = dynamic_cast<TfsProcVariable*>(FProgram->Find(text));
  if (handler == nullptr) throw Exception(SEventError);
  // Each assignment makes a new adapter; an earlier one stays in the script, and its destructor
  // clears the event only while the event still points at it.
  TfsCustomEvent* adapter = FEvent(instance, handler);
  FProgram->Add(u"", adapter);
  adapter->Install(FName);
}

// TfsCustomEvent

// Learns of the host component's destruction.
class TfsCustomEvent::TWatch : public TComponent {
 public:
  explicit TWatch(TfsCustomEvent* adapter) : TComponent(nullptr), FAdapter(adapter) {}

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    // Forgetting the freed host makes the destructor return early instead of touching a dead
    // component.
    if (operation == opRemove && component == FAdapter->FInstance) FAdapter->FInstance = nullptr;
  }

 private:
  TfsCustomEvent* FAdapter;
};

TfsCustomEvent::TfsCustomEvent(TObject* instance, TfsProcVariable* handler)
    : FHandler(handler), FInstance(instance) {
  // Only components can report their destruction, so other hosts get no watch and are never
  // cleared in the destructor.
  if (auto component = dynamic_cast<TComponent*>(instance)) {
    FWatch = std::make_unique<TWatch>(this);
    component->FreeNotification(FWatch.get());
  }
}

TfsCustomEvent::~TfsCustomEvent() {
  auto component = dynamic_cast<TComponent*>(FInstance);
  if (component == nullptr) return;
  component->RemoveFreeNotification(FWatch.get());
  // An adapter that was never installed has no event to clear.
  if (FEventName.empty()) return;
  const TPropInfo* prop = GetPropInfo(component, FEventName);
  // The event is cleared only while it still holds this adapter, so a handler assigned later stays
  // in place.
  if (prop != nullptr && prop->GetMethod(component).Data == this)
    prop->SetMethod(component, TMethod{});
}

void TfsCustomEvent::Install(const String& eventName) {
  // The event name is recorded only after the method has been stored, so a failed install leaves
  // nothing for the destructor to clear.
  SetMethodProp(FInstance, eventName, GetMethod());
  FEventName = eventName;
}

void TfsCustomEvent::RunHandler(std::initializer_list<TVarRec> params) {
  if (FHandler->Executing()) return;
  int i = 0;
  for (const TVarRec& param : params) {
    // Event arguments beyond the handler's parameters are dropped: a three-argument event with a
    // two-parameter handler loses the third, and with a four-parameter handler the last two get
    // Null.
    if (i >= FHandler->Count()) break;
    FHandler->Params(i++)->SetValue(ConstArgToVariant(param));
  }
  for (; i < FHandler->Count(); ++i) FHandler->Params(i)->SetValue(Null());
  // Reading the procedure's value is what runs it.
  FHandler->Value();
}

Variant TfsCustomEvent::HandlerParam(int index) const {
  return HasHandlerParam(index) ? FHandler->Params(index)->Value() : Null();
}

// TfsClassVariable

TfsClassVariable::TfsClassVariable(TClass aClass, const String& ancestor, TfsScript* program,
                                   const String& name)
    : TfsCustomVariable(name, fvtClass, name),
      FAncestor(ancestor),
      FClassRef(aClass),
      FProgram(program) {
  // The one optional argument is the object a type cast such as TButton(x) passes; ReadValue
  // consumes it.
  Add(new TfsParamItem(u"", fvtVariant, u"", true, false));
  AddPublishedProperties();
}

TfsCustomHelper* TfsClassVariable::Members(int index) const {
  return static_cast<TfsCustomHelper*>(FMembers.Item(index));
}

void TfsClassVariable::AddPublishedProperties() {
  // Each published property except method-typed ones becomes a property helper read and written
  // through its property information.
  for (const TPropInfo* prop : GetPropList(FClassRef)) {
    TfsVarType typ;
    String typeName;
    switch (prop->Kind()) {
      case tkMethod:
        continue;
      case tkChar:
      case tkWChar:
        typ = fvtChar;
        break;
      case tkEnumeration:
        typeName = prop->PropType()->Name();
        // Enumerations named Boolean or bool, ignoring case, become fvtBool without a type name;
        // any other enumeration keeps its type name as fvtEnum.
        typ = SameText(typeName, u"Boolean") || SameText(typeName, u"bool") ? fvtBool : fvtEnum;
        if (typ == fvtBool) typeName.clear();
        break;
      case tkFloat:
        typ = fvtFloat;
        break;
      case tkString:
        typ = fvtString;
        break;
      case tkSet:
        typ = fvtEnum;
        typeName = prop->PropType()->Name();
        break;
      case tkClass:
        typ = fvtClass;
        typeName = prop->PropType()->Name();
        break;
      case tkVariant:
        typ = fvtVariant;
        break;
      case tkInt64:
        typ = fvtInt64;
        break;
      // Kinds not listed, integers among them, are treated as fvtInt.
      default:
        typ = fvtInt;
        break;
    }
    auto helper = new TfsPropertyHelper(prop->Name(), typ, typeName);
    helper->SetClassRef(FClassRef);
    helper->SetPropInfo(prop);
    // Properties without a writer reject script assignment.
    helper->SetIsReadOnly(!prop->IsWritable());
    FMembers.Add(helper);
  }
}

TfsMethodHelper* TfsClassVariable::NewMethod(const String& syntax) {
  auto helper = new TfsMethodHelper(syntax, FProgram);
  helper->SetClassRef(FClassRef);
  FMembers.Add(helper);
  return helper;
}

void TfsClassVariable::AddMethod(const String& syntax, const TfsCallMethodNewEvent& callEvent) {
  NewMethod(syntax)->SetOnCallNew(callEvent);
}

void TfsClassVariable::AddMethod(const String& syntax, const TfsCallMethodEvent& callEvent) {
  NewMethod(syntax)->SetOnCall(callEvent);
}

namespace {

String ConstructorSyntax(const String& syntax) {
  // The first word is replaced by "function": "constructor Create" becomes "function Create:
  // Constructor", and text without a blank becomes "function: Constructor".
  size_t blank = syntax.find(u' ');
  String rest = blank == String::npos ? String() : syntax.substr(blank);
  return u"function" + rest + u": Constructor";
}

}  // namespace

void TfsClassVariable::AddConstructor(const String& syntax,
                                      const TfsCallMethodNewEvent& callEvent) {
  AddMethod(ConstructorSyntax(syntax), callEvent);
}

void TfsClassVariable::AddConstructor(const String& syntax, const TfsCallMethodEvent& callEvent) {
  AddMethod(ConstructorSyntax(syntax), callEvent);
}

void TfsClassVariable::AddProperty(const String& name, const String& typ,
                                   const TfsGetValueEvent& getEvent,
                                   const TfsSetValueEvent& setEvent) {
  auto helper = new TfsPropertyHelper(name, TypeNameToVarType(typ, FProgram), typ);
  helper->SetClassRef(FClassRef);
  helper->SetOnGetValue(getEvent);
  helper->SetOnSetValue(setEvent);
  // A property added without a setter is read-only.
  helper->SetIsReadOnly(!setEvent);
  FMembers.Add(helper);
}

void TfsClassVariable::AddPropertyEx(const String& name, const String& typ,
                                     const TfsGetValueNewEvent& getEvent,
                                     const TfsSetValueNewEvent& setEvent) {
  auto helper = new TfsPropertyHelper(name, TypeNameToVarType(typ, FProgram), typ);
  helper->SetClassRef(FClassRef);
  helper->SetOnGetValueNew(getEvent);
  helper->SetOnSetValueNew(setEvent);
  helper->SetIsReadOnly(!setEvent);
  FMembers.Add(helper);
}

String TfsClassVariable::IndexSyntax(const String& name, const String& params,
                                     const String& typ) const {
  String list;
  int n = 0;
  StringView rest = params;
  while (!rest.empty()) {
    size_t comma = rest.find(u',');
    String type = Trim(rest.substr(0, comma));
    // substr(0, npos) takes the whole remainder, and a missing comma ends the loop by emptying the
    // rest.
    rest = comma == StringView::npos ? StringView() : rest.substr(comma + 1);
    // Blank entries such as those from "Integer,,String" are skipped without using up a parameter
    // number.
    if (type.empty()) continue;
    if (n > 0) list += u"; ";
    list += u"p" + IntToStr(n++) + u": " + type;
  }
  // Name Items, params "Integer, String" and type Variant give "function Items(p0: Integer; p1:
  // String): Variant"; empty params give "function Items(): Variant".
  return u"function " + name + u"(" + list + u"): " + typ;
}

void TfsClassVariable::AddIndexProperty(const String& name, const String& params,
                                        const String& typ,
                                        const TfsCallMethodNewEvent& callEvent, bool readOnly) {
  TfsMethodHelper* helper = NewMethod(IndexSyntax(name, params, typ));
  helper->SetOnCallNew(callEvent);
  helper->SetIsReadOnly(readOnly);
  // The flag makes reads call "NAME.GET" and writes "NAME.SET".
  helper->SetIndexMethod(true);
}

void TfsClassVariable::AddIndexProperty(const String& name, const String& params,
                                        const String& typ, const TfsCallMethodEvent& callEvent,
                                        bool readOnly) {
  TfsMethodHelper* helper = NewMethod(IndexSyntax(name, params, typ));
  helper->SetOnCall(callEvent);
  helper->SetIsReadOnly(readOnly);
  helper->SetIndexMethod(true);
}

void TfsClassVariable::AddDefaultProperty(const String& name, const String& params,
                                          const String& typ,
                                          const TfsCallMethodNewEvent& callEvent, bool readOnly) {
  AddIndexProperty(name, params, typ, callEvent, readOnly);
  // The default property is the member AddIndexProperty has just appended.
  FDefProperty = Members(MembersCount() - 1);
}

void TfsClassVariable::AddDefaultProperty(const String& name, const String& params,
                                          const String& typ, const TfsCallMethodEvent& callEvent,
                                          bool readOnly) {
  AddIndexProperty(name, params, typ, callEvent, readOnly);
  FDefProperty = Members(MembersCount() - 1);
}

void TfsClassVariable::AddEvent(const String& name, TfsEventClass event) {
  auto helper = new TfsEventHelper(name, event);
  helper->SetClassRef(FClassRef);
  FMembers.Add(helper);
}

void TfsClassVariable::AddComponent(TComponent* component) {
  FMembers.Add(new TfsComponentHelper(component));
}

TfsCustomHelper* TfsClassVariable::Find(StringView name) const {
  // The depth bound stops at a class registered as its own ancestor, however indirectly.
  const TfsClassVariable* c = this;
  // A class's own members are searched before its ancestor's, so a member redeclared in a
  // descendant hides the inherited one; the walk ends when FindClass finds no ancestor.
  for (int depth = 0; c != nullptr && depth < 1000; ++depth) {
    for (int i = 0; i < c->MembersCount(); ++i)
      if (AnsiSameText(c->Members(i)->Name(), name)) return c->Members(i);
    c = c->FProgram->FindClass(c->FAncestor);
  }
  return nullptr;
}

Variant TfsClassVariable::ReadValue() {
  TfsParamItem* cast = Params(0);
  Variant value = cast->Value();
  // The cast argument is reset after each read, so a later read without a cast gives a nil object.
  cast->SetValue(Null());
  if (VarIsNull(value) || VarIsEmpty(value)) return VarFromObject(nullptr);
  return value;
}
