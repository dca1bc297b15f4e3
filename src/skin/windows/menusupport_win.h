// TacMenuSupport: the menu options of a skin manager (its MenuSupport): the custom menu font,
// the extra line of pop-ups, the icon line's section and the pop-ups' opacity.
#pragma once

#include <cstdint>
#include <memory>

#include "base/drawingtools.h"
#include "skin/engine/seam.h"

class TacMenuSupport : public TacMenuSupportBase {
  VELMORA_CLASS(TacMenuSupport, TacMenuSupportBase)

 public:
  TacMenuSupport();
  ~TacMenuSupport() override;
  void Assign(const TPersistent* source) override;

  Byte AlphaBlend() const { return FAlphaBlend; }
  void SetAlphaBlend(Byte value) { FAlphaBlend = value; }
  // On: the menus use Font; off: they go back to the system's menu font.
  bool CustomFont() const { return FCustomFont; }
  void SetCustomFont(bool value);
  TFont* ExtraLineFont() const { return FExtraLineFont.get(); }
  void SetExtraLineFont(const TFont* value) { FExtraLineFont->Assign(value); }
  std::int32_t ExtraLineWidth() const { return FExtraLineWidth; }
  void SetExtraLineWidth(std::int32_t value) { FExtraLineWidth = value; }
  // Takes effect at once, whatever CustomFont says.
  TFont* Font() const { return FFont.get(); }
  void SetFont(const TFont* value);
  const String& IcoLineSkin() const override { return FIcoLineSkin; }
  void SetIcoLineSkin(const String& value) override { FIcoLineSkin = value; }
  bool UseExtraLine() const { return FUseExtraLine; }
  void SetUseExtraLine(bool value) { FUseExtraLine = value; }

  static void Published(TPublished<TacMenuSupport>& p);

 private:
  String FIcoLineSkin;
  std::int32_t FExtraLineWidth = 32;
  bool FCustomFont = false;
  bool FUseExtraLine = false;
  std::unique_ptr<TFont> FExtraLineFont;
  Byte FAlphaBlend = 255;
  std::unique_ptr<TFont> FFont;
};
