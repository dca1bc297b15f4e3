// The never-skinned class list, made and freed with the library.
#include "skin/engine/neverskinned.h"

#include <memory>

namespace {
std::unique_ptr<TStringList> TheList;
}  // namespace

TStringList* NeverSkinnedClasses() { return TheList.get(); }

bool IsNeverSkinnedClass(const String& className) {
  int index = 0;
  // Before start-up or after shut-down the list is nil and every class answers false; the index
  // Find fills in is not used.
  return TheList != nullptr && TheList->Find(className, index);
}

void StartNeverSkinnedClasses() {
  TheList = std::make_unique<TStringList>();
  // The list is made case-sensitive and sorted before any name goes in, so Find can search it by
  // the exact class name.
  TheList->SetCaseSensitive(true);
  TheList->SetSorted(true);
  for (const char16_t* name :
       {u"TApplication", u"TfcPopup", u"TcxComboBoxPopupWindow", u"TcxCustomPopupWindow",
        u"TdxPopupEditForm", u"TcxDateEditPopupWindow", u"TcxGridFilterPopup"})
    TheList->Add(name);
}

// Resetting leaves the pointer nil, so lookups after shut-down answer false.
void StopNeverSkinnedClasses() { TheList.reset(); }
