// Hyperlinks: copies, difference texts and the values for report variables.
#include "report/frxHyperlink.h"

#include "base/stringlist.h"
#include "report/frxClass.h"
#include "report/frxDiffText.h"
#include "report/frxUtils.h"
#include "report/frxXML.h"

void TfrxHyperlink::Assign(const TPersistent* source) {
  auto link = dynamic_cast<const TfrxHyperlink*>(source);
  // A source that is not a hyperlink leaves this one unchanged.
  if (link == nullptr) return;
  FKind = link->FKind;
  FDetailReport = link->FDetailReport;
  FDetailPage = link->FDetailPage;
  FExpression = link->FExpression;
  FReportVariable = link->FReportVariable;
  FValue = link->FValue;
  FValuesSeparator = link->FValuesSeparator;
  FTabCaption = link->FTabCaption;
}

namespace {

// Views compare their lengths first: the texts are nearly always equal (mostly empty).
inline bool Same(const String& a, const String& b) { return StringView(a) == StringView(b); }

}  // namespace

bool TfrxHyperlink::SameAs(const TfrxHyperlink& link) const {
  // The six lengths at once, then the letters of the texts that have any: asked for every
  // printed view, whose texts are nearly always its template's, and mostly empty.
  const size_t lengths = (FDetailReport.size() ^ link.FDetailReport.size()) |
                         (FDetailPage.size() ^ link.FDetailPage.size()) |
                         (FReportVariable.size() ^ link.FReportVariable.size()) |
                         (FTabCaption.size() ^ link.FTabCaption.size()) |
                         (FValue.size() ^ link.FValue.size()) |
                         (FValuesSeparator.size() ^ link.FValuesSeparator.size());
  // Compares `a.size()` characters of both texts. This is only valid because `&&` evaluates it
  // after the lengths were found equal.
  const auto letters = [](const String& a, const String& b) {
    return a.empty() || std::char_traits<Char>::compare(a.data(), b.data(), a.size()) == 0;
  };
  return FKind == link.FKind && lengths == 0 && letters(FDetailReport, link.FDetailReport) &&
         letters(FDetailPage, link.FDetailPage) &&
         letters(FReportVariable, link.FReportVariable) &&
         letters(FTabCaption, link.FTabCaption) && letters(FValue, link.FValue) &&
         letters(FValuesSeparator, link.FValuesSeparator);
}

void TfrxHyperlink::WriteDiff(String& out, const TfrxHyperlink* link, StringView prefix) const {
  // Equal links write nothing, which skips the six comparisons below for the common case.
  if (SameAs(*link)) return;
  // Names as pointers: a view of a literal measures it on every call.
  auto text = [&](const char16_t* name, const String& mine, const String& theirs) {
    // Each differing text is written XML-encoded under the prefix, for example "Hyperlink.Value"
    // for the prefix "Hyperlink".
    if (!Same(mine, theirs)) AppendDiff(out, String(prefix) + u"." + name, EncodeXMLText(mine));
  };
  if (FKind != link->FKind) AppendDiff(out, String(prefix) + u".Kind", IntToStr(FKind));
  text(u"DetailReport", FDetailReport, link->FDetailReport);
  text(u"DetailPage", FDetailPage, link->FDetailPage);
  text(u"ReportVariable", FReportVariable, link->FReportVariable);
  text(u"TabCaption", FTabCaption, link->FTabCaption);
  text(u"Value", FValue, link->FValue);
  text(u"ValuesSeparator", FValuesSeparator, link->FValuesSeparator);
}

std::vector<std::pair<String, String>> TfrxHyperlink::VariableValues() const {
  std::vector<std::pair<String, String>> result;
  // Without a variable name there is nothing to assign.
  if (FReportVariable.empty()) return result;
  // A separator that is absent from the names means one variable takes the whole value, separators
  // and all.
  if (FValuesSeparator.empty() || FReportVariable.find(FValuesSeparator) == String::npos) {
    result.emplace_back(FReportVariable, FValue);
    return result;
  }
  // Only the separator's first character splits the texts, although the whole separator was
  // searched for above.
  const StringView separator = StringView(FValuesSeparator).substr(0, 1);
  TStringList names, values;
  SplitBySeparator(names, FReportVariable, separator);
  SplitBySeparator(values, FValue, separator);
  String value = FValue;
  for (int i = 0; i < names.Count(); ++i) {
    // Names beyond the values keep the last value read: "a;b;c" with "1;2" gives a=1, b=2, c=2.
    if (i < values.Count()) value = values.Strings(i);
    result.emplace_back(names.Strings(i), value);
  }
  return result;
}

void TfrxHyperlink::AssignVariables(TfrxReport* report) const {
  TfrxVariables& variables = report->Variables();
  for (const auto& [name, value] : VariableValues()) {
    const int index = variables.IndexOf(name);
    // Names that are not among the report's variables are skipped.
    if (index >= 0) variables.Items(index)->SetValue(Variant(value));
  }
}

void TfrxHyperlink::Published(TPublished<TfrxHyperlink>& p) {
  p.Property(u"Kind", &TfrxHyperlink::Kind, &TfrxHyperlink::SetKind).Default(hkURL);
  p.Property(u"DetailReport", &TfrxHyperlink::DetailReport, &TfrxHyperlink::SetDetailReport);
  p.Property(u"DetailPage", &TfrxHyperlink::DetailPage, &TfrxHyperlink::SetDetailPage);
  p.Property(u"Expression", &TfrxHyperlink::Expression, &TfrxHyperlink::SetExpression);
  p.Property(u"ReportVariable", &TfrxHyperlink::ReportVariable, &TfrxHyperlink::SetReportVariable);
  p.Property(u"Value", &TfrxHyperlink::Value, &TfrxHyperlink::SetValue);
  p.Property(u"ValuesSeparator", &TfrxHyperlink::ValuesSeparator,
             &TfrxHyperlink::SetValuesSeparator)
      .Stored([](const TfrxHyperlink& h) { return h.FValuesSeparator != u";"; });
  p.Property(u"TabCaption", &TfrxHyperlink::TabCaption, &TfrxHyperlink::SetTabCaption);
}
