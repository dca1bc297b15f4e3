// A number typed in a box, and the box made ready for the next one when it is refused.
#include "app/typed_number.h"

#include "base/exceptions.h"
#include "base/numbers.h"
#include "ui/stdctrls.h"

int TypedNumber(TEdit* box) {
  try {
    return StrToInt(box->Text());
  } catch (const EConvertError&) {
    if (box->CanFocus()) box->SetFocus();
    box->SelectAll();
    throw;
  }
}
