// The view base: its properties, the device rectangle, the difference text, and the expansion of
// bracketed expressions in its tag and hyperlink.
#include "report/frxView.h"

#include "base/colors.h"
#include "base/strutils.h"
#include "report/frxDataSet.h"
#include "report/frxDiffText.h"
#include "report/frxUtils.h"
#include "report/frxXML.h"

namespace {

// Rounds a scaled report coordinate to a device coordinate.
std::int32_t R(Extended x) { return static_cast<std::int32_t>(Round(x)); }

// A string value as a literal of the report's script language.
String QuoteForScript(const String& value, StringView scriptLanguage) {
  String result;
  // PascalScript literals use single quotes with each quote doubled, so it's becomes 'it''s'.
  if (SameText(scriptLanguage, u"PascalScript")) {
    result = u"'";
    for (Char c : value) result += c == u'\'' ? String(u"''") : String(1, c);
    return result + u"'";
  }
  // Any other language gets double quotes, with each double quote written as \".
  result = u"\"";
  for (Char c : value) result += c == u'"' ? String(u"\\\"") : String(1, c);
  return result + u"\"";
}

}  // namespace

TfrxDelimitedText frxSplitDelimited(StringView text, StringView open, StringView close) {
  TfrxDelimitedText parts;
  size_t literalFrom = 0;
  // Without an opening delimiter, the whole text is one literal.
  if (!open.empty()) {
    size_t i = 1;
    // i is a 1-based position: the inner scan moves it to the next place where the opening
    // delimiter starts, and FindBracketedText reports the expression's bounds through start and
    // end.
    while (i <= text.size()) {
      while (i < text.size() && text.substr(i - 1, open.size()) != open) ++i;
      int start = static_cast<int>(i), end = 0;
      String expression = FindBracketedText(text, open, close, end, start);
      // Equal bounds mean there is no further expression, and the rest of the text becomes the
      // last literal.
      if (start == end) break;
      const size_t expressionAt = static_cast<size_t>(start - 1);
      // The literal runs from the end of the previous expression to the opening delimiter of this
      // one; "a[x]b[y]" ends as the literals "a", "b", "" and the expressions "x", "y".
      parts.Literals.emplace_back(text.substr(literalFrom, expressionAt - literalFrom));
      parts.Expressions.push_back(std::move(expression));
      literalFrom = static_cast<size_t>(end);
      // Scanning goes on after the expression: the value put in its place is not read again.
      i = literalFrom + 1;
    }
  }
  // The min keeps substr from starting past the end, so a text that ends with an expression gets
  // an empty last literal.
  parts.Literals.emplace_back(text.substr(std::min(literalFrom, text.size())));
  return parts;
}

String frxExpandDelimited(String text, StringView open, StringView close,
                          const std::function<String(const String& expression)>& replace) {
  // Both early returns hand back the text unchanged without rebuilding it.
  if (open.empty()) return text;
  const TfrxDelimitedText parts = frxSplitDelimited(text, open, close);
  if (parts.Expressions.empty()) return text;
  // There is always one more literal than there are expressions, so Literals[i + 1] exists for
  // each i.
  String result = parts.Literals[0];
  for (size_t i = 0; i < parts.Expressions.size(); ++i) {
    result += replace(parts.Expressions[i]);
    result += parts.Literals[i + 1];
  }
  return result;
}

String frxExpandBrackets(const String& text, const TfrxCalc& calc) {
  return frxExpandDelimited(text, u"[", u"]",
                            [&calc](const String& expression) { return VarToStr(calc(expression)); });
}

// ---- TfrxView

TfrxView::TfrxView(TComponent* owner)
    : TfrxReportComponent(owner),
      FFrame(std::make_unique<TfrxFrame>()),
      FHyperlink(std::make_unique<TfrxHyperlink>()),
      FFill(std::make_unique<TfrxBrushFill>()) {
  FComponentStyle.Include(csDefaultDiff);
}

TfrxView::~TfrxView() = default;

void TfrxView::Notification(TComponent* component, TOperation operation) {
  inherited::Notification(component, operation);
  // The base handles the notification first; the dataset link then sees the same removal.
  FDataSetLink.Removed(component, operation);
}

bool TfrxView::CopiesStoredDirectly() const {
  // The class is compared exactly, so a class derived from TfrxBrushFill does not count as a brush
  // fill here.
  return FFill->ClassType() == TfrxBrushFill::StaticClass() &&
         !FHyperlink->ValuesSeparator().empty();
}

void TfrxView::CopyStoredView(const TfrxView& source) {
  CopyStoredReportComponent(source);
  SetAlign(source.Align());
  SetShiftMode(source.ShiftMode());
  SetVisibility(source.Visibility());
  SetShowHint(source.ShowHint());
  for (TRareText text : {rtHint, rtOnMouseEnter, rtOnMouseLeave, rtOnMouseDown, rtOnMouseMove,
                         rtOnMouseUp})
    SetRareText(text, source.RareText(text));
  // Each line stores what differs from the frame, which the frame's own values set first: the
  // copy ends with the source's values, as Assign gives them.
  FFrame->Assign(source.FFrame.get());
  // SetFill takes the source's fill kind before copying, so a gradient source replaces a brush
  // fill.
  SetFill(source.FFill.get());
  FHyperlink->Assign(source.FHyperlink.get());
}

void TfrxView::SetFill(const TfrxCustomFill* value) { frxAssignFill(FFill, value); }

void TfrxView::SetFillType(TfrxFillType value) { frxSetFillType(FFill, value); }

TColor TfrxView::Color() const { return frxFillColor(FFill.get()); }

void TfrxView::SetColor(TColor value) { frxSetFillColor(FFill.get(), value); }

TBrushStyle TfrxView::BrushStyle() const {
  if (auto brush = ClassCast<const TfrxBrushFill>(FFill.get())) return brush->Style();
  return bsClear;
}

void TfrxView::SetBrushStyle(TBrushStyle value) {
  if (auto brush = ClassCast<TfrxBrushFill>(FFill.get())) brush->SetStyle(value);
}

const String& TfrxView::URL() const {
  // A static empty string, so the returned reference stays valid.
  static const String none;
  return none;
}

void TfrxView::SetURL(const String& value) {
  if (value.empty()) return;
  // The first character is a marker and is dropped, and the rest is capped at 255 characters:
  // "@12" gives page number "12" and "#top" the anchor "top", while a web address keeps the whole
  // text.
  const String rest = value.substr(1, 255);
  if (value.front() == u'@') {
    FHyperlink->SetKind(hkPageNumber);
    FHyperlink->SetValue(rest);
  } else if (value.front() == u'#') {
    FHyperlink->SetKind(hkAnchor);
    FHyperlink->SetValue(rest);
  } else {
    FHyperlink->SetKind(hkURL);
    FHyperlink->SetValue(value);
  }
}

void TfrxView::SetPrintable(bool value) {
  // Only the print bit changes; preview and export visibility stay as they are.
  if (value)
    FVisibility.Include(vsPrint);
  else
    FVisibility.Exclude(vsPrint);
}

void TfrxView::SetupDrawArea(TCanvas* canvas, Extended scaleX, Extended scaleY, Extended offsetX,
                             Extended offsetY) {
  FCanvas = canvas;
  FScaleX = scaleX;
  FScaleY = scaleY;
  FOffsetX = offsetX;
  FOffsetY = offsetY;
  // Each walks up the parents: asked once.
  const Extended absLeft = AbsLeft(), absTop = AbsTop();
  // With offsetX 10, scaleX 2, AbsLeft 5 and Width 20, FX is 20 and FX1 is 60; a drop shadow of
  // width 4 then pulls FX1 back to 52.
  FX = R(offsetX + scaleX * absLeft);
  FY = R(offsetY + scaleY * absTop);
  FX1 = R(offsetX + scaleX * (absLeft + Width()));
  FY1 = R(offsetY + scaleY * (absTop + Height()));
  if (FFrame->DropShadow()) {
    FX1 -= R(scaleX * FFrame->ShadowWidth());
    FY1 -= R(scaleY * FFrame->ShadowWidth());
  }
  // FDX and FDY are the device width and height after the shadow has been taken off.
  FDX = FX1 - FX;
  FDY = FY1 - FY;
  // The frame width uses the horizontal scale only.
  FFrameWidth = R(scaleX * FFrame->Width());
}

TRect TfrxView::BackgroundRect() const {
  const Extended width = FFrame->Width();
  // Each framed side grows by half the scaled frame width, and when the scaled width rounds to an
  // odd number, ox or oy adds the leftover pixel to the right or bottom; with width 1 and scale 2,
  // wx is 1 and ox is 0, so left and right lines widen the rectangle by 1 on each side.
  const std::int32_t wx = R(width * FScaleX / 2), wy = R(width * FScaleY / 2);
  const std::int32_t ox = R(width * FScaleX) % 2, oy = R(width * FScaleY) % 2;
  const TfrxFrameTypes sides = FFrame->Typ();
  TRect rect = Rect(FX, FY, FX1, FY1);
  if (sides.Contains(ftLeft)) rect.Left -= wx;
  if (sides.Contains(ftRight)) rect.Right += wx + ox;
  if (sides.Contains(ftTop)) rect.Top -= wy;
  if (sides.Contains(ftBottom)) rect.Bottom += wy + oy;
  return rect;
}

void TfrxView::WriteDiff(String& out, TfrxComponent* component) {
  // ClassCast gives nullptr when the template is not a view, and then only the component's
  // differences are written.
  WriteViewDiff(out, component, ClassCast<TfrxView>(component));
}

void TfrxView::WriteViewDiff(String& out, TfrxComponent* component, const TfrxView* view) {
  WriteComponentDiff(out, component, false);
  if (view == nullptr) return;
  // Each property is written only when it differs from the template's, with the tag text
  // XML-encoded.
  if (FAlign != view->FAlign) AppendDiff(out, u"Align", IntToStr(FAlign));
  FFrame->WriteDiff(out, view->FFrame.get());
  if (FCursor != view->FCursor) AppendDiff(out, u"Cursor", IntToStr(FCursor));
  if (FVisibility != view->FVisibility)
    AppendDiff(out, u"Visibility", IntToStr(FVisibility.Mask()));
  if (TagStr() != view->TagStr()) AppendDiff(out, u"TagStr", EncodeXMLText(TagStr()));
  // Nearly every printed object keeps its template's fill: nothing to write then.
  if (!FFill->SameAs(*view->FFill)) {
    // Fills of one class are of one kind: the kinds are told apart by class chains.
    if (FFill->ClassType() != view->FFill->ClassType() && FillType() != view->FillType())
      AppendDiff(out, u"FillType", IntToStr(FillType()));
    // The fill writes its own differing properties under the prefix "Fill".
    out += FFill->Diff(view->FFill.get(), u"Fill");
  }
  // Measured when compiling: a literal is measured a letter at a time, for every printed view.
  static constexpr StringView kHyperlink = u"Hyperlink";
  FHyperlink->WriteDiff(out, view->FHyperlink.get(), kHyperlink);
}

void TfrxView::BeforePrint() {
  inherited::BeforePrint();
  // The design tag and hyperlink value are kept in temporary texts because GetData overwrites them
  // with expanded values; AfterPrint puts them back, so each print starts from the design text.
  SetRareText(rtTempTag, TagStr());
  SetRareText(rtTempHyperlink, FHyperlink->Value());
  // The report's Self value is set to this view; without a report, this step is skipped.
  if (TfrxReport* report = Report()) report->SetSelfValue(this);
}

void TfrxView::GetData() {
  // Most views have nothing to expand; finding the report is then work for nothing.
  if (TagStr().find(u'[') == String::npos && FHyperlink->Value().find(u'[') == String::npos &&
      FHyperlink->Expression().empty())
    return;
  // A view outside any report is not expanded and stays as designed.
  TfrxReport* report = Report();
  if (report == nullptr) return;
  ExpandData([report](const String& expression) { return report->Calc(expression); },
             report->ScriptLanguage());
}

void TfrxView::AfterPrint() {
  inherited::AfterPrint();
  // Restores the design values kept by BeforePrint.
  SetTagStr(RareText(rtTempTag));
  FHyperlink->SetValue(RareText(rtTempHyperlink));
}

void TfrxView::ExpandData(const TfrxCalc& calc, StringView scriptLanguage) {
  // The tag is rewritten only when it holds an opening bracket.
  if (TagStr().find(u'[') != String::npos) SetTagStr(frxExpandBrackets(TagStr(), calc));
  // Only the first character of the separator is used; an empty separator stays empty.
  const String separator = FHyperlink->ValuesSeparator().substr(0, 1);
  const String& value = FHyperlink->Value();
  if (value.find(u'[') != String::npos) {
    TStringList items;
    // Each separated part is expanded on its own and the parts are rejoined, so with separator ";"
    // the value "[a];[b]" becomes the two results joined by ";"; when the split yields no items,
    // the whole value is expanded at once.
    SplitBySeparator(items, value, separator);
    if (items.Count() == 0) {
      FHyperlink->SetValue(frxExpandBrackets(value, calc));
    } else {
      String joined;
      for (int i = 0; i < items.Count(); ++i)
        joined += (i > 0 ? separator : String()) + frxExpandBrackets(items.Strings(i), calc);
      FHyperlink->SetValue(joined);
    }
  }
  // When the hyperlink has expressions, their results replace the value expanded above.
  const String& expression = FHyperlink->Expression();
  if (expression.empty()) return;
  TStringList expressions;
  SplitBySeparator(expressions, expression, separator);
  // A split that yields nothing leaves the whole expression as the only one.
  if (expressions.Count() == 0) expressions.Add(expression);
  String joined;
  for (int i = 0; i < expressions.Count(); ++i) {
    const Variant result = calc(expressions.Strings(i));
    // Strings are quoted for the script and other values are not: in PascalScript the result
    // O'Neil becomes 'O''Neil', while 5 stays 5.
    const String text = VarIsStr(result) ? QuoteForScript(VarToStr(result), scriptLanguage)
                                         : VarToStr(result);
    joined += (i > 0 ? separator : String()) + text;
  }
  FHyperlink->SetValue(joined);
}

void TfrxView::Published(TPublished<TfrxView>& p) {
  p.Property(u"Align", &TfrxView::Align, &TfrxView::SetAlign).Default(baNone);
  p.Property(u"Printable", &TfrxView::Printable, &TfrxView::SetPrintable).Default(true);
  p.Property(u"ShiftMode", &TfrxView::ShiftMode, &TfrxView::SetShiftMode).Default(smAlways);
  p.Property(u"Left", &TfrxView::Left, &TfrxView::SetLeft);
  p.Property(u"Top", &TfrxView::Top, &TfrxView::SetTop);
  p.Property(u"Width", &TfrxView::Width, &TfrxView::SetWidth);
  p.Property(u"Height", &TfrxView::Height, &TfrxView::SetHeight);
  p.Property(u"GroupIndex", &TfrxView::GroupIndex, &TfrxView::SetGroupIndex).Default(0);
  // Restrictions are stored only when at least one is set.
  p.Property(u"Restrictions", &TfrxView::Restrictions, &TfrxView::SetRestrictions)
      .Stored([](const TfrxView& v) { return !v.Restrictions().Empty(); });
  p.Property(u"Visible", &TfrxView::Visible, &TfrxView::SetVisible).Default(true);
  p.Property(u"OnAfterData", &TfrxView::OnAfterData, &TfrxView::SetOnAfterData);
  p.Property(u"OnAfterPrint", &TfrxView::OnAfterPrint, &TfrxView::SetOnAfterPrint);
  p.Property(u"OnBeforePrint", &TfrxView::OnBeforePrint, &TfrxView::SetOnBeforePrint);
  p.Property(u"OnMouseEnter", &TfrxView::OnMouseEnter, &TfrxView::SetOnMouseEnter);
  p.Property(u"OnMouseLeave", &TfrxView::OnMouseLeave, &TfrxView::SetOnMouseLeave);
  p.Property(u"OnMouseDown", &TfrxView::OnMouseDown, &TfrxView::SetOnMouseDown);
  p.Property(u"OnMouseMove", &TfrxView::OnMouseMove, &TfrxView::SetOnMouseMove);
  p.Property(u"OnMouseUp", &TfrxView::OnMouseUp, &TfrxView::SetOnMouseUp);
  p.Property(u"OnPreviewClick", &TfrxView::OnPreviewClick, &TfrxView::SetOnPreviewClick);
  p.Property(u"OnPreviewDblClick", &TfrxView::OnPreviewDblClick,
             &TfrxView::SetOnPreviewDblClick);
  p.Property(u"Hyperlink", &TfrxView::Hyperlink, &TfrxView::SetHyperlink);
  p.Property(u"Hint", &TfrxView::Hint, &TfrxView::SetHint);
  p.Property(u"ShowHint", &TfrxView::ShowHint, &TfrxView::SetShowHint).Default(false);
  // Visibility is stored only when it differs from preview, export and print together, the value a
  // new view starts with.
  p.Property(u"Visibility", &TfrxView::Visibility, &TfrxView::SetVisibility)
      .Stored([](const TfrxView& v) {
        return v.Visibility() != TfrxVisibilityTypes{vsPreview, vsExport, vsPrint};
      });
}

void TfrxStretcheable::Published(TPublished<TfrxStretcheable>& p) {
  p.Property(u"StretchMode", &TfrxStretcheable::StretchMode, &TfrxStretcheable::SetStretchMode)
      .Default(smDontStretch);
}
