// The skin maker's manifests: what loading a test skin must give at each display scale, worked
// out by the maker from the same rules. A small JSON reader, and the comparison of a loaded skin
// with one step of a manifest, field by field, naming the first fields that differ.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/strutils.h"
#include "base/ustring.h"
#include "skin/engine/skindata.h"
#include "skin_fixture.h"

struct TJson {
  enum { Null, Bool, Number, Text, Array, Object } Kind = Null;
  bool Flag = false;
  double Value = 0;
  std::string Str;
  std::vector<TJson> Items;
  std::map<std::string, TJson> Fields;

  const TJson& operator[](const std::string& key) const {
    static const TJson none;
    auto it = Fields.find(key);
    return it == Fields.end() ? none : it->second;
  }
  const TJson& operator[](std::size_t i) const { return Items.at(i); }
  std::int64_t Int() const { return static_cast<std::int64_t>(Value); }
};

class TJsonReader {
 public:
  explicit TJsonReader(const std::string& text) : FText(text) {}
  TJson Read() {
    Skip();
    TJson v;
    const char c = FText.at(FAt);
    if (c == '{') {
      v.Kind = TJson::Object;
      ++FAt;
      while (Skip(), FText[FAt] != '}') {
        std::string key = ReadString();
        Skip();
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
      v.Value = std::stod(FText.substr(FAt, 40), &used);
      FAt += used;
    }
    return v;
  }

 private:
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

inline TJson ReadManifest(const std::string& skin) {
  const Bytes data = ReadFileBytes(std::string(VELMORA_TEST_SKINS) + "/" + skin + ".manifest.json");
  const std::string text(data.begin(), data.end());
  return TJsonReader(text).Read();
}

// Where a loaded skin differs from a step of its manifest; empty when it is equal. Colours the
// manifest leaves to the system, and the system frame width, are not compared.
inline std::vector<std::string> ManifestDifferences(const TacSkinContent& skin, const TJson& manifest, int percent) {
  std::vector<std::string> out;
  const TJson& step = manifest["steps"][std::to_string(percent)];
  auto check = [&](const std::string& where, std::int64_t actual, const TJson& expected) {
    if (expected.Kind == TJson::Bool && actual != expected.Flag)
      out.push_back(where + ": " + std::to_string(actual) + " against " + (expected.Flag ? "true" : "false"));
    if (expected.Kind == TJson::Number && actual != expected.Int())
      out.push_back(where + ": " + std::to_string(actual) + " against " + std::to_string(expected.Int()));
  };
  auto color = [](TColor c) { return static_cast<std::int64_t>(static_cast<std::int32_t>(c)); };
  auto text = [&](const std::string& where, const String& actual, const TJson& expected) {
    if (StringToUtf8(actual) != expected.Str) out.push_back(where + ": '" + StringToUtf8(actual) + "' against '" + expected.Str + "'");
  };

  const TsSkinData& c = skin.CommonSkinData;
  const TJson& g = step["globalinfo"];
  if (c.Version != g["Version"].Value) out.push_back("Version");
  text("Author", c.Author, g["Author"]);
  text("Description", c.Description, g["Description"]);
  const std::pair<const char*, std::int64_t> globals[] = {
      {"ExBorderWidth", c.ExBorderWidth}, {"ExTitleHeight", c.ExTitleHeight}, {"ExMaxHeight", c.ExMaxHeight},
      {"ExCenterOffs", c.ExCenterOffs}, {"ExContentOffs", c.ExContentOffs}, {"ExDrawMode", c.ExDrawMode},
      {"BrightMin", c.BrightMin}, {"BrightMax", c.BrightMax}, {"ExShadowOffs", c.ExShadowOffs},
      {"ExShadowOffsR", c.ExShadowOffsR}, {"ExShadowOffsT", c.ExShadowOffsT}, {"ExShadowOffsB", c.ExShadowOffsB},
      {"BISpacing", c.BISpacing}, {"BIVAlign", c.BIVAlign}, {"BIRightMargin", c.BIRightMargin},
      {"BILeftMargin", c.BILeftMargin}, {"BITopMargin", c.BITopMargin}, {"BIKeepHUE", c.BIKeepHUE},
      {"UseAeroBluring", c.UseAeroBluring}, {"Shadow1Color", color(c.Shadow1Color)},
      {"Shadow1Offset", c.Shadow1Offset}, {"Shadow1Blur", c.Shadow1Blur},
      {"Shadow1Transparency", c.Shadow1Transparency}, {"ComboBoxMargin", c.ComboBoxMargin},
      {"SliderMargin", c.SliderMargin}, {"ArrowLineWidth", c.ArrowLineWidth}, {"TabsCovering", c.TabsCovering},
      {"RibbonCovering", c.RibbonCovering}, {"TitleGlowCount", static_cast<std::int64_t>(skin.ConstData.TitleGlows[1].size())}};
  for (const auto& [name, value] : globals) check(name, value, g[name]);
  for (std::size_t i = 0; i < g["GlowMargins"].Items.size(); ++i)
    check("GlowMargins[" + std::to_string(i) + "]", skin.ConstData.GlowMargins[i], g["GlowMargins"][i]);

  static const char* const PaletteNames[PaletteColorCount] = {
      "pcMainColor", "pcLabelText", "pcWebText", "pcWebTextHot", "pcEditText", "pcEditBG", "pcSelectionBG",
      "pcSelectionText", "pcSelectionBG_Focused", "pcSelectionText_Focused", "pcEditBG_Inverted",
      "pcEditText_Inverted", "pcEditBG_OddRow", "pcEditBG_EvenRow", "pcEditText_Ok", "pcEditText_Warning",
      "pcEditText_Alert", "pcEditText_Caution", "pcEditText_Bypassed", "pcEditBG_Ok", "pcEditBG_Warning",
      "pcEditBG_Alert", "pcEditBG_Caution", "pcEditBG_Bypassed", "pcEditText_Highlight1", "pcEditText_Highlight2",
      "pcEditText_Highlight3", "pcBtnColor1Active", "pcBtnColor2Active", "pcBtnBorderActive", "pcBtnFontActive",
      "pcBtnColor1Normal", "pcBtnColor2Normal", "pcBtnBorderNormal", "pcBtnFontNormal", "pcBtnColor1Pressed",
      "pcBtnColor2Pressed", "pcBtnBorderPressed", "pcBtnFontPressed", "pcBorder", "pcGrid", "pcHintBG", "pcHintText"};
  for (int i = 0; i < PaletteColorCount; ++i)
    check(PaletteNames[i], color(skin.Palette[i]), manifest["palette"][PaletteNames[i]]);

  const TJson& sections = step["sections"];
  if (sections.Items.size() != skin.gd.size())
    out.push_back("section count " + std::to_string(skin.gd.size()) + " against " + std::to_string(sections.Items.size()));
  for (std::size_t i = 0; i < std::min(sections.Items.size(), skin.gd.size()); ++i) {
    const TsGeneralData& d = skin.gd[i];
    const TJson& e = sections[i];
    const std::string at = "gd[" + std::to_string(i) + "] " + e["ClassName"].Str + ".";
    text(at + "ClassName", d.ClassName, e["ClassName"]);
    text(at + "ParentClass", d.ParentClass, e["ParentClass"]);
    const std::pair<const char*, std::int64_t> fields[] = {
        {"ReservedBoolean", d.ReservedBoolean}, {"GiveOwnFont", d.GiveOwnFont}, {"GlowCount", d.GlowCount},
        {"GlowMargin", d.GlowMargin}, {"States", d.States}, {"OuterOpacity", d.OuterOpacity},
        {"OuterMode", d.OuterMode}, {"UseState2", d.UseState2}, {"BorderIndex", d.BorderIndex},
        {"OuterMask", d.OuterMask}, {"ImgTL", d.ImgTL}, {"ImgTR", d.ImgTR}, {"ImgBL", d.ImgBL},
        {"ImgBR", d.ImgBR}, {"ScrollBorderOffset", d.ScrollBorderOffset}};
    for (const auto& [name, value] : fields) check(at + name, value, e[name]);
    const std::int64_t offsets[] = {d.OuterOffset.Left, d.OuterOffset.Top, d.OuterOffset.Right, d.OuterOffset.Bottom};
    for (std::size_t k = 0; k < 4; ++k) check(at + "OuterOffset", offsets[k], e["OuterOffset"][k]);
    for (std::size_t s = 0; s < 3; ++s) {
      const TsGenState& p = d.Props[s];
      const TJson& q = e["Props"][s];
      const std::string ps = at + "Props[" + std::to_string(s) + "].";
      const std::pair<const char*, std::int64_t> state[] = {
          {"Color", color(p.Color)}, {"FontColor", color(p.FontColor.Color)}, {"TCLeft", color(p.FontColor.Left)},
          {"TCTop", color(p.FontColor.Top)}, {"TCRight", color(p.FontColor.Right)},
          {"TCBottom", color(p.FontColor.Bottom)}, {"GlowColor", color(p.GlowColor)}, {"GlowSize", p.GlowSize},
          {"GradientPercent", p.GradientPercent}, {"ImagePercent", p.ImagePercent},
          {"Transparency", p.Transparency}, {"TextureIndex", p.TextureIndex}};
      for (const auto& [name, value] : state) check(ps + name, value, q[name]);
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
    const std::pair<const char*, std::int64_t> fields[] = {
        {"SkinIndex", m.SkinIndex}, {"ImageCount", m.ImageCount}, {"MaskType", m.MaskType},
        {"BorderWidth", m.BorderWidth}, {"DrawMode", m.DrawMode}, {"ImgType", m.ImgType},
        {"CornerType", m.CornerType}, {"WL", m.WL}, {"WT", m.WT}, {"WR", m.WR}, {"WB", m.WB},
        {"Width", m.Width}, {"Height", m.Height}};
    for (const auto& [name, value] : fields) check(at + name, value, e[name]);
    const std::int64_t r[] = {m.R.Left, m.R.Top, m.R.Right, m.R.Bottom};
    for (std::size_t k = 0; k < 4; ++k) check(at + "R", r[k], e["R"][k]);
    // The picture: the master bitmap's (null), a file's shared through ExtArray, or its own.
    const TJson& source = e["Source"];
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
  for (std::size_t k = 0; k < 2 && k < step["outer_effects"].Items.size(); ++k) {
    const TacOutEffData& o = skin.oe.at(k);
    const TJson& e = step["outer_effects"][k];
    const std::string at = "oe[" + std::to_string(k) + "].";
    const std::pair<const char*, std::int64_t> fields[] = {
        {"ColorL", color(o.ColorL)}, {"ColorT", color(o.ColorT)}, {"ColorR", color(o.ColorR)},
        {"ColorB", color(o.ColorB)}, {"OffsetL", o.OffsetL}, {"OffsetT", o.OffsetT}, {"OffsetR", o.OffsetR},
        {"OffsetB", o.OffsetB}, {"WidthL", o.WidthL}, {"WidthT", o.WidthT}, {"WidthR", o.WidthR},
        {"WidthB", o.WidthB}, {"Source", o.Source}, {"Opacity", o.Opacity}, {"Mask", o.Mask}};
    for (const auto& [name, value] : fields) check(at + name, value, e[name]);
  }
  return out;
}

inline std::string Joined(const std::vector<std::string>& lines, std::size_t most = 20) {
  std::string s;
  for (std::size_t i = 0; i < lines.size() && i < most; ++i) s += lines[i] + "\n";
  return s;
}
