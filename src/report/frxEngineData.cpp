// The data-band loop: each record of a data band with its header, footer, group headers and
// footers and nested detail bands; data-band columns; drill-down groups; keeping a block of
// bands together so that it moves to the next page as a whole.
#include <algorithm>

#include "base/strutils.h"
#include "report/frxAggregate.h"
#include "report/frxBands.h"
#include "report/frxClass.h"
#include "report/frxDataSet.h"
#include "report/frxEngine.h"
#include "report/frxMemoView.h"
#include "report/frxPages.h"
#include "report/frxPreviewBase.h"

namespace {

// Null or empty is false; a boolean variant counts by its own value, and any other type counts
// only when it compares equal to Variant(true).
bool IsTrue(const Variant& value) {
  if (VarIsNull(value) || VarIsEmpty(value)) return false;
  return VarType(value) == varBoolean ? value.AsBoolean() : value == Variant(true);
}

// A filter of blanks only is no filter; asked for every record, so without copying it.
bool IsBlankFilter(StringView filter) {
  // The check is true for an empty range, so an empty filter is blank too.
  return std::all_of(filter.begin(), filter.end(), [](Char c) { return c <= u' '; });
}

// A report page and a band each keep their own FSubBands; anything that is not a report page is
// cast to a band without a check.
const std::vector<TfrxBand*>& SubBandsOf(TfrxComponent* parent) {
  if (auto page = ClassCast<TfrxReportPage>(parent)) return page->FSubBands;
  return static_cast<TfrxBand*>(parent)->FSubBands;
}

}  // namespace

// Walks each data band under parent once per record of its dataset. A record is shown when it
// passes the band's filter and HasDetailData allows it; the first shown record brings the header
// and the initial group headers, and later ones run CheckGroups. Then comes the band itself, its
// nested detail bands by recursion, and a footer after each record or once at the end. Keeps are
// opened and closed around these steps through StartKeeping and EndKeeping.
void TfrxEngine::ShowDataBands(TfrxComponent* parent) {
  // Pending messages may set Terminated, so it is checked before any work.
  ProcessPendingMessages();
  if (Report->Terminated) return;
  // A copy: scripts run meanwhile may not change what is being walked.
  const std::vector<TfrxBand*> list = SubBandsOf(parent);
  // keepFooterPos and columnPos are preview positions that later records reuse: where the last
  // record began, and where the current row of columns began; rowY is the top of that row.
  int keepFooterPos = 0, columnPos = 0;
  Extended rowY = CurY;
  for (TfrxBand* b : list) {
    auto band = static_cast<TfrxDataBand*>(b);
    TfrxDataSet* dataSet = band->DataSet();
    if (dataSet == nullptr) continue;
    dataSet->First();
    // FLineN counts the records shown since the last group change, while FLineThrough keeps
    // counting for the whole band.
    band->FLineN = 1;
    band->FLineThrough = 1;
    band->SetCurColumn(1);
    TfrxBand* header = band->FHeader;
    bool first = true, headerKept = false;
    ClearLastValues(band);
    while (!dataSet->Eof()) {
      // When the header keep was left open after the first record (KeepFooter with a footer), it
      // ends before the next record, so it covers only the header and the first record.
      if (headerKept && band->KeepHeader && header != nullptr) {
        EndKeeping(band);
        headerKept = false;
      }
      Report->SetCurObject(band);
      const bool pass = IsBlankFilter(band->Filter) || IsTrue(Report->Calc(band->Filter));
      // With PrintIfDetailEmpty set, HasDetailData returns true at once.
      if (pass && HasDetailData(band, band->PrintIfDetailEmpty)) {
        if (first) {
          if (band->KeepHeader && header != nullptr) {
            // StartKeeping does nothing while FIsFirstBand is set, so the first band of a report
            // without a printed title is never kept.
            if (FIsFirstBand) FIsFirstBand = !FTitlePrinted;
            FKeepHeader = !FIsFirstBand;
            StartKeeping(band, 0);
            headerKept = true;
          }
          if (auto h = ClassCast<TfrxHeader>(header); h != nullptr && h->ReprintOnNewPage)
            FHeaderList.AddItem(header, CurX, false);
          ShowBand(header);
          // When the header keep is open it already covers the first record.
          if (band->KeepTogether && !headerKept) StartKeeping(band, 0);
        } else if (band->FGroup == nullptr && band->KeepTogether && !headerKept) {
          StartKeeping(band, 0);
        }
        // The first record prints every group header from level 0 and resets it; later records
        // only print headers whose condition changed.
        if (band->FGroup != nullptr) {
          if (first)
            ShowGroupHeaders(band, 0, true);
          else
            CheckGroups(band, columnPos, rowY);
        }
        // Position before this record, so a kept footer can pull the last record to the next page
        // with it.
        if (band->KeepFooter) keepFooterPos = PreviewPages->GetCurPosition();
        if (band->Columns > 1 && band->CurColumn() == 1) columnPos = PreviewPages->GetCurPosition();

        rowY = CurY;
        CurLine = band->FLineN;
        CurLineThrough = band->FLineThrough;
        ShowBand(band);
        FKeepHeader = false;
        for (TObject* listener : NotifyList)
          if (auto component = ClassCast<TfrxComponent>(listener)) component->OnNotify(band);
        if (first && band->KeepHeader && header != nullptr &&
            !(band->KeepFooter && band->FFooter != nullptr)) {
          EndKeeping(band);
          headerKept = false;
        }
        first = false;
        // The path of printing bands and rows that CheckDrillDown turns into drill names; it is
        // popped again after the nested details.
        FHBandNamesTree.emplace_back(band, band->FLineThrough);
        ++band->FLineN;
        ++band->FLineThrough;
        NextDataColumn(band, columnPos, rowY);

        AddBandOutline(band);
        ShowDataBands(band);
        FHBandNamesTree.pop_back();
        // Leaves the outline level that was entered for this record's OutlineText once its details
        // are done.
        if (!band->OutlineText.empty()) PreviewPages->Outline()->LevelUp();
        FIsFirstBand = false;

        if (band->FooterAfterEach) {
          if (band->KeepFooter) {
            // The keep starts at the position before the record, so the record and its footer move
            // together.
            StartKeeping(band, keepFooterPos);
            FKeepFooter = true;
            ShowBand(band->FFooter);
            EndKeeping(band);
            FKeepFooter = false;
          } else {
            ShowBand(band->FFooter);
          }
        }
      }
      // EndKeeping acts only when this band started the keep, and the headerKept guard spares a
      // header keep that is still open.
      if (band->FGroup == nullptr && band->KeepTogether && !headerKept) EndKeeping(band);
      dataSet->Next();
      // A RowCount of 3 stops after the third shown record, when FLineN becomes 4; filtered-out
      // records do not count, and with groups the count restarts at each group change.
      if ((band->RowCount() != 0 && band->RowCount() < band->FLineN) || Report->Terminated) break;
    }

    // Setting the last column makes NextDataColumn finish the row and place CurY below its tallest
    // column.
    if (band->Columns > 1) band->SetCurColumn(band->Columns);
    NextDataColumn(band, columnPos, rowY);
    // first still being true means no record was shown, so no footers are printed.
    if (!first) {
      if (band->FGroup != nullptr) ShowGroupFooters(band, 0);
      if (FKeeping) FHeaderList.RemoveItem(header);
      if (!band->FooterAfterEach) {
        // The footer keep starts from the last record's position unless the header keep is still
        // open and already covers it.
        if (band->KeepFooter && !headerKept) StartKeeping(band, keepFooterPos);
        FKeepFooter = true;
        ShowBand(band->FFooter);
        if (band->KeepFooter) EndKeeping(band);
        FKeepFooter = false;
      }
      FHeaderList.RemoveItem(header);
      // For a grouped band, the keep opened at the first record lasts until here, after the
      // footer.
      if (band->FGroup != nullptr && band->KeepTogether) EndKeeping(band);
    }
    if (Report->Terminated) break;
    FIsFirstBand = false;
  }
}

// flag ends the search at once. Otherwise a band without detail bands counts as having data and a
// page without them does not; if there are detail bands, the answer is true when any record of any
// detail dataset passes the same test recursively. OnMasterDetail fires before each detail dataset
// is rewound, and the datasets are left where the search stopped.
bool TfrxEngine::HasDetailData(TfrxComponent* component, bool flag) {
  if (flag) return true;
  const bool isPage = ClassCast<TfrxReportPage>(component) != nullptr;
  const std::vector<TfrxBand*>& subBands = SubBandsOf(component);
  if (subBands.empty()) return !isPage;
  for (TfrxBand* b : subBands) {
    auto band = static_cast<TfrxDataBand*>(b);
    TfrxDataSet* dataSet = band->DataSet();
    if (dataSet == nullptr) continue;
    Report->DoNotifyEvent(band, band->OnMasterDetail);
    dataSet->First();
    for (; !dataSet->Eof(); dataSet->Next())
      if (HasDetailData(band, band->PrintIfDetailEmpty)) return true;
  }
  return false;
}

// ---- Groups

void TfrxEngine::ShowGroupHeaders(TfrxDataBand* band, int from, bool initial) {
  // Group levels are taken from outermost to innermost. When level 0 changes among 3 levels, the
  // loop below increments level 0, sets level 1 to 0 and then to 1, and sets level 2 to 0 and then
  // to 1.
  const std::vector<TfrxBand*> chain = band->FGroup->FSubBands;
  const int levels = static_cast<int>(chain.size());
  for (int i = from; i < levels; ++i) {
    TfrxBand* header = chain[static_cast<size_t>(i)];
    if (initial) {
      header->FLineN = 1;
      header->FLineThrough = 1;
      ClearLastValues(header);
    } else {
      ++header->FLineN;
      if (i + 1 < levels) chain[static_cast<size_t>(i + 1)]->FLineN = 0;
      ++header->FLineThrough;
    }
  }
  // A new group starts a new row of columns.
  band->SetCurColumn(1);
  // Drill-down state sets the visibility of the headers and of the band, so it comes before they
  // print.
  CheckDrillDown(band);
  for (int i = from; i < levels; ++i) {
    auto header = static_cast<TfrxGroupHeader*>(chain[static_cast<size_t>(i)]);
    CurLine = header->FLineN;
    CurLineThrough = header->FLineThrough;
    Report->SetCurObject(header);
    // CheckGroups compares each record's condition with this value.
    header->FLastValue = Report->Calc(header->Condition);
    // Vertical columns are never kept together: they are placed when their master band is.
    if (header->KeepTogether && !band->Vertical()) StartKeeping(header, 0);
    ShowBand(header);
    AddBandOutline(header);
    // Only headers marked ReprintOnNewPage are listed; a vertical band's headers go to
    // FVHeaderList, which ShowVerticalBand prints again on each new page.
    if (!header->ReprintOnNewPage) continue;
    if (band->Vertical())
      FVHeaderList.push_back(header);
    else
      FHeaderList.AddItem(header, CurX, false);
  }
}

// Levels are checked from the outermost inward; the first changed level closes itself and every
// inner level, opens them again, and returns, so at most one change is handled per record.
void TfrxEngine::CheckGroups(TfrxDataBand* band, int& columnPos, Extended rowY) {
  CheckDrillDown(band);
  const std::vector<TfrxBand*> chain = band->FGroup->FSubBands;
  for (size_t i = 0; i < chain.size(); ++i) {
    auto header = static_cast<TfrxGroupHeader*>(chain[i]);
    Report->SetCurObject(header);
    const Variant value = Report->Calc(header->Condition);
    if (value == header->FLastValue) continue;
    // The current row of columns is finished before any footer prints.
    if (band->Columns > 1) band->SetCurColumn(band->Columns);
    NextDataColumn(band, columnPos, rowY);
    // The footers show the finished group's last record.
    TfrxDataSet* dataSet = band->DataSet();
    // If Prior throws, the footers print on the current record and no step forward follows.
    bool steppedBack = false;
    try {
      dataSet->Prior();
      steppedBack = true;
    } catch (const Exception&) {
    }
    ShowGroupFooters(band, static_cast<int>(i));
    if (steppedBack) dataSet->Next();
    ShowGroupHeaders(band, static_cast<int>(i), false);
    // Numbering and the RowCount limit restart with the new group.
    band->FLineN = 1;
    ClearLastValues(band);
    return;
  }
}

void TfrxEngine::ShowGroupFooters(TfrxDataBand* band, int from) {
  const std::vector<TfrxBand*> chain = band->FGroup->FSubBands;
  // Footers print innermost first, down to level from. band->FLineN is one past the records in the
  // group, so a group of one record leaves it at 2, which is below 3.
  for (int i = static_cast<int>(chain.size()) - 1; i >= from; --i) {
    TfrxBand* header = chain[static_cast<size_t>(i)];
    if (TfrxBand* footer = header->FFooter) {
      auto groupFooter = ClassCast<TfrxGroupFooter>(footer);
      // A group of one record has its footer hidden; its totals restart all the same.
      if (groupFooter != nullptr && groupFooter->HideIfSingleDataRecord && band->FLineN < 3)
        FAggregates->Reset(footer);
      else
        ShowBand(footer);
    }
    // Leaves the outline level that AddBandOutline entered for this group header.
    if (!header->OutlineText.empty()) PreviewPages->Outline()->LevelUp();
    if (band->Vertical()) {
      std::erase(FVHeaderList, header);
      continue;
    }
    FHeaderList.RemoveItem(header);
    if (static_cast<TfrxGroupHeader*>(header)->KeepTogether) EndKeeping(header);
  }
}

// Each drill-down header gets a name made of the printing path and its own row, such as
// "Master.2.Group1.3" for row 3 of Group1 under row 2 of Master. That name is looked up in the
// report's drill state.
void TfrxEngine::CheckDrillDown(TfrxDataBand* band) {
  const std::vector<TfrxBand*>& chain = band->FGroup->FSubBands;
  for (size_t i = 0; i < chain.size(); ++i) {
    auto header = static_cast<TfrxGroupHeader*>(chain[i]);
    if (!header->DrillDown) continue;
    String name;
    for (const auto& [printing, row] : FHBandNamesTree)
      name += printing->Name() + u"." + IntToStr(row) + u".";
    header->DrillName = name + header->Name() + u"." + IntToStr(header->FLineThrough);
    bool expanded = Report->DrillState().IndexOf(header->DrillName) >= 0;
    // With ExpandDrillDown the stored names mark collapsed groups instead of expanded ones.
    if (header->ExpandDrillDown) expanded = !expanded;
    if (header->Child() != nullptr &&
        !static_cast<TfrxGroupHeader*>(chain.front())->ShowChildIfDrillDown)
      header->Child()->SetVisible(expanded);
    // Inner levels, their footers and the data band follow this level; a collapsed level stops the
    // loop, and the inner levels stay hidden.
    for (size_t j = i + 1; j < chain.size(); ++j) {
      chain[j]->SetVisible(expanded);
      if (chain[j]->FFooter != nullptr) chain[j]->FFooter->SetVisible(expanded);
    }
    band->SetVisible(expanded);
    if (!header->ShowFooterIfDrillDown && header->FFooter != nullptr)
      header->FFooter->SetVisible(expanded);
    if (!expanded) break;
  }
}

// ---- Data-band columns

void TfrxEngine::NextDataColumn(TfrxDataBand* band, int columnPos, Extended rowY) {
  // The deepest bottom reached in the row is kept in FMaxY. While columns remain, CurY goes back
  // to the row's top. After the last column, printing continues below FMaxY when room is left:
  // with page height 1000, footers 100 and FMaxY 850, the 50 left is enough. Otherwise a new
  // column is begun; without a keep, the row's objects are cut from columnPos and pasted there,
  // and CurY moves down by the row's height.
  if (!band->Visible() || band->Columns <= 1) return;
  if (CurY > band->FMaxY) band->FMaxY = CurY;
  if (band->CurColumn() < band->Columns) {
    CurY = rowY;
  } else if (GetPageHeight() - FooterHeight() - band->FMaxY > 0.0001 || FPage->EndlessHeight) {
    CurY = band->FMaxY;
  } else if (FKeeping) {
    NewColumn();
  } else {
    // The whole row of columns moves to the next column or page.
    PreviewPages->CutObjects(columnPos);
    NewColumn();
    PreviewPages->PasteObjects(CurX, CurY);
    CurY += band->FMaxY - rowY;
  }
  band->SetCurColumn(band->CurColumn() + 1);
}

// ---- Keeping together

void TfrxEngine::StartKeeping(TfrxBand* band, int position) {
  // Only one keep is open at a time, and position 0 stands for the current preview position. The
  // Y, outline and anchor positions are saved when the keep starts.
  if (FKeeping || FIsFirstBand) return;
  FKeepCurY = CurY;
  FKeeping = true;
  FKeepBand = band;
  FKeepPosition = position != 0 ? position : PreviewPages->GetCurPosition();
  FKeepOutline = PreviewPages->Outline()->GetCurPosition();
  FKeepAnchor = PreviewPages->GetAnchorCurPosition();
  FAggregates->StartKeep();
}

void TfrxEngine::EndKeeping(TfrxBand* band) {
  // Calls for any band other than the one that started the keep are ignored.
  if (band != FKeepBand) return;
  FKeepCurY = 0;
  FKeeping = false;
  FKeepBand = nullptr;
  FAggregates->EndKeep();
  FKeepHeader = false;
}

void TfrxEngine::ClearLastValues(TfrxBand* band) {
  for (TfrxComponent* obj : band->Objects())
    if (auto memo = ClassCast<TfrxCustomMemoView>(obj)) memo->ResetSuppress();
}

void TfrxEngine::AddBandOutline(TfrxBand* band) {
  if (band->OutlineText.empty() || !band->Visible()) return;
  Report->SetCurObject(band);
  // The band has already been printed, so CurY is its bottom: with CurY 300 and a stretched height
  // of 40, the outline item points to 260.
  const Extended top = CurY - (band->Stretched ? band->FStretchedHeight : band->Height());
  PreviewPages->Outline()->AddItem(VarToStr(Report->Calc(band->OutlineText)),
                                   static_cast<int>(Round(top)));
}
