// The host has no automation: no script value holds an automation object there.
#include "script/fs_olehelper.h"

Variant TfsOLEHelper::DispatchInvoke(std::vector<Variant>&, TfsDispatchCall) {
  VarToDispatch(FParentValue);  // anything but an automation object: the conversion error
  throw Exception(u"Cannot reach " + FName + u": there is no automation on this platform");
}
