// Moves of a skinned form with its extended-border window following beside the same moves of the
// form without one, as one whole process (win build, under Wine), the skin library started and
// the "Counter" skin loaded in both:
//   border_move_benchmark border SKINDIR COUNT   COUNT moves; the border window follows each
//   border_move_benchmark plain SKINDIR COUNT    the same moves of the form alone
// border_move_benchmark.sh runs both alternately.
#include "ui/win32.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/ustring.h"
#include "skin/controls/controlsstartup_win.h"
#include "skin/engine/commondata.h"
#include "skin/engine/enginestartup.h"
#include "skin/engine/skinmanager.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/pixelops.h"
#include "skin/graphics/skinlibrary_win.h"
#include "skin/windows/borderform_win.h"
#include "skin/windows/skinprovider_win.h"
#include "skin/windows/startupunits_win.h"
#include "ui/bitmap.h"
#include "ui/forms.h"

int main(int argc, char** argv) {
  if (argc != 4 || (std::strcmp(argv[1], "border") != 0 && std::strcmp(argv[1], "plain") != 0)) {
    std::fprintf(stderr, "usage: border_move_benchmark (border | plain) SKINDIR COUNT\n");
    return 2;
  }
  RegisterSkinEngineStartup();
  RegisterSkinControlsStartup();
  RegisterSkinWindowsStartup();
  StartSkinLibrary();
  {
    TsSkinManager manager(nullptr);
    manager.SetSkinDirectory(AsciiToString(argv[2]));
    manager.SetSkinName(u"Counter");
    manager.SetExtendedBorders(true);
    if (!manager.CommonSkinData.Active) {
      std::fprintf(stderr, "the Counter skin did not load from %s\n", argv[2]);
      return 1;
    }
    TForm form(nullptr);
    form.SetBounds(40, 40, 300, 200);
    auto* provider = new TsSkinProvider(&form);
    provider->AfterConstruction();
    form.Show();
    TacBorderForm* border = nullptr;
    if (argv[1][0] == 'b') {
      border = new TacBorderForm(provider);
      border->SkinData = provider->FCommonData;
      provider->BorderForm = border;
      // A frame image of the border window's size, as the form's painter leaves it.
      const std::int32_t w = form.Width() + 2 * border->OffsetX();
      const std::int32_t h = form.Height() + 2 * border->OffsetY() + 20;
      provider->FCommonData->FCacheBmp = NewDibBitmap32(w, h);
      FillRectArgb(PixelViewOf(*provider->FCommonData->FCacheBmp), {0, 0, w, h}, 0x604020, 200);
      provider->FCommonData->BGChanged = false;
      border->UpdateExBordersPos(true, 255);
    }
    const long count = std::atol(argv[3]);
    const HWND wnd = form.Handle();
    for (long i = 0; i < count; ++i) {
      ::SetWindowPos(wnd, nullptr, 40 + static_cast<int>(i % 200), 40 + static_cast<int>(i % 150),
                     0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      if (border != nullptr) border->UpdateExBordersPos(false, 255);
    }
    if (border != nullptr) {
      provider->BorderForm = nullptr;
      delete border;
    }
  }
  StopSkinLibrary();
  std::printf("done\n");
  return 0;
}
