// A small recursive-descent parser for dataset filters and the tree it builds.
#include "data/dataset_filter.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "base/numbers.h"
#include "base/strutils.h"
#include "data/dataset.h"

namespace {

// Like is never passed to Compare: Matches handles LIKE first, which is why Compare returns false
// for it.
enum class TOp { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual, Like };

// The constant of a comparison: NULL, a text or a number.
struct TConstant {
  // IsNull is set for NULL and IsText for a quoted constant. TRUE and FALSE arrive as Number 1 or
  // 0 with IsText false, and any other constant is a number.
  bool IsNull = false;
  bool IsText = false;
  String Text;
  double Number = 0;
};

// Turns a three-way order (negative, zero or positive) into the operator's truth. For example, an
// order of -1 with LessEqual gives true and with Greater gives false.
bool Compare(int order, TOp op) {
  switch (op) {
    case TOp::Equal: return order == 0;
    case TOp::NotEqual: return order != 0;
    case TOp::Less: return order < 0;
    case TOp::Greater: return order > 0;
    case TOp::LessEqual: return order <= 0;
    case TOp::GreaterEqual: return order >= 0;
    case TOp::Like: break;
  }
  return false;
}

// "*" or "%" for any run of characters, "_" or "?" for one; both sides already in capitals.
bool Like(StringView text, StringView pattern) {
  // starP is the pattern position just after the last star and starT the last text position that
  // star absorbed. On a mismatch the star takes one more character and matching resumes after it.
  // For text "ABC" and pattern "A*C": A matches, the star sets starP=2 and starT=1, C against B
  // fails, backtracking makes t=2, C matches, and p reaches 3, the pattern's size.
  size_t t = 0, p = 0, starP = StringView::npos, starT = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '*' || pattern[p] == '%')) {
      starP = ++p;
      starT = t;
    } else if (p < pattern.size() && (pattern[p] == '_' || pattern[p] == '?' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (starP != StringView::npos) {
      p = starP;
      t = ++starT;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && (pattern[p] == '*' || pattern[p] == '%')) ++p;
  // Only trailing stars may match nothing, so text "AB" against pattern "AB_" is false.
  return p == pattern.size();
}

// Holds a reference to one of the dataset's fields, so each Matches reads whatever record the
// fields read at that moment, and the field must outlive the expression.
class TComparison final : public TFilterExpression {
 public:
  TComparison(const TField& field, TOp op, TConstant constant)
      : FField(field), FOp(op), FConstant(std::move(constant)) {
    // The pattern is put in capitals once here, so each Matches only converts the field's text,
    // and LIKE ignores letter case.
    if (FOp == TOp::Like) FConstant.Text = AnsiUpperCase(FConstant.Text);
  }

  bool Matches() const override {
    // With a NULL constant only = and <> can hold, so "qte > NULL" matches nothing.
    if (FConstant.IsNull) {
      if (FOp == TOp::Equal) return FField.IsNull();
      return FOp == TOp::NotEqual && !FField.IsNull();
    }
    // A NULL field fails every comparison with a value, <> included, so "obs <> 'X'" skips records
    // whose obs is NULL.
    if (FField.IsNull()) return false;
    // LIKE compares the field's text form, whatever the field's type.
    if (FOp == TOp::Like) return Like(AnsiUpperCase(FField.AsString()), FConstant.Text);
    try {
      switch (FField.DataType()) {
        case ftString:
        case ftWideString:
        case ftMemo:
        case ftWideMemo:
          // A numeric constant is turned to text by FloatToStr before the case-insensitive
          // comparison.
          return Compare(AnsiCompareText(FField.AsString(), ConstantText()), FOp);
        case ftDate:
        case ftTime:
        case ftDateTime:
          // A quoted constant is read by StrToDateTime, and a bare number is used directly as the
          // date-time value.
          return Compare(Order(FField.AsDateTime(), FConstant.IsText ? StrToDateTime(FConstant.Text)
                                                                     : FConstant.Number),
                         FOp);
        case ftBoolean:
          // Booleans order as 0 and 1, so False < True. TRUE and FALSE keywords come as numbers,
          // while a quoted 'true' goes through ConstantBoolean.
          return Compare(Order(FField.AsBoolean() ? 1 : 0, ConstantBoolean() ? 1 : 0), FOp);
        default:
          // All other types compare as floats, and a quoted constant is trimmed first, so ' 5 '
          // equals 5.
          return Compare(Order(FField.AsFloat(), FConstant.IsText
                                                     ? static_cast<double>(StrToFloat(Trim(FConstant.Text)))
                                                     : FConstant.Number),
                         FOp);
      }
    } catch (const EConvertError&) {
      return false;  // a constant that is no value of the field's kind equals nothing
    }
  }

 private:
  // For example, Order(2, 3) is -1, the form Compare expects.
  static int Order(double a, double b) { return a < b ? -1 : a > b ? 1 : 0; }
  String ConstantText() const { return FConstant.IsText ? FConstant.Text : FloatToStr(FConstant.Number); }
  // Non-zero numbers are true, and text must be True or False in any letter case. Anything else
  // throws, and Matches turns that into false.
  bool ConstantBoolean() const {
    if (!FConstant.IsText) return FConstant.Number != 0;
    if (SameText(FConstant.Text, u"True")) return true;
    if (SameText(FConstant.Text, u"False")) return false;
    throw EConvertError(u"'" + FConstant.Text + u"' is not a valid boolean value");
  }

  const TField& FField;
  TOp FOp;
  TConstant FConstant;
};

// And and Or short-circuit, so the right side runs only when the left does not decide. Not uses
// FLeft alone, with FRight null.
class TLogical final : public TFilterExpression {
 public:
  enum TKind { And, Or, Not };
  TLogical(TKind kind, std::unique_ptr<TFilterExpression> left, std::unique_ptr<TFilterExpression> right)
      : FKind(kind), FLeft(std::move(left)), FRight(std::move(right)) {}

  bool Matches() const override {
    switch (FKind) {
      case And: return FLeft->Matches() && FRight->Matches();
      case Or: return FLeft->Matches() || FRight->Matches();
      case Not: break;
    }
    return !FLeft->Matches();
  }

 private:
  TKind FKind;
  std::unique_ptr<TFilterExpression> FLeft, FRight;
};

// Any character above 0x7F counts as a name character, so names with accented letters need no
// brackets.
bool IsNameChar(Char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c >= 0x80;
}

// Precedence runs from OR (lowest) through AND and NOT to a parenthesized group or a comparison.
// For example, "a = 1 or b = 2 and c = 3" parses as a=1 OR (b=2 AND c=3).
class TParser {
 public:
  TParser(StringView text, const TDataSet& dataSet) : FText(text), FDataSet(dataSet) {}

  // All of the text must be consumed, so a trailing ")" or stray word fails.
  std::unique_ptr<TFilterExpression> Parse() {
    auto result = ParseOr();
    SkipBlanks();
    if (FPos < FText.size()) Fail();
    return result;
  }

 private:
  [[noreturn]] void Fail() const {
    throw EDatabaseError(u"Invalid filter expression: " + String(FText));
  }

  void SkipBlanks() {
    while (FPos < FText.size() && (FText[FPos] == ' ' || FText[FPos] == '\t' || FText[FPos] == '\r' ||
                                   FText[FPos] == '\n')) {
      ++FPos;
    }
  }

  // Takes `word` (a keyword, whole) when it comes next.
  bool TakeWord(StringView word) {
    // Refuses the word when a name character follows, so "ORDER" is not read as OR followed by
    // "DER".
    SkipBlanks();
    const size_t end = FPos + word.size();
    if (end > FText.size() || !SameText(FText.substr(FPos, word.size()), word)) return false;
    if (end < FText.size() && IsNameChar(FText[end])) return false;
    FPos = end;
    return true;
  }

  bool TakeSymbol(StringView symbol) {
    SkipBlanks();
    // Near the end substr returns a shorter view, which compares unequal rather than failing.
    if (FText.substr(FPos, symbol.size()) != symbol) return false;
    FPos += symbol.size();
    return true;
  }

  std::unique_ptr<TFilterExpression> ParseOr() {
    // The loop builds a left-nested tree: "a or b or c" becomes Or(Or(a, b), c).
    auto left = ParseAnd();
    while (TakeWord(u"OR")) left = std::make_unique<TLogical>(TLogical::Or, std::move(left), ParseAnd());
    return left;
  }

  std::unique_ptr<TFilterExpression> ParseAnd() {
    auto left = ParseNot();
    while (TakeWord(u"AND")) left = std::make_unique<TLogical>(TLogical::And, std::move(left), ParseNot());
    return left;
  }

  std::unique_ptr<TFilterExpression> ParseNot() {
    // NOT recurses into ParseNot, so it binds tighter than AND: "not a = 1 and b = 2" means (not
    // a=1) and b=2.
    if (TakeWord(u"NOT")) return std::make_unique<TLogical>(TLogical::Not, ParseNot(), nullptr);
    if (TakeSymbol(u"(")) {
      auto inner = ParseOr();
      if (!TakeSymbol(u")")) Fail();
      return inner;
    }
    // Field and operator are parsed in separate statements because the order in which function
    // arguments are evaluated is unspecified, and the text must be read left to right.
    const TField& field = ParseField();
    const TOp op = ParseOp();
    return std::make_unique<TComparison>(field, op, ParseConstant());
  }

  const TField& ParseField() {
    SkipBlanks();
    String name;
    // A bracketed name may hold spaces and any character except ']'. A bare name stops at the
    // first character that is not a name character.
    if (FPos < FText.size() && FText[FPos] == '[') {
      const size_t close = FText.find(']', FPos);
      if (close == StringView::npos) Fail();
      name = FText.substr(FPos + 1, close - FPos - 1);
      FPos = close + 1;
    } else {
      const size_t start = FPos;
      while (FPos < FText.size() && IsNameChar(FText[FPos])) ++FPos;
      name = FText.substr(start, FPos - start);
    }
    // A filter starting with "=" or containing "[]" ends up here.
    if (name.empty()) Fail();
    // An unknown name raises the dataset's "Field not found" error rather than the filter error.
    return *FDataSet.FieldByName(name);
  }

  TOp ParseOp() {
    // Two-character operators are listed before their one-character prefixes, so "<=" is not taken
    // as "<" followed by "=".
    if (TakeWord(u"LIKE")) return TOp::Like;
    static const std::pair<StringView, TOp> ops[] = {
        {u"<>", TOp::NotEqual}, {u"!=", TOp::NotEqual}, {u"<=", TOp::LessEqual}, {u">=", TOp::GreaterEqual},
        {u"=", TOp::Equal},     {u"<", TOp::Less},      {u">", TOp::Greater}};
    for (const auto& [symbol, op] : ops) {
      if (TakeSymbol(symbol)) return op;
    }
    Fail();
  }

  TConstant ParseConstant() {
    SkipBlanks();
    TConstant constant;
    if (TakeWord(u"NULL")) {
      constant.IsNull = true;
      return constant;
    }
    for (const bool truth : {true, false}) {
      if (TakeWord(truth ? u"TRUE" : u"FALSE")) {
        constant.Number = truth ? 1 : 0;
        return constant;
      }
    }
    // A constant may be quoted with ' or #, and a doubled quote inside stands for one, so 'it''s'
    // gives it's. A missing closing quote fails.
    if (FPos < FText.size() && (FText[FPos] == '\'' || FText[FPos] == '#')) {
      const Char quote = FText[FPos++];
      constant.IsText = true;
      for (;;) {
        if (FPos >= FText.size()) Fail();
        if (FText[FPos] == quote) {
          if (FPos + 1 < FText.size() && FText[FPos + 1] == quote) {
            constant.Text += quote;
            FPos += 2;
            continue;
          }
          ++FPos;
          return constant;
        }
        constant.Text += FText[FPos++];
      }
    }
    // The number is an optional sign, then digits and dots, and strtod must consume all of it. So
    // "1.2.3", a lone "-" and a bare word like abc all fail.
    const size_t start = FPos;
    if (FPos < FText.size() && (FText[FPos] == '-' || FText[FPos] == '+')) ++FPos;
    while (FPos < FText.size() && ((FText[FPos] >= '0' && FText[FPos] <= '9') || FText[FPos] == '.')) ++FPos;
    const std::string number = StringToUtf8(FText.substr(start, FPos - start));
    char* end = nullptr;
    constant.Number = std::strtod(number.c_str(), &end);
    if (number.empty() || end != number.c_str() + number.size()) Fail();
    return constant;
  }

  StringView FText;
  const TDataSet& FDataSet;
  size_t FPos = 0;
};

}  // namespace

std::unique_ptr<TFilterExpression> TFilterExpression::Parse(StringView text, const TDataSet& dataSet) {
  return TParser(text, dataSet).Parse();
}
