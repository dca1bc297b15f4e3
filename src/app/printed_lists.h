// What the five list buttons share: reopening a list's query, writing the office's identity and
// the printed range into the report's named memos, and showing the report.
#pragma once

#include <functional>

#include "base/datetime.h"
#include "base/ustring.h"

class TADOQuery;
class TfrxReport;

// The first and the last moment of the day `value` falls on: the date-range lists take whole days.
TDateTime StartOfDay(TDateTime value);
TDateTime EndOfDay(TDateTime value);

// Replaces every line of the memo called `name` with `text`; a missing or non-memo object is an
// error naming it.
void SetListMemo(TfrxReport* report, StringView name, const String& text);

// Closes and opens `query` again (its parameters as set).
void ReopenQuery(TADOQuery* query);
// Shows `report` prepared afresh in its preview, once `prepare` has set its query and memos; a
// modeless preview already open comes forward, restored if minimized. While that preview is busy
// (preparing, printing, exporting) nothing of the list is touched: the preview only comes forward,
// with the progress window of its print or export in front of it, and its job ends whole. Once
// the last preview showing its pages has gone, modal or not, lets go of them, so that no file a
// preview saved stays held.
void ShowList(TfrxReport* report, const std::function<void()>& prepare);

// The dated lists: `query` over the whole days from `from` to `to`, the range printed in "Memo9"
// and "Memo10", the office name in "Memo13" and the postal code in `codeMemo`.
void ShowDatedList(TADOQuery* query, TfrxReport* report, TDateTime from, TDateTime to,
                   StringView codeMemo);
