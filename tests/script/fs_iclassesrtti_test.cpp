// The class-library module from scripts: lists, string lists, streams, files, XML documents,
// collections, constructors; the dispatch conventions every module follows; and the order of
// the module list.
#include "script/fs_iclassesrtti.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/collection.h"
#include "base/files.h"
#include "script/fs_iinirtti.h"
#include "script/fs_startup.h"
#include "script/fs_sysfunctions.h"
#include "script/fs_xml.h"
#include "script/module_script.h"

namespace {

// ScriptModuleTest provides script, Reset and Run. The expected outputs join each Show with | and
// report an uncaught error as RAISED followed by its message.
struct ClassLibrary : ScriptModuleTest {};

// For the string list: Values['c'] := '3' appends c=3 at index 2, Strings[2] := 'z' replaces it,
// and Move(2, 0) gives z,b=2,a=1. Once sorted (a=1, b=2, z), Find('b=2') answers True at 1, and
// Find('bb') answers False with i = 2, where it would go.
TEST_F(ClassLibrary, ListsStringListsAndStreamsFromScripts) {
  struct Case {
    const char16_t* source;
    const char16_t* output;
  };
  // Stream counts are bytes: Write('abcd', 8) writes four characters, and Read(s, 4) then gives
  // 'ab'. CopyFrom(a, 0) returned 6, the whole of a, and reading 4 bytes from position 2 gives
  // 'yz'. In the XML case Find ignores case and FindItem adds the missing item, so Count goes from
  // 1 to 2.
  const Case cases[] = {
      {u"var l: TList; o, p: TObject; begin l := TList.Create; o := TObject.Create; "
       u"p := TObject.Create; Show(l.Add(o)); Show(l.Remove(p)); Show(l.Count); "
       u"Show(l[0] = o); Show(l.IndexOf(o)); Show(o.ClassName); o.Free; p.Free; l.Free end.",
       u"0|-1|1|True|0|TObject"},
      // The constructor declared on TStrings builds the string list the script named.
      {u"var l: TStringList; begin l := TStringList.Create; Show(l.Count); Show(l.Sorted); "
       u"Show(l.ClassName); l.Free end.",
       u"0|False|TStringList"},
      {u"var l: TStringList; i: Integer; begin l := TStringList.Create; l.Text := 'b=2'#13#10'a=1'; "
       u"Show(l.Values['a']); l.Values['c'] := '3'; Show(l.Names[2]); Show(l.IndexOfName('b')); "
       u"l.Strings[2] := 'z'; l.Move(2, 0); Show(l.CommaText); l.Sorted := True; "
       u"Show(l.Find('b=2', i)); Show(i); Show(l.Find('bb', i)); Show(i); l.Free end.",
       u"1|c|0|z,b=2,a=1|True|1|False|2"},
      {u"var m: TMemoryStream; s: String; begin m := TMemoryStream.Create; "
       u"Show(m.Write('abcd', 8)); Show(m.Size); Show(m.Seek(0, soFromEnd)); m.Position := 0; "
       u"Show(m.Read(s, 4)); Show(s); Show(m.Position); Show(m.Read(s, 3)); Show(Length(s)); "
       u"m.Free end.",
       u"8|8|8|4|ab|4|3|2"},
      // A text of n characters holds 2n bytes: more is not taken from past its end.
      {u"var m: TMemoryStream; begin m := TMemoryStream.Create; Show(m.Write('ab', 100)); "
       u"Show(m.Write('ab', -5)); Show(m.Size); m.Free end.",
       u"4|0|4"},
      {u"var m: TMemoryStream; s: String; begin m := TMemoryStream.Create; "
       u"Show(m.Read(s, 2147483647)); Show(Length(s)); m.Free end.",
       u"0|0"},
      {u"var a, b: TMemoryStream; s: String; begin a := TMemoryStream.Create; "
       u"b := TMemoryStream.Create; a.Write('xyz', 6); Show(b.CopyFrom(a, 0)); b.Position := 2; "
       u"b.Read(s, 4); Show(s); a.Free; b.Free end.",
       u"6|yz"},
      {u"var x: TfsXMLItem; c: TfsXMLItem; begin x := TfsXMLItem.Create; x.Name := 'r'; "
       u"c := x.Add; c.Name := 'kid'; c.Prop['a'] := '1'; Show(x.Count); Show(x.Find('KID')); "
       u"Show(x[0].Prop['a']); Show(c.Parent.Name); Show(c.Root.Name); x.Data := 77; "
       u"Show(x.Data); Show(x.FindItem('new').Name); Show(x.Count); x.Free end.",
       u"1|0|1|r|r|77|new|2"},
      {u"begin Show(fmCreate); Show(fmShareDenyNone); Show(soFromEnd); Show(dupError) end.",
       u"65280|64|2|2"},
      {u"var o: TObject; l: TList; begin o := TMemoryStream.Create; l := TList.Create; "
       u"l.Add(o); Show(o is TStream); Show(o is TList); Show(l is TList); "
       u"Show(TStream(l[0]).Size); o.Free; l.Free end.",
       u"True|False|True|0"},
  };
  // Each case runs after its own Reset.
  for (const Case& c : cases) {
    Reset();
    EXPECT_EQ(Run(c.source), c.output) << StringToUtf8(c.source);
  }
}

// Each case must raise with the message shown rather than act on an object of the wrong kind. The
// cases are a constructor called through an instance, TStrings built directly, a TObject cast to
// TStringList, an unknown seek origin, and an XML item added below itself.
TEST_F(ClassLibrary, BadCallsRaiseInsteadOfReachingTheWrongObject) {
  struct Case {
    const char16_t* source;
    const char16_t* output;
  };
  const Case cases[] = {
      // A constructor reached through an object builds nothing.
      {u"var l, k: TStringList; begin l := TStringList.Create; try k := l.Create; "
       u"finally l.Free end end.",
       u"RAISED Class type required"},
      {u"var l: TStrings; begin l := TStrings.Create end.",
       u"RAISED Cannot create an instance of TStrings"},
      {u"var l: TStringList; o: TObject; begin o := TObject.Create; l := TStringList(o); "
       u"try l.Add('x') finally o.Free end end.",
       u"RAISED Invalid class typecast: TObject is no TStrings"},
      {u"var m: TMemoryStream; begin m := TMemoryStream.Create; try m.Seek(0, 7) finally "
       u"m.Free end end.",
       u"RAISED Invalid seek origin 7"},
      {u"var x, c: TfsXMLItem; begin x := TfsXMLItem.Create; c := x.Add; try c.AddItem(x) "
       u"finally x.Free end end.",
       u"RAISED An XML item cannot hold itself or an item above it"},
  };
  for (const Case& c : cases) {
    Reset();
    EXPECT_EQ(Run(c.source), c.output) << StringToUtf8(c.source);
  }
}

// Reading past the end of a host collection raises the collection's own index error, naming index
// 1.
TEST_F(ClassLibrary, CollectionItemsOutOfRangeRaiseTheCollectionsIndexError) {
  TCollection collection(TCollectionItem::StaticClass());
  collection.Add();
  script.AddObject(u"Things", &collection);
  EXPECT_EQ(Run(u"begin Show(Things.Count); Show(Things[0].ClassName); Things[1] end."),
            u"1|TCollectionItem|RAISED List index out of bounds (1)");
}

TEST_F(ClassLibrary, FileStreamsWriteFilesThatOthersReadBack) {
  // The file lives in the temporary directory and is deleted afterwards.
  const String name = IncludeTrailingPathDelimiter(GetTempDirectory()) + u"velmora_fs_stream.bin";
  script.AddVariable(u"FileName", u"String", name);
  EXPECT_EQ(Run(u"var f: TFileStream; s: String; begin f := TFileStream.Create(FileName, fmCreate); "
                u"f.Write('hello', 10); f.Free; f := TFileStream.Create(FileName, fmOpenRead); "
                u"Show(f.Size); f.Read(s, 10); Show(s); f.Free end."),
            u"10|hello");
  DeleteFile(name);
  // After Reset FileName is declared again. The file is gone, so opening it for reading raises,
  // and only the RAISED prefix is compared.
  Reset();
  script.AddVariable(u"FileName", u"String", name);
  EXPECT_EQ(Run(u"var f: TFileStream; begin f := TFileStream.Create(FileName, fmOpenRead) end.")
                .substr(0, 7),
            u"RAISED ");
}

TEST_F(ClassLibrary, XmlDocumentsBuiltByScriptsAreWellFormed) {
  const String name = IncludeTrailingPathDelimiter(GetTempDirectory()) + u"velmora_fs_catalog.xml";
  script.AddVariable(u"FileName", u"String", name);
  // The title holds &, <, > and quotes, which the saved file must escape so that other readers get
  // the text back.
  EXPECT_EQ(Run(u"var d: TfsXMLDocument; i: TfsXMLItem; begin d := TfsXMLDocument.Create; "
                u"d.Root.Name := 'catalog'; i := d.Root.Add; i.Name := 'item'; "
                u"i.Prop['title'] := 'A & B <\"x\">'; d.SaveToFile(FileName); d.Free end."),
            u"");
  TfsXMLDocument doc;
  doc.LoadFromFile(name);
  EXPECT_EQ(doc.Root()->Name(), u"catalog");
  EXPECT_EQ(doc.Root()->Items(0)->Prop(u"title"), u"A & B <\"x\">");
#ifndef _WIN32
  // Outside Windows, xmllint and Python's parser each check the file, and std::system must return
  // 0 for both; the Python line exits non-zero when the parsed title differs.
  const std::string file = StringToUtf8(name);
  EXPECT_EQ(std::system(("xmllint --noout '" + file + "'").c_str()), 0);
  const std::string check =
      "python3 -c \"import sys, xml.etree.ElementTree as E; "
      "sys.exit(E.parse('" + file + "').getroot().find('item').get('title') != 'A & B <\\\"x\\\">')\"";
  EXPECT_EQ(std::system(check.c_str()), 0);
#endif
  DeleteFile(name);
}

// A module of the tests' own, declaring through the same operations every module uses.
class TRecordingModule : public TfsRTTIModule {
  VELMORA_CLASS(TRecordingModule, TfsRTTIModule)

 public:
  // Runs a module's declaring calls: fmOpenRead is redeclared as 99, and a method is offered to
  // TStringList only if AddClass returns an entry. TfsXMLItem is expected back as nullptr.
  explicit TRecordingModule(TfsScript* script) : TfsRTTIModule(script) {
    const TfsCallMethodNewEvent call(this, &TRecordingModule::Call);
    script->AddConst(u"fmOpenRead", u"Integer", 99);
    if (auto c = script->AddClass(TStringList::StaticClass(), u"TStrings"))
      c->AddMethod(u"procedure Unlisted", call);
    auto c = script->AddClass(TfsXMLItem::StaticClass(), u"TObject");
    EXPECT_EQ(c, nullptr);  // declared by the class library already
  }
  // Records the upper-cased name and each parameter up to and including index Count(), the slot a
  // setter's value uses. A getter leaves that slot empty, hence the trailing space in 'CELLS.GET 2
  // '. Every call returns 0.
  Variant Call(TObject*, TClass, const String& name, TfsMethodHelper* caller) {
    String line = name;
    for (int i = 0; i <= caller->Count(); ++i) line += u" " + VarToStr(caller->GetParam(i));
    Calls.push_back(line);
    return 0;
  }
  // Static, so calls made through any instance land in one list; tests clear it first.
  static inline std::vector<String> Calls;
};

// An empty module used only to test where a module joins the list.
class TOtherModule : public TfsRTTIModule {
  VELMORA_CLASS(TOtherModule, TfsRTTIModule)

 public:
  using TfsRTTIModule::TfsRTTIModule;
};

TEST_F(ClassLibrary, ModulesKeepTheFirstDeclarationAndAnswerUnknownMembersWithZero) {
  // The module is registered before AddRTTI so the new script runs it, then removed from the
  // shared list so later scripts do not.
  AddScriptModule(muDialogs, TRecordingModule::StaticClass());
  TfsScript other(nullptr);
  other.AddRTTI();
  std::erase(*ScriptModuleClasses(), TRecordingModule::StaticClass());
  // The class library's fmOpenRead, read as 0, stays; the module's 99 is not used.
  EXPECT_EQ(other.Find(u"fmOpenRead")->Value().AsInteger(), 0);
  // TStringList was declared by the class library: the module's method is not added to it.
  EXPECT_EQ(other.FindClass(u"TStringList")->Find(u"Unlisted"), nullptr);
}

TEST_F(ClassLibrary, IndexedPropertiesArriveAsGetAndSetCallsWithTheirIndexes) {
  TRecordingModule::Calls.clear();
  TRecordingModule module(&script);
  TfsClassVariable* cls = script.FindClass(u"TPersistent");
  const TfsCallMethodNewEvent call(&module, &TRecordingModule::Call);
  // Cells becomes TPersistent's default property, so Thing[3] := 'w' reaches it as CELLS.SET 3 w.
  cls->AddDefaultProperty(u"Cells", u"Integer", u"String", call);
  cls->AddMethod(u"function Unknown(A: Integer): Integer", call);
  TPersistent thing;
  script.AddObject(u"Thing", &thing);
  // Both reads show the module's answer of 0, Unknown included.
  EXPECT_EQ(Run(u"begin Show(Thing.Cells[2]); Thing.Cells[2] := 'v'; Thing[3] := 'w'; "
                u"Show(Thing.Unknown(5)) end."),
            u"0|0");
  EXPECT_EQ(TRecordingModule::Calls,
            (std::vector<String>{u"CELLS.GET 2 ", u"CELLS.SET 2 v", u"CELLS.SET 3 w",
                                 u"UNKNOWN 5 "}));
}

TEST(ScriptModules, JoinTheListInTheOrderOfTheirUnits) {
  StartScriptEngine();
  std::vector<TClass>& modules = *ScriptModuleClasses();
  ASSERT_GE(modules.size(), 3u);
  EXPECT_EQ(modules[0], TfsSysFunctions::StaticClass());
  EXPECT_EQ(modules[1], fs_iclassesrtti::TFunctions::StaticClass());
  EXPECT_EQ(modules.back(), fs_iinirtti::TFunctions::StaticClass());
  AddScriptModule(muCheckBox, TRecordingModule::StaticClass());
  AddScriptModule(muGraphics, TOtherModule::StaticClass());
  AddScriptModule(muGraphics, TOtherModule::StaticClass());  // once only
  // Gives a module's index when it appears exactly once and -1 otherwise, so a double registration
  // fails the checks below.
  const auto at = [&](TClass module) {
    return std::count(modules.begin(), modules.end(), module) == 1
               ? std::find(modules.begin(), modules.end(), module) - modules.begin()
               : -1;
  };
  // A graphics module comes after the class library and before the INI files; the check box last.
  EXPECT_GT(at(TOtherModule::StaticClass()), 1);
  EXPECT_LT(at(TOtherModule::StaticClass()), at(fs_iinirtti::TFunctions::StaticClass()));
  EXPECT_EQ(modules.back(), TRecordingModule::StaticClass());
  // Both test modules are removed so other tests see the shared list as before.
  std::erase(modules, TOtherModule::StaticClass());
  std::erase(modules, TRecordingModule::StaticClass());
}

}  // namespace
