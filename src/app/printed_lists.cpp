// The list buttons' shared steps.
#include "app/printed_lists.h"

#include "app/unit14_installation.h"
#include "base/exceptions.h"
#include "base/variant.h"
#include "data/adodb.h"
#include "report/frxClass.h"
#include "report/frxEngineBase.h"
#include "report/frxMemoView.h"
#include "report/frxPreviewBase.h"
#include "ui/stdctrls.h"

TDateTime StartOfDay(TDateTime value) {
  int year = 0, month = 0, day = 0;
  DecodeDate(value, year, month, day);
  return EncodeDate(year, month, day);
}

TDateTime EndOfDay(TDateTime value) {
  return ComposeDateTime(StartOfDay(value), EncodeTime(23, 59, 59, 999));
}

void SetListMemo(TfrxReport* report, StringView name, const String& text) {
  auto* memo = dynamic_cast<TfrxCustomMemoView*>(report->FindObject(name));
  if (memo == nullptr)
    throw Exception(u"The list \"" + report->Name() + u"\" has no memo \"" + String(name) + u"\"");
  memo->SetText(text);
}

void ReopenQuery(TADOQuery* query) {
  query->Close();
  query->Open();
}

void ShowList(TfrxReport* report) {
  // Read before the show: a prepared report opened in the preview can carry other options.
  const bool modal = report->PreviewOptions().Modal;
  report->ShowReport(true);
  // Each click prepares the list afresh, so nothing reads these pages once the modal preview
  // has closed. Kept, they would go on reading the file the preview last saved, and Windows lets
  // nobody replace a file held open: not another program, nor the next list saved to that name.
  // A modeless preview is still showing them, and a report still being prepared (the button
  // reached again during its run) keeps the pages its engine is writing.
  if (modal && !report->Engine()->Running) report->PreviewPages()->Clear();
}

void ShowDatedList(TADOQuery* query, TfrxReport* report, TDateTime from, TDateTime to,
                   StringView codeMemo) {
  query->Close();
  query->Parameters().ParamByName(u"date1")->SetValue(VarFromDateTime(StartOfDay(from)));
  query->Parameters().ParamByName(u"date2")->SetValue(VarFromDateTime(EndOfDay(to)));
  query->Open();
  SetListMemo(report, u"Memo9", DateToStr(from));
  SetListMemo(report, u"Memo10", DateToStr(to));
  SetListMemo(report, u"Memo13", Form14->ComboBox1->Text());
  SetListMemo(report, codeMemo, Form14->Edit2->Text());
  ShowList(report);
}
