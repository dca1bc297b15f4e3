// Locale-aware comparison and case mapping through the system (user's default locale).
#include <windows.h>

#include "base/collation.h"

namespace {

const wchar_t* Wide(StringView text) { return reinterpret_cast<const wchar_t*>(text.data()); }

// The first LCMapStringW call, with no buffer, returns the needed length; the second fills the
// buffer. Empty text returns early because there is nothing to measure.
String MapCase(StringView text, DWORD flag) {
  if (text.empty()) return {};
  int size = static_cast<int>(text.size());
  int length = LCMapStringW(LOCALE_USER_DEFAULT, flag, Wide(text), size, nullptr, 0);
  String result(static_cast<size_t>(length), u'\0');
  LCMapStringW(LOCALE_USER_DEFAULT, flag, Wide(text), size,
               reinterpret_cast<wchar_t*>(result.data()), length);
  return result;
}

}  // namespace

// Subtracting CSTR_EQUAL turns the result into -1, 0 or +1.
int LocaleCompare(StringView a, StringView b, bool ignoreCase) {
  // CSTR_LESS_THAN, CSTR_EQUAL, CSTR_GREATER_THAN are 1, 2, 3.
  return CompareStringW(LOCALE_USER_DEFAULT, ignoreCase ? NORM_IGNORECASE : 0, Wide(a),
                        static_cast<int>(a.size()), Wide(b), static_cast<int>(b.size())) -
         CSTR_EQUAL;
}

String LocaleUpperCase(StringView text) { return MapCase(text, LCMAP_UPPERCASE); }

String LocaleLowerCase(StringView text) { return MapCase(text, LCMAP_LOWERCASE); }
