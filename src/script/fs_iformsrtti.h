// The forms binding module: controls and forms with their methods, properties and events, the
// application object, and the modal-result, cursor, key and alignment constants.
#pragma once

#include "script/fs_script.h"

namespace fs_iformsrtti {

class TFunctions : public TfsRTTIModule {
  VELMORA_CLASS(TFunctions, TfsRTTIModule)

 public:
  explicit TFunctions(TfsScript* script);

 private:
  Variant CallMethod(TObject* instance, TClass classType, const String& methodName,
                     TfsMethodHelper* caller);
  Variant GetProp(TObject* instance, TClass classType, const String& propName);
  void SetProp(TObject* instance, TClass classType, const String& propName, const Variant& value);
};

}  // namespace fs_iformsrtti
