// The linked image list rebuilt from its source, and its per-image bitmaps.
#include "skin/graphics/linkedimagelist_win.h"

#include <algorithm>

#include "skin/graphics/alphaimagelist_win.h"
#include "skin/graphics/bitmaps_win.h"

namespace {
// Percent for each scale step 0..3. Both lookups in ApplyScaleStep clamp their index into this
// range, so a step of 7 acts as 3.
constexpr std::int32_t StepPercents[] = {100, 125, 150, 200};
}  // namespace

TsLinkedImageList::TsLinkedImageList(TComponent* owner) : TCustomImageList(owner) {}

TsLinkedImageList::~TsLinkedImageList() = default;

// Clearing FBusy before the forced refresh lets RefreshLinkedList run. This single rebuild
// replaces every refresh that was skipped while the width and height changed.
void TsLinkedImageList::EndLinkedListScaling(bool doChange) {
  FBusy = false;
  RefreshLinkedList(true);
  if (doChange) Change();
}

int TsLinkedImageList::LinkedListImageCount() const {
  // With no source the count is 0, so a rebuild leaves the system list empty and KeptBitmap
  // returns nullptr for every index.
  return Source != nullptr ? Source->Count() : 0;
}

void TsLinkedImageList::RebuildLinkedList() {
  if (Handle() == nullptr) return;
  // Setting FBusy makes RefreshLinkedList return at once, so nothing it triggers can start a
  // nested rebuild while this one runs.
  FBusy = true;
  FreeLinkedListBitmaps();
  ::ImageList_Remove(FHandle, -1);
  for (int i = 0; i < LinkedListImageCount(); ++i) {
    // Each source image is drawn into a fresh 32-bit DIB of the list's current width and height.
    std::unique_ptr<TBitmap> bmp = NewDibBitmap32(TCustomImageList::Width(), TCustomImageList::Height());
    if (!Source->GetBitmap32(i, bmp.get())) continue;  // an image the source cannot give
    // ImageList_ReplaceIcon with index -1 appends a copy of the icon, so the icon can be destroyed
    // right after.
    if (HICON icon = CreateIconFromBitmap(*bmp)) {
      ::ImageList_ReplaceIcon(FHandle, -1, icon);
      ::DestroyIcon(icon);
    }
    if (KeepBitmaps) {
      // The vector only grows, to at least i + 1 entries. Skipped indices stay null, and
      // KeptBitmap makes them from the source on demand.
      Bitmaps.resize(std::max<std::size_t>(Bitmaps.size(), static_cast<std::size_t>(i) + 1));
      Bitmaps[static_cast<std::size_t>(i)] = std::move(bmp);
    }
  }
  FBuilt = true;
  FBusy = false;
}

TBitmap* TsLinkedImageList::KeptBitmap(int index) {
  if (index < 0 || index >= LinkedListImageCount()) return nullptr;
  // Grows the vector lazily so that any index below the source count can be stored.
  if (Bitmaps.size() <= static_cast<std::size_t>(index)) Bitmaps.resize(static_cast<std::size_t>(index) + 1);
  auto& kept = Bitmaps[static_cast<std::size_t>(index)];
  if (kept == nullptr)
    kept = Source->CreateBitmap32(index, TCustomImageList::Width(), TCustomImageList::Height());
  return kept.get();
}

bool TsLinkedImageList::GetLinkedListBitmap(int index, TBitmap& bmp) {
  if (!KeepBitmaps) return index < LinkedListImageCount() && Source->GetBitmap32(index, &bmp);
  if (TBitmap* kept = KeptBitmap(index)) CopyBitmapContent(bmp, *kept);
  return false;
}

void TsLinkedImageList::SetLinkedListDimension(int index, int value) {
  // An unchanged size returns before any rebuild. The base setters are called by name because the
  // overridden SetWidth and SetHeight route back here.
  if (value == (index == 0 ? TCustomImageList::Height() : TCustomImageList::Width())) return;
  if (index == 0) {
    TCustomImageList::SetHeight(value);
  } else {
    TCustomImageList::SetWidth(value);
  }
  RefreshLinkedList(true);
}

void TsLinkedImageList::RefreshLinkedList(bool force) {
  // An unforced refresh builds only once. FBuilt ends false when the source had no images, so the
  // next unforced call tries again.
  if ((!force && FBuilt) || FBusy || Handle() == nullptr) return;
  RebuildLinkedList();
  FBuilt = LinkedListImageCount() > 0;
  Change();
}

void TsLinkedImageList::ApplyScaleStep(std::int32_t step) {
  // Example: from StoredScale 0 (100) to step 2 (150), a 16 by 16 list becomes MulDiv(16, 150,
  // 100) = 24 by 24. Both dimension changes fall between Begin and End scaling, so only
  // EndLinkedListScaling rebuilds.
  step = std::clamp(step, 0, 3);
  const std::int32_t from = StepPercents[std::clamp(StoredScale, 0, 3)], to = StepPercents[step];
  BeginLinkedListScaling();
  SetLinkedListDimension(1, ::MulDiv(TCustomImageList::Width(), to, from));
  SetLinkedListDimension(0, ::MulDiv(TCustomImageList::Height(), to, from));
  StoredScale = step;
  EndLinkedListScaling(true);
}
