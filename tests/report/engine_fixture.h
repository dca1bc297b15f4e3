// A report built in code for the band-engine tests: an A4 page with 10 mm margins, table
// datasets, bands and memos, a run of the engine, and the prepared bands read back.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "base/strutils.h"
#include "report/frxBands.h"
#include "report/frxClass.h"
#include "report/frxDataSet.h"
#include "report/frxEngine.h"
#include "report/frxMemoView.h"
#include "report/frxPages.h"
#include "report/frxPreviewPages.h"

// Rows of values by field name; a field of text values is a text field.
class TTableDataSet : public TfrxUserDataSet {
 public:
  TTableDataSet(TComponent* owner, std::vector<String> fields,
                std::vector<std::vector<Variant>> rows)
      : TfrxUserDataSet(owner), FFieldNames(std::move(fields)), FRows(std::move(rows)) {
    SetRangeEnd(reCount);
    SetRangeEndCount(static_cast<int>(FRows.size()));
  }

  Variant Value(const String& field) override {
    const int row = RecNo();
    for (size_t i = 0; i < FFieldNames.size(); ++i)
      if (SameText(FFieldNames[i], field) && row >= 0 && row < static_cast<int>(FRows.size()))
        return FRows[static_cast<size_t>(row)][i];
    return Null();
  }

  void SetRows(std::vector<std::vector<Variant>> rows) {
    FRows = std::move(rows);
    SetRangeEndCount(static_cast<int>(FRows.size()));
  }

 private:
  std::vector<String> FFieldNames;
  std::vector<std::vector<Variant>> FRows;
};

// One band of a prepared page.
struct TPreparedBand {
  String Name;
  Extended Left, Top, Height;
  // The texts of its memos, by memo name.
  std::map<String, String> Texts;
};

struct TEngineFixture {
  TEngineFixture() {
    Page = new TfrxReportPage(&Report);
    Page->SetName(u"Page1");
    Page->SetSizeAndDimensions(9, 210, 297);
    Page->LeftMargin = Page->RightMargin = Page->TopMargin = Page->BottomMargin = 10;
  }

  TTableDataSet* AddDataSet(const String& name, std::vector<String> fields,
                            std::vector<std::vector<Variant>> rows) {
    auto ds = new TTableDataSet(&Report, std::move(fields), std::move(rows));
    ds->SetName(name);
    ds->SetUserName(name);
    Report.DataSets().Add(ds);
    return ds;
  }

  template <class B>
  B* AddBand(const String& name, Extended top, Extended height, TfrxReportPage* page = nullptr) {
    auto band = new B(page != nullptr ? page : Page);
    band->SetName(name);
    band->SetBounds(0, top, 718.1107, height);
    return band;
  }

  TfrxMemoView* AddMemo(TfrxBand* band, const String& name, const String& text, Extended left = 0,
                        Extended top = 0, Extended width = 100, Extended height = 18) {
    auto memo = new TfrxMemoView(band);
    memo->SetName(name);
    memo->SetBounds(left, top, width, height);
    memo->SetText(text);
    return memo;
  }

  bool Run() {
    Report.Errors().Clear();
    if (!Report.PrepareScript()) return false;
    Report.PreviewPages()->Clear();
    return Report.Engine()->Run(true, false, nullptr);
  }

  int PageCount() { return Report.PreviewPages()->Count(); }

  // The bands of a prepared page in output order.
  std::vector<TPreparedBand> Bands(int page) {
    std::vector<TPreparedBand> bands;
    for (TfrxComponent* obj : Report.PreviewPages()->GetPage(page)->Objects()) {
      TPreparedBand band{obj->Name(), obj->Left(), obj->Top(), obj->Height(), {}};
      for (TfrxComponent* child : obj->Objects())
        if (auto memo = dynamic_cast<TfrxCustomMemoView*>(child))
          band.Texts[memo->Name()] = Trim(memo->Text());
      bands.push_back(band);
    }
    return bands;
  }

  // The tops of the bands of that name on a page.
  std::vector<Extended> Tops(int page, const String& name) {
    std::vector<Extended> tops;
    for (const TPreparedBand& band : Bands(page))
      if (band.Name == name) tops.push_back(band.Top);
    return tops;
  }

  // The texts of a memo on every band of a page that holds it.
  std::vector<String> Texts(int page, const String& memo) {
    std::vector<String> texts;
    for (const TPreparedBand& band : Bands(page))
      if (auto found = band.Texts.find(memo); found != band.Texts.end())
        texts.push_back(found->second);
    return texts;
  }

  TfrxReport Report{nullptr};
  TfrxReportPage* Page;
};

// The printable height of an A4 page with 10 mm margins.
inline constexpr Extended kA4Height = 277 * frxPixelsPerMM;
