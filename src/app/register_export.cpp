// The register export: one late-bound call per cell, so that whichever spreadsheet application
// answers the class name (a real one, or our own server) receives the same sheet.
#include "app/register_export.h"

#include <iterator>

#include "base/variant.h"
#include "data/adodb.h"
#include "ui/comctrls.h"
#include "ui/ole_automation.h"

String SpreadsheetApplicationClass = u"Excel.Application";

namespace {

struct TExportColumn {
  const char16_t* Header;
  const char16_t* Field;
  bool Text;
};

constexpr TExportColumn kColumns[] = {
    {u"ID", u"id", false},
    {u"N_CCP", u"n_ccp", false},
    {u"NOM_PRENOM", u"nom_prenom", true},
    {u"QTE_CARNET", u"qte_carnet", false},
    {u"DATE_SAISI_CARNET", u"date_saisi_carnet", false},
    {u"DATE_LIVRER_CARNET", u"date_livrer_carnet", false},
    {u"OBS", u"obs", true},
};

// Texts go as text, NULL as empty text. Numbers and dates keep their kind, and NULL stays Null
// so that a checkbook never delivered shows an empty cell rather than the zero date.
Variant CellValue(const TDataSet& query, const TExportColumn& column) {
  TField* field = query.FieldByName(column.Field);
  return column.Text ? Variant(field->AsString()) : field->Value();
}

void PutCell(const Variant& application, Variant row, int column, const Variant& value) {
  Variant position[] = {std::move(row), Variant(column)};
  OlePut(application, u"cells", position, value);
}

// The query tells its controls nothing while it is walked, and tells them again however the
// walk ends.
class TControlsDisabled {
 public:
  explicit TControlsDisabled(TDataSet* dataSet) : FDataSet(dataSet) { FDataSet->DisableControls(); }
  ~TControlsDisabled() { FDataSet->EnableControls(); }
  TControlsDisabled(const TControlsDisabled&) = delete;
  TControlsDisabled& operator=(const TControlsDisabled&) = delete;

 private:
  TDataSet* FDataSet;
};

}  // namespace

void ExportRegisterToSpreadsheet(TADOQuery* query, TProgressBar* progress) {
  query->Close();
  query->Open();
  progress->SetMax(query->RecordCount());
  progress->SetPosition(0);
  query->SetFiltered(false);
  Variant row = 2;
  {
    Variant application = CreateOleObject(SpreadsheetApplicationClass);
    OlePut(application, u"caption", Variant(u"Orvane to Excel"));
    OlePut(application, u"visible", Variant(false));
    Variant blankWorkbook[] = {Variant(1)};
    OleCall(OleGet(application, u"workbooks"), u"add", blankWorkbook);
    for (int c = 0; c < static_cast<int>(std::size(kColumns)); ++c)
      PutCell(application, Variant(1), c + 1, Variant(kColumns[c].Header));

    // Declared after the application, so the controls come back before it is released.
    TControlsDisabled quiet(query);
    while (!query->Eof()) {
      for (int c = 0; c < static_cast<int>(std::size(kColumns)); ++c)
        PutCell(application, VarByRef(row), c + 1, CellValue(*query, kColumns[c]));
      row = row.AsInteger() + 1;
      query->Next();
      progress->StepBy(1);
    }
    OleCall(OleGet(application, u"columns"), u"autofit");
    OlePut(application, u"visible", Variant(true));
  }
  progress->SetPosition(0);
}
