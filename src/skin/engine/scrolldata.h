// The scroll-bar settings of a scrolling window's skin state: the width of its bars and the size
// of their buttons (-1: from the skin or the system), and the skin state that carries them.
#pragma once

#include <cstdint>
#include <memory>

#include "base/persistent.h"
#include "base/typinfo.h"
#include "skin/engine/commondata.h"

class TacScrollData : public TPersistent {
  VELMORA_CLASS(TacScrollData, TPersistent)

 public:
  explicit TacScrollData(TsCommonData* owner) : FOwner(owner) {}

  std::int32_t ScrollWidth() const { return FScrollWidth; }
  std::int32_t ButtonsSize() const { return FButtonsSize; }
  // Index 0 ScrollWidth (the window recalculates its frame), 1 ButtonsSize (its frame repaints).
  void SetSize(int index, std::int32_t value);
  void Invalidate() {}

  static void Published(TPublished<TacScrollData>& p);

 private:
  std::int32_t FScrollWidth = -1;
  std::int32_t FButtonsSize = -1;
  TsCommonData* FOwner;
};

class TsScrollWndData : public TsCommonData {
  VELMORA_CLASS(TsScrollWndData, TsCommonData)

 public:
  TsScrollWndData(TObject* owner, bool createCacheBmp);
  ~TsScrollWndData() override;

  TacScrollData* HorzScrollData() const { return FHorzScrollData.get(); }
  TacScrollData* VertScrollData() const { return FVertScrollData.get(); }

 private:
  std::unique_ptr<TacScrollData> FVertScrollData;
  std::unique_ptr<TacScrollData> FHorzScrollData;
};
