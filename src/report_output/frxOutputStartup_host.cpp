// The host build has no windows: the report engine's hooks stay empty.
#include "report_output/frxOutputStartup.h"

void StartOutputWindows() {}
void StopOutputWindows() {}
