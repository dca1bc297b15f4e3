// Report XML writing and reading: objects as elements, properties as attributes by kind,
// references fixed up after the whole tree is read, errors collected while reading.
#include "report/frxXMLSerializer.h"

#include <algorithm>
#include <unordered_map>

#include "base/codepages.h"
#include "base/numbers.h"
#include "base/strutils.h"
#include "report/frxClass.h"
#include "report/frxRes.h"
#include "report/frxUnicodeUtils.h"
#include "report/frxUtils.h"

namespace {

// What report XML leaves out: floats and variants are always written without an ancestor,
// floats closer than a millionth count as the ancestor's, and handlers are not part of it
// (report events are script procedure names, held as strings).
TStoringRules XMLStoringRules() {
  TStoringRules rules;
  rules.ZeroFloatIsDefault = false;
  rules.EmptyVariantIsDefault = false;
  rules.FloatTolerance = 0.000001L;
  rules.StoreMethods = false;
  return rules;
}

// A text with one trailing line break removed.
String WithoutLastBreak(String text) {
  if (text.ends_with(u"\r\n")) text.resize(text.size() - 2);
  return text;
}

// Sets FIsWriting on the objects being written for as long as the guard lives.
class TWritingFlags {
 public:
  void Set(TPersistent* obj) {
    if (auto c = ClassCast<TfrxComponent>(obj)) {
      c->SetIsWriting(true);
      FSet.push_back(c);
    }
  }
  ~TWritingFlags() {
    for (TfrxComponent* c : FSet) c->SetIsWriting(false);
  }

 private:
  std::vector<TfrxComponent*> FSet;
};

// The memo text of an object that holds one; nullptr for any other object.
TfrxMemoTextHolder* MemoTextOf(TPersistent* obj) {
  auto component = ClassCast<TfrxComponent>(obj);
  return component != nullptr ? component->MemoTextHolder() : nullptr;
}

// The old format held memo texts as UTF-8 bytes in 8-bit characters.
String FromOldFormatText(const String& text) { return Utf8ToString(StringToAnsi(text)); }

// What a copy walks of one class, found once: its published properties that the storing policy
// may hand over without an ancestor, in their order. Handlers are left out (a copy takes none),
// and so are read-only values and properties never stored.
struct TfrxCopyStep {
  const TPropInfo* Prop;
  TTypeKind Kind;
  bool StoredByInstance;
  bool Reference;  // to a component
  // The value goes from the source's getter to the copy's setter in one call
  // (TPropInfo::CopyStoredValue); the others go through the sink, which reads "Text" as the text
  // does and leaves a report's name.
  bool Direct;
};

const std::vector<TfrxCopyStep>& CopyStepsOf(TClass aClass) {
  // Per thread: no lock on a path taken for every nested object of every copy.
  thread_local std::unordered_map<TClass, std::vector<TfrxCopyStep>> plans;
  auto [found, made] = plans.try_emplace(aClass);
  if (!made) return found->second;
  for (const TPropInfo* prop : aClass->Properties()) {
    if (!prop->MayBeStored()) continue;
    const TTypeKind kind = prop->Kind();
    const bool classKind = kind == tkClass;
    const bool reference =
        classKind && prop->PropType()->ClassType()->InheritsFrom(TComponent::StaticClass());
    if (classKind ? reference && !prop->IsWritable() : !prop->IsWritable()) continue;
    switch (kind) {
      case tkInt64: case tkInteger: case tkChar: case tkWChar: case tkEnumeration: case tkSet:
      case tkFloat: case tkString: case tkVariant: case tkClass: {
        const bool direct =
            kind != tkVariant && !classKind && !SameText(prop->Name(), u"Text") &&
            !(aClass->InheritsFrom(TfrxReport::StaticClass()) && SameText(prop->Name(), u"Name"));
        found->second.push_back({prop, kind, prop->StoredByInstance(), reference, direct});
        break;
      }
      default:
        break;
    }
  }
  return found->second;
}

}  // namespace

TfrxXMLSerializer::TfrxXMLSerializer(TStream* stream)
    : FStream(stream), FPolicy(XMLStoringRules()) {
  FErrors.SetSorted(true);
  FErrors.SetDuplicates(dupIgnore);
}

TfrxXMLSerializer::~TfrxXMLSerializer() = default;

// ---- Writing

void TfrxXMLSerializer::Append(const String& path, const String& value) {
  if (value.empty()) return;
  FResult += u' ';
  FResult += path;
  FResult += u"=\"";
  FResult += value;
  FResult += u'"';
}

void TfrxXMLSerializer::StoreOrdinal(const String& path, const TPropInfo* prop,
                                     std::int64_t value) {
  if (prop->Kind() == tkEnumeration)
    Append(path, GetEnumName(prop->PropType(), static_cast<int>(value)));
  else
    Append(path, IntToStr(value));
}

void TfrxXMLSerializer::StoreFloat(const String& path, const TPropInfo*, long double value) {
  Append(path, FloatToStr(value));
}

void TfrxXMLSerializer::StoreString(const String& path, const TPropInfo*, const String& value) {
  Append(path, EncodeXMLText(value));
}

void TfrxXMLSerializer::StoreVariant(const String& path, const TPropInfo*, const Variant& value) {
  Append(path, EncodeXMLText(VarToStr(value)));
}

void TfrxXMLSerializer::StoreReference(const String& path, const TPropInfo*, const String& name) {
  // "nil" only where the object cleared a reference its ancestor holds.
  Append(path, name.empty() ? String(u"nil") : name);
}

String TfrxXMLSerializer::ReferenceName(const TComponent* component, bool ofAncestor) {
  // An ancestor's reference is named within the ancestor's own report.
  if (ofAncestor && component != nullptr) return GetComponentPathName(component->Owner(), component);
  return GetComponentPathName(FOwner, component);
}

bool TfrxXMLSerializer::StoreObject(const String& path, const TPropInfo*, TObject* value,
                                    TObject* ancestorValue, bool hasAncestor) {
  if (ClassCast<TfrxWideStrings>(value) != nullptr) return true;  // a memo's, as "Text"
  auto strings = ClassCast<TStrings>(value);
  if (strings == nullptr) return false;
  String text = WithoutLastBreak(strings->Text());
  auto ancestorStrings = ClassCast<TStrings>(ancestorValue);
  if (hasAncestor && !FSaveAncestorOnly && ancestorStrings != nullptr &&
      text == WithoutLastBreak(ancestorStrings->Text()))
    return true;
  // Written even when empty: an empty list must clear what an ancestor holds.
  FResult += u" " + path + u".Text=\"" + EncodeXMLText(text) + u"\"";
  return true;
}

void TfrxXMLSerializer::NestedObjectDone(const String& path, TPersistent* nested,
                                         TPersistent* ancestor) {
  String data = PropDataOf(nested);
  if (data.empty()) return;
  if (ancestor != nullptr && !FSaveAncestorOnly && data == PropDataOf(ancestor)) return;
  FResult += u" " + path + u"PropData=\"" + data + u"\"";
}

bool TfrxXMLSerializer::WritePropData(TPersistent* obj, TMemoryStream& data) {
  TWriter writer(data);
  writer.SetRoot(FOwner);
  obj->DefineProperties(writer);
  return data.Size() > 0;
}

String TfrxXMLSerializer::PropDataOf(TPersistent* obj) {
  TMemoryStream data;
  return WritePropData(obj, data) ? StreamToHexText(data) : String();
}

String TfrxXMLSerializer::ObjToXML(TPersistent* obj, const String& prefix,
                                   TPersistent* ancestor) {
  TWritingFlags writing;
  writing.Set(obj);
  if (ancestor == nullptr && OnGetAncestor)
    if (auto component = ClassCast<TComponent>(obj)) OnGetAncestor(component->Name(), ancestor);
  if (ancestor != nullptr) {
    writing.Set(ancestor);
    if (FSaveAncestorOnly) obj = ancestor;
  }

  String saved = std::move(FResult);
  FResult.clear();
  FPolicy.StoreProperties(obj, ancestor, prefix, *this);
  String result = std::move(FResult);
  FResult = std::move(saved);

  if (auto memo = MemoTextOf(obj)) {
    String text = WithoutLastBreak(memo->MemoText());
    auto ancestorMemo = MemoTextOf(ancestor);
    bool same = ancestorMemo != nullptr && !FSaveAncestorOnly &&
                text == WithoutLastBreak(ancestorMemo->MemoText());
    if (!same && (ancestor != nullptr || !text.empty()))
      result += u" Text=\"" + EncodeXMLText(text) + u"\"";
  }

  auto component = ClassCast<TfrxComponent>(obj);
  bool ownElements = FHandleNestedProperties && component != nullptr &&
                     component->ComponentStyle().Contains(csHandlesNestedProperties);
  if (!ownElements) {
    String data = PropDataOf(obj);
    if (!data.empty() && ancestor != nullptr && !FSaveAncestorOnly) {
      // Equal checksums mean the ancestor's data: nothing to store.
      String theirs = PropDataOf(ancestor);
      if (!theirs.empty()) {
        TMemoryStream mine, their;
        HexTextToStream(data, mine);
        HexTextToStream(theirs, their);
        if (StreamCRC32(mine) == StreamCRC32(their)) data.clear();
      }
    }
    if (!data.empty()) result += u" PropData=\"" + data + u"\"";
  }
  return result;
}

// ---- Copying

// Hands each value the storing policy passes over straight to the same property of the copy.
// Each level pairs an object being walked with its counterpart in the copy (nullptr where the
// copy has none, which the text would not reach either). Where the two differ in class, or a
// name means more to the reader than its property ("Text"), the value goes through the text.
class TfrxXMLSerializer::TCopySink final : public TPropertySink {
 public:
  TCopySink(TfrxXMLSerializer& serializer, TPersistent* source, TPersistent* target)
      : FSerializer(serializer) {
    FLevels.reserve(4);  // nested objects rarely go deeper
    Push(source, target);
  }

  void StoreOrdinal(const String&, const TPropInfo* prop, std::int64_t value) override {
    if (prop->Kind() == tkEnumeration) {
      // The text of a value without a name is empty, and empty attributes are not written.
      const size_t names = prop->PropType()->EnumNames().size();
      if (value < 0 || static_cast<std::uint64_t>(value) >= names) return;
    }
    Apply(prop, [&](TPersistent* to, const TPropInfo* p) { p->SetOrd(to, value); },
          [&] {
            return prop->Kind() == tkEnumeration
                       ? GetEnumName(prop->PropType(), static_cast<int>(value))
                       : IntToStr(value);
          });
  }
  void StoreFloat(const String&, const TPropInfo* prop, long double value) override {
    Apply(prop, [&](TPersistent* to, const TPropInfo* p) { p->SetFloat(to, value); },
          [&] { return FloatToStr(value); });
  }
  void StoreString(const String&, const TPropInfo* prop, const String& value) override {
    Apply(prop, [&](TPersistent* to, const TPropInfo* p) { p->SetStr(to, value); },
          [&] { return EncodeXMLText(value); });
  }
  void StoreVariant(const String&, const TPropInfo* prop, const Variant& value) override {
    const String text = VarToStr(value);
    if (text.empty()) return;
    Apply(prop, [&](TPersistent* to, const TPropInfo* p) { p->SetVariant(to, Variant(text)); },
          [&] { return EncodeXMLText(text); });
  }
  void StoreMethod(const String&, const TPropInfo*, const String&) override {}
  bool WantsPaths() const override { return false; }
  void StoreReference(const String&, const TPropInfo* prop, const String& name) override {
    const String text = name.empty() ? String(u"nil") : name;
    Apply(prop,
          [&](TPersistent* to, const TPropInfo* p) {
            if (p->Kind() == tkClass &&
                p->PropType()->ClassType()->InheritsFrom(TComponent::StaticClass()))
              FSerializer.FFixups.push_back({to, p, text});
          },
          [&] { return text; });
  }
  String ReferenceName(const TComponent* component, bool ofAncestor) override {
    return FSerializer.ReferenceName(component, ofAncestor);
  }
  bool StoreObject(const String&, const TPropInfo* prop, TObject* value, TObject*,
                   bool) override {
    if (ClassCast<TfrxWideStrings>(value) != nullptr) return true;  // the memo's text
    TLevel& level = FLevels.back();
    TObject* counterpart = nullptr;
    if (level.Target != nullptr)
      if (const TPropInfo* p = TargetProperty(level, prop); p != nullptr && p->Kind() == tkClass)
        counterpart = p->GetObject(level.Target);
    if (auto strings = ClassCast<TStrings>(value)) {
      if (counterpart == nullptr) return true;
      const String text = WithoutLastBreak(strings->Text());
      if (auto to = ClassCast<TStrings>(counterpart))
        Guard([&] { to->SetText(text); });
      else
        Guard([&] {
          FSerializer.ApplyAttribute(level.Target, prop->Name() + u".Text", EncodeXMLText(text));
        });
      return true;
    }
    if (auto nested = ClassCast<TPersistent>(value)) Push(nested, ClassCast<TPersistent>(counterpart));
    return false;
  }
  // Whether the level being walked has a counterpart of its own class, which takes each value
  // through the same property.
  bool Direct() const { return FLevels.back().Target != nullptr && FLevels.back().SameClass; }
  TPersistent* Target() const { return FLevels.back().Target; }
  void NestedObjectDone(const String&, TPersistent* nested, TPersistent*) override {
    TPersistent* target = FLevels.back().Target;
    FLevels.pop_back();
    if (target != nullptr) FSerializer.CopyPropData(nested, target);
  }

  // Errors are collected as the reader of the text collects them.
  template <class F>
  void Guard(F&& step) {
    try {
      step();
    } catch (const Exception& e) {
      FSerializer.FErrors.Add(e.Message());
    }
  }

 private:
  struct TLevel {
    TPersistent* Target;
    bool SameClass;
  };

  void Push(TPersistent* source, TPersistent* target) {
    FLevels.push_back({target, target != nullptr && target->ClassType() == source->ClassType()});
  }
  // The copy's property for `prop` of the walked object, found by its name as the text is.
  static const TPropInfo* TargetProperty(const TLevel& level, const TPropInfo* prop) {
    return level.SameClass ? prop : level.Target->ClassType()->FindProperty(prop->Name());
  }
  template <class Set, class Text>
  void Apply(const TPropInfo* prop, Set&& set, Text&& text) {
    const TLevel& level = FLevels.back();
    if (level.Target == nullptr) return;
    if (!level.SameClass || SameText(prop->Name(), u"Text")) {
      const String value = text();
      if (!value.empty()) Guard([&] { FSerializer.ApplyAttribute(level.Target, prop->Name(), value); });
      return;
    }
    if (!prop->IsWritable()) return;
    if (ClassCast<TfrxReport>(level.Target) != nullptr && SameText(prop->Name(), u"Name")) return;
    Guard([&] { set(level.Target, prop); });
  }

  TfrxXMLSerializer& FSerializer;
  std::vector<TLevel> FLevels;
};

void TfrxXMLSerializer::CopyPropData(TPersistent* source, TPersistent* target) {
  FReaderStream.Clear();
  if (WritePropData(source, FReaderStream)) ReadPropStream(target);
}

// The storing policy's choices without an ancestor, made from each class's copy steps where
// the copy's object is of the source's class; elsewhere the policy walks.
void TfrxXMLSerializer::CopyProperties(TPersistent* source, TCopySink& sink) {
  const TStoringRules& rules = FPolicy.Rules();
  if (!sink.Direct() || rules.StoreDefaults) {
    FPolicy.StoreProperties(source, nullptr, {}, sink);
    return;
  }
  for (const TfrxCopyStep& step : CopyStepsOf(source->ClassType())) {
    const TPropInfo* prop = step.Prop;
    if (step.StoredByInstance && !prop->IsStored(source)) continue;
    if (step.Direct) {
      sink.Guard([&] { prop->CopyStoredValue(source, sink.Target(), rules.ZeroFloatIsDefault); });
      continue;
    }
    switch (step.Kind) {
      case tkFloat: {
        const long double value = prop->GetFloat(source);
        if (!(rules.ZeroFloatIsDefault && value == 0)) sink.StoreFloat({}, prop, value);
        break;
      }
      case tkString: {
        const String value = prop->GetStr(source);
        if (!value.empty()) sink.StoreString({}, prop, value);
        break;
      }
      case tkVariant: {
        const Variant value = prop->GetVariant(source);
        if (!(rules.EmptyVariantIsDefault && VarIsEmpty(value))) sink.StoreVariant({}, prop, value);
        break;
      }
      case tkClass: {
        TObject* value = prop->GetObject(source);
        if (step.Reference) {
          if (value == nullptr) break;
          const String name = sink.ReferenceName(ClassCast<TComponent>(value), false);
          if (!name.empty()) sink.StoreReference({}, prop, name);
          break;
        }
        if (sink.StoreObject({}, prop, value, nullptr, false)) break;
        if (auto nested = ClassCast<TPersistent>(value)) {
          CopyProperties(nested, sink);
          sink.NestedObjectDone({}, nested, nullptr);
        }
        break;
      }
      default: {  // the ordinal kinds
        const std::int64_t value = prop->GetOrd(source);
        if (!(prop->HasDefault() && value == prop->Default())) sink.StoreOrdinal({}, prop, value);
        break;
      }
    }
  }
}

void TfrxXMLSerializer::CopyMemoText(TPersistent* source, TPersistent* target, bool clearEmpty) {
  auto memo = MemoTextOf(source);
  if (memo == nullptr) return;
  const String text = WithoutLastBreak(memo->MemoText());
  if (text.empty() && !clearEmpty) return;
  if (auto to = MemoTextOf(target)) {
    try {
      to->SetMemoText(text);
    } catch (const Exception& e) {
      FErrors.Add(e.Message());
    }
  }
}

void TfrxXMLSerializer::CopyObject(TPersistent* source, TPersistent* target) {
  auto component = ClassCast<TfrxComponent>(source);
  // An object that copies its stored properties itself has no defined data either: none
  // of the collections it would define, and a view no designed position.
  if (auto to = ClassCast<TfrxComponent>(target);
      component != nullptr && to != nullptr && to->CopyStoredFrom(component)) {
    CopyMemoText(source, target);
    return;
  }
  TWritingFlags writing;
  writing.Set(source);
  TCopySink sink(*this, source, target);
  CopyProperties(source, sink);
  CopyMemoText(source, target);
  if (!(FHandleNestedProperties && component != nullptr &&
        component->ComponentStyle().Contains(csHandlesNestedProperties)))
    CopyPropData(source, target);
}

bool TfrxXMLSerializer::CopyObjectAgain(TfrxComponent* source, TfrxComponent* target) {
  if (!target->CopyStoredFrom(source)) return false;
  CopyMemoText(source, target, true);
  return true;
}

void TfrxXMLSerializer::WriteItem(TfrxXMLItem* item, TfrxComponent* obj, bool isRoot,
                                  bool saveChildren, bool streaming) {
  item->SetName(obj->IsAncestor() && !streaming ? String(u"inherited") : obj->ClassName());
  if (isRoot)
    item->SetText(ObjToXML(obj));
  else
    item->SetText(u"Name=\"" + obj->Name() + u"\"" + ObjToXML(obj));
  if (FHandleNestedProperties && obj->ComponentStyle().Contains(csHandlesNestedProperties))
    obj->WriteNestedProperties(item);
  if (!saveChildren) return;
  for (TfrxComponent* child : obj->Objects()) WriteItem(item->Add(), child, false, true, streaming);
}

void TfrxXMLSerializer::WriteRootComponent(TfrxComponent* root, bool saveChildren,
                                           TfrxXMLItem* xmlItem, bool streaming) {
  if (FOwner == nullptr) FOwner = root;
  std::unique_ptr<TfrxXMLDocument> document;
  if (xmlItem == nullptr) {
    document = std::make_unique<TfrxXMLDocument>();
    document->SetAutoIndent(true);
    xmlItem = &document->Root();
  }
  WriteItem(xmlItem, root, true, saveChildren, streaming);
  if (document == nullptr) return;
  if (OnSaveCustomData) OnSaveCustomData(xmlItem->Add(u"FrxCustomData"));
  document->SaveToStream(*FStream);
}

String TfrxXMLSerializer::WriteComponentStr(TfrxComponent* component) {
  return component->ClassName() + ObjToXML(component);
}

void TfrxXMLSerializer::WriteComponent(TfrxComponent* component) {
  std::string element = "<" + StringToUtf8(WriteComponentStr(component)) + "/>";
  FStream->WriteBuffer(element.data(), static_cast<std::int64_t>(element.size()));
}

// ---- Reading

void TfrxXMLSerializer::ApplyProperty(TPersistent* obj, const TPropInfo* prop, StringView value) {
  switch (prop->Kind()) {
    case tkInteger:
    case tkInt64:  // Tag is pointer-sized
    case tkChar:
    case tkWChar:
    case tkSet:
      prop->SetOrd(obj, StrToInt64(value));
      break;
    case tkEnumeration: {
      std::int64_t number;
      if (TryStrToInt64(value, number)) {
        prop->SetOrd(obj, number);
      } else {
        int ordinal = GetEnumValue(prop->PropType(), value);
        if (ordinal < 0) throw EPropertyError(u"Invalid property element: " + String(value));
        prop->SetOrd(obj, ordinal);
      }
      break;
    }
    case tkFloat:
      prop->SetFloat(obj, StrToFloatAnySeparator(value));
      break;
    case tkString:
      prop->SetStr(obj, DecodeXMLText(value));
      break;
    case tkClass:
      if (prop->PropType()->ClassType()->InheritsFrom(TComponent::StaticClass()))
        FFixups.push_back({obj, prop, String(value)});
      break;
    case tkVariant:
      prop->SetVariant(obj, Variant(DecodeXMLText(value)));
      break;
    default:
      break;
  }
}

void TfrxXMLSerializer::ReadPropData(TPersistent* obj, StringView hex) {
  FReaderStream.Clear();
  HexTextToStream(hex, FReaderStream);
  ReadPropStream(obj);
}

void TfrxXMLSerializer::ReadPropStream(TPersistent* obj) {
  FReaderStream.SetPosition(0);
  try {
    while (FReaderStream.Position() < FReaderStream.Size()) FReader.ReadProperty(obj);
  } catch (const Exception& e) {
    // The framework reader names the object and property where it knows them.
    String message = e.Message();
    if (!message.starts_with(u"Error reading ")) {
      auto component = ClassCast<TComponent>(obj);
      String name = component != nullptr ? component->Name() : obj->ClassName();
      message = u"Error reading " + name + u".PropData: " + message;
    }
    FErrors.Add(message);
  }
}

void TfrxXMLSerializer::ApplyAttribute(TPersistent* obj, StringView name, StringView value) {
  TObject* target = obj;
  StringView rest;
  const TPropInfo* prop = WalkPropPath(target, name, rest);
  auto holder = ClassCast<TPersistent>(target);
  if (holder == nullptr) return;
  String last(prop != nullptr ? StringView(prop->Name()) : rest);
  if (last.size() == 1 && prop == nullptr) {
    auto component = ClassCast<TfrxComponent>(holder);
    auto memo = MemoTextOf(holder);
    switch (last[0]) {
      case u'l':
      case u't':
      case u'w':
      case u'h': {
        if (component == nullptr) return;
        Extended number = StrToFloatAnySeparator(value);
        if (last[0] == u'l') component->SetLeft(number);
        if (last[0] == u't') component->SetTop(number);
        if (last[0] == u'w') component->SetWidth(number);
        if (last[0] == u'h') component->SetHeight(number);
        return;
      }
      case u'x':
      case u'u':
        if (memo == nullptr) return;
        memo->SetMemoText(DecodeXMLText(value));
        return;
      default:
        return;
    }
  }
  if (SameText(last, u"Text")) {
    if (auto strings = ClassCast<TStrings>(holder)) {
      strings->SetText(DecodeXMLText(value));
      return;
    }
    if (auto memo = MemoTextOf(holder)) {
      memo->SetMemoText(DecodeXMLText(value));
      return;
    }
  }
  if (prop == nullptr && SameText(last, u"PropData")) {
    ReadPropData(holder, value);
    return;
  }
  if (prop == nullptr || !prop->IsWritable()) return;
  if (SameText(prop->Name(), u"Name") && ClassCast<TfrxReport>(holder) != nullptr) return;
  ApplyProperty(holder, prop, value);
}

namespace {

// Calls f(name, valueStart, valueEnd) for each attribute of an attribute text, from left to right.
// A name runs up to "=" (spaces after it dropped); its value from the double quote after that to
// the next one or the end of the text. An attribute without a name or "=" ends the text.
template <typename F>
void ForEachAttribute(StringView text, F&& f) {
  size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && text[pos] == u' ') ++pos;
    size_t equals = text.find(u'=', pos);
    if (equals == StringView::npos) return;
    StringView name = text.substr(pos, equals - pos);
    while (!name.empty() && name.back() == u' ') name.remove_suffix(1);
    if (name.empty()) return;
    size_t open = text.find(u'"', equals);
    size_t start = open == StringView::npos ? text.size() : open + 1;
    size_t close = std::min(text.find(u'"', start), text.size());
    f(name, start, close);
    pos = close + 1;
  }
}

// Whether the attribute `name` of `obj` sets a memo text: "u" or "Text" of an object that holds
// one, as ApplyAttribute takes them ("Text" of a string list is the list's).
bool SetsMemoText(TPersistent* obj, StringView name) {
  TObject* target = obj;
  StringView rest;
  const TPropInfo* prop = WalkPropPath(target, name, rest);
  auto holder = ClassCast<TPersistent>(target);
  if (holder == nullptr || MemoTextOf(holder) == nullptr) return false;
  const StringView last = prop != nullptr ? StringView(prop->Name()) : rest;
  return (prop == nullptr && last == u"u") ||
         (SameText(last, u"Text") && ClassCast<TStrings>(holder) == nullptr);
}

}  // namespace

void TfrxXMLSerializer::XMLToObj(StringView text, TPersistent* obj) {
  if (FOldFormat) {
    ApplyAttributes(FromOldFormat(text, obj), obj);
  } else {
    ApplyAttributes(text, obj);
  }
}

void TfrxXMLSerializer::ApplyAttributes(StringView text, TPersistent* obj) {
  ForEachAttribute(text, [&](StringView name, size_t start, size_t end) {
    try {
      ApplyAttribute(obj, name, text.substr(start, end - start));
    } catch (const Exception& e) {
      FErrors.Add(e.Message());
    }
  });
}

String TfrxXMLSerializer::FromOldFormat(StringView text, TPersistent* obj) {
  String result;
  size_t copied = 0;
  ForEachAttribute(text, [&](StringView name, size_t start, size_t end) {
    String value;
    try {
      if (!SetsMemoText(obj, name)) return;
      value = EncodeXMLText(FromOldFormatText(DecodeXMLText(text.substr(start, end - start))));
    } catch (const Exception&) {
      return;  // left as it is, for the reading to report
    }
    result.append(text.substr(copied, start - copied));
    result += value;
    copied = end;
  });
  result.append(text.substr(copied));
  return result;
}

void TfrxXMLSerializer::BeginReading(TComponent* root) {
  FFixups.clear();
  FReader.SetRoot(root);
  FReader.BeginReferences();
}

void TfrxXMLSerializer::FixupReferences(TComponent* root) {
  auto frxRoot = ClassCast<TfrxComponent>(root);
  for (const TfrxFixupItem& f : FFixups) {
    TComponent* found = nullptr;
    if (SameText(f.Value, u"nil")) {
      // Written where the object cleared its ancestor's reference: clear it here too.
      f.PropInfo->SetObject(f.Obj, nullptr);
      continue;
    }
    if (frxRoot != nullptr)
      found = frxRoot->FindObject(f.Value);
    else if (root != nullptr)
      found = root->FindComponent(f.Value);
    if (found == nullptr) {
      try {
        found = FindComponentByPath(root, f.Value);
      } catch (const Exception&) {
        found = nullptr;  // names that resolve to nothing leave the property as it was
      }
    }
    if (found == nullptr) continue;
    try {
      f.PropInfo->SetObject(f.Obj, found);
    } catch (const Exception& e) {
      FErrors.Add(e.Message());
    }
  }
  FFixups.clear();
  FReader.FixupReferences();
  FReader.EndReferences();
}

void TfrxXMLSerializer::ReadItem(TfrxXMLItem* item, TfrxComponent* parent, TfrxComponent* root,
                                 std::vector<TfrxComponent*>& read) {
  if (SameText(item->Name(), u"FrxCustomData")) {
    if (OnGetCustomData) OnGetCustomData(item);
    return;
  }
  const bool inheritedItem = SameText(item->Name(), u"inherited");
  TClass itemClass = inheritedItem ? nullptr : GetClass(item->Name());
  if (!inheritedItem &&
      (itemClass == nullptr || !itemClass->InheritsFrom(TfrxComponent::StaticClass()))) {
    FErrors.Add(ReportResources().Get(u"xrCantFindClass") + u" " + item->Name());
    return;
  }
  TfrxComponent* obj = root;
  if (parent != nullptr) {
    TComponent* found = FOwner->FindComponent(item->Prop(u"Name"));
    if (found != nullptr) {
      obj = ClassCast<TfrxComponent>(found);
      if (obj == nullptr) throw EInvalidCast(u"Invalid class typecast");
    } else {
      if (inheritedItem) return;
      obj = static_cast<TfrxComponent*>(itemClass->CreateInstance(parent));
    }
  }
  obj->SetIsLoading(true);
  XMLToObj(item->Text(), obj);
  read.push_back(obj);
  const bool ownElements = FHandleNestedProperties &&
                           obj->ComponentStyle().Contains(csHandlesNestedProperties);
  for (int i = 0; i < item->Count(); ++i) {
    TfrxXMLItem* child = item->Items(i);
    if (ownElements && obj->ReadNestedProperty(child)) continue;
    ReadItem(child, obj, root, read);
  }
}

void TfrxXMLSerializer::ReadRootComponent(TfrxComponent* root, TfrxXMLItem* xmlItem) {
  if (FOwner == nullptr) FOwner = root;
  std::unique_ptr<TfrxXMLDocument> document;
  if (xmlItem == nullptr) {
    document = std::make_unique<TfrxXMLDocument>();
    document->LoadFromStream(*FStream);
    FOldFormat = document->OldVersion();
    xmlItem = &document->Root();
  }
  BeginReading(FOwner);
  std::vector<TfrxComponent*> read;
  try {
    ReadItem(xmlItem, nullptr, root, read);
    FixupReferences(FOwner);
  } catch (...) {
    FFixups.clear();
    FReader.EndReferences();
    for (TfrxComponent* c : read) c->SetIsLoading(false);
    throw;
  }
  for (TfrxComponent* c : read) {
    c->SetIsLoading(false);
    if (ClassCast<TfrxReport>(c) == nullptr) FReader.BeginLoading(c);
  }
  FReader.EndLoading();
}

TfrxComponent* TfrxXMLSerializer::ReadComponentStr(TfrxComponent* root, const String& text,
                                                   bool dontFixup) {
  FOwner = root;
  String trimmed = Trim(text);
  if (trimmed.empty()) return nullptr;
  size_t space = trimmed.find(u' ');
  String className = trimmed.substr(0, space);
  StringView attributes =
      space == String::npos ? StringView() : StringView(trimmed).substr(space + 1);
  TClass objClass = FindClass(className);
  auto obj = ClassCast<TfrxComponent>(objClass->CreateInstance(root));
  if (obj == nullptr) throw EInvalidCast(u"Invalid class typecast");
  BeginReading(root);
  obj->SetIsLoading(true);
  XMLToObj(attributes, obj);
  if (dontFixup)
    FReader.EndReferences();  // ours stay pending for CopyFixupList
  else
    FixupReferences(root);
  obj->SetIsLoading(false);
  if (ClassCast<TfrxReport>(obj) == nullptr) {
    FReader.BeginLoading(obj);
    FReader.EndLoading();
  }
  return obj;
}

TfrxComponent* TfrxXMLSerializer::ReadComponent(TfrxComponent* root) {
  TfrxXMLItem item;
  {
    TfrxXMLReader reader(*FStream);
    reader.SetOldFormat(FOldFormat);
    if (!reader.ReadRootItem(item, false)) return nullptr;
  }
  return ReadComponentStr(root, item.Name() + u" " + item.Text());
}

void TfrxXMLSerializer::ReadPersistentStr(TComponent* root, TPersistent* obj, const String& text) {
  BeginReading(root);
  XMLToObj(text, obj);
  FixupReferences(root);
}

void TfrxXMLSerializer::CopyFixupList(std::vector<TfrxFixupItem>* list) const {
  if (list != nullptr) list->insert(list->end(), FFixups.begin(), FFixups.end());
}
