// Glyphs of an alpha image list drawn into a 32-bit bitmap, as one whole process (win build,
// under Wine):
//   glyph_draw_benchmark ours FOLDER COUNT    COUNT DrawListImageToBitmap calls of cached 32 x 32
//                                             glyphs made from the folder's PNG pictures
//   glyph_draw_benchmark system FOLDER COUNT  COUNT ImageList_DrawEx calls (ILD_TRANSPARENT) of
//                                             the same images from the 32-bit system image list
// glyph_draw_benchmark.sh runs both alternately.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "skin/graphics/alphaimagelist_win.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/system_win.h"
#include "ui/canvas.h"

int main(int argc, char** argv) {
  if (argc != 4 || (std::strcmp(argv[1], "ours") != 0 && std::strcmp(argv[1], "system") != 0)) {
    std::fprintf(stderr, "usage: glyph_draw_benchmark (ours | system) FOLDER COUNT\n");
    return 2;
  }
  TsAlphaImageList list(nullptr);
  list.AfterConstruction();
  list.SetWidth(32);
  list.SetHeight(32);
  const String folder = Utf8ToString(argv[2]) + u"\\";
  TSearchRecord record;
  for (std::int32_t found = SearchFirst(folder + u"*.PNG", 0, record); found == 0 && list.Count() < 8;
       found = SearchNext(record))
    list.TryLoadFromFile(folder + record.Name);
  SearchClose(record);
  const int images = list.Count();
  if (images == 0) {
    std::fprintf(stderr, "no PNG pictures in %s\n", argv[2]);
    return 1;
  }
  auto target = NewDibBitmap32(256, 256);
  const long count = std::atol(argv[3]);
  TPoint size;
  if (argv[1][0] == 'o') {
    for (long i = 0; i < count; ++i)
      DrawListImageToBitmap(&list, *target, (i % 7) * 32, (i % 5) * 32, static_cast<int>(i % images),
                            0, clNone, 0, 1, false, size);
  } else {
    const HIMAGELIST handle = list.Handle();
    const HDC dc = target->Canvas()->Handle();
    for (long i = 0; i < count; ++i)
      ::ImageList_DrawEx(handle, static_cast<int>(i % images), dc, (i % 7) * 32, (i % 5) * 32, 0, 0,
                         CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
  }
  std::printf("%08x\n", PixelViewOf(*target).Pixel(40, 40));
  return 0;
}
