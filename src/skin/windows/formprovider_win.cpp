// The provider of a control's form.
#include "skin/windows/formprovider_win.h"

#include "skin/engine/seam.h"
#include "skin/engine/skincommands.h"
#include "ui/forms.h"

TacProviderBase* FindFormProvider(TControl* control) {
  // The walk starts at the control itself, so a form passed in is asked directly. The first form
  // found decides the result, even when it has no window yet.
  for (TControl* c = control; c != nullptr; c = c->Parent()) {
    auto* form = dynamic_cast<TCustomForm*>(c);
    if (form == nullptr) continue;
    if (!form->HandleAllocated()) return nullptr;
    // SendMessageW returns the provider pointer, or 0 when the form has none.
    return reinterpret_cast<TacProviderBase*>(
        ::SendMessageW(form->Handle(), SM_SKINCMD, SkinCommandWParam(SKINCMD_GETPROVIDER), 0));
  }
  return nullptr;
}
