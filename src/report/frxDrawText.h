// TfrxDrawText, the text layout engine of memo views: wraps memo text at 600 dots per inch, so
// that the line breaks are the same on screen, on paper and in export, and draws each line so
// that it keeps its layout width on any canvas. Layout is portable; drawing is the win side
// (frxDrawText_win.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/drawingtools.h"
#include "base/graphtypes.h"
#include "base/numbers.h"
#include "base/stringlist.h"
#include "base/sync.h"
#include "report/frxHTMLTags.h"
#include "report/frxUnicodeUtils.h"

class TCanvas;

// The engine's DrawText is its own, not the window system's DrawTextW macro.
#ifdef DrawText
#undef DrawText
#endif

VELMORA_ENUM(TfrxHAlign, haLeft, haRight, haCenter, haBlock);
VELMORA_ENUM(TfrxVAlign, vaTop, vaBottom, vaCenter);

// Paragraph flags of a wrapped line.
constexpr int frxFirstLine = 1;
constexpr int frxLastLine = 2;

struct TfrxWrappedLine {
  String Text;
  int Flags = 0;  // frxFirstLine, frxLastLine
  // The line's width at 600 dpi without the spacing after its last character; measured when the
  // line is first drawn (a kept layout is drawn again).
  std::int32_t Width600 = -1;
};

// A text laid out once, kept by its owner between draws with what the layout was made of.
class TfrxKeptLayout {
 private:
  friend class TfrxDrawText;
  // Everything the wrapping reads besides the text and the font's face.
  struct TInputs {
    int FontSize = 0;
    TFontStyles Style;
    TFontCharset Charset = 0;
    TColor Color = 0;
    bool WordWrap = false, AllowTags = false, WordBreak = false;
    bool FirstParaBreak = false, LastParaBreak = false;
    int Rotation = 0;
    TRect OriginalRect;
    Extended ParagraphGap = 0, CharSpacing = 0;
    bool operator==(const TInputs&) const = default;
  };
  bool FValid = false;
  TInputs FInputs;
  String FFontName, FFace;
  std::vector<String> FSource;
  std::vector<TfrxWrappedLine> FLines;
  std::vector<TfrxHTMLTags> FTags;
  String FPlainText;
};

class TfrxDrawText {
 public:
  TfrxDrawText();
  ~TfrxDrawText();
  TfrxDrawText(const TfrxDrawText&) = delete;
  TfrxDrawText& operator=(const TfrxDrawText&) = delete;

  // One critical section for every instance: every user brackets a whole SetFont ... DrawText
  // sequence with them (or holds a TfrxDrawTextLock).
  void Lock();
  void Unlock();

  void SetFont(const TFont& font);
  void SetOptions(bool wordWrap, bool htmlTags, bool rtlReading, bool wordBreak, bool clipped,
                  bool wysiwyg, int rotation);
  // The scaled rectangle is also the one clipped text keeps to, until SetClipRect widens it.
  void SetDimensions(Extended scaleX, Extended scaleY, Extended printScale, const TRect& originalRect,
                     const TRect& scaledRect);
  void SetClipRect(const TRect& clipRect) { FClipRect = clipRect; }
  void SetGaps(Extended paragraphGap, Extended charSpacing, Extended lineSpacing);
  // Lays the text out; with `firstParaBreak` its first line continues a paragraph and gets no
  // indent.
  void SetText(const TStrings& text, bool firstParaBreak = false);
  void SetParaBreaks(bool firstParaBreak, bool lastParaBreak);
  // SetText and SetParaBreaks, or the layout `kept` holds when it was made of the same text with
  // the same font, options, gaps and rectangle. Until ReturnLayout the engine holds it.
  void SetKeptText(TfrxKeptLayout& kept, const TfrxWideStrings& text, bool firstParaBreak,
                   bool lastParaBreak);
  // After drawing: gives the layout to `kept` when SetKeptText left it with the engine. Drawing
  // takes the change marks of the tag records, so a text with any is laid out at every draw.
  void ReturnLayout(TfrxKeptLayout& kept);
#ifdef _WIN32
  void DrawText(TCanvas* canvas, TfrxHAlign hAlign, TfrxVAlign vAlign);
#endif

  Extended CalcHeight() const;
  // The widest line in screen pixels; takes the change marks of the tag records.
  Extended CalcWidth();
  Extended LineHeight() const;
  Extended TextHeight() const;
  // The height left below the last line that fits, in screen pixels; 0.0001 when the lines fill
  // the rectangle exactly, 0 when not even one fits.
  Extended UnusedSpace() const;
  // Cuts the lines that do not fit the rectangle and returns their source text, prefixed with
  // the tags of the format it starts in; `paraBreak` tells whether the cut fell inside a paragraph.
  String GetOutBoundsText(bool& paraBreak);
  const String& GetInBoundsText() const { return FPlainText; }
  String WrappedText() const;
  String DeleteTags(const String& text);

  const std::vector<TfrxWrappedLine>& Lines() const { return FText; }
  TFont& MeasuringFont() { return FFont; }
  bool UseDefaultCharset() const { return FUseDefaultCharset; }
  void SetUseDefaultCharset(bool value) { FUseDefaultCharset = value; }
  bool MonoFont() const { return FMonoFont; }
  void SetMonoFont(bool value) { FMonoFont = value; }

  static constexpr int FDefPPI = 600;
  static constexpr int FScrPPI = 96;
  static constexpr Extended LayoutScale = Extended(FDefPPI) / FScrPPI;
  // What UnusedSpace gives when the lines fill the rectangle exactly.
  static constexpr Extended ExactFit = 0.0001L;

 private:
  void WrapTextLine(String s, std::int32_t maxWidth, std::int32_t spacing, std::int32_t firstWidth);
  // Text height + line spacing, at least one pixel, so that counting lines never divides by
  // zero or goes negative.
  Extended LinePitch() const;
  int FittingLines() const;
  TfrxKeptLayout::TInputs LayoutInputs(bool firstParaBreak, bool lastParaBreak) const;
  void SwapLayout(TfrxKeptLayout& kept);
#ifdef _WIN32
  void DrawTextLine(TCanvas* canvas, int line, int x, int y, int width, TfrxHAlign hAlign,
                    bool printer, int printerPPIX, int printerPPIY);
  void ApplyTargetFont(TCanvas* canvas, const TfrxHTMLTag& tag, bool printer, int printerPPIY);
#endif

  TFont FFont;  // the measuring font, at 600 dpi, in the face the text is drawn in
  String FFontName = u"Arial";  // the memo font's own face
  int FFontSize = 10;
  TfrxHTMLTagsList FHTMLTags;
  Extended FCharSpacing = 0, FLineSpacing = 0;
  int FOptions = 0;
  TRect FOriginalRect;
  Extended FParagraphGap = 0;
  String FPlainText;
  Extended FPrintScale = 1;
  int FRotation = 0;
  bool FRTLReading = false;
  TRect FScaledRect;
  TRect FClipRect;
  Extended FScaleX = 1, FScaleY = 1;
  std::vector<TfrxWrappedLine> FText;
  bool FWordBreak = false, FWordWrap = true, FWysiwyg = true;
  bool FMonoFont = false;
  bool FUseDefaultCharset = false;
  std::vector<std::int32_t> FTempArray;
  std::vector<String> FWrapped;
  // The kept layout the engine's layout goes back to; nullptr after any other SetText.
  TfrxKeptLayout* FKeeping = nullptr;
#ifdef _WIN32
  TFont FTargetFont;  // the canvas font while it measures, unrotated
  std::vector<std::int32_t> FTargetAdvances;
  std::vector<std::int32_t> FLineGaps;
#endif
};

// Holds the engine's critical section for a scope.
class TfrxDrawTextLock {
 public:
  explicit TfrxDrawTextLock(TfrxDrawText& engine) : FEngine(engine) { FEngine.Lock(); }
  ~TfrxDrawTextLock() { FEngine.Unlock(); }
  TfrxDrawTextLock(const TfrxDrawTextLock&) = delete;
  TfrxDrawTextLock& operator=(const TfrxDrawTextLock&) = delete;

 private:
  TfrxDrawText& FEngine;
};

// The shared instance, for memos of no report and the PDF export; made by the report engine's
// start-up (StartReportEngine) and freed by its shut-down. nullptr outside them.
TfrxDrawText* frxDrawText();
void CreateSharedDrawText();
void FreeSharedDrawText();
