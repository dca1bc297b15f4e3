// The member helpers through which scripts reach the host (properties, methods, indexed
// properties, components, events) and index arrays and strings; host classes with their
// members; and the adapters that let host events run script procedures.
#pragma once

#include <array>
#include <memory>

#include "base/component.h"
#include "base/numbers.h"
#include "script/fs_variables.h"

class TfsPropertyHelper;
class TfsMethodHelper;
class TfsCustomEvent;

// Host callbacks. Property and method names arrive in upper case; an indexed property's
// calls are named after it with ".GET" or ".SET".
VELMORA_EVENT(TfsGetValueEvent,
              Variant(TObject* Instance, TClass ClassType, const String& PropName));
VELMORA_EVENT(TfsSetValueEvent, void(TObject* Instance, TClass ClassType, const String& PropName,
                                     const Variant& Value));
VELMORA_EVENT(TfsGetValueNewEvent, Variant(TObject* Instance, TClass ClassType,
                                           const String& PropName, TfsPropertyHelper* Caller));
VELMORA_EVENT(TfsSetValueNewEvent, void(TObject* Instance, TClass ClassType,
                                        const String& PropName, const Variant& Value,
                                        TfsPropertyHelper* Caller));
VELMORA_EVENT(TfsCallMethodEvent, Variant(TObject* Instance, TClass ClassType,
                                          const String& MethodName, Variant& Params));
VELMORA_EVENT(TfsCallMethodNewEvent, Variant(TObject* Instance, TClass ClassType,
                                             const String& MethodName, TfsMethodHelper* Caller));

// Creates an event adapter for a host object and a script procedure (fsEventClass<T>()).
using TfsEventClass = TfsCustomEvent* (*)(TObject* instance, TfsProcVariable* handler);

// The base of member helpers. The designator sets the parent entry, its value and the
// evaluating scope before each read or write.
class TfsCustomHelper : public TfsCustomVariable {
  VELMORA_CLASS(TfsCustomHelper, TfsCustomVariable)

 public:
  using TfsCustomVariable::TfsCustomVariable;

  TfsCustomVariable* ParentRef() const { return FParentRef; }
  void SetParentRef(TfsCustomVariable* ref) { FParentRef = ref; }
  const Variant& ParentValue() const { return FParentValue; }
  void SetParentValue(const Variant& value) { FParentValue = value; }
  TfsScript* Prog() const { return FProgram; }
  void SetProg(TfsScript* program) { FProgram = program; }

 protected:
  // The object the parent value holds; raises Exception when it is nil.
  TObject* Instance() const;

  TfsCustomVariable* FParentRef = nullptr;
  Variant FParentValue = Null();
  TfsScript* FProgram = nullptr;
};

// Indexes the variant array held by the parent entry: 1 to 3 dimensions.
class TfsArrayHelper : public TfsCustomHelper {
  VELMORA_CLASS(TfsArrayHelper, TfsCustomHelper)

 public:
  // A dimension count of -1 gives three integer parameters, the last two optional.
  TfsArrayHelper(const String& name, int dimCount, TfsVarType typ, const String& typeName);

 protected:
  void WriteValue(const Variant& value) override;
  Variant ReadValue() override;

 private:
  // The array's dimension count with its indexes in `indexes`, or 0 for a count outside 1 to
  // 3. A fixed buffer, as an element access allocates nothing.
  int Indexes(const Variant& array, std::array<std::int32_t, 3>& indexes) const;
};

// One character of the parent entry's text, 1-based; a write stores the whole text back.
class TfsStringHelper : public TfsCustomHelper {
  VELMORA_CLASS(TfsStringHelper, TfsCustomHelper)

 public:
  TfsStringHelper();

 protected:
  void WriteValue(const Variant& value) override;
  Variant ReadValue() override;

 private:
  int Index(const String& text) const;
};

class TfsPropertyHelper : public TfsCustomHelper {
  VELMORA_CLASS(TfsPropertyHelper, TfsCustomHelper)

 public:
  using TfsCustomHelper::TfsCustomHelper;

  TClass ClassRef() const { return FClassRef; }
  void SetClassRef(TClass classRef) { FClassRef = classRef; }
  // Read and written through the published-property information (GetPropValue).
  bool IsPublished() const { return FPropInfo != nullptr; }
  void SetPropInfo(const TPropInfo* prop) { FPropInfo = prop; }
  void SetOnGetValue(const TfsGetValueEvent& e) { FOnGetValue = e; }
  void SetOnSetValue(const TfsSetValueEvent& e) { FOnSetValue = e; }
  void SetOnGetValueNew(const TfsGetValueNewEvent& e) { FOnGetValueNew = e; }
  void SetOnSetValueNew(const TfsSetValueNewEvent& e) { FOnSetValueNew = e; }

 protected:
  void WriteValue(const Variant& value) override;
  Variant ReadValue() override;

 private:
  TClass FClassRef = nullptr;
  const TPropInfo* FPropInfo = nullptr;
  TfsGetValueEvent FOnGetValue;
  TfsSetValueEvent FOnSetValue;
  TfsGetValueNewEvent FOnGetValueNew;
  TfsSetValueNewEvent FOnSetValueNew;
};

// A host method, function or indexed property, made from its declaration text.
class TfsMethodHelper : public TfsCustomHelper {
  VELMORA_CLASS(TfsMethodHelper, TfsCustomHelper)

 public:
  TfsMethodHelper(const String& syntax, TfsScript* script);

  // Parameter `index`, or the value being assigned when `index` is the parameter count.
  const Variant& GetParam(int index) const;
  void SetParam(int index, const Variant& value);

  const String& Category() const { return FCategory; }
  void SetCategory(const String& value) { FCategory = value; }
  TClass ClassRef() const { return FClassRef; }
  void SetClassRef(TClass classRef) { FClassRef = classRef; }
  const String& Description() const { return FDescription; }
  void SetDescription(const String& value) { FDescription = value; }
  bool IndexMethod() const { return FIndexMethod; }
  void SetIndexMethod(bool value) { FIndexMethod = value; }
  void SetOnCall(const TfsCallMethodEvent& e) { FOnCall = e; }
  void SetOnCallNew(const TfsCallMethodNewEvent& e) { FOnCallNew = e; }
  const String& Syntax() const { return FSyntax; }

 protected:
  void WriteValue(const Variant& value) override;
  Variant ReadValue() override;

 private:
  Variant Call(const String& name, TObject* instance, TClass classType);
  // A constructor reached through a class entry builds the class the script named there;
  // reached through anything else it raises SClassRequired.
  Variant Construct();
  TObject* CallInstance() const;

  String FCategory;
  TClass FClassRef = nullptr;
  String FDescription;
  bool FIndexMethod = false;
  TfsCallMethodEvent FOnCall;
  TfsCallMethodNewEvent FOnCallNew;
  Variant FSetValue = Null();
  String FSyntax;
  Variant FVarArray = Null();
};

// A component owned by a form, reached by name in the form the parent value holds.
class TfsComponentHelper : public TfsCustomHelper {
  VELMORA_CLASS(TfsComponentHelper, TfsCustomHelper)

 public:
  explicit TfsComponentHelper(TComponent* component);

 protected:
  Variant ReadValue() override;
};

// A host event property: assigning a script procedure's name binds it through an adapter.
class TfsEventHelper : public TfsCustomHelper {
  VELMORA_CLASS(TfsEventHelper, TfsCustomHelper)

 public:
  TfsEventHelper(const String& name, TfsEventClass event);

  TClass ClassRef() const { return FClassRef; }
  void SetClassRef(TClass classRef) { FClassRef = classRef; }

 protected:
  void WriteValue(const Variant& value) override;
  Variant ReadValue() override;

 private:
  TClass FClassRef = nullptr;
  TfsEventClass FEvent;
};

// An adapter installed in a host event: its handler runs the script procedure. The script owns
// it; a host component's event that still points at it when it is freed is cleared, and a host
// component freed first is forgotten (free notification), so no event reaches a freed adapter.
class TfsCustomEvent : public TObject {
  VELMORA_CLASS(TfsCustomEvent, TObject)

 public:
  TfsCustomEvent(TObject* instance, TfsProcVariable* handler);
  ~TfsCustomEvent() override;

  // The method installed in the host event.
  virtual TMethod GetMethod() = 0;
  // Stores GetMethod in the instance's event property `eventName`.
  void Install(const String& eventName);
  // Runs the handler with `params` unless it is already running (an event raised from its own
  // handler is ignored); parameters the event does not fill receive Null.
  void RunHandler(std::initializer_list<TVarRec> params);
  // The handler's parameter `index` as it stands now; Null when the handler has no such
  // parameter (for copying var arguments back).
  Variant HandlerParam(int index) const;
  bool HasHandlerParam(int index) const { return index < FHandler->Count(); }

  TfsProcVariable* Handler() const { return FHandler; }
  // The host object; nullptr once a host component has been freed.
  TObject* Instance() const { return FInstance; }

 private:
  class TWatch;

  TfsProcVariable* FHandler;
  TObject* FInstance;
  String FEventName;
  std::unique_ptr<TWatch> FWatch;
};

template <class T>
TfsEventClass fsEventClass() {
  return [](TObject* instance, TfsProcVariable* handler) -> TfsCustomEvent* {
    return new T(instance, handler);
  };
}

// A host class with its members.
class TfsClassVariable : public TfsCustomVariable {
  VELMORA_CLASS(TfsClassVariable, TfsCustomVariable)

 public:
  // Known to scripts as `name`, which may differ from the class's own.
  TfsClassVariable(TClass aClass, const String& ancestor, TfsScript* program,
                   const String& name);

  void AddMethod(const String& syntax, const TfsCallMethodNewEvent& callEvent);
  void AddMethod(const String& syntax, const TfsCallMethodEvent& callEvent);
  // "constructor Create(AOwner: TComponent)" becomes a function Create of the result type
  // Constructor.
  void AddConstructor(const String& syntax, const TfsCallMethodNewEvent& callEvent);
  void AddConstructor(const String& syntax, const TfsCallMethodEvent& callEvent);
  void AddProperty(const String& name, const String& typ, const TfsGetValueEvent& getEvent,
                   const TfsSetValueEvent& setEvent = {});
  void AddPropertyEx(const String& name, const String& typ, const TfsGetValueNewEvent& getEvent,
                     const TfsSetValueNewEvent& setEvent = {});
  // `params` lists the parameter types ("Integer, String").
  void AddIndexProperty(const String& name, const String& params, const String& typ,
                        const TfsCallMethodNewEvent& callEvent, bool readOnly = false);
  void AddIndexProperty(const String& name, const String& params, const String& typ,
                        const TfsCallMethodEvent& callEvent, bool readOnly = false);
  void AddDefaultProperty(const String& name, const String& params, const String& typ,
                          const TfsCallMethodNewEvent& callEvent, bool readOnly = false);
  void AddDefaultProperty(const String& name, const String& params, const String& typ,
                          const TfsCallMethodEvent& callEvent, bool readOnly = false);
  void AddEvent(const String& name, TfsEventClass event);
  void AddComponent(TComponent* component);

  // A member by name ignoring case, looked for in the ancestors too; nullptr when none.
  TfsCustomHelper* Find(StringView name) const;

  const String& Ancestor() const { return FAncestor; }
  TClass ClassRef() const { return FClassRef; }
  TfsCustomHelper* DefProperty() const { return FDefProperty; }
  void SetDefProperty(TfsCustomHelper* helper) { FDefProperty = helper; }
  int MembersCount() const { return FMembers.Count(); }
  TfsCustomHelper* Members(int index) const;
  TfsScript* Prog() const { return FProgram; }

 protected:
  // The type-cast argument, or nil: reading a class makes no object.
  Variant ReadValue() override;

 private:
  void AddPublishedProperties();
  TfsMethodHelper* NewMethod(const String& syntax);
  String IndexSyntax(const String& name, const String& params, const String& typ) const;

  String FAncestor;
  TClass FClassRef;
  TfsCustomHelper* FDefProperty = nullptr;
  TfsItemList FMembers;
  TfsScript* FProgram;
};
