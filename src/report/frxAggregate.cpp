// Totals: finding the total calls in text objects, accumulating printed rows and the lookup the
// report's total functions make.
#include "report/frxAggregate.h"

#include <algorithm>
#include <functional>

#include "base/strutils.h"
#include "report/frxBands.h"
#include "report/frxClass.h"
#include "report/frxDataSet.h"
#include "report/frxMemoView.h"
#include "report/frxPages.h"
#include "report/frxUtils.h"

namespace {

// Expects an upper-cased name. Any name other than these four, COUNT included, yields agCount.
TfrxAggregateFunction FunctionOf(const String& name) {
  if (name == u"SUM") return agSum;
  if (name == u"AVG") return agAvg;
  if (name == u"MIN") return agMin;
  if (name == u"MAX") return agMax;
  return agCount;
}

// The comparison keeps case, and Search passes words as written, so only the upper-case spellings
// are taken as total calls there.
bool IsTotalName(const String& word) {
  return word == u"SUM" || word == u"AVG" || word == u"MIN" || word == u"MAX" || word == u"COUNT";
}

// These characters cannot begin a name and are stepped over one at a time. Quotes, parentheses and
// angle brackets are absent because Search handles them itself.
bool InSkipSet(Char c) {
  return (c >= 1 && c <= 32) || (c >= u'0' && c <= u'9') ||
         String(u"!#$%&*+,-./=[]^|").find(c) != String::npos;
}

// These characters end a name. Digits are absent so that names may contain them, and ( is present
// so that a call's name stops at its bracket.
bool InEndSet(Char c) {
  return (c >= 1 && c <= 32) || String(u"!#$%&(*+,-./=[]^|").find(c) != String::npos;
}

// The index just past the quoted text that starts at `i`.
size_t SkipQuoted(const String& text, size_t i) {
  // A quote is closed by the next quote of the same kind, with no escapes; an unclosed quote runs
  // to the end. Example: text 'ab'x with i at 0 finds the close at 3 and returns 4.
  const Char quote = text[i];
  size_t j = text.find(quote, i + 1);
  return j == String::npos ? text.size() : j + 1;
}

// The index of the character that closes the bracket at `i` (quotes respected), or the end.
size_t MatchingClose(const String& text, size_t i, Char open, Char close) {
  // Expects text[i] to be `open`, which raises depth to 1. Example: (a(b)c)d from 0 goes to depth
  // 1, then 2, back to 1 at index 4 and to 0 at index 6, which is returned.
  int depth = 0;
  for (size_t j = i; j < text.size();) {
    const Char c = text[j];
    if (c == u'"' || c == u'\'') {
      j = SkipQuoted(text, j);
      continue;
    }
    if (c == open) ++depth;
    if (c == close && --depth == 0) return j;
    ++j;
  }
  return text.size();
}

// The arguments of a call, split at commas outside parentheses and quotes, each trimmed.
std::vector<String> SplitArguments(const String& args) {
  std::vector<String> result;
  int depth = 0;
  size_t start = 0;
  // Commas inside quoted text or nested parentheses do not split. Example: f(a,b), 'x,y' gives
  // f(a,b) and 'x,y'.
  for (size_t j = 0; j < args.size();) {
    const Char c = args[j];
    if (c == u'"' || c == u'\'') {
      j = SkipQuoted(args, j);
      continue;
    }
    if (c == u'(') ++depth;
    if (c == u')') --depth;
    if (c == u',' && depth == 0) {
      result.push_back(Trim(args.substr(start, j - start)));
      start = j + 1;
    }
    ++j;
  }
  // The last piece is always pushed, so empty text gives one empty argument.
  result.push_back(Trim(args.substr(start)));
  return result;
}

}  // namespace

// ---- One total

TfrxAggregateItem::TfrxAggregateItem(TfrxReport* report, TfrxAggregateFunction function,
                                     const String& expression, TfrxBand* band,
                                     TfrxBand* parentBand, int flags, TfrxComponent* memo,
                                     const String& originalName)
    : FAggregateFunction(function),
      FExpression(expression),
      FBand(band),
      FParentBand(parentBand),
      FCountInvisibleBands((flags & 1) != 0),
      FDontReset((flags & 2) != 0),
      FIsPageFooter(dynamic_cast<TfrxPageFooter*>(parentBand) != nullptr),
      FMemo(memo),
      FOriginalName(originalName),
      FReport(report) {
  // FItemsCount is still 0 here, so the don't-reset flag cannot block this first reset.
  Reset();
}

void TfrxAggregateItem::Combine(Variant& total, int& count, const Variant& value) const {
  // The first value starts the total as it is; a NULL value on a NULL total leaves it NULL.
  if (VarIsNull(total) || VarIsEmpty(total)) {
    total = value;
  } else if (!VarIsNull(value) && !VarIsEmpty(value)) {
    switch (FAggregateFunction) {
      case agSum:
      case agAvg: total = total + value; break;
      case agMin:
        if (value < total) total = value;
        break;
      case agMax:
        if (value > total) total = value;
        break;
      case agCount: break;
    }
  }
  // Only AVG leaves empty values out of the count, so its divisor is the number of rows that have
  // a value. Example: values 2, NULL and 4 give total 6, count 2 and average 3. Every other
  // function counts each row, which is what COUNT reports.
  if (FAggregateFunction != agAvg || !(VarIsNull(value) || VarIsEmpty(value))) ++count;
}

void TfrxAggregateItem::Calc() {
  // A band that is null, or hidden without the count-invisible flag, adds nothing.
  if (FBand == nullptr || (!FBand->Visible() && !FCountInvisibleBands)) return;
  // The expression is evaluated with the text object as the report's current object.
  FReport->SetCurObject(FMemo);
  Variant value = Null();
  if (FAggregateFunction != agCount) {
    value = FReport->Calc(FExpression);
    // A true result is taken as the number 1 before it is combined.
    if (VarType(value) == varBoolean && value.AsBoolean()) value = 1;
  }
  // Rows in a vertical column go to the per-column arrays, and page-footer rows kept together go
  // to the buffer. All other rows go to the running total, whose previous state is saved first for
  // DeleteValue.
  if (FVColumn >= 1) {
    const size_t index = static_cast<size_t>(FVColumn);
    if (FItemsArray.size() <= index) {
      // Both arrays grow in one step to at least 1001 entries. Example: a first row in column 3
      // sizes them to 1001; a later row in column 1500 sizes them to 1501.
      FItemsArray.resize(std::max<size_t>(index + 1, 1001), Null());
      FItemsCountArray.resize(FItemsArray.size(), 0);
    }
    Combine(FItemsArray[index], FItemsCountArray[index], value);
  } else if (FKeeping) {
    Combine(FTempItemsValue, FTempItemsCount, value);
  } else {
    // Only this path saves the previous state, so DeleteValue can withdraw only a row added here,
    // and only the last one.
    FLastCount = FItemsCount;
    FLastValue = FItemsValue;
    Combine(FItemsValue, FItemsCount, value);
  }
}

Variant TfrxAggregateItem::Value() const {
  Variant value = FItemsValue;
  int count = FItemsCount;
  // Once any column has been used, the column arrays answer. FVColumn 0 reads index 0, which Calc
  // never fills, and so gives 0.
  if (!FItemsArray.empty()) {
    const size_t index = static_cast<size_t>(std::max(FVColumn, 0));
    value = index < FItemsArray.size() ? FItemsArray[index] : Null();
    count = index < FItemsCountArray.size() ? FItemsCountArray[index] : 0;
  }
  Variant result;
  switch (FAggregateFunction) {
    case agAvg:
      result =
          VarIsNull(value) || VarIsEmpty(value) || count == 0 ? Null() : value / Variant(count);
      break;
    case agCount: result = count; break;
    default: result = value; break;
  }
  return VarIsNull(result) || VarIsEmpty(result) ? Variant(0) : result;
}

void TfrxAggregateItem::Reset() {
  // A don't-reset total keeps running once it holds a row; ClearValues is what restarts it.
  if (FDontReset && FItemsCount != 0) return;
  FItemsCount = 0;
  FItemsValue = Null();
  FItemsArray.clear();
  FItemsCountArray.clear();
}

void TfrxAggregateItem::DeleteValue() {
  // Restores the one saved state; a second call restores the same state, not an earlier one.
  FItemsCount = FLastCount;
  FItemsValue = FLastValue;
}

void TfrxAggregateItem::StartKeep() {
  // Only totals shown in a page footer buffer kept rows. A second StartKeep while already keeping
  // does not clear the buffer.
  if (!FIsPageFooter || FKeeping) return;
  FKeeping = true;
  FTempItemsCount = 0;
  FTempItemsValue = Null();
}

void TfrxAggregateItem::EndKeep() {
  if (!FIsPageFooter || !FKeeping) return;
  FKeeping = false;
  // A count adds up like a sum; the buffer's own count is added below.
  int ignored = 0;
  // For SUM and AVG the buffer's sum is added to the total and the counts are added below, so AVG
  // divides the combined sum by the combined count. For MIN and MAX the buffer's extreme is
  // compared in.
  Combine(FItemsValue, ignored, FTempItemsValue);
  FItemsCount += FTempItemsCount;
}

// ---- Finding the calls

// One text object's search: the default band, the parent band, and the report variables whose
// values were searched already (each at most once, so that variables naming each other end).
class TfrxAggregateList::TScan {
 public:
  TScan(TfrxAggregateList& list, TfrxDataBand* defaultBand, TfrxCustomMemoView* memo)
      : FList(list), FDefaultBand(defaultBand), FMemo(memo) {}

  void Expression(const String& expression) {
    // A bare variable or field name is handled as a whole; anything else is searched as text.
    if (WholeNameHandled(Trim(expression))) return;
    Search(expression);
  }

 private:
  // A report variable's value is searched in its place; a field holds no call.
  bool WholeNameHandled(const String& name) {
    TfrxReport* report = FList.FReport;
    // FVisited holds names upper-cased, so spellings that differ only in case count as one
    // variable.
    const int index = report->Variables().IndexOf(name);
    if (index >= 0) {
      const String key = UpperCase(name);
      if (std::find(FVisited.begin(), FVisited.end(), key) != FVisited.end()) return true;
      FVisited.push_back(key);
      const Variant& value = report->Variables().Items(index)->Value();
      // A NULL or empty variable value is searched as empty text.
      Search(VarIsNull(value) || VarIsEmpty(value) ? String() : VarToStr(value));
      return true;
    }
    TfrxDataSet* dataSet;
    String field;
    report->GetDatasetAndField(name, dataSet, field);
    // Returns true for a data-set field, which holds no call. Anything unknown gives false, and
    // Expression then searches it as text.
    return dataSet != nullptr && !field.empty();
  }

  void Search(const String& text) {
    size_t i = 0;
    // Scans left to right: quoted text is skipped, the insides of parentheses and angle brackets
    // are searched, and each other word is either a total call or a name to resolve.
    while (i < text.size()) {
      const Char c = text[i];
      if (InSkipSet(c)) {
        ++i;
      } else if (c == u'"' || c == u'\'') {
        i = SkipQuoted(text, i);
      } else if (c == u'(') {
        const size_t close = MatchingClose(text, i, u'(', u')');
        // close is the text's end when no bracket matches. The min keeps the length from
        // underflowing, and i past the end stops the loop.
        Search(text.substr(i + 1, close - std::min(close, i + 1)));
        i = close + 1;
      } else if (c == u'<') {
        const size_t close = MatchingClose(text, i, u'<', u'>');
        Search(text.substr(i + 1, close - std::min(close, i + 1)));
        i = close + 1;
      } else {
        size_t end = i;
        while (end < text.size() && !InEndSet(text[end])) ++end;
        const String word = text.substr(i, end - i);
        if (!IsTotalName(word)) {
          // A variable named inside a larger expression is followed into its value.
          WholeNameHandled(word);
          i = end;
        } else if (end < text.size() && text[end] == u'(') {
          const size_t close = MatchingClose(text, end, u'(', u')');
          // The whole call, from name to closing bracket, is taken, and calls nested in its
          // arguments are not searched separately.
          AddAggregate(text.substr(i, std::min(close + 1, text.size()) - i));
          i = close + 1;
        } else {
          i = end;
        }
      }
    }
  }

  void AddAggregate(const String& call) {
    const String trimmed = Trim(call);
    // Search calls this only with text that contains the opening bracket.
    const size_t open = trimmed.find(u'(');
    const String name = UpperCase(Trim(trimmed.substr(0, open)));
    String args = trimmed.substr(open + 1);
    if (!args.empty() && args.back() == u')') args.pop_back();
    std::vector<String> parts = SplitArguments(args);
    // Missing arguments become empty strings. COUNT takes (band, flags) and the others take
    // (expression, band, flags). Example: SUM(<x>, MasterData1, 2) gives expression <x>, band
    // MasterData1 and flags 2, which means don't reset.
    parts.resize(std::max<size_t>(parts.size(), 3));
    const TfrxAggregateFunction function = FunctionOf(name);
    const bool count = function == agCount;
    const String expression = count ? String() : parts[0];
    const String bandName = count ? parts[0] : parts[1];
    const String flagsText = count ? parts[1] : parts[2];
    TfrxReport* report = FList.FReport;
    // An empty band argument means the data band whose footers are being scanned. A name that
    // finds no band gives null, so the item never adds a row.
    TfrxBand* band = bandName.empty() ? FDefaultBand
                                      : dynamic_cast<TfrxBand*>(report->FindObject(bandName));
    const int flags = flagsText.empty() ? 0 : StrToInt(flagsText);
    // The trimmed call text is kept as the name that GetValue by complexName matches.
    FList.FList.push_back(std::make_unique<TfrxAggregateItem>(
        report, function, expression, band, ParentBandOf(FMemo), flags, FMemo, trimmed));
  }

  // The band that shows the total: for an object moved into a vertical band from a band of
  // totals, that band, whose printing asks for the totals column by column.
  static TfrxBand* ParentBandOf(TfrxComponent* memo) {
    auto parent = dynamic_cast<TfrxBand*>(memo->Parent());
    // When there is no band parent or the parent is not vertical, the parent is returned as it is.
    if (parent == nullptr || !parent->Vertical()) return parent;
    auto original = dynamic_cast<TfrxBand*>(memo->FOriginalBand);
    const bool totals = dynamic_cast<TfrxReportSummary*>(original) != nullptr ||
                        dynamic_cast<TfrxPageFooter*>(original) != nullptr ||
                        dynamic_cast<TfrxFooter*>(original) != nullptr ||
                        dynamic_cast<TfrxGroupFooter*>(original) != nullptr;
    return totals ? original : parent;
  }

  TfrxAggregateList& FList;
  TfrxDataBand* FDefaultBand;
  TfrxCustomMemoView* FMemo;
  std::vector<String> FVisited;
};

void TfrxAggregateList::AddItems(TfrxReportPage* page) {
  auto scanBand = [&](TfrxBand* band, TfrxDataBand* defaultBand) {
    // Each band is scanned together with its chain of child bands.
    for (; band != nullptr; band = band->Child()) {
      for (TfrxComponent* obj : band->Objects()) {
        auto memo = dynamic_cast<TfrxCustomMemoView*>(obj);
        if (memo == nullptr || !memo->AllowExpressions()) continue;
        const String& delimiters = memo->ExpressionDelimiters();
        // The delimiters are given as "open,close"; a pair that lacks either side is skipped.
        const size_t comma = delimiters.find(u',');
        const String open = delimiters.substr(0, comma);
        const String close = comma == String::npos ? String() : delimiters.substr(comma + 1);
        if (open.empty() || close.empty()) continue;
        const String text = memo->Text();
        size_t from = 0;
        while ((from = text.find(open, from)) != String::npos) {
          int startPos = static_cast<int>(from) + 1, endPos = 0;
          const String expression = FindBracketedText(text, open, close, endPos, startPos);
          // When there is no progress there is no further expression, and stopping here keeps the
          // loop from repeating forever.
          if (endPos <= startPos) break;
          // A new scan is made for each expression, so each one starts with no variables visited.
          TScan(*this, defaultBand, memo).Expression(expression);
          from = static_cast<size_t>(endPos);
        }
      }
    }
  };
  std::function<void(TfrxBand*)> scanData = [&](TfrxBand* b) {
    // Every band in the page's FSubBands and FVSubBands, and every detail reached from them, is
    // handled as a data band.
    auto data = static_cast<TfrxDataBand*>(b);
    // Totals in this band's footer, in the footers of the bands in its FGroup's FSubBands, default
    // to this data band; detail bands are then scanned the same way recursively.
    scanBand(data->FFooter, data);
    if (data->FGroup != nullptr)
      for (TfrxBand* header : data->FGroup->FSubBands) scanBand(header->FFooter, data);
    for (TfrxBand* detail : data->FSubBands) scanData(detail);
    // A vertical band's own objects are scanned too, with the band itself as the default.
    if (data->Vertical()) scanBand(data, data);
  };
  for (TfrxBand* band : page->FSubBands) scanData(band);
  for (TfrxBand* band : page->FVSubBands) scanData(band);
  // Totals in the page footer, column footer and summary default to the page's first data band; a
  // FindBand result of null leaves nothing to scan.
  if (!page->FSubBands.empty()) {
    auto first = static_cast<TfrxDataBand*>(page->FSubBands.front());
    scanBand(page->FindBand(TfrxPageFooter::StaticClass()), first);
    scanBand(page->FindBand(TfrxColumnFooter::StaticClass()), first);
    scanBand(page->FindBand(TfrxReportSummary::StaticClass()), first);
  }
}

// ---- The list

void TfrxAggregateList::AddValue(TfrxBand* band, int vColumn) {
  // Every item counting this band takes the row, in the given column.
  for (auto& item : FList)
    if (item->FBand == band) {
      item->FVColumn = vColumn;
      item->Calc();
    }
}

void TfrxAggregateList::DeleteValue(TfrxBand* band) {
  for (auto& item : FList)
    if (item->FBand == band) item->DeleteValue();
}

void TfrxAggregateList::Reset(TfrxBand* parentBand) {
  // Only totals shown in parentBand restart, and don't-reset ones that hold a row keep running.
  for (auto& item : FList)
    if (item->FParentBand == parentBand) item->Reset();
}

void TfrxAggregateList::StartKeep() {
  for (auto& item : FList) item->StartKeep();
}

void TfrxAggregateList::EndKeep() {
  for (auto& item : FList) item->EndKeep();
}

void TfrxAggregateList::ClearValues() {
  for (auto& item : FList) {
    // The flag is cleared just for this reset and then put back, so later resets still honour it.
    const bool dontReset = item->FDontReset;
    item->FDontReset = false;
    item->Reset();
    item->FDontReset = dontReset;
  }
}

// The first item shown in parentBand whose call text matches wins. No match gives NULL, not the 0
// that Value gives.
Variant TfrxAggregateList::GetValue(TfrxBand* parentBand, const String& complexName,
                                    int vColumn) {
  const String name = Trim(complexName);
  for (auto& item : FList)
    if (item->FParentBand == parentBand && SameText(item->FOriginalName, name)) {
      item->FVColumn = vColumn;
      return item->Value();
    }
  return Null();
}

// Both flag bits must match exactly and a null band matches any band; the first matching item
// wins.
Variant TfrxAggregateList::GetValue(TfrxBand* parentBand, int vColumn, const String& name,
                                    const String& expression, TfrxBand* band, int flags) {
  const TfrxAggregateFunction function = FunctionOf(UpperCase(name));
  const String trimmed = Trim(expression);
  for (auto& item : FList)
    if (item->FParentBand == parentBand && item->FAggregateFunction == function &&
        SameText(item->FExpression, trimmed) && (band == nullptr || item->FBand == band) &&
        item->FCountInvisibleBands == ((flags & 1) != 0) &&
        item->FDontReset == ((flags & 2) != 0)) {
      item->FVColumn = vColumn;
      return item->Value();
    }
  return Null();
}
