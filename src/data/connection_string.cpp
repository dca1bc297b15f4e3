// Connection-string parsing for the data-access connection.
#include "data/connection_string.h"

#include "base/strutils.h"
#include "data/sqlite_engine.h"

namespace {

// This is [[noreturn]], so callers may treat the lines after it as reached only on valid text.
[[noreturn]] void FormatError() {
  throw EDatabaseError(u"Format of the initialization string is not valid: expected Name=Value pairs separated by \";\".");
}

bool IsBlank(Char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void SkipBlanks(StringView text, size_t& i) {
  while (i < text.size() && IsBlank(text[i])) ++i;
}

// A quoted value from the opening quote at `i`; leaves `i` after the closing quote.
String QuotedValue(StringView text, size_t& i) {
  // The opening quote chooses the closing one, so inside '...' a double quote is plain text.
  const Char quote = text[i++];
  String value;
  for (;;) {
    // Text that ends before the closing quote raises.
    if (i >= text.size()) FormatError();
    if (text[i] == quote) {
      // A doubled quote stands for one: "a""b" gives a"b and the scan goes on.
      if (i + 1 < text.size() && text[i + 1] == quote) {
        value += quote;
        i += 2;
        continue;
      }
      ++i;
      return value;
    }
    value += text[i++];
  }
}

}  // namespace

// Runs of ';' and blanks are skipped, so ";;" and a final ";" add nothing. The key runs up to the
// next '=', so a value may contain '=' while a key may not. "Data Source = 'a;b' ; X=1" gives the
// pairs ("Data Source", "a;b") and ("X", "1").
TConnectionString TConnectionString::Parse(StringView text) {
  TConnectionString result;
  size_t i = 0;
  for (;;) {
    SkipBlanks(text, i);
    while (i < text.size() && text[i] == ';') {
      ++i;
      SkipBlanks(text, i);
    }
    if (i >= text.size()) break;
    const size_t equals = text.find('=', i);
    if (equals == StringView::npos) FormatError();
    String key = Trim(text.substr(i, equals - i));
    if (key.empty()) FormatError();
    i = equals + 1;
    SkipBlanks(text, i);
    String value;
    if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
      value = QuotedValue(text, i);
      SkipBlanks(text, i);
      // After a quoted value, only blanks may come before the next ';' or the end of the text.
      if (i < text.size() && text[i] != ';') FormatError();
    } else {
      const size_t end = std::min(text.find(';', i), text.size());
      value = Trim(text.substr(i, end - i));
      i = end;
    }
    result.FPairs.emplace_back(std::move(key), std::move(value));
  }
  return result;
}

// The scan runs backwards, so a key given twice keeps its last value.
String TConnectionString::Value(StringView key) const {
  for (auto it = FPairs.rbegin(); it != FPairs.rend(); ++it) {
    if (SameText(it->first, key)) return it->second;
  }
  return {};
}

bool TConnectionString::Has(StringView key) const {
  for (const auto& pair : FPairs) {
    if (SameText(pair.first, key)) return true;
  }
  return false;
}
