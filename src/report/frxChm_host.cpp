// No help viewer on host builds.
#include "report/frxChm.h"

void ShowPlatformHtmlHelp(void*, const String&) {}
