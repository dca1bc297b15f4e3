// The program's main block: the application object, the windows and the data module in their
// fixed order, then the message loop until the main window closes.
#include "app/startup.h"
#include "skin/graphics/skinlibrary_win.h"
#include "ui/application.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  RegisterApplicationClasses();
  try {
    StartApplication();
  } catch (const Exception& e) {
    // Nothing of the program is left on screen: one message, and the program ends.
    Application->ShowException(e);
    StopSkinLibrary();
    return 1;
  }
  Application->Run();
  StopSkinLibrary();
  return 0;
}
