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
