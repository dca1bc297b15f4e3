// Subsets of French and Arabic text in Debian's fonts and the generated ones, packed both from
// character codes and, as the PDF export does, from glyph indices. When the build asks for them
// (VELMORA_SUBSET_CHECK_DIR), they are kept with what they were made from for
// truetype_subsets_check.py, which judges them with fontTools.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "report_output/truetype_collection.h"
#include "report_output/truetype_test_support.h"

namespace {

// A page of the register's texts: French with its accents and ligature, Arabic in its letters
// and in the presentation forms a shaper gives, and two letters whose glyphs nest composites.
const char16_t kText[] =
    u"Registre des carnets de ch\u00E8ques : d\u00E9livr\u00E9s, \u00E0 livrer, c\u0153ur, "
    u"\u00C9TAT, l\u2019agence, No 12 345,67 \u20AC "
    u"\u0628\u0631\u064A\u062F \u0627\u0644\u062C\u0632\u0627\u0626\u0631 \u0627\u0644\u0628\u0637"
    u"\u0627\u0642\u0629 \u0627\u0644\u0630\u0647\u0628\u064A\u0629 \u0661\u0662\u0663 "
    u"\uFE91\uFEAE\uFEF3\uFEAA \uFE8D\uFEDF\uFEA0\uFEB0\uFE8D\uFE8B\uFEAE "
    u"\u0400\u0149";

struct TSubsetCase {
  const char* name;
  std::string path;
  const char16_t* face;
};

}  // namespace

TEST(TrueTypeSubsetsForFontTools, TextSubsetsAgreeInBothModes) {
  const TSubsetCase cases[] = {
      {"liberation_sans", DebianFont("liberation/LiberationSans-Regular.ttf"), u"Liberation Sans"},
      {"liberation_mono", DebianFont("liberation/LiberationMono-Regular.ttf"), u"Liberation Mono"},
      {"dejavu_sans", DebianFont("dejavu/DejaVuSans.ttf"), u"DejaVu Sans"},
      {"collection_serif", GeneratedFont("sans_serif.ttc"), u"Liberation Serif"},
      {"sans_dsig", GeneratedFont("sans_dsig.ttf"), u"Liberation Sans"},
      {"sans_os2v5", GeneratedFont("sans_os2v5.ttf"), u"Liberation Sans"},
  };
  const char* keep = std::getenv("VELMORA_SUBSET_CHECK_DIR");
  if (keep) {
    std::filesystem::remove_all(keep);
    std::filesystem::create_directories(keep);
  }
  const std::vector<int> codes(std::begin(kText), std::end(kText) - 1);

  for (const auto& c : cases) {
    const Bytes data = ReadFontFile(c.path);
    TrueTypeCollection byCodes;
    byCodes.Initialize(data.data(), data.size());
    TrueTypeFont* face = byCodes.LoadFont(c.face, false, false);
    ASSERT_NE(face, nullptr) << c.name;
    ASSERT_EQ(face->SubstitutionName(), u"") << c.name;
    face->SetUsedGlyphs(codes);
    const Bytes fromCodes = face->PackFont(TKeepList::CharacterCodes);
    const std::vector<std::uint16_t> glyphs = face->CollectedGlyphs();

    TrueTypeCollection byGlyphs;
    byGlyphs.Initialize(data.data(), data.size());
    face = byGlyphs.LoadFont(c.face, false, false);
    ASSERT_NE(face, nullptr) << c.name;
    const Bytes subset = byGlyphs.PackFont(*face, std::vector<int>(glyphs.begin(), glyphs.end()));
    EXPECT_EQ(subset, fromCodes) << c.name;
    EXPECT_EQ(face->CollectedGlyphs().size(), glyphs.size()) << c.name;

    if (!keep) continue;
    const std::string base = std::string(keep) + "/" + c.name;
    std::ofstream(base + ".ttf", std::ios::binary)
        .write(reinterpret_cast<const char*>(subset.data()), std::streamsize(subset.size()));
    std::ofstream manifest(base + ".txt");
    std::size_t faceIndex = 0;
    while (byGlyphs.FontCollection()[faceIndex].get() != face) ++faceIndex;
    manifest << "source " << c.path << "\nface " << faceIndex << "\ntext";
    for (const int code : codes) manifest << ' ' << code;
    manifest << "\nwidths";
    for (const std::uint16_t glyph : face->CollectedGlyphs())
      manifest << ' ' << glyph << ':' << face->WidthOfGlyph(glyph);
    manifest << '\n';
  }
}
