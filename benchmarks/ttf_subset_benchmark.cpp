// Subsetting DejaVu Sans to the glyphs of a page of French and Arabic text: our subsetter from
// the font in memory (faces read, checksums verified, glyphs collected, subset packed), beside
// hb-subset on the same glyph ids, timed per subset by the difference of two iteration counts.
// Run through benchmarks/ttf_subset_benchmark.sh, which installs hb-subset.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "report_output/truetype_collection.h"

namespace {

const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A page of the counter's lists: French with its accents, digits and signs, Arabic letters and
// the presentation forms a shaper gives for them.
const char16_t kPage[] =
    u"LISTE DES CARNETS DE CH\u00C8QUES SAISIS ENTRE LE 01/03/2026 ET LE 31/03/2026 "
    u"Bureau de poste : Alger-Centre (16000) \u2014 Code 160-01 \u2014 Page 1/3 "
    u"N\u00B0 CCP 0001234567 cl\u00E9 89 ; Nom et pr\u00E9nom : B\u00C9NALI A\u00CFCHA ; "
    u"T\u00E9l. +213 (0)21 63 45 78 ; Qt\u00E9 2 ; Saisi le 03/03/2026 ; Livr\u00E9 le "
    u"17/03/2026 ; Obs. : d\u00E9j\u00E0 re\u00E7u, \u00E0 v\u00E9rifier \u00AB urgent \u00BB "
    u"\u0152uvre, c\u0153ur, \u00E2ge, h\u00F4tel, na\u00EFf, \u00FB, \u00EB, \u00FF, \u00E6 "
    u"QWXZYKJV qwxzykjv 0123456789 % & * # @ [ ] { } < > = + \u00B1 \u00D7 \u00F7 \u20AC $ "
    u"\u0628\u0631\u064A\u062F \u0627\u0644\u062C\u0632\u0627\u0626\u0631 \u0627\u0644\u0628\u0637"
    u"\u0627\u0642\u0629 \u0627\u0644\u0630\u0647\u0628\u064A\u0629 \u0627\u0644\u0627\u0633\u0645 "
    u"\u0627\u0644\u0644\u0642\u0628 \u0631\u0642\u0645 \u0627\u0644\u0628\u0637\u0627\u0642\u0629 "
    u"\u062A\u0627\u0631\u064A\u062E \u0627\u0644\u062A\u0633\u0644\u064A\u0645 \u0643\u0634\u0641 "
    u"\u0633\u0637\u0639 \u0635\u0636 \u063A\u0641 \u0646\u0648 \u0621\u0623\u0625\u0622\u0624 "
    u"\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669 \u060C \u061B \u061F "
    u"\uFE91\uFEAE\uFEF3\uFEAA \uFE8D\uFEDF\uFEA0\uFEB0\uFE8D\uFE8B\uFEAE \uFEDF\uFE92\uFEC4"
    u"\uFE8E\uFED8\uFE94 \uFEE3\uFEE4\uFEE2 \uFEDB\uFEDC\uFEDA \uFEF7\uFEFB\uFEFC \uFEB3\uFEB4";

Bytes ReadFile(const char* path) {
  std::ifstream file(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// One subset from the font's bytes, as the PDF export makes it.
Bytes Subset(const Bytes& font, const std::vector<int>& glyphs) {
  TrueTypeCollection collection;
  collection.Initialize(font.data(), font.size());
  TrueTypeFont* face = collection.LoadFont(u"DejaVu Sans", false, false);
  return collection.PackFont(*face, glyphs);
}

// Wall time of one hb-subset process running `iterations` subsets; the best of five.
double HbSubsetSeconds(const std::string& gids, int iterations) {
  const std::string command = "hb-subset --font-file=" + std::string(kFont) + " --gids=" + gids +
                              " --retain-gids --notdef-outline -n " + std::to_string(iterations) +
                              " -o /dev/null";
  double best = 1e9;
  for (int run = 0; run < 5; ++run) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) {
      std::fprintf(stderr, "hb-subset failed: %s\n", command.c_str());
      std::exit(1);
    }
    best = std::min(best, Seconds(std::chrono::steady_clock::now() - start));
  }
  return best;
}

}  // namespace

int main() {
  const Bytes font = ReadFile(kFont);
  if (font.empty()) {
    std::fprintf(stderr, "cannot read %s\n", kFont);
    return 1;
  }
  // The page's glyphs: mapped through cmap with their components, as the export's shaping
  // would hand them over.
  TrueTypeCollection mapper;
  mapper.Initialize(font.data(), font.size());
  TrueTypeFont* face = mapper.LoadFont(u"DejaVu Sans", false, false);
  face->SetUsedGlyphs(std::vector<int>(std::begin(kPage), std::end(kPage) - 1));
  face->PackFont(TKeepList::CharacterCodes);
  const std::vector<int> glyphs(face->CollectedGlyphs().begin(), face->CollectedGlyphs().end());
  std::string gids;
  for (const int g : glyphs) gids += (gids.empty() ? "" : ",") + std::to_string(g);

  constexpr int kRounds = 200;
  std::size_t size = 0;
  double ours = 1e9;
  for (int run = 0; run < 5; ++run) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) size = Subset(font, glyphs).size();
    ours = std::min(ours, Seconds(std::chrono::steady_clock::now() - start) / kRounds);
  }
  const double hbOne = HbSubsetSeconds(gids, 1);
  const double hbPerSubset = (HbSubsetSeconds(gids, kRounds + 1) - hbOne) / kRounds;

  std::printf("DejaVu Sans, %zu bytes, %zu glyphs kept\n", font.size(), glyphs.size());
  std::printf("ours:      %8.3f ms per subset (%zu bytes)\n", ours * 1e3, size);
  std::printf("hb-subset: %8.3f ms per subset, %8.3f ms for a whole process\n", hbPerSubset * 1e3,
              hbOne * 1e3);
  std::printf("ratio ours / hb-subset per subset: %.2f\n", ours / hbPerSubset);
  return 0;
}
