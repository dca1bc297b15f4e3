// Access-to-SQLite statement rewriting over a small tokenizer that respects quoted text.
#include "data/sql_dialect.h"

#include "base/strutils.h"

namespace {

enum class TokenKind { Space, Word, SingleQuoted, DoubleQuoted, Bracketed, Parameter, Symbol };

struct Token {
  TokenKind Kind;
  StringView Text;
};

bool IsWordChar(Char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c >= 0x80;
}

bool IsSpace(Char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Quoted text runs to the matching quote; a doubled quote stays inside. An unterminated quote
// runs to the end, so that the engine reports the error rather than this rewriter.
size_t QuotedEnd(StringView sql, size_t start, Char quote) {
  size_t i = start + 1;
  while (i < sql.size()) {
    if (sql[i] == quote) {
      if (i + 1 < sql.size() && sql[i + 1] == quote) {
        i += 2;
        continue;
      }
      return i + 1;
    }
    ++i;
  }
  return sql.size();
}

std::vector<Token> Tokenize(StringView sql) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < sql.size()) {
    const Char c = sql[i];
    size_t end = i + 1;
    TokenKind kind = TokenKind::Symbol;
    if (IsSpace(c)) {
      while (end < sql.size() && IsSpace(sql[end])) ++end;
      kind = TokenKind::Space;
    } else if (c == '\'' || c == '"') {
      end = QuotedEnd(sql, i, c);
      kind = c == '\'' ? TokenKind::SingleQuoted : TokenKind::DoubleQuoted;
    } else if (c == '[') {
      while (end < sql.size() && sql[end] != ']') ++end;
      end = end < sql.size() ? end + 1 : end;
      kind = TokenKind::Bracketed;
    } else if (c == ':' && i + 1 < sql.size() && sql[i + 1] == ':') {
      end = i + 2;
    } else if (c == ':' && i + 1 < sql.size() && IsWordChar(sql[i + 1])) {
      while (end < sql.size() && IsWordChar(sql[end])) ++end;
      kind = TokenKind::Parameter;
    } else if (IsWordChar(c)) {
      while (end < sql.size() && IsWordChar(sql[end])) ++end;
      kind = TokenKind::Word;
    }
    tokens.push_back({kind, sql.substr(i, end - i)});
    i = end;
  }
  return tokens;
}

String SingleQuoted(StringView doubleQuoted) {
  // "x""y" holds x"y; as a single-quoted literal it is 'x"y' with any ' doubled.
  StringView body = doubleQuoted.substr(1);
  if (!body.empty() && body.back() == '"') body.remove_suffix(1);
  String out = u"'";
  for (size_t i = 0; i < body.size(); ++i) {
    if (body[i] == '"' && i + 1 < body.size() && body[i + 1] == '"') ++i;
    if (body[i] == '\'') out += u'\'';
    out += body[i];
  }
  return out + u"'";
}

const Token* NextSolid(const std::vector<Token>& tokens, size_t i) {
  for (++i; i < tokens.size(); ++i) {
    if (tokens[i].Kind != TokenKind::Space) return &tokens[i];
  }
  return nullptr;
}

// Tracks the terms of ORDER BY clauses: a term ends at a comma, at ASC or DESC, at the
// parenthesis that closes the clause's query or at the end, and there takes the collation.
class TOrderByTerms {
 public:
  // Called for each token before it is copied; `out` is what was written so far.
  void Before(const Token& t, const Token* next, String& out) {
    const bool direction = SameText(t.Text, u"asc") || SameText(t.Text, u"desc");
    if (FClauseDepth >= 0 && FDepth == FClauseDepth) {
      if (t.Text == u")" || t.Text == u";") {
        EndTerm(out);
        FClauseDepth = -1;
      } else if (t.Text == u"," || direction) {
        EndTerm(out);
      }
    }
    if (t.Text == u"(") ++FDepth;
    if (t.Text == u")") --FDepth;
    if (SameText(t.Text, u"order") && next != nullptr && SameText(next->Text, u"by")) {
      FClauseDepth = FDepth;
      FAwaitingBy = true;
    } else if (FAwaitingBy && SameText(t.Text, u"by")) {
      FAwaitingBy = false;
    } else if (FClauseDepth >= 0 && t.Kind != TokenKind::Space && t.Text != u"," && !direction) {
      FInTerm = true;
    }
  }
  void Finish(String& out) {
    if (FClauseDepth >= 0) EndTerm(out);
  }

 private:
  void EndTerm(String& out) {
    if (!FInTerm) return;
    FInTerm = false;
    // Before the blanks that separate the term from what follows.
    size_t end = out.size();
    while (end > 0 && IsSpace(out[end - 1])) --end;
    out.insert(end, u" COLLATE " + AsciiToString(kLocaleCollationName));
  }

  int FDepth = 0;
  int FClauseDepth = -1;     // parenthesis depth of the ORDER BY being read, -1 outside one
  bool FAwaitingBy = false;  // ORDER seen, BY not yet
  bool FInTerm = false;      // a term has begun and not yet taken the collation
};

}  // namespace

String TranslateAccessSql(StringView sql) {
  const std::vector<Token> tokens = Tokenize(sql);
  String out;
  out.reserve(sql.size() + 16);
  bool afterValues = false;  // VALUES seen, its list not yet opened
  int valuesDepth = 0;       // parenthesis depth inside the VALUES list, 0 outside
  const Token* previousSolid = nullptr;
  TOrderByTerms orderBy;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    orderBy.Before(t, NextSolid(tokens, i), out);
    switch (t.Kind) {
      case TokenKind::DoubleQuoted:
        out += SingleQuoted(t.Text);
        break;
      case TokenKind::Word:
        if (SameText(t.Text, u"values")) afterValues = true;
        if (SameText(t.Text, u"now")) {
          out += AsciiToString(kNowFunctionName);
          out += u"()";
          // "now()" keeps working: drop its own empty argument list.
          const Token* next = NextSolid(tokens, i);
          if (next && next->Text == u"(") {
            size_t j = i + 1;
            while (tokens[j].Kind == TokenKind::Space) ++j;
            const Token* close = NextSolid(tokens, j);
            if (close && close->Text == u")") {
              while (&tokens[i] != close) ++i;
            }
          }
        } else {
          out += t.Text;
        }
        break;
      case TokenKind::Symbol:
        if (t.Text == u"@" && i + 2 < tokens.size() && tokens[i + 1].Text == u"@" &&
            SameText(tokens[i + 2].Text, u"identity")) {
          // The connection's last inserted row: how a caller learns the number just given.
          out += u"last_insert_rowid()";
          i += 2;
          previousSolid = &tokens[i];
          continue;
        }
        if (t.Text == u"(" && (afterValues || valuesDepth > 0)) {
          afterValues = false;
          ++valuesDepth;
        } else if (t.Text == u")" && valuesDepth > 0) {
          --valuesDepth;
        } else if (t.Text == u"=" && valuesDepth == 1 && previousSolid &&
                   (previousSolid->Text == u"(" || previousSolid->Text == u",")) {
          previousSolid = &t;
          continue;  // "VALUES (=1, =now)": Access reads "=x" as the value x
        }
        out += t.Text;
        break;
      default:
        out += t.Text;
        break;
    }
    if (t.Kind != TokenKind::Space) previousSolid = &t;
  }
  orderBy.Finish(out);
  return out;
}

std::vector<String> ParseSqlParameters(StringView sql) {
  std::vector<String> names;
  for (const Token& t : Tokenize(sql)) {
    if (t.Kind != TokenKind::Parameter) continue;
    String name(t.Text.substr(1));
    bool known = false;
    for (const String& n : names) known = known || SameText(n, name);
    if (!known) names.push_back(std::move(name));
  }
  return names;
}
