// Building a skin's data from its options and pictures. The build happens apart from the skin in
// use and replaces it only when it completed, so that a damaged skin leaves the previous one
// whole (and applied) whatever stage it failed at.
#pragma once

#include <cstdint>
#include <functional>

#include "base/pixelview.h"
#include "base/ustring.h"
#include "skin/engine/skindata.h"
#include "skin/engine/skinmasks.h"
#include "skin/engine/skinoptionsfile.h"

// What one load reads.
struct TacSkinBuildInput {
  const TacSkinOptionsText* Options = nullptr;  // nil: a skin without options
  TacSkinPictureSource Pictures;
  String CommonSections;
  TacGeneralDataSettings Settings;
  // The template of generated outer-effect masks; empty gives masks without a picture.
  const TPixelBuffer* BlurTemplate = nullptr;
  // Told the skin's version where the options reader checks it.
  std::function<void(double version)> CheckVersion;
};

// A skin being built for `owner`: it answers the scale and shadow questions as the owner does
// and writes the owner into the elements it makes.
class TacStagedSkin : public TacSkinContent {
 public:
  explicit TacStagedSkin(TacSkinContent& owner) : FOwner(owner) {
    CommonSkinData = owner.CommonSkinData;
    ConstData.Sections.fill(-1);
  }
  std::int32_t GetScale() const override { return FOwner.GetScale(); }
  bool ShadowsInEffect() const override { return FOwner.ShadowsInEffect(); }
  TsSkinManager* ElementOwner() override { return FOwner.ElementOwner(); }

 private:
  TacSkinContent& FOwner;
};

// Elements, then sections, palette and global values (with the version check and the colour
// adjustments), the outer-effect masks, and the precomputed indexes. Errors propagate; `skin`
// is then incomplete and must not be used.
void BuildSkin(TacSkinContent& skin, const TacSkinBuildInput& input);

// Builds apart and puts the result in place of `target`'s skin only when the build completed.
void LoadSkinInto(TacSkinContent& target, const TacSkinBuildInput& input);
