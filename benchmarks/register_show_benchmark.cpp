// The register's main window shown under a skin manager with the "Counter" skin and a provider on
// the window, the register's classes in the manager's class lists, beside the same window shown
// without any skin; one whole process each (win build, under Wine), over a register of 30 rows:
//   register_show_benchmark skinned SKINDIR FOLDER   the window shown skinned
//   register_show_benchmark plain SKINDIR FOLDER     the window shown as the program shows it
// FOLDER is where the register's database is made. Prints the milliseconds from Show to the end
// of the first complete paint (the splash closed as soon as it shows).
// register_show_benchmark.sh runs both alternately.
#include "ui/win32.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "app/register_class_lists.h"
#include "app/startup.h"
#include "app/unit1_main_window.h"
#include "app/unit2_splash.h"
#include "base/files.h"
#include "base/ustring.h"
#include "bench_carnet.h"
#include "bench_timing.h"
#include "skin/engine/skinmanager.h"
#include "skin/graphics/skinlibrary_win.h"
#include "skin/windows/skinprovider_win.h"

namespace {

// The splash closes from the modal loop the main window's first show runs.
void CALLBACK CloseSplashAtOnce(HWND, UINT, UINT_PTR timer, DWORD) {
  ::KillTimer(nullptr, timer);
  Form2->Timer1->OnTimer()(Form2->Timer1);
}

}  // namespace

int main(int argc, char** argv) {
  const bool skinned = argc == 4 && std::strcmp(argv[1], "skinned") == 0;
  if (argc != 4 || (!skinned && std::strcmp(argv[1], "plain") != 0)) {
    std::fprintf(stderr, "usage: register_show_benchmark (skinned | plain) SKINDIR FOLDER\n");
    return 2;
  }
  const String folder = IncludeTrailingPathDelimiter(AsciiToString(argv[3]));
  ForceDirectories(folder);
  CreateCarnetDatabase(folder + u"VELMORA.mdb", 30);
  SetCurrentDir(folder);
  RegisterApplicationClasses();
  StartApplication();
  std::unique_ptr<TsSkinManager> manager;
  if (skinned) {
    manager = std::make_unique<TsSkinManager>(nullptr);
    manager->AfterConstruction();
    SetRegisterClassLists(*manager);
    manager->SetSkinningRules({srThirdParty});  // the main window's provider only, no other window
    manager->AnimEffects()->SkinChanging->FActive = false;
    manager->SetSkinDirectory(AsciiToString(argv[2]));
    manager->SetSkinName(u"Counter");
    if (!manager->CommonSkinData.Active) {
      std::fprintf(stderr, "the Counter skin did not load from %s\n", argv[2]);
      return 1;
    }
    (new TsSkinProvider(Form1))->AfterConstruction();
  }
  ::SetTimer(nullptr, 0, 0, CloseSplashAtOnce);
  const double ms = Milliseconds([] {
    Form1->Show();
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    ::RedrawWindow(Form1->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    ::GdiFlush();
  });
  std::printf("%.3f\n", ms);
  DestroyApplicationForms();
  manager.reset();
  StopSkinLibrary();
  return 0;
}
