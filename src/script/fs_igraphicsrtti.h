// The graphics binding module: fonts, pens, brushes, canvases, graphics, pictures, metafiles and
// bitmaps, with the named colours and the font, pen and brush style types.
#pragma once

#include "script/fs_script.h"

namespace fs_igraphicsrtti {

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

}  // namespace fs_igraphicsrtti
