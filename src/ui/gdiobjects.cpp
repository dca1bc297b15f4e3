// Fonts, pens and brushes: property changes and the GDI handles made from them.
#include "ui/gdiobjects.h"

#include <algorithm>

#include "ui/bitmap.h"
#include "ui/colors.h"

// The table is built once, on the first call, as a function-local static, and every caller gets a
// pointer to that same object. Values outside the table have no name in it.
const TTypeInfo* CharsetTypeInfo() {
  static const TTypeInfo info = TTypeInfo::Integer(
      u"TFontCharset",
      {{ANSI_CHARSET, u"ANSI_CHARSET"},         {DEFAULT_CHARSET, u"DEFAULT_CHARSET"},
       {SYMBOL_CHARSET, u"SYMBOL_CHARSET"},     {MAC_CHARSET, u"MAC_CHARSET"},
       {SHIFTJIS_CHARSET, u"SHIFTJIS_CHARSET"}, {HANGEUL_CHARSET, u"HANGEUL_CHARSET"},
       {JOHAB_CHARSET, u"JOHAB_CHARSET"},       {GB2312_CHARSET, u"GB2312_CHARSET"},
       {CHINESEBIG5_CHARSET, u"CHINESEBIG5_CHARSET"}, {GREEK_CHARSET, u"GREEK_CHARSET"},
       {TURKISH_CHARSET, u"TURKISH_CHARSET"},   {VIETNAMESE_CHARSET, u"VIETNAMESE_CHARSET"},
       {HEBREW_CHARSET, u"HEBREW_CHARSET"},     {ARABIC_CHARSET, u"ARABIC_CHARSET"},
       {BALTIC_CHARSET, u"BALTIC_CHARSET"},     {RUSSIAN_CHARSET, u"RUSSIAN_CHARSET"},
       {THAI_CHARSET, u"THAI_CHARSET"},         {EASTEUROPE_CHARSET, u"EASTEUROPE_CHARSET"},
       {OEM_CHARSET, u"OEM_CHARSET"}});
  return &info;
}

// The handle is freed before the listener runs. A listener that calls Handle() from OnChange then
// gets a new object built from the new properties, not the stale one.
void TGraphicsObject::Changed() {
  FreeHandle();
  FOnChange(this);
}

// ---- TFont

void TFont::Assign(const TPersistent* source) {
  // A source that is not a TFont goes to the base class's Assign. Assigning a font to itself
  // returns before Changed, so no notification is sent.
  auto* font = dynamic_cast<const TFont*>(source);
  if (font == nullptr) return inherited::Assign(source);
  if (font == this) return;
  FName = font->FName;
  FHeight = font->FHeight;
  FStyle = font->FStyle;
  FCharset = font->FCharset;
  FPitch = font->FPitch;
  // FHeight was copied in the source's pixels. When the two resolutions differ, it is recomputed
  // from the source's point size. For example, Height -11 at 96 ppi is Size 8, and at 120 ppi that
  // becomes -MulDiv(8, 120, 72) = -13.
  FOrientation = font->FOrientation;
  // The same point size on a device of another resolution.
  if (FPixelsPerInch != font->FPixelsPerInch) FHeight = -::MulDiv(font->Size(), FPixelsPerInch, 72);
  FColor = font->FColor;
  Changed();
}

// Size is not stored because Height already carries the same value in pixels. Charset and Color
// stream through their type infos, so they appear by name.
void TFont::Published(TPublished<TFont>& p) {
  p.Property(u"Charset", &TFont::Charset, &TFont::SetCharset).Type(CharsetTypeInfo());
  p.Property(u"Color", &TFont::Color, &TFont::SetColor).Type(ColorTypeInfo());
  p.Property(u"Height", &TFont::Height, &TFont::SetHeight);
  p.Property(u"Name", &TFont::Name, &TFont::SetName);
  p.Property(u"Orientation", &TFont::Orientation, &TFont::SetOrientation).Default(0);
  p.Property(u"Pitch", &TFont::Pitch, &TFont::SetPitch).Default(fpDefault);
  p.Property(u"Size", &TFont::Size, &TFont::SetSize).Stored(false);
  p.Property(u"Style", &TFont::Style, &TFont::SetStyle);
}

void TFont::SetName(const String& value) {
  // An empty name is dropped without notice, so FName is never empty when Handle() copies it.
  if (value.empty() || value == FName) return;
  FName = value;
  Changed();
}

// MulDiv rounds to the nearest value. Height -11 at 96 ppi gives -(-792 / 96 ≈ -8.25 → -8) = 8. A
// positive cell height such as 13 gives a negative Size, -10.
int TFont::Size() const { return -::MulDiv(FHeight, 72, FPixelsPerInch); }

// Goes through SetHeight, so an unchanged result sends no notification. For example, SetSize(8) at
// 96 ppi gives -MulDiv(8, 96, 72) = -11.
void TFont::SetSize(int value) { SetHeight(-::MulDiv(value, FPixelsPerInch, 72)); }

void TFont::SetHeight(int value) {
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

// The handle is created lazily and kept until a property change calls FreeHandle. Repeated calls
// with no change return the same handle.
HFONT TFont::Handle() {
  if (!FHandle) {
    LOGFONTW lf{};
    lf.lfHeight = FHeight;
    // Escapement and orientation get the same value, so the baseline and each character turn
    // together.
    lf.lfEscapement = FOrientation;
    lf.lfOrientation = FOrientation;
    lf.lfWeight = FStyle.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = FStyle.Contains(fsItalic);
    lf.lfUnderline = FStyle.Contains(fsUnderline);
    lf.lfStrikeOut = FStyle.Contains(fsStrikeOut);
    lf.lfCharSet = FCharset;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    // Any pitch other than fpVariable or fpFixed maps to DEFAULT_PITCH.
    lf.lfPitchAndFamily = FPitch == fpVariable ? VARIABLE_PITCH
                          : FPitch == fpFixed  ? FIXED_PITCH
                                               : DEFAULT_PITCH;
    // The copy is capped at LF_FACESIZE - 1 characters, so the zero from lf{} stays as the
    // terminator. Longer names are cut short.
    size_t length = std::min<size_t>(FName.size(), LF_FACESIZE - 1);
    std::copy_n(Wide(FName), length, lf.lfFaceName);
    FHandle.Reset(GdiCheck(::CreateFontIndirectW(&lf)));
  }
  return FHandle.Get();
}

// ---- TPen

int PenModeToROP2(TPenMode mode) {
  // The entries follow the TPenMode declaration order one for one, so the enum value is the index.
  // The index is not range-checked.
  static constexpr int kModes[] = {
      R2_BLACK,      R2_WHITE,      R2_NOP,      R2_NOT,        R2_COPYPEN,    R2_NOTCOPYPEN,
      R2_MERGEPENNOT, R2_MASKPENNOT, R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN, R2_NOTMERGEPEN,
      R2_MASKPEN,    R2_NOTMASKPEN, R2_XORPEN,   R2_NOTXORPEN};
  return kModes[mode];
}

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
  // Mode is published, but Handle() never reads it; the raster operation reaches GDI only through
  // PenModeToROP2.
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
  // Width 0 is accepted, and a negative width leaves the old one in place.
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
  // A mode change still drops the handle, even though LOGPEN has no field for the mode.
  if (value == FMode) return;
  FMode = value;
  Changed();
}

HPEN TPen::Handle() {
  if (!FHandle) {
    // The entries match the TPenStyle order, psSolid through psInsideFrame, so FStyle indexes the
    // table directly.
    static constexpr UINT kStyles[] = {PS_SOLID,      PS_DASH, PS_DOT,        PS_DASHDOT,
                                       PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
    LOGPEN lp{};
    lp.lopnStyle = kStyles[FStyle];
    // GDI reads only the x member of lopnWidth; y stays 0.
    lp.lopnWidth.x = FWidth;
    lp.lopnColor = ColorToRGB(FColor);
    FHandle.Reset(GdiCheck(::CreatePenIndirect(&lp)));
  }
  return FHandle.Get();
}

// ---- TBrush

void TBrush::Assign(const TPersistent* source) {
  auto* brush = dynamic_cast<const TBrush*>(source);
  if (brush == nullptr) return inherited::Assign(source);
  if (brush == this) return;
  FColor = brush->FColor;
  FStyle = brush->FStyle;
  FBitmap = brush->FBitmap;
  Changed();
}

void TBrush::Published(TPublished<TBrush>& p) {
  p.Property(u"Bitmap", &TBrush::Bitmap, &TBrush::SetBitmap).Stored(false);
  p.Property(u"Color", &TBrush::Color, &TBrush::SetColor).Type(ColorTypeInfo()).Default(clWhite);
  p.Property(u"Style", &TBrush::Style, &TBrush::SetStyle).Default(bsSolid);
}

void TBrush::SetColor(TColor value) {
  // On a clear brush, even an unchanged colour goes on, because it turns the brush solid. For
  // example, bsClear with clWhite, then SetColor(clWhite), leaves bsSolid and clWhite. The bitmap
  // is kept.
  if (value == FColor && FStyle != bsClear) return;
  FColor = value;
  if (FStyle == bsClear) FStyle = bsSolid;
  Changed();
}

void TBrush::SetStyle(TBrushStyle value) {
  // Re-setting the same style is not a no-op while a bitmap is set, because it drops the bitmap.
  if (value == FStyle && FBitmap == nullptr) return;
  FStyle = value;
  FBitmap = nullptr;
  // Clearing forces the colour to white, and there is no separate notification for the colour
  // change.
  if (value == bsClear) FColor = clWhite;
  Changed();
}

void TBrush::SetBitmap(TBitmap* value) {
  if (value == FBitmap) return;
  FBitmap = value;
  Changed();
}

HBRUSH TBrush::Handle() {
  if (!FHandle) {
    // A bitmap that is set and not empty wins over style and colour. An empty bitmap falls back to
    // the LOGBRUSH path.
    if (FBitmap != nullptr && !FBitmap->Empty()) {
      FHandle.Reset(GdiCheck(::CreatePatternBrush(FBitmap->Handle())));
    } else {
      LOGBRUSH lb{};
      lb.lbColor = ColorToRGB(FColor);
      switch (FStyle) {
        case bsSolid:
          lb.lbStyle = BS_SOLID;
          break;
        case bsClear:
          lb.lbStyle = BS_HOLLOW;
          break;
        default:
          // The table starts at bsHorizontal, so FStyle - bsHorizontal maps bsHorizontal (2) to
          // index 0 and bsDiagCross (7) to index 5.
          static constexpr ULONG_PTR kHatches[] = {HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL,
                                                   HS_BDIAGONAL,  HS_CROSS,    HS_DIAGCROSS};
          lb.lbStyle = BS_HATCHED;
          lb.lbHatch = kHatches[FStyle - bsHorizontal];
          break;
      }
      FHandle.Reset(GdiCheck(::CreateBrushIndirect(&lb)));
    }
  }
  return FHandle.Get();
}
