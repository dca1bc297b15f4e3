/* Reference unpacker for the PNG test corpus: reads a file with libpng, no transforms beyond
   deinterlacing, and writes its header facts, palette, tRNS, bKGD, gAMA and the raw samples
   (delta-coded and zlib-compressed) to a dump file the decoder tests compare against. */
#include <png.h>
#include <stdio.h>
#include <stdlib.h>
#include <zlib.h>

static void fail(const char* what, const char* path) {
  fprintf(stderr, "png_dump: %s: %s\n", what, path);
  exit(1);
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: png_dump FILE.png FILE.dump\n");
    return 2;
  }
  FILE* in = fopen(argv[1], "rb");
  if (!in) fail("cannot open", argv[1]);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) fail("libpng rejects", argv[1]);
  png_init_io(png, in);
  png_read_info(png, info);
  png_uint_32 width, height;
  int depth, color, interlace;
  png_get_IHDR(png, info, &width, &height, &depth, &color, &interlace, NULL, NULL);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  size_t rowBytes = png_get_rowbytes(png, info);
  /* Zeroed: libpng keeps the bits past the last pixel of a packed row as it finds them. */
  unsigned char* image = calloc(rowBytes * height, 1);
  png_bytep* rows = malloc(sizeof(png_bytep) * height);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = image + y * rowBytes;
  png_read_image(png, rows);
  png_read_end(png, info);

  FILE* out = fopen(argv[2], "wb");
  if (!out) fail("cannot write", argv[2]);
  fprintf(out, "width %u\nheight %u\ndepth %d\ncolor %d\ninterlace %d\n", (unsigned)width,
          (unsigned)height, depth, color, interlace);
  png_colorp palette;
  int paletteSize = 0;
  if (png_get_PLTE(png, info, &palette, &paletteSize) != PNG_INFO_PLTE) paletteSize = 0;
  fprintf(out, "palette %d", paletteSize);
  for (int i = 0; i < paletteSize; ++i)
    fprintf(out, " %d %d %d", palette[i].red, palette[i].green, palette[i].blue);
  png_bytep alpha;
  int alphaCount = 0;
  png_color_16p transColor;
  if (png_get_tRNS(png, info, &alpha, &alphaCount, &transColor) != PNG_INFO_tRNS)
    fprintf(out, "\ntrns 0");
  else if (color == PNG_COLOR_TYPE_PALETTE) {
    fprintf(out, "\ntrns %d", alphaCount);
    for (int i = 0; i < alphaCount; ++i) fprintf(out, " %d", alpha[i]);
  } else if (color == PNG_COLOR_TYPE_GRAY)
    fprintf(out, "\ntrns 1 %d", transColor->gray);
  else
    fprintf(out, "\ntrns 3 %d %d %d", transColor->red, transColor->green, transColor->blue);
  png_color_16p background;
  if (png_get_bKGD(png, info, &background) != PNG_INFO_bKGD)
    fprintf(out, "\nbkgd 0");
  else if (color == PNG_COLOR_TYPE_PALETTE)
    fprintf(out, "\nbkgd 1 %d", background->index);
  else if (color == PNG_COLOR_TYPE_GRAY || color == PNG_COLOR_TYPE_GRAY_ALPHA)
    fprintf(out, "\nbkgd 1 %d", background->gray);
  else
    fprintf(out, "\nbkgd 3 %d %d %d", background->red, background->green, background->blue);
  png_fixed_point gamma;
  if (png_get_gAMA_fixed(png, info, &gamma) != PNG_INFO_gAMA) gamma = -1;
  fprintf(out, "\ngamma %d\n", (int)gamma);

  /* Each byte is stored as its difference from the byte one pixel to the left (as the Sub
     filter does), which keeps the dumps of smooth images small. */
  int pixelBytes = (int)png_get_channels(png, info) * depth / 8;
  if (pixelBytes < 1) pixelBytes = 1;
  for (png_uint_32 y = 0; y < height; ++y)
    for (size_t i = rowBytes; i-- > (size_t)pixelBytes;) rows[y][i] -= rows[y][i - pixelBytes];
  uLongf packedSize = compressBound(rowBytes * height);
  unsigned char* packed = malloc(packedSize);
  if (compress2(packed, &packedSize, image, rowBytes * height, 9) != Z_OK) fail("zlib", argv[2]);
  fprintf(out, "rows %lu %lu\n", (unsigned long)(rowBytes * height), (unsigned long)packedSize);
  fwrite(packed, 1, packedSize, out);
  fclose(out);
  png_destroy_read_struct(&png, &info, NULL);
  fclose(in);
  free(packed);
  free(rows);
  free(image);
  return 0;
}
