// Typed evaluation: an expression whose every leaf has a declared Integer, Extended or Boolean
// type (or is such a constant) is compiled with the kind of each node fixed, so that no node
// asks what its operands hold. The leaves check as they run that they hold the kind their type
// says; such a miss, or an operation that needs the variant rules' rarer paths, fails the whole
// pass, with nothing written, and the caller takes the general way. An assignment whose value
// calls script functions is typed too, but a call must not run twice: there a node that cannot
// give its kind goes on by the variant operators from the values already read.
#pragma once

#include <memory>

#include "script/fs_native.h"

class TfsExpressionNode;

// `node` compiled typed, falling back to `general` (may be nullptr) on a failed pass; `general`
// itself when the tree cannot be typed.
std::unique_ptr<TfsNativeExpr> CompileTyped(TfsExpressionNode* node,
                                            std::unique_ptr<TfsNativeExpr> general);

// An assignment run typed: the value computed and stored in one pass.
class TfsTypedAssign {
 public:
  virtual ~TfsTypedAssign() = default;
  // False when the pass failed or the target is read-only; then nothing is written.
  virtual bool Run() const = 0;
};

// `target := value`, or with `op` ('+', '-', '*', '/') `target := target op value`, for a
// target that stores by `kind` (a plain variable or parameter), or an element of a
// one-dimensional array variable; nullptr when it cannot be typed. The form of a value that
// calls script functions always completes the assignment.
std::unique_ptr<TfsTypedAssign> CompileTypedAssign(TfsCustomVariable* target, TfsStoreKind kind,
                                                   char16_t op, TfsExpressionNode* value);
