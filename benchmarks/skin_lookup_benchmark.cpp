// Name look-ups in a skin's data, as one whole process: the maker's Counter skin is read into
// sections and elements (names and parents from its Options.dat), then the queries, a mix of
// section, element and texture look-ups with some misses, run ROUNDS times in a loop.
// skin_lookup_benchmark.sh runs it alternately with the same look-ups in CPython dicts.
//
//   skin_lookup_benchmark OPTIONS QUERIES --write     writes the queries both sides read
//   skin_lookup_benchmark OPTIONS QUERIES COUNT       runs COUNT look-ups over them
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "skin/engine/skindata.h"

namespace {

struct Query {
  int Kind;  // 0 section, 1 element by index, 2 element by section name, 3 inherited, 4 texture
  std::string Section;
  std::string Name;
};

// Sections in file order with their parents; every key whose value is an image (@, ^, !) or a
// pattern becomes an element of its section.
void ReadSkin(const char* path, TacSkinContent& skin, std::vector<Query>& queries) {
  std::ifstream in(path);
  std::string line, section;
  std::int32_t index = -1;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > 2 && line[0] == '[') {
      section = line.substr(1, line.size() - 2);
      index = skin.AddNewSection(AsciiToString(section), -1, 0, 0, 0, 3);
      queries.push_back({0, section, ""});
      continue;
    }
    std::size_t eq = line.find('=');
    if (eq == std::string::npos || index < 0) continue;
    std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "PARENTCLASS") {
      skin.gd[index].ParentClass = AsciiToString(value);
    } else if (!value.empty() && (value[0] == '@' || value[0] == '^' || value[0] == '!')) {
      const bool texture = key.find("PATTERN") != std::string::npos;
      skin.MakeNewItem(index, AsciiToString(key), AsciiToString(section),
                       texture ? itisaTexture : itisaBorder, Rect(0, 0, 8, 8), 1, 0, 0);
      queries.push_back({texture ? 4 : 1 + static_cast<int>(queries.size() % 3), section, key});
    }
  }
  queries.push_back({1, "BUTTON", "NOSUCHMASK"});
  queries.push_back({0, "NOSUCHSECTION", ""});
  queries.push_back({3, "BUTTON_HUGE", "GLYPHMASK"});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: skin_lookup_benchmark OPTIONS QUERIES (--write | COUNT)\n");
    return 2;
  }
  TacSkinContent skin;
  std::vector<Query> queries;
  ReadSkin(argv[1], skin, queries);
  if (std::strcmp(argv[3], "--write") == 0) {
    std::ofstream out(argv[2]);
    for (std::size_t i = 0; i < skin.gd.size(); ++i)
      out << "S\t" << StringToUtf8(skin.gd[i].ClassName) << '\t'
          << StringToUtf8(skin.gd[i].ParentClass) << '\n';
    for (const TsMaskData& e : skin.ma)
      out << "E\t" << e.SkinIndex << '\t' << StringToUtf8(e.ClassName) << '\t'
          << StringToUtf8(e.PropertyName) << '\t' << (e.ImgType == itisaTexture) << '\n';
    for (const Query& q : queries) out << "Q\t" << q.Kind << '\t' << q.Section << '\t' << q.Name << '\n';
    return 0;
  }
  // The names as the painters pass them: ready-made strings.
  std::vector<String> sections, names;
  std::vector<std::int32_t> indexes;
  for (const Query& q : queries) {
    sections.push_back(AsciiToString(q.Section));
    names.push_back(AsciiToString(q.Name));
    indexes.push_back(skin.GetSkinIndex(sections.back()));
  }
  const long count = std::atol(argv[3]);
  long sum = 0;
  for (long i = 0, n = static_cast<long>(queries.size()); i < count; ++i) {
    const std::size_t q = static_cast<std::size_t>(i % n);
    switch (queries[q].Kind) {
      case 0: sum += skin.GetSkinIndex(sections[q]); break;
      case 1: sum += skin.GetMaskIndex(indexes[q], names[q]); break;
      case 2: sum += skin.GetMaskIndex(sections[q], names[q]); break;
      case 3: sum += skin.GetMaskIndex(indexes[q], sections[q], names[q]); break;
      default: sum += skin.GetTextureIndex(indexes[q], names[q]); break;
    }
  }
  std::printf("%ld\n", sum);
  return 0;
}
