// The band engine's run: the passes, the report pages with their page datasets, opening and
// closing prepared pages with their page-level bands, and page columns.
#include "report/frxEngine.h"

#include <algorithm>

#include "base/strutils.h"
#include "report/frxAggregate.h"
#include "report/frxBands.h"
#include "report/frxCellCopies.h"
#include "report/frxClass.h"
#include "report/frxDataSet.h"
#include "report/frxPages.h"
#include "report/frxPreviewPages.h"
#include "report/frxUtils.h"

// Appends without checking for an existing entry, so a band can be listed twice. OpenPage and
// StartNextColumn print the entries in the order they were added.
void TfrxHeaderList::AddItem(TfrxBand* band, Extended left, bool isInKeepList) {
  FItems.push_back({band, left, isInKeepList});
}

// Removes only the first entry of the band and does nothing when none matches. Entries that
// OpenPage emptied hold null, so looking for their old band finds nothing.
void TfrxHeaderList::RemoveItem(TfrxBand* band) {
  auto found = std::find_if(FItems.begin(), FItems.end(),
                            [band](const TfrxHeaderListItem& item) { return item.Band == band; });
  if (found != FItems.end()) FItems.erase(found);
}

TfrxEngine::TfrxEngine(TfrxReport* report)
    : TfrxCustomEngine(report),
      FAggregates(std::make_unique<TfrxAggregateList>(report)),
      FCellCopies(std::make_unique<TfrxCellCopies>(report)) {}

TfrxEngine::~TfrxEngine() = default;

// Keeps only the report's direct children that cast to TfrxReportPage, in child order. Any other
// page kind drops out here.
std::vector<TfrxReportPage*> TfrxEngine::ReportPages() const {
  std::vector<TfrxReportPage*> pages;
  for (TfrxComponent* child : Report->Objects())
    if (auto page = ClassCast<TfrxReportPage>(child)) pages.push_back(page);
  return pages;
}

// ---- The run

bool TfrxEngine::Run(bool, bool, TfrxPage* aPage) {
  // A page that is not a report page casts to null, and a null page means the run covers every
  // report page. The two flag parameters are not read.
  auto onlyPage = ClassCast<TfrxReportPage>(aPage);
  bool result = false;
  FMessagesHandledAt = 0;
  // The && skips RunInitialized when Initialize found errors. Finalize runs in every case: on
  // success, on a false result and when an exception propagates.
  Guarded([&] { result = Initialize() && RunInitialized(onlyPage); }, [this] { Finalize(); });
  return result;
}

bool TfrxEngine::RunInitialized(TfrxReportPage* onlyPage) {
  // The datasets are initialized before OnStartReport fires. OnStopReport fires through the guard
  // even when a dialog or a pass raises.
  Report->DataSets().Initialize();
  Report->DoNotifyEvent(Report, Report->OnStartReport);
  bool result = false;
  Guarded(
      [&] {
        // The passes run only when the dialogs answered true. A cancelled dialog makes the run
        // return false with no pages prepared here.
        result = RunDialogs();
        if (result) RunPasses(onlyPage);
      },
      [this] { Report->DoNotifyEvent(Report, Report->OnStopReport); });
  return result;
}

void TfrxEngine::RunPasses(TfrxReportPage* onlyPage) {
  // Every page that will print is registered as a source page and has its aggregates collected
  // before the first pass. FPage follows the loop, so it names the page being registered.
  const std::vector<TfrxReportPage*> pages =
      onlyPage != nullptr ? std::vector<TfrxReportPage*>{onlyPage} : ReportPages();
  for (TfrxReportPage* page : pages) {
    FPage = page;
    PreviewPages->AddSourcePage(page);
    FAggregates->AddItems(page);
  }
  // With one pass, the first pass is already final. With two, the first pass only measures: its
  // pages are cleared and its aggregate values are dropped before the final pass.
  FinalPass = !DoublePass();
  TotalPages = 0;
  PreviewPages->BeginPass();
  int lastColumn = 0;
  Extended lastColumnX = 0;
  auto store = ClassCast<TfrxPreviewPages>(PreviewPages);
  // The last column position is read before the first pass, and only when the store already holds
  // pages. It is written back after the first-pass pages are cleared.
  if (DoublePass() && store != nullptr && PreviewPages->Count() > 0)
    store->GetLastColumnPos(lastColumn, lastColumnX);
  RunReportPages(onlyPage);
  if (!DoublePass()) return;
  // TotalPages takes the first pass's page count, and that count stays set during the final pass.
  TotalPages = PreviewPages->Count();
  // The check below reads FCurPage after ClearFirstPassPages. It is set to the last page first, so
  // an empty store gives -1 and skips restoring the column.
  PreviewPages->FCurPage = PreviewPages->Count() - 1;
  PreviewPages->ClearFirstPassPages();
  if (PreviewPages->FCurPage >= 0 && store != nullptr)
    store->UpdatePageLastColumn(lastColumn, true, lastColumnX);
  // Without this clear, the final pass would add its values on top of the first pass's totals.
  FAggregates->ClearValues();
  FinalPass = true;
  RunReportPages(onlyPage);
}

bool TfrxEngine::Initialize() {
  FPrevFooterHeight = 0;
  FPageBandsOf = nullptr;
  PreviewPages->Initialize();
  PreviewPages->FAddPageAction = apAdd;
  StartDate = Date();
  StartTime = Time();
  Running = true;
  // A run that ended in an exception may have left a block kept.
  FKeeping = FKeepHeader = FKeepFooter = false;
  FKeepBand = nullptr;
  FKeepCurY = 0;
  CurVColumn = 0;
  FAggregates->Clear();

  const std::vector<TfrxReportPage*> pages = ReportPages();
  for (TfrxReportPage* page : pages) {
    FPage = page;
    // Both trees (horizontal, then vertical) are built for every report page, subreport pages
    // included, before anything prints. BuildBandTree works on FPage, which is why FPage is set in
    // the loop.
    BuildBandTree(false);
    BuildBandTree(true);
  }

  // Report.DataSet drives the outer ForEachRecord in RunReportPages and Page.DataSet the inner one
  // in RunPage. Sharing one dataset would make both loops move the same cursor.
  TfrxDataSet* mainDataSet = Report->DataSet();
  for (TfrxReportPage* page : pages) {
    if (mainDataSet != nullptr && page->DataSet() == mainDataSet) {
      Report->Errors().Add(u"Cannot use the same dataset for Report.DataSet and Page.DataSet");
      // A page-level conflict stops checking all further pages. A band-level conflict stops only
      // that page's band loop.
      break;
    }
    for (TfrxBand* band : page->FSubBands) {
      TfrxDataSet* dataSet = static_cast<TfrxDataBand*>(band)->DataSet();
      if (mainDataSet != nullptr && dataSet == mainDataSet) {
        Report->Errors().Add(u"Cannot use the same dataset for Report.DataSet and Band.DataSet");
        break;
      }
      if (page->DataSet() != nullptr && dataSet == page->DataSet()) {
        Report->Errors().Add(u"Cannot use the same dataset for Page.DataSet and Band.DataSet");
        break;
      }
    }
  }
  // Success means the error list is empty, whatever added its entries.
  return Report->Errors().Count() == 0;
}

void TfrxEngine::Finalize() {
  // Dataset finalization is guarded, so the engine state below is reset even when it raises.
  Guarded([this] { Report->DataSets().Finalize(); },
          [this] {
            RestoreVerticalObjects();
            FCellCopies->Clear();
            Running = false;
            // The report may be reloaded after the run, freeing the page and its bands.
            FPage = nullptr;
            FPageBandsOf = nullptr;
            FCurBand = FLastBandOnPage = FStartNewPageBand = nullptr;
            PreviewPages->Finish();
          });
}

bool TfrxEngine::RunDialogs() {
  // A non-blank OnRunDialogs replaces the dialog pages. The handler gets a one-element array
  // preset to true, and the value read back at the array's low bound decides: a boolean is taken
  // as it is, and any other variant is compared with true.
  if (!Trim(Report->OnRunDialogs).empty()) {
    Variant params = VarArrayOf({Variant(true)});
    Report->DoParamEvent(Report->OnRunDialogs, params);
    const Variant answer = VarArrayGet(params, {VarArrayLowBound(params, 1)});
    return VarType(answer) == varBoolean ? answer.AsBoolean() : answer == Variant(true);
  }
  return frxShowDialogPages(Report, OnRunDialog);
}

void TfrxEngine::RunReportPages(TfrxReportPage* onlyPage) {
  // Set once per call, not per record. With a main dataset of 3 records and 2 pages, only the
  // first page of the first record sees it true. With onlyPage it is never cleared.
  FFirstReportPage = true;
  auto runPages = [&] {
    if (onlyPage != nullptr) {
      FPage = onlyPage;
      RunPage(onlyPage);
      return;
    }
    for (TfrxReportPage* page : ReportPages()) {
      FPage = page;
      // The full loop skips subreport pages and invisible pages. An onlyPage runs whatever its
      // flags say.
      if (!page->IsSubReport() && page->Visible()) RunPage(page);
      if (Report->Terminated) break;
      FFirstReportPage = false;
    }
  };
  // A report dataset repeats the whole page sequence once for each of its records.
  if (TfrxDataSet* mainDataSet = Report->DataSet())
    ForEachRecord(mainDataSet, runPages);
  else
    runPages();
}

void TfrxEngine::ForEachRecord(TfrxDataSet* dataSet, const std::function<void()>& step) {
  // Terminated is checked before each step, so a stop takes effect after the current step. An
  // empty dataset runs no step.
  dataSet->First();
  while (!dataSet->Eof() && !Report->Terminated) {
    step();
    dataSet->Next();
  }
}

void TfrxEngine::RunPage(TfrxReportPage* page) {
  // A subreport page prints only its data bands: no page events and no page of its own.
  if (page->IsSubReport()) {
    ShowDataBands(page);
    return;
  }
  FIsFirstBand = true;
  Report->DoNotifyEvent(page, page->OnBeforePrint);
  // A page dataset gives one page instance per record. Otherwise PageCount instances print, and a
  // count of zero prints none.
  if (TfrxDataSet* dataSet = page->DataSet()) {
    ForEachRecord(dataSet, [this] { RunPageInstance(); });
  } else {
    for (int i = 0; i < page->PageCount() && !Report->Terminated; ++i) RunPageInstance();
  }
  Report->DoNotifyEvent(page, page->OnAfterPrint);
}

void TfrxEngine::RunPageInstance() {
  // The instance is skipped when there is no detail data, unless both the page's and the engine's
  // PrintIfEmpty are set. Example: page flag true, engine flag false, no data: nothing prints.
  if (!(FPage->PrintIfEmpty && Report->EngineOptions().PrintIfEmpty) &&
      !HasDetailData(FPage, false))
    return;
  InitPage();

  // Objects placed on the page itself print once, where they stand, through a carrier band that
  // hands them back afterwards.
  std::vector<TfrxComponent*> views;
  // Only direct children that are views and not bands are collected.
  for (TfrxComponent* child : FPage->Objects())
    if (ClassCast<TfrxBand>(child) == nullptr && ClassCast<TfrxView>(child) != nullptr)
      views.push_back(child);
  if (!views.empty()) {
    // giveBack is declared after carrier, so it is destroyed first. The views are back on the page
    // before the carrier is freed, even when ShowBand raises.
    std::unique_ptr<TfrxNullBand> carrier(new TfrxNullBand(FPage));
    struct TGiveBack {
      std::vector<TfrxComponent*>& Views;
      TfrxReportPage* Page;
      ~TGiveBack() {
        for (TfrxComponent* view : Views) view->SetParent(Page);
      }
    } giveBack{views, FPage};
    // The carrier spans the printable area from 0,0, so each view keeps its position on the page.
    carrier->SetBounds(0, 0, PageWidth, GetPageHeight());
    for (TfrxComponent* view : views) view->SetParent(carrier.get());
    carrier->AlignChildren();
    // The data bands then start where the page opening left CurY, whatever height the carrier
    // took.
    const Extended savedY = CurY;
    ShowBand(carrier.get());
    CurY = savedY;
  }

  // Only one builder runs: the native callback first, then a non-blank script event, else the
  // page's data bands.
  if (Report->OnManualBuild)
    Report->OnManualBuild(FPage);
  else if (!Trim(FPage->OnManualBuild).empty())
    Report->DoNotifyEvent(FPage, FPage->OnManualBuild);
  else
    ShowDataBands(FPage);

  FIsLastPage = true;
  // The width is the margins plus PageWidth for an endless width, else the paper width. For an
  // endless height, the height is footers plus CurY plus both margins. Example: footers 40, CurY
  // 500 and margins of 10 mm each give 540 + 20·frxPixelsPerMM.
  if (FPage->EndlessWidth || FPage->EndlessHeight) {
    const Extended width = FPage->EndlessWidth
                               ? FPage->LeftMargin * frxPixelsPerMM + PageWidth +
                                     FPage->RightMargin * frxPixelsPerMM
                               : FPage->PaperWidth() * frxPixelsPerMM;
    Extended height = FPage->PaperHeight() * frxPixelsPerMM;
    if (FPage->EndlessHeight) {
      height = FooterHeight() + CurY + FPage->TopMargin * frxPixelsPerMM +
               FPage->BottomMargin * frxPixelsPerMM;
      PageHeight = FooterHeight() + CurY;
    }
    if (auto store = ClassCast<TfrxPreviewPages>(PreviewPages))
      store->UpdatePageDimensions(FPage, width, height);
  }
  EndPage();
  // Reset so that page breaks during the next instance do not count as the last page.
  FIsLastPage = false;
}

// ---- Pages

void TfrxEngine::InitPage() {
  // The list is rebuilt for each page instance. A page without a title or header leaves null
  // entries, which OpenPage skips.
  FHeaderList.Clear();
  TfrxBand* title = PageBand(TfrxReportTitle::StaticClass());
  TfrxBand* header = PageBand(TfrxPageHeader::StaticClass());
  if (FPage->TitleBeforeHeader) {
    FHeaderList.AddItem(title, 0, false);
    FHeaderList.AddItem(header, 0, false);
  } else {
    FHeaderList.AddItem(header, 0, false);
    FHeaderList.AddItem(title, 0, false);
  }
  // Sizes are in mm and are turned into pixels. Example: paper 297 with margins 10 and 10 gives
  // 277·frxPixelsPerMM.
  PageHeight = (FPage->PaperHeight() - FPage->TopMargin - FPage->BottomMargin) * frxPixelsPerMM;
  PageWidth = (FPage->PaperWidth() - FPage->LeftMargin - FPage->RightMargin) * frxPixelsPerMM;
  CurX = CurY = FPageCurX = 0;
  CurColumn = 1;
  FVMasterBand = nullptr;
  FIsFirstPage = true;
  FIsLastPage = false;
  PreviewPages->Outline()->LevelRoot();
  if (FPage->ResetPageNumbers) PreviewPages->ResetLogicalPageNumber();

  auto store = ClassCast<TfrxPreviewPages>(PreviewPages);
  // The page continues on the last prepared page instead of opening one, starting from that page's
  // stored column and last Y.
  if (PreviewPages->Count() > 0 && FPage->PrintOnPreviousPage && store != nullptr) {
    PreviewPages->FCurPage = PreviewPages->Count() - 1;
    int column = 0;
    store->GetLastColumnPos(column, CurX);
    // A single-column page, or a title shown on the previous page, restarts at the left edge. The
    // title then prints across all columns, because CurColumn is set to Columns() while it prints.
    const bool continueTitle =
        FPage->Columns() < 2 || (title != nullptr && FPage->ShowTitleOnPreviousPage);
    if (continueTitle) {
      CurX = 0;
      column = 0;
    }
    CurY = PreviewPages->GetLastY(CurX);
    // A stored column other than 0 is continued. Column 0 means the first column starts at the
    // current Y.
    if (column != 0)
      CurColumn = column;
    else
      FFirstColumnY = CurY;
    // The title leaves the list so that page openings never repeat it. When continuing, it prints
    // once through ShowBand(TClass).
    FHeaderList.RemoveItem(title);
    if (continueTitle) {
      CurColumn = FPage->Columns();
      ShowBand(TfrxReportTitle::StaticClass());
      CurColumn = 1;
      FFirstColumnY = CurY;
    }
  } else {
    // A fresh page prints the header list: the title and the page header in the chosen order.
    OpenPage();
    FFirstColumnY = CurY;
  }
  if (FFirstReportPage) PreviewPages->FFirstPage = PreviewPages->FCurPage;

  TfrxBand* columnHeader = PageBand(TfrxColumnHeader::StaticClass());
  // The column header prints once here, then is listed at the current CurX. StartNextColumn and
  // OpenPage repeat it from the list.
  ShowBand(columnHeader);
  FColumnStartY = CurY;
  FHeaderList.AddItem(columnHeader, CurX, false);
  FHeaderList.RemoveItem(title);
  AddPageOutline();
}

void TfrxEngine::AddPageOutline() {
  // Empty outline text adds no item. Otherwise the evaluated text becomes a root-level item at
  // position 0.
  if (FPage->OutlineText.empty()) return;
  PreviewPages->Outline()->LevelRoot();
  PreviewPages->Outline()->AddItem(VarToStr(Report->Calc(FPage->OutlineText)), 0);
}

void TfrxEngine::OpenPage() {
  // The reset makes FreeSpace subtract the full FooterHeight again until the last page's footer
  // sets a value.
  FPrevFooterHeight = 0;
  PreviewPages->AddPage(FPage);
  CurY = 0;
  // The underlay prints first. CurY goes back to 0 afterwards, so the headers begin at the top
  // whatever the overlay's height.
  ShowOverlay(false);
  CurY = 0;
  const Extended savedX = CurX;
  FFirstColumnY = 0;
  for (int i = 0; i < FHeaderList.Count(); ++i) {
    TfrxHeaderListItem& entry = FHeaderList.Items(i);
    CurX = entry.Left;
    TfrxBand* band = entry.Band;
    // Skipped entries are the emptied title and the band that started the new page.
    if (band == nullptr || band == FStartNewPageBand) continue;
    // A page header not meant for the first page is dropped there, or only its child prints when
    // PrintChildIfInvisible is set.
    if (auto pageHeader = ClassCast<TfrxPageHeader>(band);
        pageHeader != nullptr && FIsFirstPage && !pageHeader->PrintOnFirstPage) {
      if (!pageHeader->PrintChildIfInvisible) continue;
      band = pageHeader->Child();
      if (band == nullptr) continue;
    }
    const bool isHeader = ClassCast<TfrxHeader>(band) != nullptr;
    // While headers are kept, or for an entry in the keep list, the entry is skipped unless a
    // footer is being kept. A header is also skipped when it is the band that caused the break.
    if (((isHeader && FKeepHeader) || entry.IsInKeepList) && !FKeepFooter) continue;
    if (isHeader && (FDontShowHeaders || band == FLastBandOnPage)) continue;
    if (ClassCast<TfrxGroupHeader>(band) != nullptr && FDontShowHeaders) continue;

    // FOverflow, the line counters and the call flags hold only for this print. The cleanup
    // restores them even when ShowBand raises.
    band->FOverflow = true;
    const int savedLine = CurLine, savedLineThrough = CurLineThrough;
    CurLine = band->FLineN;
    CurLineThrough = band->FLineThrough;
    FCallFromAddPage = true;
    FCallFromPHeader = ClassCast<TfrxPageHeader>(band) != nullptr;
    // The title prints once: its entry is emptied.
    const bool isTitle = ClassCast<TfrxReportTitle>(band) != nullptr;
    if (isTitle) entry.Band = nullptr;
    Guarded(
        [&] {
          ShowBand(band);
          // A printed page header sets the column start to its stretched height, so later columns
          // begin below it.
          if (FCallFromPHeader) FFirstColumnY = band->FStretchedHeight;
          if (isTitle && FIsFirstBand) FTitlePrinted = true;
        },
        [&] {
          FCallFromAddPage = FCallFromPHeader = false;
          band->FOverflow = false;
          CurLine = savedLine;
          CurLineThrough = savedLineThrough;
        });
  }
  CurX = savedX;
  FColumnStartY = CurY;
}

void TfrxEngine::ShowOverlay(bool onTop) {
  auto overlay = ClassCast<TfrxOverlay>(PageBand(TfrxOverlay::StaticClass()));
  if (overlay == nullptr || overlay->PrintOnTop != onTop) return;
  CurY = 0;
  ShowBand(overlay);
}

void TfrxEngine::NewPage() {
  // A kept block that no longer fits from its start stops being kept and breaks where it stands.
  // Example: page 1000, footers 50, keep started at 100, CurY 950, band 120: 950-100+120=970 >
  // 950.
  if (FKeepBand != nullptr &&
      CurY - FKeepCurY + FKeepBand->Height() > GetPageHeight() - FooterHeight()) {
    FKeeping = false;
    FAggregates->EndKeep();
  }
  TfrxBand* keptHeader = nullptr;
  // The kept objects are cut from the closing page, and a kept footer's aggregate value is taken
  // out. Both return after the new page opens.
  if (FKeeping) {
    if (FKeepFooter) FAggregates->DeleteValue(FKeepBand);
    PreviewPages->CutObjects(FKeepPosition);
    // A kept data band with KeepHeader loses its header from the list only when the page's last Y
    // differs from CurY, so OpenPage does not print it. It is listed again after the paste.
    if (auto data = ClassCast<TfrxDataBand>(FCurBand);
        data != nullptr && data->KeepHeader &&
        std::abs(PreviewPages->GetLastY(0) - CurY) >= 0.0001) {
      keptHeader = data->FHeader;
      if (keptHeader != nullptr) FHeaderList.RemoveItem(keptHeader);
    }
  }
  // OpenPage then skips repeating a header that is the band being printed.
  FLastBandOnPage = FCurBand;
  EndPage();
  // On an endless page, the closed page is resized to its content: PageWidth and footers plus CurY
  // are turned back into mm, with the margins added.
  if (FPage->EndlessHeight && PreviewPages->Count() > 0) {
    const int last = PreviewPages->Count() - 1;
    if (TfrxReportPage* page = PreviewPages->GetPage(last)) {
      page->SetSizeAndDimensions(
          256, PageWidth / frxPixelsPerMM + FPage->LeftMargin + FPage->RightMargin,
          (FooterHeight() + CurY) / frxPixelsPerMM + FPage->TopMargin + FPage->BottomMargin);
      PreviewPages->ModifyPage(last, page);
    }
  }
  OpenPage();
  FLastBandOnPage = nullptr;
  if (FKeeping) {
    FAggregates->EndKeep();
    // The pasted block sits below the new page's headers. Outline items and anchors shift by the
    // same rounded top, and CurY continues after the block.
    PreviewPages->PasteObjects(0, CurY);
    const int top = static_cast<int>(Round(CurY));
    PreviewPages->Outline()->ShiftItems(FKeepOutline, top);
    PreviewPages->ShiftAnchors(FKeepAnchor, top);
    CurY = PreviewPages->GetLastY(0);
    if (FKeepFooter) FAggregates->AddValue(FKeepBand, 0);
    if (keptHeader != nullptr) FHeaderList.AddItem(keptHeader, 0, false);
  }
  // Keeping ends on every path, whether or not a block was moved.
  FKeeping = false;
  FKeepHeader = false;
  FKeepCurY = 0;
  AddPageOutline();
}

void TfrxEngine::NewColumn() {
  // The last column opens a new page instead: column 3 of 3 calls NewPage.
  if (CurColumn >= FPage->Columns()) {
    NewPage();
    return;
  }
  if (FKeeping) {
    if (FKeepFooter) FAggregates->DeleteValue(FKeepBand);
    PreviewPages->CutObjects(FKeepPosition);
    // After the cut, CurY goes back to the last Y, so the column footer prints below the content
    // that stays.
    CurY = PreviewPages->GetLastY(0);
  }
  FLastBandOnPage = FCurBand;
  ShowColumnFooter();
  StartNextColumn();
  FLastBandOnPage = nullptr;
  if (FKeeping) {
    FAggregates->EndKeep();
    PreviewPages->PasteObjects(CurX, CurY);
    const int top = static_cast<int>(Round(CurY));
    PreviewPages->Outline()->ShiftItems(FKeepOutline, top);
    PreviewPages->ShiftAnchors(FKeepAnchor, top);
    CurY = PreviewPages->GetLastY(CurX);
    if (FKeepFooter) FAggregates->AddValue(FKeepBand, 0);
  }
  FKeeping = false;
  FKeepHeader = false;
}

void TfrxEngine::StartNextColumn() {
  // Example: column 3 with two stored positions and ColumnWidth 60 gives index 2, and x =
  // 120·frxPixelsPerMM.
  ++CurColumn;
  // A column without a stored position stands where equal columns would put it.
  const TStringList* positions = FPage->ColumnPositions();
  const int index = CurColumn - 1;
  const Extended x =
      (index < positions->Count() ? StrToFloatAnySeparator((*positions)[index])
                                  : index * FPage->ColumnWidth) *
      frxPixelsPerMM;
  // Every column starts at FFirstColumnY. The listed bands repeat, shifted by x, except page
  // headers, emptied entries, the breaking band and kept entries, and none repeat while headers
  // are kept.
  CurY = FFirstColumnY;
  for (int i = 0; i < FHeaderList.Count(); ++i) {
    const TfrxHeaderListItem& entry = FHeaderList.Items(i);
    CurX = entry.Left + x;
    TfrxBand* band = entry.Band;
    if (band == nullptr || ClassCast<TfrxPageHeader>(band) != nullptr ||
        band == FLastBandOnPage || entry.IsInKeepList || FKeepHeader)
      continue;
    ShowBandDirectly(band);
  }
  CurX = FPageCurX + x;
  FColumnStartY = CurY;
}

void TfrxEngine::ShowBandDirectly(TfrxBand* band) {
  // The walk goes down the child chain. An invisible band ends the chain unless
  // PrintChildIfInvisible is set. FinishBand and the FOverflow reset run even when output raises.
  for (; band != nullptr; band = band->Child()) {
    band->FOverflow = true;
    StretchBand(band);
    Guarded(
        [&] {
          if (!band->Visible()) return;
          band->SetLeft(CurX);
          band->SetTop(CurY);
          OutputBand(band);
          CurY += band->Height();
        },
        [&] {
          FinishBand(band);
          band->FOverflow = false;
        });
    if (!band->Visible() && !band->PrintChildIfInvisible) break;
  }
}

void TfrxEngine::OutputBand(TfrxBand* band) {
  band->CreateFillMemo();
  PreviewPages->AddObject(band);
}

void TfrxEngine::ShowColumnFooter() {
  TfrxBand* footer = PageBand(TfrxColumnFooter::StaticClass());
  // Without a column footer there is no print and no aggregate reset. An invisible footer still
  // resets its totals.
  if (footer == nullptr) return;
  StretchBand(footer);
  Guarded(
      [&] {
        if (!footer->Visible()) return;
        // The footer's left is relative to the page start, CurX - FPageCurX.
        footer->SetLeft(CurX - FPageCurX);
        footer->SetTop(CurY);
        OutputBand(footer);
        CurY += footer->Height();
      },
      [&] { FinishBand(footer); });
  FAggregates->Reset(footer);
}

void TfrxEngine::EndPage() {
  // FCallFromEndPage is true only while this method prints the summary. An EndPage reached during
  // that print leaves out the column footer and a second summary.
  if (!FCallFromEndPage) ShowColumnFooter();
  if (!FIsLastPage) {
    CurX = FPageCurX;
    CurColumn = 1;
  }
  auto store = ClassCast<TfrxPreviewPages>(PreviewPages);
  // Multi-column pages store the column reached and its CurX, which InitPage reads when a later
  // page prints on this one.
  if (FPage->Columns() > 1 && store != nullptr) store->UpdatePageLastColumn(CurColumn, false, CurX);
  if (FIsLastPage && !FCallFromEndPage) {
    FCallFromEndPage = true;
    TfrxBand* summary = PageBand(TfrxReportSummary::StaticClass());
    const Extended before = CurY;
    Guarded([&] { ShowBand(summary); }, [this] { FCallFromEndPage = false; });
    // On an endless page, the summary's height is added to PageHeight and the stored page size.
    if (FPage->EndlessHeight && summary != nullptr) {
      PageHeight += CurY - before;
      if (store != nullptr)
        store->UpdatePageDimensions(
            FPage,
            FPage->LeftMargin * frxPixelsPerMM + PageWidth + FPage->RightMargin * frxPixelsPerMM,
            GetPageHeight() + FPage->TopMargin * frxPixelsPerMM +
                FPage->BottomMargin * frxPixelsPerMM);
    }
  }
  // The top overlay prints after the page footer, so it lies over everything on the page.
  ShowPageFooter();
  ShowOverlay(true);
  FIsFirstPage = false;
}

void TfrxEngine::ShowPageFooter() {
  auto footer = ClassCast<TfrxPageFooter>(PageBand(TfrxPageFooter::StaticClass()));
  if (footer == nullptr) return;
  // The footer is pinned to the bottom of the page height.
  CurY = GetPageHeight() - footer->Height();
  // The footer height is recorded only on the last page, when the footer prints there and this is
  // not the summary's print. FreeSpace then subtracts just this height.
  FPrevFooterHeight =
      FIsLastPage && footer->PrintOnLastPage && !FCallFromEndPage ? footer->Height() : 0;
  StretchBand(footer);
  bool dropped = false;
  Guarded(
      [&] {
        if (!footer->Visible()) return;
        footer->SetLeft(0);
        footer->SetTop(CurY);
        dropped = (FIsFirstPage && !footer->PrintOnFirstPage) ||
                  (FIsLastPage && !footer->PrintOnLastPage && !FCallFromEndPage);
        if (dropped) return;
        footer->CreateFillMemo();
        // BandExists keeps the same footer from being added twice to one page.
        if (!PreviewPages->BandExists(footer)) PreviewPages->AddObject(footer);
        CurY += footer->Height();
      },
      [&] { FinishBand(footer); });
  // A footer left off its page keeps its totals for the next one.
  if (!dropped) FAggregates->Reset(footer);
}

// ---- Space on the page

Extended TfrxEngine::GetPageHeight() {
  // An endless page is always exactly as tall as its content plus footers.
  if (FPage != nullptr && FPage->EndlessHeight) return FooterHeight() + CurY;
  return PageHeight;
}

Extended TfrxEngine::FooterHeight() {
  if (FPage == nullptr) return 0;
  Extended height = 0;
  // Only the bands themselves count, not their children. HeaderHeight adds the whole child chains.
  if (TfrxBand* band = PageBand(TfrxColumnFooter::StaticClass())) height += band->Height();
  if (TfrxBand* band = PageBand(TfrxPageFooter::StaticClass())) height += band->Height();
  return height;
}

Extended TfrxEngine::HeaderHeight() {
  if (FPage == nullptr) return 0;
  Extended height = 0;
  for (TClass bandClass : {TfrxColumnHeader::StaticClass(), TfrxPageHeader::StaticClass()})
    for (TfrxBand* band = PageBand(bandClass); band != nullptr; band = band->Child())
      height += band->Height();
  return height;
}

Extended TfrxEngine::FreeSpace() {
  if (FPage != nullptr && FPage->EndlessHeight) return 1e6;
  // Example: page 1000, CurY 700, previous footer 40 leaves 260.
  if (FPrevFooterHeight != 0) return GetPageHeight() - FPrevFooterHeight - CurY;
  return GetPageHeight() - FooterHeight() - CurY;
}

// Keeping is dropped entirely. Objects already output stay where they are.
void TfrxEngine::BreakAllKeep() {
  FKeepCurY = 0;
  FKeeping = false;
  FKeepBand = nullptr;
  FAggregates->EndKeep();
  FKeepHeader = false;
}

Variant TfrxEngine::GetAggregateValue(const String& name, const String& expression,
                                      TfrxBand* band, int flags) {
  // The current band and vertical column are passed along with the request.
  return FAggregates->GetValue(FCurBand, CurVColumn, name, expression, band, flags);
}

TfrxBand* TfrxEngine::PageBand(TClass bandClass) {
  // The cache is emptied whenever FPage changes. Null answers are cached too, so a missing band
  // class is searched for only once per page.
  if (FPageBandsOf != FPage) {
    FPageBands.clear();
    FPageBandsOf = FPage;
  }
  for (const auto& [known, band] : FPageBands)
    if (known == bandClass) return band;
  TfrxBand* band = FPage->FindBand(bandClass);
  FPageBands.emplace_back(bandClass, band);
  return band;
}

void TfrxEngine::ShowBand(TClass bandClass) {
  // FindBand is called directly, without the cache. With no page set, nothing prints.
  if (FPage != nullptr) ShowBand(FPage->FindBand(bandClass));
}
