// Assignment between persistent objects and their name paths.
#include "base/persistent.h"

// Assign hands the copy to the source's AssignTo, whose base version raises EConvertError naming
// both classes unless a subclass overrides it.
void TPersistent::Assign(const TPersistent* source) {
  // AssignError throws, so a null source never reaches the next line; the message names it "nil".
  if (source == nullptr) AssignError(nullptr);
  source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* dest) const { dest->AssignError(this); }

void TPersistent::AssignError(const TPersistent* source) const {
  String sourceName = source != nullptr ? source->ClassName() : u"nil";
  throw EConvertError(u"Cannot assign a " + sourceName + u" to a " + ClassName());
}

// Prefixes the owner's name path and a dot, recursively up the owner chain.
String TPersistent::GetNamePath() const {
  String result = ClassName();
  if (TPersistent* owner = GetOwner()) {
    String path = owner->GetNamePath();
    if (!path.empty()) result = path + u"." + result;
  }
  return result;
}

void TPersistent::DefineProperties(TFiler&) {}
