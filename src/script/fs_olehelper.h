// Late-bound access to automation objects: a member reached by name through the automation
// object that a variant holds, its arguments passed as variants.
#pragma once

#include <vector>

#include "script/fs_helpers.h"

// How a member is reached: a method call or property read, a property write, or a property
// write of an automation object (by reference).
enum class TfsDispatchCall { Method, Put, PutRef };

class TfsOLEHelper : public TfsCustomHelper {
  VELMORA_CLASS(TfsOLEHelper, TfsCustomHelper)

 public:
  // One call carries at most this many values: the arguments, and a write's value.
  static constexpr int kMaxDispatchArgs = 64;

  // `name` as the script wrote it; the resolver adds one variant parameter per argument.
  explicit TfsOLEHelper(const String& name);

 protected:
  void WriteValue(const Variant& value) override;
  Variant ReadValue() override;

 private:
  // The call through the automation object of the parent value, with `args` from left to
  // right (a write's value last). Failures raise Exception with the server's information.
  Variant DispatchInvoke(std::vector<Variant>& args, TfsDispatchCall call);
  std::vector<Variant> Arguments() const;
};
