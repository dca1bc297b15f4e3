// The report model's binding module: declarations, and the handlers that carry them out on the
// report objects.
#include "report/frxClassRTTI.h"

#include "base/datetime.h"
#include "base/lists.h"
#include "report/frxBands.h"
#include "report/frxDBSet.h"
#include "report/frxDMPClass.h"
#include "report/frxDataSet.h"
#include "report/frxDialogComponent.h"
#include "report/frxEngine.h"
#include "report/frxEngineBase.h"
#include "report/frxFill.h"
#include "report/frxFrame.h"
#include "report/frxHyperlink.h"
#include "report/frxMemoFormats.h"
#include "report/frxMemoView.h"
#include "report/frxPages.h"
#include "report/frxPictureView.h"
#include "report/frxPreviewBase.h"
#include "report/frxPreviewPages.h"
#include "report/frxShapes.h"
#include "report/frxStyles.h"
#include "report/frxUnicodeUtils.h"
#include "report/frxVariables.h"
#include "script/fs_bindings.h"

namespace frxClassRTTI {

namespace {

using namespace fs_bindings;

// The font character set that needs no conversion.
constexpr int kDefaultCharset = 1;

TfrxPage* PageOf(TfrxComponent& component) {
  for (TfrxComponent* c = &component; c != nullptr; c = c->Parent())
    if (auto page = dynamic_cast<TfrxPage*>(c)) return page;
  return nullptr;
}

// An 8-bit text assigned to a memo whose font has another character set is in that set's code
// page; anything else is Unicode already.
void SetMemoText(TfrxCustomMemoView& memo, const Variant& value) {
  // VarToStr runs first, so numbers, dates and other non-string values still reach the memo as
  // text. Only the reencoding below depends on the variant's own type.
  String text = VarToStr(value);
  // Text is reencoded only when the variant is typed varString and the font's character set
  // differs from kDefaultCharset. A Unicode string variant, or any value for a default-charset
  // font, goes to SetText unchanged.
  if (VarType(value) == varString && memo.Font()->Charset() != kDefaultCharset) {
    std::string bytes(text.size(), '\0');
    // Each UTF-16 unit keeps only its low byte, so a text whose units are 0..255 turns into the
    // same byte sequence. For example, unit 0x00E9 becomes byte 0xE9, which AnsiToUnicodeText then
    // reads in the font's character set.
    for (size_t i = 0; i < text.size(); ++i) bytes[i] = static_cast<char>(text[i] & 0xFF);
    text = AnsiToUnicodeText(bytes, memo.Font()->Charset());
  }
  memo.SetText(text);
}

// Reverses SetAnsiText. It encodes the memo's Unicode text as bytes in the font's character set,
// then widens each byte into one UTF-16 unit so the bytes can travel inside a String.
String AnsiTextOf(const TfrxCustomMemoView& memo) {
  const std::string bytes = UnicodeToAnsiText(memo.Text(), static_cast<std::uint8_t>(memo.Font()->Charset()));
  String text(bytes.size(), u'\0');
  // The cast through Byte keeps bytes above 0x7F positive. Without it, byte 0xE9 would pass
  // through a signed char and widen to 0xFFE9 instead of 0x00E9.
  for (size_t i = 0; i < bytes.size(); ++i) text[i] = static_cast<Byte>(bytes[i]);
  return text;
}

// Unlike SetMemoText, this path converts whatever variant type it is given and whatever the font's
// character set is. It always treats the low byte of each unit as one byte of that set.
void SetAnsiText(TfrxCustomMemoView& memo, const Variant& value) {
  const String text = VarToStr(value);
  std::string bytes(text.size(), '\0');
  for (size_t i = 0; i < text.size(); ++i) bytes[i] = static_cast<char>(text[i] & 0xFF);
  memo.SetText(AnsiToUnicodeText(bytes, static_cast<std::uint8_t>(memo.Font()->Charset())));
}

// Formats the date in parameter 0 with a single FormatDateTime pattern and parses the digits back
// to an integer. With "d", a date on the seventh of its month gives "7" and so 7; "yyyy" gives the
// four-digit year.
Variant DatePart(TfsMethodHelper* c, const char16_t* pattern) {
  return StrToInt(FormatDateTime(pattern, c->GetParam(0).AsDouble()));
}

TfrxCustomEngine* EngineOf(TfrxCustomOutline& outline) { return outline.Engine(); }

// The store the engine prepares into, when it is the report engine's own kind.
TfrxPreviewPages* PreparedPagesOf(TfrxCustomEngine& engine) {
  // dynamic_cast yields nullptr both when PreviewPages is null and when it holds another store
  // type. Both callers test for that: ADDANCHOR then does nothing and GETANCHORPAGE answers 1.
  return dynamic_cast<TfrxPreviewPages*>(engine.PreviewPages);
}

// Views the instance as a TfrxWideStrings; every TfrxWideStrings handler in the method, getter and
// setter tables goes through it.
TfrxWideStrings& Lines(TObject* o) { return As<TfrxWideStrings>(o); }

// Builds, once on first call, a per-class table mapping an upper-case member name to a handler
// that takes the instance and the call's parameters. CallMethod searches it after the window
// handlers. Procedures return 0 as their Variant. Index properties appear under NAME.GET and
// NAME.SET.
const std::vector<TClassMembers<TCallMember>>& Methods() {
  static const std::vector<TClassMembers<TCallMember>> table = {
      {TfrxWideStrings::StaticClass(),
       {{u"ADD", [](TObject* o, TfsMethodHelper* c) -> Variant { return Lines(o).Add(TextArg(c, 0)); }},
        {u"ADDOBJECT",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           // VarToObject turns parameter 1 back into an object pointer, which the list stores
           // beside the text. The index AddObject reports is passed back to the script.
           return Lines(o).AddObject(TextArg(c, 0), VarToObject(c->GetParam(1)));
         }},
        {u"CLEAR", [](TObject* o, TfsMethodHelper*) -> Variant { Lines(o).Clear(); return 0; }},
        {u"DELETE",
         [](TObject* o, TfsMethodHelper* c) -> Variant { Lines(o).Delete(IntArg(c, 0)); return 0; }},
        {u"INDEXOF",
         [](TObject* o, TfsMethodHelper* c) -> Variant { return Lines(o).IndexOf(TextArg(c, 0)); }},
        {u"INSERT",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           // Parameter 0 is the position and parameter 1 the text, matching the declared order
           // Insert(Index, S).
           Lines(o).Insert(IntArg(c, 0), TextArg(c, 1));
           return 0;
         }},
        {u"LOADFROMFILE",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           Lines(o).LoadFromFile(TextArg(c, 0));
           return 0;
         }},
        {u"LOADFROMSTREAM",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           Lines(o).LoadFromStream(ArgAs<TStream>(c, 0));
           return 0;
         }},
        {u"SAVETOFILE",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           Lines(o).SaveToFile(TextArg(c, 0));
           return 0;
         }},
        {u"SAVETOSTREAM",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           Lines(o).SaveToStream(ArgAs<TStream>(c, 0));
           return 0;
         }},
        {u"OBJECTS.GET",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           return VarFromObject(Lines(o).Objects(IntArg(c, 0)));
         }},
        {u"OBJECTS.SET",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           // The index arrives in parameter 0 and the object in parameter 1, which VarToObject
           // turns back into a pointer.
           Lines(o).SetObjects(IntArg(c, 0), VarToObject(c->GetParam(1)));
           return 0;
         }},
        {u"STRINGS.GET",
         [](TObject* o, TfsMethodHelper* c) -> Variant { return Lines(o).Strings(IntArg(c, 0)); }},
        {u"STRINGS.SET", [](TObject* o, TfsMethodHelper* c) -> Variant {
           // Strings is registered as the default property, so a script's list[i] := s reaches
           // this handler with i in parameter 0 and s in parameter 1.
           Lines(o).SetStrings(IntArg(c, 0), TextArg(c, 1));
           return 0;
         }}}},
      {TfrxDataSet::StaticClass(),
       {{u"OPEN", [](TObject* o, TfsMethodHelper*) -> Variant { As<TfrxDataSet>(o).Open(); return 0; }},
        {u"CLOSE", [](TObject* o, TfsMethodHelper*) -> Variant { As<TfrxDataSet>(o).Close(); return 0; }},
        {u"FIRST", [](TObject* o, TfsMethodHelper*) -> Variant { As<TfrxDataSet>(o).First(); return 0; }},
        {u"NEXT", [](TObject* o, TfsMethodHelper*) -> Variant { As<TfrxDataSet>(o).Next(); return 0; }},
        {u"PRIOR", [](TObject* o, TfsMethodHelper*) -> Variant { As<TfrxDataSet>(o).Prior(); return 0; }},
        {u"EOF", [](TObject* o, TfsMethodHelper*) -> Variant { return As<TfrxDataSet>(o).Eof(); }},
        {u"FIELDSCOUNT",
         [](TObject* o, TfsMethodHelper*) -> Variant { return As<TfrxDataSet>(o).FieldsCount(); }},
        {u"HASFIELD",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           // HasField, IsBlobField and the DisplayText, DisplayWidth, FieldType and Value index
           // properties are all keyed by field name. Parameter 0 here is a name, never a position.
           return As<TfrxDataSet>(o).HasField(TextArg(c, 0));
         }},
        {u"ISBLOBFIELD",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           return As<TfrxDataSet>(o).IsBlobField(TextArg(c, 0));
         }},
        {u"RECORDCOUNT",
         [](TObject* o, TfsMethodHelper*) -> Variant { return As<TfrxDataSet>(o).RecordCount(); }},
        {u"GETFIELDLIST",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           As<TfrxDataSet>(o).GetFieldList(ArgAs<TStrings>(c, 0));
           return 0;
         }},
        {u"DISPLAYTEXT.GET",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           return As<TfrxDataSet>(o).DisplayText(TextArg(c, 0));
         }},
        {u"DISPLAYWIDTH.GET",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           return As<TfrxDataSet>(o).DisplayWidth(TextArg(c, 0));
         }},
        {u"FIELDTYPE.GET",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           return As<TfrxDataSet>(o).FieldType(TextArg(c, 0));
         }},
        {u"VALUE.GET", [](TObject* o, TfsMethodHelper* c) -> Variant {
           return As<TfrxDataSet>(o).Value(TextArg(c, 0));
         }}}},
      {TfrxComponent::StaticClass(),
       {{u"CLEAR", [](TObject* o, TfsMethodHelper*) -> Variant { As<TfrxComponent>(o).Clear(); return 0; }},
        {u"FINDOBJECT",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           return VarFromObject(As<TfrxComponent>(o).FindObject(TextArg(c, 0)));
         }},
        {u"LOADFROMSTREAM",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           As<TfrxComponent>(o).LoadFromStream(ArgAs<TStream>(c, 0));
           return 0;
         }},
        {u"SAVETOSTREAM",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           // Parameter 1 is SaveChildren, which the script declaration defaults to True. The third
           // argument is always false for calls coming from scripts.
           As<TfrxComponent>(o).SaveToStream(ArgAs<TStream>(c, 0), c->GetParam(1).AsBoolean(), false);
           return 0;
         }},
        {u"SETBOUNDS", [](TObject* o, TfsMethodHelper* c) -> Variant {
           // The four Extended parameters arrive in the declared order: left, top, width, height.
           As<TfrxComponent>(o).SetBounds(c->GetParam(0).AsDouble(), c->GetParam(1).AsDouble(),
                                          c->GetParam(2).AsDouble(), c->GetParam(3).AsDouble());
           return 0;
         }}}},
      {TfrxStretcheable::StaticClass(),
       {{u"CALCHEIGHT",
         [](TObject* o, TfsMethodHelper*) -> Variant {
           // CalcHeight's result is widened to double so the Variant matches the Extended return
           // type declared for scripts. CalcWidth and FreeSpace below do the same.
           return static_cast<double>(As<TfrxStretcheable>(o).CalcHeight());
         }}}},
      {TfrxCustomMemoView::StaticClass(),
       {{u"CALCWIDTH",
         [](TObject* o, TfsMethodHelper*) -> Variant {
           return static_cast<double>(As<TfrxCustomMemoView>(o).CalcWidth());
         }}}},
      {TfrxVariables::StaticClass(),
       {{u"VARIABLES.GET",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           return As<TfrxVariables>(o).Get(TextArg(c, 0));
         }},
        {u"VARIABLES.SET", [](TObject* o, TfsMethodHelper* c) -> Variant {
           As<TfrxVariables>(o).Set(TextArg(c, 0), c->GetParam(1));
           return 0;
         }}}},
      {TfrxArray::StaticClass(),
       {{u"VARIABLES.GET",
         [](TObject* o, TfsMethodHelper* c) -> Variant { return As<TfrxArray>(o).Get(c->GetParam(0)); }},
        {u"VARIABLES.SET", [](TObject* o, TfsMethodHelper* c) -> Variant {
           As<TfrxArray>(o).Set(c->GetParam(0), c->GetParam(1));
           return 0;
         }}}},
      {TfrxReport::StaticClass(),
       {{u"CALC",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           // Calc hands the expression text to the report's CalcFromScript and returns whatever
           // Variant that produces.
           return As<TfrxReport>(o).CalcFromScript(TextArg(c, 0));
         }},
        {u"GETDATASET",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           return VarFromObject(As<TfrxReport>(o).GetDataset(TextArg(c, 0)));
         }},
        {u"LOADFROMFILE",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           // The script declares LoadFromFile as a Boolean function, so its result is passed back.
           // The second argument is fixed at false.
           return As<TfrxReport>(o).LoadFromFile(TextArg(c, 0), false);
         }},
        {u"SAVETOFILE", [](TObject* o, TfsMethodHelper* c) -> Variant {
           As<TfrxReport>(o).SaveToFile(TextArg(c, 0));
           return 0;
         }}}},
      {TfrxCustomEngine::StaticClass(),
       {{u"NEWPAGE", [](TObject* o, TfsMethodHelper*) -> Variant { As<TfrxCustomEngine>(o).NewPage(); return 0; }},
        {u"NEWCOLUMN",
         [](TObject* o, TfsMethodHelper*) -> Variant { As<TfrxCustomEngine>(o).NewColumn(); return 0; }},
        {u"SHOWBAND",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           // ArgAs yields parameter 0 as a TfrxBand reference, and its address is what ShowBand
           // receives.
           As<TfrxCustomEngine>(o).ShowBand(&ArgAs<TfrxBand>(c, 0));
           return 0;
         }},
        {u"STOPREPORT",
         [](TObject* o, TfsMethodHelper*) -> Variant { As<TfrxCustomEngine>(o).StopReport(); return 0; }},
        {u"FREESPACE",
         [](TObject* o, TfsMethodHelper*) -> Variant {
           return static_cast<double>(As<TfrxCustomEngine>(o).FreeSpace());
         }},
        {u"ADDANCHOR",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           // Anchors are kept only in a TfrxPreviewPages store. With any other store, or none, the
           // call returns without effect.
           if (TfrxPreviewPages* pages = PreparedPagesOf(As<TfrxCustomEngine>(o)))
             pages->AddAnchor(TextArg(c, 0));
           return 0;
         }},
        {u"GETANCHORPAGE", [](TObject* o, TfsMethodHelper* c) -> Variant {
           TfrxPreviewPages* pages = PreparedPagesOf(As<TfrxCustomEngine>(o));
           // Without such a store the answer is 1, whatever text is asked for.
           return pages != nullptr ? pages->GetAnchorPage(TextArg(c, 0)) : 1;
         }}}},
      {TfrxCustomOutline::StaticClass(),
       {{u"ADDITEM",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           TfrxCustomOutline& outline = As<TfrxCustomOutline>(o);
           TfrxCustomEngine* engine = EngineOf(outline);
           // The outline item is placed at the engine's current vertical position rounded to a
           // whole number, so CurY 12.6 gives 13. An outline with no engine places the item at 0.
           const int top = engine != nullptr ? static_cast<int>(Round(engine->CurY)) : 0;
           outline.AddItem(TextArg(c, 0), top);
           return 0;
         }},
        {u"LEVELROOT",
         [](TObject* o, TfsMethodHelper*) -> Variant { As<TfrxCustomOutline>(o).LevelRoot(); return 0; }},
        {u"LEVELUP", [](TObject* o, TfsMethodHelper*) -> Variant {
           As<TfrxCustomOutline>(o).LevelUp();
           return 0;
         }}}},
      {TfrxStyles::StaticClass(),
       {{u"ADD", [](TObject* o, TfsMethodHelper*) -> Variant { return VarFromObject(As<TfrxStyles>(o).Add()); }},
        {u"FIND",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           return VarFromObject(As<TfrxStyles>(o).Find(TextArg(c, 0)));
         }},
        {u"APPLY", [](TObject* o, TfsMethodHelper*) -> Variant { As<TfrxStyles>(o).Apply(); return 0; }},
        {u"GETLIST",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           As<TfrxStyles>(o).GetList(ArgAs<TStrings>(c, 0));
           return 0;
         }},
        {u"LOADFROMFILE",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           As<TfrxStyles>(o).LoadFromFile(TextArg(c, 0));
           return 0;
         }},
        {u"LOADFROMSTREAM",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           As<TfrxStyles>(o).LoadFromStream(ArgAs<TStream>(c, 0));
           return 0;
         }},
        {u"SAVETOFILE",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           As<TfrxStyles>(o).SaveToFile(TextArg(c, 0));
           return 0;
         }},
        {u"SAVETOSTREAM",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           As<TfrxStyles>(o).SaveToStream(ArgAs<TStream>(c, 0));
           return 0;
         }},
        {u"ITEMS.GET", [](TObject* o, TfsMethodHelper* c) -> Variant {
           // Items is indexed by position; Find, above, looks styles up by name instead.
           return VarFromObject(As<TfrxStyles>(o).Items(IntArg(c, 0)));
         }}}},
  };
  return table;
}

// Has the same shape as Methods(), keyed by upper-case property name. GetProp consults it only
// after its own Objects/AllObjects branch and the window getters, which is why those two component
// properties have no entry here.
const std::vector<TClassMembers<TGetMember>>& Getters() {
  // ANSITEXT's result is retyped as varString. Assigning it back to a memo's Text therefore takes
  // SetMemoText's byte path for a non-default charset, and the text round-trips. OVERFLOW reads
  // the band's FOverflow field directly.
  static const std::vector<TClassMembers<TGetMember>> table = {
      {TfrxWideStrings::StaticClass(),
       {{u"COUNT", [](TObject* o) -> Variant { return Lines(o).Count(); }},
        {u"TEXT", [](TObject* o) -> Variant { return Lines(o).Text(); }}}},
      {TfrxDataSet::StaticClass(),
       {{u"RECNO", [](TObject* o) -> Variant { return As<TfrxDataSet>(o).RecNo(); }}}},
      {TfrxComponent::StaticClass(),
       {{u"PARENT", [](TObject* o) -> Variant { return VarFromObject(As<TfrxComponent>(o).Parent()); }},
        {u"PAGE", [](TObject* o) -> Variant { return VarFromObject(PageOf(As<TfrxComponent>(o))); }},
        {u"ABSLEFT",
         [](TObject* o) -> Variant { return static_cast<double>(As<TfrxComponent>(o).AbsLeft()); }},
        {u"ABSTOP",
         [](TObject* o) -> Variant { return static_cast<double>(As<TfrxComponent>(o).AbsTop()); }}}},
      {TfrxView::StaticClass(),
       {{u"TAGSTR", [](TObject* o) -> Variant { return As<TfrxView>(o).TagStr(); }}}},
      {TfrxCustomMemoView::StaticClass(),
       {{u"TEXT", [](TObject* o) -> Variant { return As<TfrxCustomMemoView>(o).Text(); }},
        {u"ANSITEXT",
         [](TObject* o) -> Variant { return VarAsType(AnsiTextOf(As<TfrxCustomMemoView>(o)), varString); }},
        {u"LINES", [](TObject* o) -> Variant { return VarFromObject(As<TfrxCustomMemoView>(o).Memo()); }},
        {u"VALUE", [](TObject* o) -> Variant { return As<TfrxCustomMemoView>(o).Value(); }}}},
      {TfrxBand::StaticClass(),
       {{u"OVERFLOW", [](TObject* o) -> Variant { return As<TfrxBand>(o).FOverflow; }}}},
      {TfrxEngineOptions::StaticClass(),
       {{u"DESTROYFORMS", [](TObject* o) -> Variant { return As<TfrxEngineOptions>(o).DestroyForms; }}}},
      {TfrxReport::StaticClass(),
       {{u"TERMINATED", [](TObject* o) -> Variant { return As<TfrxReport>(o).Terminated; }},
        {u"VARIABLES", [](TObject* o) -> Variant { return VarFromObject(&As<TfrxReport>(o).Variables()); }},
        {u"STYLES", [](TObject* o) -> Variant { return VarFromObject(&As<TfrxReport>(o).Styles()); }}}},
  };
  return table;
}

// The setter table is searched by SetProp after the window setters. Each entry writes the incoming
// Variant into the object and returns nothing.
const std::vector<TClassMembers<TSetMember>>& Setters() {
  static const std::vector<TClassMembers<TSetMember>> table = {
      {TfrxWideStrings::StaticClass(),
       {{u"TEXT", [](TObject* o, const Variant& v) { Lines(o).SetText(VarToStr(v)); }}}},
      {TfrxComponent::StaticClass(),
       {{u"PARENT",
         [](TObject* o, const Variant& v) {
           // A value that holds no TfrxComponent reaches SetParent as nullptr, because
           // dynamic_cast fails to null.
           As<TfrxComponent>(o).SetParent(dynamic_cast<TfrxComponent*>(VarToObject(v)));
         }}}},
      {TfrxView::StaticClass(),
       {{u"TAGSTR", [](TObject* o, const Variant& v) { As<TfrxView>(o).SetTagStr(VarToStr(v)); }}}},
      {TfrxCustomMemoView::StaticClass(),
       {{u"TEXT", [](TObject* o, const Variant& v) { SetMemoText(As<TfrxCustomMemoView>(o), v); }},
        {u"ANSITEXT", [](TObject* o, const Variant& v) { SetAnsiText(As<TfrxCustomMemoView>(o), v); }},
        {u"LINES",
         [](TObject* o, const Variant& v) {
           // Copies the assigned object's contents into the memo's own list through Assign, rather
           // than replacing the list object. A value that is not a TPersistent arrives as nullptr.
           As<TfrxCustomMemoView>(o).Memo()->Assign(dynamic_cast<TPersistent*>(VarToObject(v)));
         }}}},
      {TfrxEngineOptions::StaticClass(),
       {{u"DESTROYFORMS",
         [](TObject* o, const Variant& v) { As<TfrxEngineOptions>(o).DestroyForms = v.AsBoolean(); }}}},
      {TfrxReport::StaticClass(),
       {{u"TERMINATED",
         [](TObject* o, const Variant& v) { As<TfrxReport>(o).SetTerminated(v.AsBoolean()); }}}},
  };
  return table;
}

// The classes in the order scripts know them, with their ancestors' names.
struct TDeclaredClass {
  // The runtime class passed to AddClass, and the value the registration loop compares against to
  // decide which members to attach.
  TClass Class;
  // Script name of the ancestor. Each ancestor taken from this same table appears above its
  // descendants; the rest are base names such as TPersistent, TComponent, TCollection and
  // TCollectionItem.
  const char16_t* Ancestor;
};

}  // namespace

// Registers what scripts can see of the report model: unit constants, enumerations and sets, the
// TWideStrings class, the classes in classes[] with their members, the window classes, one global
// object and the global functions. Every member shares the three events below, so each call, read
// and write returns to CallMethod, GetProp or SetProp carrying the member's name.
TFunctions::TFunctions(TfsScript* script) : TfsRTTIModule(script) {
  // Each event binds one of this module's members. The events are built once and passed to every
  // AddMethod, AddProperty, AddIndexProperty and AddConstructor call below.
  const TfsCallMethodNewEvent call(this, &TFunctions::CallMethod);
  const TfsGetValueEvent get(this, &TFunctions::GetProp);
  const TfsSetValueEvent set(this, &TFunctions::SetProp);

  // The centimetre constants differ by a factor of ten (3.77953 and 37.7953), as do the inch
  // constants (9.6 and 96.0). fr1CharX has the same value as fr01in.
  script->AddConst(u"fr01cm", u"Extended", 3.77953);
  script->AddConst(u"fr1cm", u"Extended", 37.7953);
  script->AddConst(u"fr01in", u"Extended", 9.6);
  script->AddConst(u"fr1in", u"Extended", 96.0);
  script->AddConst(u"fr1CharX", u"Extended", 9.6);
  script->AddConst(u"fr1CharY", u"Extended", 17.0);
  // Integer constants are passed to AddIntegerConsts as name and value pairs.
  const std::pair<const char16_t*, int> integers[] = {
      {u"clTransparent", 0x1FFFFFFF}, {u"crHand", 150}, {u"crZoom", 151}, {u"crFormat", 152}};
  AddIntegerConsts(script, integers);

  // One script enumeration. IsSet chooses AddEnumSet, which declares a set type, over AddEnum.
  // Names holds the member names as one comma-separated string.
  struct TEnumeration {
    const char16_t* Type;
    bool IsSet;
    const char16_t* Names;
  };
  const TEnumeration enumerations[] = {
      {u"TfrxStretchMode", false, u"smDontStretch, smActualHeight, smMaxHeight"},
      {u"TfrxShiftMode", false, u"smDontShift, smAlways, smWhenOverlapped"},
      {u"TfrxDuplexMode", false, u"dmNone, dmVertical, dmHorizontal, dmSimplex"},
      {u"TfrxAlign", false, u"baNone, baLeft, baRight, baCenter, baWidth, baBottom, baClient"},
      {u"TfrxFrameStyle", false, u"fsSolid, fsDash, fsDot, fsDashDot, fsDashDotDot, fsDouble"},
      {u"TfrxFrameTypes", true, u"ftLeft, ftRight, ftTop, ftBottom"},
      {u"TfrxHAlign", false, u"haLeft, haRight, haCenter, haBlock"},
      {u"TfrxVAlign", false, u"vaTop, vaBottom, vaCenter"},
      {u"TfrxRestrictions", true, u"rfDontModify, rfDontSize, rfDontMove, rfDontDelete"},
      {u"TfrxShapeKind", false,
       u"skRectangle, skRoundRectangle, skEllipse, skTriangle, skDiamond, skDiagonal1, skDiagonal2"},
      {u"TfrxPreviewButtons", true,
       u"pbPrint, pbLoad, pbSave, pbExport, pbZoom, pbFind, pbTree, pbPageSetup, pbRefresh, "
       u"pbTools, pbEdit, pbNavigator, pbExportQuick"},
      {u"TfrxZoomMode", false, u"zmDefault, zmWholePage, zmPageWidth, zmManyPages"},
      {u"TfrxPrintPages", false, u"ppAll, ppOdd, ppEven"},
      {u"TfrxDMPFontStyles", true,
       u"fsxBold, fsxItalic, fsxUnderline, fsxSuperScript, fsxSubScript, fsxCondensed, fsxWide, "
       u"fsx12cpi, fsx15cpi"},
      {u"TfrxRangeBegin", false, u"rbFirst, rbCurrent"},
      {u"TfrxRangeEnd", false, u"reLast, reCurrent, reCount"},
      {u"TfrxFieldType", false, u"fftNumeric, fftString, fftBoolean"},
      {u"TfrxFormatKind", false, u"fkText, fkNumeric, fkDateTime, fkBoolean"},
      {u"TfrxFillType", false, u"ftBrush, ftGradient, ftGlass"},
      {u"TfrxPrintMode", false, u"pmDefault, pmSplit, pmJoin, pmScale"},
      {u"TfrxVisibilityTypes", true, u"vsPreview, vsExport, vsPrint"},
  };
  for (const TEnumeration& e : enumerations) {
    if (e.IsSet)
      script->AddEnumSet(e.Type, e.Names);
    else
      script->AddEnum(e.Type, e.Names);
  }

  // Only class objects and ancestor names live here. Their members are attached in the loop that
  // runs after the TWideStrings block.
  const TDeclaredClass classes[] = {
      {TfrxHyperlink::StaticClass(), u"TPersistent"},
      {TfrxCustomFill::StaticClass(), u"TPersistent"},
      {TfrxBrushFill::StaticClass(), u"TfrxCustomFill"},
      {TfrxGradientFill::StaticClass(), u"TfrxCustomFill"},
      {TfrxGlassFill::StaticClass(), u"TfrxCustomFill"},
      {TfrxFillGaps::StaticClass(), u"TPersistent"},
      {TfrxDataSet::StaticClass(), u"TComponent"},
      {TfrxUserDataSet::StaticClass(), u"TfrxDataSet"},
      {TfrxCustomDBDataSet::StaticClass(), u"TfrxDataSet"},
      {TfrxComponent::StaticClass(), u"TComponent"},
      {TfrxReportComponent::StaticClass(), u"TfrxComponent"},
      {TfrxDialogComponent::StaticClass(), u"TfrxReportComponent"},
      {TfrxFrameLine::StaticClass(), u"TPersistent"},
      {TfrxFrame::StaticClass(), u"TPersistent"},
      {TfrxView::StaticClass(), u"TfrxReportComponent"},
      {TfrxShapeView::StaticClass(), u"TfrxView"},
      {TfrxStretcheable::StaticClass(), u"TfrxView"},
      {TfrxHighlight::StaticClass(), u"TPersistent"},
      {TfrxFormat::StaticClass(), u"TPersistent"},
      {TfrxCustomMemoView::StaticClass(), u"TfrxStretcheable"},
      {TfrxMemoView::StaticClass(), u"TfrxCustomMemoView"},
      {TfrxSysMemoView::StaticClass(), u"TfrxCustomMemoView"},
      {TfrxDMPMemoView::StaticClass(), u"TfrxCustomMemoView"},
      {TfrxCustomLineView::StaticClass(), u"TfrxStretcheable"},
      {TfrxLineView::StaticClass(), u"TfrxCustomLineView"},
      {TfrxDMPLineView::StaticClass(), u"TfrxCustomLineView"},
      {TfrxDMPCommand::StaticClass(), u"TfrxView"},
      {TfrxPictureView::StaticClass(), u"TfrxView"},
      {TfrxSubreport::StaticClass(), u"TfrxView"},
      {TfrxBand::StaticClass(), u"TfrxReportComponent"},
      {TfrxDataBand::StaticClass(), u"TfrxBand"},
      {TfrxHeader::StaticClass(), u"TfrxBand"},
      {TfrxFooter::StaticClass(), u"TfrxBand"},
      {TfrxMasterData::StaticClass(), u"TfrxDataBand"},
      {TfrxDetailData::StaticClass(), u"TfrxDataBand"},
      {TfrxSubdetailData::StaticClass(), u"TfrxDataBand"},
      {TfrxDataBand4::StaticClass(), u"TfrxDataBand"},
      {TfrxDataBand5::StaticClass(), u"TfrxDataBand"},
      {TfrxDataBand6::StaticClass(), u"TfrxDataBand"},
      {TfrxPageHeader::StaticClass(), u"TfrxBand"},
      {TfrxPageFooter::StaticClass(), u"TfrxBand"},
      {TfrxColumnHeader::StaticClass(), u"TfrxBand"},
      {TfrxColumnFooter::StaticClass(), u"TfrxBand"},
      {TfrxGroupHeader::StaticClass(), u"TfrxBand"},
      {TfrxGroupFooter::StaticClass(), u"TfrxBand"},
      {TfrxReportTitle::StaticClass(), u"TfrxBand"},
      {TfrxReportSummary::StaticClass(), u"TfrxBand"},
      {TfrxChild::StaticClass(), u"TfrxBand"},
      {TfrxOverlay::StaticClass(), u"TfrxBand"},
      {TfrxPage::StaticClass(), u"TfrxComponent"},
      {TfrxReportPage::StaticClass(), u"TfrxPage"},
      {TfrxDMPPage::StaticClass(), u"TfrxReportPage"},
      {TfrxDataPage::StaticClass(), u"TfrxPage"},
      {TfrxEngineOptions::StaticClass(), u"TPersistent"},
      {TfrxPrintOptions::StaticClass(), u"TPersistent"},
      {TfrxPreviewOptions::StaticClass(), u"TPersistent"},
      {TfrxReportOptions::StaticClass(), u"TPersistent"},
      {TfrxVariable::StaticClass(), u"TCollectionItem"},
      {TfrxVariables::StaticClass(), u"TCollection"},
      {TfrxStyleItem::StaticClass(), u"TCollectionItem"},
      {TfrxStyles::StaticClass(), u"TCollection"},
      {TfrxArray::StaticClass(), u"TCollection"},
      {TfrxReport::StaticClass(), u"TfrxComponent"},
      {TfrxCustomEngine::StaticClass(), u"TPersistent"},
      {TfrxEngine::StaticClass(), u"TfrxCustomEngine"},
      {TfrxCustomOutline::StaticClass(), u"TPersistent"},
      {TfrxOutline::StaticClass(), u"TfrxCustomOutline"},
  };
  // The memo's lines, under the name scripts have always used for them.
  if (script->FindClass(u"TPersistent") != nullptr) {
    // TfrxWideStrings is declared under the script name TWideStrings, which the memo's Lines
    // property refers to. If AddClass returns nullptr, nothing is attached.
    if (TfsClassVariable* c =
            script->AddClass(TfrxWideStrings::StaticClass(), u"TPersistent", u"TWideStrings")) {
      // The constructor reaches CallMethod's constructor branch, which returns a new
      // TfrxWideStrings.
      c->AddConstructor(u"constructor Create", call);
      for (const char16_t* syntax :
           {u"function Add(const S: string): Integer",
            u"function AddObject(const S: string; AObject: TObject): Integer", u"procedure Clear",
            u"procedure Delete(Index: Integer)", u"function IndexOf(const S: string): Integer",
            u"procedure Insert(Index: Integer; const S: string)",
            u"procedure LoadFromFile(const FileName: string)",
            u"procedure LoadFromStream(Stream: TStream)",
            u"procedure SaveToFile(const FileName: string)",
            u"procedure SaveToStream(Stream: TStream)"})
        c->AddMethod(syntax, call);
      c->AddProperty(u"Count", u"Integer", get);
      // Objects and Strings are indexed by position and served by the OBJECTS.* and STRINGS.*
      // handlers. Strings is the default property, so list[i] means list.Strings[i].
      c->AddIndexProperty(u"Objects", u"Integer", u"TObject", call);
      c->AddDefaultProperty(u"Strings", u"Integer", u"string", call);
      // Count and Text are read from Getters(), and only Text has a setter entry in Setters().
      c->AddProperty(u"Text", u"string", get, set);
    }
  }
  // Every class is declared with its ancestor. Members are attached only when k equals the class
  // that owns them, so most classes pass through this chain of tests with nothing added.
  for (const TDeclaredClass& declared : classes) {
    TfsClassVariable* c = script->AddClass(declared.Class, declared.Ancestor);
    if (c == nullptr) continue;  // declared already
    const TClass k = declared.Class;
    if (k == TfrxDataSet::StaticClass()) {
      for (const char16_t* syntax :
           {u"procedure Open", u"procedure Close", u"procedure First", u"procedure Next",
            u"procedure Prior", u"function Eof: Boolean", u"function FieldsCount: Integer",
            u"function HasField(const fName: String): Boolean",
            u"function IsBlobField(const fName: String): Boolean",
            u"function RecordCount: Integer", u"procedure GetFieldList(List: TStrings)"})
        c->AddMethod(syntax, call);
      c->AddProperty(u"RecNo", u"Integer", get);
      c->AddIndexProperty(u"DisplayText", u"String", u"String", call, true);
      c->AddIndexProperty(u"DisplayWidth", u"String", u"Integer", call, true);
      c->AddIndexProperty(u"FieldType", u"String", u"TfrxFieldType", call, true);
      c->AddIndexProperty(u"Value", u"String", u"Variant", call, true);
    } else if (k == TfrxComponent::StaticClass()) {
      for (const char16_t* syntax :
           {u"procedure Clear", u"function FindObject(s: String): TfrxComponent",
            u"procedure LoadFromStream(Stream: TStream)",
            u"procedure SaveToStream(Stream: TStream; SaveChildren: Boolean = True)",
            u"procedure SetBounds(ALeft, ATop, AWidth, AHeight: Extended)"})
        c->AddMethod(syntax, call);
      // Objects and AllObjects are declared with a getter only. GetProp answers them in its own
      // branch, because they need a TList built from the component's children.
      c->AddProperty(u"Objects", u"TList", get);
      c->AddProperty(u"AllObjects", u"TList", get);
      c->AddProperty(u"Parent", u"TfrxComponent", get, set);
      c->AddProperty(u"Page", u"TfrxPage", get);
      c->AddProperty(u"AbsLeft", u"Extended", get);
      c->AddProperty(u"AbsTop", u"Extended", get);
    } else if (k == TfrxView::StaticClass()) {
      c->AddProperty(u"TagStr", u"String", get, set);
    } else if (k == TfrxStretcheable::StaticClass()) {
      c->AddMethod(u"function CalcHeight: Extended", call);
    } else if (k == TfrxCustomMemoView::StaticClass()) {
      c->AddMethod(u"function CalcWidth: Extended", call);
      c->AddProperty(u"Text", u"String", get, set);
      c->AddProperty(u"AnsiText", u"String", get, set);
      // Typed TWideStrings, the script name given to TfrxWideStrings above. Its setter copies with
      // Assign rather than swapping the memo's list.
      c->AddProperty(u"Lines", u"TWideStrings", get, set);
      c->AddProperty(u"Value", u"Variant", get);
    } else if (k == TfrxBand::StaticClass()) {
      c->AddProperty(u"Overflow", u"Boolean", get);
    } else if (k == TfrxEngineOptions::StaticClass()) {
      c->AddProperty(u"DestroyForms", u"Boolean", get, set);
    } else if (k == TfrxVariables::StaticClass()) {
      // TfrxVariables and TfrxArray each get a parameterless constructor and a default Variables
      // property. The key is a String for TfrxVariables and a Variant for TfrxArray.
      c->AddConstructor(u"constructor Create", call);
      c->AddDefaultProperty(u"Variables", u"String", u"Variant", call);
    } else if (k == TfrxStyles::StaticClass()) {
      // CallMethod's constructor branch reads the report argument with OptionalArgAs.
      c->AddConstructor(u"constructor Create(AReport: TfrxReport)", call);
      for (const char16_t* syntax :
           {u"function Add: TfrxStyleItem", u"function Find(const Name: String): TfrxStyleItem",
            u"procedure Apply", u"procedure GetList(List: TStrings)",
            u"procedure LoadFromFile(const FileName: String)",
            u"procedure LoadFromStream(Stream: TStream)",
            u"procedure SaveToFile(const FileName: String)",
            u"procedure SaveToStream(Stream: TStream)"})
        c->AddMethod(syntax, call);
      c->AddDefaultProperty(u"Items", u"Integer", u"TfrxStyleItem", call, true);
    } else if (k == TfrxArray::StaticClass()) {
      c->AddConstructor(u"constructor Create", call);
      c->AddDefaultProperty(u"Variables", u"Variant", u"Variant", call);
    } else if (k == TfrxReport::StaticClass()) {
      for (const char16_t* syntax :
           {u"function Calc(const Expr: String): Variant",
            u"function GetDataset(const Alias: String): TfrxDataset",
            u"function LoadFromFile(const FileName: String): Boolean",
            u"procedure SaveToFile(const FileName: String)"})
        c->AddMethod(syntax, call);
      // Writes to Terminated go through SetTerminated rather than a plain field assignment.
      c->AddProperty(u"Terminated", u"Boolean", get, set);
      c->AddProperty(u"Variables", u"TfrxVariables", get);
      c->AddProperty(u"Styles", u"TfrxStyles", get);
    } else if (k == TfrxCustomEngine::StaticClass()) {
      for (const char16_t* syntax :
           {u"procedure NewPage", u"procedure NewColumn", u"procedure ShowBand(Band: TfrxBand)",
            u"procedure StopReport", u"function FreeSpace: Extended",
            u"procedure AddAnchor(const Text: String)",
            u"function GetAnchorPage(const Text: String): Integer"})
        c->AddMethod(syntax, call);
    } else if (k == TfrxCustomOutline::StaticClass()) {
      for (const char16_t* syntax :
           {u"procedure AddItem(const Text: String)", u"procedure LevelRoot", u"procedure LevelUp"})
        c->AddMethod(syntax, call);
    }
  }
  // Window classes are added after the report classes and receive the same three events.
  // CallMethod, GetProp and SetProp ask the window handlers first, so any class those handlers
  // accept is answered there before the tables here are searched.
  AddWindowClasses(script, call, get, set);

  // Exposes to scripts, under that name, the address of the object GlobalVariables() returns.
  script->AddObject(u"frxGlobalVariables", &GlobalVariables());
  // Each global function pairs its script declaration with the category string handed to
  // AddMethod.
  const std::pair<const char16_t*, const char16_t*> functions[] = {
      {u"function DayOf(Date: TDateTime): Integer", u"ctDate"},
      {u"function MonthOf(Date: TDateTime): Integer", u"ctDate"},
      {u"function YearOf(Date: TDateTime): Integer", u"ctDate"},
      {u"function IIF(Expr: Boolean; TrueValue, FalseValue: Variant): Variant", u"ctOther"},
      {u"function SUM(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant", u"ctAggregate"},
      {u"function AVG(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant", u"ctAggregate"},
      {u"function MIN(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant", u"ctAggregate"},
      {u"function MAX(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant", u"ctAggregate"},
      {u"function COUNT(Band: Variant = 0; Flags: Integer = 0): Variant", u"ctAggregate"},
  };
  // These functions belong to no class, so their calls reach CallMethod with a null classType.
  for (const auto& [syntax, category] : functions) script->AddMethod(syntax, call, category);
}

// The defaulted destructor releases the lists held in FLists, and with them every TList handed to
// scripts through Objects or AllObjects.
TFunctions::~TFunctions() = default;

Variant TFunctions::CallMethod(TObject* instance, TClass classType, const String& methodName,
                               TfsMethodHelper* caller) {
  // Constructors have no instance yet, so they are recognised by the helper's type before anything
  // else. Each known class gets a new object returned as an object Variant; any other class gets
  // 0.
  if (caller->Typ() == fvtConstructor) {
    // A list of its own, whatever class the script named.
    if (classType == TfrxWideStrings::StaticClass()) return VarFromObject(new TfrxWideStrings());
    if (classType == TfrxStyles::StaticClass())
      return VarFromObject(new TfrxStyles(OptionalArgAs<TfrxReport>(caller, 0)));
    if (classType == TfrxVariables::StaticClass()) return VarFromObject(new TfrxVariables());
    if (classType == TfrxArray::StaticClass()) return VarFromObject(new TfrxArray());
    return 0;
  }
  // A null classType marks a global function. Only the three date functions are answered here,
  // each turning parameter 0 into an integer; every other global name yields 0 from this method.
  if (classType == nullptr) {
    if (methodName == u"DAYOF") return DatePart(caller, u"d");
    if (methodName == u"MONTHOF") return DatePart(caller, u"m");
    if (methodName == u"YEAROF") return DatePart(caller, u"yyyy");
    return 0;
  }
  Variant result;
  // CallWindowMember reports through its return value whether it handled the call, and leaves the
  // value in result.
  if (CallWindowMember(instance, classType, methodName, caller, result)) return result;
  // Otherwise the handler is found by class and upper-case name in Methods().
  return CallFrom(Methods(), instance, classType, methodName, caller);
}

Variant TFunctions::GetProp(TObject* instance, TClass classType, const String& propName) {
  // Objects and AllObjects are rebuilt from the component's current children on every read, so a
  // script sees changes made since its last read.
  if (classType == TfrxComponent::StaticClass() &&
      (propName == u"OBJECTS" || propName == u"ALLOBJECTS")) {
    TfrxComponent& component = As<TfrxComponent>(instance);
    // operator[] creates an empty slot the first time an instance is seen. The TList is then made
    // once per instance and reused on later reads.
    std::unique_ptr<TList>& list = FLists[instance];
    if (list == nullptr) list = std::make_unique<TList>();
    // Clearing and refilling happens on each read, and both properties share one list per
    // instance. Reading AllObjects therefore also changes the contents of a list obtained earlier
    // from Objects on the same component.
    list->Clear();
    for (TfrxComponent* c : propName == u"OBJECTS" ? component.Objects() : component.AllObjects())
      list->Add(c);
    return VarFromObject(list.get());
  }
  Variant result;
  // Window getters are tried before Getters(), the same order CallMethod uses for methods.
  if (GetWindowProp(instance, classType, propName, result)) return result;
  return GetFrom(Getters(), instance, classType, propName);
}

void TFunctions::SetProp(TObject* instance, TClass classType, const String& propName,
                         const Variant& value) {
  // A window setter that reports handling the write ends the call; otherwise the write goes to
  // Setters().
  if (SetWindowProp(instance, classType, propName, value)) return;
  SetFrom(Setters(), instance, classType, propName, value);
}

}  // namespace frxClassRTTI
