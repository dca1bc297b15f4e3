// The layout side of the text engine: fonts at 600 dpi, wrapping, measuring and splitting.
#include "report/frxDrawText.h"

#include <algorithm>
#include <cmath>

#include "base/colors.h"
#include "base/textmeasure.h"
#include "report/frxTextWrap.h"

namespace {

// One critical section, made on first use, that every instance's Lock and Unlock enter and leave,
// so two engines still exclude each other.
TCriticalSection& EngineSection() {
  static TCriticalSection section;
  return section;
}

// The shared engine handed out by frxDrawText(); it exists only between CreateSharedDrawText and
// FreeSharedDrawText.
std::unique_ptr<TfrxDrawText> gShared;

std::int32_t R(Extended x) { return static_cast<std::int32_t>(Round(x)); }

// Colour as six upper-case hexadecimal digits in red-green-blue order.
String RGBHex(TColor color) {
  // ColorToRGB's low byte holds red; the red and blue bytes are swapped so that the hex reads red
  // first, e.g. 0x0000FF becomes "FF0000".
  std::uint32_t bgr = ColorToRGB(color) & 0xFFFFFF;
  std::uint32_t rgb = ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
  return IntToHex(static_cast<std::int32_t>(rgb), 6);
}

}  // namespace

TfrxDrawText* frxDrawText() { return gShared.get(); }
void CreateSharedDrawText() {
  // A second call keeps the engine that already exists.
  if (!gShared) gShared = std::make_unique<TfrxDrawText>();
}
void FreeSharedDrawText() { gShared.reset(); }

TfrxDrawText::TfrxDrawText() {
  FFont.SetName(u"Arial");
  // A negative height sizes the character, not the cell, in 600 dpi pixels: the default 10 pt
  // gives -R(10 * 600 / 72) = -83.
  FFont.SetHeight(-R(FFontSize * Extended(FDefPPI) / 72));
}

TfrxDrawText::~TfrxDrawText() = default;

void TfrxDrawText::Lock() { EngineSection().Enter(); }
void TfrxDrawText::Unlock() { EngineSection().Leave(); }

void TfrxDrawText::SetFont(const TFont& font) {
  FFontSize = font.Size();
  FFontName = font.Name();
  FFont.SetName(font.Name());
  // The point size is turned into 600 dpi pixels like in the constructor; the face may still be
  // swapped for a linked one by SetText.
  FFont.SetHeight(-R(FFontSize * Extended(FDefPPI) / 72));
  FFont.SetStyle(font.Style());
  FFont.SetCharset(font.Charset());
  FFont.SetColor(FMonoFont ? clBlack : font.Color());
}

void TfrxDrawText::SetOptions(bool wordWrap, bool htmlTags, bool rtlReading, bool wordBreak,
                              bool clipped, bool wysiwyg, int rotation) {
  FWordWrap = wordWrap;
  FHTMLTags.SetAllowTags(htmlTags);
  FRTLReading = rtlReading;
  FWordBreak = wordBreak;
  FWysiwyg = wysiwyg;
  // These are ExtTextOutW options for the win side: 128 is ETO_RTLREADING and 4 is ETO_CLIPPED.
  FOptions = (rtlReading ? 128 : 0) + (clipped ? 4 : 0);
  // The sign survives, so -90 stays -90; SetText and DrawText bring it into 0..359 themselves.
  FRotation = rotation % 360;
}

void TfrxDrawText::SetDimensions(Extended scaleX, Extended scaleY, Extended printScale,
                                 const TRect& originalRect, const TRect& scaledRect) {
  FScaleX = scaleX;
  FScaleY = scaleY;
  FPrintScale = printScale;
  FOriginalRect = originalRect;
  FScaledRect = scaledRect;
  FClipRect = scaledRect;
}

void TfrxDrawText::SetGaps(Extended paragraphGap, Extended charSpacing, Extended lineSpacing) {
  FParagraphGap = paragraphGap;
  FCharSpacing = charSpacing;
  FLineSpacing = lineSpacing;
}

void TfrxDrawText::SetText(const TStrings& text, bool firstParaBreak) {
  // A plain SetText detaches the engine from any kept layout, so a later ReturnLayout for it does
  // nothing.
  FKeeping = nullptr;
  FPlainText.clear();
  FText.clear();
  if (text.Count() == 0) return;
  // Text the memo's font lacks characters of is laid out and drawn whole in the first face linked
  // to the font that has them, as the PDF export writes it.
  FFont.SetName(FFontName);
  // The face is reset to the memo's own first; the first line whose text needs another face
  // decides the face for the whole text.
  for (int i = 0; i < text.Count(); ++i) {
    const String face = TextFace(FFont, text.Strings(i));
    if (face != FFontName) {
      FFont.SetName(face);
      break;
    }
  }
  const TFontStyles style = FFont.Style();
  FHTMLTags.SetDefaults(FFont.Color(), FFontSize, style);
  const int rotation = ((FRotation % 360) + 360) % 360;
  // At 90..179 and 270..359 degrees the lines run along the rectangle's height, so that becomes
  // the wrap width; e.g. -90 normalises to 270.
  const bool upright = (rotation >= 90 && rotation < 180) || rotation >= 270;
  const Extended width = upright ? FOriginalRect.Bottom - FOriginalRect.Top
                                 : FOriginalRect.Right - FOriginalRect.Left;
  for (int i = 0; i < text.Count(); ++i) {
    String s = text.Strings(i);
    // An empty paragraph still needs one line and one tag line, so it becomes a single space.
    if (s.empty()) s = u" ";
    FPlainText += s;
    FPlainText += u"\r\n";
    // Every paragraph's first line is narrower by the paragraph gap, except the first one when it
    // continues a paragraph.
    const Extended first = i == 0 && firstParaBreak ? width : width - FParagraphGap;
    // Screen pixels to 600 dpi: LayoutScale is 6.25, so a 200 px wide rectangle wraps at 1250.
    WrapTextLine(std::move(s), R(width * LayoutScale), R(FCharSpacing * LayoutScale),
                 R(first * LayoutScale));
  }
  // WrapTextLine may set the style from a line's first tag; the memo style is put back.
  FFont.SetStyle(style);
}

void TfrxDrawText::WrapTextLine(String s, std::int32_t maxWidth, std::int32_t spacing,
                                std::int32_t firstWidth) {
  FHTMLTags.NewLine();
  FHTMLTags.ExpandHTMLTags(s);
  FHTMLTags.SkipLineBreak();
  const int tagLine = FHTMLTags.Count() - 1;
  FWrapped.clear();
  // A line of at most one character, or with wrapping off, is taken whole.
  if (s.size() <= 1 || !FWordWrap) {
    const TfrxHTMLTags& records = FHTMLTags.Last();
    if (!records.empty() && !records.front().Default) FFont.SetStyle(records.front().Style);
    FWrapped.push_back(std::move(s));
  } else {
    std::int32_t total =
        FHTMLTags.MeasureLine(FTempArray, s, FFont, spacing, tagLine, true, false);
    // A line narrower than the first-line width needs no wrapping; otherwise WrapLine gets the
    // first-line width and then the full width.
    if (total < firstWidth)
      FWrapped.push_back(std::move(s));
    else
      WrapLine(s, FTempArray, {firstWidth, maxWidth}, FWordBreak, FHTMLTags, FWrapped);
  }
  const size_t first = FText.size();
  for (String& line : FWrapped) FText.push_back({std::move(line), 0});
  // A paragraph's first and last wrapped lines are marked; a one-line paragraph gets both marks.
  if (FText.size() > first) {
    FText[first].Flags |= frxFirstLine;
    FText.back().Flags |= frxLastLine;
  }
}

void TfrxDrawText::SetParaBreaks(bool firstParaBreak, bool lastParaBreak) {
  if (FText.empty()) return;
  // Clearing the marks removes the indent from a continued first line and lets a block-aligned
  // last line be justified.
  if (firstParaBreak) FText.front().Flags &= ~frxFirstLine;
  if (lastParaBreak) FText.back().Flags &= ~frxLastLine;
}

TfrxKeptLayout::TInputs TfrxDrawText::LayoutInputs(bool firstParaBreak, bool lastParaBreak) const {
  return {FFontSize,     FFont.Style(),  FFont.Charset(),  FFont.Color(),    FWordWrap,
          FHTMLTags.AllowTags(), FWordBreak, firstParaBreak, lastParaBreak, FRotation,
          FOriginalRect, FParagraphGap, FCharSpacing};
}

void TfrxDrawText::SwapLayout(TfrxKeptLayout& kept) {
  FText.swap(kept.FLines);
  FHTMLTags.SwapLines(kept.FTags);
  FPlainText.swap(kept.FPlainText);
}

void TfrxDrawText::SetKeptText(TfrxKeptLayout& kept, const TfrxWideStrings& text,
                               bool firstParaBreak, bool lastParaBreak) {
  const TfrxKeptLayout::TInputs inputs = LayoutInputs(firstParaBreak, lastParaBreak);
  // Reuse needs a valid layout, equal inputs, the same memo face and line-for-line equal text.
  bool same = kept.FValid && kept.FInputs == inputs && kept.FFontName == FFontName &&
              kept.FSource.size() == static_cast<size_t>(text.Count());
  for (int i = 0; same && i < text.Count(); ++i)
    same = kept.FSource[static_cast<size_t>(i)] == text.Line(i);
  // Invalid while the engine holds the layout: a draw that throws leaves it there.
  kept.FValid = false;
  if (same) {
    // The defaults and the face are set as SetText would have set them, because the face search is
    // skipped.
    FHTMLTags.SetDefaults(FFont.Color(), FFontSize, FFont.Style());
    FFont.SetName(kept.FFace);
    // The engine takes the kept lines; kept holds the engine's previous ones until ReturnLayout
    // swaps them back.
    SwapLayout(kept);
    FKeeping = &kept;
    return;
  }
  SetText(text, firstParaBreak);
  SetParaBreaks(firstParaBreak, lastParaBreak);
  // A text with any non-default tag is not kept: FKeeping stays nullptr, so ReturnLayout ignores
  // it and FValid stays false.
  for (int i = 0; i < FHTMLTags.Count(); ++i)
    for (const TfrxHTMLTag& tag : FHTMLTags[i])
      if (!tag.Default) return;
  kept.FInputs = inputs;
  kept.FFontName = FFontName;
  kept.FFace = FFont.Name();
  kept.FSource.resize(static_cast<size_t>(text.Count()));
  for (int i = 0; i < text.Count(); ++i) kept.FSource[static_cast<size_t>(i)] = text.Line(i);
  FKeeping = &kept;
}

// Only the kept layout that SetKeptText last attached is returned.
void TfrxDrawText::ReturnLayout(TfrxKeptLayout& kept) {
  if (FKeeping != &kept) return;
  FKeeping = nullptr;
  SwapLayout(kept);
  kept.FValid = true;
  // What the engine got back is some older layout: it holds none now.
  FText.clear();
  FPlainText.clear();
  FHTMLTags.Clear();
}

// The 600 dpi character height in screen pixels: -(-83) / 6.25 = 13.28.
Extended TfrxDrawText::TextHeight() const { return -FFont.Height() / LayoutScale; }

Extended TfrxDrawText::LineHeight() const { return TextHeight() + FLineSpacing; }

Extended TfrxDrawText::LinePitch() const { return std::max<Extended>(LineHeight(), 1); }

Extended TfrxDrawText::CalcHeight() const {
  if (FText.empty()) return 0;
  Extended height = static_cast<Extended>(FText.size()) * LineHeight();
  // A negative spacing is counted on the gaps only: 3 lines of 13.28 with spacing -2 give 33.84 +
  // 2 = 35.84.
  if (FLineSpacing < 0) height -= FLineSpacing;
  return height;
}

Extended TfrxDrawText::CalcWidth() {
  std::int32_t widest = 0;
  for (size_t i = 0; i < FText.size(); ++i) {
    const TfrxWrappedLine& line = FText[i];
    std::int32_t width =
        FHTMLTags.MeasureLine(FTempArray, line.Text, FFont, 0, static_cast<int>(i), false, true);
    // The lines are measured without spacing, so the spacing of each character is added here, plus
    // the gap on paragraph first lines.
    width += R(static_cast<Extended>(line.Text.size()) * FCharSpacing * LayoutScale);
    if (line.Flags & frxFirstLine) width += R(FParagraphGap * LayoutScale);
    widest = std::max(widest, width);
  }
  return widest / LayoutScale;
}

Extended TfrxDrawText::UnusedSpace() const {
  // The bottom edge counts as inside: top 0 and bottom 99 give 100, which holds 7 lines at a pitch
  // of 13.28 with 7.04 left over.
  const Extended height = FOriginalRect.Bottom - FOriginalRect.Top + 1;
  const Extended pitch = LinePitch();
  const Extended fitting = std::trunc(height / pitch);
  if (fitting <= 0) return 0;
  const Extended rest = height - pitch * fitting;
  // An exact fit returns ExactFit so that callers can tell it from 0, which means not one line
  // fits.
  return rest == 0 ? ExactFit : rest;
}

int TfrxDrawText::FittingLines() const {
  const Extended height = FOriginalRect.Bottom - FOriginalRect.Top + 1;
  const Extended fitting = std::trunc(height / LinePitch());
  if (fitting <= 0) return 0;
  return fitting >= static_cast<Extended>(FText.size()) ? static_cast<int>(FText.size())
                                                        : static_cast<int>(fitting);
}

String TfrxDrawText::GetOutBoundsText(bool& paraBreak) {
  paraBreak = false;
  if (FText.empty()) return {};
  const int fitting = FittingLines();
  // Nothing is cut when every line fits or the first line past the fit has no tag records.
  if (fitting >= FHTMLTags.Count() || FHTMLTags[fitting].empty()) return {};
  // The cut falls inside a paragraph when the last line kept does not end its paragraph.
  paraBreak = fitting > 0 && !(FText[static_cast<size_t>(fitting - 1)].Flags & frxLastLine);
  const bool hyphenated = fitting > 0 && FWordBreak &&
                          !FText[static_cast<size_t>(fitting - 1)].Text.empty() &&
                          FText[static_cast<size_t>(fitting - 1)].Text.back() == u'-';
  if (static_cast<size_t>(fitting) < FText.size()) FText.resize(static_cast<size_t>(fitting));
  const TfrxHTMLTag first = FHTMLTags[fitting].front();
  // The first tag's Position, less one and clamped to 0..size, is where the cut begins in the
  // plain text.
  size_t cut = std::min(static_cast<size_t>(std::max(first.Position - 1, 0)), FPlainText.size());
  // A line broken at a space: the space belongs to neither part.
  if (paraBreak && cut > 0 && FPlainText[cut - 1] == u' ') --cut;
  String result = FPlainText.substr(cut);
  if (paraBreak && !result.empty() && result.front() == u' ') result.erase(0, 1);
  FPlainText.resize(cut);
  if (hyphenated) FPlainText += u"-";
  if (FHTMLTags.AllowTags()) {
    // Each tag is put in front of the last, so the result reads <font
    // color="#RRGGBB"><sup><sub><u><i><b>text, with the font tag outermost.
    if (first.Style.Contains(fsBold)) result = u"<b>" + result;
    if (first.Style.Contains(fsItalic)) result = u"<i>" + result;
    if (first.Style.Contains(fsUnderline)) result = u"<u>" + result;
    if (first.SubType == ssSubscript) result = u"<sub>" + result;
    if (first.SubType == ssSuperscript) result = u"<sup>" + result;
    result = u"<font color=\"#" + RGBHex(first.Color) + u"\">" + result;
  }
  return result;
}

String TfrxDrawText::WrappedText() const {
  String result;
  for (const TfrxWrappedLine& line : FText) {
    result += line.Text;
    // Every line ends with a line break, the last one too.
    result += u"\r\n";
  }
  return result;
}

String TfrxDrawText::DeleteTags(const String& text) {
  String result = text;
  // Expanding the text strips its tags, but it also leaves one more tag line in FHTMLTags.
  FHTMLTags.NewLine();
  FHTMLTags.ExpandHTMLTags(result);
  return result;
}
