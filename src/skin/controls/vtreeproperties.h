// Virtual trees are known to the skin only through their published properties. This table
// recolours one from the skin, lends the skin's header drawing to its header events while they
// are free, and gives back exactly what it changed: its own colours, its own event handlers, and
// its header's owner-draw option as it was.
#pragma once

#include <cstdint>
#include <vector>

#include "base/graphtypes.h"
#include "base/persistent.h"
#include "base/typinfo.h"

class TCanvas;
class TCollectionItem;

VELMORA_ENUM(THeaderPaintElement, hpeBackground, hpeDropMark, hpeHeaderGlyph, hpeSortGlyph, hpeText);
VELMORA_SET(THeaderPaintElements, THeaderPaintElement);
VELMORA_ENUM(TDropMarkMode, dmmNone, dmmLeft, dmmRight);

// What a tree tells its header drawing events about one column (nil: the area beyond the last).
struct THeaderPaintInfo {
  TCanvas* TargetCanvas = nullptr;
  TCollectionItem* Column = nullptr;
  TRect PaintRectangle;
  TRect TextRectangle;
  bool IsHoverIndex = false;
  bool IsDownIndex = false;
  bool IsEnabled = true;
  bool ShowHeaderGlyph = false;
  bool ShowSortGlyph = false;
  bool ShowRightBorder = false;
  TDropMarkMode DropMark = dmmNone;
  TPoint GlyphPos;
  TPoint SortGlyphPos;
};

VELMORA_EVENT(TVTAdvancedHeaderPaintEvent,
              void(TPersistent* Sender, THeaderPaintInfo& PaintInfo, THeaderPaintElements Elements));
VELMORA_EVENT(TVTHeaderPaintQueryElementsEvent,
              void(TPersistent* Sender, THeaderPaintInfo& PaintInfo, THeaderPaintElements& Elements));

// The skin's colours the table writes.
struct TacVirtualTreeSkinColors {
  TColor SectionFont = clBlack;    // the tree's section, normal state
  TColor Highlight = clBlack;      // focused selection
  TColor HighlightFont = clBlack;  // and its text
  TColor Edit = clBlack;           // the active edit colour
  TColor EditFont = clBlack;       // and its font colour
  TColor Global = clBlack;         // the skin's global colour
  TColor GlobalFont = clBlack;     // and its font colour
};

class TacVirtualTreeProperties {
 public:
  // Reads the colours the tree has and whether its header draws itself.
  void Save(const TObject& tree);
  // The skin's colours; each header event that is free gets the handler's (draw, query), and the
  // header draws itself only when the draw event was taken. True when the tree has a paint info
  // column (its look changed at once).
  bool Apply(TObject& tree, const TacVirtualTreeSkinColors& colors, const TMethod& draw,
             const TMethod& query) const;
  // The saved colours and owner-draw option back; only events bound to handler are cleared.
  void Restore(TObject& tree, const TObject* handler) const;

  bool OwnerDraw() const { return FOwnerDraw; }

 private:
  struct TSaved {
    std::size_t Row;
    std::int64_t Value;
  };
  std::vector<TSaved> FSaved;
  bool FOwnerDraw = false;
};

// Whether the tree's "Header" has the element in its "Options" (False without such a property).
bool TreeHeaderHasOption(const TObject& tree, StringView element);
// The object at the end of a property path, nil when the tree has no such object.
TObject* TreeObjectAt(const TObject& tree, StringView path);
// The ordinal at the end of a property path, fallback when the tree has none there.
std::int64_t TreeOrdinalAt(const TObject& tree, StringView path, std::int64_t fallback);
