// Enumerating a folder's items and asking each for its display name, whether it is a folder and
// its system icon index, as one whole process (win build, under Wine):
//   shell_folder_benchmark ours FOLDER     through a TacShellFolder per item
//   shell_folder_benchmark direct FOLDER   the same calls straight on IShellFolder
// (GetDisplayNameOf with StrRetToBufW, GetAttributesOf, SHGetFileInfoW).
// shell_folder_benchmark.sh makes the folder of 2,000 files and runs both alternately.
#include <windows.h>
#include <shlwapi.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "skin/graphics/system_win.h"
#include "skin/windows/shellfolder_win.h"

namespace {

struct TBenchFolder {
  TShellRef<IShellFolder> Desktop;
  TShellRef<IShellFolder> Folder;
  LPITEMIDLIST List = nullptr;
};

bool OpenBenchFolder(const char* path, TBenchFolder& f) {
  if (FAILED(::SHGetDesktopFolder(f.Desktop.Receive()))) return false;
  std::wstring wide(path, path + std::strlen(path));
  if (FAILED(f.Desktop->ParseDisplayName(nullptr, nullptr, wide.data(), nullptr, &f.List, nullptr)))
    return false;
  return SUCCEEDED(f.Desktop->BindToObject(f.List, nullptr, IID_IShellFolder,
                                           reinterpret_cast<void**>(f.Folder.Receive())));
}

long Ours(TBenchFolder& f) {
  TacShellFolder root(nullptr, f.List, f.Folder.Get());
  TShellRef<IEnumIDList> items;
  f.Folder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, items.Receive());
  long sum = 0;
  LPITEMIDLIST child = nullptr;
  while (items && items->Next(1, &child, nullptr) == S_OK) {
    TacShellFolder item(&root, child, nullptr);
    ::CoTaskMemFree(child);
    const String name = item.DisplayName(seSystem);
    sum += static_cast<long>(name.size()) + (item.IsFolder(name, false) ? 1 : 0) +
           item.ImageIndex(false);
  }
  return sum;
}

long Direct(TBenchFolder& f) {
  TShellRef<IEnumIDList> items;
  f.Folder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, items.Receive());
  long sum = 0;
  LPITEMIDLIST child = nullptr;
  while (items && items->Next(1, &child, nullptr) == S_OK) {
    STRRET answer{};
    wchar_t name[MAX_PATH] = L"";
    if (SUCCEEDED(f.Folder->GetDisplayNameOf(child, SHGDN_INFOLDER, &answer)))
      ::StrRetToBufW(&answer, child, name, MAX_PATH);
    LPCITEMIDLIST one = child;
    ULONG attributes = SFGAO_FOLDER;
    f.Folder->GetAttributesOf(1, &one, &attributes);
    LPITEMIDLIST full = ::ILCombine(f.List, child);
    SHFILEINFOW info{};
    ::SHGetFileInfoW(reinterpret_cast<LPCWSTR>(full), 0, &info, sizeof(info),
                     SHGFI_SYSICONINDEX | SHGFI_PIDL | SHGFI_SMALLICON);
    ::ILFree(full);
    ::CoTaskMemFree(child);
    sum += static_cast<long>(std::wcslen(name)) + ((attributes & SFGAO_FOLDER) ? 1 : 0) +
           info.iIcon;
  }
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "ours") != 0 && std::strcmp(argv[1], "direct") != 0)) {
    std::fprintf(stderr, "usage: shell_folder_benchmark (ours | direct) FOLDER\n");
    return 2;
  }
  ::OleInitialize(nullptr);
  LoadShellFileInfo();
  long sum = 0;
  {
    TBenchFolder folder;
    if (!OpenBenchFolder(argv[2], folder)) {
      std::fprintf(stderr, "cannot open %s\n", argv[2]);
      return 1;
    }
    sum = argv[1][0] == 'o' ? Ours(folder) : Direct(folder);
    ::CoTaskMemFree(folder.List);
  }
  std::printf("%ld\n", sum);
  ::OleUninitialize();
  return 0;
}
