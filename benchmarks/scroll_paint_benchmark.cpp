// Painting both scroll bars of a 300 x 200 list box of 50 items COUNT times (WM_NCPAINT), as
// one whole process (win build, under Wine):
//   scroll_paint_benchmark skinned COUNT   the bars drawn by a scroll handler from a skin
//   scroll_paint_benchmark system COUNT    the system's own bars, no handler on the window
// scroll_paint_benchmark.sh runs both alternately.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "skin/controls/scrollwnd_win.h"
#include "skin/engine/skinmanager.h"

int main(int argc, char** argv) {
  const bool skinned = argc == 3 && std::strcmp(argv[1], "skinned") == 0;
  if (argc != 3 || (!skinned && std::strcmp(argv[1], "system") != 0)) {
    std::fprintf(stderr, "usage: scroll_paint_benchmark (skinned | system) COUNT\n");
    return 2;
  }
  const int count = std::atoi(argv[2]);
  HWND parent = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 50, 50, 340, 240, nullptr, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr);
  HWND list = ::CreateWindowExW(0, L"LISTBOX", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT,
                                10, 10, 300, 200, parent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  for (int i = 0; i < 50; ++i) {
    const std::wstring item = L"Carnet " + std::to_wstring(i + 1) + L" du guichet principal";
    ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  }
  ::SendMessageW(list, LB_SETHORIZONTALEXTENT, 600, 0);
  ::SendMessageW(list, LB_SETTOPINDEX, 20, 0);

  std::unique_ptr<TsSkinManager> manager;
  std::unique_ptr<TacMainWnd> handler;
  if (skinned) {
    manager = std::make_unique<TsSkinManager>(nullptr);
    manager->AddNewSection(u"EDIT", -1, 0, 0xFFFFFF, 0, 3);
    manager->CommonSkinData.Active = true;
    manager->ScrollsOptions()->SetScrollSize(17);
    manager->ScrollsOptions()->SetButtonsSize(17);
    TacSkinParams params;
    params.SkinSection = u"EDIT";
    handler = TacMainWnd::Create<TacScrollWnd>(list, nullptr, manager.get(), params, true);
  }
  for (int i = 0; i < count; ++i) ::SendMessageW(list, WM_NCPAINT, 1, 0);
  ::GdiFlush();
  std::printf("%d paints\n", count);
  handler.reset();
  ::DestroyWindow(parent);
  return 0;
}
