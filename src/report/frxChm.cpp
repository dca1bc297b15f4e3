// The help call and its seam.
#include "report/frxChm.h"

namespace {

// Built on first use and empty until SetHtmlHelpHandler fills it; while empty, ShowHtmlHelp falls
// back to the platform viewer.
THtmlHelpHandler& Handler() {
  static THtmlHelpHandler handler;
  return handler;
}

}  // namespace

void ShowHtmlHelp(void* ownerWindow, const String& path) {
  if (Handler()) {
    Handler()(ownerWindow, path);
  } else {
    ShowPlatformHtmlHelp(ownerWindow, path);
  }
}

void SetHtmlHelpHandler(THtmlHelpHandler handler) { Handler() = std::move(handler); }
