// Printing one band: its objects get their data and grow to their text, push the objects below
// them down, the band takes its height and is placed, moved to the next column or page, or cut
// into parts across pages.
#include <algorithm>
#include <map>
#include <optional>

#include "base/strutils.h"
#include "report/frxAggregate.h"
#include "report/frxBands.h"
#include "report/frxCellCopies.h"
#include "report/frxClass.h"
#include "report/frxDMPClass.h"
#include "report/frxEngine.h"
#include "report/frxMemoView.h"
#include "report/frxPages.h"
#include "report/frxPreviewBase.h"

namespace {

// A dot-matrix text with a bottom frame line needs one more character row.
bool NeedsFrameRow(const TfrxComponent* obj) {
  auto memo = ClassCast<const TfrxDMPMemoView>(obj);
  return memo != nullptr && memo->Frame()->Typ().Contains(ftBottom);
}

// A band's printable objects in a list borrowed from the engine's pool and given back at the end
// of the scope (scopes nest: a subreport prints bands while its parent band's list is held, and
// objects its events make or free must not change the list being walked).
class TPrintableObjectList {
 public:
  using TPool = std::vector<std::vector<TfrxPrintable>>;
  TPrintableObjectList(TPool& pool, TfrxPrintableObjects& printable, const TfrxComponent* band)
      : FPool(pool) {
    if (!pool.empty()) {
      FList = std::move(pool.back());
      pool.pop_back();
    }
    // Element by element: a band holds a handful of objects, and a block copy is a call into
    // the C library (under Wine about 9 ns each, twice for every printed band).
    FList.clear();
    for (const TfrxPrintable& object : printable.Of(band)) FList.push_back(object);
  }
  TPrintableObjectList(const TPrintableObjectList&) = delete;
  TPrintableObjectList& operator=(const TPrintableObjectList&) = delete;
  ~TPrintableObjectList() { FPool.push_back(std::move(FList)); }

  std::vector<TfrxPrintable>& List() { return FList; }

 private:
  TPool& FPool;
  std::vector<TfrxPrintable> FList;
};

// Whether `list` holds exactly the band's objects, in order: bands hold report components only.
bool SameObjects(const TfrxComponent* band, const std::vector<TfrxPrintable>& list) {
  const auto& objects = band->Objects();
  return objects.size() == list.size() &&
         std::equal(objects.begin(), objects.end(), list.begin(),
                    [](const TfrxComponent* a, const TfrxPrintable& b) { return a == b.Object; });
}

struct TRectE {
  Extended Left, Top, Right, Bottom;
};

bool OverlapH(const TRectE& a, const TRectE& b) {
  return b.Left < a.Right - frxEngineEpsilon && b.Right > a.Left + frxEngineEpsilon;
}

bool OverlapV(const TRectE& a, const TRectE& b) {
  return b.Top < a.Bottom - frxEngineEpsilon && b.Bottom > a.Top + frxEngineEpsilon;
}

}  // namespace

void TfrxEngine::ShowBand(TfrxBand* band) {
  if (band == nullptr) return;
  if (band->KeepChild) StartKeeping(band, 0);
  DoShowBand(band);
  auto data = ClassCast<TfrxDataBand>(band);
  // Children print with the first column of a row only.
  TfrxBand* child = data != nullptr && data->CurColumn() > 1 ? nullptr : band->Child();
  if (child != nullptr && (band->Visible() || band->PrintChildIfInvisible)) ShowBand(child);
  if (band->KeepChild) EndKeeping(band);
  if (data != nullptr) FAggregates->AddValue(band, 0);
}

void TfrxEngine::DoShowBand(TfrxBand* band) {
  if (band->Vertical()) {
    ShowVerticalBand(band);
    return;
  }
  if (band->FHasVBands && ClassCast<TfrxPageHeader>(band) == nullptr)
    MakeVerticalColumns(band);
  const bool isData = ClassCast<TfrxDataBand>(band) != nullptr;
  auto group = ClassCast<TfrxGroupHeader>(band);

  if (!FCallFromAddPage && band->Visible() && band->StartNewPage && FOutputTo == nullptr &&
      ((!isData && group == nullptr) || band->FLineN != 1)) {
    FStartNewPageBand = band;
    if (group != nullptr && group->ResetPageNumbers) PreviewPages->ResetLogicalPageNumber();
    NewPage();
    FStartNewPageBand = nullptr;
  }

  StretchBand(band);
  band->FStretchedHeight = band->Height();
  Guarded([&] { PlaceBand(band); }, [&] { FinishBand(band); });
  // A footer's totals start again after the footer.
  FAggregates->Reset(band);
  if (band->Visible()) RunSubreports(band);
}

void TfrxEngine::PlaceBand(TfrxBand* band) {
  if (!band->Visible()) return;
  auto data = ClassCast<TfrxDataBand>(band);
  const bool multiColumn = data != nullptr && data->Columns > 1;
  const bool isNull = ClassCast<TfrxNullBand>(band) != nullptr;
  if (!multiColumn && ClassCast<TfrxOverlay>(band) == nullptr && !isNull &&
      FOutputTo == nullptr && FreeSpace() < band->Height()) {
    if ((band->AllowSplit && !FKeeping) ||
        (band->Height() > GetPageHeight() - FooterHeight() && !band->FHasVBands)) {
      if (!band->AllowSplit && band->FLineThrough > 1 && !band->StartNewPage) {
        FCurBand = band;
        NewColumn();
      }
      if (FKeeping) EndKeeping(band);
      SplitBand(band);
      return;
    }
    if (!FKeeping) ResetSuppressRepeated(band);
    if (!(FCallFromPHeader && ClassCast<TfrxChild>(band) != nullptr)) NewColumn();
  }
  if (!isNull) {
    band->SetLeft(multiColumn ? band->Left() + CurX : CurX);
    band->SetTop(CurY);
  }
  if (FOutputTo != nullptr) {
    CopyToOutput(band);
  } else if (band->FHasVBands && ClassCast<TfrxPageHeader>(band) == nullptr) {
    OutputVerticalMaster(band);
  } else {
    band->CreateFillMemo();
    if (!FCallFromAddPage || !PreviewPages->BandExists(band)) PreviewPages->AddObject(band);
  }
  CurY += band->Height();
}

void TfrxEngine::StretchBand(TfrxBand* band) {
  FCurBand = band;
  BuildShiftTree(band);
  Report->SetCurObject(band);
  // The vertical master band was made ready, and its columns copied, before.
  const bool master = IsVerticalMaster(band);
  if (!master) {
    band->BeforePrint();
    Report->DoBeforePrint(band);
  }

  const bool bandVisible = band->Visible();
  bool grew = false;
  std::vector<TfrxSubreport*> onParent;
  TPrintableObjectList preparedList(FObjectListPool, FPrintable, band);
  std::vector<TfrxPrintable>& prepared = preparedList.List();
  if (master && band->FOriginalObjectsCount >= 0 &&
      prepared.size() > static_cast<size_t>(band->FOriginalObjectsCount))
    prepared.resize(static_cast<size_t>(band->FOriginalObjectsCount));
  for (const TfrxPrintable& printable : prepared) {
    TfrxReportComponent* obj = printable.Object;
    if (printable.Subreport != nullptr && printable.Subreport->PrintOnParent)
      onParent.push_back(printable.Subreport);
    Report->SetCurObject(obj);
    obj->BeforePrint();
    if (bandVisible) {
      Report->DoBeforePrint(obj);
      if (obj->Visible()) {
        obj->GetData();
        Report->DoNotifyEvent(obj, obj->OnAfterData());
      }
    }
    TfrxStretcheable* stretch = printable.Stretcheable;
    if (bandVisible && obj->Visible() && stretch != nullptr &&
        stretch->StretchMode() != smDontStretch) {
      const Extended height = stretch->CalcHeight();
      if (height > stretch->Height()) {
        stretch->SetShiftAmount(height - stretch->Height());
        stretch->SetHeight(height);
        grew = true;
      } else {
        stretch->SetShiftAmount(0);
      }
    }
  }
  if (!bandVisible) return;
  if (grew) ShiftObjects(band, 0, true);
  if (!onParent.empty()) RunSubreportsOnParent(band, onParent);

  // The band's objects as they were prepared, unless the band's events or its subreports
  // changed them meanwhile.
  std::optional<TPrintableObjectList> changedList;
  if (!SameObjects(band, prepared)) changedList.emplace(FObjectListPool, FPrintable, band);
  const std::vector<TfrxPrintable>& objects = changedList ? changedList->List() : prepared;
  Extended maxBottom = 0;
  const TfrxComponent* lowest = nullptr;
  for (const TfrxPrintable& printable : objects)
    if (TfrxReportComponent* obj = printable.Object; obj->Top() + obj->Height() > maxBottom) {
      maxBottom = obj->Top() + obj->Height();
      lowest = obj;
    }
  if (lowest != nullptr && NeedsFrameRow(lowest)) maxBottom += frxCharHeight;
  if (band->Stretched) band->SetHeight(maxBottom);
  Report->DoNotifyEvent(band, band->OnAfterCalcHeight);
  for (const TfrxPrintable& printable : objects)
    if (TfrxStretcheable* stretch = printable.Stretcheable;
        stretch != nullptr && stretch->StretchMode() == smMaxHeight)
      stretch->SetHeight(maxBottom - stretch->Top() - (NeedsFrameRow(stretch) ? frxCharHeight : 0));
}

void TfrxEngine::BuildShiftTree(TfrxBand* band) {
  if (!band->ShiftChildren().empty()) return;
  TPrintableObjectList objectList(FObjectListPool, FPrintable, band);
  // A band without objects keeps its empty tree: nothing to build, and nothing to allocate for
  // it each time it prints.
  if (objectList.List().empty()) return;
  // Ordered by the "%9.2f" text of their tops, equal texts keeping their order.
  std::vector<std::pair<String, TfrxReportComponent*>> keyed;
  for (const TfrxPrintable& printable : objectList.List()) {
    TfrxReportComponent* obj = printable.Object;
    obj->SetShiftChildren({});
    keyed.emplace_back(Format(u"%9.2f", {obj->Top()}), obj);
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });

  // Entry 0 stands for the band's top edge; the others are the objects in that order.
  std::vector<TfrxReportComponent*> order{band};
  std::vector<TRectE> rects{{0, band->Top() - 2, band->Width(), band->Top() - 1}};
  for (const auto& [key, obj] : keyed) {
    order.push_back(obj);
    const Extended left = band->Left() + obj->Left(), top = band->Top() + obj->Top();
    rects.push_back({left, top, left + obj->Width(), top + obj->Height()});
  }
  std::vector<std::vector<TfrxReportComponent*>> children(order.size());
  for (size_t a = 0; a < order.size(); ++a)
    for (size_t b = a + 1; b < order.size(); ++b) {
      const TRectE& ra = rects[a];
      const TRectE& rb = rects[b];
      if (OverlapV(ra, rb) || !(ra.Top < rb.Top) || !OverlapH(ra, rb)) continue;
      const TRectE overlap{std::max(ra.Left, rb.Left), 0, std::min(ra.Right, rb.Right), 0};
      bool blocked = false;
      for (size_t m = a + 1; m < b && !blocked; ++m)
        blocked = !OverlapV(rects[m], ra) && !OverlapV(rects[m], rb) && OverlapH(overlap, rects[m]);
      if (!blocked) children[a].push_back(order[b]);
    }
  for (size_t i = 1; i < order.size(); ++i) order[i]->SetShiftChildren(std::move(children[i]));
  band->SetShiftChildren(std::move(children[0]));
}

void TfrxEngine::ShiftObjects(TfrxReportComponent* parent, Extended amount, bool parentIsBand) {
  for (TfrxReportComponent* obj : parent->ShiftChildren()) {
    auto view = ClassCast<TfrxView>(obj);
    const TfrxShiftMode mode = view != nullptr ? view->ShiftMode() : smAlways;
    switch (mode) {
      case smAlways:
        obj->SetTop(obj->Top() + amount);
        ShiftObjects(obj, amount + obj->ShiftAmount(), false);
        break;
      case smDontShift: ShiftObjects(obj, amount + obj->ShiftAmount(), false); break;
      case smWhenOverlapped: {
        const Extended bottom = parent->Top() + parent->Height();
        if (!parentIsBand && obj->Top() < bottom) {
          const Extended moved = bottom - obj->Top();
          obj->SetTop(bottom);
          ShiftObjects(obj, moved + obj->ShiftAmount(), false);
        } else {
          ShiftObjects(obj, obj->ShiftAmount(), false);
        }
        break;
      }
    }
    obj->SetShiftAmount(0);
  }
}

void TfrxEngine::FinishBand(TfrxBand* band) {
  TPrintableObjectList objectList(FObjectListPool, FPrintable, band);
  const std::vector<TfrxPrintable>& objects = objectList.List();
  if (band->Visible())
    for (const TfrxPrintable& printable : objects) {
      Report->SetCurObject(printable.Object);
      Report->DoAfterPrint(printable.Object);
    }
  for (const TfrxPrintable& printable : objects) printable.Object->AfterPrint();
  Report->SetCurObject(band);
  Report->DoAfterPrint(band);
  band->AfterPrint();
  if (band->FOriginalObjectsCount != -1) {
    while (static_cast<int>(band->Objects().size()) > band->FOriginalObjectsCount) {
      // Cross-tab cells are kept for the next row; what subreports printed goes.
      TfrxComponent* added = band->Objects().back();
      if (!FCellCopies->Release(added)) delete added;
    }
    band->FOriginalObjectsCount = -1;
  }
}

void TfrxEngine::ResetSuppressRepeated(TfrxBand* band) {
  bool any = false;
  for (TfrxComponent* obj : band->Objects()) {
    auto memo = ClassCast<TfrxCustomMemoView>(obj);
    if (memo == nullptr || !memo->SuppressRepeated()) continue;
    memo->ResetSuppress();
    any = true;
  }
  if (!any || band->FHasVBands) return;
  // The values were suppressed against the previous page: the band is prepared again.
  FinishBand(band);
  CurLine = band->FLineN;
  CurLineThrough = band->FLineThrough;
  SecondScriptCall = true;
  Guarded([&] { StretchBand(band); }, [this] { SecondScriptCall = false; });
}
