// Report object trees: freeing reports of 5,000 and 50,000 objects, right after building them
// and after other work (the larger should cost about ten times the smaller, not a hundred),
// freeing memos one at a time, renaming and finding each object by name, and a tree of 5,000
// objects written and read as report XML beside the same tree written and read as a stored
// description by the binary filer, in one run. Figures are medians of several runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <vector>

#include "bench_timing.h"
#include "base/filer.h"
#include "base/numbers.h"
#include "report/frxBands.h"
#include "report/frxChBox.h"
#include "report/frxClass.h"
#include "report/frxDataSet.h"
#include "report/frxMemoView.h"
#include "report/frxPages.h"
#include "report/frxPictureView.h"
#include "report/frxShapes.h"
#include "report/frxStartup.h"
#include "report/frxXMLSerializer.h"
#include "script/fs_startup.h"

namespace {

// A view with what report views store: bounds, a font, a few values and a text.
class TfrxBenchView : public TfrxReportComponent {
  VELMORA_CLASS(TfrxBenchView, TfrxReportComponent)

 public:
  explicit TfrxBenchView(TComponent* owner) : TfrxReportComponent(owner) {}

  static void Published(TPublished<TfrxBenchView>& p) {
    p.Property(u"Left", &TfrxBenchView::Left, &TfrxBenchView::SetLeft);
    p.Property(u"Top", &TfrxBenchView::Top, &TfrxBenchView::SetTop);
    p.Property(u"Width", &TfrxBenchView::Width, &TfrxBenchView::SetWidth);
    p.Property(u"Height", &TfrxBenchView::Height, &TfrxBenchView::SetHeight);
    p.Property(u"Font", &TfrxBenchView::Font, &TfrxBenchView::SetFont)
        .Stored([](const TfrxBenchView& v) { return !v.ParentFont(); });
    p.Property(u"ParentFont", &TfrxBenchView::ParentFont, &TfrxBenchView::SetParentFont)
        .Default(true);
    p.Property(u"Caption", &TfrxBenchView::FCaption);
    p.Property(u"Count", &TfrxBenchView::FCount).Default(0);
  }

  String FCaption;
  int FCount = 0;
};

// Pages of 500 views each; every tenth view has a font of its own.
void Build(TfrxReport& report, int objects) {
  TfrxComponent* page = nullptr;
  for (int i = 0; i < objects; ++i) {
    if (i % 500 == 0) {
      page = new TfrxBenchView(&report);
      page->SetName(u"Page" + IntToStr(i / 500 + 1));
      continue;
    }
    auto view = new TfrxBenchView(page);
    view->SetName(u"View" + IntToStr(i));
    view->SetBounds(i % 37 * 1.25, i % 101 * 2.5, 80, 18.9);
    view->FCaption = u"[Holder.\"NAME\"] " + IntToStr(i);
    view->FCount = i % 7;
    if (i % 10 == 0) view->Font()->SetSize(12);
  }
}

// Writes over more memory than the processor's caches hold, as the work between building a
// report and freeing it (preparing, previewing) does.
void FillCachesWithOtherData() {
  static std::vector<unsigned char> other(128 << 20);
  for (size_t i = 0; i < other.size(); i += 64) ++other[i];
}

// Right after being built, a tree of 5,000 objects is still in the caches and one of 50,000 is
// mostly not; after other work neither is, and the ratio shows how the free itself grows.
double FreeTime(int objects, bool afterOtherWork) {
  std::vector<double> times;
  for (int run = 0; run < 11; ++run) {
    auto report = new TfrxReport(nullptr);
    Build(*report, objects);
    if (afterOtherWork) FillCachesWithOtherData();
    times.push_back(Milliseconds([&] { delete report; }));
  }
  return Median(times);
}

// Objects of the given classes in turn freed one at a time, last made first, while their report
// lives. They link what they refer to, so the report's other objects are not told of each one.
double RemoveOneByOneTime(int objects, std::initializer_list<TClass> classes) {
  std::vector<double> times;
  for (int run = 0; run < 3; ++run) {
    TfrxReport report(nullptr);
    auto page = new TfrxReportPage(&report);
    page->SetName(u"Page1");
    std::vector<TfrxComponent*> views;
    for (int i = 0; i < objects; ++i) {
      TClass viewClass = classes.begin()[i % classes.size()];
      views.push_back(static_cast<TfrxComponent*>(viewClass->CreateInstance(&report)));
      views.back()->SetParent(page);
      views.back()->SetName(u"View" + IntToStr(i + 1));
    }
    times.push_back(Milliseconds([&] {
      for (size_t i = views.size(); i-- > 0;) delete views[i];
    }));
  }
  return Median(times);
}

double RenameAndFindTime(int objects) {
  std::vector<double> times;
  for (int run = 0; run < 3; ++run) {
    TfrxReport report(nullptr);
    Build(report, objects);
    std::vector<TfrxComponent*> all = report.AllObjects();
    times.push_back(Milliseconds([&] {
      for (TfrxComponent* c : all) c->SetName(c->Name() + u"x");
      for (TfrxComponent* c : all)
        if (report.FindObject(c->Name()) != c) std::printf("lookup failed\n");
    }));
  }
  return Median(times);
}

}  // namespace

int main() {
  StartScriptEngine();
  StartReportEngine();
  RegisterClasses({TfrxBenchView::StaticClass()});

  const double free5k = FreeTime(5000, false), free50k = FreeTime(50000, false);
  std::printf("free a report:   5,000 objects %8.2f ms, 50,000 objects %8.2f ms, ratio %.1f (goal <= 12)\n",
              free5k, free50k, free50k / free5k);
  const double cold5k = FreeTime(5000, true), cold50k = FreeTime(50000, true);
  std::printf("after other work 5,000 objects %8.2f ms, 50,000 objects %8.2f ms, ratio %.1f\n",
              cold5k, cold50k, cold50k / cold5k);
  const auto memos = {TfrxMemoView::StaticClass()};
  const double remove5k = RemoveOneByOneTime(5000, memos),
               remove50k = RemoveOneByOneTime(50000, memos);
  std::printf("free one by one: 5,000 memos   %8.2f ms, 50,000 memos   %8.2f ms, ratio %.1f\n",
              remove5k, remove50k, remove50k / remove5k);
  // System memos, shapes, lines, check boxes and pictures in turn.
  const auto others = {TfrxSysMemoView::StaticClass(), TfrxShapeView::StaticClass(),
                       TfrxLineView::StaticClass(), TfrxCheckBoxView::StaticClass(),
                       TfrxPictureView::StaticClass()};
  const double others5k = RemoveOneByOneTime(5000, others),
               others50k = RemoveOneByOneTime(50000, others);
  std::printf("                 5,000 others  %8.2f ms, 50,000 others  %8.2f ms, ratio %.1f\n",
              others5k, others50k, others50k / others5k);
  // Bands, subreports and datasets in turn.
  const auto bands = {TfrxMasterData::StaticClass(), TfrxHeader::StaticClass(),
                      TfrxChild::StaticClass(), TfrxSubreport::StaticClass(),
                      TfrxUserDataSet::StaticClass()};
  const double bands5k = RemoveOneByOneTime(5000, bands),
               bands50k = RemoveOneByOneTime(50000, bands);
  std::printf("                 5,000 bands   %8.2f ms, 50,000 bands   %8.2f ms, ratio %.1f\n",
              bands5k, bands50k, bands50k / bands5k);
  const double names5k = RenameAndFindTime(5000), names50k = RenameAndFindTime(50000);
  std::printf("rename + find:   5,000 objects %8.2f ms, 50,000 objects %8.2f ms, ratio %.1f\n",
              names5k, names50k, names50k / names5k);

  TfrxReport report(nullptr);
  Build(report, 5000);
  std::vector<double> xmlWrite, xmlRead, binWrite, binRead;
  size_t xmlSize = 0, binSize = 0;
  for (int run = 0; run < 7; ++run) {
    TMemoryStream xml;
    xmlWrite.push_back(Milliseconds([&] { report.SaveToStream(xml); }));
    xmlSize = static_cast<size_t>(xml.Size());
    xml.SetPosition(0);
    TfrxReport fromXml(nullptr);
    xmlRead.push_back(Milliseconds([&] { fromXml.LoadFromStream(xml); }));
    // Loading adds the data page every report has, which the built tree lacks.
    if (fromXml.AllObjects().size() != 5001 || fromXml.Errors().Count() != 0)
      std::printf("XML read back wrong\n");

    TMemoryStream binary;
    binWrite.push_back(Milliseconds([&] {
      TWriter writer(binary);
      writer.WriteRootComponent(&report);
    }));
    binSize = static_cast<size_t>(binary.Size());
    binary.SetPosition(0);
    TfrxReport fromBinary(nullptr);
    binRead.push_back(Milliseconds([&] {
      TReader reader(binary);
      reader.ReadRootComponent(&fromBinary);
    }));
    if (fromBinary.AllObjects().size() != 5001) std::printf("binary read back wrong\n");
  }
  std::printf("5,000 objects:   report XML write %7.2f ms, read %7.2f ms (%zu bytes)\n",
              Median(xmlWrite), Median(xmlRead), xmlSize);
  std::printf("                 binary filer write %7.2f ms, read %7.2f ms (%zu bytes)\n",
              Median(binWrite), Median(binRead), binSize);
  std::printf("                 XML / binary: write %.2f, read %.2f (goal <= 3)\n",
              Median(xmlWrite) / Median(binWrite), Median(xmlRead) / Median(binRead));
  return 0;
}
