// The portable event adapter.
#include "script/fs_ievents.h"

TMethod TfsNotifyEvent::GetMethod() { return TNotifyEvent(this, &TfsNotifyEvent::DoEvent).Method(); }

// Sender travels as an untyped pointer, the procedure's only parameter.
void TfsNotifyEvent::DoEvent(TObject* Sender) { RunHandler({static_cast<const void*>(Sender)}); }
