// The band lists the engine keeps between rows: after any change of a band's children the
// answer is the band's report components as they are then, each with its kinds.
#include "report/frxPrintableObjects.h"

#include <gtest/gtest.h>

#include <functional>

#include "report/frxBands.h"
#include "report/frxClass.h"
#include "report/frxMemoView.h"
#include "report/frxPages.h"
#include "report/frxShapes.h"

namespace printable_objects_test {

void ExpectListOf(TfrxPrintableObjects& printable, const TfrxComponent* band) {
  const std::span<const TfrxPrintable> list = printable.Of(band);
  size_t i = 0;
  for (TfrxComponent* child : band->Objects()) {
    auto object = dynamic_cast<TfrxReportComponent*>(child);
    if (object == nullptr) continue;
    SCOPED_TRACE(i);
    ASSERT_LT(i, list.size());
    EXPECT_EQ(list[i].Object, object);
    EXPECT_EQ(list[i].Stretcheable, dynamic_cast<TfrxStretcheable*>(object));
    EXPECT_EQ(list[i].Subreport, dynamic_cast<TfrxSubreport*>(object));
    ++i;
  }
  EXPECT_EQ(list.size(), i);
}

TEST(PrintableObjects, TheListFollowsEveryChangeOfTheChildren) {
  TfrxReport report(nullptr);
  auto page = new TfrxReportPage(&report);
  auto band = new TfrxMasterData(page);
  auto other = new TfrxMasterData(page);
  TfrxComponent* memo = new TfrxMemoView(band);
  auto subreport = new TfrxSubreport(band);
  new TfrxLineView(band);
  new TfrxComponent(band);  // not printable: left out
  TfrxPrintableObjects printable;
  ExpectListOf(printable, band);
  ExpectListOf(printable, other);

  // Freed objects make room for others: a new one may take the freed one's place and address.
  const struct {
    const char* Change;
    std::function<void()> Make;
  } changes[] = {
      {"an object joins", [&] { new TfrxMemoView(band); }},
      {"an object moves among its siblings", [&] { band->MoveChild(memo, 3); }},
      {"an object goes to another band", [&] { subreport->SetParent(other); }},
      {"an object comes back", [&] { subreport->SetParent(band); }},
      {"an object is freed and another takes its place",
       [&] {
         delete memo;
         memo = new TfrxSubreport(band);
         band->MoveChild(memo, 0);
       }},
      {"a freed object's class comes again", [&] {
         delete memo;
         memo = new TfrxMemoView(band);
       }},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.Change);
    change.Make();
    ExpectListOf(printable, band);
    ExpectListOf(printable, other);
    ExpectListOf(printable, band);
  }
}

}  // namespace printable_objects_test
