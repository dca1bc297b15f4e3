// Property editors: value texts, offered values and inspector rows of each kind of property, and
// their registration.
#include "report/frxPropertyEditors_win.h"

#include <algorithm>
#include <iterator>

#include "base/colors.h"
#include "base/datetime.h"
#include "base/drawingtools.h"
#include "base/strutils.h"
#include "base/win_text.h"
#include "report/frxClass.h"
#include "report/frxRegistries.h"
#include "ui/canvas.h"
#include "ui/controls.h"
#include "ui/shortcuts.h"

namespace {

// Every item-drawing method leaves this pen colour on the canvas.
constexpr TColor kGreyPen = 8421504;

// Position is the value: entry i names modal result i. GetValue and SetValue convert between names
// and 0 to 10 by index.
constexpr const char16_t* kModalResults[] = {u"mrNone",  u"mrOk",      u"mrCancel",  u"mrAbort",
                                             u"mrRetry", u"mrIgnore",  u"mrYes",     u"mrNo",
                                             u"mrAll",   u"mrNoToAll", u"mrYesToAll"};

// Built once as a function-local static, so every call returns the same pointer.
// RegisterReportPropertyEditors registers the modal-result editor against that pointer.
const TTypeInfo* ModalResultTypeInfo() {
  static const TTypeInfo info = TTypeInfo::Integer(u"TModalResult", {});
  return &info;
}

// The name of an integer among a type's identifiers, else its number; and back.
String IdentOrNumber(const std::vector<TIdentMapEntry>& idents, std::int64_t value) {
  // The first identifier with the value wins. A value with no identifier shows as its decimal
  // digits, so 5 shows as "5".
  for (const TIdentMapEntry& entry : idents)
    if (entry.Value == value) return entry.Name;
  return IntToStr(value);
}

// Names match ignoring case. Any other text goes through StrToInt, so a typed number is accepted
// as well.
std::int64_t NumberOfIdent(const std::vector<TIdentMapEntry>& idents, const String& text) {
  for (const TIdentMapEntry& entry : idents)
    if (SameText(entry.Name, text)) return entry.Value;
  return StrToInt(text);
}

// Names are added in the type's order, and the list sorts them only if GetValues turned sorting
// on.
void AddIdents(TStrings& list, const std::vector<TIdentMapEntry>& idents) {
  for (const TIdentMapEntry& entry : idents) list.Add(entry.Name);
}

// A callback for EnumFontFamiliesExW whose LPARAM carries the TStrings to fill. Names starting
// with '@' are skipped. IndexOf drops a family that is enumerated more than once. Returning
// nonzero keeps the enumeration going.
int CALLBACK AddFontName(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM list) {
  auto* names = reinterpret_cast<TStrings*>(list);
  String name = FromWide(font->lfFaceName);
  if (!name.starts_with(u'@') && names->IndexOf(name) < 0) names->Add(name);
  return 1;
}

}  // namespace

// ---- TfrxPropertyEditor

void TfrxPropertyEditor::Add(TPersistent* component, const TPropInfo* prop) {
  // Components and property infos are parallel lists in which entry i of each belongs together.
  // The setters index both lists with the same i.
  FCompList.push_back(component);
  FPropList.push_back(prop);
}

String TfrxPropertyEditor::GetName() const { return PropInfo() ? PropInfo()->Name() : String(); }
TPersistent* TfrxPropertyEditor::Component() const {
  return FCompList.empty() ? nullptr : FCompList.front();
}
TfrxComponent* TfrxPropertyEditor::FrxComponent() const {
  return dynamic_cast<TfrxComponent*>(Component());
}
const TPropInfo* TfrxPropertyEditor::PropInfo() const {
  return FPropList.empty() ? nullptr : FPropList.front();
}

// The getters read only the first component through the first property info. At least one Add must
// come first, and with a multi-selection the shown value is the first component's.
long double TfrxPropertyEditor::GetFloatValue() const { return PropInfo()->GetFloat(Component()); }
std::int64_t TfrxPropertyEditor::GetOrdValue() const { return PropInfo()->GetOrd(Component()); }
String TfrxPropertyEditor::GetStrValue() const { return PropInfo()->GetStr(Component()); }

// Each component is written through its own property info and read-only ones are skipped, so one
// edit sets the whole selection. The ordinal and string setters below work the same way.
void TfrxPropertyEditor::SetFloatValue(long double value) {
  for (size_t i = 0; i < FCompList.size(); ++i)
    if (FPropList[i]->IsWritable()) FPropList[i]->SetFloat(FCompList[i], value);
}

void TfrxPropertyEditor::SetOrdValue(std::int64_t value) {
  for (size_t i = 0; i < FCompList.size(); ++i)
    if (FPropList[i]->IsWritable()) FPropList[i]->SetOrd(FCompList[i], value);
}

void TfrxPropertyEditor::SetStrValue(const String& value) {
  for (size_t i = 0; i < FCompList.size(); ++i)
    if (FPropList[i]->IsWritable()) FPropList[i]->SetStr(FCompList[i], value);
}

// Subclasses call this first and then append, so their lists start empty. Sorting is switched on
// before any value is added when paSortList is set.
void TfrxPropertyEditor::GetValues() {
  FValues.Clear();
  if (GetAttributes().Contains(paSortList)) FValues.SetSorted(true);
}

// Steps to the value after the current one and wraps to the first. With values A, B, C and current
// C, index is 2 and 3 >= 3, so A is chosen. An unknown current value (index -1) also gives A. An
// empty list returns false and nothing is set.
bool TfrxPropertyEditor::Edit() {
  GetValues();
  if (FValues.Count() == 0) return false;
  int index = FValues.IndexOf(GetValue());
  SetValue(FValues[index < 0 || index + 1 >= FValues.Count() ? 0 : index + 1]);
  return true;
}

// Text starts FItemHeight+4 pixels in from the left, leaving room where the colour editor draws
// its swatch.
void TfrxPropertyEditor::OnDrawLBItem(TCanvas& canvas, int index, const TRect& rect) {
  canvas.FillRect(rect);
  canvas.TextOut(rect.Left + FItemHeight + 4, rect.Top + 1, FValues[index]);
  canvas.Pen()->SetColor(kGreyPen);
}

// The current value's text starts FItemHeight-2 pixels in, just past the swatch.
void TfrxPropertyEditor::OnDrawItem(TCanvas& canvas, const TRect& rect) {
  canvas.TextOut(rect.Left + FItemHeight - 2, rect.Top, GetValue());
  canvas.Pen()->SetColor(kGreyPen);
}

// ---- Integers, strings, classes

String TfrxIntegerProperty::GetValue() const { return IntToStr(GetOrdValue()); }
// The parsed number goes to SetOrdValue unchanged, with no range check here.
void TfrxIntegerProperty::SetValue(const String& value) { SetOrdValue(StrToInt(value)); }

// The row is read-only and opens into sub-properties, so its text only names the type.
TfrxPropertyAttributes TfrxClassProperty::GetAttributes() const {
  return {paMultiSelect, paSubProperties, paReadOnly};
}
// A property whose type is named TFont shows "(TFont)".
String TfrxClassProperty::GetValue() const { return u"(" + PropInfo()->PropType()->Name() + u")"; }

TfrxPropertyAttributes TfrxFontProperty::GetAttributes() const {
  return {paDialog, paMultiSelect, paSubProperties, paReadOnly};
}

// ---- Colours

TfrxPropertyAttributes TfrxColorProperty::GetAttributes() const {
  return {paValueList, paMultiSelect, paOwnerDraw};
}
// ColorToString and StringToColor are inverses here, so names offered by GetValues can be parsed
// back by SetValue.
String TfrxColorProperty::GetValue() const {
  return ColorToString(static_cast<TColor>(GetOrdValue()));
}
void TfrxColorProperty::SetValue(const String& value) { SetOrdValue(StringToColor(value)); }

// Offers each name from ColorNames in that order, because paSortList is absent.
void TfrxColorProperty::GetValues() {
  inherited::GetValues();
  for (const TColorName& color : ColorNames()) FValues.Add(color.Name);
}

namespace {

// A square of the colour at the left of an inspector row.
void DrawSwatch(TCanvas& canvas, const TRect& rect, int size, TColor color) {
  // The brush colour is saved and restored so the caller's fill survives. The pen is left black
  // for the border until the caller resets it.
  TColor saved = canvas.Brush()->Color();
  canvas.Brush()->SetColor(color);
  canvas.Pen()->SetColor(clBlack);
  // With a rect of (0,0)-(100,18) and size 18, the square runs from (2,2) to (16,16) and fits in
  // the gap left before the text.
  canvas.Rectangle(rect.Left + 2, rect.Top + 2, rect.Left + 2 + size - 4, rect.Bottom - 2);
  canvas.Brush()->SetColor(saved);
}

}  // namespace

// The text is drawn first and the swatch on top. The swatch colour comes from parsing the list
// entry's own name.
void TfrxColorProperty::OnDrawLBItem(TCanvas& canvas, int index, const TRect& rect) {
  inherited::OnDrawLBItem(canvas, index, rect);
  DrawSwatch(canvas, rect, FItemHeight, StringToColor(FValues[index]));
  canvas.Pen()->SetColor(kGreyPen);
}

void TfrxColorProperty::OnDrawItem(TCanvas& canvas, const TRect& rect) {
  inherited::OnDrawItem(canvas, rect);
  DrawSwatch(canvas, rect, FItemHeight, static_cast<TColor>(GetOrdValue()));
  canvas.Pen()->SetColor(kGreyPen);
}

// ---- Fonts

TfrxPropertyAttributes TfrxFontNameProperty::GetAttributes() const {
  return {paValueList, paSortList, paMultiSelect};
}

// With DEFAULT_CHARSET, families of every charset are enumerated, so a family can repeat;
// AddFontName filters the repeats. The screen DC is released when enumeration is done.
void TfrxFontNameProperty::GetValues() {
  inherited::GetValues();
  HDC dc = GetDC(nullptr);
  LOGFONTW font{};
  font.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExW(dc, &font, AddFontName, reinterpret_cast<LPARAM>(&FValues), 0);
  ReleaseDC(nullptr, dc);
}

TfrxPropertyAttributes TfrxFontCharsetProperty::GetAttributes() const {
  return {paValueList, paSortList, paMultiSelect};
}
// A charset shows as its identifier if the charset type has one, else as a number. SetValue
// accepts either form.
String TfrxFontCharsetProperty::GetValue() const {
  return IdentOrNumber(CharsetTypeInfo()->Idents(), GetOrdValue());
}
void TfrxFontCharsetProperty::SetValue(const String& value) {
  SetOrdValue(NumberOfIdent(CharsetTypeInfo()->Idents(), value));
}
void TfrxFontCharsetProperty::GetValues() {
  inherited::GetValues();
  AddIdents(FValues, CharsetTypeInfo()->Idents());
}

// ---- Modal results, shortcuts, cursors

TfrxPropertyAttributes TfrxModalResultProperty::GetAttributes() const {
  return {paValueList, paMultiSelect};
}

// Values 0 to 10 show by name, and any other value, negative ones included, shows as a number.
String TfrxModalResultProperty::GetValue() const {
  std::int64_t value = GetOrdValue();
  if (value >= 0 && value < static_cast<std::int64_t>(std::size(kModalResults)))
    return kModalResults[value];
  return IntToStr(value);
}

// Empty text gives 0, the same as mrNone. Names match by their position in kModalResults, ignoring
// case, and other text is parsed as a number.
void TfrxModalResultProperty::SetValue(const String& value) {
  if (value.empty()) return SetOrdValue(0);
  for (size_t i = 0; i < std::size(kModalResults); ++i)
    if (SameText(kModalResults[i], value)) return SetOrdValue(static_cast<std::int64_t>(i));
  SetOrdValue(StrToInt(value));
}

// No paSortList is set, so list position equals the value and Edit's cycling steps through results
// in numeric order.
void TfrxModalResultProperty::GetValues() {
  inherited::GetValues();
  for (const char16_t* name : kModalResults) FValues.Add(name);
}

TfrxPropertyAttributes TfrxShortCutProperty::GetAttributes() const {
  return {paValueList, paMultiSelect};
}

// scNone shows as "(None)". SetValue turns that text, or empty text, back into scNone.
String TfrxShortCutProperty::GetValue() const {
  auto shortCut = static_cast<TShortCut>(GetOrdValue());
  return shortCut == scNone ? String(u"(None)") : ShortCutToText(shortCut);
}

void TfrxShortCutProperty::SetValue(const String& value) {
  if (value.empty() || SameText(value, u"(None)")) return SetOrdValue(scNone);
  SetOrdValue(TextToShortCut(value));
}

// Gives 109 entries: "(None)", 26 Ctrl letters, 26 Ctrl+Alt letters, 48 function keys, 3 Ins, 3
// Del and 2 Backspace.
void TfrxShortCutProperty::GetValues() {
  inherited::GetValues();
  FValues.Add(u"(None)");
  auto add = [this](std::uint16_t key, std::uint16_t modifiers) {
    FValues.Add(ShortCutToText(ShortCut(key, modifiers)));
  };
  for (char16_t key = u'A'; key <= u'Z'; ++key) add(key, scCtrl);
  for (char16_t key = u'A'; key <= u'Z'; ++key) add(key, scCtrl | scAlt);
  // Four modifier sets times twelve function keys gives 48 entries.
  for (std::uint16_t modifiers :
       {std::uint16_t{0}, scCtrl, scShift, std::uint16_t(scShift | scCtrl)})
    for (std::uint16_t key = 0x70; key <= 0x7B; ++key) add(key, modifiers);  // F1 .. F12
  for (std::uint16_t modifiers : {std::uint16_t{0}, scShift, scCtrl}) add(0x2D, modifiers);  // Ins
  for (std::uint16_t modifiers : {std::uint16_t{0}, scShift, scCtrl}) add(0x2E, modifiers);  // Del
  add(0x08, scAlt);                                                                          // BkSp
  add(0x08, scShift | scAlt);
}

TfrxPropertyAttributes TfrxCursorProperty::GetAttributes() const {
  return {paValueList, paSortList, paMultiSelect};
}
// Cursors use the same identifier-or-number mapping as charsets. Their list is sorted, so list
// order is not value order.
String TfrxCursorProperty::GetValue() const {
  return IdentOrNumber(TypeInfoOf<TCursor>()->Idents(), GetOrdValue());
}
void TfrxCursorProperty::SetValue(const String& value) {
  SetOrdValue(NumberOfIdent(TypeInfoOf<TCursor>()->Idents(), value));
}
void TfrxCursorProperty::GetValues() {
  inherited::GetValues();
  AddIdents(FValues, TypeInfoOf<TCursor>()->Idents());
}

// ---- Dates and times

String TfrxDateTimeProperty::GetValue() const {
  // A value of exactly 0 shows as empty text and empty text stores 0, so both directions agree.
  // The date and time editors below follow the same rule.
  long double value = GetFloatValue();
  return value == 0 ? String() : DateTimeToStr(static_cast<TDateTime>(value));
}
void TfrxDateTimeProperty::SetValue(const String& value) {
  SetFloatValue(value.empty() ? 0 : StrToDateTime(value));
}

String TfrxDateProperty::GetValue() const {
  long double value = GetFloatValue();
  return value == 0 ? String() : DateToStr(static_cast<TDateTime>(value));
}
void TfrxDateProperty::SetValue(const String& value) {
  SetFloatValue(value.empty() ? 0 : StrToDate(value));
}

String TfrxTimeProperty::GetValue() const {
  long double value = GetFloatValue();
  return value == 0 ? String() : TimeToStr(static_cast<TDateTime>(value));
}
void TfrxTimeProperty::SetValue(const String& value) {
  SetFloatValue(value.empty() ? 0 : StrToTime(value));
}

// The date and time types get separate type info objects, so each can be registered with its own
// editor although both are doubles.
const TTypeInfo* DateTypeInfo() {
  static const TTypeInfo info = TTypeInfo::Float(u"TDate", ftDouble);
  return &info;
}

const TTypeInfo* TimeTypeInfo() {
  static const TTypeInfo info = TTypeInfo::Float(u"TTime", ftDouble);
  return &info;
}

// ---- Registration

namespace {

// RegisterReportPropertyEditors uses these by index, so their order must match its calls.
// UnregisterReportPropertyEditors walks the whole array.
const TClass kEditors[] = {
    TfrxNameProperty::StaticClass(),        TfrxColorProperty::StaticClass(),
    TfrxFontProperty::StaticClass(),        TfrxFontNameProperty::StaticClass(),
    TfrxFontCharsetProperty::StaticClass(), TfrxModalResultProperty::StaticClass(),
    TfrxShortCutProperty::StaticClass(),    TfrxCursorProperty::StaticClass(),
    TfrxDateTimeProperty::StaticClass(),    TfrxDateProperty::StaticClass(),
    TfrxTimeProperty::StaticClass()};

}  // namespace

// Each entry gives a property type, an optional owning class, an optional property name and the
// editor class.
void RegisterReportPropertyEditors() {
  TfrxPropertyEditorCollection& editors = PropertyEditors();
  // Component names are published as strings.
  editors.Register(TypeInfoOf<String>(), nullptr, u"Name", kEditors[0]);
  editors.Register(ColorTypeInfo(), nullptr, {}, kEditors[1]);
  editors.Register(TypeInfoOf<TFont*>(), nullptr, {}, kEditors[2]);
  // This entry applies only to String properties named Name on TFont, apart from the general Name
  // entry above.
  editors.Register(TypeInfoOf<String>(), TFont::StaticClass(), u"Name", kEditors[3]);
  editors.Register(CharsetTypeInfo(), TFont::StaticClass(), u"Charset", kEditors[4]);
  editors.Register(ModalResultTypeInfo(), nullptr, {}, kEditors[5]);
  editors.Register(TypeInfoOf<TShortCut>(), nullptr, {}, kEditors[6]);
  editors.Register(TypeInfoOf<TCursor>(), nullptr, {}, kEditors[7]);
  editors.Register(DateTimeTypeInfo(), nullptr, {}, kEditors[8]);
  editors.Register(DateTypeInfo(), nullptr, {}, kEditors[9]);
  editors.Register(TimeTypeInfo(), nullptr, {}, kEditors[10]);
}

// Unregisters by editor class, covering the same eleven classes that were registered.
void UnregisterReportPropertyEditors() {
  for (TClass editor : kEditors) PropertyEditors().UnRegister(editor);
}
