// The report output's windows behind the report engine's hooks.
#include "report_output/frxOutputStartup.h"

void StartOutputWindows() {}

void StopOutputWindows() {}
