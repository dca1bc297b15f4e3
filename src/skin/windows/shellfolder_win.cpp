// Shell folder objects, the shell allocator's lists and the shell unit's start-up.
#include "skin/windows/shellfolder_win.h"

#include "base/files.h"
#include "base/numbers.h"
#include "skin/graphics/system_win.h"
#include "skin/windows/pidl.h"
#include "ui/application.h"
#include "ui/dialogs.h"
#include "ui/ole_automation.h"

namespace {

// Throws EOleSysError carrying the system's text for the HRESULT.
[[noreturn]] void RaiseShellError(HRESULT code) {
  throw EOleSysError(OleSystemErrorText(code));
}

// Asked for anew on each call, so each allocation and free fetches the allocator. A failure throws
// instead of returning an empty reference.
TShellRef<IMalloc> ShellAllocator() {
  TShellRef<IMalloc> malloc;
  const HRESULT hr = ::SHGetMalloc(malloc.Receive());
  if (FAILED(hr)) RaiseShellError(hr);
  return malloc;
}

// The namespace root's folder interface; throws on failure.
TShellRef<IShellFolder> DesktopFolder() {
  TShellRef<IShellFolder> desktop;
  const HRESULT hr = ::SHGetDesktopFolder(desktop.Receive());
  if (FAILED(hr)) RaiseShellError(hr);
  return desktop;
}

// Handed to the pidl routines so that copies and joins live in shell memory that FreeShellMemory
// can release.
const TPidlAllocator ShellPidlAllocator = [](std::size_t size) { return AllocShellMemory(size); };

// The text of a display-name answer; an offset answer is single-byte text inside the item,
// ending at its zero or at the end of the first item.
String StrRetToText(STRRET& answer, LPCITEMIDLIST item) {
  // STRRET_WSTR text belongs to the caller; it is freed with CoTaskMemFree and nulled so it cannot
  // be freed twice. A STRRET_CSTR answer falls to default and gives empty text.
  switch (answer.uType) {
    case STRRET_WSTR: {
      String text = FromWide(answer.pOleStr);
      ::CoTaskMemFree(answer.pOleStr);
      answer.pOleStr = nullptr;
      return text;
    }
    case STRRET_OFFSET: {
      const auto* bytes = reinterpret_cast<const char*>(item);
      const std::size_t end = item->mkid.cb;
      std::size_t length = 0;
      while (answer.uOffset + length < end && bytes[answer.uOffset + length] != 0) ++length;
      if (length == 0) return String();
      // The first call only measures the wide length; the second converts into a string sized to
      // that length.
      const int wide = ::MultiByteToWideChar(CP_ACP, 0, bytes + answer.uOffset,
                                             static_cast<int>(length), nullptr, 0);
      String text(static_cast<std::size_t>(wide), u'\0');
      ::MultiByteToWideChar(CP_ACP, 0, bytes + answer.uOffset, static_cast<int>(length),
                            reinterpret_cast<LPWSTR>(text.data()), wide);
      return text;
    }
    default:
      return String();
  }
}

String AskDisplayName(IShellFolder* folder, LPCITEMIDLIST item, DWORD flags) {
  STRRET answer{};
  if (FAILED(folder->GetDisplayNameOf(item, flags, &answer))) return String();
  String name = StrRetToText(answer, item);
  // Names the shell marks with "?" before digits (drive letters of some shells) lose the marks.
  if (name.size() >= 2 && name[0] == u'?' && name[1] >= u'0' && name[1] <= u'9')
    std::erase(name, u'?');
  return name;
}

// From the last "." of the last path component, dot included; empty without one.
String ShellNameExtension(const String& name) {
  // A slash after the last dot means the dot belongs to a directory. "C:\a.b\c" gives empty;
  // "C:\d\f.txt" gives ".txt".
  const std::size_t dot = name.find_last_of(u'.');
  const std::size_t slash = name.find_last_of(u"\\/");
  if (dot == String::npos || (slash != String::npos && slash > dot)) return String();
  return name.substr(dot);
}

// Only ASCII capitals are lowered, so "ARCH.ZIP" matches.
bool IsZipName(const String& name) {
  String ext = ShellNameExtension(name);
  for (Char& c : ext)
    if (c >= u'A' && c <= u'Z') c = Char(c - u'A' + u'a');
  return ext == u".zip";
}

// `hr` receives the shell's result for the caller's next choice; on failure the result is an empty
// reference.
template <class I>
TShellRef<I> BindDetail(IShellFolder* folder, LPCITEMIDLIST list, REFIID iid, HRESULT& hr) {
  TShellRef<I> found;
  hr = folder->BindToObject(list, nullptr, iid, reinterpret_cast<void**>(found.Receive()));
  return SUCCEEDED(hr) ? found : TShellRef<I>();
}

// Asks for the UI object of exactly one item.
template <class I>
TShellRef<I> UIObjectDetail(IShellFolder* folder, HWND owner, LPCITEMIDLIST list, REFIID iid,
                            HRESULT& hr) {
  TShellRef<I> found;
  hr = folder->GetUIObjectOf(owner, 1, &list, iid, nullptr,
                             reinterpret_cast<void**>(found.Receive()));
  return SUCCEEDED(hr) ? found : TShellRef<I>();
}

}  // namespace

// Zero-filled on success; a null pointer passes through untouched.
void* AllocShellMemory(std::size_t size) {
  TShellRef<IMalloc> malloc = ShellAllocator();
  void* p = malloc->Alloc(size);
  if (p != nullptr) std::memset(p, 0, size);
  return p;
}

void FreeShellMemory(void* p) { ShellAllocator()->Free(p); }

LPITEMIDLIST PidlDuplicate(LPCITEMIDLIST list) {
  return static_cast<LPITEMIDLIST>(PidlDuplicateWith(list, ShellPidlAllocator));
}

LPITEMIDLIST PidlJoin(LPCITEMIDLIST first, LPCITEMIDLIST second) {
  return static_cast<LPITEMIDLIST>(PidlJoinWith(first, second, ShellPidlAllocator));
}

// A null folder yields a marker text, not an empty string. The extension rule applies only when
// the parsing name is an existing file. With seShow, name "report" and path "C:\d\report.txt"
// become "report.txt". With seHide, "report.txt" loses its own ".txt".
String GetItemDisplayName(IShellFolder* folder, LPCITEMIDLIST item, DWORD flags,
                          TacShowExtension showExt) {
  if (folder == nullptr) return u"parentfolder = nil";
  String name = AskDisplayName(folder, item, flags);
  if (showExt != seSystem) {
    const String nameExt = ShellNameExtension(name);
    const String path = AskDisplayName(folder, item, SHGDN_FORPARSING);
    if (FileExists(path)) {
      if (showExt == seShow && nameExt != ShellNameExtension(path))
        name += ShellNameExtension(path);
      else if (showExt == seHide && !nameExt.empty())
        name.resize(name.size() - nameExt.size());
    }
  }
  // A name still in class-identifier form is asked again with flags 0; that second call cannot
  // recurse further.
  if (name.starts_with(u"::{") && flags != 0)
    return GetItemDisplayName(folder, item, 0, showExt);
  return name;
}

// FPIDL is a copy of `id`. FFullPIDL is the parent's full list joined with `id`, or the desktop
// root joined with it.
TacShellFolder::TacShellFolder(TacShellFolder* parent, LPCITEMIDLIST id, IShellFolder* folder)
    : FDetails(std::make_unique<TStringList>()),
      FParent(parent),
      FIShellFolder(TShellRef<IShellFolder>::Share(folder)) {
  FPIDL = PidlDuplicate(id);
  if (parent != nullptr) {
    FFullPIDL = PidlJoin(parent->FFullPIDL, id);
  } else {
    LPITEMIDLIST root = nullptr;
    const HRESULT hr = ::SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &root);
    // The destructor does not run when a constructor throws, so the copy made above is freed here.
    if (FAILED(hr)) {
      FreeShellMemory(FPIDL);
      RaiseShellError(hr);
    }
    FFullPIDL = PidlJoin(root, id);
    FreeShellMemory(root);
  }
  // For the desktop object built in StartShellFolders, DesktopShellFolder is not yet set, so its
  // FParent stays nullptr.
  if (FParent == nullptr) FParent = DesktopShellFolder.get();
  // Counts ancestors that themselves have a parent. A child of the desktop object gets 0; a
  // grandchild gets 1.
  for (TacShellFolder* p = parent; p != nullptr && p->FParent != nullptr; p = p->FParent) ++FLevel;
}

TacShellFolder::~TacShellFolder() {
  FreeShellMemory(FPIDL);
  FreeShellMemory(FFullPIDL);
}

TShellRef<IShellFolder> TacShellFolder::ParenTacShellFolder() const {
  if (FParent != nullptr) return FParent->FIShellFolder;
  return DesktopFolder();
}

// GetAttributesOf takes the requested bits in and returns the bits the item has. For example,
// requesting SFGAO_FOLDER leaves it set only for a folder. A failed call gives 0.
ULONG TacShellFolder::Attributes(ULONG request) const {
  TShellRef<IShellFolder> parent = ParenTacShellFolder();
  if (!parent) return 0;
  LPCITEMIDLIST item = FPIDL;
  ULONG attributes = request;
  if (FAILED(parent->GetAttributesOf(1, &item, &attributes))) return 0;
  return attributes;
}

TacShellFolderCapabilities TacShellFolder::Capabilities() const {
  static constexpr std::pair<ULONG, TacShellFolderCapability> Table[] = {
      {SFGAO_CANCOPY, fcCanCopy},     {SFGAO_CANDELETE, fcCanDelete},
      {SFGAO_CANLINK, fcCanLink},     {SFGAO_CANMOVE, fcCanMove},
      {SFGAO_CANRENAME, fcCanRename}, {SFGAO_DROPTARGET, fcDropTarget},
      {SFGAO_HASPROPSHEET, fcHasPropSheet}};
  const ULONG attributes = Attributes(SFGAO_CAPABILITYMASK);
  TacShellFolderCapabilities result;
  for (auto [bit, capability] : Table)
    if (attributes & bit) result.Include(capability);
  return result;
}

TacShellFolderProperties TacShellFolder::Properties() const {
  static constexpr std::pair<ULONG, TacShellFolderProperty> Display[] = {
      {SFGAO_GHOSTED, fpCut}, {SFGAO_LINK, fpIsLink},
      {SFGAO_READONLY, fpReadOnly}, {SFGAO_SHARE, fpShared}};
  static constexpr std::pair<ULONG, TacShellFolderProperty> Other[] = {
      {SFGAO_FILESYSTEM, fpFileSystem}, {SFGAO_FILESYSANCESTOR, fpFileSystemAncestor},
      {SFGAO_REMOVABLE, fpRemovable}, {SFGAO_VALIDATE, fpValidate}};
  TacShellFolderProperties result;
  const ULONG display = Attributes(SFGAO_DISPLAYATTRMASK);
  for (auto [bit, property] : Display)
    if (display & bit) result.Include(property);
  // This second query passes 0 as its request.
  const ULONG other = Attributes(0);
  for (auto [bit, property] : Other)
    if (other & bit) result.Include(property);
  return result;
}

bool TacShellFolder::SubFolders() const {
  return (Attributes(SFGAO_HASSUBFOLDER) & SFGAO_HASSUBFOLDER) != 0;
}

bool TacShellFolder::IsFolder(const String& name, bool openZipFiles) const {
  if (!openZipFiles && IsZipName(name)) return false;
  return (Attributes(SFGAO_FOLDER) & SFGAO_FOLDER) != 0;
}

// A zip name counts as a file without asking the shell. Otherwise the item must be a file-system
// item that is neither a folder nor a link.
bool TacShellFolder::IsFile(const String& name, bool openZipFiles) const {
  if (!openZipFiles && IsZipName(name)) return true;
  const ULONG a = Attributes(SFGAO_FILESYSTEM | SFGAO_FOLDER | SFGAO_LINK);
  return (a & SFGAO_FILESYSTEM) && !(a & SFGAO_FOLDER) && !(a & SFGAO_LINK);
}

// A real directory: file-system, folder, and not a link.
bool TacShellFolder::IsFileFolder() const {
  const ULONG a = Attributes(SFGAO_FILESYSTEM | SFGAO_FOLDER | SFGAO_LINK);
  return (a & SFGAO_FILESYSTEM) && (a & SFGAO_FOLDER) && !(a & SFGAO_LINK);
}

bool TacShellFolder::IsReadOnly() const {
  return (Attributes(SFGAO_READONLY) & SFGAO_READONLY) != 0;
}

// The parsing name of the full list, asked of the desktop.
String TacShellFolder::PathName() const {
  return GetItemDisplayName(DesktopFolder().Get(), FFullPIDL, SHGDN_FORPARSING, seSystem);
}

// The in-folder name, asked of the parent folder.
String TacShellFolder::DisplayName(TacShowExtension showExt) const {
  TShellRef<IShellFolder> parent = ParenTacShellFolder();
  if (!parent) return u"?";
  return GetItemDisplayName(parent.Get(), FPIDL, SHGDN_INFOLDER, showExt);
}

// SetNameOf returns the item's new relative list, which replaces FPIDL. The full list is then
// rebuilt from it.
bool TacShellFolder::Rename(const String& newName) {
  if (!Capabilities().Contains(fcCanRename)) return false;
  TShellRef<IShellFolder> parent = ParenTacShellFolder();
  LPITEMIDLIST renamed = nullptr;
  const HRESULT hr = parent ? parent->SetNameOf(nullptr, FPIDL, Wide(newName), SHGDN_NORMAL,
                                                &renamed)
                            : E_FAIL;
  if (FAILED(hr) || renamed == nullptr) throw Exception(Format(u"Rename to %s failed", {newName}));
  FreeShellMemory(FPIDL);
  FreeShellMemory(FFullPIDL);
  FPIDL = renamed;
  // Without FParent, the new full list is a copy of the relative one.
  FFullPIDL = FParent != nullptr ? PidlJoin(FParent->FFullPIDL, renamed) : PidlDuplicate(renamed);
  return true;
}

int TacShellFolder::ImageIndex(bool largeIcon) const {
  TShellFileInfoEntry shGetFileInfo = ShellFileInfoEntry();
  if (shGetFileInfo == nullptr) return 0;
  SHFILEINFOW info{};
  // SHGFI_PIDL makes the first argument an identifier list rather than a path.
  const UINT flags = SHGFI_SYSICONINDEX | SHGFI_PIDL | (largeIcon ? 0 : SHGFI_SMALLICON);
  if (shGetFileInfo(reinterpret_cast<LPCWSTR>(FFullPIDL), 0, &info, sizeof(info), flags) == 0)
    return 0;
  return info.iIcon;
}

INT_PTR TacShellFolder::ExecuteDefault() const {
  TShellExecuteRequest request;
  request.Owner = Application->Handle();
  request.IDList = FFullPIDL;
  request.Mask = SEE_MASK_INVOKEIDLIST;
  request.ShowCmd = SW_SHOW;
  return DialogService().ShellExecute(request);
}

// The result is cached once found. The lookup tries IShellDetails by binding on the item's folder,
// then its UI object, then a view object (which wins on success), then binding from the desktop.
// Only if all fail does it try IShellFolder2 by desktop bind, UI object, own bind and
// QueryInterface.
IUnknown* TacShellFolder::GetDetailInterface() {
  if (FDetailInterface != nullptr || !FIShellFolder) return FDetailInterface;
  IShellFolder* folder = FIShellFolder.Get();
  HRESULT hr = S_OK;
  FIShellDetails = BindDetail<IShellDetails>(folder, FFullPIDL, IID_IShellDetails, hr);
  if (FAILED(hr)) {
    FIShellDetails =
        UIObjectDetail<IShellDetails>(folder, FViewHandle, FFullPIDL, IID_IShellDetails, hr);
    TShellRef<IShellDetails> view;
    hr = folder->CreateViewObject(FViewHandle, IID_IShellDetails,
                                  reinterpret_cast<void**>(view.Receive()));
    if (SUCCEEDED(hr)) FIShellDetails = view;
  }
  if (!FIShellDetails)
    FIShellDetails =
        BindDetail<IShellDetails>(DesktopFolder().Get(), FFullPIDL, IID_IShellDetails, hr);
  // The low byte of GetVersion is the major version; IShellFolder2 is sought only above 4.
  if (!FIShellDetails && (::GetVersion() & 0xFF) > 4) {
    FIShellFolder2 =
        BindDetail<IShellFolder2>(DesktopFolder().Get(), FFullPIDL, IID_IShellFolder2, hr);
    if (!FIShellFolder2) {
      FIShellFolder2 =
          UIObjectDetail<IShellFolder2>(folder, FViewHandle, FFullPIDL, IID_IShellFolder2, hr);
      if (!FIShellFolder2)
        FIShellFolder2 = BindDetail<IShellFolder2>(folder, FFullPIDL, IID_IShellFolder2, hr);
    }
    if (!FIShellFolder2)
      folder->QueryInterface(IID_IShellFolder2,
                             reinterpret_cast<void**>(FIShellFolder2.Receive()));
  }
  // IShellFolder2 is tried only when no IShellDetails was found, so whichever one was found
  // becomes the cached interface.
  if (FIShellFolder2)
    FDetailInterface = FIShellFolder2.Get();
  else
    FDetailInterface = FIShellDetails.Get();
  return FDetailInterface;
}

// Runs the lookup only when nothing has been cached yet.
IShellFolder2* TacShellFolder::ShellFolder2() {
  if (FDetailInterface == nullptr) GetDetailInterface();
  return FIShellFolder2.Get();
}

IShellDetails* TacShellFolder::ShellDetails() {
  if (FDetailInterface == nullptr) GetDetailInterface();
  return FIShellDetails.Get();
}

namespace {
bool ShellOleInitialized = false;
}  // namespace

void StartShellOle() {
  // A thread already in another COM mode refuses (RPC_E_CHANGED_MODE); only a successful
  // initialize may be balanced at shut-down.
  ShellOleInitialized = SUCCEEDED(ShellOleInitialize(nullptr));
}

// The flag is cleared, so a second stop does not uninitialize again.
void StopShellOle() {
  if (ShellOleInitialized) ShellOleUninitialize();
  ShellOleInitialized = false;
}

// Order: the file-info entry is loaded, then the desktop object is built, then OLE starts, then
// the small system image list is made.
void StartShellFolders() {
  LoadShellFileInfo();
  LPITEMIDLIST root = nullptr;
  if (SUCCEEDED(::SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &root)) && root != nullptr) {
    DesktopShellFolder = std::make_unique<TacShellFolder>(nullptr, root, DesktopFolder().Get());
    FreeShellMemory(root);
  }
  StartShellOle();
  TShellFileInfoEntry shGetFileInfo = ShellFileInfoEntry();
  if (shGetFileInfo == nullptr) return;
  SHFILEINFOW info{};
  const auto list = reinterpret_cast<HIMAGELIST>(
      shGetFileInfo(L"C:\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
  // A list made by an earlier start is kept.
  if (list != nullptr && !ShellSmallImages) {
    ShellSmallImages = std::make_unique<TsAlphaImageList>(nullptr);
    ShellSmallImages->AfterConstruction();
    ShellSmallImages->SetHandle(list);
    ShellSmallImages->SetShareImages(true);
    ShellSmallImages->AcEndUpdate(false);
    ::ImageList_SetBkColor(ShellSmallImages->Handle(), CLR_NONE);
  }
}

// The desktop object goes first and the image list last.
void StopShellFolders() {
  DesktopShellFolder.reset();
  StopShellOle();
  ShellSmallImages.reset();
}
