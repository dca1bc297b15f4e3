/*
 * Checks the global registries: report object classes with their categories, export filters that
 * join and leave the list as they are created and destroyed, and property editors chosen by type,
 * class and name. It ends with the abstract preview bases. Each test removes what it registered,
 * so the shared lists are left as they were.
 */
#include "report/frxRegistries.h"

#include <gtest/gtest.h>

#include "base/drawingtools.h"
#include "report/frxDataSet.h"
#include "report/frxPreviewBase.h"

namespace {

// A report object class of the test's own, registered and removed again by each test.
class TfrxRegistryTestView : public TfrxReportComponent {
  VELMORA_CLASS(TfrxRegistryTestView, TfrxReportComponent)

 public:
  explicit TfrxRegistryTestView(TComponent* owner) : TfrxReportComponent(owner) {}
};

class TfrxRegistryTestExport : public TfrxCustomExportFilter {
  VELMORA_CLASS(TfrxRegistryTestExport, TfrxCustomExportFilter)

 public:
  explicit TfrxRegistryTestExport(TComponent* owner) : TfrxCustomExportFilter(owner) {}
};

// Counts matches across the whole registry, since one class can hold several items.
int ItemsOf(TClass c) {
  int count = 0;
  for (int i = 0; i < ReportObjects().Count(); ++i)
    if (ReportObjects().Items(i)->ClassRef == c) ++count;
  return count;
}

// Returns -1 when the filter is not in the list.
int IndexOfFilter(const TfrxCustomExportFilter* filter) {
  for (int i = 0; i < ExportFilters().Count(); ++i)
    if (ExportFilters().Items(i)->Filter == filter) return i;
  return -1;
}

// Repeating the same class and arguments adds nothing, while RegisterObject1 with other arguments
// adds a second item. The default category is ctReport, registering makes the class findable by
// name, and Unregister drops both items.
TEST(ObjectRegistry, SameClassAndFlagsGiveOneItemOtherFlagsTwo) {
  TClass view = TfrxRegistryTestView::StaticClass();
  ReportObjects().RegisterObject(view, nullptr, u"");
  ReportObjects().RegisterObject(view, nullptr, u"");
  EXPECT_EQ(ItemsOf(view), 1);
  ReportObjects().RegisterObject1(view, nullptr, {}, 3, 1, u"", u"hint");
  EXPECT_EQ(ItemsOf(view), 2);
  EXPECT_EQ(ReportObjects().FindClass(view)->Category, TfrxObjectCategories{ctReport});
  EXPECT_EQ(GetClass(u"TfrxRegistryTestView"), view) << "stored reports can name it";
  ReportObjects().Unregister(view);
  EXPECT_EQ(ItemsOf(view), 0);
  // The class is also taken out of the name lookup, so other tests cannot find it by name.
  UnRegisterClass(view);
}

// Without a given category, dataset and database classes go to ctData and dialog components to
// ctDialog. A category passed to RegisterObject1 is kept as given.
TEST(ObjectRegistry, CategoryIsWorkedOutFromTheClass) {
  const std::pair<TClass, TfrxObjectCategory> cases[] = {
      {TfrxUserDataSet::StaticClass(), ctData},
      {TfrxCustomDatabase::StaticClass(), ctData},
      {TfrxDialogComponent::StaticClass(), ctDialog}};
  for (auto [c, category] : cases) {
    ReportObjects().RegisterObject(c, nullptr, u"");
    EXPECT_EQ(ReportObjects().FindClass(c)->Category, TfrxObjectCategories{category})
        << StringToUtf8(c->ClassName());
    ReportObjects().Unregister(c);
  }
  ReportObjects().RegisterObject1(TfrxUserDataSet::StaticClass(), nullptr, {ctDMP}, 2, 0, u"", u"");
  EXPECT_EQ(ReportObjects().FindClass(TfrxUserDataSet::StaticClass())->Category,
            TfrxObjectCategories{ctDMP})
      << "a given category stays";
  ReportObjects().Unregister(TfrxUserDataSet::StaticClass());
}

// Construction alone adds each filter, so the count rises by two before any Register call.
// Registering a filter already listed, or null, adds nothing, and destroying a filter removes it.
TEST(ExportFilterRegistry, FiltersJoinWhileTheyLive) {
  int before = ExportFilters().Count();
  auto first = std::make_unique<TfrxRegistryTestExport>(nullptr);
  auto second = std::make_unique<TfrxRegistryTestExport>(nullptr);
  ASSERT_EQ(ExportFilters().Count(), before + 2) << "two filters of one class are two items";
  ExportFilters().Register(first.get());
  ExportFilters().Register(nullptr);
  EXPECT_EQ(ExportFilters().Count(), before + 2) << "registering the same filter again";
  EXPECT_EQ(IndexOfFilter(second.get()), before + 1);
  first.reset();
  EXPECT_EQ(IndexOfFilter(second.get()), before) << "later indexes shift down";

  // CreateNoRegister builds a filter that stays out of the list, so destroying it leaves the count
  // at before + 1.
  auto hidden = TfrxCustomExportFilter::CreateNoRegister(TfrxRegistryTestExport::StaticClass());
  EXPECT_TRUE(hidden->NoRegister());
  EXPECT_EQ(IndexOfFilter(hidden.get()), -1);
  hidden.reset();
  EXPECT_EQ(ExportFilters().Count(), before + 1);

  // Items checks its index, so both Count and -1 raise EListError.
  EXPECT_THROW(ExportFilters().Items(ExportFilters().Count()), EListError);
  EXPECT_THROW(ExportFilters().Items(-1), EListError);
}

// The base dialog answers 1 and Start succeeds, while ExportObject is left abstract.
TEST(ExportFilter, BaseDefaultsAndAbstractExport) {
  TfrxRegistryTestExport filter(nullptr);
  EXPECT_EQ(filter.ShowModal(), 1) << "mrOk";
  EXPECT_TRUE(filter.Start());
  EXPECT_TRUE(filter.ShowDialog);
  EXPECT_TRUE(filter.ShowProgress);
  EXPECT_FALSE(filter.OverwritePrompt);
  EXPECT_EQ(filter.GetDescription(), u"");
  EXPECT_THROW(filter.ExportObject(nullptr), EAbstractError);
}

// An item with type, owner class and name beats one with the same type and name but no class.
// Names compare without regard to case, an item bound to a class serves only that class, and among
// equal items the earliest wins.
TEST(PropertyEditorRegistry, ExactMatchesWinOverTypeOnlyItems) {
  // Editor classes stand in by any class: the registry only hands them back.
  TfrxPropertyEditorCollection editors;
  const TTypeInfo* stringType = TypeInfoOf<String>();
  const TTypeInfo* intType = TypeInfoOf<int>();
  const TTypeInfo* colorType = TypeInfoOf<TColor>();
  editors.Register(stringType, nullptr, u"Name", TfrxRegistryTestView::StaticClass());  // 0
  editors.Register(colorType, nullptr, u"", TfrxUserDataSet::StaticClass());            // 1
  editors.Register(stringType, TFont::StaticClass(), u"Name", TFont::StaticClass());    // 2
  editors.Register(intType, nullptr, u"", TfrxDataSet::StaticClass());                  // 3
  editors.Register(intType, nullptr, u"", TfrxDataSet::StaticClass());                  // 4
  editors.RegisterEventEditor(TfrxCustomDatabase::StaticClass());                       // 5
  TFont font;
  TfrxReport report(nullptr);
  EXPECT_EQ(editors.GetPropertyEditor(stringType, &font, u"name"), 2);
  EXPECT_EQ(editors.GetPropertyEditor(stringType, &report, u"Name"), 0);
  EXPECT_EQ(editors.GetPropertyEditor(colorType, &report, u"Color"), 1);
  EXPECT_EQ(editors.GetPropertyEditor(colorType, &font, u"Anything"), 1);
  EXPECT_EQ(editors.GetPropertyEditor(intType, &font, u"Size"), 3) << "the earliest type match";
  // Item 0 needs the name Name and item 2 needs a TFont, so neither serves a report's Other.
  EXPECT_EQ(editors.GetPropertyEditor(stringType, &report, u"Other"), -1);
  // The event editor takes event-typed properties, whatever their name.
  EXPECT_EQ(editors.GetPropertyEditor(TypeInfoOf<TfrxCheckEOFEvent>(), &report, u"OnCheckEOF"), 5);
  // Script event names are texts of a type of their own name.
  static const TTypeInfo notifyEvent = TTypeInfo::Ordinal(tkString, u"TfrxNotifyEvent");
  EXPECT_EQ(editors.GetPropertyEditor(&notifyEvent, &report, u"OnBeforePrint"), 5);
  // Both TfrxDataSet items go, leaving 4, and the event editor's index drops from 5 to 3 along
  // with them.
  editors.UnRegister(TfrxDataSet::StaticClass());
  EXPECT_EQ(editors.Count(), 4);
  EXPECT_EQ(editors.EventEditorItem(), 3) << "follows its item";
}

// Abstract bases: a store and an outline that provide nothing.
TEST(PreviewBases, OperationsLeftOpenRaiseTheAbstractError) {
  // The store takes ownership of the outline. Count, AddPage, Export and LevelRoot all raise
  // EAbstractError, the current page starts at -1 and the add-page action starts as apWriteOver.
  TfrxCustomPreviewPages pages(nullptr, std::make_unique<TfrxCustomOutline>(nullptr));
  EXPECT_THROW(pages.Count(), EAbstractError);
  EXPECT_THROW(pages.AddPage(nullptr), EAbstractError);
  EXPECT_THROW(pages.Export(nullptr), EAbstractError);
  EXPECT_THROW(pages.Outline()->LevelRoot(), EAbstractError);
  EXPECT_EQ(pages.FCurPage, -1);
  EXPECT_EQ(pages.FAddPageAction, apWriteOver);
}

}  // namespace
