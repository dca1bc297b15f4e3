// The writer side of the filer: value encoding, component trees written against an optional
// ancestor, properties that differ from their defaults, references and handlers by name.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "base/filer.h"
#include "base/strutils.h"

namespace {

// How `component` is named in a description rooted at `lookupRoot`; empty when it cannot be.
String NameFrom(const TComponent* lookupRoot, const TComponent* component) {
  // Gives a bare name when the component is the lookup root or owned by it, else qualifies it by
  // its owner. Button1 owned by the lookup root gives "Button1", and owned by a form named Form2
  // gives "Form2.Button1". An unnamed component, or one whose owner is missing or unnamed, gives
  // an empty name, which the callers write as nil.
  if (component == nullptr || component->Name().empty()) return {};
  if (component == lookupRoot || component->Owner() == lookupRoot) return component->Name();
  const TComponent* owner = component->Owner();
  if (owner == nullptr || owner->Name().empty()) return {};
  return owner->Name() + u"." + component->Name();
}

// True when `value` lies within T's range, so it can be narrowed to T without loss.
template <class T>
bool Fits(std::int64_t value) {
  return value >= std::numeric_limits<T>::min() && value <= std::numeric_limits<T>::max();
}

}  // namespace

// Values

void TWriter::Write(const void* buffer, std::int64_t count) { FStream.WriteBuffer(buffer, count); }

template <class T>
void TWriter::WriteRaw(T value) {
  Write(&value, sizeof(T));  // little-endian, as both targets hold it
}

void TWriter::WriteValue(TValueType value) { WriteRaw<std::uint8_t>(value); }

void TWriter::WriteSignature() { Write(kFilerSignature, sizeof(kFilerSignature)); }

// Nothing at all is written for an empty flag set. Otherwise a single byte carries 0xF0 in its
// high nibble and the flag mask in its low nibble, which the three flags fit into. This byte comes
// before the class name, whose length byte is kept below 0xF0.
void TWriter::WritePrefix(TFilerFlags flags, int childPos) {
  if (flags.Empty()) return;
  WriteRaw<std::uint8_t>(static_cast<std::uint8_t>(0xF0 | flags.Mask()));
  if (flags.Contains(ffChildPos)) WriteInteger(childPos);
}

// A length byte and then the UTF-8 bytes, with no terminator. An empty name is a single zero byte,
// which WriteSet uses to end its list.
void TWriter::WriteStr(const String& name) {
  std::string utf8 = StringToUtf8(name);
  if (utf8.size() >= 0xF0) throw EWriteError(u"Name too long: " + name);  // 0xF0 marks a prefix
  WriteRaw<std::uint8_t>(static_cast<std::uint8_t>(utf8.size()));
  Write(utf8.data(), static_cast<std::int64_t>(utf8.size()));
}

// Tries the types from narrowest to widest. For example, 100 goes out as vaInt8 plus 1 byte, 200
// is past 127 and goes out as vaInt16 plus 2 bytes, and 70000 goes out as vaInt32 plus 4 bytes.
void TWriter::WriteInteger(std::int64_t value) {
  if (Fits<std::int8_t>(value)) {
    WriteValue(vaInt8);
    WriteRaw<std::int8_t>(static_cast<std::int8_t>(value));
  } else if (Fits<std::int16_t>(value)) {
    WriteValue(vaInt16);
    WriteRaw<std::int16_t>(static_cast<std::int16_t>(value));
  } else if (Fits<std::int32_t>(value)) {
    WriteValue(vaInt32);
    WriteRaw<std::int32_t>(static_cast<std::int32_t>(value));
  } else {
    WriteValue(vaInt64);
    WriteRaw<std::int64_t>(value);
  }
}

void TWriter::WriteFloat(long double value) {
  WriteValue(vaExtended);
  Write(&value, 10);  // the 80-bit x87 format without its padding
}

void TWriter::WriteSingle(float value) {
  WriteValue(vaSingle);
  WriteRaw<float>(value);
}

void TWriter::WriteDouble(double value) {
  WriteValue(vaDouble);
  WriteRaw<double>(value);
}

void TWriter::WriteDate(double value) {
  WriteValue(vaDate);
  WriteRaw<double>(value);
}

void TWriter::WriteCurrency(std::int64_t tenThousandths) {
  WriteValue(vaCurrency);
  WriteRaw<std::int64_t>(tenThousandths);
}

// The length counts UTF-16 units in both forms. It is capped at half of INT32_MAX so that the wide
// form's byte count, twice the length, still fits in 32 bits.
void TWriter::WriteString(const String& value) {
  bool ascii = std::all_of(value.begin(), value.end(), [](char16_t c) { return c < 0x80; });
  if (value.size() > static_cast<size_t>(std::numeric_limits<std::int32_t>::max() / 2))
    throw EWriteError(u"String too long");
  auto length = static_cast<std::int32_t>(value.size());
  if (ascii) {
    WriteValue(vaString);
    WriteRaw<std::int32_t>(length);
    // Each unit is below 0x80 here, so narrowing it to one byte keeps it exactly.
    std::string bytes(value.begin(), value.end());
    Write(bytes.data(), length);
  } else {
    WriteValue(vaWString);
    WriteRaw<std::int32_t>(length);
    Write(value.data(), std::int64_t{length} * 2);
  }
}

// The match ignores case, so "true" and "TRUE" both become vaTrue. "Null" becomes vaNull, the same
// tag that ends lists.
void TWriter::WriteIdent(const String& ident) {
  if (SameText(ident, u"False")) {
    WriteValue(vaFalse);
  } else if (SameText(ident, u"True")) {
    WriteValue(vaTrue);
  } else if (SameText(ident, u"nil")) {
    WriteValue(vaNil);
  } else if (SameText(ident, u"Null")) {
    WriteValue(vaNull);
  } else {
    WriteValue(vaIdent);
    WriteStr(ident);
  }
}

void TWriter::WriteBoolean(bool value) { WriteValue(value ? vaTrue : vaFalse); }

void TWriter::WriteChar(char16_t value) { WriteString(String(1, value)); }

// Names the set bits in element order and ends with an empty name. Only the first 32 elements can
// be stored, matching the 32-bit mask.
void TWriter::WriteSet(const TTypeInfo* setType, std::uint32_t mask) {
  WriteValue(vaSet);
  const auto& names = setType->ElementType()->EnumNames();
  for (size_t i = 0; i < names.size() && i < 32; ++i)
    if ((mask & (std::uint32_t{1} << i)) != 0) WriteStr(names[i]);
  WriteStr(u"");
}

// Each item is written as its own list of properties, and a final vaNull closes the collection.
// The path is cleared so that item properties are not prefixed with the collection's own path. The
// path and ancestor are restored before the closing tag is written.
void TWriter::WriteCollection(TCollection* collection) {
  WriteValue(vaCollection);
  String path = FPropPath;
  TPersistent* ancestor = FAncestor;
  FPropPath.clear();
  FAncestor = nullptr;  // items are written against their defaults
  for (int i = 0; i < collection->Count(); ++i) {
    WriteListBegin();
    WriteProperties(collection->Items(i));
    WriteListEnd();
  }
  FPropPath = path;
  FAncestor = ancestor;
  WriteListEnd();
}

void TWriter::WriteBinary(const Bytes& data) {
  if (data.size() > static_cast<size_t>(std::numeric_limits<std::int32_t>::max()))
    throw EWriteError(u"Binary data too long");
  WriteValue(vaBinary);
  WriteRaw<std::int32_t>(static_cast<std::int32_t>(data.size()));
  Write(data.data(), static_cast<std::int64_t>(data.size()));
}

// VarDeref follows a by-reference variant to its value first. Arrays are written as a list of
// their items, recursively.
void TWriter::WriteVariant(const Variant& value) {
  const Variant& v = VarDeref(value);
  if (VarIsArray(v)) {
    if (VarArrayDimCount(v) != 1) throw EWriteError(u"Unsupported variant type");
    WriteListBegin();
    for (std::int32_t i = VarArrayLowBound(v, 1); i <= VarArrayHighBound(v, 1); ++i) {
      Variant item = VarArrayGet(v, {i});
      if (VarIsNull(item)) throw EWriteError(u"Unsupported variant type");  // would end the list
      WriteVariant(item);
    }
    WriteListEnd();
    return;
  }
  switch (VarType(v)) {
    case varEmpty:
      WriteValue(vaNil);
      break;
    case varNull:
      WriteValue(vaNull);
      break;
    case varBoolean:
      WriteBoolean(v.AsBoolean());
      break;
    case varShortInt:
    case varSmallint:
    case varInteger:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varUInt64:
      WriteInteger(v.AsInt64());
      break;
    case varSingle:
      WriteSingle(static_cast<float>(v.AsDouble()));
      break;
    case varDouble:
      WriteDouble(v.AsDouble());
      break;
    case varDate:
      WriteDate(VarToDateTime(v));
      break;
    case varCurrency:
      WriteCurrency(v.AsCurrency().Scaled);
      break;
    case varOleStr:
    case varString:
    case varUString:
      WriteString(v.AsString());
      break;
    default:
      throw EWriteError(u"Unsupported variant type");
  }
}

// Component trees

void TWriter::WriteRootComponent(TComponent* root) { WriteDescendent(root, nullptr); }

// Resets all the tree state, so the root starts with no ancestor list and no property path. Only
// the root takes its ancestor straight from `ancestor`.
void TWriter::WriteDescendent(TComponent* root, TComponent* ancestor) {
  FRoot = FLookupRoot = root;
  FRootAncestor = ancestor;
  FAncestor = ancestor;
  FAncestorList = nullptr;
  FPropPath.clear();
  WriteSignature();
  WriteComponent(root);
}

// Below the root, the ancestor is found by matching names without regard to case among the
// ancestor's children. With no match, the component is written as new and is compared to its
// defaults. The csWriting state is removed again even when WriteState throws.
void TWriter::WriteComponent(TComponent* component) {
  if (FAncestorList != nullptr) {
    FAncestor = nullptr;
    for (TComponent* c : *FAncestorList)
      if (SameText(c->Name(), component->Name())) FAncestor = c;
  }
  component->FComponentState.Include(csWriting);
  try {
    component->WriteState(*this);
  } catch (...) {
    component->FComponentState.Exclude(csWriting);
    throw;
  }
  component->FComponentState.Exclude(csWriting);
}

// ffChildPos is added when a child's position differs from its counterpart's position. With
// ancestor children [A, B] and own children [B, A], B is at index 0 but the ancestor has it at 1,
// so it is written with childPos 0, and A follows with childPos 1.
void TWriter::WriteData(TComponent* instance) {
  auto ancestor = dynamic_cast<TComponent*>(FAncestor);
  TFilerFlags flags;
  int childPos = 0;
  if (ancestor != nullptr) {
    flags.Include(ffInherited);
    if (FAncestorList != nullptr) {
      auto& list = *FAncestorList;
      auto ancestorPos = std::find(list.begin(), list.end(), ancestor) - list.begin();
      if (ancestorPos != FChildIndex) {
        flags.Include(ffChildPos);
        childPos = FChildIndex;
      }
    }
  }
  if (instance->ComponentState().Contains(csInline)) flags.Include(ffInline);
  WritePrefix(flags, childPos);
  WriteStr(instance->ClassName());
  WriteStr(instance->Name());
  WriteProperties(instance);
  // Ends the property list. The children follow, and another vaNull ends them.
  WriteListEnd();

  // Saves the per-level state because WriteComponent recurses through this method for each child.
  // It is restored before returning, and FAncestorList never outlives the local vector it points
  // to.
  std::vector<TComponent*>* ancestorList = FAncestorList;
  int childIndex = FChildIndex;
  TComponent* lookupRoot = FLookupRoot;
  TComponent* rootAncestor = FRootAncestor;
  std::vector<TComponent*> ancestorChildren;
  if (ancestor != nullptr) {
    // An inline ancestor becomes the root that its own children and handlers are taken relative
    // to.
    if (ancestor->ComponentState().Contains(csInline)) FRootAncestor = ancestor;
    ancestor->GetChildren([&](TComponent* c) { ancestorChildren.push_back(c); }, FRootAncestor);
  }
  // Inside an inline component, children and references are named relative to that component
  // instead of the outer root.
  if (instance->ComponentState().Contains(csInline)) FLookupRoot = instance;
  FAncestorList = &ancestorChildren;
  FChildIndex = 0;
  instance->GetChildren(
      [&](TComponent* child) {
        WriteComponent(child);
        ++FChildIndex;
      },
      FLookupRoot);
  FAncestorList = ancestorList;
  FChildIndex = childIndex;
  FLookupRoot = lookupRoot;
  FRootAncestor = rootAncestor;
  WriteListEnd();
}

// Properties

void TWriter::WritePropName(const String& name) { WriteStr(FPropPath + name); }

// The policy calls back into the Store* methods for each property it keeps. Defined properties
// come after the published ones and use the same property path.
void TWriter::WriteProperties(TPersistent* instance) {
  FPolicy.SetHandlerRoots(FLookupRoot, FRootAncestor);
  FPolicy.StoreProperties(instance, FAncestor, FPropPath, *this);
  instance->DefineProperties(*this);
}

void TWriter::NestedObjectDone(const String& path, TPersistent* nested, TPersistent* ancestor) {
  // The nested object's own data, under its path and against its counterpart.
  String savedPath = FPropPath;
  TPersistent* savedAncestor = FAncestor;
  FPropPath = path;
  FAncestor = ancestor;
  nested->DefineProperties(*this);
  FPropPath = savedPath;
  FAncestor = savedAncestor;
}

void TWriter::StoreOrdinal(const String& path, const TPropInfo* prop, std::int64_t value) {
  const TTypeInfo* type = prop->PropType();
  WriteStr(path);
  String ident;
  // An integer that has an identifier mapping is written as that identifier. Other integers are
  // written as numbers. Any kind not tested here is written as a one-character string.
  if (prop->Kind() == tkInteger && IntToIdent(type, value, ident))
    WriteIdent(ident);
  else if (prop->Kind() == tkInteger || prop->Kind() == tkInt64)
    WriteInteger(value);
  else if (prop->Kind() == tkSet)
    WriteSet(type, static_cast<std::uint32_t>(value));
  else if (prop->Kind() == tkEnumeration)
    WriteIdent(GetEnumName(type, static_cast<int>(value)));
  else
    WriteChar(static_cast<char16_t>(value));
}

void TWriter::StoreFloat(const String& path, const TPropInfo* prop, long double value) {
  const TTypeInfo* type = prop->PropType();
  WriteStr(path);
  // A date is recognised by its type info, so it is written as vaDate even though it is stored as
  // a double.
  switch (type->FloatType()) {
    case ftSingle:
      WriteSingle(static_cast<float>(value));
      break;
    case ftDouble:
      if (type == DateTimeTypeInfo())
        WriteDate(static_cast<double>(value));
      else
        WriteDouble(static_cast<double>(value));
      break;
    case ftCurr:
      // Currency is written as a rounded count of ten-thousandths, so 1.23456 becomes 12345.6 and
      // is written as 12346.
      WriteCurrency(std::llround(value * 10000));
      break;
    default:
      WriteFloat(value);
  }
}

void TWriter::StoreString(const String& path, const TPropInfo*, const String& value) {
  WriteStr(path);
  WriteString(value);
}

void TWriter::StoreVariant(const String& path, const TPropInfo*, const Variant& value) {
  WriteStr(path);
  WriteVariant(value);
}

void TWriter::StoreMethod(const String& path, const TPropInfo*, const String& name) {
  WriteStr(path);
  // An empty handler name is written as vaNil.
  if (name.empty())
    WriteValue(vaNil);
  else
    WriteIdent(name);
}

void TWriter::StoreReference(const String& path, const TPropInfo*, const String& name) {
  WriteStr(path);
  if (name.empty())
    WriteValue(vaNil);
  else
    WriteIdent(name);
}

String TWriter::ReferenceName(const TComponent* component, bool ofAncestor) {
  // References held by the ancestor are named relative to the ancestor tree. This lets them match
  // the descendant's names when the two are compared.
  return NameFrom(ofAncestor ? FRootAncestor : FLookupRoot, component);
}

// Only collections are handled here, and false is returned for anything else. True means it was
// dealt with, even when nothing was written. That happens when it equals the ancestor's
// collection, or when it is empty and there is no ancestor.
bool TWriter::StoreObject(const String& path, const TPropInfo*, TObject* value,
                          TObject* ancestorValue, bool hasAncestor) {
  auto collection = dynamic_cast<TCollection*>(value);
  if (collection == nullptr) return false;
  auto ancestorCollection = dynamic_cast<TCollection*>(ancestorValue);
  if (hasAncestor ? CollectionsEqual(collection, ancestorCollection) : collection->Count() == 0)
    return true;
  WriteStr(path);
  WriteCollection(collection);
  return true;
}

bool TWriter::CollectionsEqual(TCollection* collection, TCollection* ancestor) {
  // When there is no counterpart, the collection counts as equal only if it is empty.
  if (ancestor == nullptr) return collection->Count() == 0;
  if (collection->Count() != ancestor->Count()) return false;
  // Encodes both collections with separate writers and compares the bytes. Each writer names its
  // references within its own tree, so that equivalent references produce the same bytes.
  TMemoryStream mine, theirs;
  TWriter mineWriter(mine), theirWriter(theirs);
  mineWriter.FRoot = mineWriter.FLookupRoot = FLookupRoot;
  theirWriter.FRoot = theirWriter.FLookupRoot = FRootAncestor;
  mineWriter.WriteCollection(collection);
  theirWriter.WriteCollection(ancestor);
  return mine.Size() == theirs.Size() &&
         std::memcmp(mine.Memory(), theirs.Memory(), static_cast<size_t>(mine.Size())) == 0;
}

void TWriter::DefineProperty(const String& name, const TReaderProc&, const TWriterProc& writeData,
                             bool hasData) {
  // Nothing is written unless there is data and a procedure to write it.
  if (!hasData || !writeData) return;
  // The name carries the current path, such as "Font.", when the property is defined by a nested
  // object.
  WritePropName(name);
  writeData(*this);
}

void TWriter::DefineBinaryProperty(const String& name, const TStreamProc&,
                                   const TStreamProc& writeData, bool hasData) {
  if (!hasData || !writeData) return;
  // The bytes are collected first so that their length can be written before them. The name is
  // written only after `writeData` succeeds.
  TBytesStream data;
  writeData(data);
  WritePropName(name);
  WriteBinary(data.GetBytes());
}
