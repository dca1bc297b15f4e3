// String routines of the class library. Positions are 1-based, as in the scripts and stored
// texts that use them: Pos gives 0 when nothing is found, Copy clamps its range to the string.
#pragma once

#include "base/ustring.h"

int Pos(StringView subStr, StringView s);                   // 0 also for an empty subStr
int PosEx(StringView subStr, StringView s, int offset = 1);  // 0 when offset is out of range
String Copy(StringView s, int index, int count);
void Delete(String& s, int index, int count);
void Insert(StringView source, String& s, int index);  // index clamped to 1..Length+1
String StringOfChar(Char ch, int count);

// Leading and trailing blanks and control characters (everything up to U+0020) removed.
String Trim(StringView s);
String TrimLeft(StringView s);
String TrimRight(StringView s);

// A-Z and a-z only.
String UpperCase(StringView s);
String LowerCase(StringView s);
// Every letter, by the user's locale.
String AnsiUpperCase(StringView s);
String AnsiLowerCase(StringView s);

// Ordinal by UTF-16 code unit; CompareText folds A-Z to a-z first. Negative, zero or positive.
int CompareStr(StringView a, StringView b);
int CompareText(StringView a, StringView b);
// Texts of different lengths never match, told inline: name look-ups compare many of them.
inline bool SameText(StringView a, StringView b) {
  return a.size() == b.size() && CompareText(a, b) == 0;
}
// By the user's locale (collation.h).
int AnsiCompareStr(StringView a, StringView b);
int AnsiCompareText(StringView a, StringView b);
bool AnsiSameText(StringView a, StringView b);

// Whether `text` starts with, ends with or contains `subText`, ignoring case by the user's
// locale. An empty subText is found in every text.
bool StartsText(StringView subText, StringView text);
bool EndsText(StringView subText, StringView text);
bool ContainsText(StringView text, StringView subText);

enum TReplaceFlag : unsigned { rfReplaceAll = 1, rfIgnoreCase = 2 };
using TReplaceFlags = unsigned;
// Replaces the first occurrence of oldPattern, or all with rfReplaceAll; rfIgnoreCase matches by
// the user's locale. An empty oldPattern changes nothing.
String StringReplace(StringView s, StringView oldPattern, StringView newPattern,
                     TReplaceFlags flags);

// 'it''s': the text in quotes with every quote inside doubled.
String QuotedStr(StringView s);
String AnsiQuotedStr(StringView s, Char quote);
// The reverse: a text that does not start with the quote comes back unchanged; otherwise the part
// up to the closing quote (or the end) with doubled quotes made single.
String AnsiDequotedStr(StringView s, Char quote);
String DequotedStr(StringView s, Char quote = u'\'');
