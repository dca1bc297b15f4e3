// The 23 kinds of control a skinned form's controls are sorted into by class name, each with the
// handler class that skins it. The class lists themselves are the skin manager's (one class name
// a line, defaults in DefaultThirdPartyLists).
#pragma once

#include <array>
#include <cstdint>

#include "base/ustring.h"
#include "skin/engine/skinoptions.h"

struct TacControlKind {
  StringView Name;
  StringView HandlerClass;
};

extern const std::array<TacControlKind, ThirdPartyKindCount> ControlKinds;

// The first kind, in kind order, whose class list holds className (letter case ignored); -1
// when none does.
std::int32_t ControlKindOfClass(StringView className,
                                const std::array<StringView, ThirdPartyKindCount>& classLists);
