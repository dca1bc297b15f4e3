// Windows of the register opened and closed with and without skinning, as one whole process (win
// build, under Wine), the application's classes and the skinning library started in all modes:
//   window_open_benchmark form SKINDIR COUNT       COUNT times the delivery window (TForm4, built
//                                                  from its stored description) given a run-time
//                                                  skin provider under the "Counter" skin, shown
//                                                  with its frame painted, hidden and freed
//   window_open_benchmark formplain SKINDIR COUNT  the same without a skin manager or provider
//   window_open_benchmark box SKINDIR COUNT        COUNT system message boxes shown and closed
//                                                  while a default manager with the "Counter" skin
//                                                  skins them: each gets its handlers and a
//                                                  painted frame
//   window_open_benchmark boxplain SKINDIR COUNT   the same boxes with no skin manager
// A box is closed by its OK command once its queue is empty, that is after it has painted.
// window_open_benchmark.sh runs a pair alternately.
#include "ui/win32.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/startup.h"
#include "app/unit4_deliver.h"
#include "base/ustring.h"
#include "skin/dialogs/autoskin_win.h"
#include "skin/dialogs/dialogwnd_win.h"
#include "skin/engine/commondata.h"
#include "skin/engine/skinmanager.h"
#include "skin/graphics/skinlibrary_win.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/application.h"
#include "ui/bitmap.h"

namespace {

bool CacheFilled(const TsCommonData* data) {
  return data != nullptr && data->FCacheBmp != nullptr && !data->FCacheBmp->Empty();
}

// One opening and closing of the delivery window; false when a skinned one showed no skinned
// frame.
bool OpenAndCloseDeliveryWindow(bool skinned) {
  auto* form = new TForm4(nullptr);
  form->AfterConstruction();
  TsSkinProvider* provider = skinned ? TsSkinProvider::CreateRT(form, true) : nullptr;
  form->Show();
  ::RedrawWindow(form->Handle(), nullptr, nullptr,
                 RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Application->ProcessMessages();
  const bool framed = !skinned || CacheFilled(provider->FCommonData);
  // Hidden and freed: the window's own close handler clears the main window's field, which
  // this process does not build.
  form->Hide();
  delete form;
  return framed;
}

constexpr wchar_t kBoxCaption[] = L"Notice";
bool BoxSkinned = false;

// Runs from the box's own message loop once nothing else waits: looks at the box and closes it.
void CALLBACK CloseTheBox(HWND, UINT, UINT_PTR timer, DWORD) {
  ::KillTimer(nullptr, timer);
  HWND box = ::FindWindowW(L"#32770", kBoxCaption);
  const TacProvider* provider = box != nullptr ? FindAutoProvider(box) : nullptr;
  BoxSkinned = provider != nullptr && provider->ListSW != nullptr && CacheFilled(provider->ListSW->SkinData);
  ::PostMessageW(box, WM_COMMAND, IDOK, 0);
}

// One message box shown and closed; false when a skinned one was not skinned.
bool ShowAndCloseMessageBox(bool skinned) {
  BoxSkinned = false;
  ::SetTimer(nullptr, 0, 0, CloseTheBox);
  return ::MessageBoxW(nullptr, L"Carnet livr\u00E9", kBoxCaption, MB_OK) == IDOK &&
         (!skinned || BoxSkinned);
}

}  // namespace

int main(int argc, char** argv) {
  const char* const modes[] = {"form", "formplain", "box", "boxplain"};
  int mode = -1;
  for (int i = 0; i < 4 && argc == 4; ++i)
    if (std::strcmp(argv[1], modes[i]) == 0) mode = i;
  if (mode < 0) {
    std::fprintf(stderr, "usage: window_open_benchmark (form | formplain | box | boxplain) SKINDIR COUNT\n");
    return 2;
  }
  const bool skinned = mode % 2 == 0;
  RegisterApplicationClasses();
  Application->Initialize();
  long done = 0;
  {
    std::unique_ptr<TsSkinManager> manager;
    if (skinned) {
      manager = std::make_unique<TsSkinManager>(nullptr);
      // As the default manager it installs the hook that skins the message boxes.
      if (mode == 2) manager->AfterConstruction();
      manager->SetSkinDirectory(AsciiToString(argv[2]));
      manager->SetSkinName(u"Counter");
      if (!manager->CommonSkinData.Active) {
        std::fprintf(stderr, "the Counter skin did not load from %s\n", argv[2]);
        return 1;
      }
    }
    const long count = std::atol(argv[3]);
    for (; done < count; ++done) {
      if (!(mode < 2 ? OpenAndCloseDeliveryWindow(skinned) : ShowAndCloseMessageBox(skinned))) {
        std::fprintf(stderr, "the window showed no skinned frame\n");
        return 1;
      }
    }
  }
  StopSkinLibrary();
  std::printf("%ld\n", done);
  return 0;
}
