// The stages of a skin load over the data, in the order each needs the previous one's result.
#include "skin/engine/skinloader.h"

void BuildSkin(TacSkinContent& skin, const TacSkinBuildInput& input) {
  skin.CommonSkinData.SkinPath = input.Pictures.SkinPath;
  LoadAllMasks(skin, input.Options, input.CommonSections, input.Pictures);
  if (input.CheckVersion && input.Options != nullptr) input.CheckVersion(skin.CommonSkinData.Version);
  LoadAllGeneralData(skin, input.Options, input.CommonSections, input.Settings);
  if (input.Options != nullptr)
    MakeOuterEffectMasks(skin, *input.Options, input.BlurTemplate != nullptr ? *input.BlurTemplate : TPixelBuffer());
  skin.InitConstantIndexes();
}

void LoadSkinInto(TacSkinContent& target, const TacSkinBuildInput& input) {
  TacStagedSkin staged(target);
  BuildSkin(staged, input);
  target.TakeSkinFrom(staged);
}
