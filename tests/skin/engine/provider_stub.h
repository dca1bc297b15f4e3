// A skin provider that does nothing: tests derive their doubles from it and override what
// they watch.
#pragma once

#include "skin/engine/seam.h"

class TProviderStub : public TacProviderBase {
 public:
  LRESULT ProcessMessage(UINT, WPARAM, LPARAM) override { return 0; }
  void PaintAll() override {}
  std::int32_t CaptionHeight(bool) override { return 0; }
  TRect ShadowSize() override { return {}; }
  std::int32_t OffsetX() override { return 0; }
  std::int32_t OffsetY() override { return 0; }
  void BuildRegionRects() override {}
  void ApplyWindowRegion(bool, bool) override {}
  void DropSysMenu(std::int32_t, std::int32_t) override {}
  void SetFormState(std::uint32_t value) override { FFormState = value; }
};
