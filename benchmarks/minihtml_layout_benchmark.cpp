// Laying out a 20 KB mini-HTML text in a 400-pixel area, measured only, as one whole process
// (win build, under Wine):
//   minihtml_layout_benchmark html TIMES    TsHtml.HTMLText with CalcOnly
//   minihtml_layout_benchmark plain TIMES   DrawTextW with DT_CALCRECT | DT_WORDBREAK of the same
//                                           text without its tags, in the same width
// minihtml_layout_benchmark.sh runs both alternately.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "skin/engine/minihtml_win.h"
#include "skin/graphics/bitmaps_win.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"

namespace {

// The same words with and without their markup, about 20 KB of HTML.
void MakeTexts(String& html, String& plain) {
  const char16_t* parts[][2] = {
      {u"Le carnet ", u"Le carnet "},
      {u"<B>n&deg;&nbsp;1234</B> ", u"n\u00b0\u00a01234 "},
      {u"est <FONT COLOR=RED SIZE=+2>urgent</FONT> ", u"est urgent "},
      {u"pour le guichet <I>principal</I> ", u"pour le guichet principal "},
      {u"(voir <A HREF=\"liste\">la liste</A>), ", u"(voir la liste), "},
      {u"demande re&ccedil;ue &amp; enregistr&eacute;e.<BR>", u"demande re\u00e7ue & enregistr\u00e9e.\r\n"},
  };
  while (html.size() < 20000)
    for (const auto& part : parts) {
      html += part[0];
      plain += part[1];
    }
}

}  // namespace

int main(int argc, char** argv) {
  const bool markup = argc == 3 && std::strcmp(argv[1], "html") == 0;
  if (argc != 3 || (!markup && std::strcmp(argv[1], "plain") != 0)) {
    std::fprintf(stderr, "usage: minihtml_layout_benchmark (html | plain) TIMES\n");
    return 2;
  }
  const int times = std::atoi(argv[2]);
  String html, plain;
  MakeTexts(html, plain);
  std::unique_ptr<TBitmap> bmp = NewDibBitmap32(400, 100);
  bmp->Canvas()->Font()->SetName(u"Liberation Sans");
  bmp->Canvas()->Font()->SetHeight(-13);
  long sum = 0;
  for (int i = 0; i < times; ++i) {
    if (markup) {
      TacBitmapHtmlCanvas canvas(*bmp);
      TsHtml layout;
      layout.Init(&canvas, html, TRect{0, 0, 400, 0}, -1, -1);
      TacLinks links;
      sum += layout.HTMLText(links, true).Bottom;
    } else {
      RECT r{0, 0, 400, 0};
      sum += ::DrawTextW(bmp->Canvas()->Handle(), reinterpret_cast<LPCWSTR>(plain.c_str()),
                         static_cast<int>(plain.size()), &r, DT_CALCRECT | DT_WORDBREAK);
    }
  }
  std::printf("%ld\n", sum);
  return 0;
}
