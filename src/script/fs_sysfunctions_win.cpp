// The Windows side of the standard functions that need the platform: the class library's
// message routine and its automation helper.
#include "script/fs_sysfunctions.h"
#include "ui/dialogs.h"
#include "ui/ole_automation.h"

void fsShowMessage(const String& message) { ShowMessage(message); }

Variant fsCreateOleObject(const String& className) { return CreateOleObject(className); }
