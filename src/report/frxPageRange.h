// The pages a page-range text selects for printing or export: every page for a text of blanks,
// else the numbers the text lists that name a page of the report; printing may keep only the odd
// or the even ones.
#pragma once

#include <vector>

#include "base/ustring.h"
#include "report/frxOptions.h"

// The page numbers (1-based) that `range` selects among pages 1..pageCount, in the order typed,
// repeats kept; every page in order when the text holds nothing but blanks. Raises an error that
// names the range as typed ("Page range: 7-5", or the built-in "All pages" for no text) when the
// text is malformed or selects no page: printing or exporting nothing would waste the job, and an
// export would replace a good file with an empty one.
// `sides` keeps only the odd or the even page numbers; when that leaves none the error names the
// choice too ("Page range: 1 (Even pages)").
std::vector<int> SelectedPageNumbers(StringView range, int pageCount, TfrxPrintPages sides = ppAll);
