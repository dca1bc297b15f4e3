// Where a click on a report object leads: TfrxHyperlink (a web address, an anchor, a page, a
// detail report or page, or something of the host's), its difference text, and the values it
// hands to the report variables of the detail report it opens.
#pragma once

#include <utility>
#include <vector>

#include "base/persistent.h"
#include "base/ustring.h"

class TfrxReport;

VELMORA_ENUM(TfrxHyperlinkKind, hkURL, hkAnchor, hkPageNumber, hkDetailReport, hkDetailPage,
             hkCustom);

class TfrxHyperlink : public TPersistent {
  VELMORA_CLASS(TfrxHyperlink, TPersistent)

 public:
  TfrxHyperlink() = default;
  void Assign(const TPersistent* source) override;
  // Appends the attributes in which this link differs from `link`, under `prefix`; never
  // Expression.
  void WriteDiff(String& out, const TfrxHyperlink* link, StringView prefix) const;
  // Whether the two links are equal in all that the difference text holds (all but Expression).
  bool SameAs(const TfrxHyperlink& link) const;
  // The variables named in ReportVariable with the values they get from Value: with several
  // names (split at the separator's first character) each takes its item of Value, or, past the
  // last item, the value of the name before it; a Value without separator goes whole to each.
  std::vector<std::pair<String, String>> VariableValues() const;
  // Gives those values, as text, to the variables of `report` (the detail report of a click)
  // that exist; other names are skipped.
  void AssignVariables(TfrxReport* report) const;

  TfrxHyperlinkKind Kind() const { return FKind; }
  void SetKind(TfrxHyperlinkKind value) { FKind = value; }
  const String& DetailReport() const { return FDetailReport; }
  void SetDetailReport(const String& value) { FDetailReport = value; }
  const String& DetailPage() const { return FDetailPage; }
  void SetDetailPage(const String& value) { FDetailPage = value; }
  const String& Expression() const { return FExpression; }
  void SetExpression(const String& value) { FExpression = value; }
  const String& ReportVariable() const { return FReportVariable; }
  void SetReportVariable(const String& value) { FReportVariable = value; }
  const String& Value() const { return FValue; }
  void SetValue(const String& value) { FValue = value; }
  const String& ValuesSeparator() const { return FValuesSeparator; }
  void SetValuesSeparator(const String& value) { FValuesSeparator = value; }
  const String& TabCaption() const { return FTabCaption; }
  void SetTabCaption(const String& value) { FTabCaption = value; }

  static void Published(TPublished<TfrxHyperlink>& p);

 private:
  TfrxHyperlinkKind FKind = hkURL;
  String FDetailReport, FDetailPage, FExpression, FReportVariable, FValue;
  String FValuesSeparator = u";";
  String FTabCaption;
};
