// The application's SQL is written for the Access engine; this turns it into SQLite's dialect
// and finds the ":NAME" parameters of a statement.
#pragma once

#include <vector>

#include "base/ustring.h"

// Rewrites what differs between the two dialects: double-quoted string literals become
// single-quoted, a "=" that opens an item of a VALUES list is dropped, and the bare word
// now/NOW (or now()) becomes the engine's current local date-time as a day count, and
// @@IDENTITY the number the connection's last insert gave its row; every term of an ORDER BY
// sorts text by the user's locale (numbers and dates sort as before).
// Text inside quotes is never touched.
String TranslateAccessSql(StringView sql);

// The distinct parameter names of a statement in order of first appearance: ":NAME" also
// right after "=", never inside quoted text, and "::" is no parameter.
std::vector<String> ParseSqlParameters(StringView sql);

// Name of the SQL function that TranslateAccessSql emits for now/NOW.
inline constexpr char kNowFunctionName[] = "velmora_now";
// Name of the collation that TranslateAccessSql gives every ORDER BY term.
inline constexpr char kLocaleCollationName[] = "velmora_locale";
