// The class-library binding module: declarations, and the handlers that carry them out.
#include "script/fs_iclassesrtti.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/collection.h"
#include "base/lists.h"
#include "base/streams.h"
#include "base/stringlist.h"
#include "script/fs_bindings.h"
#include "script/fs_xml.h"

namespace fs_iclassesrtti {

namespace {

using namespace fs_bindings;

// Turns the script's origin number into a stream origin: 0, 1 and 2 are the values the constructor
// publishes as soFromBeginning, soFromCurrent and soFromEnd. Any other value throws, so Seek never
// reaches the stream with an unknown origin.
TSeekOrigin SeekOrigin(int origin) {
  switch (origin) {
    case 0: return soBeginning;
    case 1: return soCurrent;
    case 2: return soEnd;
    default: throw Exception(u"Invalid seek origin " + IntToStr(origin));
  }
}

// A text carries two bytes per character: Read makes the bytes read into characters (a missing
// last byte taken as 0), Write takes at most the bytes the text holds.
Variant StreamRead(TObject* instance, TfsMethodHelper* c) {
  TStream& stream = As<TStream>(instance);
  // A negative count is raised to 0. The loop then never runs and the script gets an empty text
  // and a result of 0.
  const std::int64_t count = std::max<std::int64_t>(Int64Arg(c, 1), 0);
  // Read in chunks, so that a huge count allocates only what the stream gives.
  constexpr std::int64_t kChunk = 64 * 1024;
  std::vector<Byte> bytes;
  std::int64_t read = 0;
  // Stops at the first Read that gives 0 or less. A stream with fewer bytes than asked for ends
  // the loop early, and read holds only what arrived.
  while (read < count) {
    const std::int64_t want = std::min(count - read, kChunk);
    // The buffer grows only by the chunk about to be filled. Elements it adds are zeroed, so the
    // bytes past read in a short last chunk stay 0.
    bytes.resize(static_cast<size_t>(read + want));
    const std::int64_t got = stream.Read(bytes.data() + read, want);
    if (got <= 0) break;
    read += got;
  }
  // Cuts the buffer to one byte past the data, so the pairing below can always read bytes[2k+1].
  // With read = 5, bytes[5] is the zero that fills the high half of the third character.
  bytes.resize(static_cast<size_t>(read) + 1, 0);  // a missing last byte reads as 0
  // Rounds up to whole characters: read = 5 gives 3 characters and read = 4 gives 2, using bytes 0
  // to 3 only.
  String text(static_cast<size_t>((read + 1) / 2), u'\0');
  for (size_t k = 0; k < text.size(); ++k)
    text[k] = static_cast<Char>(bytes[2 * k] | (bytes[2 * k + 1] << 8));
  // Buffer is declared as a var parameter, so the decoded text goes back into the script's
  // variable at argument 0.
  c->SetParam(0, text);
  // The result counts bytes, not characters. Reading 5 bytes returns 5 though the text holds 3
  // characters.
  return Whole(read);
}

Variant StreamWrite(TObject* instance, TfsMethodHelper* c) {
  TStream& stream = As<TStream>(instance);
  const String text = TextArg(c, 0);
  // Two bytes per character. A text of 3 characters holds 6 bytes.
  const std::int64_t held = static_cast<std::int64_t>(text.size()) * 2;
  // The count is kept between 0 and the bytes held. Writing "ab" with Count 10 writes 4 bytes, and
  // a negative count writes none.
  const std::int64_t count = std::clamp<std::int64_t>(Int64Arg(c, 1), 0, held);
  std::vector<Byte> bytes(static_cast<size_t>(held));
  // Low byte first, then high byte: the same order StreamRead pairs them back in, so Write
  // followed by Read over the same bytes gives the same text back.
  for (size_t k = 0; k < text.size(); ++k) {
    bytes[2 * k] = static_cast<Byte>(text[k] & 0xFF);
    bytes[2 * k + 1] = static_cast<Byte>(text[k] >> 8);
  }
  // Returns whatever the stream reports as written, which can be less than count.
  return Whole(stream.Write(bytes.data(), count));
}

// Handles every script constructor call, keyed on the class the script named. TFileStream takes
// its file name and mode (the fm constants) from arguments 0 and 1. Every other class goes through
// CreateInstance.
Variant Construct(TClass classType, TfsMethodHelper* c) {
  if (classType == TFileStream::StaticClass())
    return VarFromObject(
        new TFileStream(TextArg(c, 0), static_cast<std::uint16_t>(IntArg(c, 1))));
  // Only components take an owner, and only when the script passed an argument, as in
  // TComponent.Create(AOwner). Plain Create on TObject, TStrings or the XML classes gives a null
  // owner.
  TObject* owner = classType->InheritsFrom(TComponent::StaticClass()) && c->Count() > 0
                       ? ObjectArg(c, 0)
                       : nullptr;
  return VarFromObject(classType->CreateInstance(owner));
}

// Built once, on the first call. Each entry lists one class's handlers under the upper-case member
// name. Indexed properties appear as NAME.GET and NAME.SET. Procedures return 0 so that every
// handler yields a Variant.
const std::vector<TClassMembers<TCallMember>>& Methods() {
  static const std::vector<TClassMembers<TCallMember>> table = {
      {TObject::StaticClass(),
       {{u"FREE",
         [](TObject* o, TfsMethodHelper*) -> Variant {
           // Destroys the script's object itself. Nothing in this table keeps a reference to it.
           delete o;
           return 0;
         }},
        {u"CLASSNAME",
         [](TObject* o, TfsMethodHelper*) -> Variant { return As<TObject>(o).ClassName(); }}}},
      {TPersistent::StaticClass(),
       {{u"ASSIGN", [](TObject* o, TfsMethodHelper* c) -> Variant {
           // The source is fetched with OptionalArgAs, where the stream handlers use ArgAs.
           As<TPersistent>(o).Assign(OptionalArgAs<TPersistent>(c, 0));
           return 0;
         }}}},
      {TCollection::StaticClass(),
       {{u"CLEAR",
         [](TObject* o, TfsMethodHelper*) -> Variant {
           As<TCollection>(o).Clear();
           return 0;
         }},
        {u"ITEMS.GET",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           // Only a GET entry exists: Items on TCollection is declared with the trailing true flag
           // and has no SET handler.
           return VarFromObject(As<TCollection>(o).Items(IntArg(c, 0)));
         }}}},
      {TList::StaticClass(),
       {{u"ADD",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           return As<TList>(o).Add(ObjectArg(c, 0));
         }},
        {u"CLEAR",
         [](TObject* o, TfsMethodHelper*) -> Variant {
           As<TList>(o).Clear();
           return 0;
         }},
        {u"DELETE",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           As<TList>(o).Delete(IntArg(c, 0));
           return 0;
         }},
        {u"INDEXOF",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           return As<TList>(o).IndexOf(ObjectArg(c, 0));
         }},
        {u"INSERT",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           As<TList>(o).Insert(IntArg(c, 0), ObjectArg(c, 1));
           return 0;
         }},
        {u"REMOVE",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           return As<TList>(o).Remove(ObjectArg(c, 0));
         }},
        {u"ITEMS.GET",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           // List slots are cast to TObject* when read, so the script sees each slot as an object.
           // ADD, INSERT and ITEMS.SET store only objects.
           return VarFromObject(static_cast<TObject*>(As<TList>(o).Items(IntArg(c, 0))));
         }},
        {u"ITEMS.SET", [](TObject* o, TfsMethodHelper* c) -> Variant {
           As<TList>(o).SetItems(IntArg(c, 0), ObjectArg(c, 1));
           return 0;
         }}}},
      {TStrings::StaticClass(),
       {{u"ADD",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           return As<TStrings>(o).Add(TextArg(c, 0));
         }},
        {u"ADDOBJECT",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           return As<TStrings>(o).AddObject(TextArg(c, 0), ObjectArg(c, 1));
         }},
        {u"CLEAR",
         [](TObject* o, TfsMethodHelper*) -> Variant {
           As<TStrings>(o).Clear();
           return 0;
         }},
        {u"DELETE",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           As<TStrings>(o).Delete(IntArg(c, 0));
           return 0;
         }},
        {u"INDEXOF",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           return As<TStrings>(o).IndexOf(TextArg(c, 0));
         }},
        {u"INDEXOFNAME",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           return As<TStrings>(o).IndexOfName(TextArg(c, 0));
         }},
        {u"INDEXOFOBJECT",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           return As<TStrings>(o).IndexOfObject(ObjectArg(c, 0));
         }},
        {u"INSERT",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           As<TStrings>(o).Insert(IntArg(c, 0), TextArg(c, 1));
           return 0;
         }},
        {u"INSERTOBJECT",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           As<TStrings>(o).InsertObject(IntArg(c, 0), TextArg(c, 1), ObjectArg(c, 2));
           return 0;
         }},
        {u"LOADFROMFILE",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           As<TStrings>(o).LoadFromFile(TextArg(c, 0));
           return 0;
         }},
        {u"LOADFROMSTREAM",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           As<TStrings>(o).LoadFromStream(ArgAs<TStream>(c, 0));
           return 0;
         }},
        {u"SAVETOFILE",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           As<TStrings>(o).SaveToFile(TextArg(c, 0));
           return 0;
         }},
        {u"MOVE",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           As<TStrings>(o).Move(IntArg(c, 0), IntArg(c, 1));
           return 0;
         }},
        {u"SAVETOSTREAM",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           As<TStrings>(o).SaveToStream(ArgAs<TStream>(c, 0));
           return 0;
         }},
        {u"NAMES.GET",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           // Names is declared with the trailing true flag and, like Items on TCollection, has
           // only this GET entry.
           return As<TStrings>(o).Names(IntArg(c, 0));
         }},
        {u"OBJECTS.GET",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           return VarFromObject(As<TStrings>(o).Objects(IntArg(c, 0)));
         }},
        {u"OBJECTS.SET",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           As<TStrings>(o).SetObjects(IntArg(c, 0), ObjectArg(c, 1));
           return 0;
         }},
        {u"VALUES.GET",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           // Values is indexed by text rather than by position, so the key comes from TextArg.
           return As<TStrings>(o).Values(TextArg(c, 0));
         }},
        {u"VALUES.SET",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           As<TStrings>(o).SetValues(TextArg(c, 0), TextArg(c, 1));
           return 0;
         }},
        {u"STRINGS.GET",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           return As<TStrings>(o).Strings(IntArg(c, 0));
         }},
        {u"STRINGS.SET", [](TObject* o, TfsMethodHelper* c) -> Variant {
           As<TStrings>(o).SetStrings(IntArg(c, 0), TextArg(c, 1));
           return 0;
         }}}},
      {TStringList::StaticClass(),
       {{u"FIND",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           // Find reports its position through index. That value goes back into the var parameter
           // Index at argument 1, while the Boolean result tells whether the text was found.
           int index = 0;
           const bool found = As<TStringList>(o).Find(TextArg(c, 0), index);
           c->SetParam(1, index);
           return found;
         }},
        {u"SORT", [](TObject* o, TfsMethodHelper*) -> Variant {
           As<TStringList>(o).Sort();
           return 0;
         }}}},
      {TStream::StaticClass(),
       {{u"READ", StreamRead},
        {u"WRITE", StreamWrite},
        {u"SEEK",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           // The origin is checked by SeekOrigin before the stream is touched. The new position
           // comes back as a whole number.
           return Whole(As<TStream>(o).Seek(Int64Arg(c, 0), SeekOrigin(IntArg(c, 1))));
         }},
        {u"COPYFROM", [](TObject* o, TfsMethodHelper* c) -> Variant {
           // The source stream is argument 0 and the byte count is argument 1. The count of bytes
           // copied is returned.
           return Whole(As<TStream>(o).CopyFrom(ArgAs<TStream>(c, 0), Int64Arg(c, 1)));
         }}}},
      {TMemoryStream::StaticClass(),
       {{u"CLEAR",
         [](TObject* o, TfsMethodHelper*) -> Variant {
           As<TMemoryStream>(o).Clear();
           return 0;
         }},
        {u"LOADFROMSTREAM",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           As<TMemoryStream>(o).LoadFromStream(ArgAs<TStream>(c, 0));
           return 0;
         }},
        {u"LOADFROMFILE",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           As<TMemoryStream>(o).LoadFromFile(TextArg(c, 0));
           return 0;
         }},
        {u"SAVETOSTREAM",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           As<TMemoryStream>(o).SaveToStream(ArgAs<TStream>(c, 0));
           return 0;
         }},
        {u"SAVETOFILE", [](TObject* o, TfsMethodHelper* c) -> Variant {
           As<TMemoryStream>(o).SaveToFile(TextArg(c, 0));
           return 0;
         }}}},
      {TfsXMLItem::StaticClass(),
       {{u"ADDITEM",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           // The item passed by the script is handed over by address. The script's object itself
           // becomes the child, not a copy made here.
           As<TfsXMLItem>(o).AddItem(&ArgAs<TfsXMLItem>(c, 0));
           return 0;
         }},
        {u"CLEAR",
         [](TObject* o, TfsMethodHelper*) -> Variant {
           As<TfsXMLItem>(o).Clear();
           return 0;
         }},
        {u"INSERTITEM",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           As<TfsXMLItem>(o).InsertItem(IntArg(c, 0), &ArgAs<TfsXMLItem>(c, 1));
           return 0;
         }},
        {u"ADD",
         [](TObject* o, TfsMethodHelper*) -> Variant {
           // Add returns the item it creates, so the script can fill it in straight away.
           return VarFromObject(As<TfsXMLItem>(o).Add());
         }},
        {u"FIND",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           return As<TfsXMLItem>(o).Find(TextArg(c, 0));
         }},
        {u"FINDITEM",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           return VarFromObject(As<TfsXMLItem>(o).FindItem(TextArg(c, 0)));
         }},
        {u"ROOT",
         [](TObject* o, TfsMethodHelper*) -> Variant {
           return VarFromObject(As<TfsXMLItem>(o).Root());
         }},
        {u"ITEMS.GET",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           return VarFromObject(As<TfsXMLItem>(o).Items(IntArg(c, 0)));
         }},
        {u"PROP.GET",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           return As<TfsXMLItem>(o).Prop(TextArg(c, 0));
         }},
        {u"PROP.SET", [](TObject* o, TfsMethodHelper* c) -> Variant {
           As<TfsXMLItem>(o).SetProp(TextArg(c, 0), TextArg(c, 1));
           return 0;
         }}}},
      {TfsXMLDocument::StaticClass(),
       {{u"SAVETOSTREAM",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           As<TfsXMLDocument>(o).SaveToStream(ArgAs<TStream>(c, 0));
           return 0;
         }},
        {u"LOADFROMSTREAM",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           As<TfsXMLDocument>(o).LoadFromStream(ArgAs<TStream>(c, 0));
           return 0;
         }},
        {u"SAVETOFILE",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           As<TfsXMLDocument>(o).SaveToFile(TextArg(c, 0));
           return 0;
         }},
        {u"LOADFROMFILE", [](TObject* o, TfsMethodHelper* c) -> Variant {
           As<TfsXMLDocument>(o).LoadFromFile(TextArg(c, 0));
           return 0;
         }}}},
  };
  return table;
}

// Handlers for plain property reads, keyed by class and upper-case name like Methods. Built once
// on first use. Getters take only the instance; indexed properties go through Methods instead.
const std::vector<TClassMembers<TGetMember>>& Getters() {
  static const std::vector<TClassMembers<TGetMember>> table = {
      {TCollection::StaticClass(),
       {{u"COUNT", [](TObject* o) -> Variant { return As<TCollection>(o).Count(); }}}},
      {TList::StaticClass(),
       {{u"COUNT", [](TObject* o) -> Variant { return As<TList>(o).Count(); }}}},
      {TStrings::StaticClass(),
       {{u"COMMATEXT", [](TObject* o) -> Variant { return As<TStrings>(o).CommaText(); }},
        {u"COUNT", [](TObject* o) -> Variant { return As<TStrings>(o).Count(); }},
        {u"TEXT", [](TObject* o) -> Variant { return As<TStrings>(o).Text(); }}}},
      {TStringList::StaticClass(),
       {{u"DUPLICATES",
         [](TObject* o) -> Variant {
           // The mode goes out as its integer position. The DUPLICATES setter takes it back
           // through a range check.
           return static_cast<int>(As<TStringList>(o).Duplicates());
         }},
        {u"SORTED", [](TObject* o) -> Variant { return As<TStringList>(o).Sorted(); }}}},
      {TStream::StaticClass(),
       {{u"POSITION", [](TObject* o) -> Variant { return Whole(As<TStream>(o).Position()); }},
        {u"SIZE", [](TObject* o) -> Variant { return Whole(As<TStream>(o).Size()); }}}},
      {TComponent::StaticClass(),
       {{u"OWNER", [](TObject* o) -> Variant { return VarFromObject(As<TComponent>(o).Owner()); }}}},
      {TfsXMLItem::StaticClass(),
       {{u"DATA",
         [](TObject* o) -> Variant {
           // Exposes the item's untyped pointer as a whole number. The DATA setter turns the same
           // number back into the pointer, so a script can store and restore it unchanged.
           return Whole(reinterpret_cast<std::intptr_t>(As<TfsXMLItem>(o).Data()));
         }},
        {u"COUNT", [](TObject* o) -> Variant { return As<TfsXMLItem>(o).Count(); }},
        {u"NAME", [](TObject* o) -> Variant { return As<TfsXMLItem>(o).Name(); }},
        {u"PARENT", [](TObject* o) -> Variant { return VarFromObject(As<TfsXMLItem>(o).Parent()); }},
        {u"TEXT", [](TObject* o) -> Variant { return As<TfsXMLItem>(o).Text(); }}}},
      {TfsXMLDocument::StaticClass(),
       {{u"ROOT", [](TObject* o) -> Variant { return VarFromObject(As<TfsXMLDocument>(o).Root()); }}}},
  };
  return table;
}

// Handlers for property writes, each converting the Variant to the type the object expects.
// Properties declared without a setter (Count, Size, Owner, Parent, Root) have no entry here.
const std::vector<TClassMembers<TSetMember>>& Setters() {
  static const std::vector<TClassMembers<TSetMember>> table = {
      {TStrings::StaticClass(),
       {{u"COMMATEXT",
         [](TObject* o, const Variant& v) { As<TStrings>(o).SetCommaText(VarToStr(v)); }},
        {u"TEXT", [](TObject* o, const Variant& v) { As<TStrings>(o).SetText(VarToStr(v)); }}}},
      {TStringList::StaticClass(),
       {{u"DUPLICATES",
         [](TObject* o, const Variant& v) {
           // Rejects values outside dupIgnore to dupError before the cast, so SetDuplicates only
           // ever receives a listed mode.
           const int value = v.AsInteger();
           if (value < dupIgnore || value > dupError)
             throw ERangeError(u"Invalid duplicates mode " + IntToStr(value));
           As<TStringList>(o).SetDuplicates(static_cast<TDuplicates>(value));
         }},
        {u"SORTED",
         [](TObject* o, const Variant& v) { As<TStringList>(o).SetSorted(v.AsBoolean()); }}}},
      {TStream::StaticClass(),
       {{u"POSITION", [](TObject* o, const Variant& v) { As<TStream>(o).SetPosition(v.AsInt64()); }}}},
      {TfsXMLItem::StaticClass(),
       {{u"DATA",
         [](TObject* o, const Variant& v) {
           // The inverse of the DATA getter: the number goes through intptr_t back into a pointer.
           As<TfsXMLItem>(o).SetData(reinterpret_cast<void*>(static_cast<std::intptr_t>(v.AsInt64())));
         }},
        {u"NAME", [](TObject* o, const Variant& v) { As<TfsXMLItem>(o).SetName(VarToStr(v)); }},
        {u"TEXT", [](TObject* o, const Variant& v) { As<TfsXMLItem>(o).SetText(VarToStr(v)); }}}},
  };
  return table;
}

}  // namespace

TFunctions::TFunctions(TfsScript* script) : TfsRTTIModule(script) {
  // The three soFrom values are the integers SeekOrigin accepts. The fm values are passed on as
  // the Mode of TFileStream.Create.
  const std::pair<const char16_t*, int> constants[] = {
      {u"fmCreate", fmCreate},
      {u"fmOpenRead", fmOpenRead},
      {u"fmOpenWrite", fmOpenWrite},
      {u"fmOpenReadWrite", fmOpenReadWrite},
      {u"fmShareExclusive", fmShareExclusive},
      {u"fmShareDenyWrite", fmShareDenyWrite},
      {u"fmShareDenyNone", fmShareDenyNone},
      {u"soFromBeginning", 0},
      {u"soFromCurrent", 1},
      {u"soFromEnd", 2}};
  AddIntegerConsts(script, constants);
  script->AddEnum(u"TDuplicates", u"dupIgnore, dupAccept, dupError");
  script->AddEnum(u"TPrinterOrientation", u"poPortrait, poLandscape");

  // Every method, constructor and indexed property below is routed to CallMethod. Plain properties
  // go to GetProp and SetProp.
  const TfsCallMethodNewEvent call(this, &TFunctions::CallMethod);
  const TfsGetValueEvent get(this, &TFunctions::GetProp);
  const TfsSetValueEvent set(this, &TFunctions::SetProp);

  // A class declared already (by the host, or twice) keeps its first entry.
  if (auto c = script->AddClass(TObject::StaticClass(), u"")) {
    // Declared once on TObject, and reached through CallMethod for every class that has no
    // constructor of its own.
    c->AddConstructor(u"constructor Create", call);
    c->AddMethod(u"procedure Free", call);
    c->AddMethod(u"function ClassName: String", call);
  }
  // Each class below is added after the class it names as its parent, from TObject downwards. New
  // classes should keep to that order.
  if (auto c = script->AddClass(TPersistent::StaticClass(), u"TObject"))
    c->AddMethod(u"procedure Assign(Source: TPersistent)", call);
  // Declared without members so that scripts can name the type that TCollection.Items returns.
  script->AddClass(TCollectionItem::StaticClass(), u"TPersistent");
  if (auto c = script->AddClass(TCollection::StaticClass(), u"TPersistent")) {
    c->AddMethod(u"procedure Clear", call);
    c->AddProperty(u"Count", u"Integer", get);
    // The trailing true matches the lack of an ITEMS.SET handler for TCollection.
    c->AddDefaultProperty(u"Items", u"Integer", u"TCollectionItem", call, true);
  }
  if (auto c = script->AddClass(TList::StaticClass(), u"TObject")) {
    for (const char16_t* syntax :
         {u"function Add(Item: TObject): Integer", u"procedure Clear",
          u"procedure Delete(Index: Integer)", u"function IndexOf(Item: TObject): Integer",
          u"procedure Insert(Index: Integer; Item: TObject)",
          u"function Remove(Item: TObject): Integer"})
      c->AddMethod(syntax, call);
    c->AddProperty(u"Count", u"Integer", get);
    // Without the flag, and with both ITEMS.GET and ITEMS.SET handled, so scripts can assign
    // List[i].
    c->AddDefaultProperty(u"Items", u"Integer", u"TObject", call);
  }
  if (auto c = script->AddClass(TStrings::StaticClass(), u"TPersistent")) {
    c->AddConstructor(u"constructor Create", call);
    for (const char16_t* syntax :
         {u"function Add(const S: string): Integer",
          u"function AddObject(const S: string; AObject: TObject): Integer", u"procedure Clear",
          u"procedure Delete(Index: Integer)", u"function IndexOf(const S: string): Integer",
          u"function IndexOfName(const Name: string): Integer",
          u"function IndexOfObject(AObject: TObject): Integer",
          u"procedure Insert(Index: Integer; const S: string)",
          u"procedure InsertObject(Index: Integer; const S: string; AObject: TObject)",
          u"procedure LoadFromFile(const FileName: string)",
          u"procedure LoadFromStream(Stream: TStream)",
          u"procedure SaveToFile(const FileName: string)",
          u"procedure Move(CurIndex, NewIndex: Integer)",
          u"procedure SaveToStream(Stream: TStream)"})
      c->AddMethod(syntax, call);
    c->AddProperty(u"CommaText", u"string", get, set);
    c->AddProperty(u"Count", u"Integer", get);
    // Only Names carries the flag among the string-list index properties, matching its GET-only
    // handler.
    c->AddIndexProperty(u"Names", u"Integer", u"string", call, true);
    c->AddIndexProperty(u"Objects", u"Integer", u"TObject", call);
    c->AddIndexProperty(u"Values", u"String", u"string", call);
    c->AddDefaultProperty(u"Strings", u"Integer", u"string", call);
    c->AddProperty(u"Text", u"string", get, set);
  }
  if (auto c = script->AddClass(TStringList::StaticClass(), u"TStrings")) {
    // Index is a var parameter. The FIND handler writes it back through SetParam.
    c->AddMethod(u"function Find(s: String; var Index: Integer): Boolean", call);
    c->AddMethod(u"procedure Sort", call);
    c->AddProperty(u"Duplicates", u"TDuplicates", get, set);
    c->AddProperty(u"Sorted", u"Boolean", get, set);
  }
  if (auto c = script->AddClass(TStream::StaticClass(), u"TObject")) {
    // Buffers are declared as strings. StreamRead and StreamWrite pack two bytes into each
    // character.
    for (const char16_t* syntax :
         {u"function Read(var Buffer: string; Count: Longint): Longint",
          u"function Write(Buffer: string; Count: Longint): Longint",
          u"function Seek(Offset: Longint; Origin: Word): Longint",
          u"function CopyFrom(Source: TStream; Count: Longint): Longint"})
      c->AddMethod(syntax, call);
    // Position can be read and written, while Size has only a getter.
    c->AddProperty(u"Position", u"Longint", get, set);
    c->AddProperty(u"Size", u"Longint", get);
  }
  // The signature matches the first branch of Construct, which reads Filename and Mode as
  // arguments 0 and 1.
  if (auto c = script->AddClass(TFileStream::StaticClass(), u"TStream"))
    c->AddConstructor(u"constructor Create(Filename: String; Mode: Word)", call);
  if (auto c = script->AddClass(TMemoryStream::StaticClass(), u"TStream")) {
    for (const char16_t* syntax :
         {u"procedure Clear", u"procedure LoadFromStream(Stream: TStream)",
          u"procedure LoadFromFile(Filename: String)", u"procedure SaveToStream(Stream: TStream)",
          u"procedure SaveToFile(Filename: String)"})
      c->AddMethod(syntax, call);
  }
  if (auto c = script->AddClass(TComponent::StaticClass(), u"TPersistent")) {
    // Construct passes the first argument to CreateInstance as the owner.
    c->AddConstructor(u"constructor Create(AOwner: TComponent)", call);
    c->AddProperty(u"Owner", u"TComponent", get);
  }
  if (auto c = script->AddClass(TfsXMLItem::StaticClass(), u"TObject")) {
    c->AddConstructor(u"constructor Create", call);
    for (const char16_t* syntax :
         {u"procedure AddItem(Item: TfsXMLItem)", u"procedure Clear",
          u"procedure InsertItem(Index: Integer; Item: TfsXMLItem)", u"function Add: TfsXMLItem",
          u"function Find(const Name: String): Integer",
          u"function FindItem(const Name: String): TfsXMLItem", u"function Root: TfsXMLItem"})
      c->AddMethod(syntax, call);
    // Declared as Integer to the script, but carried as a whole number converted to and from the
    // item's pointer.
    c->AddProperty(u"Data", u"Integer", get, set);
    c->AddProperty(u"Count", u"Integer", get);
    c->AddDefaultProperty(u"Items", u"Integer", u"TfsXMLItem", call, true);
    c->AddIndexProperty(u"Prop", u"String", u"String", call);
    c->AddProperty(u"Name", u"String", get, set);
    c->AddProperty(u"Parent", u"TfsXMLItem", get);
    c->AddProperty(u"Text", u"String", get, set);
  }
  if (auto c = script->AddClass(TfsXMLDocument::StaticClass(), u"TObject")) {
    c->AddConstructor(u"constructor Create", call);
    for (const char16_t* syntax :
         {u"procedure SaveToStream(Stream: TStream)", u"procedure LoadFromStream(Stream: TStream)",
          u"procedure SaveToFile(const FileName: String)",
          u"procedure LoadFromFile(const FileName: String)"})
      c->AddMethod(syntax, call);
    c->AddProperty(u"Root", u"TfsXMLItem", get);
  }
}

// Constructors are decided by the call type alone, before any name lookup. Everything else is
// looked up in the Methods table.
Variant TFunctions::CallMethod(TObject* instance, TClass classType, const String& methodName,
                               TfsMethodHelper* caller) {
  if (caller->Typ() == fvtConstructor) return Construct(classType, caller);
  return fs_bindings::CallFrom(Methods(), instance, classType, methodName, caller);
}

// Reads through the Getters table, which only holds the properties declared with the get event.
Variant TFunctions::GetProp(TObject* instance, TClass classType, const String& propName) {
  return fs_bindings::GetFrom(Getters(), instance, classType, propName);
}

// Writes through the Setters table, where each handler converts the Variant itself.
void TFunctions::SetProp(TObject* instance, TClass classType, const String& propName,
                         const Variant& value) {
  fs_bindings::SetFrom(Setters(), instance, classType, propName, value);
}

}  // namespace fs_iclassesrtti
