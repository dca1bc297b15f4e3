// Host builds have no message boxes: the error box shows nothing.
#include "report/frxUtils.h"

void ShowPlatformErrorBox(const String&, const String&) {}
