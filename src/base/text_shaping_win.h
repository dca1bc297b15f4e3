// The program's one text shaper, over the system's script processor: text itemized into runs of
// one script and direction, the runs put in visual order, each shaped into glyphs and placed. Text
// measuring, the report's drawing on screens and printers and the PDF export's glyphs all take
// their glyphs from here, so that what is measured is what is drawn and written. Also the faces
// the system links to a font for characters it lacks.
#pragma once

#ifndef _WIN32
#error "base/text_shaping_win.h is for the win configuration only"
#endif

#include <windows.h>

#include <usp10.h>

#include <vector>

#include "base/ustring.h"

// One run of shaped text: its characters in the text, its glyphs in visual order.
struct TShapedRun {
  int Start = 0, Length = 0;
  bool RightToLeft = false;
  SCRIPT_ANALYSIS Analysis{};
  std::vector<WORD> Glyphs;
  std::vector<int> Advances;
  std::vector<GOFFSET> Offsets;
  // Per character of the run, the first glyph of its cluster (an index into Glyphs).
  std::vector<WORD> Clusters;
};

// The runs of a text in visual order, left to right.
struct TShapedText {
  std::vector<TShapedRun> Runs;
  int Width() const;
};

// The step of the script processor that failed and what it answered.
struct TShapingFailure {
  const char* Step = "";
  HRESULT Result = S_OK;
};

// Whether text needs the shaper to be drawn right: complex scripts (joining, reordering,
// combining marks) and characters beyond the basic plane. Latin text of the first 768 code points
// is answered without asking the system.
bool TextNeedsShaping(StringView text);

// Shapes `text` in the font selected into `dc`, the paragraph read right to left when
// `rightToLeft` is set. `cache` belongs to that font (start it at nullptr; ScriptFreeCache frees
// it). A script the font lacks is shaped as the font's own glyphs. On failure `failure` says why
// and `shaped` is incomplete. Without `place` the glyphs are not placed and the runs have no
// Advances or Offsets: placing applies the font's kerning, a large share of the time.
bool ShapeText(HDC dc, SCRIPT_CACHE& cache, StringView text, bool rightToLeft, TShapedText& shaped,
               TShapingFailure& failure, bool place = true);

// Whether what the system's processor gave is kept and taken again (on by default, for the thread
// that shapes): the items shaped, for the same text in the same face, and the plain glyphs of a face
// that substitutes none, for an unplaced left-to-right text that needs no itemizing. Off, every
// text is shaped anew: a test shows that keeping them changes nothing.
void KeepShapedItems(bool keep);

// As above, for a font shaped once: with a cache of its own, freed at the end; false on failure.
bool ShapeText(HDC dc, StringView text, bool rightToLeft, TShapedText& shaped);

// Each character's share of the shaped width, in the text's order: a cluster's width goes to its
// first character, the others of the cluster get 0. `widths` is resized to the text.
void ShapedCharacterWidths(const TShapedText& shaped, size_t length, std::vector<int>& widths);

// Whether the font selected into `dc` has a glyph of its own for every visible character of text.
bool FontCoversText(HDC dc, StringView text);

// The faces the system links to the face `name` for characters it lacks, in the order it tries
// them; and the face the system gives for a face name (a replacement's real name). Each is read
// once for each name, by the thread that asks.
const std::vector<String>& LinkedFaces(const String& name);
const String& RealFaceName(const String& name);
