// Wrapping and measuring 10,000 memo texts of mixed lengths in Arial 10 pt at widths 100 to 400
// with the text engine, beside DrawTextW with DT_CALCRECT | DT_WORDBREAK on the same texts and
// widths in the same 600-dpi font, in one run (win build, under Wine). Prints the times of
// three alternating rounds of each and the ratio of the medians.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench_timing.h"
#include "base/stringlist.h"
#include "report/frxDrawText.h"
#include "report/frxStartup.h"

namespace {

constexpr int kTexts = 10000;

// Words of 1 to 12 letters, texts of 1 to 60 words, from a fixed sequence.
std::vector<String> MakeTexts() {
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  std::vector<String> texts;
  for (int i = 0; i < kTexts; ++i) {
    String text;
    const std::uint32_t words = 1 + next(60);
    for (std::uint32_t w = 0; w < words; ++w) {
      if (w > 0) text += u' ';
      const std::uint32_t letters = 1 + next(12);
      for (std::uint32_t l = 0; l < letters; ++l)
        text += static_cast<Char>((l == 0 && next(4) == 0 ? u'A' : u'a') + next(26));
    }
    texts.push_back(std::move(text));
  }
  return texts;
}

int WidthOf(int i) { return 100 + (i * 37) % 301; }

}  // namespace

int main() {
  StartReportEngine();
  const std::vector<String> texts = MakeTexts();
  TfrxDrawText& engine = *frxDrawText();
  TFont font;
  font.SetName(u"Arial");
  font.SetSize(10);
  font.SetColor(clBlack);

  HDC dc = ::CreateCompatibleDC(nullptr);
  HFONT gdiFont = ::CreateFontW(-83, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
  HGDIOBJ old = ::SelectObject(dc, gdiFont);

  long long engineLines = 0, gdiHeight = 0;
  auto runEngine = [&] {
    TStringList text;
    for (int i = 0; i < kTexts; ++i) {
      TfrxDrawTextLock lock(engine);
      engine.SetFont(font);
      engine.SetOptions(true, false, false, false, true, true, 0);
      engine.SetGaps(0, 0, 2);
      const TRect rect = Rect(0, 0, WidthOf(i), 10000);
      engine.SetDimensions(1, 1, 1, rect, rect);
      text.SetText(texts[static_cast<size_t>(i)]);
      engine.SetText(text);
      engineLines += static_cast<long long>(engine.CalcHeight() / engine.LineHeight() + 0.5);
    }
  };
  auto runGdi = [&] {
    for (int i = 0; i < kTexts; ++i) {
      RECT rect{0, 0, static_cast<LONG>(WidthOf(i) * 6.25 + 0.5), 0};
      const String& text = texts[static_cast<size_t>(i)];
      gdiHeight += ::DrawTextW(dc, reinterpret_cast<const wchar_t*>(text.c_str()),
                               static_cast<int>(text.size()), &rect,
                               DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    }
  };

  std::vector<double> engineTimes, gdiTimes;
  for (int round = 0; round < 3; ++round) {
    engineTimes.push_back(Milliseconds(runEngine));
    gdiTimes.push_back(Milliseconds(runGdi));
    std::printf("round %d: engine %.1f ms, DrawTextW %.1f ms\n", round + 1, engineTimes.back(),
                gdiTimes.back());
  }
  std::sort(engineTimes.begin(), engineTimes.end());
  std::sort(gdiTimes.begin(), gdiTimes.end());
  std::printf("median: engine %.1f ms, DrawTextW %.1f ms, ratio %.2f (%lld lines, %lld units)\n",
              engineTimes[1], gdiTimes[1], engineTimes[1] / gdiTimes[1], engineLines / 3,
              gdiHeight / 3);
  ::SelectObject(dc, old);
  ::DeleteObject(gdiFont);
  ::DeleteDC(dc);
  return 0;
}
