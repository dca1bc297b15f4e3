// Gathering a late-bound access's values; the call itself is the platform's side.
#include "script/fs_olehelper.h"

// The helper's value type is Variant and it has no default text; the argument parameters are added
// later by the resolver.
TfsOLEHelper::TfsOLEHelper(const String& name) : TfsCustomHelper(name, fvtVariant, u"") {}

std::vector<Variant> TfsOLEHelper::Arguments() const {
  std::vector<Variant> args;
  // One slot more than the argument count, so WriteValue can append the written value without
  // growing the vector again.
  args.reserve(static_cast<size_t>(Count()) + 1);
  for (int i = 0; i < Count(); ++i) args.push_back(Params(i)->Value());
  return args;
}

Variant TfsOLEHelper::ReadValue() {
  std::vector<Variant> args = Arguments();
  return DispatchInvoke(args, TfsDispatchCall::Method);
}

void TfsOLEHelper::WriteValue(const Variant& value) {
  std::vector<Variant> args = Arguments();
  args.push_back(value);
  // Put-by-reference is chosen only when the written value itself holds an automation object (its
  // masked type is varDispatch); any other value is a plain property put.
  DispatchInvoke(args, (VarType(value) & varTypeMask) == varDispatch ? TfsDispatchCall::PutRef
                                                                      : TfsDispatchCall::Put);
}
