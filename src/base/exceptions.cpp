// The exception root: message storage and class-name lookup for handlers that test by name.
#include "base/exceptions.h"

#include "base/strutils.h"

void Exception::SetMessage(String message) {
  FMessage = std::move(message);
  FWhat.clear();
}

bool Exception::InheritsFrom(StringView name) const {
  for (const char16_t* c = ClassName(); c != nullptr; c = ParentClassName(c)) {
    if (SameText(c, name)) return true;
  }
  return false;
}

const char16_t* Exception::ParentClassName(const char16_t*) const { return nullptr; }

const char* Exception::what() const noexcept {
  try {
    if (FWhat.empty()) FWhat = StringToUtf8(FMessage);
    return FWhat.c_str();
  } catch (...) {
    return "Exception";
  }
}

void AbstractError() { throw EAbstractError(u"Abstract Error"); }
