// The exception root: message storage and class-name lookup for handlers that test by name.
#include "base/exceptions.h"

namespace {

bool SameAscii(StringView a, StringView b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x -= 32;
    if (y >= 'a' && y <= 'z') y -= 32;
    if (x != y) return false;
  }
  return true;
}

}  // namespace

void Exception::SetMessage(String message) {
  FMessage = std::move(message);
  FWhat.clear();
}

bool Exception::InheritsFrom(StringView name) const {
  for (const char16_t* c = ClassName(); c != nullptr; c = ParentClassName(c)) {
    if (SameAscii(c, name)) return true;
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
