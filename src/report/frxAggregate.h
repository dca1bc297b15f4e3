// Totals: the SUM, AVG, MIN, MAX and COUNT calls found in the text objects of footers and
// summaries before a run, each collecting the rows of its data band as they are printed, with
// per-column values for vertical bands and a buffer for rows of a block kept together.
#pragma once

#include <memory>
#include <vector>

#include "base/typinfo.h"
#include "base/variant.h"

class TfrxBand;
class TfrxComponent;
class TfrxCustomMemoView;
class TfrxDataBand;
class TfrxReport;
class TfrxReportPage;

VELMORA_ENUM(TfrxAggregateFunction, agSum, agAvg, agMin, agMax, agCount);

class TfrxAggregateItem {
 public:
  TfrxAggregateItem(TfrxReport* report, TfrxAggregateFunction function, const String& expression,
                    TfrxBand* band, TfrxBand* parentBand, int flags, TfrxComponent* memo,
                    const String& originalName);

  // Adds the current row of the band.
  void Calc();
  // The total so far (0 for nothing).
  Variant Value() const;
  void Reset();
  // Withdraws the last row added.
  void DeleteValue();
  void StartKeep();
  void EndKeep();

  TfrxAggregateFunction FAggregateFunction;
  String FExpression;
  // The band named in the call, whatever its kind: one that is no data band never adds a row.
  TfrxBand* FBand;
  TfrxBand* FParentBand;
  bool FCountInvisibleBands;
  bool FDontReset;
  bool FIsPageFooter;
  int FItemsCount = 0;
  Variant FItemsValue;
  int FLastCount = 0;
  Variant FLastValue;
  bool FKeeping = false;
  int FTempItemsCount = 0;
  Variant FTempItemsValue;
  // Per vertical column, growing to the highest column used; empty until a column is used.
  std::vector<Variant> FItemsArray;
  std::vector<int> FItemsCountArray;
  // The vertical column the next Calc or Value refers to; 0 for none.
  int FVColumn = 0;
  TfrxComponent* FMemo;
  String FOriginalName;

 private:
  void Combine(Variant& total, int& count, const Variant& value) const;
  TfrxReport* FReport;
};

class TfrxAggregateList {
 public:
  explicit TfrxAggregateList(TfrxReport* report) : FReport(report) {}

  void Clear() { FList.clear(); }
  // Creates the items of the total calls in the text objects of one report page.
  void AddItems(TfrxReportPage* page);
  // A printed row of `band` (in vertical column `vColumn`, 0 for none).
  void AddValue(TfrxBand* band, int vColumn);
  void DeleteValue(TfrxBand* band);
  // The totals shown in `parentBand` start again.
  void Reset(TfrxBand* parentBand);
  void StartKeep();
  void EndKeep();
  // Every total restarts, running totals too (between the passes of a run).
  void ClearValues();
  // By the call as written ("SUM(<DS."q">)"), ignoring case.
  Variant GetValue(TfrxBand* parentBand, const String& complexName, int vColumn);
  // By function name, expression, band (none: any) and flags.
  Variant GetValue(TfrxBand* parentBand, int vColumn, const String& name,
                   const String& expression, TfrxBand* band, int flags);

  int Count() const { return static_cast<int>(FList.size()); }
  TfrxAggregateItem& Items(int index) { return *FList[static_cast<size_t>(index)]; }

 private:
  class TScan;
  TfrxReport* FReport;
  std::vector<std::unique_ptr<TfrxAggregateItem>> FList;
};
