// The host side of the standard functions that need the platform.
#include <cstdio>

#include "script/fs_sysfunctions.h"

void fsShowMessage(const String& message) {
  std::string text = StringToUtf8(message) + "\n";
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

Variant fsCreateOleObject(const String& className) {
  throw Exception(u"Cannot create the automation object " + className +
                  u": there is no automation on this platform");
}
