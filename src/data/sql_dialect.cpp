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

}  // namespace

String TranslateAccessSql(StringView sql) {
  const std::vector<Token> tokens = Tokenize(sql);
  String out;
  out.reserve(sql.size() + 16);
  bool afterValues = false;  // VALUES seen, its list not yet opened
  int valuesDepth = 0;       // parenthesis depth inside the VALUES list, 0 outside
  const Token* previousSolid = nullptr;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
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
