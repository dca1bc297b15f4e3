// Dot-matrix pages and objects: snapping to the character grid, the printer's font and its
// styles, the text that fits an object, and control characters from their codes.
#include "report/frxDMPClass.h"

#include <cmath>

#include "base/strutils.h"
#include "report/frxDataSet.h"
#include "report/frxRegistries.h"
#include "report/frxRes.h"

Extended frxSnapToCells(Extended value, Extended cell) {
  return static_cast<Extended>(Round(value / cell)) * cell;
}

Extended frxTruncToCells(Extended value, Extended cell) {
  return static_cast<Extended>(Trunc(value / cell)) * cell;
}

// The font's change handler is cleared before its name, size and style are set, so none of the
// three changes reaches the owning object. Only bold, italic and underline have screen styles; the
// other printer modes leave the font as it is.
void frxSetDMPFont(TFont* font, TfrxDMPFontStyles style) {
  font->SetOnChange({});
  font->SetName(u"Courier New");
  font->SetSize(12);
  TFontStyles styles;
  if (style.Contains(fsxBold)) styles.Include(fsBold);
  if (style.Contains(fsxItalic)) styles.Include(fsItalic);
  if (style.Contains(fsxUnderline)) styles.Include(fsUnderline);
  font->SetStyle(styles);
}

namespace {

// The style of the dot-matrix page `component` is on; `own` on another page.
TfrxDMPFontStyles PageFontStyle(const TfrxComponent* component, TfrxDMPFontStyles own) {
  // The search stops at the first page in the parent chain, so an object on an ordinary report
  // page gets its own style back.
  TfrxDMPPage* page = frxDMPPageOf(component);
  return page != nullptr ? page->FontStyle() : own;
}

}  // namespace

TfrxDMPPage* frxDMPPageOf(const TfrxComponent* component) {
  for (const TfrxComponent* c = component; c != nullptr; c = c->Parent())
    if (auto page = dynamic_cast<const TfrxPage*>(c))
      return dynamic_cast<TfrxDMPPage*>(const_cast<TfrxPage*>(page));
  return nullptr;
}

// ---- TfrxDMPPage

TfrxDMPPage::TfrxDMPPage(TComponent* owner) : TfrxReportPage(owner) {
  // The base made its paper before this class's setters were in place.
  SnapPaper();
  // Recomputing the dimensions after snapping keeps the page's derived size in step with the
  // whole-cell paper.
  UpdateDimensions();
  frxSetDMPFont(Font(), FFontStyle);
}

// Millimetres go to pixels, are rounded to whole cells and come back: paper 800 pixels wide is
// 83.33 cells, so it becomes 83 cells, 796.8 pixels.
void TfrxDMPPage::SnapPaper() {
  FPaperWidth = frxSnapToCells(FPaperWidth * frxPixelsPerMM, frxCharWidth) / frxPixelsPerMM;
  FPaperHeight = frxSnapToCells(FPaperHeight * frxPixelsPerMM, frxCharHeight) / frxPixelsPerMM;
}

void TfrxDMPPage::WritePaperWidth(Extended value) {
  inherited::WritePaperWidth(value);
  FPaperWidth = frxSnapToCells(FPaperWidth * frxPixelsPerMM, frxCharWidth) / frxPixelsPerMM;
  UpdateDimensions();
}

void TfrxDMPPage::WritePaperHeight(Extended value) {
  inherited::WritePaperHeight(value);
  FPaperHeight = frxSnapToCells(FPaperHeight * frxPixelsPerMM, frxCharHeight) / frxPixelsPerMM;
  UpdateDimensions();
}

void TfrxDMPPage::WritePaperSize(int value) {
  inherited::WritePaperSize(value);
  SnapPaper();
  UpdateDimensions();
}

// The defaults truncate rather than round, so the default paper never grows past what the base
// set. The margins are one cell each, converted from pixels to millimetres.
void TfrxDMPPage::SetDefaults() {
  inherited::SetDefaults();
  LeftMargin = RightMargin = frxCharWidth / frxPixelsPerMM;
  TopMargin = BottomMargin = frxCharHeight / frxPixelsPerMM;
  FPaperWidth = frxTruncToCells(FPaperWidth * frxPixelsPerMM, frxCharWidth) / frxPixelsPerMM;
  FPaperHeight = frxTruncToCells(FPaperHeight * frxPixelsPerMM, frxCharHeight) / frxPixelsPerMM;
  UpdateDimensions();
}

// The style is stored before the loop, because each follower's WriteParentFont reads it back from
// this page through PageFontStyle.
void TfrxDMPPage::SetFontStyle(TfrxDMPFontStyles value) {
  FFontStyle = value;
  frxSetDMPFont(Font(), value);
  // The page's font tells no one of its changes: the followers are told here, parents first.
  for (TfrxComponent* c : AllObjects())
    if (c->ParentFont()) c->SetParentFont(true);
}

void TfrxDMPPage::Published(TPublished<TfrxDMPPage>& p) {
  // An empty style set is not written.
  p.Property(u"FontStyle", &TfrxDMPPage::FontStyle, &TfrxDMPPage::SetFontStyle)
      .Stored([](const TfrxDMPPage& page) { return !page.FFontStyle.Empty(); });
}

// ---- TfrxDMPMemoView

TfrxDMPMemoView::TfrxDMPMemoView(TComponent* owner) : TfrxCustomMemoView(owner) {
  // Zero character spacing and gaps and single line spacing keep every character in its own grid
  // cell.
  frxSetDMPFont(Font(), FFontStyle);
  SetCharSpacing(0);
  SetLineSpacing(1);
  SetGapX(0);
  SetGapY(0);
}

String TfrxDMPMemoView::GetDescription() const { return ReportResources().Get(u"obDMPText"); }

void TfrxDMPMemoView::WriteLeft(Extended value) {
  // A right-aligned text truncates towards zero, and any other rounds to the nearest cell: 14.4 is
  // 1.5 cells, which snaps to 2 cells (19.2) but truncates to 1 cell (9.6).
  inherited::WriteLeft(Align() == baRight ? frxTruncToCells(value, frxCharWidth)
                                          : frxSnapToCells(value, frxCharWidth));
}

void TfrxDMPMemoView::WriteTop(Extended value) {
  inherited::WriteTop(frxSnapToCells(value, frxCharHeight));
}

void TfrxDMPMemoView::WriteWidth(Extended value) {
  inherited::WriteWidth(frxSnapToCells(value, frxCharWidth));
}

void TfrxDMPMemoView::WriteHeight(Extended value) {
  inherited::WriteHeight(frxSnapToCells(value, frxCharHeight));
}

void TfrxDMPMemoView::SetBoundsDirect(Extended left, Extended top, Extended width,
                                      Extended height) {
  // Calling the writers of TfrxComponent skips this class's snapping and that of the bases
  // between.
  TfrxComponent::WriteLeft(left);
  TfrxComponent::WriteTop(top);
  TfrxComponent::WriteWidth(width);
  TfrxComponent::WriteHeight(height);
}

void TfrxDMPMemoView::SetFontStyle(TfrxDMPFontStyles value) {
  FFontStyle = value;
  // The object leaves the page's font first, so the style it sets here is not replaced by the
  // page's.
  SetParentFont(false);
  frxSetDMPFont(Font(), value);
}

void TfrxDMPMemoView::WriteParentFont(bool value) {
  inherited::WriteParentFont(value);
  // Off a dot-matrix page the object keeps its own style.
  if (value) FFontStyle = PageFontStyle(this, FFontStyle);
}

Extended TfrxDMPMemoView::CalcHeight() {
  // A measured height of 40 pixels is 2.35 cells, so it becomes 2 cells, 34 pixels.
  return frxSnapToCells(inherited::CalcHeight(), frxCharHeight);
}

Extended TfrxDMPMemoView::CalcWidth() {
  return frxSnapToCells(inherited::CalcWidth(), frxCharWidth);
}

String TfrxDMPMemoView::GetoutBoundText() const {
  // Height 51 gives 3 lines and width 96 gives 10 characters. The width's cell count is clamped at
  // zero before it becomes a size, so a negative width cuts every line to nothing.
  const int lines = static_cast<int>(Round(Height() / frxCharHeight));
  const auto chars = static_cast<size_t>(std::max<std::int64_t>(Round(Width() / frxCharWidth), 0));
  String result;
  for (int i = 0; i < lines && i < Memo()->Count(); ++i)
    result += Memo()->Strings(i).substr(0, chars) + u"\r\n";
  return result;
}

void TfrxDMPMemoView::Published(TPublished<TfrxDMPMemoView>& p) {
  using M = TfrxDMPMemoView;
  p.Property(u"AutoWidth", &M::AutoWidth, &M::SetAutoWidth).Default(false);
  p.Property(u"AllowExpressions", &M::AllowExpressions, &M::SetAllowExpressions).Default(true);
  p.Property(u"DataField", &M::DataField, &M::SetDataField);
  // The dataset object itself is not stored; DataSetName carries it.
  p.Property(u"DataSet", &M::DataSet, &M::SetDataSet).Stored(false);
  p.Property(u"DataSetName", &M::DataSetName, &M::SetDataSetName);
  p.Property(u"DisplayFormat", &M::DisplayFormat, &M::SetDisplayFormat)
      .Stored([](const M& m) { return m.FormatCount() == 1; });
  p.Property(u"ExpressionDelimiters", &M::ExpressionDelimiters, &M::SetExpressionDelimiters)
      .Stored([](const M& m) { return m.ExpressionDelimiters() != u"[,]"; });
  p.Property(u"FlowTo", &M::FlowTo, &M::SetFlowTo);
  p.Property(u"FontStyle", &M::FontStyle, &M::SetFontStyle)
      .Stored([](const M& m) { return !m.ParentFont(); });
  p.Property(u"Frame", &M::Frame, &M::SetFrame);
  p.Property(u"HAlign", &M::HAlign, &M::SetHAlign).Default(haLeft);
  p.Property(u"HideZeros", &M::HideZeros, &M::SetHideZeros).Default(false);
  p.Property(u"Memo", &M::Memo, &M::SetMemo);
  p.Property(u"ParentFont", &M::ParentFont, &M::SetParentFont).Default(true);
  p.Property(u"RTLReading", &M::RTLReading, &M::SetRTLReading).Default(false);
  p.Property(u"SuppressRepeated", &M::SuppressRepeated, &M::SetSuppressRepeated).Default(false);
  p.Property(u"WordWrap", &M::WordWrap, &M::SetWordWrap).Default(true);
  // TruncOutboundText is a plain field, so it is published with a getter only.
  p.Property(u"TruncOutboundText", &M::TruncOutboundText).Default(true);
  p.Property(u"VAlign", &M::VAlign, &M::SetVAlign).Default(vaTop);
}

// ---- TfrxDMPLineView

String TfrxDMPLineView::GetDescription() const { return ReportResources().Get(u"obDMPLine"); }

void TfrxDMPLineView::WriteLeft(Extended value) {
  const Extended half = frxCharWidth / 2;
  // A negative position truncates towards zero and moves half a cell left: -5 becomes 0, then
  // -4.8.
  if (value < 0)
    value = frxTruncToCells(value, frxCharWidth) - half;
  else if (Align() == baRight)
    value = frxSnapToCells(value, frxCharWidth) - half;
  else
    value = frxTruncToCells(value, frxCharWidth) + half;
  inherited::WriteLeft(value);
}

void TfrxDMPLineView::WriteTop(Extended value) {
  // A top of 40 truncates to 34 and the line runs at 42.5, the middle of the third row.
  inherited::WriteTop(frxTruncToCells(value, frxCharHeight) + frxCharHeight / 2.0L);
}

void TfrxDMPLineView::WriteWidth(Extended value) {
  // A width-aligned line truncates its width, and any other rounds it to the nearest cell.
  inherited::WriteWidth(Align() == baWidth ? frxTruncToCells(value, frxCharWidth)
                                           : frxSnapToCells(value, frxCharWidth));
}

// A line has no font to change, so only the style and the parent link are set.
void TfrxDMPLineView::SetFontStyle(TfrxDMPFontStyles value) {
  FFontStyle = value;
  SetParentFont(false);
}

void TfrxDMPLineView::WriteParentFont(bool value) {
  inherited::WriteParentFont(value);
  if (value) FFontStyle = PageFontStyle(this, FFontStyle);
}

void TfrxDMPLineView::Published(TPublished<TfrxDMPLineView>& p) {
  using L = TfrxDMPLineView;
  p.Property(u"FontStyle", &L::FontStyle, &L::SetFontStyle)
      .Stored([](const L& l) { return !l.ParentFont(); });
  p.Property(u"ParentFont", &L::ParentFont, &L::SetParentFont).Default(true);
}

// ---- TfrxDMPCommand

String TfrxDMPCommand::GetDescription() const { return ReportResources().Get(u"obDMPCmd"); }

void TfrxDMPCommand::WriteLeft(Extended value) {
  inherited::WriteLeft(frxSnapToCells(value, frxCharWidth));
}

void TfrxDMPCommand::WriteTop(Extended value) {
  inherited::WriteTop(frxSnapToCells(value, frxCharHeight));
}

String TfrxDMPCommand::ToChr() const {
  String result;
  // A command of "#27#64" reads "27" between the first two signs and "64" up to the end, giving
  // two characters. A trailing "#" ends the loop without another code.
  if (!Command.empty() && Command[0] == u'#') {
    size_t from = 1;
    while (from < Command.size()) {
      size_t to = Command.find(u'#', from);
      if (to == String::npos) to = Command.size();
      result += static_cast<char16_t>(StrToInt(Command.substr(from, to - from)));
      from = to + 1;
    }
    return result;
  }
  for (size_t i = 0; i + 1 < Command.size(); i += 2)
    result += static_cast<char16_t>(StrToInt(u"$" + Command.substr(i, 2)));
  return result;
}

void TfrxDMPCommand::Published(TPublished<TfrxDMPCommand>& p) {
  p.Property(u"Command", &TfrxDMPCommand::Command);
}

namespace {

// The objects of dot-matrix reports and their button images.
const struct {
  TClass Class;
  int ImageIndex;
} kDMPObjects[] = {{TfrxDMPMemoView::StaticClass(), 2},
                   {TfrxDMPLineView::StaticClass(), 5},
                   {TfrxDMPCommand::StaticClass(), 21}};

}  // namespace

// The page is registered as a class only; the three objects go into the object registry in the
// dot-matrix category with their button images.
void RegisterDotMatrixObjects() {
  RegisterClass(TfrxDMPPage::StaticClass());
  for (const auto& object : kDMPObjects)
    ReportObjects().RegisterObject1(object.Class, nullptr, {ctDMP}, object.ImageIndex, 0, {}, {});
}

void UnregisterDotMatrixObjects() {
  // The objects are taken out before the page, the reverse of registration.
  for (const auto& object : kDMPObjects) ReportObjects().Unregister(object.Class);
  UnRegisterClass(TfrxDMPPage::StaticClass());
}
