/*
 * Builds script expressions from element lists through the test builder and checks them: operator
 * priority and brackets, the result type and rejected operations, short-circuit and/or, membership
 * in sets and arrays, compound-assignment detection, and writing back through a lone operand. The
 * builder shares the fixture's script, so variables declared with b.Var are found by later b.Of
 * lookups. Each test frees what it builds through unique_ptr.
 */
#include "script/fs_expression.h"

#include <gtest/gtest.h>

#include <memory>

#include "script_builder.h"
#include "test_util.h"

namespace {

struct Expressions : ::testing::Test {
  TfsScript script{nullptr};
  TBuilder b{script};

  Variant Eval(std::initializer_list<TElement> elements) {
    std::unique_ptr<TfsExpression> e(b.Expr(elements));
    return e->Value();
  }
};

}  // namespace

// Equal operators group from the left: 10 - 4 - 3 is (10 - 4) - 3 = 3, not 9. div truncates toward
// zero (-7 div 2 = -3), and mod takes the left operand's sign (-7 mod 3 = -1) and is also matched
// when written in upper case. 1 shl 4 shr 2 is 16 shr 2 = 4, and strcat joins after text but adds
// two numbers.
TEST_F(Expressions, PrioritiesBracketsAndGrouping) {
  struct Case {
    const char* what;
    std::initializer_list<TElement> elements;
    Variant value;
  } cases[] = {
      {"1 + 2 * 3", {C(1), Op(u"+"), C(2), Op(u"*"), C(3)}, 7},
      {"(1 + 2) * 3", {Op(u"("), C(1), Op(u"+"), C(2), Op(u")"), Op(u"*"), C(3)}, 9},
      {"2 * (3 + (4 - 1))",
       {C(2), Op(u"*"), Op(u"("), C(3), Op(u"+"), Op(u"("), C(4), Op(u"-"), C(1), Op(u")"),
        Op(u")")},
       12},
      {"10 - 4 - 3", {C(10), Op(u"-"), C(4), Op(u"-"), C(3)}, 3},
      {"not true or true", {Op(u"not"), C(true), Op(u"or"), C(true)}, true},
      {"not (true or true)", {Op(u"not"), Op(u"("), C(true), Op(u"or"), C(true), Op(u")")}, false},
      {"-2 * 3", {Op(u"unminus"), C(2), Op(u"*"), C(3)}, -6},
      {"7 / 2", {C(7), Op(u"/"), C(2)}, 3.5},
      {"7 div 2", {C(7), Op(u"div"), C(2)}, 3},
      {"-7 div 2", {Op(u"unminus"), C(7), Op(u"div"), C(2)}, -3},
      {"-7 mod 3", {Op(u"unminus"), C(7), Op(u"MOD"), C(3)}, -1},
      {"1 shl 4 shr 2", {C(1), Op(u"shl"), C(4), Op(u"shr"), C(2)}, 4},
      {"6 xor 3", {C(6), Op(u"xor"), C(3)}, 5},
      {"2 < 3 = true", {C(2), Op(u"<"), C(3), Op(u"="), C(true)}, true},
      {"'a' strcat 1", {C(u"a"), Op(u"strcat"), C(1)}, u"a1"},
      {"1 strcat 2", {C(1), Op(u"strcat"), C(2)}, 3},
  };
  for (const Case& c : cases) EXPECT_TRUE(Eval(c.elements) == c.value) << c.what;
}

// An Int64 before a float is accepted, but 1.5 + big, with the Int64 second, is rejected while
// still typed float.
TEST_F(Expressions, TypesAndRejections) {
  b.Var(u"S", u"String", u"x");
  struct Case {
    const char* what;
    std::initializer_list<TElement> elements;
    TfsVarType typ;
    const char16_t* errorPos;
  } cases[] = {
      {"1 + 2.5", {C(1), Op(u"+"), C(2.5)}, fvtFloat, u""},
      {"2.5 + 1", {C(2.5), Op(u"+"), C(1)}, fvtFloat, u""},
      {"7 / 2", {C(7), Op(u"/"), C(2)}, fvtFloat, u""},
      {"7 div 2", {C(7), Op(u"div"), C(2)}, fvtInt, u""},
      {"big + 1.5", {C(std::int64_t{1} << 40), Op(u"+"), C(1.5)}, fvtFloat, u""},
      {"1 < 2", {C(1), Op(u"<"), C(2)}, fvtBool, u""},
      {"'a' = 1", {C(u"a"), Op(u"="), C(1)}, fvtBool, u"1:2"},
      {"1 + (true + 1)", {C(1), Op(u"+"), Op(u"("), C(true), Op(u"+"), C(1), Op(u")")}, fvtInt,
       u"1:5"},
      {"-'a'", {Op(u"unminus"), C(u"a")}, fvtString, u"1:1"},
      {"'a' + 'b'", {C(u"a"), Op(u"+"), C(u"b")}, fvtString, u""},
      {"1.5 + big", {C(1.5), Op(u"+"), C(std::int64_t{1} << 40)}, fvtFloat, u"1:2"},
  };
  for (const Case& c : cases) {
    String errorPos;
    // A rejected operator is reported through errorPos and the expression still gets a type. The
    // expected positions are the operator's 1-based place among the elements, e.g. element 5, the
    // inner +, in 1 + (true + 1).
    std::unique_ptr<TfsExpression> e(b.Build(c.elements, nullptr, errorPos));
    EXPECT_EQ(e->Typ(), c.typ) << c.what;
    EXPECT_EQ(errorPos, c.errorPos) << c.what;
  }

  // A and B hold objects of the class registered here with TComponent as parent: comparing two
  // objects with = is allowed, adding them is not.
  script.AddClass(TfsScript::StaticClass(), u"TComponent");
  b.Var(u"A", u"TfsScript", VarFromObject(&script));
  b.Var(u"B", u"TfsScript", VarFromObject(nullptr));
  // errorPos is reused across builds: the empty value expected after the rejected sum shows that a
  // successful Build clears it.
  String errorPos;
  std::unique_ptr<TfsExpression> same(b.Build({D(b.Of(u"A")), Op(u"="), D(b.Of(u"B"))}, nullptr, errorPos));
  EXPECT_EQ(errorPos, u"");
  EXPECT_TRUE(same->Value() == false);
  std::unique_ptr<TfsExpression> sum(b.Build({D(b.Of(u"A")), Op(u"+"), D(b.Of(u"B"))}, nullptr, errorPos));
  EXPECT_EQ(errorPos, u"1:2");
  // is can name only registered classes, so these are added before the checks; a nil object
  // answers false.
  script.AddClass(TComponent::StaticClass(), u"TPersistent");
  script.AddClass(TStringList::StaticClass(), u"TStrings");
  std::unique_ptr<TfsExpression> isComponent(
      b.Build({D(b.Of(u"A")), Op(u"is"), D(b.Of(u"TComponent"))}, nullptr, errorPos));
  EXPECT_EQ(errorPos, u"");
  EXPECT_TRUE(isComponent->Value() == true);
  std::unique_ptr<TfsExpression> isList(
      b.Build({D(b.Of(u"A")), Op(u"is"), D(b.Of(u"TStringList"))}, nullptr, errorPos));
  EXPECT_TRUE(isList->Value() == false);
  std::unique_ptr<TfsExpression> nilIs(
      b.Build({D(b.Of(u"B")), Op(u"is"), D(b.Of(u"TComponent"))}, nullptr, errorPos));
  EXPECT_TRUE(nilIs->Value() == false);
}

// Reads of Counted are counted in b.Log.Calls: a left operand that decides the result leaves it
// unread. With integer operands and is bitwise: 6 and 3 is 110 and 011 = 010 = 2.
TEST_F(Expressions, BooleanAndOrSkipTheirRightOperand) {
  struct Case {
    const char* what;
    TfsExpression* expression;
    int calls;
    Variant value;
  } cases[] = {
      {"false and Counted", b.Expr({C(false), Op(u"and"), D(b.Of(u"Counted"))}), 0, false},
      {"true and Counted", b.Expr({C(true), Op(u"and"), D(b.Of(u"Counted"))}), 1, true},
      {"true or Counted", b.Expr({C(true), Op(u"or"), D(b.Of(u"Counted"))}), 0, true},
      {"false or Counted", b.Expr({C(false), Op(u"or"), D(b.Of(u"Counted"))}), 1, true},
      {"6 and Counted (bitwise)", b.Expr({C(6), Op(u"and"), C(3)}), 0, 2},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TfsExpression> e(c.expression);
    // The counter is cleared per case so only this evaluation's reads count.
    b.Log.Calls = 0;
    EXPECT_TRUE(e->Value() == c.value) << c.what;
    EXPECT_EQ(b.Log.Calls, c.calls) << c.what;
  }
}

// A nullptr between set items marks a range: {1, 3, nullptr, 6} holds 1 and 3..6, so 5 and 6 are
// in and 2 and 7 are out.
TEST_F(Expressions, MembershipInSetsAndArrays) {
  for (auto [value, expected] : {std::pair{5, true}, {2, false}, {6, true}, {1, true}, {7, false}}) {
    std::unique_ptr<TfsExpression> e(b.Expr(
        {C(value), Op(u"in"),
         S(b.Set({b.Expr({C(1)}), b.Expr({C(3)}), nullptr, b.Expr({C(6)})}))}));
    EXPECT_TRUE(e->Value() == expected) << value;
  }
  // Null plays the same part in a variant array, so 4 lies in 3..6.
  b.Var(u"Arr", u"Variant", VarArrayOf({Variant(1), Variant(3), Null(), Variant(6)}));
  for (auto [value, expected] : {std::pair{4, true}, {2, false}, {1, true}}) {
    std::unique_ptr<TfsExpression> e(b.Expr({C(value), Op(u"in"), D(b.Of(u"Arr"))}));
    EXPECT_TRUE(e->Value() == expected) << value;
  }
  // in needs a set or an array on its right; a plain number raises EVariantError when evaluated.
  std::unique_ptr<TfsExpression> notASet(b.Expr({C(1), Op(u"in"), C(5)}));
  EXPECT_THROW(notASet->Value(), EVariantError);

  // On its own a set becomes a variant array with one slot per item, four here (high bound 3),
  // with the range marker stored as Null at index 2.
  std::unique_ptr<TfsSetExpression> set(b.Set({b.Expr({C(1)}), b.Expr({C(3)}), nullptr, b.Expr({C(6)})}));
  Variant asArray = set->Value();
  EXPECT_EQ(VarArrayHighBound(asArray, 1), 3);
  EXPECT_TRUE(VarIsNull(VarArrayGet(asArray, {2})));
}

// Optimize returns the operator when the expression is target op rest, leaving rest as its value,
// and a blank otherwise. + and * match the target on either side, - only on the left, so 5 - x
// keeps its full value 5 - 1 = 4. In y + x * 2, x is no top-level operand (2 + 2 = 4), and 'a' + s
// stays whole because joining text depends on order.
TEST_F(Expressions, CompoundAssignmentDetection) {
  b.Var(u"X", u"Integer", 1);
  b.Var(u"Y", u"Integer", 2);
  b.Var(u"S", u"String", u"s");
  struct Case {
    const char* what;
    const char16_t* target;
    std::initializer_list<TElement> elements;
    const char16_t* result;
    Variant remaining;
  } cases[] = {
      {"x := x + 1", u"X", {D(b.Of(u"X")), Op(u"+"), C(1)}, u"+", 1},
      {"x := 1 + x", u"X", {C(1), Op(u"+"), D(b.Of(u"X"))}, u"+", 1},
      {"x := x - y", u"X", {D(b.Of(u"X")), Op(u"-"), D(b.Of(u"Y"))}, u"-", 2},
      {"x := 5 - x", u"X", {C(5), Op(u"-"), D(b.Of(u"X"))}, u" ", 4},
      {"x := 3 * x", u"X", {C(3), Op(u"*"), D(b.Of(u"X"))}, u"*", 3},
      {"x := x / 2", u"X", {D(b.Of(u"X")), Op(u"/"), C(2)}, u"/", 2},
      {"x := y + x * 2", u"X", {D(b.Of(u"Y")), Op(u"+"), D(b.Of(u"X")), Op(u"*"), C(2)}, u" ", 4},
      {"s := 'a' + s", u"S", {C(u"a"), Op(u"+"), D(b.Of(u"S"))}, u" ", u"as"},
      {"s := s + 'a'", u"S", {D(b.Of(u"S")), Op(u"+"), C(u"a")}, u"+", u"a"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TfsExpression> e(b.Expr(c.elements));
    std::unique_ptr<TfsDesignator> target(b.Of(c.target));
    EXPECT_EQ(e->Optimize(target.get()), c.result) << c.what;
    EXPECT_TRUE(e->Value() == c.remaining) << c.what;
  }
}

TEST_F(Expressions, SingleItemsAndWritingBack) {
  TfsVariable* x = b.Var(u"X", u"Integer", 1);
  std::unique_ptr<TfsExpression> variable(b.Expr({D(b.Of(u"X"))}));
  // A lone variable designator yields that variable as its single item and is writable, so
  // SetValue changes X.
  EXPECT_EQ(variable->SingleItem(), x);
  EXPECT_FALSE(variable->IsReadOnly());
  variable->SetValue(9);  // how a variable parameter comes back
  EXPECT_EQ(x->Value().AsInteger(), 9);

  // A lone constant also has a single item but is read-only: the write is dropped and 4 remains.
  std::unique_ptr<TfsExpression> constant(b.Expr({C(4)}));
  ASSERT_NE(constant->SingleItem(), nullptr);
  EXPECT_EQ(constant->SingleItem()->Value().AsInteger(), 4);
  EXPECT_TRUE(constant->IsReadOnly());
  constant->SetValue(5);
  EXPECT_EQ(constant->Value().AsInteger(), 4);

  std::unique_ptr<TfsExpression> sum(b.Expr({D(b.Of(u"X")), Op(u"+"), C(1)}));
  // A larger expression has no single item and cannot be written.
  EXPECT_EQ(sum->SingleItem(), nullptr);
  EXPECT_TRUE(sum->IsReadOnly());
}
