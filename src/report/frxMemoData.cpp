// A memo's text per printed record: the bound field or the bracketed expressions evaluated by the
// report and formatted, highlights, suppressed repeats, the flow into a second memo, and the
// markers that only the drawing of a page can fill in.
#include <algorithm>
#include <cmath>

#include "base/datetime.h"
#include "base/filer.h"
#include "base/formatsettings.h"
#include "base/strutils.h"
#include "report/frxClass.h"
#include "report/frxCollections.h"
#include "report/frxDataSet.h"
#include "report/frxMemoView.h"
#include "report/frxUnicodeUtils.h"
#include "report/frxUtils.h"
#include "report/frxXML.h"
#include "report/frxXMLSerializer.h"

namespace {

// A number that is 0 (HideZeros); strings never are.
bool IsZero(const Variant& value) {
  if (VarIsStr(value) || VarIsNull(value) || VarIsEmpty(value)) return false;
  try {
    return value == Variant(0);
  } catch (const Exception&) {
    return false;
  }
}

// The text's bytes in code page `from` read in code page `to`. Unchanged when either step would
// lose a character: a character `from` lacks (Arabic under 1252) or a byte `to` does not define.
String Recode(const String& text, std::uint32_t from, std::uint32_t to) {
  if (from == to || text.empty()) return text;
  try {
    const std::string bytes = StringToAnsi(text, from);
    if (AnsiToString(bytes, from) != text) return text;
    String result = AnsiToString(bytes, to);
    if (StringToAnsi(result, to) != bytes) return text;
    return result;
  } catch (const Exception&) {
    return text;  // a character set or code page this system cannot convert
  }
}

// Replaces every occurrence of `marker`, ignoring case.
bool ReplaceMarker(String& text, StringView marker, const String& value) {
  const String upper = UpperCase(text);
  const String upperMarker = UpperCase(marker);
  bool found = false;
  String result;
  size_t from = 0;
  for (size_t at = upper.find(upperMarker); at != String::npos;
       at = upper.find(upperMarker, from)) {
    result.append(text, from, at - from);
    result += value;
    from = at + marker.size();
    found = true;
  }
  if (!found) return false;
  result.append(text, from, String::npos);
  text = std::move(result);
  return true;
}

// An inline format: "n%2.2f", "dd.mm.yyyy", "bNo,Yes"; the first character gives the kind.
std::unique_ptr<TfrxFormat> InlineFormat(const String& inlineText) {
  auto format = std::make_unique<TfrxFormat>(nullptr);
  String formatStr = inlineText;
  if (!inlineText.empty()) {
    switch (inlineText[0]) {
      case u'N':
      case u'n':
        format->SetKind(fkNumeric);
        for (Char& c : formatStr)
          if (c == u',' || c == u'-' || c == u'.') {
            format->SetDecimalSeparator(String(1, c));
            c = u'.';
          }
        break;
      case u'D':
      case u'T':
      case u'd':
      case u't':
        format->SetKind(fkDateTime);
        break;
      case u'B':
      case u'b':
        format->SetKind(fkBoolean);
        break;
      default:
        break;
    }
    formatStr = formatStr.substr(1, 255);
  }
  format->SetFormatStr(formatStr);
  return format;
}

String FormatNumber(const Variant& value, const TfrxFormat& format) {
  const String& formatStr = format.FormatStr();
  String result;
  if (formatStr.find(u'#') != String::npos || formatStr.starts_with(u'0'))
    result = FormatFloat(formatStr, value.AsDouble());
  else if (formatStr.find(u'd') != String::npos || formatStr.find(u'u') != String::npos)
    result = Format(formatStr, {value.AsInteger()});
  else
    result = Format(formatStr, {static_cast<Extended>(value.AsDouble())});
  // The system separators are exchanged for the format's; the decimal position is found first,
  // so that the two may be swapped.
  const TFormatSettings& settings = FormatSettings();
  const String& decimal = format.DecimalSeparator();
  const String& thousand = format.ThousandSeparator();
  size_t decimalAt = String::npos;
  if (decimal.size() == 1 && decimal[0] != settings.DecimalSeparator)
    decimalAt = result.rfind(settings.DecimalSeparator);
  if (thousand.size() == 1 && thousand[0] != settings.ThousandSeparator)
    for (Char& c : result)
      if (c == settings.ThousandSeparator) c = thousand[0];
  if (decimalAt != String::npos) result[decimalAt] = decimal[0];
  return result;
}

}  // namespace

// ---- Formats and highlights as properties

TfrxFormatCollection* TfrxCustomMemoView::Formats() const {
  if (FFormats == nullptr)
    FFormats = std::make_unique<TfrxFormatCollection>(const_cast<TfrxCustomMemoView*>(this));
  return FFormats.get();
}

TfrxHighlightCollection* TfrxCustomMemoView::Highlights() const {
  if (FHighlights == nullptr)
    FHighlights = std::make_unique<TfrxHighlightCollection>(const_cast<TfrxCustomMemoView*>(this));
  return FHighlights.get();
}

TfrxFormat* TfrxCustomMemoView::AddDisplayFormat() const { return Formats()->Add(); }

TfrxHighlight* TfrxCustomMemoView::Highlight() const {
  if (HighlightCount() == 0) Highlights()->Add();
  return FHighlights->Items(0);
}

void TfrxCustomMemoView::WriteNestedProperties(TfrxXMLItem* item) {
  if (FormatCount() > 1) WriteCollectionToXML(FFormats.get(), u"Formats", item, nullptr, this);
  if (HighlightCount() > 1)
    WriteCollectionToXML(FHighlights.get(), u"Highlights", item, nullptr, this);
}

bool TfrxCustomMemoView::ReadNestedProperty(TfrxXMLItem* item) {
  TCollection* collection = nullptr;
  if (SameText(item->Name(), u"Formats"))
    collection = Formats();
  else if (SameText(item->Name(), u"Highlights"))
    collection = Highlights();
  if (collection == nullptr) return false;
  collection->Clear();
  ReadCollectionFromXML(collection, item, this, nullptr);
  return true;
}

void TfrxCustomMemoView::DefineProperties(TFiler& filer) {
  inherited::DefineProperties(filer);
  // The lists are made only when one is read or written.
  auto define = [&](const char16_t* name, auto list, int count) {
    filer.DefineProperty(
        name,
        [this, list](TReader& reader) {
          TCollection* collection = (this->*list)();
          collection->Clear();
          ReadCollectionFromStream(collection, reader, this);
        },
        [this, list](TWriter& writer) { WriteCollectionToStream((this->*list)(), writer, this); },
        count > 1);
  };
  define(u"Formats", &TfrxCustomMemoView::Formats, FormatCount());
  define(u"Highlights", &TfrxCustomMemoView::Highlights, HighlightCount());
}

// ---- Character sets

bool TfrxCustomMemoView::ConvertsCharset() const {
  return Font()->Charset() != 1 && !FUseDefaultCharset;  // 1: the default character set
}

String TfrxCustomMemoView::ToFontCharset(String text) const {
  if (!ConvertsCharset()) return text;
  try {
    return Recode(text, SystemAnsiCodePage(), CharSetToCodePage(Font()->Charset()));
  } catch (const Exception&) {
    return text;
  }
}

String TfrxCustomMemoView::FromFontCharset(String text) const {
  if (!ConvertsCharset()) return text;
  try {
    return Recode(text, CharSetToCodePage(Font()->Charset()), SystemAnsiCodePage());
  } catch (const Exception&) {
    return text;
  }
}

String TfrxCustomMemoView::AnsiText() const { return ToFontCharset(FMemo->Text()); }

void TfrxCustomMemoView::SetAnsiText(const String& value) { FMemo->SetText(FromFontCharset(value)); }

// ---- Evaluation

String TfrxCustomMemoView::GetComponentText() {
  String text = FMemo->Text();
  if (FAllowExpressions) {
    const size_t at = UpperCase(text).find(u"[TOTALPAGES]");
    if (at != String::npos) text.replace(at, 12, IntToStr(FTotalPages));
  }
  return text;
}

String TfrxCustomMemoView::FormatData(const Variant& value, TfrxFormat* format) {
  if (format == nullptr) format = DisplayFormat();
  if (VarIsNull(value)) return {};
  // A text in the default character set is returned as made: passing it through ToFontCharset
  // moves it once more, a call into the C library for a short text.
  const auto plain = [&] {
    return ConvertsCharset() ? ToFontCharset(VarToStr(value)) : VarToStr(value);
  };
  if (format->Kind() == fkText) return plain();
  try {
    switch (format->Kind()) {
      case fkNumeric:
        return FormatNumber(value, *format);
      case fkDateTime: {
        String result;
        DateTimeToString(result, format->FormatStr(), VarToDateTime(value));
        return result;
      }
      case fkBoolean: {
        const String& texts = format->FormatStr();
        const size_t comma = texts.find(u',');
        if (frxIsTrue(value)) return comma == String::npos ? texts.substr(0, 255) : texts.substr(comma + 1, 255);
        return comma == String::npos ? String() : texts.substr(0, comma);
      }
      default:
        return plain();
    }
  } catch (const Exception&) {
    return plain();
  }
}

std::unique_ptr<TfrxCustomMemoView::TTextPlan> TfrxCustomMemoView::TakeTextPlan() {
  if (FTextPlan != nullptr && FTextPlan->Delimiters == FExpressionDelimiters &&
      FMemo->TextEquals(FTextPlan->Text))
    return std::move(FTextPlan);
  auto plan = std::make_unique<TTextPlan>();
  plan->Text = FMemo->Text();
  plan->Delimiters = FExpressionDelimiters;
  const size_t comma = FExpressionDelimiters.find(u',');
  const StringView delimiters = FExpressionDelimiters;
  const StringView open = delimiters.substr(0, comma);
  const StringView close =
      comma == String::npos ? StringView() : delimiters.substr(comma + 1, 255);
  plan->HasOpen = !open.empty() && plan->Text.find(open) != String::npos;
  if (plan->HasOpen) {
    TfrxDelimitedText parts = frxSplitDelimited(plan->Text, open, close);
    plan->Literals = std::move(parts.Literals);
    for (String& expression : parts.Expressions) {
      TTextPlan::TExpression& item = plan->Expressions.emplace_back();
      // A ")" after the mark means " #" belongs to the expression (a text or a call).
      if (const size_t at = expression.find(u" #");
          at != String::npos && expression.find(u')', at + 2) == String::npos) {
        item.InlineFormat = InlineFormat(expression.substr(at + 2));
        expression.resize(at);
      }
      if (SameText(expression, u"TOTALPAGES#"))
        item.Marker = u"[TotalPages#]";
      else if (SameText(expression, u"COPYNAME#"))
        item.Marker = u"[CopyName#]";
      else
        item.SysVariable = frxSysVariableIndex(expression);
      item.Expression = std::move(expression);
    }
  }
  return plan;
}

String TfrxCustomMemoView::CalcAndFormat(const TTextPlan::TExpression& expression,
                                         TfrxFormat* format) {
  if (expression.InlineFormat != nullptr) format = expression.InlineFormat.get();
  Variant value;
  if (!expression.Marker.empty()) {
    value = String(expression.Marker);
  } else {
    TfrxReport* report = Report();
    if (report == nullptr) return {};
    if (ConvertsCharset())
      FValue = report->Calc(FromFontCharset(expression.Expression));
    else if (expression.SysVariable >= 0)
      FValue = report->SysVariableValue(expression.SysVariable);
    else
      FValue = report->Calc(expression.Expression);
    value = FValue;
  }
  if (FHideZeros && IsZero(value)) return {};
  return FormatData(value, format);
}

void TfrxCustomMemoView::ExpandPlan(const TTextPlan& plan, String& text) {
  text.assign(plan.Literals[0]);
  const int lastFormat = FormatCount() - 1;
  for (size_t i = 0; i < plan.Expressions.size(); ++i) {
    // Format i serves expression i; the last one serves the rest.
    text += CalcAndFormat(plan.Expressions[i],
                          FFormats->Items(std::min(static_cast<int>(i), lastFormat)));
    text += plan.Literals[i + 1];
  }
}

TfrxCustomMemoView::TPrintState& TfrxCustomMemoView::PrintState() {
  if (FPrint == nullptr) FPrint = std::make_unique<TPrintState>();
  return *FPrint;
}

void TfrxCustomMemoView::BeforePrint() {
  inherited::BeforePrint();
  if (!IsDataField()) {
    String& temp = PrintState().TempMemo;
    temp.clear();
    FMemo->AppendText(temp);
  }
}

void TfrxCustomMemoView::AfterPrint() {
  TPrintState& print = PrintState();
  if (!IsDataField()) FMemo->SetText(print.TempMemo);
  if (print.HighlightActivated) {
    SetFill(print.TempFill.get());
    SetFont(print.TempFont.get());
    SetFrame(print.TempFrame.get());
    SetVisible(print.TempVisible);
    print.TempFill.reset();
    print.TempFont.reset();
    print.TempFrame.reset();
    print.HighlightActivated = false;
  }
  inherited::AfterPrint();
}

void TfrxCustomMemoView::ApplyHighlight(TfrxHighlight* highlight) {
  if (highlight == nullptr) return;
  if (highlight->ApplyFont) SetFont(highlight->Font());
  if (highlight->ApplyFill) SetFill(highlight->Fill());
  if (highlight->ApplyFrame) SetFrame(highlight->Frame());
  SetVisible(highlight->Visible);
}

void TfrxCustomMemoView::ApplyPreviewHighlight() {
  if (HighlightCount() > 0 && FHighlights->Items(0)->Active)
    ApplyHighlight(FHighlights->Items(0));
}

void TfrxCustomMemoView::GetData() {
  inherited::GetData();
  TfrxFormat* const format = DisplayFormat();
  TfrxReport* report = Report();

  if (IsDataField()) {
    TfrxDataSet* dataSet = DataSet();
    // A text field, as nearly all are, is read with its value at once; a blob is read whole.
    String& text = PrintState().FieldText;
    bool blob = false;
    if (format->Kind() == fkText && dataSet->ValueAndText(DataField(), FValue, text)) {
      if (ConvertsCharset())
        FMemo->SetText(ToFontCharset(text));
      else
        FMemo->SetText(text);
    } else if (dataSet->IsBlobField(DataField())) {
      dataSet->AssignBlobTo(DataField(), FMemo.get());
      blob = true;
    } else {
      FValue = dataSet->Value(DataField());
      FMemo->SetText(FormatData(FValue, format));
    }
    if (!blob && FHideZeros && IsZero(FValue)) FMemo->SetText(String());
  } else if (FAllowExpressions && report != nullptr) {
    // Held here while the expressions run: one of them may print this memo again.
    std::unique_ptr<TTextPlan> plan = TakeTextPlan();
    if (plan->HasOpen) {
      // Taken out of the print state while expanding, for the same reason as the plan.
      String text = std::move(PrintState().ExpandedText);
      ExpandPlan(*plan, text);
      FTextPlan = std::move(plan);
      FMemo->SetText(text);
      PrintState().ExpandedText = std::move(text);
    } else {
      FTextPlan = std::move(plan);
    }
  }

  if (report == nullptr) return;
  report->SetLocalValue(FValue);

  for (int i = 0; i < HighlightCount(); ++i) {
    TfrxHighlight* highlight = FHighlights->Items(i);
    if (Trim(highlight->Condition()).empty() || !frxIsTrue(report->Calc(highlight->Condition())))
      continue;
    TPrintState& print = PrintState();
    print.TempFill = frxCreateFill(FillType());
    print.TempFill->Assign(Fill());
    print.TempFont = std::make_unique<TFont>();
    print.TempFont->Assign(Font());
    print.TempFrame = std::make_unique<TfrxFrame>();
    print.TempFrame->Assign(Frame());
    print.TempVisible = Visible();
    print.HighlightActivated = true;
    ApplyHighlight(highlight);
    break;
  }

  if (FSuppressRepeated) {
    String& last = PrintState().LastValue;
    const String text = FMemo->Text();
    if (text == last)
      FMemo->SetText(String());
    else
      last = text;
  }

  if (FFlowTo != nullptr) {
    InitPart();
    DrawPart();
    FFlowTo->SetText(FPrint->PartMemo);
    FFlowTo->SetAllowExpressions(false);
  }
}

void TfrxCustomMemoView::ExtractMacros() {
  if (!FAllowExpressions) return;
  // Both markers end in "#]": a text without it, as nearly all are, is drawn at once, without
  // being joined, upper-cased twice and the copy's name looked up. A line break never stands
  // inside a marker.
  bool marked = false;
  for (int i = 0; i < FMemo->Count() && !marked; ++i)
    marked = FMemo->Line(i).find(u"#]") != String::npos;
  if (!marked) return;
  String text = FMemo->Text();
  bool changed = ReplaceMarker(text, u"[TOTALPAGES#]", IntToStr(FTotalPages));
  const int copyName = GlobalVariables().IndexOf(u"CopyName" + IntToStr(FCopyNo));
  changed |= ReplaceMarker(
      text, u"[COPYNAME#]",
      copyName >= 0 ? VarToStr(GlobalVariables().Items(copyName)->Value()) : String());
  if (changed) FMemo->SetText(text);
}
