// Messages sent to a skinned form with and without its skin provider, as one whole process (win
// build, under Wine), the skin library started and the "Counter" skin loaded in both:
//   provider_message_benchmark provider SKINDIR COUNT   COUNT WM_USER + 1 to the form with one
//   provider_message_benchmark plain SKINDIR COUNT      the same to the form without
//   provider_message_benchmark refresh SKINDIR COUNT    COUNT skin refreshes of the shown form
//                                                       with one (the register's TForm4 size)
//   provider_message_benchmark redraw SKINDIR COUNT     COUNT full redraws of it without one
//   provider_message_benchmark ncpaint SKINDIR COUNT    COUNT WM_NCPAINT to a shown 800 x 600
//                                                       form with one (copied from its cache)
//   provider_message_benchmark ncplain SKINDIR COUNT    the same without one (the system paints)
//   provider_message_benchmark image SKINDIR COUNT      COUNT pictures of a shown 800 x 600
//                                                       skinned form with 40 controls
//   provider_message_benchmark print SKINDIR COUNT      COUNT PrintWindow of it, each into a new
//                                                       32-bit picture as the other makes
// provider_message_benchmark.sh runs a pair alternately.
#include "ui/win32.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/ustring.h"
#include "skin/controls/controlsstartup_win.h"
#include "skin/engine/enginestartup.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/skinlibrary_win.h"
#include "skin/windows/formimages_win.h"
#include "skin/windows/skinprovider_win.h"
#include "skin/windows/startupunits_win.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

int main(int argc, char** argv) {
  const char* const modes[] = {"provider", "plain",   "refresh", "redraw",
                               "ncpaint",  "ncplain", "image",   "print"};
  int mode = -1;
  for (int i = 0; i < 8 && argc == 4; ++i)
    if (std::strcmp(argv[1], modes[i]) == 0) mode = i;
  if (mode < 0) {
    std::fprintf(stderr,
                 "usage: provider_message_benchmark (provider | plain | refresh | redraw | ncpaint | "
                 "ncplain | image | print) SKINDIR COUNT\n");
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
    const bool repaints = mode >= 2;
    if (mode == 2 || mode == 3) {
      form.SetBorderStyle(bsSingle);
      form.SetClientWidth(588);
      form.SetClientHeight(128);
    } else if (repaints) {
      form.SetBounds(40, 40, 800, 600);
    }
    const bool pictures = mode >= 6;
    for (int i = 0; i < 40 && pictures; ++i) {
      TWinControl* control = i % 2 == 0 ? static_cast<TWinControl*>(new TButton(&form)) : new TEdit(&form);
      control->SetBounds(10 + (i % 4) * 190, 10 + (i / 4) * 50, 170, 30);
      control->SetParent(&form);
    }
    const HWND wnd = form.Handle();
    TsSkinProvider* provider = nullptr;
    if (mode == 0 || mode == 2 || mode == 4 || pictures) {
      provider = new TsSkinProvider(&form);
      provider->AfterConstruction();
    }
    if (repaints) form.Show();
    form.Update();
    const long count = std::atol(argv[3]);
    const auto skinManager = reinterpret_cast<LPARAM>(&manager);
    for (long i = 0; i < count; ++i) {
      switch (mode) {
        case 2:
          sum += ::SendMessageW(wnd, SM_SKINCMD, SkinCommandWParam(SKINCMD_SKINREFRESH), skinManager);
          break;
        case 3:
          sum += ::RedrawWindow(wnd, nullptr, nullptr,
                                RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW |
                                    RDW_ALLCHILDREN);
          break;
        case 4:
        case 5:
          sum += ::SendMessageW(wnd, WM_NCPAINT, 1, 0);
          break;
        case 6:
          sum += MakeFormImage(*provider, false)->Width();
          break;
        case 7:
          sum += ::PrintWindow(wnd, NewDibBitmap32(form.Width(), form.Height())->Canvas()->Handle(), 0);
          break;
        default:
          sum += ::SendMessageW(wnd, WM_USER + 1, 0, 0);
      }
    }
  }
  StopSkinLibrary();
  std::printf("%ld\n", sum);
  return 0;
}
