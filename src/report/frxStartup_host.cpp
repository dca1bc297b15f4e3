// Host builds have no property editors or windows to prepare.
#include "report/frxStartup.h"

void StartPlatformParts() {}
void StopPlatformParts() {}
