/* The reference of pdf_export_benchmark: the same 50 lines a page at the same places (the first
   baseline 40 pixels from the top plus the ascent, 20 pixels apart, at 96 pixels per inch) in
   Liberation Sans 10 pt, through cairo's PDF surface, which subsets and compresses. Prints the
   milliseconds from creating the surface to finishing it, and the file's size.
   Usage: pdf_export_reference OUTPUT.pdf [PAGES] */
#include <cairo-pdf.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  int pages = argc > 2 ? atoi(argv[2]) : 1000;
  struct timespec t0, t1;
  clock_gettime(CLOCK_MONOTONIC, &t0);
  cairo_surface_t* surface = cairo_pdf_surface_create(argv[1], 595.5, 842.25);
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 10);
  for (int p = 0; p < pages; ++p) {
    for (int i = 0; i < 50; ++i) {
      char text[96];
      snprintf(text, sizeof text, "Page %d, line %d: checkbook %07d delivered to holder %d",
               p + 1, i + 1, p * 50 + i, (p * 7919 + i * 104729) % 100000);
      cairo_move_to(cr, (40 + 2) * 0.75, (40 + 1 + 20 * i) * 0.75 + 9.05);
      cairo_show_text(cr, text);
    }
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  clock_gettime(CLOCK_MONOTONIC, &t1);
  struct stat st;
  stat(argv[1], &st);
  printf("%.1f ms, %lld bytes\n", (t1.tv_sec - t0.tv_sec) * 1e3 + (t1.tv_nsec - t0.tv_nsec) / 1e6,
         (long long)st.st_size);
  return 0;
}
