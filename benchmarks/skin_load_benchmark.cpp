// Loading a packed skin, as one whole process: the file is read ROUNDS times into a container
// (every member inflated), its options read and its pictures decoded, and the whole skin built
// (elements, sections, palette, indexes). skin_load_benchmark.sh runs it alternately with a
// Python peer doing the reading part with zlib, Pillow and configparser.
//
//   skin_load_benchmark PACKED_FILE ROUNDS
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "base/codepages.h"
#include "skin/engine/skinconvertor.h"
#include "skin/engine/skinloader.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: skin_load_benchmark PACKED_FILE ROUNDS\n");
    return 2;
  }
  const String file = AsciiToString(argv[1]);
  const int rounds = std::atoi(argv[2]);
  std::size_t total = 0;
  for (int round = 0; round < rounds; ++round) {
    std::unique_ptr<TacSkinConvertor> container;
    ReadPackedFile(file, container);
    if (!container || !container->Options) return 1;
    TMemoryStream& o = *container->Options;
    const TacSkinOptionsText options(
        AnsiToString(std::string_view(reinterpret_cast<const char*>(o.Memory()), static_cast<std::size_t>(o.Size()))));
    TacSkinContent skin;
    TacSkinBuildInput input;
    input.Options = &options;
    input.Pictures.Container = container.get();
    LoadSkinInto(skin, input);
    total += skin.ma.size() + skin.gd.size();
  }
  std::printf("%zu\n", total);
  return 0;
}
