// The band engine: turns a report's design pages into prepared pages. One run (with one or two
// passes) prints titles, headers, data bands with their groups and details, footers and
// summaries, opening pages and columns as the space runs out. Its work is spread over
// frxEngine.cpp (run, pages, columns), frxEngineBandTree.cpp (linking the bands of a page),
// frxEngineBand.cpp (printing, stretching and splitting one band) and frxEngineData.cpp (the
// data-band loop, groups and keeping together).
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "report/frxEngineBase.h"
#include "report/frxPrintableObjects.h"

// Positions and sizes closer than this count as equal: they are sums of stored decimals.
inline constexpr Extended frxEngineEpsilon = 0.0001;

class TfrxAggregateList;
class TfrxBand;
class TfrxCellCopies;
class TfrxComponent;
class TfrxDataBand;
class TfrxDataSet;
class TfrxGroupHeader;
class TfrxReportComponent;
class TfrxNullBand;
class TfrxReportPage;
class TfrxSubreport;
class TfrxXMLItem;

// A band printed again at the top of every new page or column.
struct TfrxHeaderListItem {
  TfrxBand* Band = nullptr;
  // The CurX at which the band was printed.
  Extended Left = 0;
  bool IsInKeepList = false;
};

class TfrxHeaderList {
 public:
  void AddItem(TfrxBand* band, Extended left, bool isInKeepList);
  // Removes the first entry of that band.
  void RemoveItem(TfrxBand* band);
  void Clear() { FItems.clear(); }
  int Count() const { return static_cast<int>(FItems.size()); }
  TfrxHeaderListItem& Items(int index) { return FItems[static_cast<size_t>(index)]; }

 private:
  std::vector<TfrxHeaderListItem> FItems;
};

class TfrxEngine : public TfrxCustomEngine {
  VELMORA_CLASS(TfrxEngine, TfrxCustomEngine)

 public:
  explicit TfrxEngine(TfrxReport* report);
  ~TfrxEngine() override;

  Extended GetPageHeight() override;
  void EndPage() override;
  void BreakAllKeep() override;
  void NewColumn() override;
  void NewPage() override;
  void ShowBand(TfrxBand* band) override;
  void ShowBand(TClass bandClass) override;
  Extended HeaderHeight() override;
  Extended FooterHeight() override;
  Extended FreeSpace() override;
  Variant GetAggregateValue(const String& name, const String& expression, TfrxBand* band,
                            int flags) override;
  bool Run(bool runDialogs, bool clearLast, TfrxPage* page) override;

  TfrxAggregateList& Aggregates() { return *FAggregates; }
  TfrxHeaderList& HeaderList() { return FHeaderList; }

 private:
  // Runs `body`, then `cleanup`, also when `body` raises; a cleanup failing then never hides
  // the body's exception.
  template <class Body, class Cleanup>
  static void Guarded(Body&& body, Cleanup&& cleanup) {
    try {
      body();
    } catch (...) {
      try {
        cleanup();
      } catch (...) {
      }
      throw;
    }
    cleanup();
  }

  // ---- Run, pages and columns (frxEngine.cpp)
  bool Initialize();
  // The run after a successful Initialize; false when a dialog was cancelled.
  bool RunInitialized(TfrxReportPage* onlyPage);
  void RunPasses(TfrxReportPage* onlyPage);
  void Finalize();
  bool RunDialogs();
  void RunReportPages(TfrxReportPage* page);
  void RunPage(TfrxReportPage* page);
  void RunPageInstance();
  // `step` for every record of the dataset, until its end or until the report is stopped.
  void ForEachRecord(TfrxDataSet* dataSet, const std::function<void()>& step);
  void InitPage();
  void OpenPage();
  void StartNextColumn();
  void ShowColumnFooter();
  void ShowPageFooter();
  void ShowOverlay(bool onTop);
  void AddPageOutline();
  // The report pages of the report, in child order.
  std::vector<TfrxReportPage*> ReportPages() const;
  // The band's fill object, then the band into the store.
  void OutputBand(TfrxBand* band);
  // The current page's first band of the class, found once per page and run: bands stay on
  // their pages while the report runs, as the band tree holds them.
  TfrxBand* PageBand(TClass bandClass);

  // ---- The band tree (frxEngineBandTree.cpp)
  void BuildBandTree(bool vertical);

  // ---- One band (frxEngineBand.cpp)
  void DoShowBand(TfrxBand* band);
  // A prepared band placed at the output position, moved on or split when it does not fit.
  void PlaceBand(TfrxBand* band);
  void StretchBand(TfrxBand* band);
  void FinishBand(TfrxBand* band);
  void BuildShiftTree(TfrxBand* band);
  void ShiftObjects(TfrxReportComponent* parent, Extended amount, bool parentIsBand);
  // A band moving whole to a new page or column prints its suppressed repeats again.
  void ResetSuppressRepeated(TfrxBand* band);
  void SplitBand(TfrxBand* band);
  // A band prepared and placed directly, with its child chain (page and column starts).
  void ShowBandDirectly(TfrxBand* band);

  // ---- Vertical bands and subreports (frxEngineVertical.cpp)
  // The objects of the page's horizontal bands that lie in a vertical band's strip move into
  // it for the run; RestoreVerticalObjects puts them back.
  void MoveObjectsIntoVerticalBands();
  void RestoreVerticalObjects();
  // A band crossing vertical bands: their columns are made as copies of its objects, spread
  // over as many pages as they need.
  void MakeVerticalColumns(TfrxBand* band);
  void ShowVerticalDataBands(const std::vector<TfrxBand*>& list);
  void ShowVerticalBand(TfrxBand* band);
  // Places the band with its columns, a part per page the columns reached.
  void OutputVerticalMaster(TfrxBand* band);
  // Subreports of a printed band as flows of their own; the output continues below the
  // furthest one.
  void RunSubreports(TfrxBand* band);
  // Subreports printed on their parent: their output joins the band being prepared.
  void RunSubreportsOnParent(TfrxBand* band, const std::vector<TfrxSubreport*>& subreports);
  // A copy of a prepared band into the output band of subreports printed on their parent.
  void CopyToOutput(TfrxBand* band);
  bool IsVerticalMaster(const TfrxBand* band) const { return band == FVMasterBand; }

  // ---- Data bands, groups, keeping (frxEngineData.cpp)
  void ShowDataBands(TfrxComponent* parent);
  bool HasDetailData(TfrxComponent* component, bool flag);
  void ShowGroupHeaders(TfrxDataBand* band, int from, bool initial);
  void CheckGroups(TfrxDataBand* band, int& columnPos, Extended rowY);
  void ShowGroupFooters(TfrxDataBand* band, int from);
  void CheckDrillDown(TfrxDataBand* band);
  void NextDataColumn(TfrxDataBand* band, int columnPos, Extended rowY);
  void StartKeeping(TfrxBand* band, int position);
  void EndKeeping(TfrxBand* band);
  void AddBandOutline(TfrxBand* band);
  // Suppressed repeats of the band's memos start over.
  void ClearLastValues(TfrxBand* band);

  std::unique_ptr<TfrxAggregateList> FAggregates;
  TfrxHeaderList FHeaderList;
  // The data bands being printed with their row numbers, outermost first.
  std::vector<std::pair<const TfrxBand*, int>> FHBandNamesTree;
  TfrxReportPage* FPage = nullptr;
  // PageBand's answers for that page.
  const TfrxReportPage* FPageBandsOf = nullptr;
  std::vector<std::pair<TClass, TfrxBand*>> FPageBands;
  TfrxBand* FCurBand = nullptr;
  TfrxBand* FLastBandOnPage = nullptr;
  TfrxBand* FStartNewPageBand = nullptr;
  Extended FPageCurX = 0;
  Extended FFirstColumnY = 0;
  // Where the current column's own content starts, below the headers printed for it.
  Extended FColumnStartY = 0;
  Extended FPrevFooterHeight = 0;
  bool FIsFirstBand = false, FIsFirstPage = false, FIsLastPage = false, FTitlePrinted = false;
  bool FFirstReportPage = false;
  bool FCallFromAddPage = false, FCallFromEndPage = false, FCallFromPHeader = false;
  bool FDontShowHeaders = false;
  bool FKeeping = false;
  TfrxBand* FKeepBand = nullptr;
  Extended FKeepCurY = 0;
  int FKeepPosition = 0;
  TfrxXMLItem* FKeepOutline = nullptr;
  int FKeepAnchor = 0;
  bool FKeepHeader = false, FKeepFooter = false;

  // Vertical bands and subreports
  TfrxBand* FVMasterBand = nullptr;
  std::vector<TfrxBand*> FVHeaderList;
  // Object counts of the master band at which a new prepared page begins.
  std::vector<int> FVPageList;
  // The columns made for the band about to be placed, and the CurX before them.
  std::vector<int> FMadeVPageList;
  TfrxBand* FMadeVMasterBand = nullptr;
  Extended FMadeVCurX = 0;
  struct TMovedObject {
    TfrxComponent* Object;
    TfrxComponent* Band;
    Extended Left;
  };
  std::vector<TMovedObject> FMovedObjects;
  // The master band's copies of its objects for the cells of a row.
  std::unique_ptr<TfrxCellCopies> FCellCopies;
  // Collects copies of the bands printed while subreports print on their parent.
  std::unique_ptr<TfrxNullBand> FOutputTo;
  TfrxPrintableObjects FPrintable;
  // Lists of a band's printable objects, reused: a band prints for every row, and a list made
  // and freed each time was a good part of the heap traffic of a list report.
  std::vector<std::vector<TfrxPrintable>> FObjectListPool;
};

// Shows the report's visible dialog pages in order (through `onRunDialog` when given); false
// when one of them is cancelled. Dialog pages exist in the win configuration only.
bool frxShowDialogPages(TfrxReport* report, const std::function<void(TfrxPage*)>& onRunDialog);
