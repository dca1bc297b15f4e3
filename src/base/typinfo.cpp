// Type information of the built-in types, property access by name and path, and the text forms
// of enumerations, sets and integer identifiers.
#include "base/typinfo.h"

#include "base/component.h"
#include "base/strutils.h"

namespace {

bool IsBlank(char16_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Strips spaces, tabs, CR and LF from both ends, the only blanks IsBlank knows; a view of blanks
// alone becomes empty, so " fsBold " gives "fsBold" and "  " gives "".
StringView TrimBlanks(StringView s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The message names the whole path as given ("Font.Nmae"), not just the part that could not be
// taken.
[[noreturn]] void NoProperty(StringView path) {
  throw EPropertyError(u"Property " + String(path) + u" does not exist");
}

// Lets the const getters share the one path walk: const is dropped only for FindPropPath, and the
// object holding the last property is handed back through `instance`, so the caller's GetX reads
// "Name" from the font and not from the form the path started at.
const TPropInfo* Resolve(const TObject*& instance, StringView path) {
  TObject* target = const_cast<TObject*>(instance);
  const TPropInfo* prop = FindPropPath(target, path);
  instance = target;
  return prop;
}

const TTypeInfo* EnumTypeOf(const TPropInfo* prop) {
  if (prop->Kind() != tkEnumeration)
    throw EPropertyError(u"Property " + prop->Name() + u" is not of an enumerated type");
  return prop->PropType();
}

const TTypeInfo* SetTypeOf(const TPropInfo* prop) {
  if (prop->Kind() != tkSet)
    throw EPropertyError(u"Property " + prop->Name() + u" is not of a set type");
  return prop->PropType();
}

}  // namespace

// TTypeInfo

TTypeInfo TTypeInfo::Ordinal(TTypeKind kind, const char16_t* name) { return TTypeInfo(kind, name); }

TTypeInfo TTypeInfo::Integer(const char16_t* name, std::vector<TIdentMapEntry> idents) {
  TTypeInfo info(tkInteger, name);
  info.FIdents = std::move(idents);
  return info;
}

// Splits on commas and trims each part: "False, True" gives {"False", "True"}. A trailing comma
// adds no name, since the rest is then empty and the loop ends; an empty string gives no names.
TTypeInfo TTypeInfo::Enumeration(const char16_t* name, StringView names) {
  TTypeInfo info(tkEnumeration, name);
  while (!names.empty()) {
    size_t comma = names.find(u',');
    info.FEnumNames.emplace_back(TrimBlanks(names.substr(0, comma)));
    names = comma == StringView::npos ? StringView() : names.substr(comma + 1);
  }
  return info;
}

// Set types with no VELMORA_SET name (TSetTypeName's empty default) take one from their elements,
// for example "set of TShape".
TTypeInfo TTypeInfo::SetOf(const char16_t* name, const TTypeInfo* element) {
  TTypeInfo info(tkSet, name);
  info.FElementType = element;
  if (info.FName.empty()) info.FName = u"set of " + element->Name();
  return info;
}

TTypeInfo TTypeInfo::Float(const char16_t* name, TFloatType floatType) {
  TTypeInfo info(tkFloat, name);
  info.FFloatType = floatType;
  return info;
}

// Only the getter is kept; the class, and with it the name (see Name), is asked for at each call.
TTypeInfo TTypeInfo::ClassRef(TClass (*classGetter)()) {
  TTypeInfo info(tkClass, nullptr);
  info.FClassGetter = classGetter;
  return info;
}

TTypeInfo TTypeInfo::Method(const char16_t* name, const void* signature) {
  TTypeInfo info(tkMethod, name);
  info.FSignature = signature;
  return info;
}

const String& TTypeInfo::Name() const {
  return FKind == tkClass ? ClassType()->ClassName() : FName;
}

// A static of its own, apart from the built-in Double, so its pointer differs even though kind and
// float type are the same.
const TTypeInfo* DateTimeTypeInfo() {
  static const TTypeInfo info = TTypeInfo::Float(u"TDateTime", ftDouble);
  return &info;
}

// Each type is built once, on the first call. Size and sign choose among them: a signed 2-byte
// integer gives integers[1][1], "SmallInt"; integer sizes other than 1 and 2 take the third
// column. Float size 0 is how TypeInfoOf asks for Currency, 4 and 8 give Single and Double, any
// other size Extended. tkEnumeration gives only Boolean, and every kind not listed, tkString
// included, gives the string type.
const TTypeInfo* typinfo_detail::BuiltinTypeInfo(TTypeKind kind, int size, bool isSigned) {
  static const TTypeInfo boolean = TTypeInfo::Enumeration(u"Boolean", u"False, True");
  static const TTypeInfo ansiChar = TTypeInfo::Ordinal(tkChar, u"AnsiChar");
  static const TTypeInfo wideChar = TTypeInfo::Ordinal(tkWChar, u"Char");
  static const TTypeInfo integers[2][3] = {
      {TTypeInfo::Ordinal(tkInteger, u"Byte"), TTypeInfo::Ordinal(tkInteger, u"Word"),
       TTypeInfo::Ordinal(tkInteger, u"Cardinal")},
      {TTypeInfo::Ordinal(tkInteger, u"ShortInt"), TTypeInfo::Ordinal(tkInteger, u"SmallInt"),
       TTypeInfo::Ordinal(tkInteger, u"Integer")}};
  static const TTypeInfo int64 = TTypeInfo::Ordinal(tkInt64, u"Int64");
  static const TTypeInfo uint64 = TTypeInfo::Ordinal(tkInt64, u"UInt64");
  static const TTypeInfo single = TTypeInfo::Float(u"Single", ftSingle);
  static const TTypeInfo dbl = TTypeInfo::Float(u"Double", ftDouble);
  static const TTypeInfo extended = TTypeInfo::Float(u"Extended", ftExtended);
  static const TTypeInfo string = TTypeInfo::Ordinal(tkString, u"string");
  static const TTypeInfo currency = TTypeInfo::Float(u"Currency", ftCurr);
  static const TTypeInfo variant = TTypeInfo::Ordinal(tkVariant, u"Variant");
  switch (kind) {
    case tkEnumeration:
      return &boolean;
    case tkChar:
      return &ansiChar;
    case tkWChar:
      return &wideChar;
    case tkInteger:
      return &integers[isSigned][size == 1 ? 0 : size == 2 ? 1 : 2];
    case tkInt64:
      return isSigned ? &int64 : &uint64;
    case tkFloat:
      return size == 0 ? &currency : size == 4 ? &single : size == 8 ? &dbl : &extended;
    case tkVariant:
      return &variant;
    default:
      return &string;
  }
}

// TPropInfo

void TPropInfo::KindError() const { throw EPropertyError(u"Invalid property type: " + FName); }

void TPropInfo::ValueError() const { throw EPropertyError(u"Invalid value for property " + FName); }

// Only TPropAccess gives a real copy; any other property raises the kind error.
void TPropInfo::CopyStoredValue(const TObject*, TObject*, bool) const { KindError(); }

void TPropInfo::CheckWritable() const {
  if (!IsWritable()) throw EPropertyError(u"Property " + FName + u" is read-only");
}

void TPropInfo::SetOrd(TObject* instance, std::int64_t value) const {
  CheckWritable();
  DoSetOrd(instance, value);
}

void TPropInfo::SetFloat(TObject* instance, long double value) const {
  CheckWritable();
  DoSetFloat(instance, value);
}

void TPropInfo::SetStr(TObject* instance, const String& value) const {
  CheckWritable();
  DoSetStr(instance, value);
}

void TPropInfo::SetVariant(TObject* instance, const Variant& value) const {
  CheckWritable();
  DoSetVariant(instance, value);
}

// After the value is set, the holder is found: the instance when it is a component, else the first
// component up its GetOwner chain (a font's or a collection item's owner). The holder is then
// registered for the free notification of the value. A nil or non-component value, or a chain that
// reaches no component, links nothing.
void TPropInfo::SetObject(TObject* instance, TObject* value) const {
  CheckWritable();
  DoSetObject(instance, value);
  auto target = dynamic_cast<TComponent*>(value);
  if (target == nullptr) return;
  auto holder = dynamic_cast<TPersistent*>(instance);
  while (holder != nullptr && dynamic_cast<TComponent*>(holder) == nullptr)
    holder = holder->GetOwner();
  if (holder != nullptr) target->FreeNotification(static_cast<TComponent*>(holder));
}

void TPropInfo::SetMethod(TObject* instance, const TMethod& value) const {
  CheckWritable();
  DoSetMethod(instance, value);
}

// Lookup

const TPropInfo* GetPropInfo(TClass aClass, StringView name) { return aClass->FindProperty(name); }

// Looks up by the instance's runtime class, so properties published by a derived class are found.
const TPropInfo* GetPropInfo(const TObject* instance, StringView name) {
  return instance->ClassType()->FindProperty(name);
}

const std::vector<const TPropInfo*>& GetPropList(TClass aClass) { return aClass->Properties(); }

bool IsPublishedProp(const TObject* instance, StringView name) {
  return GetPropInfo(instance, name) != nullptr;
}

// Trace for "Font.Name" from a form: "Font" is found and of class kind, its object becomes
// `instance` and `rest` becomes "Name"; that part has no dot, so `rest` is emptied and Name's
// property returned. With a nil Font the walk stops with `instance` still the form and `rest`
// "Font.Name". A nil starting instance gives nullptr with `rest` the whole path.
const TPropInfo* WalkPropPath(TObject*& instance, StringView path, StringView& rest) {
  rest = path;
  for (;;) {
    size_t dot = rest.find(u'.');
    const TPropInfo* prop = instance != nullptr ? GetPropInfo(instance, rest.substr(0, dot)) : nullptr;
    if (prop == nullptr) return nullptr;
    if (dot == StringView::npos) {
      rest = {};
      return prop;
    }
    TObject* next = prop->Kind() == tkClass ? prop->GetObject(instance) : nullptr;
    if (next == nullptr) return nullptr;  // rest still starts with this part
    instance = next;
    rest = rest.substr(dot + 1);
  }
}

// An unknown name and a nil object midway both end here as "does not exist".
const TPropInfo* FindPropPath(TObject*& instance, StringView path) {
  StringView rest;
  const TPropInfo* prop = WalkPropPath(instance, path, rest);
  if (prop == nullptr) NoProperty(path);
  return prop;
}

// Access by path

std::int64_t GetOrdProp(const TObject* instance, StringView path) {
  return Resolve(instance, path)->GetOrd(instance);
}

// The setters walk with the mutable pointer directly; it is rebound to the holder of the last
// property before the set.
void SetOrdProp(TObject* instance, StringView path, std::int64_t value) {
  FindPropPath(instance, path)->SetOrd(instance, value);
}

long double GetFloatProp(const TObject* instance, StringView path) {
  return Resolve(instance, path)->GetFloat(instance);
}

void SetFloatProp(TObject* instance, StringView path, long double value) {
  FindPropPath(instance, path)->SetFloat(instance, value);
}

String GetStrProp(const TObject* instance, StringView path) {
  return Resolve(instance, path)->GetStr(instance);
}

void SetStrProp(TObject* instance, StringView path, const String& value) {
  FindPropPath(instance, path)->SetStr(instance, value);
}

Variant GetVariantProp(const TObject* instance, StringView path) {
  return Resolve(instance, path)->GetVariant(instance);
}

void SetVariantProp(TObject* instance, StringView path, const Variant& value) {
  FindPropPath(instance, path)->SetVariant(instance, value);
}

TObject* GetObjectProp(const TObject* instance, StringView path) {
  return Resolve(instance, path)->GetObject(instance);
}

void SetObjectProp(TObject* instance, StringView path, TObject* value) {
  FindPropPath(instance, path)->SetObject(instance, value);
}

TMethod GetMethodProp(const TObject* instance, StringView path) {
  return Resolve(instance, path)->GetMethod(instance);
}

void SetMethodProp(TObject* instance, StringView path, const TMethod& value) {
  FindPropPath(instance, path)->SetMethod(instance, value);
}

String GetEnumProp(const TObject* instance, StringView path) {
  const TPropInfo* prop = Resolve(instance, path);
  // A stored ordinal outside the names gives an empty string rather than raising.
  return GetEnumName(EnumTypeOf(prop), static_cast<int>(prop->GetOrd(instance)));
}

void SetEnumProp(TObject* instance, StringView path, StringView value) {
  const TPropInfo* prop = FindPropPath(instance, path);
  // Names match ignoring ASCII case; an unknown name raises before the setter runs, and SetOrd
  // still checks that the property is writable.
  int ordinal = GetEnumValue(EnumTypeOf(prop), value);
  if (ordinal < 0) throw EPropertyError(u"Invalid property element: " + String(value));
  prop->SetOrd(instance, ordinal);
}

String GetSetProp(const TObject* instance, StringView path, bool brackets) {
  const TPropInfo* prop = Resolve(instance, path);
  return SetToString(SetTypeOf(prop), static_cast<std::uint32_t>(prop->GetOrd(instance)), brackets);
}

void SetSetProp(TObject* instance, StringView path, StringView value) {
  const TPropInfo* prop = FindPropPath(instance, path);
  // StringToSet rejects unknown names; the setter's FromOrd then checks the mask against the
  // number of elements.
  prop->SetOrd(instance, StringToSet(SetTypeOf(prop), value));
}

// Text forms

String GetEnumName(const TTypeInfo* enumType, int value) {
  const auto& names = enumType->EnumNames();
  if (value < 0 || value >= static_cast<int>(names.size())) return {};
  return names[value];
}

// A linear search; the first match wins.
int GetEnumValue(const TTypeInfo* enumType, StringView name) {
  const auto& names = enumType->EnumNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (SameText(names[i], name)) return static_cast<int>(i);
  return -1;
}

// Bits beyond the names, or beyond 31, are left out. With names fsBold, fsItalic, fsUnderline and
// mask 5 the result is "fsBold,fsUnderline", with no space after the comma, or
// "[fsBold,fsUnderline]" with brackets.
String SetToString(const TTypeInfo* setType, std::uint32_t mask, bool brackets) {
  const auto& names = setType->ElementType()->EnumNames();
  String result;
  for (size_t i = 0; i < names.size() && i < 32; ++i) {
    if ((mask & (std::uint32_t{1} << i)) == 0) continue;
    if (!result.empty()) result += u',';
    result += names[i];
  }
  return brackets ? u"[" + result + u"]" : result;
}

// Trace of "[fsBold, fsItalic]": trimmed, brackets removed, split at the comma, each part trimmed
// and looked up as bits 0 and 1, giving mask 3. Empty text and "[]" give 0; an opening bracket
// without a closing one raises; a name given twice sets the same bit once; an empty part such as
// the middle of "a,,b" is looked up as "" and raises unless an element has that name.
std::uint32_t StringToSet(const TTypeInfo* setType, StringView text) {
  text = TrimBlanks(text);
  if (!text.empty() && text.front() == u'[') {
    if (text.back() != u']') throw EPropertyError(u"Invalid property element: " + String(text));
    text = TrimBlanks(text.substr(1, text.size() - 2));
  }
  std::uint32_t mask = 0;
  while (!text.empty()) {
    size_t comma = text.find(u',');
    StringView name = TrimBlanks(text.substr(0, comma));
    int ordinal = GetEnumValue(setType->ElementType(), name);
    if (ordinal < 0) throw EPropertyError(u"Invalid property element: " + String(name));
    mask |= std::uint32_t{1} << ordinal;
    text = comma == StringView::npos ? StringView() : text.substr(comma + 1);
  }
  return mask;
}

// The first entry with the value gives the name, so duplicate values resolve in table order.
bool IntToIdent(const TTypeInfo* intType, std::int64_t value, String& ident) {
  for (const TIdentMapEntry& e : intType->Idents()) {
    if (e.Value == value) {
      ident = e.Name;
      return true;
    }
  }
  return false;
}

bool IdentToInt(const TTypeInfo* intType, StringView ident, std::int64_t& value) {
  for (const TIdentMapEntry& e : intType->Idents()) {
    if (SameText(e.Name, ident)) {
      value = e.Value;
      return true;
    }
  }
  return false;
}

// The class entry holds the handler unbound; a copy is returned with Data set to this instance.
// The lookup uses the runtime class, and an unknown name gives an empty TMethod, not an error.
TMethod FindMethod(TObject* instance, StringView name) {
  const TMethodEntry* entry = instance->ClassType()->FindMethod(name);
  if (entry == nullptr) return {};
  TMethod method = entry->Method;
  method.Data = instance;
  return method;
}
