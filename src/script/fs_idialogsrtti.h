// The dialog binding module: the common dialogs and the message and input functions, all of
// which go through the class library's dialog service.
#pragma once

#include "script/fs_script.h"

namespace fs_idialogsrtti {

class TFunctions : public TfsRTTIModule {
  VELMORA_CLASS(TFunctions, TfsRTTIModule)

 public:
  explicit TFunctions(TfsScript* script);

 private:
  Variant CallMethod(TObject* instance, TClass classType, const String& methodName,
                     TfsMethodHelper* caller);
};

}  // namespace fs_idialogsrtti
