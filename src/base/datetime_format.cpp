// FormatDateTime: the format letters of the date routines, with names, separators and the
// 12-hour clock taken from the process format settings.
#include <algorithm>
#include <functional>
#include <string>

#include "base/datetime.h"
#include "base/formatsettings.h"

namespace {

Char Upper(Char c) { return c >= u'a' && c <= u'z' ? c - 32 : c; }

bool StartsWithNoCase(StringView text, size_t at, StringView prefix) {
  if (text.size() - at < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (Upper(text[at + i]) != Upper(prefix[i])) return false;
  }
  return true;
}

class TDateFormatter {
 public:
  // Appends to `out`.
  TDateFormatter(TDateTime value, const TFormatSettings& fs, String& out)
      : FValue(value), FSettings(fs), FOut(out) {
    DecodeDate(value, FYear, FMonth, FDay);
    DecodeTime(value, FHour, FMinute, FSecond, FMSec);
  }

  void Run(StringView format) { Append(format.empty() ? StringView(u"C") : format, 0); }

 private:
  TDateTime FValue;
  const TFormatSettings& FSettings;
  int FYear, FMonth, FDay, FHour, FMinute, FSecond, FMSec;
  String& FOut;

  void Number(int value, int digits) {
    std::string s = std::to_string(value);
    if (static_cast<int>(s.size()) < digits) s.insert(0, digits - s.size(), '0');
    FOut += AsciiToString(s);
  }

  // The hour is on the 12-hour clock when the first "a" after it (outside quotes and before
  // another hour) starts an AM/PM mark.
  static bool TwelveHourClock(StringView f, size_t from) {
    bool quoted = false;
    for (size_t i = from; i < f.size(); ++i) {
      Char c = f[i];
      if (c == u'\'' || c == u'"') {
        quoted = !quoted;
      } else if (!quoted && (c == u'a' || c == u'A')) {
        return StartsWithNoCase(f, i, u"am/pm") || StartsWithNoCase(f, i, u"a/p") ||
               StartsWithNoCase(f, i, u"ampm");
      } else if (!quoted && (c == u'h' || c == u'H')) {
        return false;
      }
    }
    return false;
  }

  // Nested formats (c, t, ddddd ...) expand once more at most, so a setting that names
  // itself cannot recurse forever.
  void Append(StringView f, int level) {
    Char lastToken = 0;
    size_t i = 0;
    while (i < f.size()) {
      const Char starter = f[i];
      size_t count = 1;
      while (i + count < f.size() && f[i + count] == starter) ++count;
      Char token = Upper(starter);
      if (token >= u'A' && token <= u'Z') {
        if (token == u'M' && lastToken == u'H') token = u'N';
        lastToken = token;
      }
      size_t next = i + count;  // most tokens take their whole run
      switch (token) {
        case u'Y':
          if (count <= 2) Number(FYear % 100, 2);
          else Number(FYear, 4);
          break;
        case u'M':
          if (count <= 2) Number(FMonth, static_cast<int>(count));
          else if (FMonth >= 1) FOut += count == 3 ? FSettings.ShortMonthNames[FMonth - 1]
                                                   : FSettings.LongMonthNames[FMonth - 1];
          break;
        case u'D':
          if (count <= 2) {
            Number(FDay, static_cast<int>(count));
          } else if (count <= 4) {
            const String* names = count == 3 ? FSettings.ShortDayNames : FSettings.LongDayNames;
            FOut += names[DayOfWeek(FValue) - 1];
          } else if (level < 2) {
            Append(count == 5 ? FSettings.ShortDateFormat : FSettings.LongDateFormat, level + 1);
          }
          break;
        case u'H': {
          int h = FHour;
          if (TwelveHourClock(f, next)) h = h == 0 ? 12 : h > 12 ? h - 12 : h;
          Number(h, count >= 2 ? 2 : 1);
          break;
        }
        case u'N':
          Number(FMinute, count >= 2 ? 2 : 1);
          break;
        case u'S':
          Number(FSecond, count >= 2 ? 2 : 1);
          break;
        case u'Z':
          Number(FMSec, count >= 3 ? 3 : static_cast<int>(count));
          break;
        case u'T':
          if (level < 2) {
            Append(count == 1 ? FSettings.ShortTimeFormat : FSettings.LongTimeFormat, level + 1);
          }
          break;
        case u'C':
          if (level < 2) {
            Append(FSettings.ShortDateFormat, level + 1);
            if (FHour != 0 || FMinute != 0 || FSecond != 0) {
              FOut += u' ';
              Append(FSettings.LongTimeFormat, level + 1);
            }
          }
          break;
        case u'A':
          next = AmPm(f, i);
          break;
        case u'/':
          FOut.append(count, FSettings.DateSeparator);
          break;
        case u':':
          FOut.append(count, FSettings.TimeSeparator);
          break;
        case u'\'':
        case u'"': {
          size_t close = f.find(starter, i + 1);
          if (close == StringView::npos) close = f.size();
          FOut += f.substr(i + 1, close - i - 1);
          next = std::min(close + 1, f.size());
          break;
        }
        default:
          FOut.append(count, starter);
          break;
      }
      i = next;
    }
  }

  // The AM/PM marks at `i`; anything else starting with "a" is copied as it is.
  size_t AmPm(StringView f, size_t i) {
    const bool pm = FHour >= 12;
    if (StartsWithNoCase(f, i, u"am/pm")) {
      FOut += f.substr(pm ? i + 3 : i, 2);  // in the letter case the format uses
      return i + 5;
    }
    if (StartsWithNoCase(f, i, u"a/p")) {
      FOut += f[pm ? i + 2 : i];
      return i + 3;
    }
    if (StartsWithNoCase(f, i, u"ampm")) {
      FOut += pm ? FSettings.TimePMString : FSettings.TimeAMString;
      return i + 4;
    }
    FOut += f[i];
    return i + 1;
  }
};

}  // namespace

String FormatDateTime(StringView format, TDateTime value) {
  String result;
  TDateFormatter(value, FormatSettings(), result).Run(format);
  return result;
}

void DateTimeToString(String& result, StringView format, TDateTime value) {
  // Written into the text's own buffer, which a caller formatting row after row keeps; a format
  // that lies in that buffer is read before the text is cleared.
  const std::less_equal<const Char*> notAfter;
  const bool aliased = notAfter(result.data(), format.data()) &&
                       notAfter(format.data(), result.data() + result.size());
  if (aliased) {
    result = FormatDateTime(format, value);
    return;
  }
  result.clear();
  TDateFormatter(value, FormatSettings(), result).Run(format);
}

String DateToStr(TDateTime value) { return FormatDateTime(u"ddddd", value); }

String TimeToStr(TDateTime value) { return FormatDateTime(u"tt", value); }

String DateTimeToStr(TDateTime value) { return FormatDateTime(u"c", value); }
