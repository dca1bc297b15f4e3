// Display formats and highlights of memos: copying and the stored properties.
#include "report/frxMemoFormats.h"

#include "base/colors.h"

// ---- TfrxFormat

void TfrxFormat::Assign(const TPersistent* source) {
  // A source that is not a TfrxFormat goes to the inherited Assign. From another format, all four
  // stored fields are copied: both separators, the format string and the kind.
  auto from = dynamic_cast<const TfrxFormat*>(source);
  if (from == nullptr) return inherited::Assign(source);
  FDecimalSeparator = from->FDecimalSeparator;
  FThousandSeparator = from->FThousandSeparator;
  FFormatStr = from->FFormatStr;
  FKind = from->FKind;
}

// Only Kind has a default (fkText), so a text format writes no Kind attribute. The separators and
// FormatStr have no default given here.
void TfrxFormat::Published(TPublished<TfrxFormat>& p) {
  using F = TfrxFormat;
  p.Property(u"DecimalSeparator", &F::DecimalSeparator, &F::SetDecimalSeparator);
  p.Property(u"FormatStr", &F::FormatStr, &F::SetFormatStr);
  p.Property(u"Kind", &F::Kind, &F::SetKind).Default(fkText);
  p.Property(u"ThousandSeparator", &F::ThousandSeparator, &F::SetThousandSeparator);
}

// ---- TfrxHighlight

TfrxHighlight::TfrxHighlight(TCollection* collection)
    : TCollectionItem(collection),
      FFont(std::make_unique<TFont>()),
      FFill(std::make_unique<TfrxBrushFill>()),
      FFrame(std::make_unique<TfrxFrame>()) {
  // A new highlight starts with an Arial 10 red font at 96 pixels per inch and charset 1. Its fill
  // starts as a brush and its frame starts blank.
  FFont->SetName(u"Arial");
  FFont->SetSize(10);
  FFont->SetColor(clRed);
  FFont->SetPixelsPerInch(96);
  FFont->SetCharset(1);  // the system default
}

TfrxHighlight::~TfrxHighlight() = default;

// Active is not copied, so a copy keeps its own Active flag.
void TfrxHighlight::Assign(const TPersistent* source) {
  auto from = dynamic_cast<const TfrxHighlight*>(source);
  if (from == nullptr) return inherited::Assign(source);
  ApplyFont = from->ApplyFont;
  ApplyFill = from->ApplyFill;
  ApplyFrame = from->ApplyFrame;
  FFont->Assign(from->FFont.get());
  // This goes through SetFill rather than FFill->Assign, so the fill takes the source's kind
  // (brush or another) before its settings are copied.
  SetFill(from->FFill.get());
  FFrame->Assign(from->FFrame.get());
  FCondition = from->FCondition;
  Visible = from->Visible;
}

// A fill that is not a brush has no single back colour, so clNone is returned.
TColor TfrxHighlight::Color() const {
  auto brush = dynamic_cast<const TfrxBrushFill*>(FFill.get());
  return brush != nullptr ? brush->BackColor() : clNone;
}

void TfrxHighlight::SetColor(TColor value) {
  if (auto brush = dynamic_cast<TfrxBrushFill*>(FFill.get())) brush->SetBackColor(value);
}

void TfrxHighlight::Published(TPublished<TfrxHighlight>& p) {
  using H = TfrxHighlight;
  p.Property(u"Active", &H::Active).Default(false);
  p.Property(u"ApplyFont", &H::ApplyFont).Default(true);
  p.Property(u"ApplyFill", &H::ApplyFill).Default(true);
  p.Property(u"ApplyFrame", &H::ApplyFrame).Default(false);
  p.Property(u"Condition", &H::Condition, &H::SetCondition);
  p.Property(u"Font", &H::Font, &H::SetFont);
  // The kind first: reading the fill's settings needs a fill of that kind.
  p.Property(u"FillType", &H::FillType, &H::SetFillType).Default(ftBrush);
  p.Property(u"Fill", &H::Fill, &H::SetFill);
  p.Property(u"Frame", &H::Frame, &H::SetFrame);
  p.Property(u"Visible", &H::Visible).Default(true);
  // Color is not stored because it only reads and writes the brush fill's back colour, and the
  // fill is already stored.
  p.Property(u"Color", &H::Color, &H::SetColor).Type(ColorTypeInfo()).Stored(false);
}
