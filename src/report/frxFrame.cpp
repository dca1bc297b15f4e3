// Frames: the lines that follow the frame's settings, copies and difference texts.
#include "report/frxFrame.h"

#include "base/colors.h"
#include "report/frxDiffText.h"

// ---- TfrxFrameLine

void TfrxFrameLine::Assign(const TPersistent* source) {
  if (auto line = dynamic_cast<const TfrxFrameLine*>(source)) {
    FColor = line->FColor;
    FStyle = line->FStyle;
    FWidth = line->FWidth;
  }
}

void TfrxFrameLine::Published(TPublished<TfrxFrameLine>& p) {
  p.Property(u"Color", &TfrxFrameLine::Color, &TfrxFrameLine::SetColor)
      .Type(ColorTypeInfo())
      .Stored([](const TfrxFrameLine& l) { return l.FColor != l.FFrame->Color(); });
  p.Property(u"Style", &TfrxFrameLine::Style, &TfrxFrameLine::SetStyle)
      .Stored([](const TfrxFrameLine& l) { return l.FStyle != l.FFrame->Style(); });
  p.Property(u"Width", &TfrxFrameLine::Width, &TfrxFrameLine::SetWidth)
      .Stored([](const TfrxFrameLine& l) { return l.FWidth != l.FFrame->Width(); });
}

String TfrxFrameLine::Diff(const TfrxFrameLine& line, const char16_t* name, bool colorChanged,
                           bool styleChanged, bool widthChanged) const {
  String result;
  const TfrxFrame& own = *FFrame;
  if (colorChanged ? FColor != own.Color() : FColor != line.FColor)
    result += DiffAttribute(String(name) + u".Color", ColorText(FColor));
  if (styleChanged ? FStyle != own.Style() : FStyle != line.FStyle)
    result += DiffAttribute(String(name) + u".Style", IntToStr(FStyle));
  if (widthChanged ? DiffersBy(FWidth, own.Width()) : DiffersBy(FWidth, line.FWidth))
    result += DiffAttribute(String(name) + u".Width", FloatToStr(FWidth));
  return result;
}

// ---- TfrxFrame

TfrxFrame::TfrxFrame()
    : FLeftLine(std::make_unique<TfrxFrameLine>(this)),
      FTopLine(std::make_unique<TfrxFrameLine>(this)),
      FRightLine(std::make_unique<TfrxFrameLine>(this)),
      FBottomLine(std::make_unique<TfrxFrameLine>(this)) {}

TfrxFrame::~TfrxFrame() = default;

void TfrxFrame::Assign(const TPersistent* source) {
  auto frame = dynamic_cast<const TfrxFrame*>(source);
  if (frame == nullptr) return;
  FColor = frame->FColor;
  FDropShadow = frame->FDropShadow;
  FShadowColor = frame->FShadowColor;
  FShadowWidth = frame->FShadowWidth;
  FStyle = frame->FStyle;
  FTyp = frame->FTyp;
  FWidth = frame->FWidth;
  FLeftLine->Assign(frame->FLeftLine.get());
  FTopLine->Assign(frame->FTopLine.get());
  FRightLine->Assign(frame->FRightLine.get());
  FBottomLine->Assign(frame->FBottomLine.get());
}

void TfrxFrame::SetColor(TColor value) {
  FColor = value;
  for (TfrxFrameLine* line : {FLeftLine.get(), FTopLine.get(), FRightLine.get(), FBottomLine.get()})
    line->FColor = value;
}

void TfrxFrame::SetStyle(TfrxFrameStyle value) {
  FStyle = value;
  for (TfrxFrameLine* line : {FLeftLine.get(), FTopLine.get(), FRightLine.get(), FBottomLine.get()})
    line->FStyle = value;
}

void TfrxFrame::SetWidth(Extended value) {
  FWidth = value;
  for (TfrxFrameLine* line : {FLeftLine.get(), FTopLine.get(), FRightLine.get(), FBottomLine.get()})
    line->FWidth = value;
}

String TfrxFrame::Diff(const TfrxFrame* frame) const {
  String result;
  const bool colorChanged = FColor != frame->FColor;
  const bool styleChanged = FStyle != frame->FStyle;
  const bool widthChanged = DiffersBy(FWidth, frame->FWidth);
  if (colorChanged) result += DiffAttribute(u"Frame.Color", ColorText(FColor));
  if (FDropShadow != frame->FDropShadow)
    result += DiffAttribute(u"Frame.DropShadow", FDropShadow ? u"1" : u"0");
  if (FShadowColor != frame->FShadowColor)
    result += DiffAttribute(u"Frame.ShadowColor", ColorText(FShadowColor));
  if (DiffersBy(FShadowWidth, frame->FShadowWidth))
    result += DiffAttribute(u"Frame.ShadowWidth", FloatToStr(FShadowWidth));
  if (styleChanged) result += DiffAttribute(u"Frame.Style", IntToStr(FStyle));
  if (FTyp != frame->FTyp) result += DiffAttribute(u"Frame.Typ", IntToStr(FTyp.Mask()));
  if (widthChanged) result += DiffAttribute(u"Frame.Width", FloatToStr(FWidth));
  result += FLeftLine->Diff(*frame->FLeftLine, u"Frame.LeftLine", colorChanged, styleChanged,
                            widthChanged);
  result += FTopLine->Diff(*frame->FTopLine, u"Frame.TopLine", colorChanged, styleChanged,
                           widthChanged);
  result += FRightLine->Diff(*frame->FRightLine, u"Frame.RightLine", colorChanged, styleChanged,
                             widthChanged);
  result += FBottomLine->Diff(*frame->FBottomLine, u"Frame.BottomLine", colorChanged,
                              styleChanged, widthChanged);
  return result;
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
  p.Property(u"LeftLine", &TfrxFrame::LeftLine, &TfrxFrame::SetLeftLine);
  p.Property(u"TopLine", &TfrxFrame::TopLine, &TfrxFrame::SetTopLine);
  p.Property(u"RightLine", &TfrxFrame::RightLine, &TfrxFrame::SetRightLine);
  p.Property(u"BottomLine", &TfrxFrame::BottomLine, &TfrxFrame::SetBottomLine);
}
