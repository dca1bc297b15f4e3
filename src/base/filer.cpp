// The reader side of the filer: value decoding, component trees, property paths, defined
// properties, fix-ups of references and the process-wide list of references still pending.
#include "base/filer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

#include "base/numbers.h"
#include "base/strutils.h"

namespace {

// ReadFloat copies ten stored bytes straight into a long double, so the build must use the
// 64-bit-mantissa x87 format for it.
static_assert(std::numeric_limits<long double>::digits == 64,
              "vaExtended holds the 80-bit x87 format");

// Raised when the bytes break the stream's structure. InvalidValue covers a well-formed value of
// the wrong kind for the property.
[[noreturn]] void InvalidFormat() { throw EReadError(u"Invalid stream format"); }

// Falls back to the class name when the instance has no name path, so error messages still start
// with something readable.
String InstancePath(const TPersistent* instance) {
  String path = instance->GetNamePath();
  return path.empty() ? instance->ClassName() : path;
}

// References to components of roots that did not exist yet when they were read.
struct TGlobalFixup {
  TPersistent* Instance;
  TComponent* Holder;
  const TPropInfo* Prop;
  String Name;
};

// Function-local statics are built on first use, so readers running during static initialisation
// still find the lock and list ready.
std::recursive_mutex& GlobalFixupLock() {
  static std::recursive_mutex lock;
  return lock;
}

std::vector<TGlobalFixup>& GlobalFixups() {
  static std::vector<TGlobalFixup> fixups;
  return fixups;
}

}  // namespace

// Reading values

void TReader::Read(void* buffer, std::int64_t count) { FStream.ReadBuffer(buffer, count); }

// Copies through a byte buffer to avoid alignment and aliasing problems. This assumes the host is
// little-endian, like the stored form.
template <class T>
T TReader::ReadRaw() {
  Byte bytes[sizeof(T)];
  Read(bytes, sizeof(T));
  T value;
  std::memcpy(&value, bytes, sizeof(T));  // the stored form is little-endian, as both targets
  return value;
}

// Rejects a length longer than the bytes left before anything is allocated. With Size 100 and
// Position 90, a length of 20 raises InvalidFormat.
std::int32_t TReader::ReadLength() {
  auto length = ReadRaw<std::int32_t>();
  if (length < 0 || length > FStream.Size() - FStream.Position()) InvalidFormat();
  return length;
}

void TReader::InvalidValue() { throw EReadError(u"Invalid property value"); }

// Any byte above vaCollection is rejected, which relies on vaCollection being the last tag.
TValueType TReader::ReadValue() {
  auto tag = ReadRaw<std::uint8_t>();
  if (tag > vaCollection) InvalidFormat();
  return static_cast<TValueType>(tag);
}

// Peeks at the next tag by reading it and seeking back one byte. An invalid tag still raises.
TValueType TReader::NextValue() {
  TValueType result = ReadValue();
  FStream.Seek(-1, soCurrent);
  return result;
}

void TReader::CheckValue(TValueType expected) {
  if (ReadValue() != expected) InvalidValue();
}

// Uses Read rather than ReadBuffer, so a stream shorter than four bytes gives "Invalid stream
// format" like a wrong signature does.
void TReader::ReadSignature() {
  Byte signature[4];
  if (FStream.Read(signature, 4) != 4 || std::memcmp(signature, kFilerSignature, 4) != 0)
    InvalidFormat();
}

// A prefix byte has its high nibble set and its low three bits as flags. Any other byte is the
// class name's length byte, so it is put back. A child position, when flagged, follows as an
// integer value.
void TReader::ReadPrefix(TFilerFlags& flags, int& childPos) {
  flags = {};
  childPos = 0;
  auto prefix = ReadRaw<std::uint8_t>();
  if ((prefix & 0xF0) != 0xF0) {
    FStream.Seek(-1, soCurrent);
    return;
  }
  flags = TFilerFlags::FromMask(prefix & 0x07);
  if (flags.Contains(ffChildPos)) childPos = ReadInteger();
}

// One length byte, so at most 255 bytes of UTF-8. An empty result ends a set's element list.
String TReader::ReadStr() {
  auto length = ReadRaw<std::uint8_t>();
  std::string text(length, '\0');
  Read(text.data(), length);
  return Utf8ToString(text);
}

bool TReader::EndOfList() {
  // Not NextValue: a component's prefix byte may follow, which is no value tag.
  auto tag = ReadRaw<std::uint8_t>();
  FStream.Seek(-1, soCurrent);
  return tag == vaNull;
}

void TReader::ReadListBegin() { CheckValue(vaList); }

void TReader::ReadListEnd() { CheckValue(vaNull); }

// Accepts any stored integer width, then checks the range. A vaInt64 holding 3000000000 raises
// InvalidValue.
std::int32_t TReader::ReadInteger() {
  std::int64_t value = ReadInt64();
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    InvalidValue();
  return static_cast<std::int32_t>(value);
}

// Narrower stored widths are sign-extended: a vaInt8 byte 0xFF reads as -1.
std::int64_t TReader::ReadInt64() {
  switch (ReadValue()) {
    case vaInt8:
      return ReadRaw<std::int8_t>();
    case vaInt16:
      return ReadRaw<std::int16_t>();
    case vaInt32:
      return ReadRaw<std::int32_t>();
    case vaInt64:
      return ReadRaw<std::int64_t>();
    default:
      InvalidValue();
  }
}

// Peeks so that the default case leaves an integer tag in place for ReadInt64, which lets a float
// property be stored as an integer. Currency is an int64 scaled by 10000: a stored 12345 gives
// 1.2345.
long double TReader::ReadFloat() {
  switch (NextValue()) {
    case vaExtended: {
      ReadValue();
      // Zeroed first, because only ten bytes are read and the rest of the long double stays as
      // padding.
      long double value = 0;
      Read(&value, 10);  // the 80-bit x87 format without its padding
      return value;
    }
    case vaDouble:
    case vaDate:
      ReadValue();
      return ReadRaw<double>();
    case vaSingle:
      ReadValue();
      return ReadRaw<float>();
    case vaCurrency:
      ReadValue();
      return static_cast<long double>(ReadRaw<std::int64_t>()) / 10000;
    default:
      return static_cast<long double>(ReadInt64());
  }
}

// Infinities and NaN pass through unchanged. A finite value that RoundsToFinite rejects for T
// raises InvalidValue.
template <class T>
T TReader::ReadFloatAs() {
  long double value = ReadFloat();
  if (std::isfinite(value) && !RoundsToFinite<T>(value)) InvalidValue();
  return static_cast<T>(value);
}

// A stored vaSingle is read directly. Any other tag goes through ReadFloat with the range check.
float TReader::ReadSingle() {
  if (NextValue() != vaSingle) return ReadFloatAs<float>();
  ReadValue();
  return ReadRaw<float>();
}

double TReader::ReadDouble() {
  if (NextValue() != vaDouble) return ReadFloatAs<double>();
  ReadValue();
  return ReadRaw<double>();
}

// Dates are stored as doubles. Any other numeric tag is converted like ReadDouble converts it.
double TReader::ReadDate() {
  if (NextValue() != vaDate) return ReadFloatAs<double>();
  ReadValue();
  return ReadRaw<double>();
}

// Non-currency values are scaled and rounded to nearest: vaDouble 1.5 gives 15000. The negated
// comparison also rejects NaN.
std::int64_t TReader::ReadCurrency() {
  if (NextValue() != vaCurrency) {
    long double scaled = ReadFloat() * 10000;
    if (!(scaled >= -0x1p63L && scaled < 0x1p63L)) InvalidValue();
    return std::llround(scaled);
  }
  ReadValue();
  return ReadRaw<std::int64_t>();
}

// vaString is UTF-8 with a byte length. vaWString counts UTF-16 units, so its check halves the
// remaining byte count.
String TReader::ReadString() {
  switch (ReadValue()) {
    case vaString: {
      std::string text(ReadLength(), '\0');
      Read(text.data(), static_cast<std::int64_t>(text.size()));
      return Utf8ToString(text);
    }
    case vaWString: {
      auto units = ReadRaw<std::int32_t>();
      if (units < 0 || units > (FStream.Size() - FStream.Position()) / 2) InvalidFormat();
      String text(units, u'\0');
      Read(text.data(), std::int64_t{units} * 2);  // UTF-16LE, as both targets hold it
      return text;
    }
    default:
      InvalidValue();
  }
}

// The literal tags come back as their identifier text, so an identifier-typed property can be
// stored as True, nil and so on.
String TReader::ReadIdent() {
  switch (ReadValue()) {
    case vaIdent:
      return ReadStr();
    case vaFalse:
      return u"False";
    case vaTrue:
      return u"True";
    case vaNil:
      return u"nil";
    case vaNull:
      return u"Null";
    default:
      InvalidValue();
  }
}

bool TReader::ReadBoolean() {
  TValueType value = ReadValue();
  if (value != vaTrue && value != vaFalse) InvalidValue();
  return value == vaTrue;
}

// Exactly one UTF-16 unit is required, so a character stored as a surrogate pair raises
// InvalidValue.
char16_t TReader::ReadChar() {
  String text = ReadString();
  if (text.size() != 1) InvalidValue();
  return text[0];
}

// Reads names until an empty one and sets the bit at each element's ordinal. For example, fsBold
// and fsItalic give ordinals 0 and 1, so the mask is 3.
std::uint32_t TReader::ReadSet(const TTypeInfo* setType) {
  CheckValue(vaSet);
  std::uint32_t mask = 0;
  for (String name = ReadStr(); !name.empty(); name = ReadStr()) {
    int ordinal = GetEnumValue(setType->ElementType(), name);
    if (ordinal < 0) throw EReadError(u"Invalid property element: " + name);
    mask |= std::uint32_t{1} << ordinal;
  }
  return mask;
}

// Raises once FDepth reaches kMaxNestingDepth, so a corrupt stream of endlessly nested values
// cannot exhaust the stack. Callers keep the returned level for the whole scope.
TNestingLevel TReader::EnterLevel() {
  if (FDepth >= kMaxNestingDepth) throw EReadError(u"Nesting too deep");
  return TNestingLevel(FDepth);
}

// Replaces the existing items. Each item is a list of properties ended by vaNull, and the
// collection is ended by one more vaNull. EndUpdate runs on both paths so the update count stays
// balanced.
void TReader::ReadCollection(TCollection* collection) {
  CheckValue(vaCollection);
  TNestingLevel level = EnterLevel();  // an item's properties may hold collections again
  collection->BeginUpdate();
  try {
    collection->Clear();
    while (!EndOfList()) {
      ReadListBegin();
      TCollectionItem* item = collection->Add();
      while (!EndOfList()) ReadProperty(item);
      ReadListEnd();
    }
    ReadListEnd();
  } catch (...) {
    collection->EndUpdate();
    throw;
  }
  collection->EndUpdate();
}

// vaNil maps to Unassigned and vaNull to Null. vaExtended is narrowed to double. A list becomes a
// variant array read recursively under the nesting limit.
Variant TReader::ReadVariant() {
  switch (NextValue()) {
    case vaNil:
      ReadValue();
      return Unassigned();
    case vaNull:
      ReadValue();
      return Null();
    case vaFalse:
    case vaTrue:
      return ReadBoolean();
    case vaInt8:
    case vaInt16:
    case vaInt32:
      return ReadInteger();
    case vaInt64:
      return ReadInt64();
    case vaSingle:
      return ReadSingle();
    case vaDouble:
    case vaExtended:
      return static_cast<double>(ReadFloat());
    case vaDate:
      return VarFromDateTime(ReadDate());
    case vaCurrency:
      return Currency{ReadCurrency()};
    case vaString:
    case vaWString:
      return ReadString();
    case vaList: {
      ReadListBegin();
      TNestingLevel level = EnterLevel();
      std::vector<Variant> items;
      while (!EndOfList()) items.push_back(ReadVariant());
      ReadListEnd();
      return VarArrayOf(items);
    }
    default:
      InvalidValue();
  }
}

Bytes TReader::ReadBinary() {
  CheckValue(vaBinary);
  Bytes data(ReadLength(), 0);
  Read(data.data(), static_cast<std::int64_t>(data.size()));
  return data;
}

// Component trees

// The components a read has created, kept current when one of them frees others (a control
// frees its child controls), so that a failed read frees each exactly once.
class TReader::TCreated : public TComponent {
 public:
  // Created without an owner so that it never appears among any component's children.
  TCreated() : TComponent(nullptr) {}
  // Unhooks from the survivors so that they do not notify a freed object later.
  ~TCreated() override {
    for (TComponent* c : FList) RemoveFreeNotification(c);
  }

  // The free notification lets Notification drop a component that another one frees first, for
  // example an owner freeing its children.
  void Add(TComponent* component) {
    FList.push_back(component);
    component->FreeNotification(this);
  }
  bool Contains(TComponent* component) const {
    return std::find(FList.begin(), FList.end(), component) != FList.end();
  }
  // The last created first: owners outlive what they own until their turn.
  void FreeAll() {
    // Each entry is popped and unhooked before delete. Components that the deletion frees in turn
    // are removed through Notification and are not deleted twice.
    while (!FList.empty()) {
      TComponent* c = FList.back();
      FList.pop_back();
      RemoveFreeNotification(c);
      delete c;
    }
  }

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    if (operation == opRemove) std::erase(FList, component);
    TComponent::Notification(component, operation);
  }

 private:
  std::vector<TComponent*> FList;
};

namespace {

// A second instance of a class under one owner (two document windows, two frames on a form)
// takes the stored name with "_1", "_2"... instead of failing on the name the first holds.
String UniqueRootName(const TComponent* root, const String& name) {
  // The lambda dereferences owner, so it only runs after the null check below. If "Form1" is
  // taken, the candidates are "Form1_1", then "Form1_2", and so on.
  const TComponent* owner = root->Owner();
  auto taken = [&](const String& candidate) {
    const TComponent* other = owner->FindComponent(candidate);
    return other != nullptr && other != root;
  };
  if (owner == nullptr || name.empty() || !taken(name)) return name;
  for (int i = 1;; ++i)
    if (String candidate = name + u"_" + IntToStr(i); !taken(candidate)) return candidate;
}

}  // namespace

// Resets the per-read state so that nothing left over from an earlier failed read leaks in.
TComponent* TReader::ReadRootComponent(TComponent* root) {
  TNestingLevel level = EnterLevel();
  TCreated created;
  FCreated = &created;
  FErrorPlaced = false;
  FFixups.clear();
  FLoaded.clear();
  try {
    ReadSignature();
    TFilerFlags flags;
    int childPos;
    ReadPrefix(flags, childPos);
    String className = ReadStr();
    String name = ReadStr();
    // With no root given, the class named in the stream is created unowned and recorded, so that a
    // failure frees it.
    if (root == nullptr) {
      TClass rootClass = FindClass(className);
      if (!rootClass->InheritsFrom(TComponent::StaticClass()))
        throw EReadError(u"Class " + className + u" is not a component class");
      root = static_cast<TComponent*>(rootClass->CreateInstance(nullptr));
      created.Add(root);
    }
    FRoot = FLookupRoot = FOwner = root;
    FParent = nullptr;
    root->FComponentState.Include(csLoading).Include(csReading);
    // An inherited root keeps the name it already has.
    if (!flags.Contains(ffInherited)) root->SetName(UniqueRootName(root, name));
    root->ReadState(*this);
    root->FComponentState.Exclude(csReading);
    // The root is appended after the children that ReadState added, so Loaded runs on children
    // first and on the root last, after the references are fixed up.
    FLoaded.push_back(root);
    FixupReferences();
    for (TComponent* c : FLoaded) c->Loaded();
  } catch (...) {
    FFixups.clear();
    for (TComponent* c : FLoaded)
      if (!created.Contains(c)) c->FComponentState.Exclude(csLoading).Exclude(csReading);
    if (!created.Contains(root) && root != nullptr)
      root->FComponentState.Exclude(csLoading).Exclude(csReading);
    created.FreeAll();
    FCreated = nullptr;
    throw;
  }
  FCreated = nullptr;
  FLoaded.clear();
  // This root may be the one that references pending from earlier reads were waiting for.
  GlobalFixupReferences();
  return root;
}

TComponent* TReader::ReadComponent() {
  TNestingLevel level = EnterLevel();
  TFilerFlags flags;
  int childPos;
  ReadPrefix(flags, childPos);
  String className = ReadStr();
  String name = ReadStr();
  TComponent* result;
  // An inherited component already exists in the owner. OnAncestorNotFound is the last chance to
  // supply it.
  if (flags.Contains(ffInherited)) {
    result = FOwner != nullptr ? FOwner->FindComponent(name) : nullptr;
    if (result == nullptr && OnAncestorNotFound) result = OnAncestorNotFound(name);
    if (result == nullptr) throw EReadError(u"Ancestor for '" + name + u"' not found");
  } else {
    TClass componentClass = FindClass(className);
    if (!componentClass->InheritsFrom(TComponent::StaticClass()))
      throw EReadError(u"Class " + className + u" is not a component class");
    result = static_cast<TComponent*>(componentClass->CreateInstance(FOwner));
    if (FCreated != nullptr) FCreated->Add(result);
    if (flags.Contains(ffInline)) result->SetInline(true);
    // csLoading is set before SetName, so the rename happens in the loading state.
    result->FComponentState.Include(csLoading);
    result->SetName(name);
    if (FParent != nullptr) result->SetParentComponent(FParent);
  }
  result->FComponentState.Include(csLoading).Include(csReading);
  TComponent* lookupRoot = FLookupRoot;
  // Inside an inline component, references resolve against its own components. The outer lookup
  // root is restored afterwards.
  if (result->FComponentState.Contains(csInline)) FLookupRoot = result;
  result->ReadState(*this);
  FLookupRoot = lookupRoot;
  result->FComponentState.Exclude(csReading);
  if (flags.Contains(ffChildPos) && FParent != nullptr) FParent->SetChildOrder(result, childPos);
  // An inherited component may already be listed, and a duplicate entry would call Loaded twice.
  if (std::find(FLoaded.begin(), FLoaded.end(), result) == FLoaded.end()) FLoaded.push_back(result);
  return result;
}

// Reads the instance's property list, then its child component list. Each part ends with vaNull.
// While the properties are read, the instance is the holder recorded for its references.
void TReader::ReadData(TComponent* instance) {
  TComponent* holder = FHolder;
  FHolder = instance;
  while (!EndOfList()) ReadProperty(instance);
  ReadListEnd();
  TComponent* owner = FOwner;
  TComponent* parent = FParent;
  FParent = instance->GetChildParent();
  FOwner = instance->GetChildOwner();
  // Within an inline component (a frame on a form) its own components are the ones met.
  if (FOwner == nullptr) FOwner = FLookupRoot;
  while (!EndOfList()) ReadComponent();
  ReadListEnd();
  FOwner = owner;
  FParent = parent;
  FHolder = holder;
}

// The path may be dotted. WalkPropPath reaches the object that holds the last segment. A null prop
// means the property is not published, and DefineProperties is offered the rest of the name. A
// matching definition clears FPropName.
void TReader::ReadProperty(TPersistent* instance) {
  String path = ReadStr();
  const bool outermost = FPropertyDepth == 0;
  TNestingLevel inProperty(FPropertyDepth);
  try {
    TObject* reached = instance;
    StringView rest;
    const TPropInfo* prop = WalkPropPath(reached, path, rest);
    auto target = dynamic_cast<TPersistent*>(reached);
    if (target == nullptr) throw EPropertyError(u"Property " + path + u" does not exist");
    FPropName = rest;  // defined properties may have dotted names too
    if (prop != nullptr) {
      ReadPropValue(target, prop);
    } else {
      target->DefineProperties(*this);
      if (!FPropName.empty()) throw EPropertyError(u"Property " + path + u" does not exist");
    }
  } catch (const Exception& e) {
    // An item's property is named where it failed; the properties around it pass that on. The
    // next property read afterwards starts afresh.
    bool placed = FErrorPlaced;
    FErrorPlaced = !outermost;
    if (placed) throw;
    throw EReadError(u"Error reading " + InstancePath(instance) + u"." + path + u": " +
                     e.Message());
  }
}

void TReader::ReadPropValue(TPersistent* instance, const TPropInfo* prop) {
  const TTypeInfo* type = prop->PropType();
  switch (prop->Kind()) {
    case tkInteger:
      // An integer property may be stored as an identifier that IdentToInt maps to its value.
      if (NextValue() == vaIdent) {
        std::int64_t value;
        if (!IdentToInt(type, ReadIdent(), value)) InvalidValue();
        prop->SetOrd(instance, value);
      } else {
        prop->SetOrd(instance, ReadInt64());
      }
      break;
    case tkInt64:
      prop->SetOrd(instance, ReadInt64());
      break;
    case tkChar:
    case tkWChar:
      prop->SetOrd(instance, ReadChar());
      break;
    case tkEnumeration: {
      int value = GetEnumValue(type, ReadIdent());
      if (value < 0) InvalidValue();
      prop->SetOrd(instance, value);
      break;
    }
    case tkSet:
      prop->SetOrd(instance, ReadSet(type));
      break;
    case tkFloat:
      prop->SetFloat(instance, ReadFloat());
      break;
    case tkString:
      prop->SetStr(instance, ReadString());
      break;
    case tkVariant:
      prop->SetVariant(instance, ReadVariant());
      break;
    case tkMethod: {
      if (NextValue() == vaNil) {
        ReadValue();
        prop->SetMethod(instance, TMethod());
        break;
      }
      String name = ReadIdent();
      // Handlers are looked up by name on the root, so a stream read without a root cannot set a
      // handler.
      TMethod method = FRoot != nullptr ? FindMethod(FRoot, name) : TMethod();
      if (!method)
        throw EReadError(u"Method " + name + u" not found" +
                         (FRoot != nullptr ? u" in " + FRoot->ClassName() : String()));
      prop->SetMethod(instance, method);
      break;
    }
    case tkClass:
      switch (NextValue()) {
        case vaNil:
          ReadValue();
          prop->SetObject(instance, nullptr);
          break;
        // A reference is deferred because its target may be read later. The fixup records the
        // holder (or the root) and the current lookup root.
        case vaIdent:
          if (!type->ClassType()->InheritsFrom(TComponent::StaticClass())) InvalidValue();
          FFixups.push_back(
              {instance, FHolder != nullptr ? FHolder : FRoot, prop, ReadIdent(), FLookupRoot});
          break;
        case vaCollection: {
          auto collection = dynamic_cast<TCollection*>(prop->GetObject(instance));
          if (collection == nullptr) InvalidValue();
          ReadCollection(collection);
          break;
        }
        default:
          InvalidValue();
      }
      break;
    default:
      InvalidValue();
  }
}

void TReader::DefineProperty(const String& name, const TReaderProc& readData, const TWriterProc&,
                             bool) {
  // Matches case-insensitively. Clearing FPropName marks the value as consumed, so a later
  // definition with the same name reads nothing.
  if (!readData || FPropName.empty() || !SameText(name, FPropName)) return;
  readData(*this);
  FPropName.clear();
}

void TReader::DefineBinaryProperty(const String& name, const TStreamProc& readData,
                                   const TStreamProc&, bool) {
  if (!readData || FPropName.empty() || !SameText(name, FPropName)) return;
  TBytesStream data(ReadBinary());
  readData(data);
  FPropName.clear();
}

// Reading on its own

void TReader::SetRoot(TComponent* root) { FRoot = FLookupRoot = FOwner = root; }

void TReader::BeginReferences() { FFixups.clear(); }

void TReader::BeginLoading(TComponent* component) {
  component->FComponentState.Include(csLoading);
  FLoaded.push_back(component);
}

void TReader::EndLoading() {
  // The list is moved out before Loaded runs, so any loading started from a Loaded handler fills a
  // fresh list.
  std::vector<TComponent*> loaded = std::move(FLoaded);
  FLoaded.clear();
  for (TComponent* c : loaded) c->Loaded();
}

// References

void TReader::FixupReferences() {
  // Moved out first for the same reason: setters that cause further reads start on an empty list.
  std::vector<TFixup> fixups = std::move(FFixups);
  FFixups.clear();
  for (const TFixup& f : fixups) {
    TComponent* target = FindNestedComponent(f.LookupRoot, f.Name);
    // An unresolved reference waits in the process-wide list. csFixups on its holder marks the
    // holder as still waiting.
    if (target == nullptr) {
      if (f.Holder == nullptr) continue;  // read without a root: nothing can wait for it
      std::lock_guard lock(GlobalFixupLock());
      GlobalFixups().push_back({f.Instance, f.Holder, f.Prop, f.Name});
      f.Holder->FComponentState.Include(csFixups);
      continue;
    }
    try {
      f.Prop->SetObject(f.Instance, target);
    } catch (const Exception& e) {
      throw EReadError(u"Error reading " + InstancePath(f.Instance) + u"." + f.Prop->Name() +
                       u": " + e.Message());
    }
  }
}

// The first segment is searched among the root's components, then matched against the root's own
// name, then looked up globally. Each further segment is searched within the previous result, as
// in "Form2.Button1".
TComponent* FindNestedComponent(TComponent* root, StringView namePath) {
  size_t dot = namePath.find(u'.');
  StringView first = namePath.substr(0, dot);
  TComponent* result = nullptr;
  if (root != nullptr) {
    result = root->FindComponent(first);
    if (result == nullptr && !first.empty() && SameText(root->Name(), first)) result = root;
  }
  if (result == nullptr) result = FindGlobalComponent(first);
  while (result != nullptr && dot != StringView::npos) {
    namePath = namePath.substr(dot + 1);
    dot = namePath.find(u'.');
    result = result->FindComponent(namePath.substr(0, dot));
  }
  return result;
}

void GlobalFixupReferences() {
  struct TResolved {
    TGlobalFixup Fixup;
    TComponent* Target;
  };
  std::vector<TResolved> resolved;
  {
    std::lock_guard lock(GlobalFixupLock());
    auto& fixups = GlobalFixups();
    for (size_t i = 0; i < fixups.size();) {
      StringView name = fixups[i].Name;
      TComponent* root = FindGlobalComponent(name.substr(0, name.find(u'.')));
      TComponent* target = nullptr;
      if (root != nullptr && !root->ComponentState().Contains(csLoading))
        target = FindNestedComponent(nullptr, name);
      if (target == nullptr) {
        ++i;
        continue;
      }
      resolved.push_back({fixups[i], target});
      fixups.erase(fixups.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  for (const TResolved& r : resolved) {
    try {
      r.Fixup.Prop->SetObject(r.Fixup.Instance, r.Target);
    } catch (const Exception&) {
      // A reference to a component of the wrong class stays unset, as unresolved ones do.
    }
  }
  // A holder loses csFixups only once no remaining entry names it as holder.
  std::lock_guard lock(GlobalFixupLock());
  for (const TResolved& r : resolved) {
    const auto& fixups = GlobalFixups();
    bool pending = std::any_of(fixups.begin(), fixups.end(),
                               [&](const TGlobalFixup& f) { return f.Holder == r.Fixup.Holder; });
    if (!pending) r.Fixup.Holder->FComponentState.Exclude(csFixups);
  }
}

// Drops every pending entry that holds, or is held by, the object, so the list keeps no pointer to
// it.
void RemoveFixupReferences(const TPersistent* object) {
  std::lock_guard lock(GlobalFixupLock());
  std::erase_if(GlobalFixups(),
                [&](const TGlobalFixup& f) { return f.Holder == object || f.Instance == object; });
}
