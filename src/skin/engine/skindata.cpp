// The skin's arrays and their look-ups by index and by name. Names are found through hash
// indexes of the first entry per key, so that painters asking by name each paint do not walk
// the arrays; the indexes follow the arrays whenever their sizes change.
#include "skin/engine/skindata.h"

#include <algorithm>
#include <functional>

#include "base/stringlist.h"

// Listed in TacSection order, so SectionNames[s] is the section name of enum value s; a name added
// out of place would shift every name after it.
const std::array<StringView, SectionCount> SectionNames = {
    u"MENUITEM",    u"CHECKBOX",   u"SPEEDBUTTON", u"SPEEDBUTTON_SMALL", u"TOOLBUTTON",
    u"TRANSPARENT", u"GROUPBOX",   u"DIVIDER",     u"WEBBUTTON",         u"BUTTON",
    u"COMBONOEDIT", u"BUTTON_HUGE", u"TOOLBAR",    u"EDIT",              u"GAUGE",
    u"SELECTION",   u"STATUSBAR",  u"PANEL",       u"PANEL_LOW",         u"TRACKBAR",
    u"PROGRESSV",   u"DRAGBAR",    u"GRIPH",       u"GRIPV",             u"PROGRESSH",
    u"TABSHEET",    u"UPDOWNBTN",  u"COMBOBOX",    u"CAPTION",           u"MAINMENU",
    u"SPLITTER",    u"COMBOBTN",   u"FORMTITLE",   u"HINT",              u"DIVIDERV",
    u"PAGECONTROL", u"TABTOP",     u"BARPANEL",    u"BARTITLE",          u"MENUCAPTION",
    u"DIALOGTITLE", u"MENUBTN",    u"MENULINE",    u"FORMHEADER",        u"TB_BTN",
    u"TB_MENUBTN",  u"TB_TAB",     u"COLHEADER",   u"COLHEADERA",        u"COLHEADERL",
    u"COLHEADERR",  u"SLIDER_OFF", u"SLIDER_ON"};

// The last entry stands for tgNone and is empty.
const std::array<StringView, TitleGlyphCount> TitleGlyphNames = {
    u"BICLOSEALONE", u"BICONCLOSE", u"BICONMAX",  u"BICONMIN",  u"BICONNORM",
    u"BICONHELP",    u"SICONCLOSE", u"SICONMAX",  u"SICONMIN",  u"SICONNORM",
    u"SICONHELP",    u"TITLEBUTTON", u""};

// -1 in every slot means "not found", the same value the name look-ups below return;
// InitConstantIndexes is expected to fill what the loaded skin provides.
TConstantSkinData::TConstantSkinData() {
  Sections.fill(-1);
  TitleGlyphs.fill(-1);
  for (TacTrackBarData& data : TrackBar) data.fill(-1);
}

TPoint GetMaskSize(const TsMaskData& element) { return {element.Width, element.Height}; }

TacSkinContent::TacSkinContent() = default;
TacSkinContent::~TacSkinContent() = default;

// A positive sysScale only lowers the result: it scales by its own percentage when it is below the
// skin's step, else the value stays as it is. Example: step 3 and sysScale 1 turn 40 into
// 40*125/100 = 50. With sysScale 0 or less the step alone decides, using integer division, so step
// 1 turns 10 into 10 + 2 = 12 and step 2 turns 10 into 15.
std::int32_t TacSkinContent::ScaleInt(std::int32_t value, std::int32_t sysScale) const {
  static constexpr std::int32_t Percents[] = {100, 125, 150, 200};
  const std::int32_t step = GetScale();
  if (sysScale > 0) {
    if (sysScale < step && sysScale <= 3) return value * Percents[sysScale] / 100;
    return value;
  }
  switch (step) {
    case 1:
      return value + value / 4;
    case 2:
      return value + value / 2;
    case 3:
      return value * 2;
    default:
      return value;
  }
}

bool TacSkinContent::IsValidSkinIndex(std::int32_t skinIndex) const {
  // The sign test comes first, so the cast to size_t cannot wrap a negative index into a large
  // valid-looking one.
  return skinIndex >= 0 && static_cast<std::size_t>(skinIndex) < gd.size();
}

bool TacSkinContent::IsValidImgIndex(std::int32_t imageIndex) const {
  return imageIndex >= 0 && static_cast<std::size_t>(imageIndex) < ma.size();
}

namespace {
std::size_t HashText(StringView s) { return std::hash<StringView>{}(s); }
// The mix depends on argument order, so the pair (A, B) and the pair (B, A) are hashed through
// different paths.
std::size_t Combine(std::size_t a, std::size_t b) { return a ^ (b + 0x9E3779B97F4A7C15ULL + (a << 6) + (a >> 2)); }
}  // namespace

std::size_t TacSkinContent::TKeyHash::operator()(StringView s) const noexcept { return HashText(s); }
// Each stored key hashes through its view form. Heterogeneous find only works if a stored key and
// a view key with equal content give the same hash.
std::size_t TacSkinContent::TKeyHash::operator()(const TIndexedName& k) const noexcept {
  return Combine(HashText(k.Name), static_cast<std::size_t>(k.Index));
}
std::size_t TacSkinContent::TKeyHash::operator()(const TStoredIndexedName& k) const noexcept {
  return (*this)(TIndexedName{k.Index, k.Name});
}
std::size_t TacSkinContent::TKeyHash::operator()(const TNamePair& k) const noexcept {
  return Combine(HashText(k.First), HashText(k.Second));
}
std::size_t TacSkinContent::TKeyHash::operator()(const TStoredNamePair& k) const noexcept {
  return (*this)(TNamePair{k.First, k.Second});
}

// The maps are built lazily on the first look-up after gd or ma changes size, which is why this
// const method writes the mutable FIndexes. try_emplace keeps the first index of each key, so a
// duplicate name resolves to its earliest entry. An empty gd matches the initial count of 0 and
// leaves Sections empty.
const TacSkinContent::TIndexes& TacSkinContent::Indexes() const {
  TIndexes& x = FIndexes;
  if (x.SectionCount != gd.size()) {
    x.Sections.clear();
    for (std::size_t i = 0; i < gd.size(); ++i)
      x.Sections.try_emplace(gd[i].ClassName, static_cast<std::int32_t>(i));
    x.SectionCount = gd.size();
  }
  if (x.ElementCount != ma.size()) {
    x.ElementsBySection.clear();
    x.ElementsByClass.clear();
    x.TexturesBySection.clear();
    x.TexturesByClass.clear();
    for (std::size_t i = 0; i < ma.size(); ++i) {
      const TsMaskData& e = ma[i];
      const auto index = static_cast<std::int32_t>(i);
      x.ElementsBySection.try_emplace(TStoredIndexedName{e.SkinIndex, e.PropertyName}, index);
      x.ElementsByClass.try_emplace(TStoredNamePair{e.ClassName, e.PropertyName}, index);
      // Only elements of texture type enter the texture maps, so the texture look-ups never return
      // a border or a glyph.
      if (e.ImgType == itisaTexture) {
        x.TexturesBySection.try_emplace(TStoredIndexedName{e.SkinIndex, e.PropertyName}, index);
        x.TexturesByClass.try_emplace(TStoredNamePair{e.ClassName, e.PropertyName}, index);
      }
    }
    x.ElementCount = ma.size();
  }
  return x;
}

template <class TMap, class TKey>
std::int32_t TacSkinContent::Find(const TMap& map, const TKey& key) {
  auto it = map.find(key);
  // -1 is the "not found" result that every look-up passes on to its caller.
  return it == map.end() ? -1 : it->second;
}

template <class TMatch>
std::int32_t TacSkinContent::FindInherited(std::int32_t skinIndex, StringView skinSection,
                                           bool stopAtSelf, TMatch match) const {
  // A chain longer than the number of sections has come back to a section it visited.
  for (std::size_t steps = 0; skinIndex >= 0 && steps <= gd.size(); ++steps) {
    std::int32_t found = match(skinIndex, skinSection);
    if (found >= 0) return found;
    if (!IsValidSkinIndex(skinIndex)) return -1;
    const String& parent = gd[skinIndex].ParentClass;
    // With stopAtSelf set, a section that names itself as its parent ends the chain at once
    // instead of visiting itself again.
    if (parent.empty() || (stopAtSelf && StringView(parent) == skinSection)) return -1;
    skinIndex = GetSkinIndex(parent);
    skinSection = parent;
  }
  return -1;
}

std::int32_t TacSkinContent::GetSkinIndex(StringView skinSection) const {
  // An empty name is refused before the index maps are built.
  if (skinSection.empty()) return -1;
  return Find(Indexes().Sections, skinSection);
}

std::int32_t TacSkinContent::GetMaskIndex(std::int32_t skinIndex, StringView skinSection,
                                          StringView maskName) const {
  const auto& map = Indexes().ElementsBySection;
  // The lambda ignores the section name: elements are keyed by the SkinIndex they were declared
  // under, so maskName is looked up in each ancestor in turn.
  return FindInherited(skinIndex, skinSection, true, [&](std::int32_t index, StringView) {
    return Find(map, TIndexedName{index, maskName});
  });
}

std::int32_t TacSkinContent::GetMaskIndex(StringView skinSection, StringView maskName) const {
  if (skinSection.empty()) return -1;
  // Keyed by the ClassName stored on the element, so only an element declared in that exact
  // section matches.
  return Find(Indexes().ElementsByClass, TNamePair{skinSection, maskName});
}

std::int32_t TacSkinContent::GetMaskIndex(std::int32_t skinIndex, StringView maskName) const {
  const auto& map = Indexes().ElementsBySection;
  return FindInherited(skinIndex, StringView(), false, [&](std::int32_t index, StringView) {
    return Find(map, TIndexedName{index, maskName});
  });
}

std::int32_t TacSkinContent::GetTextureIndex(std::int32_t skinIndex, StringView skinSection,
                                             StringView propName) const {
  // These cases return -1 before the inherited walk, because an element with no section could
  // never match a name.
  if (skinIndex < 0 || ma.empty() || skinSection.empty()) return -1;
  const auto& map = Indexes().TexturesByClass;
  // Matches by the name of the section at each step (the starting section, then each parent), not
  // by its index.
  return FindInherited(skinIndex, skinSection, true, [&](std::int32_t, StringView section) {
    return Find(map, TNamePair{section, propName});
  });
}

std::int32_t TacSkinContent::GetTextureIndex(std::int32_t skinIndex, StringView propName) const {
  const auto& map = Indexes().TexturesBySection;
  return FindInherited(skinIndex, StringView(), false, [&](std::int32_t index, StringView) {
    return Find(map, TIndexedName{index, propName});
  });
}

TColor TacSkinContent::GetHighLightColor(bool focused) const {
  return Palette[focused ? pcSelectionBG_Focused : pcSelectionBG];
}

TColor TacSkinContent::GetHighLightFontColor(bool focused) const {
  return Palette[focused ? pcSelectionText_Focused : pcSelectionText];
}

void TacSkinContent::GetSkinSections(TStrings& list) const {
  list.Clear();
  // With no skin applied, the list stays empty even if gd holds sections.
  if (!CommonSkinData.Active) return;
  for (const TsGeneralData& section : gd) list.Add(section.ClassName);
}

std::int32_t TacSkinContent::AddNewSection(const String& name, std::int32_t parentSection,
                                           TColor fontColor, TColor color,
                                           std::int32_t transparency, std::int32_t states) {
  TsGeneralData section;
  if (IsValidSkinIndex(parentSection)) {
    // ParentClass is cleared below, so a section copied from a parent does not inherit from
    // anything through the chain. The look-ups see the new section on their next call, because gd
    // changed size.
    section = gd[parentSection];  // a deep copy: the gradient arrays are not shared
  } else {
    TsGenState state;
    state.GlowColor = 0;
    state.TextureIndex = 0;
    state.Transparency = transparency;
    state.Color = color;
    state.FontColor = TsFontColor{fontColor, TColor(-1), TColor(-1), TColor(-1), TColor(-1)};
    section = TsGeneralData{};
    section.Props.fill(state);
    section.States = states;
    section.OuterMode = 0;
    section.OuterOpacity = 0;
    // Set to 0 here, unlike the -1 defaults of TsGeneralData.
    section.BorderIndex = section.ImgTL = section.ImgTR = section.ImgBL = section.ImgBR = 0;
    section.OuterMask = 0;
  }
  section.ClassName = name;
  section.ParentClass.clear();
  gd.push_back(std::move(section));
  return static_cast<std::int32_t>(gd.size() - 1);
}

std::int32_t TacSkinContent::MakeNewItem(std::int32_t skinIndex, const String& propertyName,
                                         const String& className, TacImgType imgType,
                                         const TRect& r, std::int32_t imageCount,
                                         std::int32_t drawMode, std::int32_t maskType) {
  TsMaskData element;
  element.SkinIndex = skinIndex;
  element.PropertyName = propertyName;
  element.ClassName = className;
  element.ImgType = imgType;
  element.R = r;
  // Counts below their meaning would only become divisors of 0 or less later.
  element.ImageCount = static_cast<std::int16_t>(std::clamp(imageCount, 0, 0x7FFF));
  element.DrawMode = static_cast<std::int16_t>(drawMode);
  element.MaskType = static_cast<std::int16_t>(std::clamp(maskType, -1, 0x7FFF));
  // The owner given to every element added here, so it matches the elements that TakeSkinFrom
  // re-owns.
  element.Manager = ElementOwner();
  ma.push_back(std::move(element));
  return static_cast<std::int32_t>(ma.size() - 1);
}

void TacSkinContent::FreeSkinElements() {
  gd.clear();
  ma.clear();
  ExtArray.clear();
  // oe, Palette and ConstData are left as they are.
  MasterBitmap = TPixelBuffer();
  ResetIndexes();
}

// Swapping instead of copying hands the old arrays to built, so they are freed with it.
void TacSkinContent::TakeSkinFrom(TacSkinContent& built) {
  std::swap(gd, built.gd);
  std::swap(ma, built.ma);
  std::swap(oe, built.oe);
  std::swap(Palette, built.Palette);
  std::swap(ConstData, built.ConstData);
  std::swap(MasterBitmap, built.MasterBitmap);
  std::swap(ExtArray, built.ExtArray);
  std::swap(FormShadowSize, built.FormShadowSize);
  std::swap(ShdaTemplate, built.ShdaTemplate);
  std::swap(ShdiTemplate, built.ShdiTemplate);
  const bool active = CommonSkinData.Active;
  std::swap(CommonSkinData, built.CommonSkinData);
  // Whether a skin is applied belongs to this object and survives the swap.
  CommonSkinData.Active = active;
  // Elements built apart carry the owner of built; each one is pointed back at this object.
  for (TsMaskData& e : ma) e.Manager = ElementOwner();
  // Both sides are reset because the swapped arrays can have equal sizes but different contents,
  // which the size check in Indexes would not notice.
  ResetIndexes();
  built.ResetIndexes();
}
