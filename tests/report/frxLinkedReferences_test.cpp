// Report objects that link every reference they hold by free notification, so that their report
// need not tell them of each object freed: each still lets go of whatever it refers to.
#include <gtest/gtest.h>

#include <functional>

#include "data/adodb.h"
#include "data/datasource.h"
#include "report/frxBands.h"
#include "report/frxChBox.h"
#include "report/frxDBSet.h"
#include "report/frxDMPClass.h"
#include "report/frxDataSet.h"
#include "report/frxMemoView.h"
#include "report/frxPages.h"
#include "report/frxPictureView.h"
#include "report/frxShapes.h"

namespace {

// An object of the report that a reference of type `referenced` can hold; nullptr when none.
TComponent* LinkedReferenceTarget(TfrxReport& report, TClass referenced) {
  const TClass candidates[] = {TfrxUserDataSet::StaticClass(), TfrxMemoView::StaticClass(),
                               TfrxChild::StaticClass(),       TfrxReportPage::StaticClass(),
                               TADOQuery::StaticClass(),       TDataSource::StaticClass()};
  for (TClass candidate : candidates)
    if (candidate->InheritsFrom(referenced))
      return static_cast<TComponent*>(candidate->CreateInstance(&report));
  return nullptr;
}

// Objects of each class, with a sibling that their report may or may not tell, let go of every
// published reference's object when it is freed, and views and bands of their unpublished ones
// (a view's dataset, a band's fill object) too.
TEST(LinkedReferences, ReportObjectsLetGoOfFreedObjects) {
  std::vector<TClass> classes = {
      TfrxMemoView::StaticClass(),       TfrxSysMemoView::StaticClass(),
      TfrxDMPMemoView::StaticClass(),    TfrxShapeView::StaticClass(),
      TfrxLineView::StaticClass(),       TfrxDMPLineView::StaticClass(),
      TfrxCheckBoxView::StaticClass(),   TfrxPictureView::StaticClass(),
      TfrxDMPCommand::StaticClass(),     TfrxSubreport::StaticClass(),
      TfrxPage::StaticClass(),           TfrxReportPage::StaticClass(),
      TfrxDataPage::StaticClass(),       TfrxDMPPage::StaticClass(),
      TfrxDialogComponent::StaticClass(), TfrxDataSet::StaticClass(),
      TfrxUserDataSet::StaticClass(),    TfrxCustomDBDataSet::StaticClass(),
      TfrxDBDataset::StaticClass(),      TfrxCustomDatabase::StaticClass(),
  };
  for (TClass bandClass : frxBandClasses()) classes.push_back(bandClass);
  for (TClass objectClass : classes) {
    SCOPED_TRACE(StringToUtf8(objectClass->ClassName()));
    TfrxReport report(nullptr);
    auto page = new TfrxReportPage(&report);
    auto object = static_cast<TfrxComponent*>(objectClass->CreateInstance(&report));
    if (object->InheritsFrom(TfrxReportComponent::StaticClass())) object->SetParent(page);
    new TfrxMemoView(&report);  // a sibling, told or not

    if (auto view = ClassCast<TfrxView>(object)) {
      auto dataSet = new TfrxUserDataSet(&report);
      view->SetDataSet(dataSet);
      delete dataSet;
      EXPECT_EQ(view->DataSet(), nullptr);
    }
    // Through the objects' own setters: setting a published reference links it by itself.
    auto freedAfterSetting = [&](TComponent* target, const std::function<void()>& set,
                                 const std::function<TComponent*()>& get) {
      set();
      ASSERT_EQ(get(), target);
      delete target;
      EXPECT_EQ(get(), nullptr);
    };
    if (auto band = ClassCast<TfrxBand>(object)) {
      auto child = new TfrxChild(&report);
      freedAfterSetting(child, [&] { band->SetChild(child); }, [&] { return band->Child(); });
    }
    if (auto dataBand = ClassCast<TfrxDataBand>(object)) {
      auto dataSet = new TfrxUserDataSet(&report);
      freedAfterSetting(dataSet, [&] { dataBand->SetDataSet(dataSet); },
                        [&] { return dataBand->DataSet(); });
    }
    if (auto reportPage = ClassCast<TfrxReportPage>(object)) {
      auto dataSet = new TfrxUserDataSet(&report);
      freedAfterSetting(dataSet, [&] { reportPage->SetDataSet(dataSet); },
                        [&] { return reportPage->DataSet(); });
    }
    if (auto subreport = ClassCast<TfrxSubreport>(object)) {
      auto embedded = new TfrxReportPage(&report);
      freedAfterSetting(embedded, [&] { subreport->SetPage(embedded); },
                        [&] { return subreport->Page(); });
    }
    if (auto dbDataSet = ClassCast<TfrxDBDataset>(object)) {
      auto query = new TADOQuery(&report);
      freedAfterSetting(query, [&] { dbDataSet->SetDataSet(query); },
                        [&] { return dbDataSet->DataSet(); });
      auto source = new TDataSource(&report);
      freedAfterSetting(source, [&] { dbDataSet->SetDataSource(source); },
                        [&] { return dbDataSet->DataSource(); });
    }
    if (auto band = ClassCast<TfrxBand>(object)) {
      band->SetFillType(ftGradient);
      band->CreateFillMemo();
      if (band->FillMemo() != nullptr) {  // a null band has none
        delete band->FillMemo();
        EXPECT_EQ(band->FillMemo(), nullptr);
      }
    }
    for (const TPropInfo* prop : objectClass->Properties()) {
      if (prop->Kind() != tkClass || !prop->IsWritable()) continue;
      TClass referenced = prop->PropType()->ClassType();
      if (!referenced->InheritsFrom(TComponent::StaticClass())) continue;
      SCOPED_TRACE(StringToUtf8(prop->Name()));
      TComponent* target = LinkedReferenceTarget(report, referenced);
      ASSERT_NE(target, nullptr) << "no object to refer to";
      prop->SetObject(object, target);
      ASSERT_EQ(prop->GetObject(object), target);
      delete target;
      EXPECT_EQ(prop->GetObject(object), nullptr);
    }
  }
}

}  // namespace
