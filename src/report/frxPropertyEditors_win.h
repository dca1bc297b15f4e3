// Property editors of a report designer (Windows only): how a property's value is shown and
// set as text, which values are offered, and how inspector rows are drawn. This system has no
// designer: start-up registers the editors and nothing runs them but their tests.
#pragma once

#include <vector>

#include "base/graphtypes.h"
#include "base/stringlist.h"
#include "base/typinfo.h"

class TCanvas;
class TfrxComponent;

VELMORA_ENUM(TfrxPropertyAttribute, paValueList, paSortList, paDialog, paMultiSelect,
             paSubProperties, paReadOnly, paOwnerDraw);
VELMORA_SET(TfrxPropertyAttributes, TfrxPropertyAttribute);

class TfrxPropertyEditor : public TObject {
  VELMORA_CLASS(TfrxPropertyEditor, TObject)

 public:
  // `designer` may be nullptr; edited components join with Add.
  explicit TfrxPropertyEditor(TObject* designer) : FDesigner(designer) {}

  // One more component whose property `prop` is edited.
  void Add(TPersistent* component, const TPropInfo* prop);

  virtual TfrxPropertyAttributes GetAttributes() const { return {paMultiSelect}; }
  String GetName() const;
  TPersistent* Component() const;
  // The first component when it is a report object, else nullptr.
  TfrxComponent* FrxComponent() const;
  const TPropInfo* PropInfo() const;
  virtual String GetValue() const { return u"(Unknown)"; }
  virtual void SetValue(const String&) {}
  // Fills Values with what the editor offers.
  virtual void GetValues();
  // The inspector's double click: the offered value after the current one (after the last, the
  // first); false when nothing is offered.
  virtual bool Edit();
  TStringList& Values() { return FValues; }

  // Inspector rows: the list row `index` (offered values) and the current value.
  virtual void OnDrawLBItem(TCanvas& canvas, int index, const TRect& rect);
  virtual void OnDrawItem(TCanvas& canvas, const TRect& rect);
  int GetExtraLBSize() const { return FItemHeight + 2; }
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int value) { FItemHeight = value; }

 protected:
  // From the first component; writing goes to every component whose property can be written.
  long double GetFloatValue() const;
  void SetFloatValue(long double value);
  std::int64_t GetOrdValue() const;
  void SetOrdValue(std::int64_t value);
  String GetStrValue() const;
  void SetStrValue(const String& value);

  TObject* FDesigner;
  std::vector<TPersistent*> FCompList;
  std::vector<const TPropInfo*> FPropList;
  int FItemHeight = 0;
  TStringList FValues;
};

class TfrxIntegerProperty : public TfrxPropertyEditor {
  VELMORA_CLASS(TfrxIntegerProperty, TfrxPropertyEditor)

 public:
  using TfrxPropertyEditor::TfrxPropertyEditor;
  String GetValue() const override;
  void SetValue(const String& value) override;
};

class TfrxStringProperty : public TfrxPropertyEditor {
  VELMORA_CLASS(TfrxStringProperty, TfrxPropertyEditor)

 public:
  using TfrxPropertyEditor::TfrxPropertyEditor;
  String GetValue() const override { return GetStrValue(); }
  void SetValue(const String& value) override { SetStrValue(value); }
};

class TfrxClassProperty : public TfrxPropertyEditor {
  VELMORA_CLASS(TfrxClassProperty, TfrxPropertyEditor)

 public:
  using TfrxPropertyEditor::TfrxPropertyEditor;
  TfrxPropertyAttributes GetAttributes() const override;
  String GetValue() const override;
};

class TfrxNameProperty : public TfrxStringProperty {
  VELMORA_CLASS(TfrxNameProperty, TfrxStringProperty)

 public:
  using TfrxStringProperty::TfrxStringProperty;
  TfrxPropertyAttributes GetAttributes() const override { return {}; }
};

class TfrxColorProperty : public TfrxIntegerProperty {
  VELMORA_CLASS(TfrxColorProperty, TfrxIntegerProperty)

 public:
  using TfrxIntegerProperty::TfrxIntegerProperty;
  TfrxPropertyAttributes GetAttributes() const override;
  String GetValue() const override;
  void SetValue(const String& value) override;
  void GetValues() override;
  void OnDrawLBItem(TCanvas& canvas, int index, const TRect& rect) override;
  void OnDrawItem(TCanvas& canvas, const TRect& rect) override;
};

class TfrxFontProperty : public TfrxClassProperty {
  VELMORA_CLASS(TfrxFontProperty, TfrxClassProperty)

 public:
  using TfrxClassProperty::TfrxClassProperty;
  TfrxPropertyAttributes GetAttributes() const override;
};

class TfrxFontNameProperty : public TfrxStringProperty {
  VELMORA_CLASS(TfrxFontNameProperty, TfrxStringProperty)

 public:
  using TfrxStringProperty::TfrxStringProperty;
  TfrxPropertyAttributes GetAttributes() const override;
  void GetValues() override;
};

class TfrxFontCharsetProperty : public TfrxIntegerProperty {
  VELMORA_CLASS(TfrxFontCharsetProperty, TfrxIntegerProperty)

 public:
  using TfrxIntegerProperty::TfrxIntegerProperty;
  TfrxPropertyAttributes GetAttributes() const override;
  String GetValue() const override;
  void SetValue(const String& value) override;
  void GetValues() override;
};

class TfrxModalResultProperty : public TfrxIntegerProperty {
  VELMORA_CLASS(TfrxModalResultProperty, TfrxIntegerProperty)

 public:
  using TfrxIntegerProperty::TfrxIntegerProperty;
  TfrxPropertyAttributes GetAttributes() const override;
  String GetValue() const override;
  void SetValue(const String& value) override;
  void GetValues() override;
};

class TfrxShortCutProperty : public TfrxPropertyEditor {
  VELMORA_CLASS(TfrxShortCutProperty, TfrxPropertyEditor)

 public:
  using TfrxPropertyEditor::TfrxPropertyEditor;
  TfrxPropertyAttributes GetAttributes() const override;
  String GetValue() const override;
  void SetValue(const String& value) override;
  void GetValues() override;
};

class TfrxCursorProperty : public TfrxIntegerProperty {
  VELMORA_CLASS(TfrxCursorProperty, TfrxIntegerProperty)

 public:
  using TfrxIntegerProperty::TfrxIntegerProperty;
  TfrxPropertyAttributes GetAttributes() const override;
  String GetValue() const override;
  void SetValue(const String& value) override;
  void GetValues() override;
};

class TfrxDateTimeProperty : public TfrxPropertyEditor {
  VELMORA_CLASS(TfrxDateTimeProperty, TfrxPropertyEditor)

 public:
  using TfrxPropertyEditor::TfrxPropertyEditor;
  String GetValue() const override;
  void SetValue(const String& value) override;
};

class TfrxDateProperty : public TfrxPropertyEditor {
  VELMORA_CLASS(TfrxDateProperty, TfrxPropertyEditor)

 public:
  using TfrxPropertyEditor::TfrxPropertyEditor;
  String GetValue() const override;
  void SetValue(const String& value) override;
};

class TfrxTimeProperty : public TfrxPropertyEditor {
  VELMORA_CLASS(TfrxTimeProperty, TfrxPropertyEditor)

 public:
  using TfrxPropertyEditor::TfrxPropertyEditor;
  String GetValue() const override;
  void SetValue(const String& value) override;
};

// The date and time types of date-only and time-only properties.
const TTypeInfo* DateTypeInfo();
const TTypeInfo* TimeTypeInfo();

// The eleven editors of the report engine, in their order; and their removal.
void RegisterReportPropertyEditors();
void UnregisterReportPropertyEditors();
