// A TrueType face: reading its directory and tables, verifying checksums, and collecting the
// glyphs of a subset with their components and widths.
#include "report_output/truetype_font.h"

#include <algorithm>
#include <new>
#include <set>

#include "base/exceptions.h"

namespace {

// The class of a table kind and the field that keeps it.
template <class T>
std::unique_ptr<TrueTypeTable> Typed(const TrueTypeTable& generic, T*& field) {
  // The typed table is built from the same directory entry. The face's field is pointed at it
  // before ownership passes to the caller.
  auto table = std::make_unique<T>(generic.Entry());
  field = table.get();
  return table;
}

}  // namespace

// font_data spans the whole buffer, and selector_ptr marks this face's table directory inside it.
// Nothing is read until PrepareFont.
TrueTypeFont::TrueTypeFont(const Byte* bgn, std::size_t size, const Byte* font,
                           ChecksumFaultAction action, TTrueTypeMessageBox messageBox)
    : font_data(bgn, size, "the font data"),
      beginfile_ptr(bgn),
      selector_ptr(font),
      checksum_action(action),
      FMessageBox(std::move(messageBox)) {}

TrueTypeFont::~TrueTypeFont() = default;

void TrueTypeFont::PrepareFont(std::span<const std::uint32_t> skip_list) {
  // Each typed pointer is cleared along with the list that owns its table. After a second
  // PrepareFont, no pointer dangles or still names a table that is now skipped.
  ListOfTables.clear();
  cmap_table = nullptr;
  font_header = nullptr;
  glyph_table = nullptr;
  horizontal_header = nullptr;
  horizontal_metrix_table = nullptr;
  index_to_location = nullptr;
  name_table = nullptr;
  postscript = nullptr;
  profile = nullptr;
  windows_metrix = nullptr;
  preprogram_table = nullptr;

  // The directory's offset inside the whole font data.
  const std::size_t at = std::size_t(selector_ptr - beginfile_ptr);
  const Byte* header = font_data.At(at, 12, "table directory");
  dir.sfntversion = GetUInt32(header);
  dir.numTables = GetUInt16(header + 4);
  dir.searchRange = GetUInt16(header + 6);
  dir.entrySelector = GetUInt16(header + 8);
  dir.rangeShift = GetUInt16(header + 10);
  const Byte* entries =
      font_data.At(at + 12, std::size_t(16) * dir.numTables, "table directory entries");
  // Reserved ahead, so that appending cannot fail once a table's field points at it.
  ListOfTables.reserve(dir.numTables);
  // A face's tables do not overlap, so together they fit in the data; holding them to that
  // bounds the work of checksums and packing whatever the directory claims.
  std::uint64_t together = 0;
  // Tags already accepted. A repeated tag would give a second typed table and repoint the face's
  // field at it, so it is rejected.
  std::set<std::uint32_t> tags;
  for (std::size_t i = 0; i < dir.numTables; ++i) {
    const TrueTypeTable generic(entries + 16 * i);
    // Skipped entries are neither bounds-checked nor counted toward the size limit.
    if (std::find(skip_list.begin(), skip_list.end(), generic.tag()) != skip_list.end()) continue;
    generic.View(font_data);  // the entry must lie inside the data
    if (!tags.insert(generic.tag()).second)
      RaiseTrueTypeFormatError("table \"" + generic.TAGLINE() +
                               "\" appears twice in the directory");
    // For example, four 300-byte tables in 1000 bytes of data fail at the fourth table, since 1200
    // > 1000.
    together += generic.length();
    if (together > font_data.Size())
      RaiseTrueTypeFormatError("the face's tables take more than the " +
                               std::to_string(font_data.Size()) + " bytes of the font data");
    // A table whose construction runs out of memory is left out, so ListOfTables may hold fewer
    // entries than the loop accepted.
    AddTable(generic);
  }
  // From here on the count covers only the tables kept, leaving out skipped ones and any lost to
  // memory.
  dir.numTables = std::uint16_t(ListOfTables.size());
  LoadTables();
  // Checksums are checked after loading, so a table that fails to parse raises before any checksum
  // is reported.
  if (checksum_action != ChecksumFaultAction_IgnoreChecksum) VerifyChecksums();
}

// A tag not listed here stays a plain TrueTypeTable: it keeps its entry and is loaded and
// checksummed through the base class alone.
std::unique_ptr<TrueTypeTable> TrueTypeFont::MakeTable(const TrueTypeTable& generic) {
  switch (generic.tag()) {
    case TrueTypeTag("head"):
      return Typed(generic, font_header);
    case TrueTypeTag("name"):
      return Typed(generic, name_table);
    case TrueTypeTag("prep"):
      return Typed(generic, preprogram_table);
    case TrueTypeTag("OS/2"):
      return Typed(generic, windows_metrix);
    case TrueTypeTag("maxp"):
      return Typed(generic, profile);
    case TrueTypeTag("post"):
      return Typed(generic, postscript);
    case TrueTypeTag("loca"):
      return Typed(generic, index_to_location);
    case TrueTypeTag("hmtx"):
      return Typed(generic, horizontal_metrix_table);
    case TrueTypeTag("hhea"):
      return Typed(generic, horizontal_header);
    case TrueTypeTag("glyf"):
      return Typed(generic, glyph_table);
    case TrueTypeTag("cmap"):
      return Typed(generic, cmap_table);
    default:
      return std::make_unique<TrueTypeTable>(generic);
  }
}

// Only std::bad_alloc is caught here. Any other exception from building a table passes to the
// caller of PrepareFont.
void TrueTypeFont::AddTable(const TrueTypeTable& generic) {
  try {
    ListOfTables.push_back(MakeTable(generic));
  } catch (const std::bad_alloc&) {
    // The face goes on without the table; the user is told which font lost what.
    if (FMessageBox)
      FMessageBox(u"Font format error",
                  AsciiToString("Out of memory for table \"" + generic.TAGLINE() + "\""));
  }
}

void TrueTypeFont::LoadTables() {
  // loca needs head and maxp, hmtx needs hhea: they load last, whatever the directory's order.
  for (const auto& table : ListOfTables)
    if (table.get() != index_to_location && table.get() != horizontal_metrix_table)
      table->Load(font_data);
  // hmtx is given its metric count from hhea before it loads. Without hhea it stays unloaded, and
  // CanSubset then fails because hhea is missing.
  if (horizontal_metrix_table && horizontal_header) {
    horizontal_metrix_table->NumberOfMetrics = horizontal_header->NumberOfHMetrics();
    horizontal_metrix_table->Load(font_data);
  }
  // loca is loaded with head and with maxp's glyph count. If either table is missing, loca stays
  // unloaded.
  if (index_to_location && font_header && profile)
    index_to_location->LoadIndexToLocation(font_data, *font_header, profile->numGlyphs());
}

// Under ChecksumFaultAction_ThrowException the first mismatch throws. Under any other action each
// mismatch is reported through FMessageBox, if one is set, and checking continues. The computed
// and stored sums appear in decimal.
void TrueTypeFont::VerifyChecksums() {
  for (const auto& table : ListOfTables) {
    const std::uint32_t computed = table->ComputeCheckSum(font_data);
    if (computed == table->checkSum()) continue;
    const String message =
        AsciiToString("Table ID \"" + table->TAGLINE() + "\" checksum error." +
                      std::to_string(computed) + " " + std::to_string(table->checkSum()));
    if (checksum_action == ChecksumFaultAction_ThrowException) throw Exception(message);
    if (FMessageBox) FMessageBox(u"Font table checksum error", message);
  }
}

// cmap is not required, so a face without one can still be subset by glyph index.
bool TrueTypeFont::CanSubset() const {
  return font_header && horizontal_header && horizontal_metrix_table && index_to_location &&
         glyph_table && profile;
}

// The linear search keeps each value once, in insertion order. CollectGlyphs sorts the list later.
void TrueTypeFont::AddCharacterToKeepList(std::uint16_t ch) {
  if (std::find(ListOfUsedGlyphs.begin(), ListOfUsedGlyphs.end(), ch) == ListOfUsedGlyphs.end())
    ListOfUsedGlyphs.push_back(ch);
}

// The list is replaced. If a value is out of range, the list keeps only the values before it.
void TrueTypeFont::SetUsedGlyphs(std::span<const int> glyphs) {
  ListOfUsedGlyphs.clear();
  for (const int glyph : glyphs) {
    if (glyph < 0 || glyph > 0xFFFF) throw Exception(u"Format error");
    AddCharacterToKeepList(std::uint16_t(glyph));
  }
}

String TrueTypeFont::FamilyName() const {
  return name_table ? name_table->LookupName(1) : String();
}

String TrueTypeFont::FullName() const { return name_table ? name_table->LookupName(4) : String(); }

// An advance of 1229 at 2048 units gives 1229000 / 2048 = 600, remainder 200, so 600. At 2000
// units, advance 1 gives 0 rest 1000, an exact half with an even quotient, so 0. Advance 3 gives 1
// rest 1000, an odd quotient, so it rounds up to 2.
std::uint32_t TrueTypeFont::ScaledWidth(std::uint16_t glyph) const {
  // advance × 1000 / unitsPerEm to the nearest integer, halves to the even neighbour.
  const std::uint32_t scaled = std::uint32_t(horizontal_metrix_table->AdvanceWidth(glyph)) * 1000;
  const std::uint32_t unitsPerEm = font_header->unitsPerEm();
  const std::uint32_t quotient = scaled / unitsPerEm, twiceRest = 2 * (scaled % unitsPerEm);
  return quotient + (twiceRest > unitsPerEm || (twiceRest == unitsPerEm && (quotient & 1)));
}

// The width recorded by the last CollectGlyphs, or 0 for a glyph it did not collect.
std::uint32_t TrueTypeFont::WidthOfGlyph(std::uint16_t glyph) const {
  const auto found = std::find(Indices.begin(), Indices.end(), glyph);
  return found == Indices.end() ? 0 : GlyphWidths[std::size_t(found - Indices.begin())];
}

// Fills Indices and GlyphWidths in step with each other: every root from the keep list, together
// with every glyph it uses as a component, appears once, each after its components.
void TrueTypeFont::CollectGlyphs(TKeepList keep) {
  // Sorting makes the roots visited in ascending order, which sets the order of Indices.
  std::sort(ListOfUsedGlyphs.begin(), ListOfUsedGlyphs.end());
  Indices.clear();
  GlyphWidths.clear();
  const std::uint16_t numGlyphs = profile->numGlyphs();
  // A maxComponentDepth of 0 is treated as a limit of 16 levels.
  const std::size_t maxDepth = profile->maxComponentDepth() ? profile->maxComponentDepth() : 16;
  // level: 0 for a simple glyph, else 1 + the deepest level among its components.
  std::vector<std::uint16_t> level(numGlyphs);
  // collected marks glyphs already in Indices. open marks glyphs on the current path, so meeting
  // one of them again means a cycle.
  std::vector<bool> collected(numGlyphs), open(numGlyphs);

  // Depth first without recursion, so that no chain of composites can exhaust the stack: a
  // glyph is collected after its components.
  struct TFrame {
    std::uint16_t glyph;
    std::vector<std::uint16_t> components;
    std::size_t next = 0;
  };
  std::vector<TFrame> stack;
  // The total bytes of kept glyph data, bounded by the size of glyf.
  std::uint64_t keptBytes = 0;
  auto push = [&](std::uint16_t glyph) {
    if (glyph >= numGlyphs)
      RaiseTrueTypeFormatError("glyph " + std::to_string(glyph) + " is past the " +
                               std::to_string(numGlyphs) + " glyphs of the font");
    std::uint32_t location;
    const std::uint32_t size = index_to_location->GetGlyph(glyph, location);
    TFrame frame{glyph, {}};
    // A glyph of size 0 has no data and no components, but it is still collected with its width.
    if (size > 0) {
      const TTrueTypeView data = glyph_table->GlyphData(glyph, location, size);
      // Kept glyphs do not overlap when loca ascends, as it must: their data fits in glyf.
      keptBytes += size;
      if (keptBytes > glyph_table->length())
        RaiseTrueTypeFormatError("the kept glyphs take " + std::to_string(keptBytes) +
                                 " bytes, more than table \"glyf\" holds (" +
                                 std::to_string(glyph_table->length()) + " bytes)");
      // The components are found only after the glyph's data is known to fit in glyf.
      frame.components = GlyphTableClass::CheckGlyph(data);
    }
    open[glyph] = true;
    stack.push_back(std::move(frame));
  };
  auto finish = [&](const TFrame& frame) {
    // Components at levels 0 and 2 give this glyph level 3.
    std::size_t depth = 0;
    for (const std::uint16_t component : frame.components)
      depth = std::max<std::size_t>(depth, level[component] + 1u);
    if (depth > maxDepth)
      RaiseTrueTypeFormatError("glyph " + std::to_string(frame.glyph) + " nests components " +
                               std::to_string(depth) + " levels deep, deeper than the " +
                               std::to_string(maxDepth) + " that maxp allows");
    level[frame.glyph] = std::uint16_t(depth);
    collected[frame.glyph] = true;
    open[frame.glyph] = false;
    Indices.push_back(frame.glyph);
    GlyphWidths.push_back(ScaledWidth(frame.glyph));
  };

  for (const std::uint16_t k : ListOfUsedGlyphs) {
    // When working from character codes, a code the cmap does not map, or any code when there is
    // no cmap, roots at glyph 0.
    const std::uint16_t root =
        keep == TKeepList::GlyphIndices ? k : (cmap_table ? cmap_table->GetGlyphIndex(k) : 0);
    // A root at or past numGlyphs is not looked up here; push raises for it.
    if (root < numGlyphs && collected[root]) continue;
    push(root);
    while (!stack.empty()) {
      // top refers into the stack. It is not used again after push, because push may reallocate
      // the stack.
      TFrame& top = stack.back();
      if (top.next == top.components.size()) {
        finish(top);
        stack.pop_back();
        continue;
      }
      // next is advanced before the push, so that returning to this frame resumes at the following
      // component.
      const std::uint16_t component = top.components[top.next++];
      // A component shared by several composites is collected once, by whichever composite reaches
      // it first.
      if (component < numGlyphs && collected[component]) continue;
      // An open component lies on the current path, so descending into it again would loop
      // forever.
      if (component < numGlyphs && open[component])
        RaiseTrueTypeFormatError("glyph " + std::to_string(top.glyph) + " contains " +
                                 (component == top.glyph ? std::string("itself")
                                                         : "glyph " + std::to_string(component) +
                                                               ", which contains it"));
      push(component);
    }
  }
}
