// The 30 items of a pop-up menu measured and painted onto a 32-bit memory canvas, as one whole
// process (win build, under Wine), the skin library started and the "Counter" skin loaded in both:
//   menu_paint_benchmark skinned SKINDIR COUNT  COUNT rounds of the skinned menu painter's
//                                               measuring and painting (background built once)
//   menu_paint_benchmark plain SKINDIR COUNT    COUNT rounds of a plain owner-draw painter:
//                                               FillRect and DrawTextW per item
// menu_paint_benchmark.sh runs both alternately.
#include "ui/win32.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/numbers.h"
#include "base/ustring.h"
#include "skin/controls/controlsstartup_win.h"
#include "skin/engine/enginestartup.h"
#include "skin/engine/skinmanager.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/skinlibrary_win.h"
#include "skin/windows/skinmenus_win.h"
#include "skin/windows/startupunits_win.h"
#include "ui/canvas.h"
#include "ui/menus.h"
#include "ui/screen.h"

namespace {

constexpr int MenuBenchItems = 30;
constexpr int MenuBenchItemHeight = 22;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || (std::strcmp(argv[1], "skinned") != 0 && std::strcmp(argv[1], "plain") != 0)) {
    std::fprintf(stderr, "usage: menu_paint_benchmark (skinned | plain) SKINDIR COUNT\n");
    return 2;
  }
  RegisterSkinEngineStartup();
  RegisterSkinControlsStartup();
  RegisterSkinWindowsStartup();
  StartSkinLibrary();
  std::uint32_t probe = 0;
  {
    TsSkinManager manager(nullptr);
    manager.SetSkinDirectory(AsciiToString(argv[2]));
    manager.SetSkinName(u"Counter");
    if (!manager.CommonSkinData.Active) {
      std::fprintf(stderr, "the Counter skin did not load from %s\n", argv[2]);
      return 1;
    }
    TPopupMenu menu(nullptr);
    for (int i = 0; i < MenuBenchItems; ++i) {
      auto item = std::make_unique<TMenuItem>(nullptr);
      item->SetCaption(i % 10 == 9 ? String(u"-") : u"Menu item " + IntToStr(i));
      menu.Items()->Add(std::move(item));
    }
    auto canvasBmp = NewDibBitmap32(200, MenuBenchItems * MenuBenchItemHeight);
    TCanvas* canvas = canvasBmp->Canvas();
    const bool skinned = argv[1][0] == 's';
    auto* menus = static_cast<TsSkinableMenus*>(manager.SkinableMenus());
    menus->HookPopupMenu(&menu, true);
    canvas->Font()->Assign(Screen->MenuFont());
    const long count = std::atol(argv[3]);
    for (long round = 0; round < count; ++round) {
      int top = 0;
      for (int i = 0; i < MenuBenchItems; ++i) {
        TMenuItem* item = menu.Items()->Items(i);
        const TRect r{0, top, 200, top + MenuBenchItemHeight};
        if (skinned) {
          int width = 0, height = 0;
          menus->sMeasureItem(item, canvas, width, height);
          menus->sAdvancedDrawItem(item, canvas, r, TOwnerDrawState{});
        } else {
          HDC dc = canvas->Handle();
          SIZE size{};
          ::GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(item->Caption().c_str()),
                                  static_cast<int>(item->Caption().size()), &size);
          RECT rect{r.Left, r.Top, r.Right, r.Bottom};
          ::FillRect(dc, &rect, ::GetSysColorBrush(COLOR_MENU));
          ::DrawTextW(dc, reinterpret_cast<const wchar_t*>(item->Caption().c_str()), -1, &rect,
                      DT_SINGLELINE | DT_VCENTER);
        }
        top += MenuBenchItemHeight;
      }
    }
    probe = PixelViewOf(*canvasBmp).Pixel(100, 5);
  }
  StopSkinLibrary();
  std::printf("%08x\n", probe);
  return 0;
}
