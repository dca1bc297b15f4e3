// The INI binding module: declarations, the handlers, and the string-list and stream routines.
#include "script/fs_iinirtti.h"

#include "base/inifiles.h"
#include "base/stringlist.h"
#include "script/fs_bindings.h"

namespace fs_iinirtti {

namespace {

using namespace fs_bindings;

// The constructor declared on TCustomIniFile serves every INI class the script names.
Variant Construct(TClass classType, TfsMethodHelper* c) {
  // The constructor is registered on TCustomIniFile and TMemIniFile, and both route here.
  // TMemIniFile is tested first, so a class deriving from it gets a TMemIniFile even if it also
  // derives from TIniFile. A class inheriting from neither concrete class, TCustomIniFile itself
  // included, falls through to the throw.
  const String fileName = TextArg(c, 0);
  if (classType->InheritsFrom(TMemIniFile::StaticClass()))
    return VarFromObject(new TMemIniFile(fileName));
  if (classType->InheritsFrom(TIniFile::StaticClass()))
    return VarFromObject(new TIniFile(fileName));
  throw EInvalidOperation(u"Cannot create an instance of " + classType->ClassName());
}

// Lines "Items0", "Items1"... and "Count" make the list; IsClear erases the section first.
void WriteTStrings(TCustomIniFile& ini, const String& section, const TStrings& value,
                   bool isClear) {
  // Erasing first removes keys left from an earlier, longer list. Example: a section that held
  // Items0..Items4 and now gets three strings would otherwise keep Items3 and Items4 behind a
  // Count of 3. The erase also removes any other keys in the section.
  if (isClear) ini.EraseSection(section);
  for (int i = 0; i < value.Count(); ++i)
    ini.WriteString(section, u"Items" + IntToStr(i), value.Strings(i));
  // Count is written after the items and is the only thing ReadTStrings trusts for the length.
  ini.WriteInteger(section, u"Count", value.Count());
}

void ReadTStrings(const TCustomIniFile& ini, const String& section, TStrings& value,
                  bool isClear) {
  // A missing section or Count key gives 0, so nothing is added. Example: Count=2 reads Items0 and
  // Items1, and a missing item key adds an empty string.
  const int count = ini.ReadInteger(section, u"Count", 0);
  // The count is read before clearing, and with isClear false the items are appended after what
  // the list already holds.
  if (isClear) value.Clear();
  for (int i = 0; i < count; ++i) value.Add(ini.ReadString(section, u"Items" + IntToStr(i), u""));
}

// The values of the section's keys, one a line, each the value of the first key of its name.
void ReadSectionValuesEx(const TCustomIniFile& ini, const String& section, TStrings& strings) {
  // Lines come back as name=value pairs in section order, so duplicate names give one output line
  // each.
  TStringList lines;
  ini.ReadSectionValues(section, lines);
  strings.Clear();
  // Values looks the name up again, so for lines "a=1" and "a=2" the output is "1" and "1".
  for (int i = 0; i < lines.Count(); ++i) strings.Add(lines.Values(lines.Names(i)));
}

// A TIniFile's lines are the file's, read and written through a TMemIniFile on it, which keeps
// the file's encoding and replaces it atomically.
void SaveIniFileToStream(TCustomIniFile& ini, TStream* stream) {
  // A nil stream, which OptionalArgAs lets through, makes the call a no-op.
  if (stream == nullptr) return;
  TStringList lines;
  // A TMemIniFile gives its in-memory lines, unsaved changes included. A TIniFile's lines are read
  // from its file through a temporary TMemIniFile. Any other kind writes nothing to the stream.
  if (auto memIni = dynamic_cast<TMemIniFile*>(&ini))
    memIni->GetStrings(lines);
  else if (dynamic_cast<TIniFile*>(&ini) != nullptr)
    TMemIniFile(ini.FileName()).GetStrings(lines);
  else
    return;
  // Only reached when one of the two known kinds filled the list.
  lines.SaveToStream(*stream);
}

// Mirrors SaveIniFileToStream: a nil stream or an unknown INI kind leaves the stream unread.
void LoadIniFileFromStream(TCustomIniFile& ini, TStream* stream) {
  if (stream == nullptr) return;
  TStringList lines;
  if (auto memIni = dynamic_cast<TMemIniFile*>(&ini)) {
    lines.LoadFromStream(*stream);
    // Replaces the in-memory content only; the file changes only if something later writes it.
    memIni->SetStrings(lines);
  } else if (dynamic_cast<TIniFile*>(&ini) != nullptr) {
    lines.LoadFromStream(*stream);
    // The temporary object stands for the file named by the TIniFile; the TIniFile itself is not
    // touched.
    TMemIniFile onDisk(ini.FileName());
    onDisk.SetStrings(lines);
    // This writes the loaded lines to disk. Without it, the temporary object would be discarded
    // holding the new content and the file would keep its old lines.
    onDisk.UpdateFile();
  }
}

// A missing third argument counts as true, matching the "IsClear :Boolean = True" defaults in the
// declarations.
bool ClearArg(TfsMethodHelper* c, int i) {
  return i < c->Count() ? c->GetParam(i).AsBoolean() : true;
}

// The result every bound procedure hands back to the script engine.
Variant Done() { return 0; }

// The members TMemIniFile and TIniFile both declare, for the class `T`.
template <class T>
std::vector<TMember<TCallMember>> FileMembers() {
  // The table is built once for each T; each lambda casts the instance with As<T> and takes its
  // arguments by position in the order of the declared syntax.
  return {
      {u"WRITESTRING",
       [](TObject* o, TfsMethodHelper* c) {
         As<T>(o).WriteString(TextArg(c, 0), TextArg(c, 1), TextArg(c, 2));
         return Done();
       }},
      {u"READSTRING",
       [](TObject* o, TfsMethodHelper* c) -> Variant {
         return As<T>(o).ReadString(TextArg(c, 0), TextArg(c, 1), TextArg(c, 2));
       }},
      {u"READSECTIONVALUESEX",
       [](TObject* o, TfsMethodHelper* c) {
         ReadSectionValuesEx(As<T>(o), TextArg(c, 0), ArgAs<TStrings>(c, 1));
         return Done();
       }},
      {u"DELETEKEY",
       [](TObject* o, TfsMethodHelper* c) {
         As<T>(o).DeleteKey(TextArg(c, 0), TextArg(c, 1));
         return Done();
       }},
      {u"READSECTION",
       [](TObject* o, TfsMethodHelper* c) {
         As<T>(o).ReadSection(TextArg(c, 0), ArgAs<TStrings>(c, 1));
         return Done();
       }},
      {u"READSECTIONS",
       [](TObject* o, TfsMethodHelper* c) {
         As<T>(o).ReadSections(ArgAs<TStrings>(c, 0));
         return Done();
       }},
      {u"READSECTIONVALUES",
       [](TObject* o, TfsMethodHelper* c) {
         As<T>(o).ReadSectionValues(TextArg(c, 0), ArgAs<TStrings>(c, 1));
         return Done();
       }},
      {u"ERASESECTION",
       [](TObject* o, TfsMethodHelper* c) {
         As<T>(o).EraseSection(TextArg(c, 0));
         return Done();
       }},
      {u"SAVEINIFILETOSTREAM",
       [](TObject* o, TfsMethodHelper* c) {
         // OptionalArgAs lets a nil stream argument reach the early return instead of failing
         // here.
         SaveIniFileToStream(As<T>(o), OptionalArgAs<TStream>(c, 0));
         return Done();
       }},
      {u"LOADINIFILEFROMSTREAM",
       [](TObject* o, TfsMethodHelper* c) {
         LoadIniFileFromStream(As<T>(o), OptionalArgAs<TStream>(c, 0));
         return Done();
       }},
  };
}

std::vector<TMember<TCallMember>> MemIniMembers() {
  // Starts from the shared file members and appends the three that only the in-memory class
  // declares.
  std::vector<TMember<TCallMember>> members = FileMembers<TMemIniFile>();
  members.insert(members.end(),
                 {{u"CLEAR",
                   [](TObject* o, TfsMethodHelper*) {
                     As<TMemIniFile>(o).Clear();
                     return Done();
                   }},
                  {u"GETSTRINGS",
                   [](TObject* o, TfsMethodHelper* c) {
                     As<TMemIniFile>(o).GetStrings(ArgAs<TStrings>(c, 0));
                     return Done();
                   }},
                  {u"SETSTRINGS", [](TObject* o, TfsMethodHelper* c) {
                     As<TMemIniFile>(o).SetStrings(ArgAs<TStrings>(c, 0));
                     return Done();
                   }}});
  return members;
}

using TIni = TCustomIniFile;

// A function-local static builds the table on the first call only. Each entry lists one script
// class with its members under upper-case names.
const std::vector<TClassMembers<TCallMember>>& Methods() {
  static const std::vector<TClassMembers<TCallMember>> table = {
      {TIni::StaticClass(),
       {{u"READINTEGER",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           // Argument 2 is the default returned when the key is absent.
           return As<TIni>(o).ReadInteger(TextArg(c, 0), TextArg(c, 1), IntArg(c, 2));
         }},
        {u"WRITEINTEGER",
         [](TObject* o, TfsMethodHelper* c) {
           As<TIni>(o).WriteInteger(TextArg(c, 0), TextArg(c, 1), IntArg(c, 2));
           return Done();
         }},
        {u"READBOOL",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           return As<TIni>(o).ReadBool(TextArg(c, 0), TextArg(c, 1), c->GetParam(2).AsBoolean());
         }},
        {u"WRITEBOOL",
         [](TObject* o, TfsMethodHelper* c) {
           As<TIni>(o).WriteBool(TextArg(c, 0), TextArg(c, 1), c->GetParam(2).AsBoolean());
           return Done();
         }},
        {u"READDATE",
         [](TObject* o, TfsMethodHelper* c) {
           // Date arguments and results cross the script boundary as variants, converted in both
           // directions.
           return VarFromDateTime(
               As<TIni>(o).ReadDate(TextArg(c, 0), TextArg(c, 1), VarToDateTime(c->GetParam(2))));
         }},
        {u"WRITEDATE",
         [](TObject* o, TfsMethodHelper* c) {
           As<TIni>(o).WriteDate(TextArg(c, 0), TextArg(c, 1), VarToDateTime(c->GetParam(2)));
           return Done();
         }},
        {u"READDATETIME",
         [](TObject* o, TfsMethodHelper* c) {
           return VarFromDateTime(As<TIni>(o).ReadDateTime(TextArg(c, 0), TextArg(c, 1),
                                                           VarToDateTime(c->GetParam(2))));
         }},
        {u"WRITEDATETIME",
         [](TObject* o, TfsMethodHelper* c) {
           As<TIni>(o).WriteDateTime(TextArg(c, 0), TextArg(c, 1), VarToDateTime(c->GetParam(2)));
           return Done();
         }},
        {u"READFLOAT",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           return As<TIni>(o).ReadFloat(TextArg(c, 0), TextArg(c, 1), c->GetParam(2).AsDouble());
         }},
        {u"WRITEFLOAT",
         [](TObject* o, TfsMethodHelper* c) {
           As<TIni>(o).WriteFloat(TextArg(c, 0), TextArg(c, 1), c->GetParam(2).AsDouble());
           return Done();
         }},
        {u"READTIME",
         [](TObject* o, TfsMethodHelper* c) {
           return VarFromDateTime(
               As<TIni>(o).ReadTime(TextArg(c, 0), TextArg(c, 1), VarToDateTime(c->GetParam(2))));
         }},
        {u"WRITETIME",
         [](TObject* o, TfsMethodHelper* c) {
           As<TIni>(o).WriteTime(TextArg(c, 0), TextArg(c, 1), VarToDateTime(c->GetParam(2)));
           return Done();
         }},
        {u"READBINARYSTREAM",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           // The Integer result declared for the script comes straight from ReadBinaryStream.
           return As<TIni>(o).ReadBinaryStream(TextArg(c, 0), TextArg(c, 1),
                                               ArgAs<TStream>(c, 2));
         }},
        {u"WRITEBINARYSTREAM",
         [](TObject* o, TfsMethodHelper* c) {
           As<TIni>(o).WriteBinaryStream(TextArg(c, 0), TextArg(c, 1), ArgAs<TStream>(c, 2));
           return Done();
         }},
        {u"SECTIONEXISTS",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           return As<TIni>(o).SectionExists(TextArg(c, 0));
         }},
        {u"VALUEEXISTS",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           return As<TIni>(o).ValueExists(TextArg(c, 0), TextArg(c, 1));
         }},
        {u"WRITETSTRINGS",
         [](TObject* o, TfsMethodHelper* c) {
           // ClearArg supplies the IsClear default when the script omits it.
           WriteTStrings(As<TIni>(o), TextArg(c, 0), ArgAs<TStrings>(c, 1), ClearArg(c, 2));
           return Done();
         }},
        // Declared as a string, but it has never given anything but 0.
        {u"READTSTRINGS",
         [](TObject* o, TfsMethodHelper* c) {
           ReadTStrings(As<TIni>(o), TextArg(c, 0), ArgAs<TStrings>(c, 1), ClearArg(c, 2));
           return Done();
         }}}},
      {TMemIniFile::StaticClass(), MemIniMembers()},
      {TIniFile::StaticClass(), FileMembers<TIniFile>()},
  };
  // The same table object is returned on every call.
  return table;
}

// FileName is the only property, read through the base-class cast, so it works for either concrete
// class.
const std::vector<TClassMembers<TGetMember>>& Getters() {
  static const std::vector<TClassMembers<TGetMember>> table = {
      {TIni::StaticClass(),
       {{u"FILENAME", [](TObject* o) -> Variant { return As<TIni>(o).FileName(); }}}},
  };
  return table;
}

}  // namespace

TFunctions::TFunctions(TfsScript* script) : TfsRTTIModule(script) {
  // One call event serves every constructor and method of all three classes; CallMethod tells them
  // apart.
  const TfsCallMethodNewEvent call(this, &TFunctions::CallMethod);
  const TfsGetValueEvent get(this, &TFunctions::GetProp);

  // AddClass may return null, and then none of that class's members are declared.
  if (auto c = script->AddClass(TCustomIniFile::StaticClass(), u"TObject")) {
    c->AddConstructor(u"constructor Create(const FileName: String)", call);
    // Methods declared on TCustomIniFile are handled by the TIni entry of Methods().
    for (const char16_t* syntax : {
             u"function ReadInteger(const Section, Ident: String; Default: LongInt): LongInt",
             u"procedure WriteInteger(const Section, Ident: String; Value: LongInt)",
             u"function ReadBool(const Section, Ident: String; Default: Boolean): Boolean",
             u"procedure WriteBool(const Section, Ident: String; Value: Boolean)",
             u"function ReadDate(const Section, Name: String; Default: TDateTime): TDateTime",
             u"procedure WriteDate(const Section, Name: String; Value: TDateTime)",
             u"function ReadDateTime(const Section, Name: String; Default: TDateTime): TDateTime",
             u"procedure WriteDateTime(const Section, Name: String; Value: TDateTime)",
             u"function ReadFloat(const Section, Name: String; Default: Double): Double",
             u"procedure WriteFloat(const Section, Name: String; Value: Double)",
             u"function ReadTime(const Section, Name: String; Default: TDateTime): TDateTime",
             u"procedure WriteTime(const Section, Name: String; Value: TDateTime);",
             u"function ReadBinaryStream(const Section, Name: String; Value: TStream): Integer",
             u"procedure WriteBinaryStream(const Section, Name: String; Value: TStream)",
             u"function SectionExists(const Section: String): Boolean",
             u"function ValueExists(const Section, Ident: String): Boolean",
             u"procedure WriteTStrings(const Section :String; Value :TStrings; "
             u"IsClear :Boolean = True)",
             u"function ReadTStrings(const Section :String; Value :TStrings; "
             u"IsClear :Boolean = True): String;"})
      c->AddMethod(syntax, call);
    // Read-only: only a getter event is given, answered by GetProp.
    c->AddProperty(u"FileName", u"String", get);
  }
  // These are declared on each concrete class, not the base, matching the separate FileMembers
  // tables for TMemIniFile and TIniFile.
  const char16_t* fileMethods[] = {
      u"procedure WriteString(const Section, Ident, Value: String)",
      u"function ReadString(const Section, Ident, Default: String): String;",
      u"procedure ReadSectionValuesEx(const Section: String; Strings: TStrings)",
      u"procedure DeleteKey(const Section, Ident: String)",
      u"procedure ReadSection(const Section: String; Strings: TStrings)",
      u"procedure ReadSections(Strings: TStrings)",
      u"procedure ReadSectionValues(const Section: String; Strings: TStrings)",
      u"procedure EraseSection(const Section: String)"};
  const char16_t* streamMethods[] = {u"procedure SaveIniFileToStream(oStream: TStream)",
                                     u"procedure LoadIniFileFromStream(oStream: TStream)"};
  // TMemIniFile declares its own constructor; Construct sends it to the TMemIniFile branch.
  if (auto c = script->AddClass(TMemIniFile::StaticClass(), u"TCustomIniFile")) {
    c->AddConstructor(u"constructor Create(const FileName: String)", call);
    for (const char16_t* syntax : fileMethods) c->AddMethod(syntax, call);
    for (const char16_t* syntax :
         {u"procedure Clear", u"procedure GetStrings(List: TStrings)",
          u"procedure SetStrings(List: TStrings)"})
      c->AddMethod(syntax, call);
    for (const char16_t* syntax : streamMethods) c->AddMethod(syntax, call);
  }
  // No constructor is added for TIniFile, only the shared file and stream methods.
  if (auto c = script->AddClass(TIniFile::StaticClass(), u"TCustomIniFile")) {
    for (const char16_t* syntax : fileMethods) c->AddMethod(syntax, call);
    for (const char16_t* syntax : streamMethods) c->AddMethod(syntax, call);
  }
}

Variant TFunctions::CallMethod(TObject* instance, TClass classType, const String& methodName,
                               TfsMethodHelper* caller) {
  // Constructors are dispatched by the helper's type before any name lookup, because they have no
  // instance.
  if (caller->Typ() == fvtConstructor) return Construct(classType, caller);
  return CallFrom(Methods(), instance, classType, methodName, caller);
}

Variant TFunctions::GetProp(TObject* instance, TClass classType, const String& propName) {
  // Property reads use the Getters table, which has no entries except for TCustomIniFile.
  return GetFrom(Getters(), instance, classType, propName);
}

}  // namespace fs_iinirtti
