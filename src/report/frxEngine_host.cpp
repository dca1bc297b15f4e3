// The engine's host side: no dialog pages and no window messages exist here.
#include "report/frxEngine.h"

#include <chrono>

bool frxShowDialogPages(TfrxReport*, const std::function<void(TfrxPage*)>&) { return true; }

void frxProcessPendingMessages() {}

std::uint64_t frxMessageClock() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}
