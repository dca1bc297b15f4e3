// Splitting a band across pages: each turn places the objects (and the parts of text) that fit
// the space left, prints them as one part of the band, and carries the rest to the next column
// or page.
#include <algorithm>
#include <cmath>
#include <map>

#include "report/frxBands.h"
#include "report/frxClass.h"
#include "report/frxEngine.h"
#include "report/frxMemoView.h"
#include "report/frxPages.h"
#include "report/frxPreviewBase.h"

namespace {

// Lays out the remaining text of `memo` in `height`; true when any of it was taken.
bool TakePart(TfrxCustomMemoView* memo, Extended height, Extended& delta) {
  const String before = memo->PartMemo();
  memo->SetHeight(height);
  delta = memo->DrawPart();
  return memo->PartMemo() != before;
}

// Back to the remaining text, as before a part was taken.
void UndoPart(TfrxCustomMemoView* memo, const String& remaining) {
  memo->SetText(remaining);
  memo->InitPart();
}

void DetachObjects(TfrxBand* band) {
  const std::vector<TfrxComponent*> current(band->Objects().begin(), band->Objects().end());
  for (TfrxComponent* c : current) c->SetParent(nullptr);
}

// What the turns of one split share.
struct TSplit {
  // Objects still to be printed, in their band's order.
  std::vector<TfrxReportComponent*> Parts;
  // Room on the current page or column.
  Extended Free = 0;
  // Room on an empty page: an object taller never fits.
  Extended PageRoom = 0;
  // Some object was cut into parts.
  bool BandSplit = false;
  // Some object was printed whole.
  bool AnyLeft = false;

  void Leave(size_t index) {
    Parts.erase(Parts.begin() + static_cast<std::ptrdiff_t>(index));
    AnyLeft = true;
  }

  // Objects below `o` that overlap it horizontally move down by `d`, once per turn.
  void ShiftBelow(TfrxReportComponent* o, Extended d, std::vector<TfrxReportComponent*>& shifted) {
    for (TfrxReportComponent* p : Parts) {
      if (p == o || std::find(shifted.begin(), shifted.end(), p) != shifted.end()) continue;
      if (p->Top() >= o->Top() + o->Height() && o->Left() + o->Width() - p->Left() > frxEngineEpsilon &&
          p->Left() + p->Width() - o->Left() > frxEngineEpsilon) {
        p->SetTop(p->Top() + d);
        shifted.push_back(p);
      }
    }
  }

  // One turn: the objects that fit, whole or in part.
  std::vector<TfrxReportComponent*> FillPart() {
    std::vector<TfrxReportComponent*> placed, shifted;
    for (size_t i = 0; i < Parts.size();) {
      TfrxReportComponent* obj = Parts[i];
      auto stretch = ClassCast<TfrxStretcheable>(obj);
      auto memo = ClassCast<TfrxCustomMemoView>(obj);
      bool fits = Free >= obj->Top() + (stretch != nullptr ? stretch->FSaveHeight : obj->Height());
      Extended delta = 0;
      bool taken = false;
      if (stretch != nullptr) {
        stretch->FSavedTop = stretch->Top();
        if (stretch->Top() < Free) {
          if (memo != nullptr) {
            taken = TakePart(memo, Free - memo->Top(), delta);
          } else {
            stretch->SetHeight(Free - stretch->Top());
            delta = stretch->DrawPart();
            taken = std::abs(delta - stretch->Height()) >= frxEngineEpsilon;
          }
          // Lines filling the part exactly report the whole height, yet they were taken.
          if (taken && std::abs(delta - stretch->Height()) < frxEngineEpsilon) delta = 0;
          fits = !stretch->HasNextDataPart(Free);
        }
      }
      if (fits) {
        if (stretch != nullptr) stretch->SetHeight(stretch->FSaveHeight);
        placed.push_back(obj);
        Leave(i);
        continue;
      }
      if (stretch != nullptr) {
        if (stretch->Top() < Free) {
          ShiftBelow(obj, delta, shifted);
          if (!taken) {
            // Nothing of it fits: the whole rest goes to the next part.
            if (memo != nullptr) UndoPart(memo, memo->PartMemo());
            stretch->SetTop(Free);
            stretch->SetHeight(stretch->FSaveHeight);
          } else {
            placed.push_back(obj);
            stretch->FSaveHeight = stretch->FSaveHeight - stretch->Height() + delta;
            BandSplit = true;
          }
        }
      } else if (obj->Height() > PageRoom) {
        // It can never fit: printed here, cut at the page's bottom.
        placed.push_back(obj);
        Leave(i);
        continue;
      } else if (obj->Top() < Free) {
        ShiftBelow(obj, Free - obj->Top(), shifted);
        obj->SetTop(Free);
      }
      ++i;
    }
    return placed;
  }

  // The first object left, placed although it does not fit: a text with at least one line of
  // it, clipped at the bottom; anything else whole.
  TfrxReportComponent* PlaceAnyway(Extended top) {
    TfrxReportComponent* obj = Parts.front();
    obj->SetTop(top);
    auto memo = ClassCast<TfrxCustomMemoView>(obj);
    if (memo == nullptr) {
      if (auto stretch = ClassCast<TfrxStretcheable>(obj))
        stretch->SetHeight(stretch->FSaveHeight);
      Leave(0);
      return obj;
    }
    const String remaining = memo->PartMemo();
    Extended height = std::max<Extended>(Free - memo->Top(), 1);
    Extended delta = 0;
    for (;;) {
      UndoPart(memo, remaining);
      if (TakePart(memo, height, delta) || height >= memo->FSaveHeight) break;
      height = std::min<Extended>(height * 2, memo->FSaveHeight);
    }
    memo->FSaveHeight = std::max<Extended>(memo->FSaveHeight - height + delta, 0);
    memo->SetHeight(std::max<Extended>(Free - memo->Top(), 0));
    if (memo->PartMemo().empty())
      Leave(0);
    else
      BandSplit = true;
    return memo;
  }

  // After a part is printed the objects left move up by the room it took.
  void MoveUp() {
    for (TfrxReportComponent* obj : Parts) {
      auto stretch = ClassCast<TfrxStretcheable>(obj);
      obj->SetTop(obj->Top() - Free);
      if (stretch != nullptr && !BandSplit && !AnyLeft) stretch->SetTop(stretch->FSavedTop);
      if (obj->Top() < 0) obj->SetTop(0);
      if (stretch != nullptr) stretch->SetHeight(stretch->FSaveHeight);
    }
  }
};

// The height of a part; the last part brings bottom-aligned objects and objects of the maximum
// height down to its bottom.
Extended PartHeight(const std::vector<TfrxReportComponent*>& placed, bool last) {
  Extended height = 0;
  for (TfrxReportComponent* obj : placed) height = std::max(height, obj->Top() + obj->Height());
  if (!last) return height;
  for (TfrxReportComponent* obj : placed) {
    auto view = ClassCast<TfrxView>(obj);
    if (view != nullptr && view->Align() == baBottom) view->SetTop(height - view->Height());
    if (auto stretch = ClassCast<TfrxStretcheable>(obj);
        stretch != nullptr && stretch->StretchMode() == smMaxHeight)
      stretch->SetHeight(height - stretch->Top());
  }
  return height;
}

}  // namespace

void TfrxEngine::SplitBand(TfrxBand* band) {
  band->CreateFillMemo();
  const std::vector<TfrxComponent*> all(band->Objects().begin(), band->Objects().end());
  TSplit split;
  for (TfrxComponent* c : all) {
    auto obj = ClassCast<TfrxReportComponent>(c);
    if (obj == nullptr || c == band->FillMemo() || ClassCast<TfrxSubreport>(c) != nullptr)
      continue;
    split.Parts.push_back(obj);
    if (auto stretch = ClassCast<TfrxStretcheable>(obj)) {
      stretch->InitPart();
      stretch->FSaveHeight = stretch->Height();
    }
  }
  split.PageRoom = GetPageHeight() - FooterHeight();
  split.Free = FreeSpace();
  Guarded(
      [&] {
        DetachObjects(band);
        for (int turn = 0; !split.Parts.empty() && !Report->Terminated; ++turn) {
          ProcessPendingMessages();
          std::map<TfrxReportComponent*, Extended> topsAtStart;
          for (TfrxReportComponent* obj : split.Parts) topsAtStart[obj] = obj->Top();
          std::vector<TfrxReportComponent*> placed = split.FillPart();
          // A turn at the top of a fresh column or page that placed nothing would come back
          // forever.
          const bool freshColumn = turn > 0 || std::abs(CurY - FColumnStartY) < frxEngineEpsilon;
          if (placed.empty() && freshColumn && !split.Parts.empty())
            placed.push_back(split.PlaceAnyway(topsAtStart[split.Parts.front()]));

          const Extended height = PartHeight(placed, split.Parts.empty());
          band->SetHeight(height);
          band->SetLeft(CurX);
          band->SetTop(CurY);
          for (TfrxReportComponent* obj : placed) obj->SetParent(band);
          band->CreateFillMemo();
          PreviewPages->AddObject(band);
          CurY += height;
          FCurBand = band;
          DetachObjects(band);
          if (!split.Parts.empty()) NewColumn();
          split.MoveUp();
          split.Free = FreeSpace();
        }
      },
      [&] {
        DetachObjects(band);
        for (TfrxComponent* c : all) c->SetParent(band);
      });
}
