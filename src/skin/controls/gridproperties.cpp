// The two property tables of the grid handlers: path, how the value is saved, the skin value.
#include "skin/controls/gridproperties.h"

#include <array>

#include "base/colors.h"
#include "base/typinfo.h"
#include "skin/graphics/colormath.h"

namespace {

// How Save, Apply and Restore treat a row. Each kind's condition is checked again in all three.
enum class TGridRowKind {
  Plain,        // saved and restored as read
  Gradient,     // clNone saved as clBtnFace
  RowColor,     // clNone saved as clWindow; written only while the even and odd colours differ
  GroupColor,   // read and written only while the object's ParentColor is 1
  SetElement,   // the element dghFixed3D of a set; taken out while skinned
};

using TGridSkinValue = std::int64_t (*)(const TacGridSkinColors&);

// One row of the table: a dotted property path starting at the grid, its kind, two filters used by
// Save, and the function giving the skin value.
struct TGridPropertyRow {
  StringView Path;
  TGridRowKind Kind;
  bool NeedsControlLook;  // only on grids that publish "ControlLook"
  bool Extended;          // a row of the extended table
  TGridSkinValue Value;
};

// System colour constants are turned into RGB before mixing, so values such as clBtnFace mix as
// real colours.
std::int64_t GridMix(TColor a, TColor b, std::uint8_t weight) {
  return MixColorsByWeight(static_cast<std::uint32_t>(ColorToRGB(a)),
                           static_cast<std::uint32_t>(ColorToRGB(b)), weight);
}

// Short names for the two most common kinds.
constexpr TGridRowKind kGridPlainRow = TGridRowKind::Plain;
constexpr TGridRowKind kGridGradientRow = TGridRowKind::Gradient;

// Later rows that the old handlers saved into the same field now have their own slot.
const std::array<TGridPropertyRow, 39> GridPropertyRows{{
    {u"FixedColor", kGridPlainRow, false, false, [](const TacGridSkinColors& c) -> std::int64_t { return c.Main; }},
    {u"TitleFont.Color", kGridPlainRow, false, false, [](const TacGridSkinColors& c) -> std::int64_t { return c.Label; }},
    {u"FixedFont.Color", kGridPlainRow, true, false, [](const TacGridSkinColors& c) -> std::int64_t { return c.Label; }},
    {u"GridFixedLineColor", kGridPlainRow, true, false, [](const TacGridSkinColors& c) -> std::int64_t { return c.Border; }},
    {u"GridLineColor", kGridPlainRow, true, false, [](const TacGridSkinColors& c) -> std::int64_t { return c.Grid; }},
    {u"ControlLook.FixedGradientFrom", kGridGradientRow, false, false,
     [](const TacGridSkinColors& c) { return GridMix(c.Main, c.Edit, 127); }},
    {u"ControlLook.FixedGradientTo", kGridGradientRow, false, false,
     [](const TacGridSkinColors& c) -> std::int64_t { return c.Main; }},
    {u"ControlLook.FixedGradientMirrorFrom", kGridGradientRow, false, false,
     [](const TacGridSkinColors& c) { return GridMix(c.Main, clBlack, 243); }},
    {u"ControlLook.FixedGradientMirrorTo", kGridGradientRow, false, false,
     [](const TacGridSkinColors& c) { return GridMix(c.Main, clWhite, 230); }},
    {u"SelectionColor", kGridPlainRow, true, false, [](const TacGridSkinColors& c) -> std::int64_t { return c.Highlight; }},
    {u"SelectionTextColor", kGridPlainRow, true, false,
     [](const TacGridSkinColors& c) -> std::int64_t { return c.HighlightFont; }},
    {u"GridStyle.Title.StartColor", kGridGradientRow, false, false,
     [](const TacGridSkinColors& c) { return GridMix(c.Main, c.Edit, 127); }},
    {u"GridStyle.Title.EndColor", kGridGradientRow, false, false,
     [](const TacGridSkinColors& c) -> std::int64_t { return c.Main; }},
    {u"LineColors.FixedColor", kGridPlainRow, false, false, [](const TacGridSkinColors& c) -> std::int64_t { return c.Border; }},
    {u"LineColors.DataColor", kGridPlainRow, false, false,
     [](const TacGridSkinColors& c) { return GridMix(c.Edit, c.EditFont, 205); }},
    {u"LineColors.ShadowColor", kGridPlainRow, false, false,
     [](const TacGridSkinColors& c) { return GridMix(c.Edit, c.EditFont, 205); }},
    {u"FooterColor", kGridPlainRow, false, false, [](const TacGridSkinColors& c) -> std::int64_t { return c.GlobalSection; }},
    {u"FooterCellColor", kGridPlainRow, false, false,
     [](const TacGridSkinColors& c) -> std::int64_t { return c.GlobalSection; }},
    {u"TitleColor", kGridPlainRow, false, false, [](const TacGridSkinColors& c) -> std::int64_t { return c.GlobalSection; }},
    {u"IndicatorIconColor", kGridPlainRow, false, false, [](const TacGridSkinColors& c) -> std::int64_t { return c.OwnFont; }},
    // The extended table, applied after the first.
    {u"OptionsEh", TGridRowKind::SetElement, false, true, [](const TacGridSkinColors&) -> std::int64_t { return 0; }},
    {u"EvenRowColor", TGridRowKind::RowColor, false, true,
     [](const TacGridSkinColors& c) -> std::int64_t { return c.EvenRow; }},
    {u"OddRowColor", TGridRowKind::RowColor, false, true,
     [](const TacGridSkinColors& c) -> std::int64_t { return c.OddRow; }},
    {u"GridLineParams.BrightColor", kGridPlainRow, false, true,
     [](const TacGridSkinColors& c) { return GridMix(clWhite, c.Edit, 51); }},
    {u"GridLineParams.DataHorzColor", kGridPlainRow, false, true,
     [](const TacGridSkinColors& c) -> std::int64_t { return c.Grid; }},
    {u"GridLineParams.DataVertColor", kGridPlainRow, false, true,
     [](const TacGridSkinColors& c) -> std::int64_t { return c.Grid; }},
    {u"GridLineParams.DarkColor", kGridPlainRow, false, true,
     [](const TacGridSkinColors& c) { return GridMix(clBlack, c.Global, 77); }},
    {u"IndicatorParams.Color", kGridPlainRow, false, true, [](const TacGridSkinColors& c) -> std::int64_t { return c.Main; }},
    {u"IndicatorParams.HorzLines", kGridPlainRow, false, true, [](const TacGridSkinColors&) -> std::int64_t { return 0; }},
    {u"IndicatorParams.VertLines", kGridPlainRow, false, true, [](const TacGridSkinColors&) -> std::int64_t { return 0; }},
    {u"IndicatorParams.FillStyle", kGridPlainRow, false, true, [](const TacGridSkinColors&) -> std::int64_t { return 2; }},
    {u"TitleParams.Color", kGridPlainRow, false, true, [](const TacGridSkinColors& c) -> std::int64_t { return c.Main; }},
    {u"TitleParams.SecondColor", kGridPlainRow, false, true,
     [](const TacGridSkinColors& c) { return GridMix(clWhite, c.Main, 26); }},
    {u"TitleParams.FillStyle", kGridPlainRow, false, true, [](const TacGridSkinColors&) -> std::int64_t { return 3; }},
    {u"TitleParams.VertLineColor", kGridPlainRow, false, true,
     [](const TacGridSkinColors& c) -> std::int64_t { return c.Border; }},
    {u"DataGrouping.Color", TGridRowKind::GroupColor, false, true,
     [](const TacGridSkinColors& c) { return GridMix(clWhite, c.Main, 26); }},
    {u"RowCategories.Color", kGridPlainRow, false, true,
     [](const TacGridSkinColors& c) { return GridMix(clWhite, c.Main, 26); }},
    {u"RowCategories.Font.Color", kGridPlainRow, false, true,
     [](const TacGridSkinColors& c) -> std::int64_t { return c.Label; }},
    {u"RowDetailPanel.Color", kGridPlainRow, false, true, [](const TacGridSkinColors& c) -> std::int64_t { return c.Main; }},
}};

// Compared exactly against the set type's element names.
constexpr StringView kFixed3DElement = u"dghFixed3D";

// The property at the end of the path and the object holding it; nullptr when the grid lacks a
// part of the path or an object on it is nil.
const TPropInfo* GridPropertyAt(const TObject& grid, StringView path, TObject*& holder) {
  // holder starts at the grid and is passed to WalkPropPath, which can move it on along the path.
  holder = const_cast<TObject*>(&grid);
  StringView rest;
  return WalkPropPath(holder, path, rest);
}

// The set bit of dghFixed3D; 0 when the set has no such element (names compared exactly).
std::uint32_t Fixed3DBit(const TPropInfo& prop) {
  // Bit i stands for element i. Example: names {a, b, dghFixed3D} give bit 4. Properties that are
  // not sets give 0.
  if (prop.Kind() != tkSet || prop.PropType()->ElementType() == nullptr) return 0;
  const std::vector<String>& names = prop.PropType()->ElementType()->EnumNames();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == kFixed3DElement) return 1u << i;
  return 0;
}

// True only when DataGrouping.ParentColor exists and reads 1. It is checked separately at save,
// apply and restore time, so a change in between alters what happens.
bool GroupUsesParentColor(const TObject& grid) {
  TObject* holder = nullptr;
  const TPropInfo* prop = GridPropertyAt(grid, u"DataGrouping.ParentColor", holder);
  return prop != nullptr && prop->GetOrd(holder) == 1;
}

}  // namespace

// False when either row colour was not saved, for example with the extended table off. Example:
// even and odd both clNone are saved as the RGB of clWindow; they compare equal, so the row
// colours are left alone.
bool TacGridProperties::RowColorsDiffer() const {
  const TSaved* even = nullptr;
  const TSaved* odd = nullptr;
  for (const TSaved& saved : FSaved) {
    if (GridPropertyRows[saved.Row].Path == u"EvenRowColor") even = &saved;
    if (GridPropertyRows[saved.Row].Path == u"OddRowColor") odd = &saved;
  }
  return even != nullptr && odd != nullptr && even->Value != odd->Value;
}

// Replaces the previous save. Skipped rows: extended rows while FExtended is off, rows needing
// ControlLook on grids without it, and paths the grid lacks. Each kept row stores its table index
// and value in table order, so Apply and Restore walk the same rows.
void TacGridProperties::Save(const TObject& grid, bool themesActive) {
  FSaved.clear();
  const bool controlLook = IsPublishedProp(&grid, u"ControlLook");
  for (std::size_t i = 0; i < GridPropertyRows.size(); ++i) {
    const TGridPropertyRow& row = GridPropertyRows[i];
    if ((row.Extended && !FExtended) || (row.NeedsControlLook && !controlLook)) continue;
    TObject* holder = nullptr;
    const TPropInfo* prop = GridPropertyAt(grid, row.Path, holder);
    if (prop == nullptr) continue;
    std::int64_t value = 0;
    switch (row.Kind) {
      case TGridRowKind::SetElement: {
        const std::uint32_t bit = Fixed3DBit(*prop);
        if (!themesActive || bit == 0) continue;
        // Only whether the element was present is saved, as 1 or 0. Without active themes the row
        // is not saved, so the element is neither cleared nor restored.
        value = (static_cast<std::uint64_t>(prop->GetOrd(holder)) & bit) != 0 ? 1 : 0;
        break;
      }
      case TGridRowKind::GroupColor:
        if (!GroupUsesParentColor(grid)) continue;
        value = prop->GetOrd(holder);
        break;
      case TGridRowKind::Gradient:
        value = prop->GetOrd(holder);
        // A clNone gradient end is saved as clBtnFace, so restoring gives back a real colour.
        if (value == clNone) value = clBtnFace;
        break;
      case TGridRowKind::RowColor:
        value = prop->GetOrd(holder);
        // A clNone row colour is saved as the RGB of clWindow, and RowColorsDiffer compares these
        // saved values.
        if (value == clNone) value = ColorToRGB(clWindow);
        break;
      case TGridRowKind::Plain: value = prop->GetOrd(holder); break;
    }
    FSaved.push_back({i, value});
  }
}

// The paths are looked up again on each pass; rows whose path no longer resolves are skipped.
template <class F>
void TacGridProperties::ForEachSaved(TObject& grid, F write) const {
  for (const TSaved& saved : FSaved) {
    TObject* holder = nullptr;
    const TPropInfo* prop = GridPropertyAt(grid, GridPropertyRows[saved.Row].Path, holder);
    if (prop != nullptr) write(GridPropertyRows[saved.Row], saved, *prop, holder);
  }
}

// Writes skin values only to saved rows; rows that were not saved keep the grid's own values.
void TacGridProperties::Apply(TObject& grid, const TacGridSkinColors& colors) const {
  // Decided once from the saved values, not from the grid's current ones.
  const bool rowColors = RowColorsDiffer();
  ForEachSaved(grid, [&](const TGridPropertyRow& row, const TSaved&, const TPropInfo& prop, TObject* holder) {
    switch (row.Kind) {
      case TGridRowKind::SetElement:
        // Clears only the dghFixed3D bit and keeps the set's other elements.
        prop.SetOrd(holder, static_cast<std::int64_t>(static_cast<std::uint64_t>(prop.GetOrd(holder)) &
                                                       ~static_cast<std::uint64_t>(Fixed3DBit(prop))));
        break;
      case TGridRowKind::RowColor:
        if (rowColors) prop.SetOrd(holder, row.Value(colors));
        break;
      case TGridRowKind::GroupColor:
        if (GroupUsesParentColor(grid)) prop.SetOrd(holder, row.Value(colors));
        break;
      default: prop.SetOrd(holder, row.Value(colors)); break;
    }
  });
}

// Writes the saved values back under the same per-kind conditions that Apply uses.
void TacGridProperties::Restore(TObject& grid) const {
  const bool rowColors = RowColorsDiffer();
  ForEachSaved(grid, [&](const TGridPropertyRow& row, const TSaved& saved, const TPropInfo& prop, TObject* holder) {
    switch (row.Kind) {
      case TGridRowKind::SetElement: {
        const std::uint64_t bit = Fixed3DBit(prop);
        // Rebuilds the element's bit from the saved flag while keeping the other elements as they
        // are now. Example: a set now {x} with a saved 1 becomes {x, dghFixed3D}.
        std::uint64_t mask = static_cast<std::uint64_t>(prop.GetOrd(holder)) & ~bit;
        if (saved.Value != 0) mask |= bit;
        prop.SetOrd(holder, static_cast<std::int64_t>(mask));
        break;
      }
      case TGridRowKind::RowColor:
        // Left alone while skinned, so nothing to give back either.
        if (rowColors) prop.SetOrd(holder, saved.Value);
        break;
      case TGridRowKind::GroupColor:
        if (GroupUsesParentColor(grid)) prop.SetOrd(holder, saved.Value);
        break;
      default: prop.SetOrd(holder, saved.Value); break;
    }
  });
}
