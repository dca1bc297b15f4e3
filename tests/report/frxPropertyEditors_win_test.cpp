/*
 * Exercises the property editors against one object that has a property of each edited kind. The
 * global registry picks an editor by type, owner class and property name. Each editor turns text
 * into the property value and back, and some also list the values they offer. TEditing ties one
 * editor to one named property before a test calls SetValue, GetValue, GetValues or Edit.
 */
#include "report/frxPropertyEditors_win.h"

#include <gtest/gtest.h>

#include "base/colors.h"
#include "base/drawingtools.h"
#include "base/formatsettings.h"
#include "report/frxClass.h"
#include "report/frxDataSet.h"
#include "report/frxRegistries.h"
#include "ui/controls.h"
#include "ui/shortcuts.h"

namespace {

// An object with a property of each kind the editors below work on.
class TEditedObject : public TPersistent {
  VELMORA_CLASS(TEditedObject, TPersistent)

 public:
  int ModalResult = 0;
  TShortCut ShortCut = scNone;
  TColor Color = clBlack;
  TCursor Cursor = crDefault;
  int Charset = 1;
  double Day = 0;

  // The Type calls give Color, Charset and Day their own type info, so editors keyed on those
  // types match these properties.
  static void Published(TPublished<TEditedObject>& p) {
    p.Property(u"ModalResult", &TEditedObject::ModalResult);
    p.Property(u"ShortCut", &TEditedObject::ShortCut);
    p.Property(u"Color", &TEditedObject::Color).Type(ColorTypeInfo());
    p.Property(u"Cursor", &TEditedObject::Cursor);
    p.Property(u"Charset", &TEditedObject::Charset).Type(CharsetTypeInfo());
    p.Property(u"Day", &TEditedObject::Day).Type(DateTypeInfo());
  }
};

// The editor is built with no owner, and Add binds it to the object and to the property found by
// name, so the name must be one published above.
template <class Editor>
struct TEditing {
  TEditedObject Object;
  Editor Edit{nullptr};
  explicit TEditing(const char16_t* property) {
    Edit.Add(&Object, TEditedObject::StaticClass()->FindProperty(property));
  }
};

// GetPropertyEditor returns an index, or a negative number for no editor. The same String type and
// Name property give the font editor on a TFont and the name editor on a report, so the owner's
// class takes part in the choice.
TEST(PropertyEditors, StartUpRegistersTheElevenEditorsByTypeClassAndName) {
  const TfrxPropertyEditorCollection& editors = PropertyEditors();
  auto editorOf = [&](const TTypeInfo* type, const TObject* component, const char16_t* name) {
    int index = editors.GetPropertyEditor(type, component, name);
    return index < 0 ? String(u"none") : editors.Items(index)->EditorClass->ClassName();
  };
  TFont font;
  TfrxReport report(nullptr);
  EXPECT_EQ(editorOf(TypeInfoOf<String>(), &font, u"Name"), u"TfrxFontNameProperty");
  EXPECT_EQ(editorOf(TypeInfoOf<String>(), &report, u"Name"), u"TfrxNameProperty");
  EXPECT_EQ(editorOf(ColorTypeInfo(), &report, u"AnyColour"), u"TfrxColorProperty");
  EXPECT_EQ(editorOf(CharsetTypeInfo(), &font, u"Charset"), u"TfrxFontCharsetProperty");
  EXPECT_EQ(editorOf(TypeInfoOf<TShortCut>(), &report, u"ShortCut"), u"TfrxShortCutProperty");
}

// Names match without regard to case, digits set the number as written and empty text gives 0.
// Reading back gives a name where one exists and digits otherwise, as for 12.
TEST(PropertyEditors, ModalResultsByNameOrNumber) {
  TEditing<TfrxModalResultProperty> e(u"ModalResult");
  const std::pair<const char16_t*, int> cases[] = {
      {u"mryes", 6}, {u"12", 12}, {u"", 0}, {u"mrYesToAll", 10}};
  for (auto [text, value] : cases) {
    e.Edit.SetValue(text);
    EXPECT_EQ(e.Object.ModalResult, value) << StringToUtf8(text);
  }
  e.Object.ModalResult = 2;
  EXPECT_EQ(e.Edit.GetValue(), u"mrCancel");
  e.Object.ModalResult = 12;
  EXPECT_EQ(e.Edit.GetValue(), u"12");
}

// The 109 entries run (None) at 0, then 26 Ctrl letters from 1 and 26 Ctrl+Alt letters from 27.
// Blocks of 12 function keys follow from 53, 65, 77 and 89, then the other keys from 101 to 108.
TEST(PropertyEditors, ShortCutsOfferedInOrderAndEditCycles) {
  TEditing<TfrxShortCutProperty> e(u"ShortCut");
  EXPECT_EQ(e.Edit.GetValue(), u"(None)");
  e.Edit.GetValues();
  ASSERT_EQ(e.Edit.Values().Count(), 109);
  const std::pair<int, const char16_t*> samples[] = {
      {0, u"(None)"},   {1, u"Ctrl+A"},     {27, u"Ctrl+Alt+A"},     {53, u"F1"},
      {65, u"Ctrl+F1"}, {77, u"Shift+F1"},  {89, u"Shift+Ctrl+F1"},  {101, u"Ins"},
      {104, u"Del"},    {107, u"Alt+BkSp"}, {108, u"Shift+Alt+BkSp"}};
  for (auto [index, text] : samples) EXPECT_EQ(e.Edit.Values()[index], text) << index;

  // Edit steps to the next entry of the list and wraps from the last back to (None). Text is
  // parsed without regard to case and shown in its listed spelling.
  EXPECT_TRUE(e.Edit.Edit());
  EXPECT_EQ(e.Object.ShortCut, ShortCut(u'A', scCtrl)) << "the value after (None)";
  e.Edit.SetValue(u"Shift+Alt+BkSp");
  EXPECT_TRUE(e.Edit.Edit());
  EXPECT_EQ(e.Object.ShortCut, scNone) << "from the last to the first";
  e.Edit.SetValue(u"ctrl+b");
  EXPECT_EQ(e.Edit.GetValue(), u"Ctrl+B");
}

// A dollar sign marks hex digits, read here as 0x123456. GetValues offers as many values as there
// are known colour names.
TEST(PropertyEditors, ColoursByNameOrNumber) {
  TEditing<TfrxColorProperty> e(u"Color");
  e.Edit.SetValue(u"clRed");
  EXPECT_EQ(e.Object.Color, clRed);
  EXPECT_EQ(e.Edit.GetValue(), u"clRed");
  e.Edit.SetValue(u"$00123456");
  EXPECT_EQ(e.Object.Color, 0x123456u);
  e.Edit.GetValues();
  EXPECT_EQ(e.Edit.Values().Count(), static_cast<int>(ColorNames().size()));
}

// A number with no name shows as digits, and the cursor list comes back sorted. Charset names show
// in upper case whatever case was typed.
TEST(PropertyEditors, CursorsAndCharsetsByNameElseNumber) {
  TEditing<TfrxCursorProperty> cursor(u"Cursor");
  cursor.Edit.SetValue(u"crHandPoint");
  EXPECT_EQ(cursor.Object.Cursor, crHandPoint);
  EXPECT_EQ(cursor.Edit.GetValue(), u"crHandPoint");
  cursor.Edit.SetValue(u"5");
  EXPECT_EQ(cursor.Edit.GetValue(), u"5");
  cursor.Edit.GetValues();
  EXPECT_TRUE(cursor.Edit.Values().Sorted());

  TEditing<TfrxFontCharsetProperty> charset(u"Charset");
  charset.Edit.SetValue(u"arabic_charset");
  EXPECT_EQ(charset.Object.Charset, 178);
  EXPECT_EQ(charset.Edit.GetValue(), u"ARABIC_CHARSET");
  charset.Edit.SetValue(u"3");
  EXPECT_EQ(charset.Edit.GetValue(), u"3");
}

// US settings are pinned so 1/2/2024 reads month first, as January 2. A zero date shows as empty
// text, and empty text stores zero.
TEST(PropertyEditors, DatesShowEmptyForZero) {
  TFormatSettingsScope pin{UsFormatSettings()};
  TEditing<TfrxDateProperty> e(u"Day");
  EXPECT_EQ(e.Edit.GetValue(), u"");
  e.Edit.SetValue(u"1/2/2024");
  EXPECT_EQ(e.Object.Day, EncodeDate(2024, 1, 2));
  EXPECT_EQ(e.Edit.GetValue(), u"1/2/2024");
  e.Edit.SetValue(u"");
  EXPECT_EQ(e.Object.Day, 0);
}

}  // namespace
