// Page ranges of printing and export.
#include "report/frxPageRange.h"

#include <algorithm>

#include "base/exceptions.h"
#include "base/numbers.h"
#include "base/stringlist.h"
#include "report/frxRes.h"
#include "report/frxUtils.h"

namespace {

String SidesName(TfrxPrintPages sides) {
  return ReportResources().Get(sides == ppOdd ? u"ppOdd" : u"ppEven");
}

}  // namespace

std::vector<int> SelectedPageNumbers(StringView range, int pageCount, TfrxPrintPages sides) {
  std::vector<int> numbers;
  const bool blank = std::all_of(range.begin(), range.end(), [](Char c) { return c == u' '; });
  if (blank) {
    for (int page = 1; page <= pageCount; ++page) numbers.push_back(page);
  } else {
    try {
      // An empty list from a text that is not blank selects no page ("7-5", or a range past the
      // last page): it must not read as every page.
      TStringList list;
      ParsePageNumbers(range, list, pageCount);
      for (int i = 0; i < list.Count(); ++i) {
        const int page = StrToInt(list[i]);
        if (page >= 1 && page <= pageCount) numbers.push_back(page);
      }
    } catch (const EConvertError&) {
      numbers.clear();
    }
  }
  const String named =
      ReportResources().Get(u"7") + u": " + (blank ? ReportResources().Get(u"ppAll") : String(range));
  if (numbers.empty()) throw Exception(named);
  if (sides != ppAll) {
    std::erase_if(numbers, [sides](int page) { return (page % 2 == 1) != (sides == ppOdd); });
    if (numbers.empty()) throw Exception(named + u" (" + SidesName(sides) + u")");
  }
  return numbers;
}
