// The library message sent to a skinned window, as one whole process (win build, under Wine):
//   skin_command_benchmark skin COUNT   COUNT SendSkinCommand calls (straight to the saved
//                                       procedure of the window's skin data)
//   skin_command_benchmark send COUNT   COUNT SendMessageW calls of the same message
// skin_command_benchmark.sh runs both alternately.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "skin/engine/commondata.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/windowroutines.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "skin") != 0 && std::strcmp(argv[1], "send") != 0)) {
    std::fprintf(stderr, "usage: skin_command_benchmark (skin | send) COUNT\n");
    return 2;
  }
  TForm form(nullptr);
  auto button = new TButton(&form);
  button->SetParent(&form);
  const HWND wnd = button->Handle();
  TsCommonData data(button, false);
  const long count = std::atol(argv[2]);
  long sum = 0;
  if (argv[1][1] == 'k') {
    for (long i = 0; i < count; ++i) sum += SendSkinCommand(wnd, SKINCMD_GETSCALE, 0);
  } else {
    for (long i = 0; i < count; ++i)
      sum += ::SendMessageW(wnd, SM_SKINCMD, SkinCommandWParam(SKINCMD_GETSCALE), 0);
  }
  std::printf("%ld\n", sum);
  return 0;
}
