// The report model's binding module: report scripts reach the report classes and their members
// that report XML does not publish, the report engine's constants, enumerations and sets, the
// date functions, and the global variables. The classes only the Windows build has (pictures,
// dialog pages and controls) are declared by its side (frxClassRTTI_win.cpp).
#pragma once

#include <map>
#include <memory>

#include "script/fs_script.h"

class TList;

namespace frxClassRTTI {

class TFunctions : public TfsRTTIModule {
  VELMORA_CLASS(TFunctions, TfsRTTIModule)

 public:
  explicit TFunctions(TfsScript* script);
  ~TFunctions() override;

 private:
  // Dispatched by the declaring class, then by the member's upper-case name; anything else
  // (IIF and the totals among them: the report declares its own) gives 0.
  Variant CallMethod(TObject* instance, TClass classType, const String& methodName,
                     TfsMethodHelper* caller);
  Variant GetProp(TObject* instance, TClass classType, const String& propName);
  void SetProp(TObject* instance, TClass classType, const String& propName, const Variant& value);

  // The lists that Objects and AllObjects hand to scripts, one per component, filled afresh on
  // each read.
  std::map<TObject*, std::unique_ptr<TList>> FLists;
};

// The Windows build's classes and their handlers; the host build has none.
void AddWindowClasses(TfsScript* script, const TfsCallMethodNewEvent& call,
                      const TfsGetValueEvent& get, const TfsSetValueEvent& set);
bool CallWindowMember(TObject* instance, TClass classType, const String& name,
                      TfsMethodHelper* caller, Variant& result);
bool GetWindowProp(TObject* instance, TClass classType, const String& name, Variant& result);
bool SetWindowProp(TObject* instance, TClass classType, const String& name, const Variant& value);

}  // namespace frxClassRTTI
