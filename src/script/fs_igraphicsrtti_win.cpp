// The graphics binding module: declarations and the handlers that carry them out.
#include "script/fs_igraphicsrtti.h"

#include "base/colors.h"
#include "script/fs_bindings.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/metafile.h"
#include "ui/picture.h"

namespace fs_igraphicsrtti {

namespace {

using namespace fs_bindings;

// Result that every procedure entry returns, so the engine receives 0 from any bound graphics
// procedure.
Variant Done() { return 0; }

// Fonts, pens, brushes and canvases run their own constructors; TGraphic's builds the graphic
// class the script named (a bitmap, a metafile).
Variant Construct(TClass classType, TfsMethodHelper* c) {
  // The metafile canvas reads two arguments: the metafile, and a device context that the script
  // passes as an integer. That integer is widened through Int64 and INT_PTR before becoming an
  // HDC.
  if (classType == TMetafileCanvas::StaticClass())
    return VarFromObject(new TMetafileCanvas(
        &ArgAs<TMetafile>(c, 0), reinterpret_cast<HDC>(static_cast<INT_PTR>(Int64Arg(c, 1)))));
  // Any other class reaches this path, and no constructor arguments are read for it.
  return VarFromObject(classType->CreateInstance());
}

const std::vector<TClassMembers<TCallMember>>& Methods() {
  static const std::vector<TClassMembers<TCallMember>> table = {
      {TCanvas::StaticClass(),
       {{u"DRAW",
         [](TObject* o, TfsMethodHelper* c) {
           // The graphic, argument 2, is read with OptionalArgAs rather than ArgAs.
           As<TCanvas>(o).Draw(IntArg(c, 0), IntArg(c, 1), OptionalArgAs<TGraphic>(c, 2));
           return Done();
         }},
        {u"ELLIPSE",
         [](TObject* o, TfsMethodHelper* c) {
           As<TCanvas>(o).Ellipse(IntArg(c, 0), IntArg(c, 1), IntArg(c, 2), IntArg(c, 3));
           return Done();
         }},
        {u"LINETO",
         [](TObject* o, TfsMethodHelper* c) {
           As<TCanvas>(o).LineTo(IntArg(c, 0), IntArg(c, 1));
           return Done();
         }},
        {u"MOVETO",
         [](TObject* o, TfsMethodHelper* c) {
           As<TCanvas>(o).MoveTo(IntArg(c, 0), IntArg(c, 1));
           return Done();
         }},
        {u"RECTANGLE",
         [](TObject* o, TfsMethodHelper* c) {
           As<TCanvas>(o).Rectangle(IntArg(c, 0), IntArg(c, 1), IntArg(c, 2), IntArg(c, 3));
           return Done();
         }},
        {u"ROUNDRECT",
         [](TObject* o, TfsMethodHelper* c) {
           // Arguments 4 and 5 are X3 and Y3 from the declaration.
           As<TCanvas>(o).RoundRect(IntArg(c, 0), IntArg(c, 1), IntArg(c, 2), IntArg(c, 3),
                                    IntArg(c, 4), IntArg(c, 5));
           return Done();
         }},
        // The rectangle as written: a mirrored one (X2 < X1) mirrors the picture.
        {u"STRETCHDRAW",
         [](TObject* o, TfsMethodHelper* c) {
           // The TRect is built from arguments 0 to 3 as X1, Y1, X2, Y2, and the graphic is
           // argument 4.
           As<TCanvas>(o).StretchDraw(TRect{IntArg(c, 0), IntArg(c, 1), IntArg(c, 2), IntArg(c, 3)},
                                      OptionalArgAs<TGraphic>(c, 4));
           return Done();
         }},
        {u"TEXTHEIGHT",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           return As<TCanvas>(o).TextHeight(TextArg(c, 0));
         }},
        {u"TEXTOUT",
         [](TObject* o, TfsMethodHelper* c) {
           As<TCanvas>(o).TextOut(IntArg(c, 0), IntArg(c, 1), TextArg(c, 2));
           return Done();
         }},
        {u"TEXTWIDTH",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           return As<TCanvas>(o).TextWidth(TextArg(c, 0));
         }},
        {u"PIXELS.GET",
         [](TObject* o, TfsMethodHelper* c) -> Variant {
           // The TColor is returned as int. The X and Y indexes come first, as declared for
           // Pixels.
           return static_cast<int>(As<TCanvas>(o).Pixels(IntArg(c, 0), IntArg(c, 1)));
         }},
        {u"PIXELS.SET",
         [](TObject* o, TfsMethodHelper* c) {
           // The colour is read as Int64 and cast straight to TColor, so values above the int
           // range are not cut at int first.
           As<TCanvas>(o).SetPixels(IntArg(c, 0), IntArg(c, 1),
                                    static_cast<TColor>(Int64Arg(c, 2)));
           return Done();
         }}}},
      {TGraphic::StaticClass(),
       {{u"LOADFROMFILE",
         [](TObject* o, TfsMethodHelper* c) {
           As<TGraphic>(o).LoadFromFile(TextArg(c, 0));
           return Done();
         }},
        {u"SAVETOFILE",
         [](TObject* o, TfsMethodHelper* c) {
           As<TGraphic>(o).SaveToFile(TextArg(c, 0));
           return Done();
         }}}},
      {TPicture::StaticClass(),
       {{u"LOADFROMFILE",
         [](TObject* o, TfsMethodHelper* c) {
           // TPicture is registered under TPersistent rather than TGraphic, so it needs its own
           // file entries here.
           As<TPicture>(o).LoadFromFile(TextArg(c, 0));
           return Done();
         }},
        {u"SAVETOFILE",
         [](TObject* o, TfsMethodHelper* c) {
           As<TPicture>(o).SaveToFile(TextArg(c, 0));
           return Done();
         }}}},
  };
  return table;
}

// The Width and Height getters are listed for TGraphic and for TPicture separately, since TPicture
// is not a TGraphic in these declarations.
const std::vector<TClassMembers<TGetMember>>& Getters() {
  static const std::vector<TClassMembers<TGetMember>> table = {
      {TGraphic::StaticClass(),
       {{u"HEIGHT", [](TObject* o) -> Variant { return As<TGraphic>(o).Height(); }},
        {u"WIDTH", [](TObject* o) -> Variant { return As<TGraphic>(o).Width(); }}}},
      {TPicture::StaticClass(),
       {{u"HEIGHT", [](TObject* o) -> Variant { return As<TPicture>(o).Height(); }},
        {u"WIDTH", [](TObject* o) -> Variant { return As<TPicture>(o).Width(); }}}},
      {TBitmap::StaticClass(),
       {{u"CANVAS", [](TObject* o) -> Variant { return VarFromObject(As<TBitmap>(o).Canvas()); }}}},
  };
  return table;
}

// Only TGraphic has setters. TPicture's Height and Width and TBitmap's Canvas are declared with
// get alone.
const std::vector<TClassMembers<TSetMember>>& Setters() {
  static const std::vector<TClassMembers<TSetMember>> table = {
      {TGraphic::StaticClass(),
       {{u"HEIGHT", [](TObject* o, const Variant& v) { As<TGraphic>(o).SetHeight(v.AsInteger()); }},
        {u"WIDTH", [](TObject* o, const Variant& v) { As<TGraphic>(o).SetWidth(v.AsInteger()); }}}},
  };
  return table;
}

}  // namespace

// Each named colour becomes an Integer constant, with its TColor value cast to int.
TFunctions::TFunctions(TfsScript* script) : TfsRTTIModule(script) {
  for (const TColorName& color : ColorNames())
    script->AddConst(color.Name, u"Integer", static_cast<int>(color.Value));
  script->AddEnumSet(u"TFontStyles", u"fsBold, fsItalic, fsUnderline, fsStrikeout");
  script->AddEnum(u"TFontPitch", u"fpDefault, fpVariable, fpFixed");
  script->AddEnum(u"TPenStyle",
                  u"psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame");
  script->AddEnum(u"TPenMode",
                  u"pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, "
                  u"pmMaskPenNot, pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, "
                  u"pmNotMask, pmXor, pmNotXor");
  script->AddEnum(u"TBrushStyle",
                  u"bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, "
                  u"bsCross, bsDiagCross");

  const TfsCallMethodNewEvent call(this, &TFunctions::CallMethod);
  const TfsGetValueEvent get(this, &TFunctions::GetProp);
  const TfsSetValueEvent set(this, &TFunctions::SetProp);

  // Font, pen and brush each get a bare Create, which CallMethod routes to Construct.
  for (TClass tool : {TFont::StaticClass(), TPen::StaticClass(), TBrush::StaticClass()})
    if (auto c = script->AddClass(tool, u"TPersistent")) c->AddConstructor(u"constructor Create", call);
  if (auto c = script->AddClass(TCanvas::StaticClass(), u"TPersistent")) {
    c->AddConstructor(u"constructor Create", call);
    for (const char16_t* syntax : {
             u"procedure Draw(X, Y: Integer; Graphic: TGraphic)",
             u"procedure Ellipse(X1, Y1, X2, Y2: Integer)", u"procedure LineTo(X, Y: Integer)",
             u"procedure MoveTo(X, Y: Integer)", u"procedure Rectangle(X1, Y1, X2, Y2: Integer)",
             u"procedure RoundRect(X1, Y1, X2, Y2, X3, Y3: Integer)",
             u"procedure StretchDraw(X1, Y1, X2, Y2: Integer; Graphic: TGraphic)",
             u"function TextHeight(const Text: string): Integer",
             u"procedure TextOut(X, Y: Integer; const Text: string)",
             u"function TextWidth(const Text: string): Integer"})
      c->AddMethod(syntax, call);
    // Two Integer indexes, X then Y, with a TColor value, served by PIXELS.GET and PIXELS.SET.
    c->AddIndexProperty(u"Pixels", u"Integer, Integer", u"TColor", call);
  }
  // Shared by TGraphic and TPicture, though each class still needs its own entries in Methods.
  const char16_t* fileMethods[] = {u"procedure LoadFromFile(const Filename: string)",
                                   u"procedure SaveToFile(const Filename: string)"};
  if (auto c = script->AddClass(TGraphic::StaticClass(), u"TPersistent")) {
    c->AddConstructor(u"constructor Create", call);
    for (const char16_t* syntax : fileMethods) c->AddMethod(syntax, call);
    c->AddProperty(u"Height", u"Integer", get, set);
    c->AddProperty(u"Width", u"Integer", get, set);
  }
  if (auto c = script->AddClass(TPicture::StaticClass(), u"TPersistent")) {
    for (const char16_t* syntax : fileMethods) c->AddMethod(syntax, call);
    // Read-only for pictures, since no setter is passed.
    c->AddProperty(u"Height", u"Integer", get);
    c->AddProperty(u"Width", u"Integer", get);
  }
  // TMetafile adds nothing itself and inherits Create, the file methods and the size properties
  // from TGraphic.
  script->AddClass(TMetafile::StaticClass(), u"TGraphic");
  // Its own two-parameter constructor, which Construct reads as arguments 0 and 1.
  if (auto c = script->AddClass(TMetafileCanvas::StaticClass(), u"TCanvas"))
    c->AddConstructor(u"constructor Create(AMetafile: TMetafile; ReferenceDevice: Integer)", call);
  // A bitmap's Canvas is read-only and comes from the TBITMAP getter entry.
  if (auto c = script->AddClass(TBitmap::StaticClass(), u"TGraphic"))
    c->AddProperty(u"Canvas", u"TCanvas", get);
}

Variant TFunctions::CallMethod(TObject* instance, TClass classType, const String& methodName,
                               TfsMethodHelper* caller) {
  // Constructors are recognised by the helper's Typ, not by name, so every Create declared in this
  // module goes to Construct.
  if (caller->Typ() == fvtConstructor) return Construct(classType, caller);
  // Non-constructor calls are looked up in the Methods table by class and upper-case name.
  return CallFrom(Methods(), instance, classType, methodName, caller);
}

Variant TFunctions::GetProp(TObject* instance, TClass classType, const String& propName) {
  return GetFrom(Getters(), instance, classType, propName);
}

void TFunctions::SetProp(TObject* instance, TClass classType, const String& propName,
                         const Variant& value) {
  SetFrom(Setters(), instance, classType, propName, value);
}

}  // namespace fs_igraphicsrtti
