// Reading a skin's options text into its sections, palette and skin-wide values. Inherited
// values follow PARENTCLASS; a negative number there means "not given", so a section can never
// set a negative inherited value.
#include "skin/engine/skinoptionsfile.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <unordered_set>

#include "base/colors.h"
#include "base/numbers.h"
#include "base/strutils.h"
#include "skin/engine/skinadjust.h"
#include "skin/engine/skinconstants.h"
#include "skin/graphics/colormath.h"

namespace {

// The cap for reads that have no natural 255 limit, such as colours, sizes and percents.
constexpr std::int32_t MaxInt = std::numeric_limits<std::int32_t>::max();
// Gives nullopt both for an absent key and for text that is not an integer, so callers treat the
// two the same.
std::optional<std::int32_t> AsInt(const String* value) {
  int result;
  if (value != nullptr && TryStrToInt(*value, result)) return result;
  return std::nullopt;
}

// Keeps the low 32 bits of the 64-bit value: 0x1FF000000 becomes 0xFF000000.
TColor AsColor(std::int64_t value) { return static_cast<TColor>(static_cast<std::uint32_t>(value)); }
std::int32_t AsInt32(TColor color) { return static_cast<std::int32_t>(color); }

// The keys of one section, and with inheritance those of its PARENTCLASS chain after them.
class TSectionReader {
 public:
  // The chain starts at section. With inherit it moves to PARENTCLASS while the parent is given,
  // is not "?" and names an existing section. The visited set ends loops, so A→B→A yields the
  // chain [A, B].
  TSectionReader(const TacSkinOptionsText& options, StringView section, bool inherit) : FOptions(options) {
    std::unordered_set<StringView> visited;
    StringView current = section;
    while (visited.insert(current).second) {
      FChain.push_back(current);
      const String* parent = options.Value(current, u"PARENTCLASS");
      if (!inherit || parent == nullptr || *parent == u"?" || !options.SectionExists(*parent)) break;
      current = *parent;
    }
  }

  // The section's own value wins; after that comes the nearest ancestor that has the key.
  const String* Find(StringView key) const {
    for (StringView s : FChain)
      if (const String* v = FOptions.Value(s, key)) return v;
    return nullptr;
  }
  // The first non-negative integer along the chain, capped at `max`.
  std::int32_t Int(StringView key, std::int32_t defaultValue, std::int32_t max = 255) const {
    for (StringView s : FChain)
      if (std::optional<std::int32_t> v = AsInt(FOptions.Value(s, key)); v && *v >= 0) return std::min(*v, max);
    return std::min(defaultValue, max);
  }
  bool Bool(StringView key, bool defaultValue) const {
    // Only "TRUE" in any case, or "1", is true. Any other present text is false, and a present
    // value hides the ancestors' values.
    const String* v = Find(key);
    return v == nullptr ? defaultValue : (UpperCase(*v) == u"TRUE" || *v == u"1");
  }
  String Str(StringView key, StringView defaultValue) const {
    const String* v = Find(key);
    return v != nullptr ? *v : String(defaultValue);
  }
  // The section's own value, negative ones included.
  std::int32_t Plain(StringView key, std::int32_t defaultValue) const {
    // Reads only the first section of the chain, so there is no inheritance, and a negative number
    // is kept as written. Malformed text gives the default.
    return AsInt(FOptions.Value(FChain.front(), key)).value_or(defaultValue);
  }
  // Low 32 bits of a 64-bit number, so that colours with an alpha byte can be written in decimal.
  TColor Color64(StringView key, TColor defaultValue) const {
    std::int64_t v;
    const String* text = FOptions.Value(FChain.front(), key);
    // The value must be in the section itself. Decimal text above 32 bits is cut by AsColor, which
    // is how a colour with an alpha byte gets through.
    return text != nullptr && TryStrToInt64(*text, v) ? AsColor(v) : defaultValue;
  }

 private:
  const TacSkinOptionsText& FOptions;
  std::vector<StringView> FChain;
};

// Per state: colour, font colour and its four copies, glow colour and size, gradient percent
// and text, image percent, transparency.
constexpr StringView StateKeys[3][12] = {
    {u"COLOR", u"FONTCOLOR", u"TCLEFT", u"TCTOP", u"TCRIGHT", u"TCBOTTOM", u"GCOL", u"GSIZE",
     u"GRADIENTPERCENT", u"GRADIENTDATA", u"IMAGEPERCENT", u"TRANSPARENCY"},
    {u"HOTCOLOR", u"HOTFONTCOLOR", u"HOTTCLEFT", u"HOTTCTOP", u"HOTTCRIGHT", u"HOTTCBOTTOM", u"HGCOL",
     u"HGSIZE", u"HOTGRADIENTPERCENT", u"HOTGRADIENTDATA", u"HOTIMAGEPERCENT", u"HOTTRANSPARENCY"},
    {u"COLOR2", u"FONTCOLOR2", u"TCLEFT2", u"TCTOP2", u"TCRIGHT2", u"TCBOTTOM2", u"GCOL2", u"GSIZE2",
     u"GRADIENTPERCENT2", u"GRADIENTDATA2", u"IMAGEPERCENT2", u"TRANSPARENCY2"},
};

// `defaults` gives every value not found; an absent gradient text keeps its gradient only when
// `keepGradient` (a common section over its parent), else counts as a blank.
TsGenState ReadState(const TSectionReader& r, int state, const TsGenState& defaults, bool keepGradient) {
  const StringView* k = StateKeys[state];
  // Colours go through Int, so a negative colour in the text counts as not given and the default
  // or ancestor value is used instead.
  auto color = [&](StringView key, TColor def) { return static_cast<TColor>(r.Int(key, AsInt32(def), MaxInt)); };
  TsGenState s = defaults;
  s.Color = color(k[0], defaults.Color);
  s.FontColor = {color(k[1], defaults.FontColor.Color), color(k[2], defaults.FontColor.Left),
                 color(k[3], defaults.FontColor.Top), color(k[4], defaults.FontColor.Right),
                 color(k[5], defaults.FontColor.Bottom)};
  s.GlowColor = color(k[6], defaults.GlowColor);
  s.GlowSize = r.Int(k[7], defaults.GlowSize, MaxInt);
  s.GradientPercent = r.Int(k[8], defaults.GradientPercent, MaxInt);
  const String* gradient = r.Find(k[9]);
  // A missing gradient text keeps the defaults' array only for common sections. Otherwise a
  // missing text, or one shorter than 4 characters, clears the array and also zeroes the percent,
  // so GRADIENTPERCENT=50 with no GRADIENTDATA reads 0.
  if (gradient == nullptr && keepGradient) {
    s.GradientArray = defaults.GradientArray;
  } else if (gradient == nullptr || gradient->size() < 4) {
    s.GradientPercent = 0;
    s.GradientArray.clear();
  } else {
    s.GradientArray = ParseGradientData(*gradient);
  }
  s.ImagePercent = r.Int(k[10], defaults.ImagePercent, MaxInt);
  s.Transparency = r.Int(k[11], defaults.Transparency, MaxInt);
  return s;
}

// Every state starts from a default-built TsGenState with texture index 0.
TsGenState DefaultState() {
  TsGenState s;
  s.TextureIndex = 0;  // derived after the load
  return s;
}

TsGeneralData ReadSection(const TacSkinOptionsText& options, const String& name) {
  // Every read below follows the PARENTCLASS chain.
  TSectionReader r(options, name, true);
  TsGeneralData d;
  d.ClassName = name;
  // ParentClass is the section's own entry and is not inherited; it stays empty when absent.
  const String* parent = options.Value(name, u"PARENTCLASS");
  d.ParentClass = parent != nullptr ? *parent : String();
  d.ReservedBoolean = r.Bool(u"RESERVEDBOOLEAN", false);
  d.GiveOwnFont = r.Bool(u"GIVEOWNFONT", false);
  d.GlowCount = r.Int(u"GLOW", 0);
  d.GlowMargin = r.Int(u"GLOWMARGIN", 0);
  // The default is 3 states, capped at 255 like the other small counts.
  d.States = r.Int(u"STATES", 3);
  d.OuterOffset = {r.Int(u"OUTOFFSL", 0), r.Int(u"OUTOFFST", 0), r.Int(u"OUTOFFSR", 0), r.Int(u"OUTOFFSB", 0)};
  d.OuterOpacity = r.Int(u"OUTOPACITY", 200);
  d.OuterMode = r.Int(u"OUTERMODE", 2, MaxInt);
  // Only the exact value 1 turns on the third state; 2 or 5 leave it off.
  d.UseState2 = r.Int(u"USESTATE2", 0, MaxInt) == 1;
  d.ImgTL = d.ImgTR = d.ImgBL = d.ImgBR = -1;
  // Read as 0; the element indexes later replace them in every section but "GLOBALINFO".
  d.BorderIndex = d.OuterMask = 0;
  const TsGenState base = DefaultState();
  d.Props[0] = ReadState(r, 0, base, false);
  // With fewer than 2 states the hot state is a copy of the normal one. The third state copies the
  // hot one unless USESTATE2 is 1.
  d.Props[1] = d.States >= 2 ? ReadState(r, 1, base, false) : d.Props[0];
  d.Props[2] = d.UseState2 ? ReadState(r, 2, base, false) : d.Props[1];
  return d;
}

// A section of the common text whose name the skin lacks, over the section its PARENTCLASS
// names (else over a plain one). Only its own keys are read.
void AppendCommonSection(TacSkinContent& skin, const TacSkinOptionsText& common, const String& name) {
  // Inheritance is off, so only the common section's own keys are read; everything else comes from
  // base.
  TSectionReader c(common, name, false);
  // A missing PARENTCLASS becomes "-1", which is then looked up like any name. The match ignores
  // case and also sees common sections appended before this one.
  const String parentName = UpperCase(c.Str(u"PARENTCLASS", u"-1"));
  const auto parent = std::find_if(skin.gd.begin(), skin.gd.end(),
                                   [&](const TsGeneralData& g) { return UpperCase(g.ClassName) == parentName; });
  TsGeneralData base;
  if (parent != skin.gd.end()) {
    // The parent is copied whole, outer offsets and opacity included, and it becomes the new
    // section's ParentClass.
    base = *parent;
    base.ParentClass = parent->ClassName;
  } else {
    // Without a parent, all three states start from the default state and the other fields keep
    // their default-built values.
    base.Props.fill(DefaultState());
  }
  TsGeneralData d = base;
  d.ClassName = name;
  // Unlike ReadSection, a missing STATES inherits base's count rather than 3, and a missing
  // gradient text keeps base's gradient.
  d.States = c.Int(u"STATES", base.States);
  d.Props[0] = ReadState(c, 0, base.Props[0], true);
  d.Props[1] = d.States >= 2 ? ReadState(c, 1, base.Props[1], true) : d.Props[0];
  // Common sections never use a separate third state: it always mirrors the hot one.
  d.UseState2 = false;
  d.Props[2] = d.Props[1];
  d.ReservedBoolean = c.Bool(u"RESERVEDBOOLEAN", base.ReservedBoolean);
  d.GiveOwnFont = c.Bool(u"GIVEOWNFONT", base.GiveOwnFont);
  d.GlowCount = c.Int(u"GLOW", base.GlowCount);
  d.GlowMargin = c.Int(u"GLOWMARGIN", base.GlowMargin);
  skin.gd.push_back(std::move(d));
}

}  // namespace

// The trimmed text must parse whole as a number: "7.45" gives 7.45, while "7.45a", an empty text
// or a missing key give 0.
double ReadSkinVersion(const TacSkinOptionsText& options) {
  const String* text = options.Value(GlobalInfoSection, u"VERSION");
  if (text == nullptr) return 0;
  const std::string ascii = StringToUtf8(Trim(*text));
  double value = 0;
  const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  return error == std::errc() && end == ascii.data() + ascii.size() ? value : 0;
}

namespace {

void ReadGlobalInfo(TacSkinContent& skin, const TacSkinOptionsText& options, const TacGeneralDataSettings& settings) {
  static constexpr std::int32_t Percents[] = {100, 125, 150, 200};
  const TSectionReader g(options, GlobalInfoSection, false);
  // The skin's scale step is clamped to 0..3 to index Percents and ScaleSuffixes.
  const std::int32_t step = std::clamp(skin.GetScale(), 0, 3);
  // A "*150" variant wins; else the plain value grown to the step. The default is not grown: a
  // skin that gives no title height gets 30 at every step.
  auto scaled = [&](StringView key, std::int32_t defaultValue) {
    String variant = String(key) + String(ScaleSuffixes[step]);
    // A negative or malformed variant falls through to the plain key. The plain value is grown
    // even when negative, e.g. TITLEHEIGHT=24 at step 2 gives 24*150/100 = 36. The product is
    // clamped to ±MaxInt.
    if (std::optional<std::int32_t> v = AsInt(options.Value(GlobalInfoSection, variant)); v && *v >= 0) return *v;
    const std::optional<std::int32_t> plain = AsInt(options.Value(GlobalInfoSection, key));
    if (!plain) return defaultValue;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{*plain} * Percents[step] / 100, -MaxInt, MaxInt));
  };
  TsSkinData& c = skin.CommonSkinData;
  c.Version = ReadSkinVersion(options);
  c.Author = g.Str(u"AUTHOR", u"");
  c.Description = g.Str(u"DESCRIPTION", u"");
  c.ExBorderWidth = g.Plain(u"BORDERWIDTH", 4);
  c.ExTitleHeight = scaled(u"TITLEHEIGHT", 30);
  // A height below 1 becomes 30. A missing or non-positive MAXHEIGHT then follows the title
  // height, e.g. 24 at step 1 gives 30 for both.
  if (c.ExTitleHeight < 1) c.ExTitleHeight = 30;
  c.ExMaxHeight = scaled(u"MAXHEIGHT", 0);
  if (c.ExMaxHeight < 1) c.ExMaxHeight = c.ExTitleHeight;
  c.ExCenterOffs = scaled(u"CENTEROFFSET", 0);
  // A skin without FORMOFFSET takes the frame width from the caller's settings.
  c.ExContentOffs = g.Plain(u"FORMOFFSET", settings.FrameWidth);
  c.ExDrawMode = g.Plain(u"BORDERMODE", 0);
  c.BrightMin = g.Plain(u"BRIGHTMIN", -50);
  c.BrightMax = g.Plain(u"BRIGHTMAX", 50);
  c.ExShadowOffs = g.Plain(u"ALIGNOFFSET", 0);
  // Each side left unset falls back to ALIGNOFFSET, and that in turn falls back to 0.
  c.ExShadowOffsR = g.Plain(u"ALIGNOFFSETR", c.ExShadowOffs);
  c.ExShadowOffsT = g.Plain(u"ALIGNOFFSETT", c.ExShadowOffs);
  c.ExShadowOffsB = g.Plain(u"ALIGNOFFSETB", c.ExShadowOffs);
  c.BISpacing = skin.ScaleInt(g.Plain(u"BISPACE", 0), 0);
  c.BIVAlign = g.Plain(u"BIVALIGN", 0);
  c.BIRightMargin = g.Plain(u"BIRIGHT", 0);
  c.BILeftMargin = g.Plain(u"BILEFT", 0);
  c.BITopMargin = g.Plain(u"BITOP", 0);
  c.BIKeepHUE = g.Plain(u"BIKEEPHUE", 0);
  c.UseAeroBluring = g.Plain(u"AEROBLUR", 0) != 0;
  static constexpr StringView Glyphs[] = {u"BICLOSEALONE", u"BICONCLOSE", u"BICONMAX", u"BICONMIN", u"BICONNORM"};
  // The glow list length comes from the skin: kept within what a title bar can show.
  const std::int32_t glows = std::clamp(g.Plain(u"BICONCLOSEGLOW", 0), 0, 64);
  for (std::size_t i = 0; i < std::size(Glyphs); ++i) {
    skin.ConstData.GlowMargins[i] = scaled(String(Glyphs[i]) + u"GLOWMARGIN", 0);
    // All five glyph lists are refilled to the same length, with every entry set to -1.
    skin.ConstData.TitleGlows[i].assign(static_cast<std::size_t>(glows), -1);
  }
  c.Shadow1Color = static_cast<TColor>(g.Plain(u"SHADOW1COLOR", 0));
  c.Shadow1Offset = g.Plain(u"SHADOW1OFFSET", 0);
  c.Shadow1Blur = g.Plain(u"SHADOW1BLUR", -1);
  c.Shadow1Transparency = g.Plain(u"SHADOW1TRANSPARENCY", 0);
  c.ComboBoxMargin = g.Plain(u"COMBOMARGIN", 2);
  c.SliderMargin = g.Plain(u"SLIDERMARGIN", 1);
  c.ArrowLineWidth = skin.ScaleInt(g.Plain(u"ARROWLINE", 0), 0);
  // Entry 0 is read with the LO_ keys and defaults, entry 1 with the SH_ ones; extra entries are
  // left untouched.
  if (skin.oe.size() < 2) skin.oe.resize(2);
  struct TEffectDefaults {
    StringView Prefix;
    std::int32_t Colors[4], Offsets[4], Source, Opacity;
  };
  static constexpr TEffectDefaults Effects[2] = {
      {u"LO_", {0xFFFFFF, 0, 0xFFFFFF, 0xFFFFFF}, {2, 2, 2, 4}, 2, 200},
      {u"SH_", {0, 0, 0, 0}, {3, 2, 3, 5}, 2, 60},
  };
  for (int e = 0; e < 2; ++e) {
    const TEffectDefaults& d = Effects[e];
    TacOutEffData& o = skin.oe[e];
    const String p(d.Prefix);
    TColor* colors[] = {&o.ColorL, &o.ColorT, &o.ColorR, &o.ColorB};
    std::int32_t* widths[] = {&o.WidthL, &o.WidthT, &o.WidthR, &o.WidthB};
    std::int32_t* offsets[] = {&o.OffsetL, &o.OffsetT, &o.OffsetR, &o.OffsetB};
    static constexpr StringView Sides[] = {u"L", u"T", u"R", u"B"};
    // Keys are formed as prefix + name + side, e.g. "SH_WIDTHL". Widths default to -1 for both
    // effects.
    for (int s = 0; s < 4; ++s) {
      *colors[s] = static_cast<TColor>(g.Plain(p + u"COLOR" + String(Sides[s]), d.Colors[s]));
      *widths[s] = g.Plain(p + u"WIDTH" + String(Sides[s]), -1);
      *offsets[s] = g.Plain(p + u"OFFSET" + String(Sides[s]), d.Offsets[s]);
    }
    o.Source = g.Plain(p + u"SOURCE", d.Source);
    o.Opacity = g.Plain(p + u"OPACITY", d.Opacity);
  }
  // These come from the TABTOP and RIBBONTAB sections, not GLOBALINFO. Absent or malformed values
  // give 0.
  c.TabsCovering = AsInt(options.Value(u"TABTOP", u"TABSCOVERING")).value_or(0);
  c.RibbonCovering = AsInt(options.Value(u"RIBBONTAB", u"TABSCOVERING")).value_or(0);
}

// Both -1 and the key colour 0xFF00FF count as "no colour" here.
bool NoColor(TColor c) { return c == TColor(-1) || c == TColor(0xFF00FF); }

void ReadSelectionColors(TacSkinContent& skin) {
  auto& pal = skin.Palette;
  const std::int32_t sel = skin.GetSkinIndex(u"SELECTION");
  if (skin.IsValidSkinIndex(sel)) {
    const TsGeneralData& s = skin.gd[sel];
    // The focused pair comes from the hot state when the section has at least 2 states, otherwise
    // from the normal state.
    const TsGenState& focused = s.Props[s.States < 2 ? 0 : 1];
    pal[pcSelectionBG] = s.Props[0].Color;
    pal[pcSelectionText] = s.Props[0].FontColor.Color;
    pal[pcSelectionBG_Focused] = focused.Color;
    pal[pcSelectionText_Focused] = focused.FontColor.Color;
  } else {
    pal[pcSelectionBG] = pal[pcSelectionText] = pal[pcSelectionBG_Focused] = pal[pcSelectionText_Focused] = TColor(-1);
  }
  // When the selection text is a usable colour the SELECTION values stand. Otherwise all four
  // entries are replaced, backgrounds included.
  if (!NoColor(pal[pcSelectionText])) return;
  const std::int32_t menu = skin.GetSkinIndex(u"MENUITEM");
  if (skin.IsValidSkinIndex(menu)) {
    const TsGenState& hot = skin.gd[menu].Props[1];
    pal[pcSelectionBG] = pal[pcSelectionBG_Focused] = hot.Color;
    const TColor text = hot.FontColor.Color;
    // MENUITEM's hot state gives the selection. A hot text that is no colour falls back to
    // clHighlightText as is, without ColorToRGB.
    pal[pcSelectionText] = pal[pcSelectionText_Focused] = NoColor(text) ? clHighlightText : ColorToRGB(text);
  } else {
    pal[pcSelectionText] = pal[pcSelectionText_Focused] = ColorToRGB(clHighlightText);
    pal[pcSelectionBG] = pal[pcSelectionBG_Focused] = ColorToRGB(clHighlight);
  }
}

// This must run after the sections are read and the common ones appended, since EDIT, HINT,
// SELECTION and MENUITEM are looked up by index. glob reads only GLOBALINFO's own values.
void ReadPalette(TacSkinContent& skin, const TacSkinOptionsText& options) {
  const TSectionReader g(options, GlobalInfoSection, false);
  auto& pal = skin.Palette;
  auto glob = [&](StringView key, TColor def) { return static_cast<TColor>(g.Plain(key, AsInt32(def))); };
  auto mix = [](TColor a, TColor b, std::uint8_t w) { return static_cast<TColor>(MixColorsByWeight(a, b, w)); };
  auto opaque = [](TColor c) { return static_cast<TColor>(c | 0xFF000000u); };
  pal[pcMainColor] = glob(u"COLOR", ColorToRGB(clBtnFace));
  pal[pcLabelText] = glob(u"FONTCOLOR", 0);
  pal[pcWebText] = glob(u"TCBOTTOM", 0xFF0000);
  pal[pcWebTextHot] = glob(u"TCTOP", 0x0000FF);
  pal[pcBorder] = glob(u"BORDERCOLOR", 0);
  auto fromSection = [&](StringView section, TacPaletteColors text, TacPaletteColors bg, TColor sysText, TColor sysBg) {
    const std::int32_t i = skin.GetSkinIndex(section);
    const bool found = skin.IsValidSkinIndex(i);
    pal[text] = ColorToRGB(found ? skin.gd[i].Props[0].FontColor.Color : sysText);
    pal[bg] = ColorToRGB(found ? skin.gd[i].Props[0].Color : sysBg);
  };
  fromSection(u"EDIT", pcEditText, pcEditBG, clWindowText, clWindow);
  fromSection(u"HINT", pcHintText, pcHintBG, clInfoText, clInfoBk);
  ReadSelectionColors(skin);
  pal[pcEditText_Ok] = glob(u"EDITTEXT_OK", 0x008000);
  pal[pcEditText_Warning] = glob(u"EDITTEXT_WARN", 0x008484);
  pal[pcEditText_Alert] = glob(u"EDITTEXT_ALERT", 0x0000FF);
  // Caution and Bypassed read the same EDITTEXT_ALERT key as Alert, so a skin that sets it sets
  // all three; only their defaults differ. The same holds for the backgrounds below.
  pal[pcEditText_Caution] = glob(u"EDITTEXT_ALERT", 0x8597D9);
  pal[pcEditText_Bypassed] = glob(u"EDITTEXT_ALERT", 0x4AB28F);
  pal[pcEditBG_Ok] = glob(u"EDITBG_OK", 0x6CC2A5);
  pal[pcEditBG_Warning] = glob(u"EDITBG_WARN", 0x40FFFF);
  pal[pcEditBG_Alert] = glob(u"EDITBG_ALERT", 0x95A7E9);
  pal[pcEditBG_Caution] = glob(u"EDITBG_ALERT", 0x8597D9);
  pal[pcEditBG_Bypassed] = glob(u"EDITBG_ALERT", 0x4AB28F);
  pal[pcEditText_Highlight1] = glob(u"EDITTEXT_H1", 0);
  pal[pcEditText_Highlight2] = glob(u"EDITTEXT_H2", 0);
  pal[pcEditText_Highlight3] = glob(u"EDITTEXT_H3", 0);
  // The inverted pair defaults to the edit colours swapped, so it must come after fromSection sets
  // them.
  pal[pcEditText_Inverted] = glob(u"EDITTEXT_INV", pal[pcEditBG]);
  pal[pcEditBG_Inverted] = glob(u"EDITBG_INV", pal[pcEditText]);
  pal[pcEditBG_OddRow] = glob(u"EDITBG_ODD", pal[pcEditBG]);
  pal[pcEditBG_EvenRow] = glob(u"EDITBG_EVEN", mix(pal[pcEditText], pal[pcEditBG], 13));
  const TColor main = pal[pcMainColor];
  // Button fills take 64-bit decimal text and keep all 32 bits, alpha included. Their defaults get
  // the alpha byte 0xFF through opaque.
  pal[pcBtnColor1Active] = g.Color64(u"BTNCOLOR1ACTIVE", opaque(mix(main, 0xFFFFFF, 177)));
  pal[pcBtnColor2Active] = g.Color64(u"BTNCOLOR2ACTIVE", opaque(main));
  pal[pcBtnBorderActive] = glob(u"BTNBORDERACTIVE", pal[pcBorder]);
  pal[pcBtnFontActive] = glob(u"BTNFONTACTIVE", pal[pcLabelText]);
  pal[pcBtnColor1Normal] = g.Color64(u"BTNCOLOR1NORMAL", opaque(main));
  pal[pcBtnColor2Normal] = g.Color64(u"BTNCOLOR2NORMAL", opaque(mix(main, 0, 244)));
  pal[pcBtnBorderNormal] = glob(u"BTNBORDERNORMAL", pal[pcBorder]);
  pal[pcBtnFontNormal] = glob(u"BTNFONTNORMAL", pal[pcLabelText]);
  pal[pcBtnColor1Pressed] = g.Color64(u"BTNCOLOR1PRESSED", opaque(mix(main, 0, 233)));
  pal[pcBtnColor2Pressed] = g.Color64(u"BTNCOLOR2PRESSED", opaque(mix(main, 0, 233)));
  pal[pcBtnBorderPressed] = glob(u"BTNBORDERPRESSED", pal[pcBorder]);
  pal[pcBtnFontPressed] = glob(u"BTNFONTPRESSED", pal[pcLabelText]);
  pal[pcGrid] = glob(u"GRIDLINE", TColor(-1));
  // A missing GRIDLINE, or one of -1, becomes a mix of edit text and edit background at weight 30.
  if (pal[pcGrid] == TColor(-1)) pal[pcGrid] = mix(pal[pcEditText], pal[pcEditBG], 30);
}

}  // namespace

// Lines are split at CR or LF, so CRLF yields an empty line, which is skipped like ';' comments.
// Keys before the first header are dropped. Section names are stored as written and looked up with
// case. Within a section the first occurrence of a key wins, and FKeys keeps first occurrences in
// order.
TacSkinOptionsText::TacSkinOptionsText(StringView text) {
  std::unordered_map<String, String>* current = nullptr;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find_first_of(u"\r\n", at);
    if (end == StringView::npos) end = text.size();
    const String line = Trim(text.substr(at, end - at));
    at = end + 1;
    if (line.empty() || line[0] == u';') continue;
    if (line.front() == u'[' && line.back() == u']') {
      String name = line.substr(1, line.size() - 2);
      const bool added = FValues.try_emplace(name).second;
      if (added) {
        FSections.push_back(name);
        FKeys.emplace_back();
      }
      // Keys of a repeated section go nowhere: the first one counts.
      current = added ? &FValues[name] : nullptr;
      continue;
    }
    const std::size_t equals = line.find(u'=');
    if (current == nullptr || equals == String::npos) continue;
    // The line is already trimmed, so only the space around '=' is removed here; "A = b" gives key
    // "A" and value "b".
    String key = TrimRight(StringView(line).substr(0, equals));
    String value = TrimLeft(StringView(line).substr(equals + 1));
    if (current->try_emplace(key, value).second) FKeys.back().emplace_back(std::move(key), std::move(value));
  }
}

bool TacSkinOptionsText::SectionExists(StringView section) const { return FValues.contains(String(section)); }

// Section and key must match exactly. Either missing gives null.
const String* TacSkinOptionsText::Value(StringView section, StringView key) const {
  const auto s = FValues.find(String(section));
  if (s == FValues.end()) return nullptr;
  const auto k = s->second.find(String(key));
  return k == s->second.end() ? nullptr : &k->second;
}

// With null options, CommonSkinData is left unchanged and gd holds only common and added sections.
// gd is rebuilt in file order, GLOBALINFO included.
void LoadAllGeneralData(TacSkinContent& skin, const TacSkinOptionsText* options, StringView commonSections,
                        const TacGeneralDataSettings& settings) {
  const TacSkinOptionsText none(u"");
  const TacSkinOptionsText& o = options != nullptr ? *options : none;
  if (options != nullptr) ReadGlobalInfo(skin, o, settings);
  skin.gd.clear();
  for (const String& name : o.Sections()) skin.gd.push_back(ReadSection(o, name));
  // Called before any GetSkinIndex lookup below.
  skin.ResetIndexes();
  const TacSkinOptionsText common(commonSections);
  for (const String& name : common.Sections())
    if (skin.GetSkinIndex(name) < 0) AppendCommonSection(skin, common, name);
  // The palette is read after the common sections, so a common EDIT or HINT supplies edit and hint
  // colours.
  ReadPalette(skin, o);
  if (skin.GetSkinIndex(u"TRANSPARENT") < 0)
    skin.AddNewSection(u"TRANSPARENT", -1, skin.Palette[pcLabelText], 0xFFFFFF, 100, 1);
  if (skin.GetSkinIndex(u"MAINCOLOR") < 0)
    skin.AddNewSection(u"MAINCOLOR", -1, skin.Palette[pcLabelText], skin.Palette[pcMainColor], 0, 1);
  // Hue, saturation and brightness are applied last, in this order, to every section and colour
  // built above.
  ApplyHueOffset(skin, settings.HueOffset);
  ApplySaturation(skin, settings.Saturation);
  ApplyBrightness(skin, settings.Brightness);
}
