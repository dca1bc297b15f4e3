// TacShellFolder: one item of the shell's namespace (a folder or a file) by its item identifier
// lists and the item's own folder interface, answering what a shell browser asks about it:
// capabilities and display attributes, folder or file, parsing path and display name, system
// icon index; it renames the item and runs its default verb. With it the shell's allocator
// routines for identifier lists and the unit's start-up (OLE, the desktop's folder object, the
// system's small-icon list).
#pragma once

#include <memory>
#include <utility>

#include "base/component.h"
#include "base/stringlist.h"
#include "skin/graphics/alphaimagelist_win.h"
#include "ui/win32.h"

VELMORA_ENUM(TacShellFolderCapability, fcCanCopy, fcCanDelete, fcCanLink, fcCanMove, fcCanRename,
             fcDropTarget, fcHasPropSheet);
VELMORA_SET(TacShellFolderCapabilities, TacShellFolderCapability);
VELMORA_ENUM(TacShellFolderProperty, fpCut, fpIsLink, fpReadOnly, fpShared, fpFileSystem,
             fpFileSystemAncestor, fpRemovable, fpValidate);
VELMORA_SET(TacShellFolderProperties, TacShellFolderProperty);
// The display name as the shell gives it, with the file extension always, or never.
VELMORA_ENUM(TacShowExtension, seSystem, seShow, seHide);

// A counted reference to a COM interface, released when it goes.
template <class I>
class TShellRef {
 public:
  TShellRef() = default;
  // Takes a reference the caller already holds.
  explicit TShellRef(I* taken) : FPtr(taken) {}
  TShellRef(const TShellRef& other) : FPtr(other.FPtr) {
    if (FPtr != nullptr) FPtr->AddRef();
  }
  TShellRef& operator=(TShellRef other) {
    std::swap(FPtr, other.FPtr);
    return *this;
  }
  ~TShellRef() {
    if (FPtr != nullptr) FPtr->Release();
  }
  // A new reference to `ptr`.
  static TShellRef Share(I* ptr) {
    if (ptr != nullptr) ptr->AddRef();
    return TShellRef(ptr);
  }
  I* Get() const { return FPtr; }
  I* operator->() const { return FPtr; }
  explicit operator bool() const { return FPtr != nullptr; }
  // Releases what is held; the address to receive a new reference.
  I** Receive() {
    *this = TShellRef();
    return &FPtr;
  }

 private:
  I* FPtr = nullptr;
};

// The shell allocator's memory, zero-filled; nullptr when it gives none. Both raise the system's
// OLE error (EOleSysError) when the allocator itself cannot be had.
void* AllocShellMemory(std::size_t size);
void FreeShellMemory(void* p);
// Copies and joins in the shell's memory (see skin/windows/pidl.h).
LPITEMIDLIST PidlDuplicate(LPCITEMIDLIST list);
LPITEMIDLIST PidlJoin(LPCITEMIDLIST first, LPCITEMIDLIST second);

class TacShellFolder : public TObject {
  VELMORA_CLASS(TacShellFolder, TObject)

 public:
  // `id` relative to `parent`; `folder` the item's own folder interface (nil for a file). A
  // folder object without parent takes the desktop's as its parent.
  TacShellFolder(TacShellFolder* parent, LPCITEMIDLIST id, IShellFolder* folder);
  ~TacShellFolder() override;
  TacShellFolder(const TacShellFolder&) = delete;
  TacShellFolder& operator=(const TacShellFolder&) = delete;

  LPCITEMIDLIST RelativeID() const { return FPIDL; }
  LPCITEMIDLIST AbsoluteID() const { return FFullPIDL; }
  int Level() const { return FLevel; }
  TacShellFolder* Parent() const { return FParent; }
  IShellFolder* ShellFolder() const { return FIShellFolder.Get(); }
  IShellFolder2* ShellFolder2();
  IShellDetails* ShellDetails();
  HWND ViewHandle() const { return FViewHandle; }
  void SetViewHandle(HWND value) { FViewHandle = value; }

  // The parent's folder interface, or the desktop's without a parent.
  TShellRef<IShellFolder> ParenTacShellFolder() const;
  TacShellFolderCapabilities Capabilities() const;
  TacShellFolderProperties Properties() const;
  bool SubFolders() const;
  // A ".zip" name (any case) is a file, not a folder, unless zip files open as folders.
  bool IsFolder(const String& name, bool openZipFiles) const;
  bool IsFile(const String& name, bool openZipFiles) const;
  bool IsFileFolder() const;
  bool IsReadOnly() const;
  String PathName() const;
  // "?" when there is no parent folder.
  String DisplayName(TacShowExtension showExt) const;
  // False without the rename capability; raises "Rename to <name> failed" when the shell
  // refuses. Both lists are new after a rename.
  bool Rename(const String& newName);
  // The index in the system image list; 0 when the shell cannot say.
  int ImageIndex(bool largeIcon) const;
  // Runs the default verb through the dialog service; nonzero on success.
  INT_PTR ExecuteDefault() const;
  // The first detail interface found (the lookup stops there); nil without a folder interface.
  IUnknown* GetDetailInterface();

 private:
  // The item's attribute bits among `request`, as its parent folder reports them; 0 without one.
  ULONG Attributes(ULONG request) const;

  LPITEMIDLIST FPIDL = nullptr;
  LPITEMIDLIST FFullPIDL = nullptr;
  int FLevel = 0;
  std::unique_ptr<TStringList> FDetails;
  HWND FViewHandle = nullptr;
  TacShellFolder* FParent = nullptr;
  TShellRef<IShellFolder> FIShellFolder;
  TShellRef<IShellFolder2> FIShellFolder2;
  TShellRef<IShellDetails> FIShellDetails;
  IUnknown* FDetailInterface = nullptr;  // one of the two above
};

// The display name of an item of a folder by the shell's flags and the extension rule.
String GetItemDisplayName(IShellFolder* folder, LPCITEMIDLIST item, DWORD flags,
                          TacShowExtension showExt);

// The namespace root's folder object and the system's small-icon list, both the unit's own.
inline std::unique_ptr<TacShellFolder> DesktopShellFolder;
inline std::unique_ptr<TsAlphaImageList> ShellSmallImages;

void StartShellFolders();
void StopShellFolders();
// The unit's OLE step: the shut-down's uninitialize only follows a successful initialize. The
// system's routines, which tests replace.
inline HRESULT(WINAPI* ShellOleInitialize)(LPVOID) = ::OleInitialize;
inline void(WINAPI* ShellOleUninitialize)() = ::OleUninitialize;
void StartShellOle();
void StopShellOle();
