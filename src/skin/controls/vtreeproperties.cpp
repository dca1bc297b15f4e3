// The virtual-tree table: colour paths, the header events lent while free, the owner-draw option.
#include "skin/controls/vtreeproperties.h"

#include <array>

#include "base/colors.h"
#include "skin/graphics/colormath.h"

namespace {

using TTreeSkinValue = TColor (*)(const TacVirtualTreeSkinColors&);

// One row pairs a dotted property path with the skin colour written there. Save records rows by
// their index in TreeColorRows.
struct TTreeColorRow {
  StringView Path;
  TTreeSkinValue Value;
};

// Both unfocused-selection rows use this blend of the highlight and edit colours, mixed by
// MixColorsByWeight with weight 127.
TColor TreeUnfocusedSelection(const TacVirtualTreeSkinColors& c) {
  return static_cast<TColor>(MixColorsByWeight(static_cast<std::uint32_t>(ColorToRGB(c.Highlight)),
                                               static_cast<std::uint32_t>(ColorToRGB(c.Edit)), 127));
}

// A tree whose class lacks a path, or has it as a non-ordinal, simply has that row skipped in
// Save, and so in Apply and Restore.
const std::array<TTreeColorRow, 9> TreeColorRows{{
    {u"VETColors.CompressedTextColor", [](const TacVirtualTreeSkinColors& c) { return c.SectionFont; }},
    {u"VETColors.FileTextColor", [](const TacVirtualTreeSkinColors& c) { return c.SectionFont; }},
    {u"VETColors.FolderTextColor", [](const TacVirtualTreeSkinColors& c) { return c.SectionFont; }},
    {u"Colors.FocusedSelectionBorderColor", [](const TacVirtualTreeSkinColors& c) { return c.Highlight; }},
    {u"Colors.FocusedSelectionColor", [](const TacVirtualTreeSkinColors& c) { return c.Highlight; }},
    {u"Colors.HotColor", [](const TacVirtualTreeSkinColors& c) { return c.EditFont; }},
    {u"Colors.UnfocusedSelectionBorderColor", TreeUnfocusedSelection},
    {u"Colors.UnfocusedSelectionColor", TreeUnfocusedSelection},
    {u"Colors.SelectionTextColor", [](const TacVirtualTreeSkinColors& c) { return c.HighlightFont; }},
}};

constexpr StringView kTreeDrawEvent = u"OnAdvancedHeaderDraw";
constexpr StringView kTreeQueryEvent = u"OnHeaderDrawQueryElements";
constexpr StringView kTreeOwnerDraw = u"hoOwnerDraw";

// The property at the end of the path and its holder; nullptr when a part is missing or nil.
const TPropInfo* TreePropertyAt(const TObject& tree, StringView path, TObject*& holder) {
  // The walk starts at the tree. The const_cast lets the holder be written through later, by
  // SetOrd.
  holder = const_cast<TObject*>(&tree);
  StringView rest;
  return WalkPropPath(holder, path, rest);
}

// An ordinal property at the path: colours and the like; nullptr for any other kind.
const TPropInfo* TreeOrdinalPropAt(const TObject& tree, StringView path, TObject*& holder) {
  const TPropInfo* prop = TreePropertyAt(tree, path, holder);
  if (prop == nullptr) return nullptr;
  const TTypeKind kind = prop->Kind();
  // Only integer, 64-bit integer and enumeration properties pass, so a path that ends in an object
  // or a string is treated as missing.
  return kind == tkInteger || kind == tkInt64 || kind == tkEnumeration ? prop : nullptr;
}

void SetTreeOrdinal(TObject& tree, StringView path, std::int64_t value) {
  TObject* holder = nullptr;
  // A read-only property is left as it is without notice.
  if (const TPropInfo* prop = TreeOrdinalPropAt(tree, path, holder); prop != nullptr && prop->IsWritable())
    prop->SetOrd(holder, value);
}

// The header's options set and the bit of the element in it (0 when the set has no such one).
const TPropInfo* HeaderOptionsOf(const TObject& tree, StringView element, TObject*& holder,
                                 std::uint32_t& bit) {
  // bit is reset first, so a caller sees 0 on every early return.
  bit = 0;
  const TPropInfo* prop = TreePropertyAt(tree, u"Header.Options", holder);
  if (prop == nullptr || prop->Kind() != tkSet || prop->PropType()->ElementType() == nullptr)
    return nullptr;
  // A name that is not in the element enum gives a negative index and leaves bit at 0, which makes
  // SetHeaderOption do nothing and TreeHeaderHasOption return false.
  const int index = GetEnumValue(prop->PropType()->ElementType(), element);
  if (index >= 0) bit = 1u << index;
  return prop;
}

void SetHeaderOption(TObject& tree, StringView element, bool on) {
  TObject* holder = nullptr;
  std::uint32_t bit = 0;
  const TPropInfo* prop = HeaderOptionsOf(tree, element, holder, bit);
  if (prop == nullptr || bit == 0 || !prop->IsWritable()) return;
  const std::int64_t options = prop->GetOrd(holder);
  // Example: options 0b0101 with bit 0b0010 becomes 0b0111 when on, and stays 0b0101 when off.
  prop->SetOrd(holder, on ? options | bit : options & ~static_cast<std::int64_t>(bit));
}

// The event property of the tree's class; nullptr when missing or of another kind.
const TPropInfo* TreeEventOf(const TObject& tree, StringView name) {
  const TPropInfo* prop = GetPropInfo(&tree, name);
  // A read-only event counts as missing, so it is neither lent nor cleared.
  return prop != nullptr && prop->Kind() == tkMethod && prop->IsWritable() ? prop : nullptr;
}

// Gives a free event the handler's method; True when it took it.
bool LendFreeEvent(TObject& tree, StringView name, const TMethod& method) {
  const TPropInfo* prop = TreeEventOf(tree, name);
  // An event that already has a handler is never overwritten; reading it back tells whether the
  // assignment held.
  if (prop == nullptr || prop->GetMethod(&tree)) return false;
  prop->SetMethod(&tree, method);
  return static_cast<bool>(prop->GetMethod(&tree));
}

}  // namespace

bool TreeHeaderHasOption(const TObject& tree, StringView element) {
  TObject* holder = nullptr;
  std::uint32_t bit = 0;
  const TPropInfo* prop = HeaderOptionsOf(tree, element, holder, bit);
  // A bit of 0 always yields false here.
  return prop != nullptr && (prop->GetOrd(holder) & bit) != 0;
}

TObject* TreeObjectAt(const TObject& tree, StringView path) {
  TObject* holder = nullptr;
  const TPropInfo* prop = TreePropertyAt(tree, path, holder);
  // Only class-kind properties give an object; an ordinal or any other kind at the path gives
  // nullptr.
  return prop != nullptr && prop->Kind() == tkClass ? prop->GetObject(holder) : nullptr;
}

std::int64_t TreeOrdinalAt(const TObject& tree, StringView path, std::int64_t fallback) {
  TObject* holder = nullptr;
  const TPropInfo* prop = TreeOrdinalPropAt(tree, path, holder);
  return prop != nullptr ? prop->GetOrd(holder) : fallback;
}

// The record is rebuilt from scratch, so saving twice keeps only the second reading. FOwnerDraw is
// read before Apply can turn the option on.
void TacVirtualTreeProperties::Save(const TObject& tree) {
  FSaved.clear();
  for (std::size_t i = 0; i < TreeColorRows.size(); ++i) {
    TObject* holder = nullptr;
    if (const TPropInfo* prop = TreeOrdinalPropAt(tree, TreeColorRows[i].Path, holder))
      FSaved.push_back({i, prop->GetOrd(holder)});
  }
  FOwnerDraw = TreeHeaderHasOption(tree, kTreeOwnerDraw);
}

bool TacVirtualTreeProperties::Apply(TObject& tree, const TacVirtualTreeSkinColors& colors,
                                     const TMethod& draw, const TMethod& query) const {
  // Only rows found by Save are written, so a table that was never saved recolours nothing.
  for (const TSaved& saved : FSaved)
    SetTreeOrdinal(tree, TreeColorRows[saved.Row].Path, TreeColorRows[saved.Row].Value(colors));
  // A tree with header handlers of its own keeps them, and its header keeps drawing as it did.
  if (LendFreeEvent(tree, kTreeDrawEvent, draw)) SetHeaderOption(tree, kTreeOwnerDraw, true);
  // The query event is lent on its own; whether it was taken changes nothing here.
  LendFreeEvent(tree, kTreeQueryEvent, query);
  // Without a PaintInfoColumn object the header colours are not touched and the caller is told no
  // redraw is needed.
  if (TreeObjectAt(tree, u"PaintInfoColumn") == nullptr) return false;
  SetTreeOrdinal(tree, u"PaintInfoColumn.Color", colors.Global);
  SetTreeOrdinal(tree, u"PaintInfoColumn.Style", 1);
  SetTreeOrdinal(tree, u"Header.Color", colors.Edit);
  SetTreeOrdinal(tree, u"Header.Font.Color", colors.GlobalFont);
  return true;
}

void TacVirtualTreeProperties::Restore(TObject& tree, const TObject* handler) const {
  // An event is cleared only when its method's Data is this handler. Handlers the tree had, or
  // another object set, stay; with a null handler none are cleared.
  for (const TSaved& saved : FSaved) SetTreeOrdinal(tree, TreeColorRows[saved.Row].Path, saved.Value);
  for (StringView name : {kTreeDrawEvent, kTreeQueryEvent})
    if (const TPropInfo* prop = TreeEventOf(tree, name);
        prop != nullptr && handler != nullptr && prop->GetMethod(&tree).Data == handler)
      prop->SetMethod(&tree, TMethod{});
  // Owner-draw goes back to the value seen at Save, even if Apply never changed it.
  SetHeaderOption(tree, kTreeOwnerDraw, FOwnerDraw);
  // These header values were not saved, so Restore writes fixed system colours and 1 to Themed
  // rather than the tree's earlier values.
  if (TreeObjectAt(tree, u"PaintInfoColumn") == nullptr) return;
  SetTreeOrdinal(tree, u"Themed", 1);
  SetTreeOrdinal(tree, u"PaintInfoColumn.Color", clBtnFace);
  SetTreeOrdinal(tree, u"Header.Color", clBtnFace);
  SetTreeOrdinal(tree, u"Header.Font.Color", clBtnText);
}
