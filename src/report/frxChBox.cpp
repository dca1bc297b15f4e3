// The check box view's value, properties and registration.
#include "report/frxChBox.h"

#include "base/colors.h"
#include "report/frxDataSet.h"
#include "report/frxRegistries.h"
#include "report/frxRes.h"

namespace {

// The check box's button in the designer's object bar.
constexpr int kCheckBoxImageIndex = 24;

}  // namespace

TfrxCheckBoxView::TfrxCheckBoxView(TComponent* owner) : TfrxView(owner) {
  constexpr Extended kFiveMillimetres = 5 * 3.77953;
  SetWidth(kFiveMillimetres);
  SetHeight(kFiveMillimetres);
}

String TfrxCheckBoxView::GetDescription() const { return ReportResources().Get(u"obChBox"); }

void TfrxCheckBoxView::GetData() {
  // The view's step expands the tag and the hyperlink, once: their expressions may have side
  // effects.
  inherited::GetData();
  if (IsDataField()) {
    const Variant value = DataSet()->Value(DataField());
    Checked = !VarIsNull(value) && value.AsBoolean();
  } else if (TfrxReport* report = Report(); !Expression.empty() && report != nullptr) {
    Checked = report->Calc(Expression).AsBoolean();
  }
}

void TfrxCheckBoxView::Published(TPublished<TfrxCheckBoxView>& p) {
  using V = TfrxCheckBoxView;
  p.Property(u"BrushStyle", &V::BrushStyle, &V::SetBrushStyle).Stored(false);
  p.Property(u"CheckColor", &V::CheckColor).Type(ColorTypeInfo()).Default(clBlack);
  p.Property(u"Checked", &V::Checked).Default(true);
  p.Property(u"CheckStyle", &V::CheckStyle).Default(csCross);
  p.Property(u"Color", &V::Color, &V::SetColor).Type(ColorTypeInfo()).Stored(false);
  p.Property(u"Cursor", &V::Cursor, &V::SetCursor).Default(0);
  p.Property(u"DataField", &V::DataField, &V::SetDataField);
  // Report XML finds the dataset again by its name.
  p.Property(u"DataSet", &V::DataSet, &V::SetDataSet).Stored(false);
  p.Property(u"DataSetName", &V::DataSetName, &V::SetDataSetName);
  p.Property(u"Expression", &V::Expression);
  p.Property(u"Frame", &V::Frame, &V::SetFrame);
  p.Property(u"TagStr", &V::TagStr, &V::SetTagStr);
  p.Property(u"UncheckStyle", &V::UncheckStyle).Default(usEmpty);
  p.Property(u"URL", &V::URL, &V::SetURL);
}

void RegisterCheckBoxObject() {
  RegisterClass(TfrxCheckBoxView::StaticClass());
  ReportObjects().RegisterObject1(TfrxCheckBoxView::StaticClass(), nullptr, {},
                                  kCheckBoxImageIndex, 0, {}, {});
}

void UnregisterCheckBoxObject() { ReportObjects().Unregister(TfrxCheckBoxView::StaticClass()); }
