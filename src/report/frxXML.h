// The report engine's XML document: items with raw attribute texts, the buffered tag reader and
// writer, partial loading with a swap file, and the entity escaping of attribute values.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/exceptions.h"
#include "base/pixelview.h"  // TUninitializedAllocator
#include "base/streams.h"
#include "base/ustring.h"
#include "base/variant.h"

VELMORA_EXCEPTION(TfrxInvalidXMLException, Exception);

// Escapes NUL, LF, CR, '"', '&', '<' and '>' as decimal character references ("&#34;").
String EncodeXMLText(StringView text);
// The same, appended to `out`.
void AppendXMLText(String& out, StringView text);
// Resolves decimal and hexadecimal character references and &quot; &amp; &lt; &gt;; any other
// ampersand stays. A reference that is not a number raises EConvertError, one past U+10FFFF
// raises TfrxInvalidXMLException.
String DecodeXMLText(StringView text);

// A value as attribute text for prepared-page differences: integers in decimal, floats in the
// general form and dates in the short date format of the locale, strings escaped, Booleans as
// "1" and "0"; values of any other kind give the empty text.
String VariantToXMLText(const Variant& value);

// Bytes a growth adds are left unset: every tag is narrowed into its room right after the room
// is made, and zeroing it first cost as much as the narrowing.
using TfrxPackedText = std::vector<char, TUninitializedAllocator<char>>;

// Children kept as the UTF-8 text of their elements, with where each top-level one starts.
struct TfrxPackedChildren {
  TfrxPackedText Text;
  std::vector<std::uint32_t> Starts;
  // Where the ">" of each element still open stands.
  std::vector<size_t> Open;
};

// One element. It owns its children; deleting an item takes it out of its parent's list.
// Attributes live in one raw text (name="escaped value" pairs separated by spaces).
// An item without child items may hold its children packed instead, as the text of their
// elements: prepared pages write thousands of small elements that are seldom read back one by
// one, and a block of text costs far less to make and free than an item per element. Count and
// ChildName read packed children where they are; anything else that reaches a child turns them
// into items first.
class TfrxXMLItem {
 public:
  TfrxXMLItem() = default;
  explicit TfrxXMLItem(String name) : FName(std::move(name)) {}
  TfrxXMLItem(const TfrxXMLItem&) = delete;
  TfrxXMLItem& operator=(const TfrxXMLItem&) = delete;
  ~TfrxXMLItem();

  // Frees the children; an unloadable item then counts as not loaded.
  void Clear();
  int Count() const {
    return static_cast<int>(FPacked ? FPacked->Starts.size() : FItems.size());
  }
  TfrxXMLItem* Items(int index) const;
  TfrxXMLItem* operator[](int index) const { return Items(index); }
  TfrxXMLItem* Add();
  TfrxXMLItem* Add(const String& name);
  // Moves `item` (from any parent, or this one) to the end of this item's children.
  void AddItem(TfrxXMLItem* item);
  void InsertItem(int index, TfrxXMLItem* item);
  // Index of the first child named `name` (ignoring case), or -1.
  int Find(StringView name) const;
  // That child, or a new one with that name appended.
  TfrxXMLItem* FindItem(const String& name);
  int IndexOf(const TfrxXMLItem* item) const;
  TfrxXMLItem* Root();
  // The name of child `index`, packed or not.
  String ChildName(int index) const;
  // Whether child `index` is named `name`, ignoring case as Find does; a packed child's ASCII
  // name is compared where it lies, without a text made of it.
  bool ChildNameIs(int index, StringView name) const;

  // True while no child is an item: children may then be appended packed.
  bool PacksChildren() const { return FItems.empty(); }
  // Appends a packed child element named `name` with the attribute text `text` (escaped); the
  // children packed until the matching ClosePacked are its children.
  void OpenPacked(StringView name, StringView text);
  void ClosePacked(StringView name);
  // Appends a packed child element without children: as OpenPacked and ClosePacked at once.
  void AddPacked(StringView name, StringView text);
  // The packed children's text, empty when there are none.
  std::string_view PackedText() const;
  // Makes room at once for packed children a little more than those `like` holds, so that a
  // page like the last one is not copied at every doubling of its text on the way there; a room
  // that holds as much already is kept as it is.
  void ReservePackedLike(const TfrxXMLItem& like);
  // The room of the packed children, emptied, for another item; the item is left without
  // children. nullptr when it packs none.
  std::unique_ptr<TfrxPackedChildren> TakePackedRoom();
  // Packs children into `room` from now on: for an item without children yet.
  void GivePackedRoom(std::unique_ptr<TfrxPackedChildren> room);

  // Attributes by name, ignoring case; a missing one reads as empty.
  String Prop(StringView name) const;
  void SetProp(StringView name, StringView value);
  bool PropExists(StringView name) const;
  void DeleteProp(StringView name);

  const String& Name() const { return FName; }
  void SetName(String name) { FName = std::move(name); }
  const String& Text() const { return FText; }
  void SetText(String text) { FText = std::move(text); }
  const String& Value() const { return FValue; }
  void SetValue(String value) { FValue = std::move(value); }
  TfrxXMLItem* Parent() const { return FParent; }
  void* Data() const { return FData; }
  void SetData(void* data) { FData = data; }
  bool Modified() const { return FModified; }
  void SetModified(bool modified) { FModified = modified; }
  bool Loaded() const { return FLoaded; }
  bool Unloadable() const { return FUnloadable; }
  void SetUnloadable(bool unloadable) { FUnloadable = unloadable; }
  // Where the element starts in the stream it was read from or swapped out to.
  std::int64_t Offset() const { return FOffset; }
  void SetOffset(std::int64_t offset) { FOffset = offset; }

 private:
  friend class TfrxXMLReader;
  friend class TfrxXMLDocument;
  friend bool ReadItemBack(TfrxXMLItem& item, TStream* sourceStream, TStream* tempStream,
                           bool sourceOldFormat);

  // Appends the start tag of a packed child, closed as an empty element when `empty`.
  void WritePackedTag(StringView name, StringView text, bool empty);
  // Start of the attribute named `name` in FText, or npos.
  size_t FindProp(StringView name) const;
  void Detach();
  // Turns packed children into items.
  void Unpack() const;

  void* FData = nullptr;
  // Both change when packed children become items, which any reading of a child may do.
  mutable std::vector<TfrxXMLItem*> FItems;
  mutable std::unique_ptr<TfrxPackedChildren> FPacked;
  TfrxXMLItem* FParent = nullptr;
  std::int64_t FOffset = 0;
  String FName;
  String FText;
  String FValue;
  bool FLoaded = true;
  bool FModified = false;
  bool FUnloadable = false;
  // The children were swapped out by the document rather than left in its source stream.
  bool FSwapped = false;
};

// The packed rooms of items that went, for items made later. A store of prepared pages that is
// cleared and filled again fills the last run's page texts again instead of handing them to the
// heap and taking them back: under Wine the heap gives the free end of its regions back to the
// system, and the next run's pages then fault that memory in again page by page. The rooms of the
// last children are kept first: they are the heap's newest memory, at the end of its regions.
// At most kMostKept bytes are kept (as many as the pool of report objects keeps), so a process
// does not hold a large report's pages after they go.
class TfrxPackedRooms {
 public:
  static constexpr size_t kMostKept = 4 * 1024 * 1024;

  // Takes the rooms of `parent`'s children, from the last one back, until one no longer fits
  // within kMostKept; a child whose room was taken is left without children.
  void TakeChildRooms(TfrxXMLItem& parent);
  // Gives `item` a kept room, if one is left.
  void Lend(TfrxXMLItem& item);
  size_t KeptBytes() const { return FBytes; }

 private:
  std::vector<std::unique_ptr<TfrxPackedChildren>> FRooms;
  size_t FBytes = 0;
};

// Reads tags through a 4 KiB block. On destruction the stream stands right after what was read.
class TfrxXMLReader {
 public:
  explicit TfrxXMLReader(TStream& stream);
  TfrxXMLReader(const TfrxXMLReader&) = delete;
  TfrxXMLReader& operator=(const TfrxXMLReader&) = delete;
  ~TfrxXMLReader();

  // Reads the "<?xml ...?>" tag and decides between UTF-8 and the old ANSI format.
  void ReadHeader();
  // Reads one element with its subtree into `item`; an item that already has a name keeps its
  // name and attributes. False when the stream ends before an element. Without `readChildren`,
  // elements marked ld="0" keep only their offset and are read later by the document.
  bool ReadRootItem(TfrxXMLItem& item, bool readChildren = true);
  void SetPosition(std::int64_t offset);
  [[noreturn]] void RaiseException();

  bool OldFormat() const { return FOldFormat; }
  // For reading elements without the header: the format the header of their stream gave.
  void SetOldFormat(bool oldFormat) { FOldFormat = oldFormat; }

 private:
  bool ReadByte(Byte& b);
  // A tag's name and attribute text (bytes), comments skipped; empty name at the end of stream.
  void ReadTag(std::string& name, std::string& text);
  void SetNameAndText(TfrxXMLItem& item, const std::string& name, const std::string& text);
  void FinishItem(TfrxXMLItem& item, std::int64_t start, bool readChildren);

  static constexpr int kBufferSize = 4096;
  TStream& FStream;
  std::unique_ptr<Byte[]> FBuffer;
  int FBufPos = 0;
  int FBufEnd = 0;
  std::int64_t FPosition;
  std::int64_t FSize;
  bool FOldFormat = false;
};

// Writes items as UTF-8 through a 4 KiB buffer, optionally indented with CR LF line ends.
class TfrxXMLWriter {
 public:
  explicit TfrxXMLWriter(TStream& stream) : FStream(stream), FOutPos(stream.Position()) {}

  void WriteHeader();
  void WriteRootItem(TfrxXMLItem& item);

  bool AutoIndent() const { return FAutoIndent; }
  void SetAutoIndent(bool value) { FAutoIndent = value; }
  // Where the children of items not loaded are read back from while they are written: the
  // stream a document was partially loaded from (in the old ANSI format or not), and its swap
  // file.
  void SetSourceStreams(TStream* sourceStream, TStream* tempStream, bool sourceOldFormat);

 private:
  std::string StartTag(const TfrxXMLItem& item, int level) const;
  void WriteLine(std::string_view line);
  void Flush();

  TStream& FStream;
  std::int64_t FOutPos;  // where the next bytes go
  std::string FBuffer;
  bool FAutoIndent = false;
  TStream* FSourceStream = nullptr;
  TStream* FTempStream = nullptr;
  bool FSourceOldFormat = false;
};

// A whole document. After a partial load it keeps the source stream to read skipped elements
// from, and it swaps unloaded elements out to a temporary file of its own.
class TfrxXMLDocument {
 public:
  TfrxXMLDocument();
  TfrxXMLDocument(const TfrxXMLDocument&) = delete;
  TfrxXMLDocument& operator=(const TfrxXMLDocument&) = delete;
  ~TfrxXMLDocument();

  void Clear();
  // Reads the whole stream; the caller keeps it.
  void LoadFromStream(TStream& stream);
  // With partial loading the document keeps the stream (to read skipped elements from later);
  // otherwise it frees it after reading.
  void LoadFromStream(std::unique_ptr<TStream> stream, bool allowPartialLoading);
  void SaveToStream(TStream& stream);
  // Loads with partial loading; the file stays open, others may only read it.
  void LoadFromFile(const String& fileName);
  // Writes a temporary file beside `fileName` and replaces the file with it; the saved file then
  // becomes the document's source, read on a handle kept from before the move, and its items are
  // new. The document lets go of its source for the move, so that a save over that very file
  // works. A failure leaves the old file whole and no new file beside it, and raises an error
  // naming the file: EFCreateError or EWriteError with the system's reason, or
  // TfrxInvalidXMLException ("Invalid file format") when a body of the source does not read or
  // the copy does not read back. The document's items then stay as they were, or, when the move
  // failed after the source was let go, are read anew, whole, from the saved copy.
  void SaveToFile(const String& fileName);
  // Reads the children of an item skipped by a partial load or swapped out.
  void LoadItem(TfrxXMLItem& item);
  // Reads every item a partial load left in the source, as the source's format says, and takes
  // the document as the current format from then on: for a caller that turns what the old format
  // held otherwise into the current format's meaning.
  void TakeAsCurrentFormat();
  // Swaps the children of a loaded, unloadable item out to the swap file and frees them.
  void UnloadItem(TfrxXMLItem& item);

  TfrxXMLItem& Root() { return *FRoot; }
  bool AutoIndent() const { return FAutoIndent; }
  void SetAutoIndent(bool value) { FAutoIndent = value; }
  const String& TempDir() const { return FTempDir; }
  void SetTempDir(String dir) { FTempDir = std::move(dir); }
  bool OldVersion() const { return FOldVersion; }

 private:
  void ReadFrom(TStream& stream, bool allowPartialLoading);
  // Makes the root a fresh item without children.
  void ResetRoot();
  // Gives the root the name, attributes and children of `read`, an item read apart; the root
  // stays the same object.
  void TakeRoot(TfrxXMLItem& read);
  void ReleaseStreams();
  void CreateTempFile();

  std::unique_ptr<TfrxXMLItem> FRoot;
  bool FAutoIndent = false;
  String FTempDir;
  String FTempFile;
  std::unique_ptr<TStream> FSourceStream;
  std::unique_ptr<TStream> FTempStream;
  bool FOldVersion = false;
};
