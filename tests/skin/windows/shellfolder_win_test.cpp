// Shell folder objects against a folder of the test (attribute requests, names, renames, detail
// look-ups) and against the real shell on a temporary folder.
#include "skin/windows/shellfolder_win.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/files.h"
#include "ui/application.h"
#include "ui/harness.h"

namespace {

// A list of one item of `bytes`, in the shell's memory.
LPITEMIDLIST OneItem(const std::string& bytes) {
  // The item's size field counts its own two bytes plus the payload, so "item" gives 6 and
  // "parent" gives 8.
  const std::size_t count = bytes.size() + 2;
  // The allocation holds the item and two bytes more for the list's end; only the low byte of the
  // size is written, so a payload must stay under 254 bytes.
  auto* list = static_cast<std::uint8_t*>(AllocShellMemory(count + 2));
  list[0] = static_cast<std::uint8_t>(count);
  // The payload goes after the two-byte size field. This is why an offset of 2 in a shell answer
  // points at the payload's first byte.
  std::memcpy(list + 2, bytes.data(), bytes.size());
  return reinterpret_cast<LPITEMIDLIST>(list);
}

// Frees the list with the shell allocator when it leaves scope. Each list handed to it must come
// from that allocator and must be held by no other owner.
struct TOwnedList {
  explicit TOwnedList(LPITEMIDLIST list) : List(list) {}
  ~TOwnedList() { FreeShellMemory(List); }
  LPITEMIDLIST List;
};

// A plain COM object standing for a detail interface.
class TFakeDetails : public IUnknown {
 public:
  // Answers every interface id with itself. Whatever the code under test asks the detail object
  // for, the test can compare the result with the address of Details.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
    *out = this;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++Refs; }
  // Release never deletes, because the object lives inside the fake folder; the count only
  // tallies.
  ULONG STDMETHODCALLTYPE Release() override { return --Refs; }
  ULONG Refs = 1;
};

// A folder whose answers the test sets and whose calls it records.
class TFakeFolder : public IShellFolder {
 public:
  // Only IUnknown and IShellFolder are granted. Any other request is logged in Calls, so the
  // detail look-up test can tell whether the folder was queried for another interface.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    *out = nullptr;
    if (iid == IID_IUnknown || iid == IID_IShellFolder) {
      *out = this;
      AddRef();
      return S_OK;
    }
    Calls.push_back("QueryInterface");
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++Refs; }
  // Release never deletes, because the fake is a member of TFakeTree and lives as long as the tree
  // does.
  ULONG STDMETHODCALLTYPE Release() override { return --Refs; }
  HRESULT STDMETHODCALLTYPE ParseDisplayName(HWND, IBindCtx*, LPWSTR, ULONG*, PIDLIST_RELATIVE*,
                                             ULONG*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE EnumObjects(HWND, SHCONTF, IEnumIDList**) override { return E_NOTIMPL; }
  // Binding always fails and is logged, so a look-up that tries binding first has to fall through
  // to its next route.
  HRESULT STDMETHODCALLTYPE BindToObject(PCUIDLIST_RELATIVE, IBindCtx*, REFIID, void** out) override {
    Calls.push_back("BindToObject");
    *out = nullptr;
    return E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE BindToStorage(PCUIDLIST_RELATIVE, IBindCtx*, REFIID, void**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE CompareIDs(LPARAM, PCUIDLIST_RELATIVE, PCUIDLIST_RELATIVE) override {
    return E_NOTIMPL;
  }
  // The one route that succeeds: it hands out Details with one more reference. In the detail test,
  // the look-up has to reach this third step.
  HRESULT STDMETHODCALLTYPE CreateViewObject(HWND, REFIID, void** out) override {
    Calls.push_back("CreateViewObject");
    *out = &Details;
    Details.AddRef();
    return S_OK;
  }
  // Logs the mask the caller asked with and answers Attributes whatever the mask was. The tests
  // check which masks were sent by reading Masks.
  HRESULT STDMETHODCALLTYPE GetAttributesOf(UINT, PCUITEMID_CHILD_ARRAY, SFGAOF* inOut) override {
    Masks.push_back(*inOut);
    *inOut = Attributes;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetUIObjectOf(HWND, UINT, PCUITEMID_CHILD_ARRAY, REFIID, UINT*,
                                          void** out) override {
    Calls.push_back("GetUIObjectOf");
    *out = nullptr;
    return E_FAIL;
  }
  // Flag 0 selects PlainName and any other flag selects Name. A nonzero Offset makes the answer
  // STRRET_OFFSET instead, so the name is read from the item's own bytes starting at Offset.
  HRESULT STDMETHODCALLTYPE GetDisplayNameOf(PCUITEMID_CHILD, SHGDNF flags, STRRET* name) override {
    Flags.push_back(flags);
    const std::u16string& text = flags == 0 ? PlainName : Name;
    if (Offset != 0) {
      name->uType = STRRET_OFFSET;
      name->uOffset = Offset;
      return S_OK;
    }
    name->uType = STRRET_WSTR;
    // The string is copied with its terminator into task memory for the caller to free; char16_t
    // and wchar_t are both two bytes on Windows.
    name->pOleStr = static_cast<LPWSTR>(::CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
    std::memcpy(name->pOleStr, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetNameOf(HWND, PCUITEMID_CHILD, LPCWSTR, SHGDNF,
                                      PITEMID_CHILD*) override {
    // Refuses every rename that reaches it, so the rename test sees how the error is reported.
    Calls.push_back("SetNameOf");
    return E_ACCESSDENIED;
  }

  ULONG Refs = 1;
  SFGAOF Attributes = 0;
  std::u16string Name = u"name";
  std::u16string PlainName = u"plain";
  // An offset of 0 means the folder answers with a string rather than an offset.
  UINT Offset = 0;
  std::vector<SFGAOF> Masks;
  std::vector<SHGDNF> Flags;
  std::vector<std::string> Calls;
  TFakeDetails Details;
};

// A parent folder object over the fake folder and a child of it, item bytes as given.
struct TFakeTree {
  // The members are built in the order they are declared. Folder and both lists therefore exist
  // before Parent is built over Folder and before Child is built under Parent with no folder of
  // its own.
  explicit TFakeTree(const std::string& item = "item")
      : ParentList(OneItem("parent")), ChildList(OneItem(item)),
        Parent(DesktopShellFolder.get(), ParentList.List, &Folder),
        Child(&Parent, ChildList.List, nullptr) {}
  TFakeFolder Folder;
  TOwnedList ParentList;
  TOwnedList ChildList;
  TacShellFolder Parent;
  TacShellFolder Child;
};

}  // namespace

// Each attribute table asks the folder with its own mask and maps only the bits it knows.
// SFGAO_LINK therefore becomes a property and never a capability.
TEST(ShellFolder, AttributeTablesAskWithTheirMasks) {
  TFakeTree tree;
  tree.Folder.Attributes = SFGAO_CANCOPY | SFGAO_CANRENAME | SFGAO_HASPROPSHEET | SFGAO_LINK |
                           SFGAO_READONLY | SFGAO_FILESYSTEM | SFGAO_REMOVABLE;
  EXPECT_EQ(tree.Child.Capabilities(),
            (TacShellFolderCapabilities{fcCanCopy, fcCanRename, fcHasPropSheet}));
  EXPECT_EQ(tree.Child.Properties(),
            (TacShellFolderProperties{fpIsLink, fpReadOnly, fpFileSystem, fpRemovable}));
  // Three requests reach the folder in this order during the checks above, the last with an empty
  // mask.
  EXPECT_EQ(tree.Folder.Masks, (std::vector<SFGAOF>{0x177, 0xFC000, 0}));
  // Levels count from the parent built on the desktop, which is 0; its child is 1.
  EXPECT_EQ(tree.Parent.Level(), 0);
  EXPECT_EQ(tree.Child.Level(), 1);
  EXPECT_EQ(tree.Child.Parent(), &tree.Parent);
  EXPECT_EQ(tree.Parent.Parent(), DesktopShellFolder.get());
}

// With a false second argument, a name ending in ".zip" in any letter case counts as a file even
// though the folder reports SFGAO_FOLDER.
TEST(ShellFolder, ZipFilesAreFilesWithoutAskingTheShell) {
  TFakeTree tree;
  tree.Folder.Attributes = SFGAO_FOLDER;
  EXPECT_FALSE(tree.Child.IsFolder(u"archive.ZIP", false));
  EXPECT_TRUE(tree.Child.IsFile(u"archive.ZIP", false));
  // No mask was logged, so the zip rule decided without calling GetAttributesOf.
  EXPECT_TRUE(tree.Folder.Masks.empty());
  // With true, the folder's own attributes decide, and SFGAO_FOLDER makes the zip a folder.
  EXPECT_TRUE(tree.Child.IsFolder(u"archive.zip", true));
  EXPECT_FALSE(tree.Child.IsFile(u"archive.zip", true));
}

// A "?" directly before a digit is dropped from a display name. A "?" followed by a letter, or
// standing alone, is kept.
TEST(ShellFolder, DisplayNamesFromBothAnswerKinds) {
  struct TCase {
    std::u16string Name;
    const char16_t* Shown;
  };
  // For example, "?1?2x" loses both "?" signs before 1 and 2 and shows "12x", while "?a" stays as
  // it is.
  const TCase cases[] = {{u"?1?2x", u"12x"}, {u"?a", u"?a"}, {u"?", u"?"}, {u"doc", u"doc"}};
  for (const TCase& c : cases) {
    TFakeTree tree;
    tree.Folder.Name = c.Name;
    EXPECT_EQ(tree.Child.DisplayName(seSystem), c.Shown);
  }
  // The explicit length keeps the embedded zero, so the item's payload is the five bytes a, b, 0,
  // c, d.
  TFakeTree zeroEnded(std::string("ab\0cd", 5));
  zeroEnded.Folder.Offset = 2;  // the item's bytes start after its count
  // Reading from offset 2 begins at 'a' and stops at the zero, which gives "ab".
  EXPECT_EQ(zeroEnded.Child.DisplayName(seSystem), u"ab");
  TFakeTree itemEnded("abcd");  // no zero before the end of the item
  // Offset 3 skips the size field and 'a', and with no zero the read ends at the item's last byte,
  // which gives "bcd".
  itemEnded.Folder.Offset = 3;
  EXPECT_EQ(itemEnded.Child.DisplayName(seSystem), u"bcd");
}

// A display name starting with "::" is asked for again with flags 0, and the fake answers that
// second request with PlainName.
TEST(ShellFolder, AVirtualNameIsAskedAgainWithPlainFlags) {
  TFakeTree tree;
  tree.Folder.Name = u"::{20D04FE0}";
  EXPECT_EQ(tree.Child.DisplayName(seSystem), u"plain");
  // The first request uses SHGDN_INFOLDER and the repeat uses no flags at all.
  EXPECT_EQ(tree.Folder.Flags, (std::vector<SHGDNF>{SHGDN_INFOLDER, 0}));
  // With no parent folder, the function returns this fixed text rather than failing.
  EXPECT_EQ(GetItemDisplayName(nullptr, tree.ChildList.List, 0, seSystem), u"parentfolder = nil");
}

// A rename without SFGAO_CANRENAME returns false before calling the folder. With the capability,
// the folder's refusal becomes an Exception and the item's id stays as it was.
TEST(ShellFolder, RenameNeedsTheCapabilityAndReportsARefusal) {
  TFakeTree tree;
  EXPECT_FALSE(tree.Child.Rename(u"c.txt"));
  EXPECT_TRUE(tree.Folder.Calls.empty());
  tree.Folder.Attributes = SFGAO_CANRENAME;
  const auto before = tree.Child.RelativeID();
  try {
    tree.Child.Rename(u"c.txt");
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Rename to c.txt failed");
  }
  EXPECT_EQ(tree.Child.RelativeID(), before);
}

// The detail interface is looked for by binding, then by a UI object, then by a view object. The
// first that succeeds is kept, so a second call reaches the folder no more.
TEST(ShellFolder, TheDetailLookUpStopsAtTheFirstInterface) {
  TFakeTree tree;
  EXPECT_EQ(tree.Parent.GetDetailInterface(), &tree.Folder.Details);
  EXPECT_EQ(tree.Folder.Calls,
            (std::vector<std::string>{"BindToObject", "GetUIObjectOf", "CreateViewObject"}));
  EXPECT_EQ(tree.Parent.GetDetailInterface(), &tree.Folder.Details);
  EXPECT_EQ(tree.Folder.Calls.size(), 3u) << "found once, kept";
  // Child was built with a null folder, so it has no route to try and returns null.
  EXPECT_EQ(tree.Child.GetDetailInterface(), nullptr) << "no folder interface of its own";
}

namespace {
int OleUninitializeCalls = 0;
HRESULT WINAPI RefusingOleInitialize(LPVOID) { return RPC_E_CHANGED_MODE; }
HRESULT WINAPI AcceptingOleInitialize(LPVOID) { return S_OK; }
void WINAPI CountingOleUninitialize() { ++OleUninitializeCalls; }
}  // namespace

TEST(ShellFolder, OleIsUninitializedOnlyAfterItsInitializeSucceeded) {
  // A thread already in the multithreaded apartment refuses OLE; an uninitialize then would
  // take away the apartment's own initialization.
  const auto savedInitialize = ShellOleInitialize;
  const auto savedUninitialize = ShellOleUninitialize;
  ShellOleUninitialize = CountingOleUninitialize;
  ShellOleInitialize = RefusingOleInitialize;
  StartShellOle();
  // The start was refused, so this stop must not call uninitialize.
  StopShellOle();
  EXPECT_EQ(OleUninitializeCalls, 0);
  ShellOleInitialize = AcceptingOleInitialize;
  StartShellOle();
  StopShellOle();
  // A second stop after one successful start must not uninitialize again, so the count stays at 1.
  StopShellOle();
  EXPECT_EQ(OleUninitializeCalls, 1);
  // The real functions are put back before the restart, so later tests get real OLE.
  ShellOleInitialize = savedInitialize;
  ShellOleUninitialize = savedUninitialize;
  StartShellOle();  // as the library's start-up left it
}

namespace {

// A temporary folder with "a.txt", "b.zip" and "sub".
class TRealFolder {
 public:
  // The process id in the folder's name keeps parallel runs apart, and remove_all clears whatever
  // an earlier run left.
  TRealFolder() {
    Path = std::filesystem::temp_directory_path() /
           ("shellfolder_" + std::to_string(::GetCurrentProcessId()));
    std::filesystem::remove_all(Path);
    std::filesystem::create_directories(Path / "sub");
    // Each file gets the single byte "x". The temporary stream closes at the end of the statement,
    // so the file is complete before the shell lists it.
    for (const char* name : {"a.txt", "b.zip"}) std::ofstream(Path / name) << "x";
  }
  ~TRealFolder() { std::filesystem::remove_all(Path); }
  // Copying is disabled because two copies would each remove the same folder.
  TRealFolder(const TRealFolder&) = delete;
  TRealFolder& operator=(const TRealFolder&) = delete;

  std::filesystem::path Path;
};

String PathText(const std::filesystem::path& path) {
  return FromWide(path.wstring().c_str());
}

}  // namespace

TEST(ShellFolder, TheRealShellOnATemporaryFolder) {
  TRealFolder dir;
  TShellRef<IShellFolder> desktop;
  // The real desktop folder is the root that the temporary folder's path is parsed against.
  ASSERT_HRESULT_SUCCEEDED(::SHGetDesktopFolder(desktop.Receive()));
  std::wstring path = dir.Path.wstring();
  LPITEMIDLIST folderList = nullptr;
  // The result is an absolute id list from the desktop; ownedFolderList frees it when the test
  // ends.
  ASSERT_HRESULT_SUCCEEDED(
      desktop->ParseDisplayName(nullptr, nullptr, path.data(), nullptr, &folderList, nullptr));
  TOwnedList ownedFolderList(folderList);
  TShellRef<IShellFolder> folder;
  ASSERT_HRESULT_SUCCEEDED(desktop->BindToObject(folderList, nullptr, IID_IShellFolder,
                                                 reinterpret_cast<void**>(folder.Receive())));
  // With no parent object, root's id list is taken as relative to the desktop.
  TacShellFolder root(nullptr, folderList, folder.Get());
  EXPECT_EQ(root.PathName(), PathText(dir.Path));

  TShellRef<IEnumIDList> items;
  ASSERT_EQ(folder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, items.Receive()),
            S_OK);
  std::map<String, std::unique_ptr<TacShellFolder>> children;
  LPITEMIDLIST child = nullptr;
  // Next hands the test one child id at a time, and owned frees each one at the end of its pass.
  while (items->Next(1, &child, nullptr) == S_OK) {
    TOwnedList owned(child);
    TShellRef<IShellFolder> sub;
    // The bind's result is ignored. For a plain file it fails and leaves sub empty, so only "sub"
    // gets a folder interface of its own.
    folder->BindToObject(child, nullptr, IID_IShellFolder, reinterpret_cast<void**>(sub.Receive()));
    auto object = std::make_unique<TacShellFolder>(&root, child, sub.Get());
    // Children are keyed by the file-name part of their path, so the lookups below can ask for
    // them by name.
    children[ExtractFileName(object->PathName())] = std::move(object);
  }
  ASSERT_EQ(children.size(), 3u);
  for (const char16_t* name : {u"a.txt", u"b.zip", u"sub"}) {
    ASSERT_TRUE(children.count(name)) << StringToUtf8(name);
    TacShellFolder& item = *children[name];
    EXPECT_EQ(item.PathName(), PathText(dir.Path / std::u16string(name)));
    EXPECT_EQ(item.IsFileFolder(), String(name) == u"sub") << StringToUtf8(name);
    EXPECT_EQ(item.Level(), 1);
  }
  TacShellFolder& text = *children[u"a.txt"];
  // seHide drops the extension, so "a.txt" shows as "a".
  EXPECT_EQ(text.DisplayName(seHide), u"a");

  // A real rename moves the file on disk, and the object's path follows the new name.
  ASSERT_TRUE(text.Rename(u"c.txt"));
  EXPECT_TRUE(std::filesystem::exists(dir.Path / "c.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir.Path / "a.txt"));
  EXPECT_EQ(text.PathName(), PathText(dir.Path / "c.txt"));

  // The harness logs shell-execute requests as dialogs instead of carrying them out, so the
  // default action on "sub" can be inspected.
  TUiHarness harness;
  EXPECT_NE(children[u"sub"]->ExecuteDefault(), 0);
  ASSERT_EQ(harness.Dialogs().size(), 1u);
  const TShownDialog& shown = harness.Dialogs()[0];
  EXPECT_EQ(shown.Kind, TShownDialog::dkShellExecute);
  EXPECT_EQ(shown.IDList, children[u"sub"]->AbsoluteID());
  // The mask and flags are compared as the code sends them.
  EXPECT_EQ(shown.Mask, 12u);
  EXPECT_EQ(shown.Flags, 5u);
  EXPECT_EQ(shown.Owner, Application->Handle());
  // An index above -1 means the system image list gave the folder an icon.
  EXPECT_GT(children[u"sub"]->ImageIndex(false), -1);
}
