// The skin maker's manifests: what loading a test skin must give at each display scale, worked
// out by the maker from the same rules. A small JSON reader, the comparison of a loaded skin
// with one step of a manifest, field by field, naming the first fields that differ, and a skin
// built from a step without the loader.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "base/jpeg_codec.h"
#include "base/strutils.h"
#include "base/ustring.h"
#include "skin/engine/skindata.h"
#include "skin/engine/skinmasks.h"
#include "skin/graphics/pixelops.h"
#include "skin_fixture.h"

// One parsed JSON value. Kind says which member holds it, and the other members keep their
// defaults. Objects use std::map, so a repeated key keeps its last value.
struct TJson {
  enum { Null, Bool, Number, Text, Array, Object } Kind = Null;
  bool Flag = false;
  double Value = 0;
  std::string Str;
  std::vector<TJson> Items;
  std::map<std::string, TJson> Fields;

  // A missing key gives a shared static Null value instead of throwing. Chained look-ups on absent
  // records therefore end in Null, and the comparison skips Null values.
  const TJson& operator[](const std::string& key) const {
    static const TJson none;
    auto it = Fields.find(key);
    return it == Fields.end() ? none : it->second;
  }
  // Array indexing uses at(), so an index past the end throws std::out_of_range.
  const TJson& operator[](std::size_t i) const { return Items.at(i); }
  // The conversion truncates toward zero, so 2.9 reads as 2 and -2.9 as -2.
  std::int64_t Int() const { return static_cast<std::int64_t>(Value); }
};

// A recursive-descent reader over text it holds by reference. The text must outlive the reader, as
// it does in ReadManifest.
class TJsonReader {
 public:
  explicit TJsonReader(const std::string& text) : FText(text) {}
  // Parses one value starting after any whitespace at FAt and leaves FAt just past it. Nothing is
  // validated beyond what the branches below test.
  TJson Read() {
    Skip();
    TJson v;
    const char c = FText.at(FAt);
    if (c == '{') {
      v.Kind = TJson::Object;
      ++FAt;
      // The comma operator skips whitespace before each test for the closing brace, so a trailing
      // comma before '}' is accepted.
      while (Skip(), FText[FAt] != '}') {
        std::string key = ReadString();
        Skip();
        // The separator is stepped over without being checked.
        ++FAt;  // ':'
        v.Fields[key] = Read();
        Skip();
        if (FText[FAt] == ',') ++FAt;
      }
      ++FAt;
    } else if (c == '[') {
      v.Kind = TJson::Array;
      ++FAt;
      while (Skip(), FText[FAt] != ']') {
        v.Items.push_back(Read());
        Skip();
        if (FText[FAt] == ',') ++FAt;
      }
      ++FAt;
    } else if (c == '"') {
      v.Kind = TJson::Text;
      v.Str = ReadString();
    } else if (FText.compare(FAt, 4, "true") == 0 || FText.compare(FAt, 5, "false") == 0) {
      v.Kind = TJson::Bool;
      v.Flag = c == 't';
      FAt += v.Flag ? 4 : 5;
    } else if (FText.compare(FAt, 4, "null") == 0) {
      FAt += 4;
    } else {
      v.Kind = TJson::Number;
      std::size_t used = 0;
      // std::stod reads at most 40 characters and reports how many it used. For "-12," it gives
      // -12 with 3 used. Text that is not a number makes stod throw.
      v.Value = std::stod(FText.substr(FAt, 40), &used);
      FAt += used;
    }
    return v;
  }

 private:
  // Stops at the end of the text, so a trailing Skip never reads past it.
  void Skip() {
    while (FAt < FText.size() && std::isspace(static_cast<unsigned char>(FText[FAt]))) ++FAt;
  }
  // The maker writes ASCII; escapes other than \" and \\ do not occur.
  std::string ReadString() {
    std::string s;
    for (++FAt; FText[FAt] != '"'; ++FAt) {
      if (FText[FAt] == '\\') ++FAt;
      s += FText[FAt];
    }
    ++FAt;
    return s;
  }
  const std::string& FText;
  std::size_t FAt = 0;
};

// Reads <skins>/<skin>.manifest.json. An unreadable file gives empty text, and the first
// FText.at(0) in Read then throws.
inline TJson ReadManifest(const std::string& skin) {
  const Bytes data = ReadFileBytes(std::string(VELMORA_TEST_SKINS) + "/" + skin + ".manifest.json");
  const std::string text(data.begin(), data.end());
  return TJsonReader(text).Read();
}

// The manifest's names of a skin's values, each with the value it names: the comparison reads
// them, the builder below writes them. S is the record, const or not.
template <class S, class F>
void ForEachGlobalValue(S& c, F&& f) {
  // Each call hands f a manifest key and a reference to the matching field. With a const record
  // the comparison reads through these references, and with a non-const one the builder writes
  // through them.
  f("ExBorderWidth", c.ExBorderWidth), f("ExTitleHeight", c.ExTitleHeight), f("ExMaxHeight", c.ExMaxHeight);
  f("ExCenterOffs", c.ExCenterOffs), f("ExContentOffs", c.ExContentOffs), f("ExDrawMode", c.ExDrawMode);
  f("BrightMin", c.BrightMin), f("BrightMax", c.BrightMax), f("ExShadowOffs", c.ExShadowOffs);
  f("ExShadowOffsR", c.ExShadowOffsR), f("ExShadowOffsT", c.ExShadowOffsT), f("ExShadowOffsB", c.ExShadowOffsB);
  f("BISpacing", c.BISpacing), f("BIVAlign", c.BIVAlign), f("BIRightMargin", c.BIRightMargin);
  f("BILeftMargin", c.BILeftMargin), f("BITopMargin", c.BITopMargin), f("BIKeepHUE", c.BIKeepHUE);
  f("UseAeroBluring", c.UseAeroBluring), f("Shadow1Color", c.Shadow1Color), f("Shadow1Offset", c.Shadow1Offset);
  f("Shadow1Blur", c.Shadow1Blur), f("Shadow1Transparency", c.Shadow1Transparency);
  f("ComboBoxMargin", c.ComboBoxMargin), f("SliderMargin", c.SliderMargin);
  f("ArrowLineWidth", c.ArrowLineWidth), f("TabsCovering", c.TabsCovering), f("RibbonCovering", c.RibbonCovering);
}
template <class S, class F>
void ForEachSectionValue(S& d, F&& f) {
  f("ReservedBoolean", d.ReservedBoolean), f("GiveOwnFont", d.GiveOwnFont), f("GlowCount", d.GlowCount);
  f("GlowMargin", d.GlowMargin), f("States", d.States), f("OuterOpacity", d.OuterOpacity);
  f("OuterMode", d.OuterMode), f("UseState2", d.UseState2), f("BorderIndex", d.BorderIndex);
  f("OuterMask", d.OuterMask), f("ImgTL", d.ImgTL), f("ImgTR", d.ImgTR), f("ImgBL", d.ImgBL);
  f("ImgBR", d.ImgBR), f("ScrollBorderOffset", d.ScrollBorderOffset);
}
template <class S, class F>
void ForEachStateValue(S& p, F&& f) {
  // The font colour and its four contours are named FontColor and TCLeft, TCTop, TCRight and
  // TCBottom.
  f("Color", p.Color), f("FontColor", p.FontColor.Color), f("TCLeft", p.FontColor.Left);
  f("TCTop", p.FontColor.Top), f("TCRight", p.FontColor.Right), f("TCBottom", p.FontColor.Bottom);
  f("GlowColor", p.GlowColor), f("GlowSize", p.GlowSize), f("GradientPercent", p.GradientPercent);
  f("ImagePercent", p.ImagePercent), f("Transparency", p.Transparency), f("TextureIndex", p.TextureIndex);
}
template <class S, class F>
void ForEachElementValue(S& m, F&& f) {
  f("SkinIndex", m.SkinIndex), f("ImageCount", m.ImageCount), f("MaskType", m.MaskType);
  f("BorderWidth", m.BorderWidth), f("DrawMode", m.DrawMode), f("ImgType", m.ImgType);
  f("CornerType", m.CornerType), f("WL", m.WL), f("WT", m.WT), f("WR", m.WR), f("WB", m.WB);
  f("Width", m.Width), f("Height", m.Height);
}
template <class S, class F>
void ForEachOuterEffectValue(S& o, F&& f) {
  f("ColorL", o.ColorL), f("ColorT", o.ColorT), f("ColorR", o.ColorR), f("ColorB", o.ColorB);
  f("OffsetL", o.OffsetL), f("OffsetT", o.OffsetT), f("OffsetR", o.OffsetR), f("OffsetB", o.OffsetB);
  f("WidthL", o.WidthL), f("WidthT", o.WidthT), f("WidthR", o.WidthR), f("WidthB", o.WidthB);
  f("Source", o.Source), f("Opacity", o.Opacity), f("Mask", o.Mask);
}
template <class S, class F>
void ForEachRectValue(S& r, F&& f) {
  // The rectangle is visited as indices 0 to 3, in the order Left, Top, Right, Bottom, matching
  // the manifest's four-element arrays.
  f(0, r.Left), f(1, r.Top), f(2, r.Right), f(3, r.Bottom);
}

// The palette is looked up by index, so this order must follow the palette's colour indices
// exactly.
inline constexpr const char* ManifestPaletteNames[PaletteColorCount] = {
    "pcMainColor", "pcLabelText", "pcWebText", "pcWebTextHot", "pcEditText", "pcEditBG", "pcSelectionBG",
    "pcSelectionText", "pcSelectionBG_Focused", "pcSelectionText_Focused", "pcEditBG_Inverted",
    "pcEditText_Inverted", "pcEditBG_OddRow", "pcEditBG_EvenRow", "pcEditText_Ok", "pcEditText_Warning",
    "pcEditText_Alert", "pcEditText_Caution", "pcEditText_Bypassed", "pcEditBG_Ok", "pcEditBG_Warning",
    "pcEditBG_Alert", "pcEditBG_Caution", "pcEditBG_Bypassed", "pcEditText_Highlight1", "pcEditText_Highlight2",
    "pcEditText_Highlight3", "pcBtnColor1Active", "pcBtnColor2Active", "pcBtnBorderActive", "pcBtnFontActive",
    "pcBtnColor1Normal", "pcBtnColor2Normal", "pcBtnBorderNormal", "pcBtnFontNormal", "pcBtnColor1Pressed",
    "pcBtnColor2Pressed", "pcBtnBorderPressed", "pcBtnFontPressed", "pcBorder", "pcGrid", "pcHintBG", "pcHintText"};

// A value as the manifest writes it: colours as signed 32-bit numbers.
template <class T>
std::int64_t ManifestNumber(T value) {
  // A colour is cast to a signed 32-bit number, so a value with the top bit set, such as
  // TColor(-1), compares as -1. Booleans and other values widen to 0/1 or their own number.
  if constexpr (std::is_same_v<T, TColor>) return static_cast<std::int32_t>(value);
  return static_cast<std::int64_t>(value);
}

// Where a loaded skin differs from a step of its manifest; empty when it is equal. Colours the
// manifest leaves to the system, and the system frame width, are not compared.
inline std::vector<std::string> ManifestDifferences(const TacSkinContent& skin, const TJson& manifest, int percent) {
  std::vector<std::string> out;
  // The step is keyed by the percent as text, so 150 looks up "150". An absent step gives Null
  // records: values then go unchecked, but the section and element counts still differ.
  const TJson& step = manifest["steps"][std::to_string(percent)];
  // Only Bool and Number expectations are compared. A Bool compares against 0 or 1. Null, text or
  // a missing key is skipped, and that is how the values the manifest writes as null go unchecked.
  auto check = [&](const std::string& where, std::int64_t actual, const TJson& expected) {
    if (expected.Kind == TJson::Bool && actual != expected.Flag)
      out.push_back(where + ": " + std::to_string(actual) + " against " + (expected.Flag ? "true" : "false"));
    if (expected.Kind == TJson::Number && actual != expected.Int())
      out.push_back(where + ": " + std::to_string(actual) + " against " + std::to_string(expected.Int()));
  };
  // Every value a visitor names, against the same names of the manifest's record.
  auto against = [&](const std::string& at, const TJson& record) {
    // The visitor holds check by reference and the record by pointer, so it is only valid inside
    // this function. The prefix is copied, so each visitor keeps its own.
    return [&check, at, r = &record](const char* name, const auto& value) {
      check(at + name, ManifestNumber(value), (*r)[name]);
    };
  };
  auto text = [&](const std::string& where, const String& actual, const TJson& expected) {
    if (StringToUtf8(actual) != expected.Str) out.push_back(where + ": '" + StringToUtf8(actual) + "' against '" + expected.Str + "'");
  };

  const TsSkinData& c = skin.CommonSkinData;
  const TJson& g = step["globalinfo"];
  // The version is compared as an exact double.
  if (c.Version != g["Version"].Value) out.push_back("Version");
  text("Author", c.Author, g["Author"]);
  text("Description", c.Description, g["Description"]);
  ForEachGlobalValue(c, against("", g));
  // Only the glow list at index 1 is counted against TitleGlowCount.
  check("TitleGlowCount", static_cast<std::int64_t>(skin.ConstData.TitleGlows[1].size()), g["TitleGlowCount"]);
  // The number of margins checked is the number the manifest lists.
  for (std::size_t i = 0; i < g["GlowMargins"].Items.size(); ++i)
    check("GlowMargins[" + std::to_string(i) + "]", skin.ConstData.GlowMargins[i], g["GlowMargins"][i]);

  // The palette sits at the manifest's top level, so every step is checked against the same
  // colours.
  for (int i = 0; i < PaletteColorCount; ++i)
    check(ManifestPaletteNames[i], ManifestNumber(skin.Palette[i]), manifest["palette"][ManifestPaletteNames[i]]);

  const TJson& sections = step["sections"];
  // On a count mismatch the common prefix is still compared. One extra section therefore shifts
  // every later one and yields many lines, which Joined caps.
  if (sections.Items.size() != skin.gd.size())
    out.push_back("section count " + std::to_string(skin.gd.size()) + " against " + std::to_string(sections.Items.size()));
  for (std::size_t i = 0; i < std::min(sections.Items.size(), skin.gd.size()); ++i) {
    const TsGeneralData& d = skin.gd[i];
    const TJson& e = sections[i];
    // The prefix names the manifest's class, for example "gd[3] BUTTON.", so a message points at
    // the expected section.
    const std::string at = "gd[" + std::to_string(i) + "] " + e["ClassName"].Str + ".";
    text(at + "ClassName", d.ClassName, e["ClassName"]);
    text(at + "ParentClass", d.ParentClass, e["ParentClass"]);
    ForEachSectionValue(d, against(at, e));
    ForEachRectValue(d.OuterOffset, [&](std::size_t k, std::int32_t v) { check(at + "OuterOffset", v, e["OuterOffset"][k]); });
    for (std::size_t s = 0; s < 3; ++s) {
      const TsGenState& p = d.Props[s];
      const TJson& q = e["Props"][s];
      const std::string ps = at + "Props[" + std::to_string(s) + "].";
      ForEachStateValue(p, against(ps, q));
      // A gradient of the wrong size is reported once, and its points are skipped. The next state
      // is still compared.
      if (q["Gradient"].Items.size() != p.GradientArray.size()) {
        out.push_back(ps + "Gradient size");
        continue;
      }
      for (std::size_t k = 0; k < p.GradientArray.size(); ++k) {
        const TsGradPoint& pt = p.GradientArray[k];
        const TJson& jp = q["Gradient"][k];
        check(ps + "Gradient.Index", pt.Index, jp["Index"]);
        check(ps + "Gradient.Mode", pt.Mode, jp["Mode"]);
        check(ps + "Gradient.Color", static_cast<std::int64_t>(pt.Color), jp["Color"]);
        check(ps + "Gradient.Percent", pt.Percent, jp["Percent"]);
      }
    }
  }

  const TJson& elements = step["elements"];
  if (elements.Items.size() != skin.ma.size())
    out.push_back("element count " + std::to_string(skin.ma.size()) + " against " + std::to_string(elements.Items.size()));
  for (std::size_t i = 0; i < std::min(elements.Items.size(), skin.ma.size()); ++i) {
    const TsMaskData& m = skin.ma[i];
    const TJson& e = elements[i];
    const std::string at = "ma[" + std::to_string(i) + "] " + e["ClassName"].Str + "." + e["PropertyName"].Str + ".";
    text(at + "ClassName", m.ClassName, e["ClassName"]);
    text(at + "PropertyName", m.PropertyName, e["PropertyName"]);
    ForEachElementValue(m, against(at, e));
    ForEachRectValue(m.R, [&](std::size_t k, std::int32_t v) { check(at + "R", v, e["R"][k]); });
    // The picture: the master bitmap's (null), a file's shared through ExtArray, or its own.
    const TJson& source = e["Source"];
    // A Null source means the element draws from the master bitmap, so it must not hold a picture
    // of its own.
    if (source.Kind == TJson::Null) {
      if (m.Bmp) out.push_back(at + "Source: has a picture of its own");
    } else if (!m.Bmp) {
      out.push_back(at + "Source: no picture of its own, expected " + source.Str);
    } else if (source.Str != "BLUR5" && source.Str != "(resampled)") {
      bool shared = false;
      for (const TacExtFileData& f : skin.ExtArray)
        shared |= f.Bmp == m.Bmp && StringToUtf8(UpperCase(f.FileName)) == source.Str;
      if (!shared) out.push_back(at + "Source: not the picture of " + source.Str);
    }
  }
  // At most two outer effects are compared. at() throws if the skin has fewer than the manifest
  // lists.
  for (std::size_t k = 0; k < 2 && k < step["outer_effects"].Items.size(); ++k)
    ForEachOuterEffectValue(skin.oe.at(k), against("oe[" + std::to_string(k) + "].", step["outer_effects"][k]));
  return out;
}

// A picture of the skin's folder as loading keeps it: PNG premultiplied, BMP and JPEG opaque but
// for the key colour.
inline TPixelBuffer ManifestPicture(const std::string& skin, const std::string& name) {
  // The extension tests are case-sensitive and expect upper case. Any other name, "x.png"
  // included, goes to the 24-bit BMP reader.
  const std::string path = TestSkinFile(skin, name);
  TPixelBuffer picture;
  if (name.ends_with(".PNG")) {
    picture = LoadPng(path);
    // PNG pictures return here, premultiplied, before the key-colour pass below.
    PremultiplyBitmap(picture.View());
    return picture;
  }
  if (name.ends_with(".JPG")) {
    const TJpegPixels jpeg = DecodeJpeg(ReadFileBytes(path), false);
    picture = TPixelBuffer(jpeg.Width, jpeg.Height);
    for (std::int32_t y = 0; y < jpeg.Height; ++y)
      for (std::int32_t x = 0; x < jpeg.Width; ++x) {
        // Each row starts Stride bytes after the last, with three bytes per pixel packed from the
        // low byte upward.
        const Byte* p = jpeg.Rows.data() + static_cast<std::size_t>(y) * jpeg.Stride + 3 * x;
        picture.Pixel(x, y) = 0xFF000000u | p[0] | p[1] << 8 | p[2] << 16;
      }
  } else {
    picture = LoadBmp24(path);
  }
  // Pixels of the key colour keep their colour but get alpha 0, so 0xFFFF00FF becomes 0x00FF00FF.
  for (std::int32_t y = 0; y < picture.Height(); ++y)
    for (std::int32_t x = 0; x < picture.Width(); ++x)
      if ((picture.Pixel(x, y) & 0xFFFFFF) == 0xFF00FF) picture.Pixel(x, y) &= 0xFFFFFF;
  return picture;
}

// A skin made from a step of its manifest alone: its values, with the pictures the elements
// name read from the skin's folder (the master bitmap where they name none, the blur template
// for the outer effects' masks), and the look-ups derived from them as loading derives them.
inline void BuildSkinFromManifest(TacSkinContent& skin, const TJson& manifest, const std::string& skinName, int percent,
                                  const TPixelBuffer& blurTemplate) {
  const TJson& step = manifest["steps"][std::to_string(percent)];
  auto from = [](const TJson& record) {
    // Only Bool and Number entries are written. A null or missing key leaves the field as it was,
    // and a number is truncated by Int() before the cast to the field's type.
    return [r = &record](const char* name, auto& value) {
      const TJson& v = (*r)[name];
      using T = std::remove_reference_t<decltype(value)>;
      if (v.Kind == TJson::Bool) value = static_cast<T>(v.Flag);
      if (v.Kind == TJson::Number) value = static_cast<T>(v.Int());
    };
  };
  // Four numbers per rectangle. A shorter array makes at() throw.
  auto rect = [](TRect& r, const TJson& values) {
    ForEachRectValue(r, [&](std::size_t k, std::int32_t& v) { v = static_cast<std::int32_t>(values[k].Int()); });
  };
  TsSkinData& c = skin.CommonSkinData;
  const TJson& g = step["globalinfo"];
  c.Version = g["Version"].Value;
  c.Author = Utf8ToString(g["Author"].Str);
  c.Description = Utf8ToString(g["Description"].Str);
  ForEachGlobalValue(c, from(g));
  // The title glows: how many per glyph and their margins; their elements are found below.
  for (std::size_t i = 0; i < g["GlowMargins"].Items.size() && i < skin.ConstData.GlowMargins.size(); ++i) {
    skin.ConstData.GlowMargins[i] = static_cast<std::int32_t>(g["GlowMargins"][i].Int());
    skin.ConstData.TitleGlows[i].assign(static_cast<std::size_t>(g["TitleGlowCount"].Int()), -1);
  }
  for (int i = 0; i < PaletteColorCount; ++i)
    from(manifest["palette"])(ManifestPaletteNames[i], skin.Palette[i]);

  for (const TJson& e : step["sections"].Items) {
    // Sections are appended in manifest order, so a freshly made skin's gd[i] lines up with the
    // manifest's section i as ManifestDifferences compares them.
    TsGeneralData& d = skin.gd.emplace_back();
    d.ClassName = Utf8ToString(e["ClassName"].Str);
    d.ParentClass = Utf8ToString(e["ParentClass"].Str);
    ForEachSectionValue(d, from(e));
    rect(d.OuterOffset, e["OuterOffset"]);
    for (std::size_t s = 0; s < 3; ++s) {
      ForEachStateValue(d.Props[s], from(e["Props"][s]));
      for (const TJson& jp : e["Props"][s]["Gradient"].Items)
        d.Props[s].GradientArray.push_back(TsGradPoint{static_cast<std::uint16_t>(jp["Index"].Int()),
                                                       static_cast<std::int32_t>(jp["Mode"].Int()),
                                                       static_cast<TColor>(jp["Color"].Int()),
                                                       static_cast<Byte>(jp["Percent"].Int())});
    }
  }

  // The outer effects must exist before the elements are read, because a BLUR5 element looks for
  // the effect whose Mask is its own index.
  skin.MasterBitmap = ManifestPicture(skinName, "MASTER.BMP");
  for (std::size_t k = 0; k < 2 && k < step["outer_effects"].Items.size(); ++k)
    ForEachOuterEffectValue(skin.oe.emplace_back(), from(step["outer_effects"][k]));
  for (const TJson& e : step["elements"].Items) {
    TsMaskData& m = skin.ma.emplace_back();
    m.ClassName = Utf8ToString(e["ClassName"].Str);
    m.PropertyName = Utf8ToString(e["PropertyName"].Str);
    m.Manager = skin.ElementOwner();
    ForEachElementValue(m, from(e));
    rect(m.R, e["R"]);
    const std::string source = e["Source"].Str;
    if (source == "BLUR5") {
      // The index of the element just appended. Each outer effect that masks it makes a blurred
      // picture, so if several match, the last one wins.
      const auto index = static_cast<std::int32_t>(skin.ma.size() - 1);
      for (const TacOutEffData& o : skin.oe)
        if (o.Mask == index) m.Bmp = std::make_shared<TPixelBuffer>(BlurMaskPicture(o, blurTemplate));
    } else if (!source.empty()) {
      const String name = Utf8ToString(source);
      // Names are compared exactly. Elements naming the same file share one buffer and one
      // ExtArray entry, which keeps the MaskType of the first of them.
      auto shared = std::find_if(skin.ExtArray.begin(), skin.ExtArray.end(),
                                 [&](const TacExtFileData& f) { return f.FileName == name; });
      if (shared == skin.ExtArray.end())
        shared = skin.ExtArray.insert(shared, TacExtFileData{Shared(ManifestPicture(skinName, source)), name, m.MaskType});
      m.Bmp = shared->Bmp;
    }
  }
  // The look-ups are derived last, once every section and element is in place.
  skin.InitConstantIndexes();
}

// Joins at most `most` lines, each ending in a newline, to keep failure messages short.
inline std::string Joined(const std::vector<std::string>& lines, std::size_t most = 20) {
  std::string s;
  for (std::size_t i = 0; i < lines.size() && i < most; ++i) s += lines[i] + "\n";
  return s;
}
