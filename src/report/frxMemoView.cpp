// Memo views: the text rectangle, measuring and growing with the text engine, splitting across
// pages, and the difference text that carries a split's paragraph flags to the next part.
#include "report/frxMemoView.h"

#include "base/colors.h"
#include "base/strutils.h"
#include "report/frxDataSet.h"
#include "report/frxDiffText.h"
#include "report/frxRes.h"
#include "report/frxStyles.h"
#include "report/frxXML.h"

namespace {

// Rounds a scaled coordinate to whole device units. Every inset in SetupDrawArea and the clip
// rectangle goes through it.
std::int32_t R(Extended x) { return static_cast<std::int32_t>(Round(x)); }

// The area text is laid out in when the memo grows to its text.
constexpr TRect kUnbounded = Rect(0, 0, 10000, 10000);

// The "1"/"0" form that boolean attributes take in the difference text.
String BoolText(bool value) { return value ? u"1" : u"0"; }

// The properties both published memo classes have.
template <class T>
void PublishCommon(TPublished<T>& p) {
  // This is shared by TfrxMemoView and TfrxSysMemoView, so a property added here is published by
  // both classes.
  p.Property(u"AutoWidth", &T::AutoWidth, &T::SetAutoWidth).Default(false);
  p.Property(u"CharSpacing", &T::CharSpacing, &T::SetCharSpacing)
      .Stored([](const T& m) { return m.CharSpacing() != 0; });
  p.Property(u"Color", &T::Color, &T::SetColor).Type(ColorTypeInfo()).Stored(false);
  // One format or highlight is stored as these properties, more as nested collections.
  p.Property(u"DisplayFormat", &T::DisplayFormat, &T::SetDisplayFormat)
      .Stored([](const T& m) { return m.FormatCount() == 1; });
  p.Property(u"Font", &T::Font, &T::SetFont).Stored([](const T& m) { return !m.ParentFont(); });
  p.Property(u"Frame", &T::Frame, &T::SetFrame);
  p.Property(u"FillType", &T::FillType, &T::SetFillType).Default(ftBrush);
  p.Property(u"Fill", &T::Fill, &T::SetFill);
  p.Property(u"GapX", &T::GapX, &T::SetGapX).Stored([](const T& m) { return m.GapX() != 2; });
  p.Property(u"GapY", &T::GapY, &T::SetGapY).Stored([](const T& m) { return m.GapY() != 1; });
  p.Property(u"HAlign", &T::HAlign, &T::SetHAlign).Default(haLeft);
  p.Property(u"HideZeros", &T::HideZeros, &T::SetHideZeros).Default(false);
  // A single highlight is written as this property only when its condition is not blank. Two or
  // more highlights go through the nested "Highlights" collection instead, where
  // FormatCount/HighlightCount > 1.
  p.Property(u"Highlight", &T::Highlight, &T::SetHighlight).Stored([](const T& m) {
    return m.HighlightCount() == 1 && !Trim(m.Highlights()->Items(0)->Condition()).empty();
  });
  // Report XML holds the text as the "Text" attribute.
  p.Property(u"Memo", &T::Memo, &T::SetMemo).Stored(false);
  p.Property(u"ParentFont", &T::ParentFont, &T::SetParentFont).Default(true);
  p.Property(u"Rotation", &T::Rotation, &T::SetRotation).Default(0);
  p.Property(u"RTLReading", &T::RTLReading, &T::SetRTLReading).Default(false);
  p.Property(u"Style", &T::Style, &T::SetStyle);
  p.Property(u"SuppressRepeated", &T::SuppressRepeated, &T::SetSuppressRepeated).Default(false);
  p.Property(u"VAlign", &T::VAlign, &T::SetVAlign).Default(vaTop);
  p.Property(u"WordWrap", &T::WordWrap, &T::SetWordWrap).Default(true);
}

}  // namespace

// csDefaultDiff is excluded because this class writes its own difference text (WriteDiff below).
// csHandlesNestedProperties lets the Formats and Highlights collections be read and written as
// nested items.
TfrxCustomMemoView::TfrxCustomMemoView(TComponent* owner)
    : TfrxStretcheable(owner), FMemo(std::make_unique<TfrxWideStrings>()) {
  SetParentFont(true);
  FComponentStyle.Exclude(csDefaultDiff);
  FComponentStyle.Include(csHandlesNestedProperties);
}

// Clearing FlowTo removes this memo's free notification from the target before the memo goes away.
TfrxCustomMemoView::~TfrxCustomMemoView() { SetFlowTo(nullptr); }

void TfrxCustomMemoView::SetStyle(const String& value) {
  SetRareText(rtStyle, value);
  if (TfrxReport* report = Report()) frxApplyStyle(this, report->Styles().Find(value));
}

String TfrxCustomMemoView::GetDescription() const { return ReportResources().Get(u"obText"); }

String TfrxSysMemoView::GetDescription() const { return ReportResources().Get(u"obSysText"); }

// The target is told to notify this memo when it is freed. Notification then nulls FFlowTo, so
// GetData never writes into a freed memo.
void TfrxCustomMemoView::SetFlowTo(TfrxCustomMemoView* value) {
  if (value == FFlowTo) return;
  if (FFlowTo != nullptr) FFlowTo->RemoveFreeNotification(this);
  FFlowTo = value;
  if (FFlowTo != nullptr) FFlowTo->FreeNotification(this);
}

void TfrxCustomMemoView::Notification(TComponent* component, TOperation operation) {
  inherited::Notification(component, operation);
  if (operation == opRemove && component == FFlowTo) FFlowTo = nullptr;
}

// Computes FTextRect as the view rectangle minus the drop shadow, half of each framed side's width
// and the gaps, all at the given scale. For example, at scale 1 with a left frame 3 wide and GapX
// 2, the left edge moves by R((3 - 1) / 2) = 1, then by 2 more. The right and bottom edges get + 1
// after the gap is subtracted.
void TfrxCustomMemoView::SetupDrawArea(TCanvas* canvas, Extended scaleX, Extended scaleY,
                                       Extended offsetX, Extended offsetY) {
  inherited::SetupDrawArea(canvas, scaleX, scaleY, offsetX, offsetY);
  const TfrxFrame& frame = *Frame();
  const Extended fw = frame.Width();
  const TfrxFrameTypes sides = frame.Typ();
  const Extended shadow = frame.DropShadow() ? frame.ShadowWidth() : 0;
  std::int32_t left = FX, top = FY;
  std::int32_t right = FX + R(scaleX * (Width() - shadow));
  std::int32_t bottom = FY + R(scaleY * (Height() - shadow));
  if (sides.Contains(ftLeft)) left += R((scaleX * fw - 1) / 2);
  if (sides.Contains(ftRight)) right -= R(scaleX * fw / 2);
  if (sides.Contains(ftTop)) top += R((scaleY * fw - 1) / 2);
  if (sides.Contains(ftBottom)) bottom -= R(scaleY * fw / 2);
  const std::int32_t gx = R(scaleX * FGapX), gy = R(scaleY * FGapY);
  FTextRect = Rect(left + gx, top + gy, right - gx + 1, bottom - gy + 1);
}

// This is the design-unit sum of SetupDrawArea's vertical insets, added to the engine's text
// height in CalcHeight. For example, GapY 1 with top and bottom frames 1 wide and no shadow gives
// 2 + 0 + 0.5 = 2.5.
Extended TfrxCustomMemoView::VerticalAllowance() const {
  const TfrxFrame& frame = *Frame();
  Extended result = 2 * FGapY;
  if (frame.Typ().Contains(ftTop)) result += (frame.Width() - 1) / 2;
  if (frame.Typ().Contains(ftBottom)) result += frame.Width() / 2;
  if (frame.DropShadow()) result += frame.ShadowWidth();
  return result;
}

// The horizontal counterpart of VerticalAllowance, added to the text width by CalcWidth and by
// AutoWidth in PrepareEngine.
Extended TfrxCustomMemoView::HorizontalAllowance() const {
  const TfrxFrame& frame = *Frame();
  Extended result = 2 * FGapX;
  if (frame.Typ().Contains(ftLeft)) result += (frame.Width() - 1) / 2;
  if (frame.Typ().Contains(ftRight)) result += frame.Width() / 2;
  if (frame.DropShadow()) result += frame.ShadowWidth();
  return result;
}

// One engine is shared by all memos, so every use first loads this memo's font, options and gaps.
// Callers hold TfrxDrawTextLock around the whole use. The function throws when no engine has been
// started.
TfrxDrawText& TfrxCustomMemoView::SetupEngine() {
  TfrxDrawText* engine = frxDrawText();
  if (engine == nullptr) throw EInvalidOperation(u"The report engine is not started");
  engine->SetUseDefaultCharset(FUseDefaultCharset);
  engine->SetMonoFont(DrawAsMask());
  engine->SetFont(*Font());
  engine->SetOptions(FWordWrap, FAllowHTMLTags, FRTLReading, FWordBreak, FClipped, FWysiwyg,
                     FRotation);
  engine->SetGaps(FParagraphGap, FCharSpacing, FLineSpacing);
  return *engine;
}

TfrxDrawText& TfrxCustomMemoView::PrepareEngine(TCanvas* canvas, Extended scaleX, Extended scaleY,
                                                Extended offsetX, Extended offsetY,
                                                TfrxKeptLayout* kept) {
  TfrxDrawText& engine = SetupEngine();
  // With AutoWidth, the text is measured on the unbounded area and the view is resized so that its
  // aligned edge stays put. For example, with left 10, width 100, new width 60 and haRight, left
  // becomes 10 + 100 - 60 = 50, so the right edge stays at 110.
  if (!IsDesigning() && FAutoWidth) {
    engine.SetDimensions(1, 1, 1, kUnbounded, kUnbounded);
    engine.SetText(*FMemo);
    const Extended oldWidth = Width();
    const Extended newWidth = engine.CalcWidth() + HorizontalAllowance();
    if (FHAlign == haRight)
      SetLeft(Left() + oldWidth - newWidth);
    else if (FHAlign == haCenter)
      SetLeft(Left() + (oldWidth - newWidth) / 2);
    SetWidth(newWidth);
    // The width changed, so the parent re-aligns its children before the text rectangle is
    // computed.
    if (Parent() != nullptr) Parent()->AlignChildren();
  }
  // The design rectangle first, so that the device state stays at the caller's scale.
  SetupDrawArea(canvas, 1, 1, 0, 0);
  // The design rectangle is copied before the scaled SetupDrawArea call overwrites FTextRect.
  const TRect design = FTextRect;
  SetupDrawArea(canvas, scaleX, scaleY, offsetX, offsetY);
  // Outside printing, the engine lays out at print scale 1.
  if (!IsPrinting()) FPrintScale = 1;
  engine.SetDimensions(scaleX, scaleY, FPrintScale, design, FTextRect);
  // Clipped text keeps to the view widened by its frame, as in the PDF: a face linked for
  // characters the font lacks may reach lower than the gap below the text (the dots under a
  // final yeh in a bold line that fills its memo).
  const Extended frameWidth = Frame()->Width();
  const Extended absLeft = AbsLeft(), absTop = AbsTop();
  // The clip rectangle is the view grown by the frame width on each side in design units, then
  // scaled and offset as the text is.
  engine.SetClipRect(Rect(R(offsetX + scaleX * (absLeft - frameWidth)),
                          R(offsetY + scaleY * (absTop - frameWidth)),
                          R(offsetX + scaleX * (absLeft + Width() + frameWidth)),
                          R(offsetY + scaleY * (absTop + Height() + frameWidth))));
  // A kept layout is reused together with the paragraph flags. Otherwise the text is laid out
  // afresh, starting mid-paragraph when FFirstParaBreak is set.
  if (kept != nullptr) {
    engine.SetKeptText(*kept, *FMemo, FFirstParaBreak, FLastParaBreak);
  } else {
    engine.SetText(*FMemo, FFirstParaBreak);
    engine.SetParaBreaks(FFirstParaBreak, FLastParaBreak);
  }
  return engine;
}

// The height the text needs at scale 1, rounded to a whole number. With AutoWidth the text is not
// bounded by the current width, because the width will follow the text. Otherwise it is wrapped
// inside the design text rectangle.
Extended TfrxCustomMemoView::CalcHeight() {
  TfrxDrawText* shared = frxDrawText();
  if (shared == nullptr) throw EInvalidOperation(u"The report engine is not started");
  TfrxDrawTextLock lock(*shared);
  TfrxDrawText& engine = SetupEngine();
  if (FAutoWidth) {
    engine.SetDimensions(1, 1, 1, kUnbounded, kUnbounded);
  } else {
    SetupDrawArea(nullptr, 1, 1, 0, 0);
    engine.SetDimensions(1, 1, 1, FTextRect, FTextRect);
  }
  engine.SetText(*FMemo);
  return R(engine.CalcHeight() + VerticalAllowance());
}

// The width of the text laid out unbounded, plus the horizontal frame and gap allowance, rounded
// to a whole number.
Extended TfrxCustomMemoView::CalcWidth() {
  TfrxDrawText* shared = frxDrawText();
  if (shared == nullptr) throw EInvalidOperation(u"The report engine is not started");
  TfrxDrawTextLock lock(*shared);
  TfrxDrawText& engine = SetupEngine();
  engine.SetDimensions(1, 1, 1, kUnbounded, kUnbounded);
  engine.SetText(*FMemo);
  return R(engine.CalcWidth() + HorizontalAllowance());
}

// A static empty text is returned when no print state exists, so this const reader never creates
// the state.
const String& TfrxCustomMemoView::PartMemo() const {
  static const String none;
  return FPrint != nullptr ? FPrint->PartMemo : none;
}

// Starts a split. The whole text becomes the remainder still to place, and both paragraph flags
// are cleared. DrawPart is meant to follow; GetData calls it this way for FlowTo.
void TfrxCustomMemoView::InitPart() {
  PrintState().PartMemo = FMemo->Text();
  FFirstParaBreak = false;
  FLastParaBreak = false;
}

// Lays the remainder out in this view. The part that fits stays in the memo, and the overflow
// becomes the new PartMemo. FLastParaBreak records whether the cut fell inside a paragraph. The
// return value is the unused height; see the end of this function.
Extended TfrxCustomMemoView::DrawPart() {
  TfrxDrawText* shared = frxDrawText();
  if (shared == nullptr) throw EInvalidOperation(u"The report engine is not started");
  TfrxDrawTextLock lock(*shared);
  TPrintState& print = PrintState();
  FMemo->SetText(print.PartMemo);
  TfrxDrawText& engine = PrepareEngine(nullptr, 1, 1, 0, 0);
  bool paraBreak = false;
  print.PartMemo = engine.GetOutBoundsText(paraBreak);
  FMemo->SetText(engine.GetInBoundsText());
  FLastParaBreak = paraBreak;
  const Extended unused = engine.UnusedSpace();
  // Lines that fill the height exactly leave a marker: the whole height is the answer then, as
  // when not one line fits.
  return unused == 0 || unused == TfrxDrawText::ExactFit ? Height() : unused;
}

// The engine is prepared at scale 1 with no canvas. The result is either the text as wrapped into
// lines or the memo text with its tags removed.
String TfrxCustomMemoView::WrapText(bool wrapWords) {
  TfrxDrawText* shared = frxDrawText();
  if (shared == nullptr) throw EInvalidOperation(u"The report engine is not started");
  TfrxDrawTextLock lock(*shared);
  TfrxDrawText& engine = PrepareEngine(nullptr, 1, 1, 0, 0);
  return wrapWords ? engine.WrappedText() : engine.DeleteTags(FMemo->Text());
}

// Writes this memo's attributes only where they differ from `component`. The text (u) is always
// written, even when equal. The ParagraphGap, Rotation, RTLReading, Underlines, VAlign and
// WordWrap attributes come after it.
void TfrxCustomMemoView::WriteDiff(String& out, TfrxComponent* component) {
  // The view's part as TfrxView::WriteDiff writes it (TfrxStretcheable adds none), with one
  // class test for both parts: a memo's template is a memo.
  auto memo = ClassCast<TfrxCustomMemoView>(component);
  WriteViewDiff(out, component, memo != nullptr ? memo : ClassCast<TfrxView>(component));
  if (memo == nullptr) return;
  if (FAutoWidth != memo->FAutoWidth) AppendDiff(out, u"AutoWidth", BoolText(FAutoWidth));
  if (DiffersBy(FCharSpacing, memo->FCharSpacing))
    AppendDiff(out, u"CharSpacing", FloatToStr(FCharSpacing));
  if (DiffersBy(FGapX, memo->FGapX)) AppendDiff(out, u"GapX", FloatToStr(FGapX));
  if (DiffersBy(FGapY, memo->FGapY)) AppendDiff(out, u"GapY", FloatToStr(FGapY));
  if (FHAlign != memo->FHAlign) AppendDiff(out, u"HAlign", IntToStr(FHAlign));
  if (DiffersBy(FLineSpacing, memo->FLineSpacing))
    AppendDiff(out, u"LineSpacing", FloatToStr(FLineSpacing));
  if (FUseDefaultCharset != memo->FUseDefaultCharset)
    AppendDiff(out, u"UseDefaultCharset", BoolText(FUseDefaultCharset));
  // The text written in one block: prepared pages take this text for every memo they hold.
  StringView text;
  // A multi-line text is joined once, and its final line break is cut from a view, so that no
  // second copy is made.
  String lines;
  if (FMemo->Count() == 1) {
    text = FMemo->Line(0);
  } else if (FMemo->Count() > 1) {
    lines = FMemo->Text();
    text = StringView(lines).substr(0, lines.size() - 2);  // the final line break
  }
  // The five characters reserved are the four of ` u="` plus the closing quote. Escaping in
  // AppendXMLText may need more.
  out.reserve(out.size() + text.size() + 5);
  out.append(u" u=\"", 4);  // counted: a literal is measured a letter at a time
  AppendXMLText(out, text);
  out += u'"';
  if (DiffersBy(FParagraphGap, memo->FParagraphGap))
    AppendDiff(out, u"ParagraphGap", FloatToStr(FParagraphGap));
  if (FRotation != memo->FRotation) AppendDiff(out, u"Rotation", IntToStr(FRotation));
  if (FRTLReading != memo->FRTLReading)
    AppendDiff(out, u"RTLReading", BoolText(FRTLReading));
  if (FUnderlines != memo->FUnderlines)
    AppendDiff(out, u"Underlines", BoolText(FUnderlines));
  if (FVAlign != memo->FVAlign) AppendDiff(out, u"VAlign", IntToStr(FVAlign));
  if (FWordWrap != memo->FWordWrap) AppendDiff(out, u"WordWrap", BoolText(FWordWrap));
  // Display-format differences are written only for a single format, compared field by field with
  // the other memo's DisplayFormat. Several formats are not carried in this text.
  if (FormatCount() == 1) {
    const TfrxFormat& mine = *FFormats->Items(0);
    const TfrxFormat& theirs = *memo->DisplayFormat();
    if (mine.Kind() != theirs.Kind())
      AppendDiff(out, u"DisplayFormat.Kind", IntToStr(mine.Kind()));
    // As views, told by their lengths first: a text's != compares it letter by letter.
    auto differ = [](StringView a, StringView b) { return a != b; };
    if (differ(mine.DecimalSeparator(), theirs.DecimalSeparator()))
      AppendDiff(out, u"DisplayFormat.DecimalSeparator",
                              EncodeXMLText(mine.DecimalSeparator()));
    if (differ(mine.ThousandSeparator(), theirs.ThousandSeparator()))
      AppendDiff(out, u"DisplayFormat.ThousandSeparator",
                              EncodeXMLText(mine.ThousandSeparator()));
    if (differ(mine.FormatStr(), theirs.FormatStr()))
      AppendDiff(out, u"DisplayFormat.FormatStr", EncodeXMLText(mine.FormatStr()));
  }
  // The flags are written before they are shifted below. Each call therefore changes state, and a
  // second call on the same part writes different flags.
  if (FFirstParaBreak) AppendDiff(out, u"FirstParaBreak", u"1");
  if (FLastParaBreak) AppendDiff(out, u"LastParaBreak", u"1");
  // The next part of a split memo continues a paragraph exactly when this one ended inside one.
  FFirstParaBreak = FLastParaBreak;
  FLastParaBreak = false;
}

// The published properties of TfrxMemoView: the common set from PublishCommon plus the text, data
// and layout options of this class.
void TfrxMemoView::Published(TPublished<TfrxMemoView>& p) {
  PublishCommon(p);
  p.Property(u"AllowExpressions", &TfrxMemoView::AllowExpressions,
             &TfrxMemoView::SetAllowExpressions)
      .Default(true);
  p.Property(u"AllowHTMLTags", &TfrxMemoView::AllowHTMLTags, &TfrxMemoView::SetAllowHTMLTags)
      .Default(false);
  p.Property(u"BrushStyle", &TfrxMemoView::BrushStyle, &TfrxMemoView::SetBrushStyle).Stored(false);
  p.Property(u"Clipped", &TfrxMemoView::Clipped, &TfrxMemoView::SetClipped).Default(true);
  p.Property(u"Cursor", &TfrxMemoView::Cursor, &TfrxMemoView::SetCursor).Default(0);
  p.Property(u"DataField", &TfrxMemoView::DataField, &TfrxMemoView::SetDataField);
  // Report XML finds the dataset again by its name.
  p.Property(u"DataSet", &TfrxMemoView::DataSet, &TfrxMemoView::SetDataSet).Stored(false);
  p.Property(u"DataSetName", &TfrxMemoView::DataSetName, &TfrxMemoView::SetDataSetName);
  // Stored only when not "[,]". CopyStoredFrom likewise turns an empty value into "[,]".
  p.Property(u"ExpressionDelimiters", &TfrxMemoView::ExpressionDelimiters,
             &TfrxMemoView::SetExpressionDelimiters)
      .Stored([](const TfrxMemoView& m) { return m.ExpressionDelimiters() != u"[,]"; });
  p.Property(u"FirstParaBreak", &TfrxMemoView::FirstParaBreak, &TfrxMemoView::SetFirstParaBreak)
      .Default(false);
  p.Property(u"FlowTo", &TfrxMemoView::FlowTo, &TfrxMemoView::SetFlowTo);
  p.Property(u"LastParaBreak", &TfrxMemoView::LastParaBreak, &TfrxMemoView::SetLastParaBreak)
      .Default(false);
  // LineSpacing is stored only when it is not 2, and ParagraphGap only when it is not 0.
  p.Property(u"LineSpacing", &TfrxMemoView::LineSpacing, &TfrxMemoView::SetLineSpacing)
      .Stored([](const TfrxMemoView& m) { return m.LineSpacing() != 2; });
  p.Property(u"ParagraphGap", &TfrxMemoView::ParagraphGap, &TfrxMemoView::SetParagraphGap)
      .Stored([](const TfrxMemoView& m) { return m.ParagraphGap() != 0; });
  p.Property(u"TagStr", &TfrxMemoView::TagStr, &TfrxMemoView::SetTagStr);
  p.Property(u"Underlines", &TfrxMemoView::Underlines, &TfrxMemoView::SetUnderlines).Default(false);
  p.Property(u"URL", &TfrxMemoView::URL, &TfrxMemoView::SetURL).Stored(false);
  p.Property(u"UseDefaultCharset", &TfrxMemoView::UseDefaultCharset,
             &TfrxMemoView::SetUseDefaultCharset)
      .Default(false);
  p.Property(u"WordBreak", &TfrxMemoView::WordBreak, &TfrxMemoView::SetWordBreak).Default(false);
  p.Property(u"Wysiwyg", &TfrxMemoView::Wysiwyg, &TfrxMemoView::SetWysiwyg).Default(true);
}

void TfrxSysMemoView::Published(TPublished<TfrxSysMemoView>& p) { PublishCommon(p); }

// Copies the stored properties directly, but only between two plain TfrxMemoView objects;
// subclasses are refused. A false result means nothing was copied.
bool TfrxMemoView::CopyStoredFrom(const TfrxComponent* source) {
  if (ClassType() != StaticClass() || source->ClassType() != StaticClass()) return false;
  const auto& from = static_cast<const TfrxMemoView&>(*source);
  // A style is applied over the font, fill and frame as it is set, a memo to flow into is a
  // reference found again by name, and highlights and several formats are collections.
  if (!from.Style().empty() || from.FlowTo() != nullptr || from.HighlightCount() > 0 ||
      from.FormatCount() > 1 || !from.CopiesStoredDirectly())
    return false;
  // The view part first, then the memo's own properties.
  CopyStoredView(from);
  // A copy filled before from another memo drops what this one does not have.
  if (!Style().empty()) SetStyle(String());
  // FlowTo and highlights are always cleared here, because the source was required to have none.
  SetFlowTo(nullptr);
  if (HighlightCount() > 0) Highlights()->Clear();
  SetStretchMode(from.StretchMode());
  SetAutoWidth(from.AutoWidth());
  SetCharSpacing(from.CharSpacing());
  // One format is copied into this memo's DisplayFormat. If the source has no format, this memo's
  // formats are emptied.
  if (from.FormatCount() == 1)
    DisplayFormat()->Assign(from.DisplayFormat());
  else if (FormatCount() > 0)
    Formats()->Clear();
  SetGapX(from.GapX());
  SetGapY(from.GapY());
  SetHAlign(from.HAlign());
  SetHideZeros(from.HideZeros());
  SetRotation(from.Rotation());
  SetRTLReading(from.RTLReading());
  SetSuppressRepeated(from.SuppressRepeated());
  SetVAlign(from.VAlign());
  SetWordWrap(from.WordWrap());
  // The remaining TfrxMemoView properties are copied one by one with their setters.
  SetAllowExpressions(from.AllowExpressions());
  SetAllowHTMLTags(from.AllowHTMLTags());
  SetClipped(from.Clipped());
  SetCursor(from.Cursor());
  SetDataField(from.DataField());
  // Looked up again through the copy's report, as reading the name does.
  if (const String name = from.DataSetName(); !name.empty())
    SetDataSetName(name);
  else
    SetDataSet(nullptr);
  // An empty text is not stored: the copy keeps (or takes again) the default.
  SetExpressionDelimiters(from.ExpressionDelimiters().empty() ? String(u"[,]")
                                                              : from.ExpressionDelimiters());
  // The paragraph flags are copied too, so a copy continues a split paragraph just as the source
  // would.
  SetFirstParaBreak(from.FirstParaBreak());
  SetLastParaBreak(from.LastParaBreak());
  SetLineSpacing(from.LineSpacing());
  SetParagraphGap(from.ParagraphGap());
  SetTagStr(from.TagStr());
  SetUnderlines(from.Underlines());
  SetUseDefaultCharset(from.UseDefaultCharset());
  SetWordBreak(from.WordBreak());
  SetWysiwyg(from.Wysiwyg());
  return true;
}
