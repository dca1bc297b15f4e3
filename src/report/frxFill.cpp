// Fills: their properties, copies, difference texts and the colours they derive.
#include "report/frxFill.h"

#include <algorithm>

#include "base/colors.h"
#include "report/frxDiffText.h"

namespace {

// TColor holds red in the low byte, green in the next and blue in the third; the values split here
// have passed through ColorToRGB, so no system-colour flag is left above them.
Byte Red(TColor c) { return static_cast<Byte>(c & 0xFF); }
Byte Green(TColor c) { return static_cast<Byte>((c >> 8) & 0xFF); }
Byte Blue(TColor c) { return static_cast<Byte>((c >> 16) & 0xFF); }
// Every caller keeps each component within 0 to 255, so none spills into its neighbour's byte.
TColor RGBColor(int r, int g, int b) {
  return static_cast<TColor>(r) | (static_cast<TColor>(g) << 8) | (static_cast<TColor>(b) << 16);
}

// a × b / c rounded half away from zero, as the window system's MulDiv.
int MulDiv(int a, int b, int c) {
  // The product is taken in 64 bits so that a × b cannot overflow int.
  const std::int64_t product = static_cast<std::int64_t>(a) * b;
  const std::int64_t half = c / 2;
  // Division truncates towards zero, so half of c is added for a positive quotient and taken off
  // for a negative one: MulDiv(127, 100, 255) is (12700 + 127) / 255 = 50, and MulDiv(127, -255,
  // 255) is (-32385 - 127) / 255 = -127.
  return static_cast<int>(((product < 0) != (c < 0)) ? (product - half) / c : (product + half) / c);
}

// A prefix of "Fill" and the name BackColor give the attribute "Fill.BackColor".
String Attr(const String& prefix, StringView name, const String& value) {
  return DiffAttribute(prefix + u"." + String(name), value);
}

}  // namespace

// ---- TfrxBrushFill

void TfrxBrushFill::Assign(const TPersistent* source) {
  // Copies only from another brush fill; a source of another kind leaves every setting as it was,
  // which is why frxAssignFill sets the kind first.
  if (auto fill = ClassCast<const TfrxBrushFill>(source)) {
    FBackColor = fill->FBackColor;
    FForeColor = fill->FForeColor;
    FStyle = fill->FStyle;
  }
}

String TfrxBrushFill::Diff(const TfrxCustomFill* fill, const String& prefix) const {
  // A fill of another kind matches nothing, so every attribute is written; against an equal brush
  // fill with another back colour only BackColor comes out.
  auto other = ClassCast<const TfrxBrushFill>(fill);
  String result;
  if (other == nullptr || FBackColor != other->FBackColor)
    result += Attr(prefix, u"BackColor", ColorText(FBackColor));
  if (other == nullptr || FForeColor != other->FForeColor)
    result += Attr(prefix, u"ForeColor", ColorText(FForeColor));
  if (other == nullptr || FStyle != other->FStyle)
    result += Attr(prefix, u"Style", IntToStr(FStyle));
  return result;
}

bool TfrxBrushFill::SameAs(const TfrxCustomFill& fill) const {
  auto other = ClassCast<const TfrxBrushFill>(&fill);
  return other != nullptr && FBackColor == other->FBackColor &&
         FForeColor == other->FForeColor && FStyle == other->FStyle;
}

// The defaults equal the field initialisers in the header; change both together.
void TfrxBrushFill::Published(TPublished<TfrxBrushFill>& p) {
  p.Property(u"BackColor", &TfrxBrushFill::BackColor, &TfrxBrushFill::SetBackColor)
      .Type(ColorTypeInfo())
      .Default(clNone);
  p.Property(u"ForeColor", &TfrxBrushFill::ForeColor, &TfrxBrushFill::SetForeColor)
      .Type(ColorTypeInfo())
      .Default(clBlack);
  p.Property(u"Style", &TfrxBrushFill::Style, &TfrxBrushFill::SetStyle).Default(bsSolid);
}

// ---- TfrxGradientFill

void TfrxGradientFill::Assign(const TPersistent* source) {
  if (auto fill = ClassCast<const TfrxGradientFill>(source)) {
    FStartColor = fill->FStartColor;
    FEndColor = fill->FEndColor;
    FGradientStyle = fill->FGradientStyle;
  }
}

String TfrxGradientFill::Diff(const TfrxCustomFill* fill, const String& prefix) const {
  auto other = ClassCast<const TfrxGradientFill>(fill);
  String result;
  if (other == nullptr || FStartColor != other->FStartColor)
    result += Attr(prefix, u"StartColor", ColorText(FStartColor));
  if (other == nullptr || FEndColor != other->FEndColor)
    result += Attr(prefix, u"EndColor", ColorText(FEndColor));
  if (other == nullptr || FGradientStyle != other->FGradientStyle)
    result += Attr(prefix, u"GradientStyle", IntToStr(FGradientStyle));
  return result;
}

bool TfrxGradientFill::SameAs(const TfrxCustomFill& fill) const {
  auto other = ClassCast<const TfrxGradientFill>(&fill);
  return other != nullptr && FStartColor == other->FStartColor &&
         FEndColor == other->FEndColor && FGradientStyle == other->FGradientStyle;
}

TColor TfrxGradientFill::GetColor() const {
  // ColorToRGB turns system colours into plain RGB before the components are split.
  const TColor s = ColorToRGB(FStartColor), e = ColorToRGB(FEndColor);
  // Each component goes 127 of 255 steps towards the end colour, the colour of band 127 of the
  // drawn horizontal and vertical gradients: white to black gives 255 + MulDiv(127, -255, 255) =
  // 128 in each.
  return RGBColor(Red(s) + MulDiv(127, Red(e) - Red(s), 255),
                  Green(s) + MulDiv(127, Green(e) - Green(s), 255),
                  Blue(s) + MulDiv(127, Blue(e) - Blue(s), 255));
}

void TfrxGradientFill::Published(TPublished<TfrxGradientFill>& p) {
  p.Property(u"StartColor", &TfrxGradientFill::StartColor, &TfrxGradientFill::SetStartColor)
      .Type(ColorTypeInfo())
      .Default(clWhite);
  p.Property(u"EndColor", &TfrxGradientFill::EndColor, &TfrxGradientFill::SetEndColor)
      .Type(ColorTypeInfo())
      .Default(clBlack);
  p.Property(u"GradientStyle", &TfrxGradientFill::GradientStyle,
             &TfrxGradientFill::SetGradientStyle)
      .Default(gsHorizontal);
}

// ---- TfrxGlassFill

void TfrxGlassFill::Assign(const TPersistent* source) {
  if (auto fill = ClassCast<const TfrxGlassFill>(source)) {
    FColor = fill->FColor;
    FBlend = fill->FBlend;
    FHatch = fill->FHatch;
    FOrientation = fill->FOrientation;
  }
}

String TfrxGlassFill::Diff(const TfrxCustomFill* fill, const String& prefix) const {
  // Same rule as the other kinds; Blend is written with FloatToStr and Hatch as "1" or "0".
  auto other = ClassCast<const TfrxGlassFill>(fill);
  String result;
  if (other == nullptr || FColor != other->FColor)
    result += Attr(prefix, u"Color", ColorText(FColor));
  if (other == nullptr || FBlend != other->FBlend)
    result += Attr(prefix, u"Blend", FloatToStr(FBlend));
  if (other == nullptr || FHatch != other->FHatch)
    result += Attr(prefix, u"Hatch", FHatch ? u"1" : u"0");
  if (other == nullptr || FOrientation != other->FOrientation)
    result += Attr(prefix, u"Orientation", IntToStr(FOrientation));
  return result;
}

bool TfrxGlassFill::SameAs(const TfrxCustomFill& fill) const {
  auto other = ClassCast<const TfrxGlassFill>(&fill);
  return other != nullptr && FColor == other->FColor && FBlend == other->FBlend &&
         FHatch == other->FHatch && FOrientation == other->FOrientation;
}

TColor TfrxGlassFill::BlendColor() const {
  const TColor c = ColorToRGB(FColor);
  auto lighten = [this](int component) {
    // Moves the component by Blend of its distance to 255: 100 with Blend 0.2 gives 100 + 31 =
    // 131; Blend 0 keeps it, Blend 1 gives 255, and std::min stops a Blend above 1 at 255.
    return std::min(255, component + static_cast<int>(Round((255 - component) * FBlend)));
  };
  return RGBColor(lighten(Red(c)), lighten(Green(c)), lighten(Blue(c)));
}

TColor TfrxGlassFill::HatchColor() const {
  // Per component: taking 0x060606 off the whole value would borrow from the next component.
  const TColor light = BlendColor();
  // Light (131, 131, 131) gives (125, 125, 125); a component of 3 ends at 0.
  auto darken = [](int component) { return std::max(0, component - 6); };
  return RGBColor(darken(Red(light)), darken(Green(light)), darken(Blue(light)));
}

void TfrxGlassFill::Published(TPublished<TfrxGlassFill>& p) {
  // Blend is a floating value with no Default, so a Stored test against its initial 0.5 keeps an
  // unchanged blend out of files.
  p.Property(u"Blend", &TfrxGlassFill::Blend, &TfrxGlassFill::SetBlend)
      .Stored([](const TfrxGlassFill& f) { return f.FBlend != 0.5; });
  p.Property(u"Color", &TfrxGlassFill::Color, &TfrxGlassFill::SetColor)
      .Type(ColorTypeInfo())
      .Default(clGray);
  p.Property(u"Hatch", &TfrxGlassFill::Hatch, &TfrxGlassFill::SetHatch).Default(false);
  p.Property(u"Orientation", &TfrxGlassFill::Orientation, &TfrxGlassFill::SetOrientation)
      .Default(foHorizontal);
}

// ---- Kinds

std::unique_ptr<TfrxCustomFill> frxCreateFill(TfrxFillType fillType) {
  // Each value of the enum has a case; the null is reached only by a value outside it.
  switch (fillType) {
    case ftBrush: return std::make_unique<TfrxBrushFill>();
    case ftGradient: return std::make_unique<TfrxGradientFill>();
    case ftGlass: return std::make_unique<TfrxGlassFill>();
  }
  return nullptr;
}

TfrxFillType frxGetFillType(const TfrxCustomFill* fill) {
  // By the class chain: every band and view printed asks, and a cast costs a string compare here.
  if (fill == nullptr) return ftBrush;
  // A null fill counts as a brush; gradient is tested before glass, and any other class counts as
  // a brush.
  if (fill->InheritsFrom(TfrxGradientFill::StaticClass())) return ftGradient;
  if (fill->InheritsFrom(TfrxGlassFill::StaticClass())) return ftGlass;
  return ftBrush;
}

void frxSetFillType(std::unique_ptr<TfrxCustomFill>& fill, TfrxFillType fillType) {
  // The same kind keeps the object and its settings; another kind replaces it with a fresh fill,
  // and the unique_ptr deletes the old one.
  if (fillType != frxGetFillType(fill.get())) fill = frxCreateFill(fillType);
}

void frxAssignFill(std::unique_ptr<TfrxCustomFill>& fill, const TfrxCustomFill* value) {
  // The kind must match first, since each Assign copies only from its own kind.
  frxSetFillType(fill, frxGetFillType(value));
  fill->Assign(value);
}

TColor frxFillColor(const TfrxCustomFill* fill) {
  // Glass, or any other fill, gives clNone.
  if (auto brush = ClassCast<const TfrxBrushFill>(fill)) return brush->BackColor();
  if (auto gradient = ClassCast<const TfrxGradientFill>(fill)) return gradient->GetColor();
  return clNone;
}

void frxSetFillColor(TfrxCustomFill* fill, TColor color) {
  // Gradient and glass fills ignore the call.
  if (auto brush = ClassCast<TfrxBrushFill>(fill)) brush->SetBackColor(color);
}
