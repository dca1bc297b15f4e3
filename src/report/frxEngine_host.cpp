// The engine's host side: no dialog pages and no window messages exist here.
#include "report/frxEngine.h"

bool frxShowDialogPages(TfrxReport*, const std::function<void(TfrxPage*)>&) { return true; }

void frxProcessPendingMessages() {}
