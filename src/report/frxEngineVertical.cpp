// Vertical bands and subreports. A horizontal band crossed by vertical data bands gets, per
// record of their datasets, copies of its objects that lie in their strips, shifted right column
// by column and continued on further pages; subreports print a report page of their own from
// their place in a band, as a separate flow or merged into the band.
#include <algorithm>

#include "base/strutils.h"
#include "report/frxAggregate.h"
#include "report/frxBands.h"
#include "report/frxCellCopies.h"
#include "report/frxClass.h"
#include "report/frxDataSet.h"
#include "report/frxEngine.h"
#include "report/frxPages.h"
#include "report/frxPreviewBase.h"

namespace {

// Covers both data-band footers and group footers.
bool IsFooter(const TfrxBand* band) {
  return ClassCast<const TfrxFooter>(band) != nullptr ||
         ClassCast<const TfrxGroupFooter>(band) != nullptr;
}

}  // namespace

// ---- The objects in vertical strips

void TfrxEngine::MoveObjectsIntoVerticalBands() {
  // Only objects lying wholly inside a vertical band's horizontal span, within frxEngineEpsilon,
  // are moved into it. Their Left becomes relative to the strip, and the move is recorded so that
  // RestoreVerticalObjects can undo it. Overlays and vertical bands themselves are skipped.
  std::vector<TfrxBand*> verticals;
  for (TfrxComponent* child : FPage->Objects())
    if (auto band = ClassCast<TfrxBand>(child); band != nullptr && band->Vertical())
      verticals.push_back(band);
  if (verticals.empty()) return;
  for (TfrxComponent* child : std::vector<TfrxComponent*>(FPage->Objects())) {
    auto band = ClassCast<TfrxBand>(child);
    if (band == nullptr || band->Vertical() || ClassCast<TfrxOverlay>(band) != nullptr) continue;
    bool moved = false;
    // Each vertical band takes a fresh copy of the band's objects, so an object inside two strips
    // goes to the first one listed.
    for (TfrxBand* vertical : verticals)
      for (TfrxComponent* obj : std::vector<TfrxComponent*>(band->Objects())) {
        if (obj->Left() < vertical->Left() - frxEngineEpsilon ||
            vertical->Left() + vertical->Width() + frxEngineEpsilon < obj->Left() + obj->Width())
          continue;
        FMovedObjects.push_back({obj, band, obj->Left()});
        obj->SetParent(vertical);
        obj->FOriginalBand = band;
        obj->SetLeft(obj->Left() - vertical->Left());
        moved = true;
      }
    if (moved) {
      // The band's shift tree is built again without the objects it lost.
      band->FHasVBands = true;
      band->SetShiftChildren({});
      BuildShiftTree(band);
    }
  }
}

void TfrxEngine::RestoreVerticalObjects() {
  // Moves are undone in reverse order, and each object goes back to its band and its left
  // position.
  for (auto moved = FMovedObjects.rbegin(); moved != FMovedObjects.rend(); ++moved) {
    moved->Object->SetParent(moved->Band);
    moved->Object->SetLeft(moved->Left);
    moved->Object->FOriginalBand = nullptr;
  }
  FMovedObjects.clear();
}

// ---- Making the columns

void TfrxEngine::MakeVerticalColumns(TfrxBand* band) {
  // Runs the vertical data bands against band as their master. FVPageList records the master's
  // object count at each point where the columns move to a new page: a break when 7 objects
  // existed, ending at 12, gives {0, 7, 12}, which is two pages holding [0,7) and [7,12). The
  // values are stored in the FMade fields for OutputVerticalMaster.
  const Extended savedX = CurX;
  Report->SetCurObject(band);
  band->BeforePrint();
  Report->DoBeforePrint(band);

  FVMasterBand = band;
  band->FOriginalObjectsCount = static_cast<int>(band->Objects().size());
  band->AllowSplit = false;
  // Vertical pages can move FCurPage forward; it is restored once the columns are made.
  const int savedPage = PreviewPages->FCurPage;
  FVHeaderList.clear();
  FVPageList = {0};
  CurVColumn = 0;
  CurX = 0;
  ShowVerticalDataBands(FPage->FVSubBands);
  FVPageList.push_back(static_cast<int>(band->Objects().size()));
  PreviewPages->FCurPage = savedPage;

  CurX = 0;
  CurLine = band->FLineN;
  CurLineThrough = band->FLineThrough;
  PreviewPages->FAddPageAction = apAdd;
  FMadeVPageList = FVPageList;
  FMadeVMasterBand = band;
  FMadeVCurX = savedX;
}

// Follows the same record loop as ShowDataBands, without filter, keeping or column moves. Headers
// print once before the first record, and reprinting headers are listed in FVHeaderList until the
// band ends.
void TfrxEngine::ShowVerticalDataBands(const std::vector<TfrxBand*>& list) {
  if (Report->Terminated) return;
  for (TfrxBand* b : list) {
    auto band = static_cast<TfrxDataBand*>(b);
    TfrxDataSet* dataSet = band->DataSet();
    if (dataSet == nullptr) continue;
    dataSet->First();
    band->FLineN = 1;
    band->FLineThrough = 1;
    CurColumn = 1;
    CurLine = band->FLineN;
    CurLineThrough = band->FLineThrough;
    ClearLastValues(band);
    bool printed = false;
    // CheckGroups is given a row top of 0 as well.
    int columnPos = 0;  // vertical bands have one column: never used
    while (!dataSet->Eof()) {
      if (!printed && band->FHeader != nullptr) {
        ShowBand(band->FHeader);
        if (auto header = ClassCast<TfrxHeader>(band->FHeader);
            header != nullptr && header->ReprintOnNewPage)
          FVHeaderList.push_back(header);
      }
      if (band->FGroup != nullptr) {
        if (!printed)
          ShowGroupHeaders(band, 0, true);
        else
          CheckGroups(band, columnPos, 0);
      }
      printed = true;
      CurLine = band->FLineN;
      CurLineThrough = band->FLineThrough;
      ShowBand(band);
      for (TObject* listener : NotifyList)
        if (auto component = ClassCast<TfrxComponent>(listener)) component->OnNotify(band);
      ++band->FLineN;
      ++band->FLineThrough;
      ShowVerticalDataBands(band->FSubBands);
      if (band->FooterAfterEach) ShowBand(band->FFooter);
      dataSet->Next();
      // The same RowCount limit as for horizontal data bands.
      if ((band->RowCount() != 0 && band->RowCount() < band->FLineN) || Report->Terminated) break;
    }
    if (printed) {
      if (band->FGroup != nullptr) ShowGroupFooters(band, 0);
      std::erase(FVHeaderList, band->FHeader);
      if (!band->FooterAfterEach) ShowBand(band->FFooter);
    }
    if (Report->Terminated) return;
  }
}

// Each data band counts as a new column in CurVColumn. A band that would pass the page width
// either widens an endless page or goes to the next page, which is reused if it exists and added
// if not: with PageWidth 1000, CurX 900 and a width of 150, the 1050 needed is too wide. On a new
// page CurX restarts at 0, the page break is recorded, and the listed headers are shown again.
void TfrxEngine::ShowVerticalBand(TfrxBand* band) {
  TfrxBand* master = FVMasterBand;
  if (master == nullptr) return;
  const bool isData = ClassCast<TfrxDataBand>(band) != nullptr;
  if (isData) ++CurVColumn;
  FCurBand = IsFooter(band) ? band : master;
  band->BeforePrint();
  Report->DoBeforePrint(band);

  if (band->Visible()) {
    if (CurX + band->Width() > PageWidth + frxEngineEpsilon) {
      if (FPage->EndlessWidth) {
        PageWidth += band->Width();
      } else {
        if (PreviewPages->FCurPage + 1 < PreviewPages->Count())
          ++PreviewPages->FCurPage;
        else
          PreviewPages->AddPage(FPage);
        CurX = 0;
        FVPageList.push_back(static_cast<int>(master->Objects().size()));
        for (TfrxBand* header : std::vector<TfrxBand*>(FVHeaderList)) ShowBand(header);
      }
    }
    for (TfrxComponent* c : std::vector<TfrxComponent*>(band->Objects())) {
      auto obj = ClassCast<TfrxReportComponent>(c);
      // Only objects moved out of this master are copied, and each copy is shifted right by CurX.
      if (obj == nullptr || obj->FOriginalBand != master) continue;
      Report->SetCurObject(obj);
      obj->BeforePrint();
      Report->DoBeforePrint(obj);
      obj->GetData();
      Report->DoNotifyEvent(obj, obj->OnAfterData());
      TfrxComponent* copy = FCellCopies->Make(obj, master);
      copy->SetAliasName(obj->AliasName());
      copy->FOriginalComponent = obj->FOriginalComponent;
      copy->SetLeft(copy->Left() + CurX);
      obj->AfterPrint();
    }
    CurX += band->Width();
  }

  Report->DoAfterPrint(band);
  band->AfterPrint();
  // Data bands add a value to the master's totals for their column, while footers reset their own.
  if (isData)
    FAggregates->AddValue(master, CurVColumn);
  else if (IsFooter(band))
    FAggregates->Reset(band);
}

// ---- Placing the master band

void TfrxEngine::OutputVerticalMaster(TfrxBand* band) {
  // Pages that already exist are written over. For each page, only the objects in that page's
  // range stay on the band and the rest wait in the holder. New pages between parts print no
  // headers, and the last page is ended when there is more than one.
  FVPageList = FMadeVPageList;
  FVMasterBand = FMadeVMasterBand;
  band->SetLeft(0);
  band->SetTop(CurY);
  band->CreateFillMemo();

  const std::vector<TfrxComponent*> all = band->Objects();
  const int savedPage = PreviewPages->FCurPage;
  const Extended savedY = CurY;
  PreviewPages->FAddPageAction = apWriteOver;
  // The objects of other pages wait in a holder while one page's part is written.
  TfrxNullBand holder(nullptr);
  const size_t parts = FVPageList.size() - 1;
  // Columns that all fit on one page leave the objects where they are: moving each one out and
  // back would only copy the band's font into it again.
  const bool onePage =
      parts == 1 && FVPageList[0] == 0 && FVPageList[1] >= static_cast<int>(all.size());
  Guarded(
      [&] {
        if (onePage) {
          PreviewPages->AddObject(band);
          return;
        }
        for (size_t i = 0; i < parts; ++i) {
          const int from = FVPageList[i], to = FVPageList[i + 1];
          for (int k = 0; k < static_cast<int>(all.size()); ++k)
            all[static_cast<size_t>(k)]->SetParent(k >= from && k < to ? band : &holder);
          PreviewPages->AddObject(band);
          if (i + 1 < parts) {
            FDontShowHeaders = true;
            Guarded([this] { NewPage(); }, [this] { FDontShowHeaders = false; });
          } else if (parts > 1) {
            EndPage();  // the last page the columns reached is complete
          }
        }
      },
      [&] {
        // Every object comes back to the band, and page, position and add mode return to their
        // state before the band was output.
        if (!onePage) {
          for (TfrxComponent* obj : all) obj->SetParent(&holder);
          for (TfrxComponent* obj : all) obj->SetParent(band);
        }
        PreviewPages->FCurPage = savedPage;
        CurY = savedY;
        CurX = FMadeVCurX;
        PreviewPages->FAddPageAction = apAdd;
        FVMasterBand = nullptr;
      });
}

// ---- Subreports

void TfrxEngine::RunSubreports(TfrxBand* band) {
  // Only visible subreports with a page that are not printed on their parent run here. Each one
  // starts from the same page, column and point, at its own offset from the band's top, which is
  // CurY minus the stretched height. The flow continues after whichever one reached furthest: a
  // later page first, then a later column, then a lower Y.
  std::vector<TfrxSubreport*> subreports;
  for (const TfrxPrintable& printable : FPrintable.Of(band))
    if (TfrxSubreport* s = printable.Subreport;
        s != nullptr && s->Visible() && !s->PrintOnParent && s->Page() != nullptr)
      subreports.push_back(s);
  if (subreports.empty()) return;

  const int page0 = PreviewPages->FCurPage, column0 = CurColumn;
  const Extended x0 = CurX, y0 = CurY, origin0 = FPageCurX;
  int endPage = page0, endColumn = column0;
  Extended endY = y0;
  bool first = true;
  for (TfrxSubreport* s : subreports) {
    PreviewPages->FCurPage = page0;
    FPageCurX = origin0 + s->Left();
    CurColumn = column0;
    CurX = x0 + s->Left();
    CurY = y0 - band->FStretchedHeight + s->Top();
    RunPage(s->Page());
    const int page = PreviewPages->FCurPage;
    if (first || page > endPage || (page == endPage && CurColumn > endColumn) ||
        (page == endPage && CurColumn == endColumn && CurY > endY)) {
      endPage = page;
      endColumn = CurColumn;
      endY = CurY;
    }
    first = false;
  }
  PreviewPages->FCurPage = endPage;
  CurColumn = endColumn;
  CurY = endY;
  // A column's place: its stored position when the page lists one, else where equal columns
  // would put it.
  CurX = origin0;
  // With no stored positions, column 3 and a ColumnWidth of 60 give 120 mm, converted with
  // frxPixelsPerMM.
  if (endColumn > 1) {
    const TStringList* positions = FPage->ColumnPositions();
    const int index = endColumn - 1;
    CurX += (index < positions->Count() ? StrToFloatAnySeparator((*positions)[index])
                                        : index * FPage->ColumnWidth) *
            frxPixelsPerMM;
  }
  FPageCurX = origin0;
}

// The outermost call creates FOutputTo and collects the output; a nested call returns at once.
// Each subreport prints at its own Left and Top, and FKeepFooter is restored after each one. Then
// every printed view except subreports moves into the band at its absolute place, with the parent
// font and stretching turned off, and FOutputTo is released so the next call owns it again.
void TfrxEngine::RunSubreportsOnParent(TfrxBand* band,
                                       const std::vector<TfrxSubreport*>& subreports) {
  const bool owner = FOutputTo == nullptr;
  if (owner) {
    band->FOriginalObjectsCount = static_cast<int>(band->Objects().size());
    FOutputTo = std::make_unique<TfrxNullBand>(nullptr);
  }
  const Extended savedX = CurX, savedY = CurY, savedOrigin = FPageCurX;
  // A subreport printed on its parent inside another one runs within the outer one's output.
  if (!owner) return;
  Guarded(
        [&] {
          for (TfrxSubreport* s : subreports) {
            if (!s->Visible() || s->Page() == nullptr) continue;
            FPageCurX = savedOrigin + s->Left();
            CurX = s->Left();
            CurY = s->Top();
            const bool keepFooter = FKeepFooter;
            Guarded([&] { RunPage(s->Page()); }, [&] { FKeepFooter = keepFooter; });
          }
        },
        [&] {
          CurX = savedX;
          CurY = savedY;
          FPageCurX = savedOrigin;
          // What the subreports printed becomes the band's own, placed where it was printed;
          // its size is final.
          std::vector<TfrxComponent*> views;
          for (TfrxComponent* c : FOutputTo->AllObjects())
            if (ClassCast<TfrxView>(c) != nullptr && ClassCast<TfrxSubreport>(c) == nullptr)
              views.push_back(c);
          for (TfrxComponent* c : views) {
            const Extended left = c->AbsLeft(), top = c->AbsTop();
            c->SetParent(band);
            c->SetLeft(left);
            c->SetTop(top);
            c->SetParentFont(false);
            if (auto stretch = ClassCast<TfrxStretcheable>(c)) stretch->SetStretchMode(smDontStretch);
          }
          FOutputTo.reset();
        });
}

void TfrxEngine::CopyToOutput(TfrxBand* band) {
  // The copy is created with FOutputTo as its parent, so RunSubreportsOnParent finds it among the
  // output's objects.
  auto copy = new TfrxNullBand(FOutputTo.get());
  copy->AssignAll(band);
  copy->SetLeft(band->Left());
  copy->SetTop(band->Top());
  copy->CreateFillMemo();
}
