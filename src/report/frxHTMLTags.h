// The inline tags of memo text ("<b>", "<i>", "<u>", "<strike>", "<sub>", "<sup>", "<nowrap>",
// "<font color=...>"): removed from each line, with one record per remaining character of the
// format it is drawn in. Portable; measuring goes through base/textmeasure.h.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/drawingtools.h"
#include "base/graphtypes.h"
#include "base/ustring.h"
#include "report/frxTextExtents.h"

VELMORA_ENUM(TSubStyle, ssNormal, ssSubscript, ssSuperscript);

// The format of one character.
class TfrxHTMLTag {
 public:
  // 1-based position of the character in the raw memo text (tags included, 2 per line break).
  int Position = 0;
  int Size = 0;
  // 1 for subscript: the run is drawn lowered by its size.
  int AddY = 0;
  TFontStyles Style;
  TColor Color = 0;
  // The format equals the previous character's: no new run starts here. Measuring and drawing
  // consume a change mark by setting this.
  bool Default = true;
  bool Small = false;
  bool DontWRAP = false;
  TSubStyle SubType = ssNormal;

  // Every field but DontWRAP.
  void Assign(const TfrxHTMLTag& tag);
};

// The records of one line.
using TfrxHTMLTags = std::vector<TfrxHTMLTag>;

// Where a line wraps: after `Count` records of what is left of it, with a hyphen added or not.
struct TfrxTagSplit {
  int Count = 0;
  bool Hyphen = false;
};

class TfrxHTMLTagsList {
 public:
  TfrxHTMLTagsList() = default;

  // Sets the defaults and the running state to them, the position to 1, and removes all lines.
  void SetDefaults(TColor defColor, int defSize, TFontStyles defStyle);
  // Starts a line when one exists already; the first record of an empty list makes its first.
  void NewLine();
  void Clear() { FItems.clear(); }
  int Count() const { return static_cast<int>(FItems.size()); }
  TfrxHTMLTags& operator[](int index) { return FItems[static_cast<size_t>(index)]; }
  TfrxHTMLTags& Last() { return FItems.back(); }
  // Exchanges the lines' records with `lines` (a laid-out text kept between draws).
  void SwapLines(std::vector<TfrxHTMLTags>& lines) { FItems.swap(lines); }

  bool AllowTags() const { return FAllowTags; }
  void SetAllowTags(bool value) { FAllowTags = value; }
  int DefSize() const { return FDefSize; }
  // The running raw-text position; a line break adds 2.
  int Position() const { return FPosition; }
  void SkipLineBreak() { FPosition += 2; }

  // Removes the tags from `s` and appends one record per remaining character to the last line;
  // a line of tags only becomes one space. A "#" colour that is not hexadecimal raises
  // EConvertError.
  void ExpandHTMLTags(String& s);
  // Cuts the last line after `count` records; the rest starts a new line with its own records.
  // With `hyphen`, the old line gets a record for the hyphen added to it.
  void Wrap(int count, bool hyphen) {
    const TfrxTagSplit split{count, hyphen};
    WrapAll({&split, 1});
  }
  // Wrap for each split in turn, in one pass over the records.
  void WrapAll(std::span<const TfrxTagSplit> splits);
  // Fills `widths` with the advances of `text` in `font` at the font's own resolution, a run at a
  // time in the style of line `line`'s records (the first one's from the start), each plus `spacing`, and returns their sum.
  // Characters of another size than the default count 1/1.5 of their width. With `accumulate`
  // the array holds running sums; with `consume` the change marks are taken (and the font keeps
  // the last run's style).
  int MeasureLine(std::vector<std::int32_t>& widths, StringView text, TFont& font, int spacing,
                  int line, bool accumulate, bool consume);

 private:
  void AddTag();

  bool FAllowTags = true;
  int FAddY = 0;
  TColor FColor = 0;
  TColor FDefColor = 0;
  int FDefSize = 0;
  TFontStyles FDefStyle;
  std::vector<TfrxHTMLTags> FItems;
  int FPosition = 1;
  int FSize = 0;
  TFontStyles FStyle;
  bool FDontWRAP = false;
  TSubStyle FSubStyle = ssNormal;
  std::vector<std::int32_t> FExtents;
  TfrxTextExtents FMeasured;
};
