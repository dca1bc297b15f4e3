// The help viewer on Windows: HtmlHelpW of HHCtrl.OCX, loaded on first use and kept until exit.
#include "ui/win32.h"

#include "report/frxChm.h"

namespace {

using THtmlHelpW = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);
constexpr UINT kDisplayTableOfContents = 1;

// When the library does not load or lacks HtmlHelpW, FHtmlHelp stays null and showing help does
// nothing; copying is deleted so the module is freed once.
class THtmlHelpLibrary {
 public:
  THtmlHelpLibrary() : FModule(LoadLibraryW(L"HHCtrl.OCX")) {
    if (FModule != nullptr)
      FHtmlHelp = reinterpret_cast<THtmlHelpW>(reinterpret_cast<void*>(GetProcAddress(FModule, "HtmlHelpW")));
  }
  ~THtmlHelpLibrary() {
    if (FModule != nullptr) FreeLibrary(FModule);
  }
  THtmlHelpLibrary(const THtmlHelpLibrary&) = delete;
  THtmlHelpLibrary& operator=(const THtmlHelpLibrary&) = delete;

  THtmlHelpW HtmlHelp() const { return FHtmlHelp; }

 private:
  HMODULE FModule;
  THtmlHelpW FHtmlHelp = nullptr;
};

}  // namespace

void ShowPlatformHtmlHelp(void* ownerWindow, const String& path) {
  // A function-local static: the library loads on the first call and is freed by its destructor at
  // program exit.
  static const THtmlHelpLibrary library;
  if (library.HtmlHelp() == nullptr) return;
  // The path's characters are handed over as the wide-character text the call takes.
  library.HtmlHelp()(static_cast<HWND>(ownerWindow), reinterpret_cast<const wchar_t*>(path.c_str()),
                     kDisplayTableOfContents, 0);
}
