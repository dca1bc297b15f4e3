// The check box's binding module: its published properties are all scripts need.
#include "report/frxChBoxRTTI.h"

#include "report/frxChBox.h"

namespace frxChBoxRTTI {

TFunctions::TFunctions(TfsScript* script) : TfsRTTIModule(script) {
  script->AddEnum(u"TfrxCheckStyle", u"csCross, csCheck, csLineCross, csPlus");
  script->AddEnum(u"TfrxUncheckStyle", u"usEmpty, usCross, usLineCross, usMinus");
  script->AddClass(TfrxCheckBoxView::StaticClass(), u"TfrxView");
}

}  // namespace frxChBoxRTTI
