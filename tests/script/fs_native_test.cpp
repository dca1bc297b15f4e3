// Native evaluation against the expression tree: the same value, kind and error for every
// operator over numbers at their edges, Booleans and the values it leaves to the tree; and a
// host callback that takes over a variable while a loop reads it.
#include "script/fs_native.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <memory>

#include "script/fs_script.h"
#include "script/fs_statements.h"
#include "script_builder.h"
#include "test_util.h"

namespace {

// What evaluating gives: the kind and the exact bits of the value, or the error.
std::string Outcome(const std::function<Variant()>& eval) {
  try {
    Variant v = eval();
    std::string text = std::to_string(VarType(v)) + ":";
    if (VarType(v) == varDouble) {
      double d = v.AsDouble();
      std::uint64_t bits;
      std::memcpy(&bits, &d, sizeof bits);
      return text + std::to_string(bits);
    }
    return text + StringToUtf8(VarToStr(v));
  } catch (const Exception& e) {
    return "raises " + StringToUtf8(String(e.ClassName())) + ": " + StringToUtf8(e.Message());
  }
}

struct NativeEvaluation : ::testing::Test {
  TfsScript script{nullptr};
  TBuilder b{script};
};

}  // namespace

TEST_F(NativeEvaluation, EveryOperatorGivesTheTreesResultOverMixedValues) {
  TfsVariable* a = b.Var(u"A", u"Variant");
  TfsVariable* bv = b.Var(u"B", u"Variant");
  const Variant values[] = {
      0, 1, -1, 7, -7, 3, INT32_MAX, INT32_MIN, INT32_MAX / 2 + 1,
      0.0, -0.0, 2.5, -0.5, 0.1, 1e308, -1e308, 1e-308, 3.0,
      true, false,
      // left to the tree
      Null(), Unassigned(), u"3", std::int64_t{5}, VarFromDateTime(2.0)};
  const char16_t* binary[] = {u"+",  u"-", u"*",  u"/",  u"div", u"mod", u"shl", u"shr", u"and",
                              u"or", u"xor", u"<", u">", u"<=",  u">=",  u"=",   u"<>"};
  int nativeCount = 0;
  for (const char16_t* op : binary) {
    std::unique_ptr<TfsExpression> e(b.Expr({D(b.Of(u"A")), Op(op), D(b.Of(u"B"))}));
    for (const Variant& x : values) {
      for (const Variant& y : values) {
        *a->PValue() = x;
        *bv->PValue() = y;
        TfsNative native;
        if (e->EvalNative(native)) ++nativeCount;
        EXPECT_EQ(Outcome([&] { return e->Value(); }), Outcome([&] { return e->Node()->Fetch(); }))
            << StringToUtf8(VarToStr(x)) << " " << StringToUtf8(op) << " "
            << StringToUtf8(VarToStr(y));
      }
    }
  }
  EXPECT_GT(nativeCount, 1000);  // the table does exercise the native side
  for (const char16_t* op : {u"unminus", u"not"}) {
    std::unique_ptr<TfsExpression> e(b.Expr({Op(op), D(b.Of(u"A"))}));
    for (const Variant& x : values) {
      *a->PValue() = x;
      EXPECT_EQ(Outcome([&] { return e->Value(); }), Outcome([&] { return e->Node()->Fetch(); }))
          << StringToUtf8(op) << " " << StringToUtf8(VarToStr(x));
    }
  }
}

TEST_F(NativeEvaluation, TypedTreesGiveTheTreesResultWhateverTheVariablesHold) {
  // Operands declared Integer, Extended or Boolean are compiled with their kinds fixed; each
  // also holds values of the other kinds (written in place, as a host may), which must fail
  // the typed pass and leave the value to the general way.
  const Variant values[] = {0,   1,    -1,    7,     INT32_MAX, INT32_MIN, 0.0,  -0.0,
                            2.5, -0.5, 1e308, -1e308, 3.0,      true,      false, Null(),
                            u"3", std::int64_t{5}};
  const char16_t* types[] = {u"Integer", u"Extended", u"Boolean"};
  const char16_t* binary[] = {u"+",  u"-", u"*",  u"/",  u"div", u"mod", u"shl", u"shr", u"and",
                              u"or", u"xor", u"<", u">", u"<=",  u">=",  u"=",   u"<>"};
  int n = 0;
  for (const char16_t* left : types) {
    for (const char16_t* right : types) {
      const String a = u"A" + IntToStr(++n), bn = u"B" + IntToStr(n);
      TfsVariable* av = b.Var(a, left);
      TfsVariable* bv = b.Var(bn, right);
      for (const char16_t* op : binary) {
        std::unique_ptr<TfsExpression> e(b.Expr({D(b.Of(a)), Op(op), D(b.Of(bn))}));
        for (const Variant& x : values) {
          for (const Variant& y : values) {
            *av->PValue() = x;
            *bv->PValue() = y;
            EXPECT_EQ(Outcome([&] { return e->Value(); }), Outcome([&] { return e->Node()->Fetch(); }))
                << StringToUtf8(left) << " " << StringToUtf8(VarToStr(x)) << " "
                << StringToUtf8(op) << " " << StringToUtf8(right) << " " << StringToUtf8(VarToStr(y));
            // As the condition of an if or a loop reads it.
            EXPECT_EQ(Outcome([&] { return Variant(e->IsTrue()); }),
                      Outcome([&] { return Variant(e->Node()->Fetch().AsBoolean()); }))
                << StringToUtf8(left) << " " << StringToUtf8(VarToStr(x)) << " "
                << StringToUtf8(op) << " " << StringToUtf8(right) << " " << StringToUtf8(VarToStr(y));
          }
        }
      }
    }
    for (const char16_t* op : {u"unminus", u"not"}) {
      const String a = u"U" + IntToStr(++n);
      TfsVariable* av = b.Var(a, left);
      std::unique_ptr<TfsExpression> e(b.Expr({Op(op), D(b.Of(a))}));
      for (const Variant& x : values) {
        *av->PValue() = x;
        EXPECT_EQ(Outcome([&] { return e->Value(); }), Outcome([&] { return e->Node()->Fetch(); }))
            << StringToUtf8(op) << " " << StringToUtf8(left) << " " << StringToUtf8(VarToStr(x));
      }
    }
  }
}

TEST_F(NativeEvaluation, LinearIntegerFormsGiveTheTreesResultAtTheEdges) {
  // v + c, v - c, c + v, v * c, c * v and v * c +/- c read as one operand: each step must
  // leave 32 bits (an Int64 in the tree) exactly where its own node would.
  TfsVariable* v = b.Var(u"V", u"Integer");
  b.Var(u"W", u"Integer", 0);
  const Variant values[] = {0, 1, -1, 7, INT32_MAX, INT32_MIN, INT32_MAX / 2 + 1, -(INT32_MAX / 2) - 1,
                            65536, 2.5, Null()};
  const Variant constants[] = {1, -1, 2, -2, 65536, INT32_MAX, INT32_MIN};
  for (const Variant& c : constants) {
    const std::function<TfsExpression*()> forms[] = {
        [&] { return b.Expr({D(b.Of(u"V")), Op(u"+"), C(c)}); },
        [&] { return b.Expr({D(b.Of(u"V")), Op(u"-"), C(c)}); },
        [&] { return b.Expr({C(c), Op(u"+"), D(b.Of(u"V"))}); },
        [&] { return b.Expr({D(b.Of(u"V")), Op(u"*"), C(c)}); },
        [&] { return b.Expr({C(c), Op(u"*"), D(b.Of(u"V"))}); },
        [&] { return b.Expr({D(b.Of(u"V")), Op(u"*"), C(2), Op(u"+"), C(c)}); },
        [&] { return b.Expr({D(b.Of(u"V")), Op(u"*"), C(c), Op(u"-"), C(1)}); },
        // Inside a larger tree, as an operand of a node.
        [&] { return b.Expr({D(b.Of(u"W")), Op(u"+"), D(b.Of(u"V")), Op(u"*"), C(c)}); }};
    int form = 0;
    for (const auto& make : forms) {
      std::unique_ptr<TfsExpression> e(make());
      ++form;
      for (const Variant& x : values) {
        *v->PValue() = x;
        EXPECT_EQ(Outcome([&] { return e->Value(); }), Outcome([&] { return e->Node()->Fetch(); }))
            << "form " << form << ", " << StringToUtf8(VarToStr(x)) << " with "
            << StringToUtf8(VarToStr(c));
      }
    }
  }
}

TEST_F(NativeEvaluation, AnIntegerVariableAgainstAConstantTestsAsTheTreeDoes) {
  // `v < c` and its kin read one value with the shapes fixed: what the variable holds besides
  // an Integer must still leave the test to the general way.
  TfsVariable* v = b.Var(u"V", u"Integer");
  const Variant values[] = {0, 1, 2, -1, INT32_MAX, INT32_MIN, 2.5, true, Null(), u"3"};
  const Variant constants[] = {0, 2, -1, INT32_MAX, INT32_MIN};
  for (const char16_t* op : {u"<", u">", u"<=", u">=", u"=", u"<>"}) {
    for (const Variant& c : constants) {
      std::unique_ptr<TfsExpression> e(b.Expr({D(b.Of(u"V")), Op(op), C(c)}));
      for (const Variant& x : values) {
        *v->PValue() = x;
        const std::string what = StringToUtf8(VarToStr(x)) + " " + StringToUtf8(op) + " " +
                                 StringToUtf8(VarToStr(c));
        EXPECT_EQ(Outcome([&] { return e->Value(); }), Outcome([&] { return e->Node()->Fetch(); }))
            << what;
        EXPECT_EQ(Outcome([&] { return Variant(e->IsTrue()); }),
                  Outcome([&] { return Variant(e->Node()->Fetch().AsBoolean()); }))
            << what;
      }
    }
  }
}

TEST_F(NativeEvaluation, TypedAssignmentsStoreWhatTheGeneralWayStores) {
  // target := source and the compound forms, run as statements, against the variant operators
  // and the target's own WriteValue through a second variable of the same type.
  const Variant targets[] = {7, INT32_MAX, 2.5, 1e308, true};
  const Variant sources[] = {0, 3, -1, INT32_MAX, 0.0, 2.5, 1e308, true, Null()};
  const char16_t* types[] = {u"Integer", u"Extended", u"Boolean", u"Int64", u"Variant"};
  const char16_t* sourceTypes[] = {u"Integer", u"Extended", u"Boolean"};
  int n = 0;
  for (const char16_t* typ : types) {
    for (const char16_t* sourceType : sourceTypes) {
      const String target = u"N" + IntToStr(++n), source = u"S" + IntToStr(n);
      TfsVariable* viaStmt = b.Var(target, typ);
      TfsVariable* viaTree = b.Var(u"T" + IntToStr(n), typ);
      TfsVariable* from = b.Var(source, sourceType);
      for (char16_t op : {u' ', u'+', u'-', u'*', u'/'}) {
        std::unique_ptr<TfsAssignmentStmt> stmt([&]() -> TfsAssignmentStmt* {
          switch (op) {
            case u'+': return b.Stmt<TfsAssignPlusStmt>();
            case u'-': return b.Stmt<TfsAssignMinusStmt>();
            case u'*': return b.Stmt<TfsAssignMulStmt>();
            case u'/': return b.Stmt<TfsAssignDivStmt>();
            default: return b.Stmt<TfsAssignmentStmt>();
          }
        }());
        stmt->SetDesignator(b.Of(target));
        stmt->SetExpression(b.Expr({D(b.Of(source))}));
        stmt->Optimize();
        for (const Variant& start : targets) {
          for (const Variant& value : sources) {
            *viaStmt->PValue() = start;
            *viaTree->PValue() = start;
            *from->PValue() = value;
            const std::string expected = Outcome([&] {
              const Variant current = *viaTree->PValue();
              viaTree->SetValue(op == u'+'   ? current + value
                                : op == u'-' ? current - value
                                : op == u'*' ? current * value
                                : op == u'/' ? current / value
                                             : value);
              return *viaTree->PValue();
            });
            const std::string got = Outcome([&] {
              stmt->Execute();
              return *viaStmt->PValue();
            });
            EXPECT_EQ(got, expected) << StringToUtf8(typ) << " " << StringToUtf8(VarToStr(start))
                                     << " " << static_cast<char>(op) << "= "
                                     << StringToUtf8(sourceType) << " " << StringToUtf8(VarToStr(value));
          }
        }
      }
    }
  }
}

TEST_F(NativeEvaluation, ArithmeticRootsStoreWhatTheGeneralWayStores) {
  // target := a op b and target := -a, whose root runs inside the store, against the variant
  // tree and the target's own WriteValue through a second variable of the same type.
  const Variant values[] = {0, 3, -1, INT32_MAX, INT32_MIN, 0.0, 2.5, 1e308, true, Null()};
  const char16_t* types[] = {u"Integer", u"Extended", u"Boolean", u"Int64", u"Variant"};
  const char16_t* sourceTypes[] = {u"Integer", u"Extended"};
  const char16_t* ops[] = {u"+", u"-", u"*", u"/", u"div", u"mod", u"unminus"};
  TfsVariable* a[2];
  TfsVariable* bs[2];
  for (int k = 0; k < 2; ++k) {
    a[k] = b.Var(u"A" + IntToStr(k), sourceTypes[k]);
    bs[k] = b.Var(u"B" + IntToStr(k), sourceTypes[k]);
  }
  int n = 0;
  for (const char16_t* typ : types) {
    for (const char16_t* op : ops) {
      for (int left = 0; left < 2; ++left) {
        for (int right = 0; right < 2; ++right) {
          const String target = u"N" + IntToStr(++n);
          TfsVariable* viaStmt = b.Var(target, typ);
          TfsVariable* viaTree = b.Var(u"T" + IntToStr(n), typ);
          const bool unary = String(op) == u"unminus";
          auto expression = [&] {
            if (unary) return b.Expr({Op(op), D(b.Of(a[left]->Name()))});
            return b.Expr({D(b.Of(a[left]->Name())), Op(op), D(b.Of(bs[right]->Name()))});
          };
          std::unique_ptr<TfsAssignmentStmt> stmt(b.Stmt<TfsAssignmentStmt>());
          stmt->SetDesignator(b.Of(target));
          stmt->SetExpression(expression());
          stmt->Optimize();
          std::unique_ptr<TfsExpression> tree(expression());
          for (const Variant& x : values) {
            for (const Variant& y : values) {
              *a[left]->PValue() = x;
              *bs[right]->PValue() = y;
              *viaStmt->PValue() = 7;
              *viaTree->PValue() = 7;
              const std::string expected = Outcome([&] {
                viaTree->SetValue(tree->Node()->Fetch());
                return *viaTree->PValue();
              });
              const std::string got = Outcome([&] {
                stmt->Execute();
                return *viaStmt->PValue();
              });
              EXPECT_EQ(got, expected) << StringToUtf8(typ) << " := " << StringToUtf8(VarToStr(x))
                                       << " " << StringToUtf8(op) << " " << StringToUtf8(VarToStr(y));
            }
          }
          if (unary) break;
        }
      }
    }
  }
}

TEST_F(NativeEvaluation, TypedDoublesRoundThroughExtendedAsTheTreeDoes) {
  // The tree computes in Extended and rounds to Double, twice; these exact values lie just past
  // a point halfway between two Doubles, where rounding once gives the other neighbour. Read as
  // a value and stored by an assignment whose root runs in the store.
  struct TCase {
    const char16_t* Op;
    double A, B;
  } cases[] = {
      {u"+", 1, 0x1.0000000000001p-53},
      {u"-", 1, -0x1.0000000000001p-53},
      {u"*", 0x1.0c08aafaf863dp+0, 0x1.28ebde716ab59p+0},
      {u"*", 0x1.cb4f9aae2ba9cp+0, 0x1.daccc54b7c948p+0},
      {u"/", 0x1.01f5178c4ad65p+0, 0x1.b7b1b2ab8a167p+0},
      {u"/", 0x1.5d7769645e79fp+0, 0x1.4a729c5b16ae3p+0},
      {u"/", -0x1.5d7769645e79fp+0, 0x1.4a729c5b16ae3p+0},
  };
  TfsVariable* a = b.Var(u"A", u"Extended");
  TfsVariable* bv = b.Var(u"B", u"Extended");
  TfsVariable* target = b.Var(u"C", u"Extended");
  for (const TCase& c : cases) {
    auto expression = [&] { return b.Expr({D(b.Of(u"A")), Op(c.Op), D(b.Of(u"B"))}); };
    std::unique_ptr<TfsExpression> e(expression());
    std::unique_ptr<TfsAssignmentStmt> stmt(b.Stmt<TfsAssignmentStmt>());
    stmt->SetDesignator(b.Of(u"C"));
    stmt->SetExpression(expression());
    stmt->Optimize();
    *a->PValue() = c.A;
    *bv->PValue() = c.B;
    const std::string expected = Outcome([&] { return e->Node()->Fetch(); });
    EXPECT_EQ(Outcome([&] { return e->Value(); }), expected) << StringToUtf8(c.Op);
    stmt->Execute();
    EXPECT_EQ(Outcome([&] { return *target->PValue(); }), expected) << StringToUtf8(c.Op);
  }
}

TEST_F(NativeEvaluation, TypedStoresConvertAsTheVariablesDo) {
  // Each target kind beside a value computed natively; the reference is the variable's own
  // WriteValue, through a second variable of the same type.
  struct Case {
    const char16_t* typ;
    std::initializer_list<TElement> expression;
  } cases[] = {
      {u"Integer", {C(INT32_MAX), Op(u"+"), C(1)}},  // an Int64 result: overflow
      {u"Integer", {C(7), Op(u"/"), C(2)}},          // a Double rounds
      {u"Integer", {C(2), Op(u"<"), C(3)}},
      {u"Extended", {C(7), Op(u"div"), C(2)}},
      {u"Boolean", {C(1), Op(u"+"), C(1)}},
      {u"Int64", {C(INT32_MIN), Op(u"-"), C(1)}},
      {u"String", {C(1), Op(u"/"), C(4)}},
      {u"Variant", {C(2.5), Op(u"*"), C(2)}},
  };
  for (const Case& c : cases) {
    TfsVariable* viaNative = b.Var(u"N", c.typ);
    TfsVariable* viaTree = b.Var(u"T", c.typ);
    std::unique_ptr<TfsExpression> e(b.Expr(c.expression));
    TfsNative native;
    const std::string expected = Outcome([&] {
      viaTree->SetValue(e->Node()->Fetch());
      return viaTree->Value();
    });
    const std::string got = Outcome([&] {
      if (!e->EvalNative(native))  // as an assignment does
        viaNative->SetValue(e->Value());
      else if (!NativeStore(viaNative, NativeStoreKind(viaNative), native))
        viaNative->SetValue(native.ToVariant());
      return viaNative->Value();
    });
    EXPECT_EQ(got, expected) << StringToUtf8(c.typ);
  }
}

namespace {

// Installs a supplier on K when the script calls Take, and counts what it supplies.
class TTakeOver : public TObject {
 public:
  Variant Call(TObject*, TClass, const String& name, TfsMethodHelper*) {
    if (name == u"TAKE")
      Script->Find(u"K")->SetOnGetVarValue(TfsGetVariableValueEvent(this, &TTakeOver::Supply));
    return Null();
  }
  Variant Supply(const String&, TfsVarType, const Variant&) { return 100; }
  TfsScript* Script = nullptr;
};

}  // namespace

TEST_F(NativeEvaluation, AVariableTakenOverByTheHostMidLoopIsReadThroughIt) {
  TTakeOver host;
  host.Script = &script;
  script.AddMethod(u"procedure Take", TfsCallMethodNewEvent(&host, &TTakeOver::Call));
  TfsVariable* k = b.Var(u"K", u"Integer", 1);
  TfsVariable* s = b.Var(u"S", u"Integer", 0);
  // S := S + K * 2, three times, with Take between the first and second pass.
  std::unique_ptr<TfsExpression> sum(b.Expr({D(b.Of(u"S")), Op(u"+"), D(b.Of(u"K")), Op(u"*"), C(2)}));
  std::unique_ptr<TfsDesignator> take(b.Call(u"Take", {}));
  for (int pass = 0; pass < 3; ++pass) {
    s->SetValue(sum->Value());
    if (pass == 0) take->Value();
  }
  EXPECT_EQ(s->Value().AsInteger(), 2 + 200 + 200);
  EXPECT_EQ(k->PValue()->AsInteger(), 1);
}
