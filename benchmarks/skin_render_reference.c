/* The picture of skin_render_benchmark painted with cairo ROUNDS times into a 240 x 32 image:
 * a repeated 16 x 16 texture, a vertical gradient over it at 60 %, and a 12 x 12 border whose
 * mask gives its alpha, drawn as nine parts (corners as they are, edges and centre stretched).
 * Usage: skin_render_reference [ROUNDS] */
#include <cairo.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

static cairo_surface_t* texture_surface(void) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
  uint32_t* p = (uint32_t*)cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s) / 4;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) p[y * stride + x] = (x / 4 + y / 4) % 2 ? 0xFF6080A0u : 0xFFC0C8D0u;
  cairo_surface_mark_dirty(s);
  return s;
}

/* The border with its mask applied as premultiplied alpha. */
static cairo_surface_t* border_surface(void) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 12, 12);
  uint32_t* p = (uint32_t*)cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s) / 4;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      int edge = x < 4 || x >= 8 || y < 4 || y >= 8;
      int cx = x < 6 ? x : 11 - x, cy = y < 6 ? y : 11 - y;
      uint32_t a = cx + cy == 0 ? 0 : cx + cy == 1 ? 0x7F : edge ? 0xFF : 0;
      p[y * stride + x] = a << 24 | (0x20 * a / 255) << 16 | (0x30 * a / 255) << 8 | 0x40 * a / 255;
    }
  cairo_surface_mark_dirty(s);
  return s;
}

/* Source rectangle (sx, sy, sw, sh) of the border stretched onto (dx, dy, dw, dh). */
static void part(cairo_t* cr, cairo_surface_t* src, double sx, double sy, double sw, double sh,
                 double dx, double dy, double dw, double dh) {
  cairo_save(cr);
  cairo_rectangle(cr, dx, dy, dw, dh);
  cairo_clip(cr);
  cairo_translate(cr, dx, dy);
  cairo_scale(cr, dw / sw, dh / sh);
  cairo_set_source_surface(cr, src, -sx, -sy);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_restore(cr);
}

int main(int argc, char** argv) {
  int rounds = argc > 1 ? atoi(argv[1]) : 20000;
  const int w = 240, h = 32, b = 4;
  cairo_surface_t* cache = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_surface_t* texture = texture_surface();
  cairo_surface_t* border = border_surface();
  cairo_pattern_t* tiles = cairo_pattern_create_for_surface(texture);
  cairo_pattern_set_extend(tiles, CAIRO_EXTEND_REPEAT);
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(gradient, 0, 0xA0 / 255.0, 0xC0 / 255.0, 0xE0 / 255.0);
  cairo_pattern_add_color_stop_rgb(gradient, 1, 0x20 / 255.0, 0x40 / 255.0, 0x60 / 255.0);
  unsigned long long sum = 0;
  for (int i = 0; i < rounds; ++i) {
    cairo_t* cr = cairo_create(cache);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source(cr, tiles);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source(cr, gradient);
    cairo_paint_with_alpha(cr, 0.6);
    part(cr, border, 0, 0, b, b, 0, 0, b, b);
    part(cr, border, 12 - b, 0, b, b, w - b, 0, b, b);
    part(cr, border, 0, 12 - b, b, b, 0, h - b, b, b);
    part(cr, border, 12 - b, 12 - b, b, b, w - b, h - b, b, b);
    part(cr, border, b, 0, 12 - 2 * b, b, b, 0, w - 2 * b, b);
    part(cr, border, b, 12 - b, 12 - 2 * b, b, b, h - b, w - 2 * b, b);
    part(cr, border, 0, b, b, 12 - 2 * b, 0, b, b, h - 2 * b);
    part(cr, border, 12 - b, b, b, 12 - 2 * b, w - b, b, b, h - 2 * b);
    cairo_destroy(cr);
    cairo_surface_flush(cache);
    sum += ((uint32_t*)cairo_image_surface_get_data(cache))[16 * (cairo_image_surface_get_stride(cache) / 4) + i % w];
  }
  printf("%d rounds, checksum %llu\n", rounds, sum);
  cairo_pattern_destroy(gradient);
  cairo_pattern_destroy(tiles);
  cairo_surface_destroy(border);
  cairo_surface_destroy(texture);
  cairo_surface_destroy(cache);
  return 0;
}
