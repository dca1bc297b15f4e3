/*
 * Holds a skin manager's menu options, copies them from another instance and registers them as
 * published properties. Turning CustomFont on hands Font to SetCustomMenuFont and turning it off
 * calls FreeCustomMenuFont; the destructor frees the custom font only while it is still on. Both
 * fonts are written out only when they differ from a freshly constructed font, and the icon line's
 * section only when it is not ICOLINE.
 */
#include "skin/windows/menusupport_win.h"

#include "skin/windows/skinmenus_win.h"

namespace {

// A font is stored only when it differs from a new one in name, size, style or colour.
bool MenuFontDiffersFromNew(const TFont& font) {
  // A default-constructed font is the reference, and only these four attributes are compared, so a
  // font that differs in anything else counts as unchanged and is not stored.
  const TFont plain;
  return font.Name() != plain.Name() || font.Size() != plain.Size() ||
         font.Style() != plain.Style() || font.Color() != plain.Color();
}

}  // namespace

TacMenuSupport::TacMenuSupport()
    : FExtraLineFont(std::make_unique<TFont>()), FFont(std::make_unique<TFont>()) {}

TacMenuSupport::~TacMenuSupport() {
  if (FCustomFont) FreeCustomMenuFont();
}

void TacMenuSupport::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TacMenuSupport*>(source);
  if (other == nullptr) {
    TacMenuSupportBase::Assign(source);
    return;
  }
  FIcoLineSkin = other->FIcoLineSkin;
  FExtraLineWidth = other->FExtraLineWidth;
  FUseExtraLine = other->FUseExtraLine;
  FAlphaBlend = other->FAlphaBlend;
  FExtraLineFont->Assign(other->FExtraLineFont.get());
  FFont->Assign(other->FFont.get());
  // Goes through SetCustomFont after FFont has been copied, so the menu font is registered from
  // the new font, or freed, to match the source.
  SetCustomFont(other->FCustomFont);
}

void TacMenuSupport::SetCustomFont(bool value) {
  FCustomFont = value;
  if (value)
    SetCustomMenuFont(FFont.get());
  else
    FreeCustomMenuFont();
}

void TacMenuSupport::SetFont(const TFont* value) {
  FFont->Assign(value);
  SetCustomMenuFont(FFont.get());
}

void TacMenuSupport::Published(TPublished<TacMenuSupport>& p) {
  using M = TacMenuSupport;
  p.Property(u"AlphaBlend", &M::AlphaBlend, &M::SetAlphaBlend).Default(255);
  p.Property(u"CustomFont", &M::CustomFont, &M::SetCustomFont).Default(false);
  p.Property(u"ExtraLineFont", &M::ExtraLineFont, &M::SetExtraLineFont)
      .Stored([](const M& m) { return MenuFontDiffersFromNew(*m.ExtraLineFont()); });
  p.Property(u"ExtraLineWidth", &M::ExtraLineWidth, &M::SetExtraLineWidth).Default(32);
  p.Property(u"Font", &M::Font, &M::SetFont)
      .Stored([](const M& m) { return MenuFontDiffersFromNew(*m.Font()); });
  p.Property(u"IcoLineSkin", &M::IcoLineSkin, &M::SetIcoLineSkin)
      .Stored([](const M& m) { return m.IcoLineSkin() != u"ICOLINE"; });
  p.Property(u"UseExtraLine", &M::UseExtraLine, &M::SetUseExtraLine).Default(false);
}
