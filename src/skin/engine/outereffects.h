// The outer effect of a skinned control: a shadow element painted around it into its parent's
// cache, shown when Visibility is ovAlways.
#pragma once

#include "base/persistent.h"
#include "base/typinfo.h"

class TsCommonData;

VELMORA_ENUM(TacOuterVisibility, ovNone, ovAlways);

class TacOuterEffects : public TPersistent {
  VELMORA_CLASS(TacOuterEffects, TPersistent)

 public:
  explicit TacOuterEffects(TsCommonData* owner) : FOwner(owner) {}

  TacOuterVisibility Visibility() const { return FVisibility; }
  // Stored when it differs; the owner repaints unless its control is loading.
  void WriteVisibility(TacOuterVisibility value);
  // The parent repaints where the effect lies, then the owner.
  void Invalidate();

  static void Published(TPublished<TacOuterEffects>& p);

 private:
  TsCommonData* FOwner;
  TacOuterVisibility FVisibility = ovNone;
};
