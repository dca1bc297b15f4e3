// The check box's binding module: the check box view and its two mark styles for report scripts.
#pragma once

#include "script/fs_script.h"

namespace frxChBoxRTTI {

class TFunctions : public TfsRTTIModule {
  VELMORA_CLASS(TFunctions, TfsRTTIModule)

 public:
  explicit TFunctions(TfsScript* script);
};

}  // namespace frxChBoxRTTI
