// Strict date and time parsing in the order and with the separators of the format settings.
#include "base/datetime.h"

#include "base/clock.h"
#include "base/exceptions.h"
#include "base/formatsettings.h"

namespace {

// The three orders in which Date reads its numbers: month-day-year, day-month-year and
// year-month-day.
enum TDateOrder { doMDY, doDMY, doYMD };

// The first of d, m and y in the short date format decides the order of the numbers.
TDateOrder DateOrder(StringView shortDateFormat) {
  // Scans left to right and stops at the first d, m or y in either case, so "dd/mm/yyyy" gives
  // doDMY and "yyyy-MM-dd" gives doYMD.
  for (Char c : shortDateFormat) {
    switch (c) {
      case u'y': case u'Y': return doYMD;
      case u'm': case u'M': return doMDY;
      case u'd': case u'D': return doDMY;
      default: break;
    }
  }
  // A format with none of the three letters, an empty one included, falls back to month-day-year.
  return doMDY;
}

// Reads its text once from left to right through FPos: Date and Time each continue from where the
// last read stopped, which lets TryStrToDateTime read a date and then a time from one scanner, and
// AtEnd confirms that only blanks remain.
class TScanner {
 public:
  TScanner(StringView text, const TFormatSettings& fs) : FText(text), FSettings(fs) {}

  bool AtEnd() {
    SkipBlanks();
    return FPos == FText.size();
  }

  // A failed read leaves FPos wherever it stopped and nothing rewinds it, so the time-only retry
  // in TryStrToDateTime uses a fresh scanner.
  bool Date(TDateTime& date) {
    int n1, n2, n3 = 0, l1, l2, l3 = 0;
    if (!Number(n1, l1) || !Separator(FSettings.DateSeparator) || !Number(n2, l2)) return false;
    const bool hasYear = Separator(FSettings.DateSeparator);
    if (hasYear && !Number(n3, l3)) return false;
    int year, month, day, yearDigits;
    const TDateOrder order = DateOrder(FSettings.ShortDateFormat);
    // Without a year the current local year is used, marked as four digits so that it is not
    // expanded; the year-first order then reads month before day, so "3/4" is 4 March.
    if (!hasYear) {
      year = LocalSystemTime().Year;
      yearDigits = 4;
      month = order == doDMY ? n2 : n1;
      day = order == doDMY ? n1 : n2;
    } else if (order == doMDY) {
      year = n3, yearDigits = l3, month = n1, day = n2;
    } else if (order == doDMY) {
      year = n3, yearDigits = l3, month = n2, day = n1;
    } else {
      year = n1, yearDigits = l1, month = n2, day = n3;
    }
    // Only a year written with one or two digits passes through the century window: "0099" has
    // four digits and stays year 99.
    if (yearDigits <= 2) year = ExpandTwoDigitYear(year);
    // Out-of-range parts, such as 31 February, make TryEncodeDate and so Date fail.
    return TryEncodeDate(year, month, day, date);
  }

  // The AM/PM mark may stand before the hour or after the last number read; only if none is found
  // before is the end checked.
  bool Time(TDateTime& time) {
    int baseHour = Meridiem();
    int hour, minute = 0, second = 0, msec = 0, digits;
    if (!Number(hour, digits)) return false;
    if (Separator(FSettings.TimeSeparator)) {
      if (!Number(minute, digits)) return false;
      if (Separator(FSettings.TimeSeparator)) {
        if (!Number(second, digits)) return false;
        if (Separator(FSettings.DecimalSeparator)) {
          if (!Number(msec, digits)) return false;
          // A fraction of a second: ".5" is 500 ms, ".05" 50 ms.
          for (; digits < 3; ++digits) msec *= 10;
          for (; digits > 3; --digits) msec /= 10;
        }
      }
    }
    if (baseHour < 0) baseHour = Meridiem();
    if (baseHour >= 0) {
      // With a mark the hour must be 1..12; hour % 12 + base maps 12 AM to 0 and 12 PM to 12, so
      // "3:15 PM" becomes 15:15.
      if (hour == 0 || hour > 12) return false;
      hour = hour % 12 + baseHour;
    }
    // TryEncodeTime rejects fields out of range, so "25:00" fails.
    return TryEncodeTime(hour, minute, second, msec, time);
  }

 private:
  StringView FText;
  const TFormatSettings& FSettings;
  // Index of the next unread character; it only moves forward.
  size_t FPos = 0;

  // Only the space character counts as a blank.
  void SkipBlanks() {
    while (FPos < FText.size() && FText[FPos] == u' ') ++FPos;
  }

  // Up to four digits after optional blanks (a fifth digit is left for the caller to reject).
  bool Number(int& value, int& digits) {
    SkipBlanks();
    value = digits = 0;
    // The limit of four means "12345" reads 1234 and leaves the 5, which then fails AtEnd.
    while (FPos < FText.size() && FText[FPos] >= u'0' && FText[FPos] <= u'9' && digits < 4) {
      value = value * 10 + (FText[FPos++] - u'0');
      ++digits;
    }
    return digits > 0;
  }

  // Blanks are consumed even when the separator does not follow.
  bool Separator(Char c) {
    SkipBlanks();
    if (FPos < FText.size() && FText[FPos] == c) {
      ++FPos;
      return true;
    }
    return false;
  }

  bool Word(StringView word) {
    SkipBlanks();
    // An empty word never matches, so an empty TimeAMString or TimePMString falls through to the
    // literal mark.
    if (word.empty() || FText.size() - FPos < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
      Char a = FText[FPos + i], b = word[i];
      if (a >= u'a' && a <= u'z') a -= 32;
      if (b >= u'a' && b <= u'z') b -= 32;
      if (a != b) return false;
    }
    FPos += word.size();
    return true;
  }

  // 0 after an AM mark, 12 after a PM mark, -1 when there is none.
  int Meridiem() {
    // The settings' strings are tried before the English marks, and AM before PM.
    if (Word(FSettings.TimeAMString) || Word(u"AM")) return 0;
    if (Word(FSettings.TimePMString) || Word(u"PM")) return 12;
    return -1;
  }

  int ExpandTwoDigitYear(int year) const {
    int window = FSettings.TwoDigitYearCenturyWindow;
    // With window 50 in 2024, start is 1974: 75 becomes 1975, while 30 becomes 1930, is below
    // start, and moves to 2030. With window 0 the year always lands in the current century.
    int start = LocalSystemTime().Year - window;
    year += start / 100 * 100;
    if (window > 0 && year < start) year += 100;
    return year;
  }
};

// The pattern begins with the closing quote: "x" gives "'x' is not a valid date".
String Message(const char16_t* prefixedPattern, StringView text) {
  String message = u"'";
  message += text;
  message += prefixedPattern;
  return message;
}

}  // namespace

bool TryStrToDate(StringView text, TDateTime& value) {
  TScanner s(text, FormatSettings());
  return s.Date(value) && s.AtEnd();
}

bool TryStrToTime(StringView text, TDateTime& value) {
  TScanner s(text, FormatSettings());
  return s.Time(value) && s.AtEnd();
}

bool TryStrToDateTime(StringView text, TDateTime& value) {
  TScanner s(text, FormatSettings());
  TDateTime date, time = 0;
  // A date alone keeps time 0, midnight; anything else is retried from the start as a time alone,
  // so "14:30" gives that time with no date part.
  if (s.Date(date) && (s.AtEnd() || (s.Time(time) && s.AtEnd()))) {
    value = ComposeDateTime(date, time);
    return true;
  }
  return TryStrToTime(text, value);
}

TDateTime StrToDate(StringView text) {
  TDateTime value;
  if (!TryStrToDate(text, value)) throw EConvertError(Message(u"' is not a valid date", text));
  return value;
}

TDateTime StrToTime(StringView text) {
  TDateTime value;
  if (!TryStrToTime(text, value)) throw EConvertError(Message(u"' is not a valid time", text));
  return value;
}

TDateTime StrToDateTime(StringView text) {
  TDateTime value;
  if (!TryStrToDateTime(text, value)) {
    throw EConvertError(Message(u"' is not a valid date and time", text));
  }
  return value;
}
