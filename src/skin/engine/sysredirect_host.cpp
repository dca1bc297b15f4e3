// Without the system's colour functions there is nothing to redirect.
#include "skin/engine/sysredirect.h"

void InstallSysColorRedirects() {}
void RemoveSysColorRedirects() {}
bool SysColorRedirectsInstalled() { return false; }
void FreeSysColorBrushes() {}
void ChangeSysColorsWritten(const TacOptions&, bool) {}
