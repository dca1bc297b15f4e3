// Frames: the lines that follow the frame's settings, copies and difference texts.
#include "report/frxFrame.h"

#include "base/colors.h"
#include "report/frxDiffText.h"

// ---- TfrxFrameLine

void TfrxFrameLine::Assign(const TPersistent* source) {
  // Only the three settings are copied; the line stays tied to its own frame.
  if (auto line = dynamic_cast<const TfrxFrameLine*>(source)) {
    FColor = line->FColor;
    FStyle = line->FStyle;
    FWidth = line->FWidth;
  }
}

void TfrxFrameLine::Published(TPublished<TfrxFrameLine>& p) {
  // A line's value is stored only when it differs from its frame's, since setting the frame's
  // Color, Style or Width writes that value into all four lines.
  p.Property(u"Color", &TfrxFrameLine::Color, &TfrxFrameLine::SetColor)
      .Type(ColorTypeInfo())
      .Stored([](const TfrxFrameLine& l) { return l.FColor != l.FFrame->Color(); });
  p.Property(u"Style", &TfrxFrameLine::Style, &TfrxFrameLine::SetStyle)
      .Stored([](const TfrxFrameLine& l) { return l.FStyle != l.FFrame->Style(); });
  p.Property(u"Width", &TfrxFrameLine::Width, &TfrxFrameLine::SetWidth)
      .Stored([](const TfrxFrameLine& l) { return l.FWidth != l.FFrame->Width(); });
}

void TfrxFrameLine::WriteDiff(String& out, const TfrxFrameLine& line, const char16_t* name,
                              bool colorChanged, bool styleChanged, bool widthChanged) const {
  // When the frame's own value changed, Frame.Color, Style or Width is written and resets every
  // line, so a line then writes its value if it differs from its frame's; otherwise it is compared
  // with the template's line. Example: frame black to red, left line blue in both; colorChanged
  // holds and blue differs from red, so LeftLine.Color is written and the line stays blue after
  // Frame.Color is applied.
  const TfrxFrame& own = *FFrame;
  if (colorChanged ? FColor != own.Color() : FColor != line.FColor)
    AppendDiff(out, String(name) + u".Color", ColorText(FColor));
  if (styleChanged ? FStyle != own.Style() : FStyle != line.FStyle)
    AppendDiff(out, String(name) + u".Style", IntToStr(FStyle));
  if (widthChanged ? DiffersBy(FWidth, own.Width()) : DiffersBy(FWidth, line.FWidth))
    AppendDiff(out, String(name) + u".Width", FloatToStr(FWidth));
}

// ---- TfrxFrame

TfrxFrame::TfrxFrame() = default;

TfrxFrame::~TfrxFrame() = default;

void TfrxFrame::Assign(const TPersistent* source) {
  // A source that is not a frame changes nothing.
  auto frame = dynamic_cast<const TfrxFrame*>(source);
  if (frame == nullptr) return;
  // Fields are copied directly rather than through the setters, and the lines are copied after, so
  // each line ends with the source line's own values.
  FColor = frame->FColor;
  FDropShadow = frame->FDropShadow;
  FShadowColor = frame->FShadowColor;
  FShadowWidth = frame->FShadowWidth;
  FStyle = frame->FStyle;
  FTyp = frame->FTyp;
  FWidth = frame->FWidth;
  FLeftLine.Assign(&frame->FLeftLine);
  FTopLine.Assign(&frame->FTopLine);
  FRightLine.Assign(&frame->FRightLine);
  FBottomLine.Assign(&frame->FBottomLine);
}

void TfrxFrame::SetColor(TColor value) {
  // Every line takes the new colour, losing any colour set on a single line; SetStyle and SetWidth
  // do the same for their settings.
  FColor = value;
  for (TfrxFrameLine* line : {&FLeftLine, &FTopLine, &FRightLine, &FBottomLine})
    line->FColor = value;
}

void TfrxFrame::SetStyle(TfrxFrameStyle value) {
  FStyle = value;
  for (TfrxFrameLine* line : {&FLeftLine, &FTopLine, &FRightLine, &FBottomLine})
    line->FStyle = value;
}

void TfrxFrame::SetWidth(Extended value) {
  FWidth = value;
  for (TfrxFrameLine* line : {&FLeftLine, &FTopLine, &FRightLine, &FBottomLine})
    line->FWidth = value;
}

bool TfrxFrame::SameAs(const TfrxFrame& frame) const {
  // Inlined: asked four times for every printed object, and a call each cost more than the test.
  const auto sameLine = [](const TfrxFrameLine& a, const TfrxFrameLine& b) __attribute__((always_inline)) {
    // Widths are compared with SameExtended, colours and styles exactly.
    return a.FColor == b.FColor && a.FStyle == b.FStyle && SameExtended(a.FWidth, b.FWidth);
  };
  return FColor == frame.FColor && FDropShadow == frame.FDropShadow &&
         FShadowColor == frame.FShadowColor && SameExtended(FShadowWidth, frame.FShadowWidth) &&
         FStyle == frame.FStyle && FTyp == frame.FTyp && SameExtended(FWidth, frame.FWidth) &&
         sameLine(FLeftLine, frame.FLeftLine) && sameLine(FTopLine, frame.FTopLine) &&
         sameLine(FRightLine, frame.FRightLine) && sameLine(FBottomLine, frame.FBottomLine);
}

void TfrxFrame::WriteDiff(String& out, const TfrxFrame* frame) const {
  // Nearly every printed object keeps its template's frame: nothing to write then.
  if (SameAs(*frame)) return;
  // `frame` must not be null, as SameAs dereferences it; the three flags are taken before any line
  // is written, since each line's comparison depends on them.
  const bool colorChanged = FColor != frame->FColor;
  const bool styleChanged = FStyle != frame->FStyle;
  const bool widthChanged = DiffersBy(FWidth, frame->FWidth);
  if (colorChanged) AppendDiff(out, u"Frame.Color", ColorText(FColor));
  if (FDropShadow != frame->FDropShadow)
    AppendDiff(out, u"Frame.DropShadow", FDropShadow ? u"1" : u"0");
  if (FShadowColor != frame->FShadowColor)
    AppendDiff(out, u"Frame.ShadowColor", ColorText(FShadowColor));
  if (DiffersBy(FShadowWidth, frame->FShadowWidth))
    AppendDiff(out, u"Frame.ShadowWidth", FloatToStr(FShadowWidth));
  if (styleChanged) AppendDiff(out, u"Frame.Style", IntToStr(FStyle));
  // The frame's sides are written as their set's mask number.
  if (FTyp != frame->FTyp) AppendDiff(out, u"Frame.Typ", IntToStr(FTyp.Mask()));
  if (widthChanged) AppendDiff(out, u"Frame.Width", FloatToStr(FWidth));
  // The lines come after the frame's own attributes, so that when these are applied in order a
  // line's value overrides what Frame.Color, Frame.Style or Frame.Width set.
  FLeftLine.WriteDiff(out, frame->FLeftLine, u"Frame.LeftLine", colorChanged, styleChanged,
                       widthChanged);
  FTopLine.WriteDiff(out, frame->FTopLine, u"Frame.TopLine", colorChanged, styleChanged,
                      widthChanged);
  FRightLine.WriteDiff(out, frame->FRightLine, u"Frame.RightLine", colorChanged, styleChanged,
                        widthChanged);
  FBottomLine.WriteDiff(out, frame->FBottomLine, u"Frame.BottomLine", colorChanged,
                         styleChanged, widthChanged);
}

void TfrxFrame::Published(TPublished<TfrxFrame>& p) {
  p.Property(u"Color", &TfrxFrame::Color, &TfrxFrame::SetColor).Type(ColorTypeInfo()).Default(clBlack);
  p.Property(u"DropShadow", &TfrxFrame::DropShadow, &TfrxFrame::SetDropShadow).Default(false);
  p.Property(u"ShadowColor", &TfrxFrame::ShadowColor, &TfrxFrame::SetShadowColor)
      .Type(ColorTypeInfo())
      .Default(clBlack);
  p.Property(u"ShadowWidth", &TfrxFrame::ShadowWidth, &TfrxFrame::SetShadowWidth)
      .Stored([](const TfrxFrame& f) { return f.FShadowWidth != 4; });
  p.Property(u"Style", &TfrxFrame::Style, &TfrxFrame::SetStyle).Default(fsSolid);
  p.Property(u"Typ", &TfrxFrame::Typ, &TfrxFrame::SetTyp)
      .Stored([](const TfrxFrame& f) { return !f.FTyp.Empty(); });
  p.Property(u"Width", &TfrxFrame::Width, &TfrxFrame::SetWidth)
      .Stored([](const TfrxFrame& f) { return f.FWidth != 1; });
  // Each line stores only what differs from this frame, by the Stored tests of
  // TfrxFrameLine::Published.
  p.Property(u"LeftLine", &TfrxFrame::LeftLine, &TfrxFrame::SetLeftLine);
  p.Property(u"TopLine", &TfrxFrame::TopLine, &TfrxFrame::SetTopLine);
  p.Property(u"RightLine", &TfrxFrame::RightLine, &TfrxFrame::SetRightLine);
  p.Property(u"BottomLine", &TfrxFrame::BottomLine, &TfrxFrame::SetBottomLine);
}
