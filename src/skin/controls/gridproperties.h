// The grid handlers recolour grids of several origins through their published properties,
// looked up by name. Each property path the grid has is saved once, gets a skin colour while
// skinned and gets exactly its own saved value back when skinning ends.
#pragma once

#include <cstdint>
#include <vector>

#include "base/graphtypes.h"

class TObject;

// The skin's colours the tables derive their values from.
struct TacGridSkinColors {
  TColor Main = clBlack;           // palette main colour
  TColor Label = clBlack;          // palette label text
  TColor Border = clBlack;         // palette border
  TColor Grid = clBlack;           // palette grid lines
  TColor EvenRow = clBlack;        // palette even-row background
  TColor OddRow = clBlack;         // palette odd-row background
  TColor Edit = clBlack;           // the active edit colour
  TColor EditFont = clBlack;       // and its font colour
  TColor Global = clBlack;         // the skin's global colour
  TColor Highlight = clBlack;      // focused selection
  TColor HighlightFont = clBlack;  // and its font colour
  TColor GlobalSection = clBlack;  // normal colour of the global-info section
  TColor OwnFont = clBlack;        // the grid's own section's normal font colour
};

class TacGridProperties {
 public:
  // extended: the rows of the grids with line, indicator and title parameters too.
  explicit TacGridProperties(bool extended) : FExtended(extended) {}

  // Reads every row the grid has. themesActive: the "OptionsEh" row takes part (visual themes on).
  void Save(const TObject& grid, bool themesActive);
  // Writes the skin's values into the rows saved.
  void Apply(TObject& grid, const TacGridSkinColors& colors) const;
  // Writes each saved value back to the path it came from.
  void Restore(TObject& grid) const;

 private:
  struct TSaved {
    std::size_t Row;
    std::int64_t Value;
  };
  // Calls write(row, saved, property, holder) for each saved row the grid still has.
  template <class F>
  void ForEachSaved(TObject& grid, F write) const;
  bool RowColorsDiffer() const;

  bool FExtended;
  std::vector<TSaved> FSaved;
};
