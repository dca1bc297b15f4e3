// TsHtml: lays out and draws short texts with a few HTML-like tags (B, I, U, FONT, A, BR, P) and
// character references inside a rectangle, wrapping at spaces and collecting the links' places
// and URLs. Portable: measuring and drawing go through TacHtmlCanvas, which the window side fills
// with a bitmap's canvas.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/drawingtools.h"
#include "base/graphtypes.h"
#include "base/ustring.h"

class TacSkinContent;

// What the renderer draws on: a font that tags change and text measured and drawn in it.
class TacHtmlCanvas {
 public:
  virtual ~TacHtmlCanvas() = default;
  virtual TFont& Font() = 0;
  virtual TSize TextExtent(StringView text) = 0;
  // Plain text with a transparent background, its top-left corner at (x, y).
  virtual void TextOut(std::int32_t x, std::int32_t y, StringView text) = 0;
  // Text into 32-bit pixels with alpha, inside r, in the font's colour.
  virtual void DrawTextMasked(const TRect& r, StringView text) = 0;
};

struct TacLink {
  TRect Bounds;
  String URL;
};
using TacLinks = std::vector<TacLink>;

struct THtmlColorName {
  const char16_t* Name;
  TColor Color;
};
struct THtmlEntity {
  const char16_t* Name;
  const char16_t* Code;
  Char Character;
};
extern const THtmlColorName HtmlColorNames[16];
extern const THtmlEntity HtmlEntities[87];

// Carriage returns break rows only when set; nothing in the program sets it.
extern bool BreakLinesOnCR;

// The text with every "<...>" pair removed, from the first "<" on; a ">" before it stays.
String HtmlPlainText(StringView text);

// The URL of an A tag as typed: what follows HREF= without quotes and ">".
String ExtractLinkURL(StringView tag);

class TsHtml {
 public:
  TsHtml() = default;
  ~TsHtml();
  TsHtml(const TsHtml&) = delete;
  TsHtml& operator=(const TsHtml&) = delete;

  void Init(TacHtmlCanvas* bmp, StringView text, const TRect& aRect, std::int32_t aHotLink,
            std::int32_t aPressedLink);
  // Lays out the text, drawing it unless calcOnly; the extent as (0, 0, width, bottom).
  TRect HTMLText(TacLinks& aLinks, bool calcOnly);

  // Steps of the layout, public for the callers that drive them one by one.
  bool ExecTag(StringView s, std::int32_t curPos);
  void NewFont(StringView s, bool isLink, std::int32_t state);
  void BackFont();
  void NewRow();
  void ShowCut(std::int32_t inCurPos, std::int32_t inLastPos);
  String GetSpecialCharacter(StringView inString, std::int32_t inPos);

  bool Calculating = false;
  String Origin;
  String UppedText;
  std::int32_t Len = 0;
  std::int32_t CurX = 0;
  std::int32_t CurY = 0;
  std::int32_t HotLink = -1;
  std::int32_t WrapWidth = 0;
  std::int32_t PressedLink = -1;
  std::int32_t MaxBmpWidth = 0;
  std::int32_t MaxBmpHeight = 0;
  std::int32_t CurWidthValue = 0;
  std::int32_t CurrentRowHeight = 0;
  TRect Area;
  TacLinks Links;
  TacHtmlCanvas* Bitmap = nullptr;
  bool AlphaChannel = false;
  std::vector<std::unique_ptr<TFont>> aFonts;
  // The palette of an active skin manager, which colours links; nil for the fixed colours.
  const TacSkinContent* SkinManager = nullptr;

 private:
  void DrawRun(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t textTop,
               StringView run);
  void WrapWords(StringView run, std::int32_t spaceWidth, std::int32_t runHeight);
  void ApplyFontAttributes(StringView s);
};
