// Fonts, pens and brushes: their properties, how they stream and when they tell a change.
#include "base/drawingtools.h"

#include <cstdint>

#include "base/colors.h"

namespace {

// a * b / c rounded to the nearest integer, halves away from zero, as the system's MulDiv does.
int ScaleRounded(int a, int b, int c) {
  // A zero divisor gives -1. The 64-bit product cannot overflow, and half the divisor is added
  // before the truncating division: (10 * 96 + 36) / 72 = 13.
  if (c == 0) return -1;
  std::int64_t product = std::int64_t{a} * b;
  std::int64_t half = (c < 0 ? -std::int64_t{c} : c) / 2;
  return static_cast<int>((product + (product < 0 ? -half : half)) / c);
}

}  // namespace

// Built once on the first call, this table gives the Charset property its named values.
const TTypeInfo* CharsetTypeInfo() {
  static const TTypeInfo info = TTypeInfo::Integer(
      u"TFontCharset",
      {{0, u"ANSI_CHARSET"},         {1, u"DEFAULT_CHARSET"},
       {2, u"SYMBOL_CHARSET"},     {77, u"MAC_CHARSET"},
       {128, u"SHIFTJIS_CHARSET"}, {129, u"HANGEUL_CHARSET"},
       {130, u"JOHAB_CHARSET"},       {134, u"GB2312_CHARSET"},
       {136, u"CHINESEBIG5_CHARSET"}, {161, u"GREEK_CHARSET"},
       {162, u"TURKISH_CHARSET"},   {163, u"VIETNAMESE_CHARSET"},
       {177, u"HEBREW_CHARSET"},     {178, u"ARABIC_CHARSET"},
       {186, u"BALTIC_CHARSET"},     {204, u"RUSSIAN_CHARSET"},
       {222, u"THAI_CHARSET"},         {238, u"EASTEUROPE_CHARSET"},
       {255, u"OEM_CHARSET"}});
  return &info;
}

// Drops the held handle, which no longer matches the properties, then calls FOnChange with this
// object.
void TGraphicsObject::Changed() {
  FHandle.reset();
  FOnChange(this);
}

// ---- TFont

void TFont::Assign(const TPersistent* source) {
  // Another type goes to the inherited Assign; assigning a font to itself neither copies nor
  // raises a change.
  auto* font = dynamic_cast<const TFont*>(source);
  if (font == nullptr) return inherited::Assign(source);
  if (font == this) return;
  FName = font->FName;
  FHeight = font->FHeight;
  FStyle = font->FStyle;
  FCharset = font->FCharset;
  FPitch = font->FPitch;
  FOrientation = font->FOrientation;
  // The same point size on a device of another resolution.
  if (FPixelsPerInch != font->FPixelsPerInch) FHeight = -ScaleRounded(font->Size(), FPixelsPerInch, 72);
  FColor = font->FColor;
  // A single change for the whole copy.
  Changed();
}

void TFont::Published(TPublished<TFont>& p) {
  p.Property(u"Charset", &TFont::Charset, &TFont::SetCharset).Type(CharsetTypeInfo());
  p.Property(u"Color", &TFont::Color, &TFont::SetColor).Type(ColorTypeInfo());
  p.Property(u"Height", &TFont::Height, &TFont::SetHeight);
  p.Property(u"Name", &TFont::Name, &TFont::SetName);
  p.Property(u"Orientation", &TFont::Orientation, &TFont::SetOrientation).Default(0);
  p.Property(u"Pitch", &TFont::Pitch, &TFont::SetPitch).Default(fpDefault);
  // Size is not stored; it is derived from Height, which is.
  p.Property(u"Size", &TFont::Size, &TFont::SetSize).Stored(false);
  p.Property(u"Style", &TFont::Style, &TFont::SetStyle);
}

void TFont::SetName(const String& value) {
  // An empty name is ignored, keeping the current one.
  if (value.empty() || value == FName) return;
  FName = value;
  Changed();
}

// Height -16 at 96 gives ScaleRounded(-16, 72, 96) = -12, so Size 12; a positive height reads back
// as a negative size.
int TFont::Size() const { return -ScaleRounded(FHeight, 72, FPixelsPerInch); }

// Going through SetHeight means a size that rounds to the current height raises no change.
void TFont::SetSize(int value) { SetHeight(-ScaleRounded(value, FPixelsPerInch, 72)); }

void TFont::SetHeight(int value) {
  // Every setter here returns before Changed on an equal value, so the handle is kept and no
  // notice is sent.
  if (value == FHeight) return;
  FHeight = value;
  Changed();
}

void TFont::SetStyle(TFontStyles value) {
  if (value == FStyle) return;
  FStyle = value;
  Changed();
}

void TFont::SetColor(TColor value) {
  if (value == FColor) return;
  FColor = value;
  Changed();
}

void TFont::SetCharset(TFontCharset value) {
  if (value == FCharset) return;
  FCharset = value;
  Changed();
}

void TFont::SetPitch(TFontPitch value) {
  if (value == FPitch) return;
  FPitch = value;
  Changed();
}

void TFont::SetOrientation(int value) {
  if (value == FOrientation) return;
  FOrientation = value;
  Changed();
}

// ---- TPen

void TPen::Assign(const TPersistent* source) {
  auto* pen = dynamic_cast<const TPen*>(source);
  if (pen == nullptr) return inherited::Assign(source);
  if (pen == this) return;
  FColor = pen->FColor;
  FWidth = pen->FWidth;
  FStyle = pen->FStyle;
  FMode = pen->FMode;
  Changed();
}

void TPen::Published(TPublished<TPen>& p) {
  p.Property(u"Color", &TPen::Color, &TPen::SetColor).Type(ColorTypeInfo()).Default(clBlack);
  p.Property(u"Mode", &TPen::Mode, &TPen::SetMode).Default(pmCopy);
  p.Property(u"Style", &TPen::Style, &TPen::SetStyle).Default(psSolid);
  p.Property(u"Width", &TPen::Width, &TPen::SetWidth).Default(1);
}

void TPen::SetColor(TColor value) {
  if (value == FColor) return;
  FColor = value;
  Changed();
}

void TPen::SetWidth(int value) {
  // A negative width is ignored.
  if (value < 0 || value == FWidth) return;
  FWidth = value;
  Changed();
}

void TPen::SetStyle(TPenStyle value) {
  if (value == FStyle) return;
  FStyle = value;
  Changed();
}

void TPen::SetMode(TPenMode value) {
  if (value == FMode) return;
  FMode = value;
  Changed();
}

// ---- TBrush

void TBrush::Assign(const TPersistent* source) {
  auto* brush = dynamic_cast<const TBrush*>(source);
  if (brush == nullptr) return inherited::Assign(source);
  if (brush == this) return;
  FColor = brush->FColor;
  FStyle = brush->FStyle;
  Changed();
}

void TBrush::Published(TPublished<TBrush>& p) {
  p.Property(u"Color", &TBrush::Color, &TBrush::SetColor).Type(ColorTypeInfo()).Default(clWhite);
  p.Property(u"Style", &TBrush::Style, &TBrush::SetStyle).Default(bsSolid);
}

void TBrush::SetColor(TColor value) {
  // On a clear brush any colour, even the same one, applies and switches the style to solid.
  if (value == FColor && FStyle != bsClear) return;
  FColor = value;
  if (FStyle == bsClear) FStyle = bsSolid;
  Changed();
}

void TBrush::SetStyle(TBrushStyle value) {
  if (value == FStyle) return;
  FStyle = value;
  // Clearing the brush also resets its colour to clWhite.
  if (value == bsClear) FColor = clWhite;
  Changed();
}
