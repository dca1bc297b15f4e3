// The report model's binding module on the host: no window classes to declare.
#include "report/frxClassRTTI.h"

namespace frxClassRTTI {

void AddWindowClasses(TfsScript*, const TfsCallMethodNewEvent&, const TfsGetValueEvent&,
                      const TfsSetValueEvent&) {}

bool CallWindowMember(TObject*, TClass, const String&, TfsMethodHelper*, Variant&) {
  return false;
}

bool GetWindowProp(TObject*, TClass, const String&, Variant&) { return false; }

bool SetWindowProp(TObject*, TClass, const String&, const Variant&) { return false; }

}  // namespace frxClassRTTI
