// The host build has no window layer, so no module declares its classes.
#include "script/fs_startup.h"

void fs_startup_detail::AddWindowModules() {}
