// The skin manager of the skinned-window tests: the "Counter" test skin, loaded and active.
#pragma once

#include <memory>
#include <string>

#include "base/files.h"
#include "skin/engine/skinmanager.h"

inline std::unique_ptr<TsSkinManager> NewCounterSkinManager() {
  auto manager = std::make_unique<TsSkinManager>(nullptr);
  manager->SetSkinDirectory(ExpandFileName(AsciiToString(std::string(VELMORA_TEST_SKINS))));
  manager->SetSkinName(u"Counter");
  return manager;
}

// A section of the loaded skin in one colour in every state, without pictures, gradients or
// border, so that tests can tell its pixels.
inline void FlattenSkinSection(TsSkinManager& manager, TacSection kind, TColor color) {
  const std::int32_t index = manager.ConstData.Sections[kind];
  if (!manager.IsValidSkinIndex(index)) return;
  TsGeneralData& section = manager.gd[static_cast<std::size_t>(index)];
  for (TsGenState& state : section.Props) {
    state.Color = color;
    state.TextureIndex = -1;
    state.ImagePercent = 0;
    state.GradientPercent = 0;
    state.Transparency = 0;
  }
  section.BorderIndex = section.ImgTL = section.ImgTR = section.ImgBL = section.ImgBR = -1;
}
