// The class-library binding module: the root object, persistent objects, collections, object
// lists, string lists, streams, components and the script engine's own XML classes, with the
// file-mode and seek constants. Every other module declares its classes below these.
#pragma once

#include "script/fs_script.h"

namespace fs_iclassesrtti {

class TFunctions : public TfsRTTIModule {
  VELMORA_CLASS(TFunctions, TfsRTTIModule)

 public:
  explicit TFunctions(TfsScript* script);

 private:
  // Dispatched by the declaring class, then by the member's upper-case name; anything else
  // gives 0. Constructors arrive with the class the script named.
  Variant CallMethod(TObject* instance, TClass classType, const String& methodName,
                     TfsMethodHelper* caller);
  Variant GetProp(TObject* instance, TClass classType, const String& propName);
  void SetProp(TObject* instance, TClass classType, const String& propName, const Variant& value);
};

}  // namespace fs_iclassesrtti
