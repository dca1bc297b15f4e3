// The handler class each control kind names, as something that makes handlers: a kind's
// window gets the handler the kind table names for it.
#pragma once

#include <cstdint>

#include "skin/controls/mainwnd_win.h"

// The maker of the kind's handler class; nullptr for a kind outside the table, for speed buttons
// (they have no window: their handler is made on a path of its own) and for a kind whose handler
// class is not part of this library yet.
TacHandlerClass HandlerClassOfKind(std::int32_t kind);
