// Messages sent to a skinned form with and without its skin provider, as one whole process (win
// build, under Wine), the skin library started and the "Counter" skin loaded in both:
//   provider_message_benchmark provider SKINDIR COUNT   COUNT WM_USER + 1 to the form with one
//   provider_message_benchmark plain SKINDIR COUNT      the same to the form without
// provider_message_benchmark.sh runs both alternately.
#include "ui/win32.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/ustring.h"
#include "skin/controls/controlsstartup_win.h"
#include "skin/engine/enginestartup.h"
#include "skin/engine/skinmanager.h"
#include "skin/graphics/skinlibrary_win.h"
#include "skin/windows/skinprovider_win.h"
#include "skin/windows/startupunits_win.h"
#include "ui/forms.h"

int main(int argc, char** argv) {
  if (argc != 4 || (std::strcmp(argv[1], "provider") != 0 && std::strcmp(argv[1], "plain") != 0)) {
    std::fprintf(stderr, "usage: provider_message_benchmark (provider | plain) SKINDIR COUNT\n");
    return 2;
  }
  RegisterSkinEngineStartup();
  RegisterSkinControlsStartup();
  RegisterSkinWindowsStartup();
  StartSkinLibrary();
  long sum = 0;
  {
    TsSkinManager manager(nullptr);
    manager.SetSkinDirectory(AsciiToString(argv[2]));
    manager.SetSkinName(u"Counter");
    if (!manager.CommonSkinData.Active) {
      std::fprintf(stderr, "the Counter skin did not load from %s\n", argv[2]);
      return 1;
    }
    TForm form(nullptr);
    form.SetBounds(40, 40, 300, 200);
    const HWND wnd = form.Handle();
    if (argv[1][1] == 'r') {
      auto* provider = new TsSkinProvider(&form);
      provider->AfterConstruction();
    }
    const long count = std::atol(argv[3]);
    for (long i = 0; i < count; ++i) sum += ::SendMessageW(wnd, WM_USER + 1, 0, 0);
  }
  StopSkinLibrary();
  std::printf("%ld\n", sum);
  return 0;
}
