// The INI binding module: INI files in memory and on disk, with routines of its own that keep a
// string list in a section and move a whole INI file to and from a stream.
#pragma once

#include "script/fs_script.h"

namespace fs_iinirtti {

class TFunctions : public TfsRTTIModule {
  VELMORA_CLASS(TFunctions, TfsRTTIModule)

 public:
  explicit TFunctions(TfsScript* script);

 private:
  Variant CallMethod(TObject* instance, TClass classType, const String& methodName,
                     TfsMethodHelper* caller);
  Variant GetProp(TObject* instance, TClass classType, const String& propName);
};

}  // namespace fs_iinirtti
