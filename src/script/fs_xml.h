// The script engine's own XML model, for grammars and intermediate programs: elements with a
// name, a raw attribute text read on demand, and children; with its buffered reader and writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/classinfo.h"
#include "base/streams.h"
#include "base/typinfo.h"

// An element. Its attribute text is kept as written (name="escaped value" pairs separated by
// blanks); Prop and SetProp read and write one attribute in it.
class TfsXMLItem : public TObject {
  VELMORA_CLASS(TfsXMLItem, TObject)

 public:
  TfsXMLItem() = default;
  // Frees the children and leaves the parent's list.
  ~TfsXMLItem() override;

  // A new empty child at the end.
  TfsXMLItem* Add();
  // Moves `item` from its former parent to the end (or to `index`) of this item's children.
  void AddItem(TfsXMLItem* item);
  void InsertItem(int index, TfsXMLItem* item);
  void Clear();

  int Count() const { return static_cast<int>(FItems.size()); }
  TfsXMLItem* Items(int index) const;
  // The first child named `name` ignoring case: its index or -1 (Find), or the child itself,
  // appended when there is none (FindItem), so that optional sections are never missing.
  int Find(StringView name) const;
  TfsXMLItem* FindItem(StringView name);
  int IndexOf(const TfsXMLItem* item) const;
  TfsXMLItem* Root();

  TfsXMLItem* Parent() const { return FParent; }
  // Leaves the former parent's list; the new parent does not list the item (AddItem does).
  void SetParent(TfsXMLItem* parent);

  const String& Name() const { return FName; }
  void SetName(const String& name) { FName = name; }
  const String& Text() const { return FText; }
  void SetText(const String& text) { FText = text; }
  void* Data() const { return FData; }
  void SetData(void* data) { FData = data; }

  // An attribute's unescaped value; empty when absent.
  String Prop(StringView name) const;
  void SetProp(StringView name, StringView value);
  bool PropExists(StringView name) const;

  // Copies name, attribute text, data and the whole subtree of `source` (nothing: only clears).
  void Assign(const TfsXMLItem* source);

 private:
  void Detach();

  void* FData = nullptr;
  std::vector<TfsXMLItem*> FItems;  // owned
  String FName;
  TfsXMLItem* FParent = nullptr;
  String FText;
};

class TfsXMLDocument : public TObject {
  VELMORA_CLASS(TfsXMLDocument, TObject)

 public:
  TfsXMLDocument();
  ~TfsXMLDocument() override;

  void Clear() { FRoot->Clear(); }
  TfsXMLItem* Root() const { return FRoot; }
  bool AutoIndent() const { return FAutoIndent; }
  void SetAutoIndent(bool autoIndent) { FAutoIndent = autoIndent; }

  // Malformed input raises Exception "Invalid file format"; the root then holds what was read.
  void LoadFromStream(TStream& stream);
  void SaveToStream(TStream& stream) const;
  void LoadFromFile(const String& fileName);
  void SaveToFile(const String& fileName) const;

 private:
  bool FAutoIndent = false;
  TfsXMLItem* FRoot;  // owned
};

// Reads tags from a stream it does not own. On destruction the stream is left right after the
// last byte consumed, not after the read-ahead.
class TfsXMLReader {
 public:
  // Elements nest at most this deep: enough for any program the compiler writes, and few
  // enough that reading, writing and freeing the tree stay within the stack.
  static constexpr int MaxDepth = 1000;

  explicit TfsXMLReader(TStream& stream);
  ~TfsXMLReader();
  TfsXMLReader(const TfsXMLReader&) = delete;
  TfsXMLReader& operator=(const TfsXMLReader&) = delete;

  void ReadHeader();
  void ReadRootItem(TfsXMLItem* item);
  [[noreturn]] static void RaiseException();

 private:
  // False at the end of the stream when no tag began; `empty` tells an element closed in its
  // own tag ("<a/>").
  bool ReadTag(String& name, String& text, bool& empty);
  void ReadItems(TfsXMLItem* parent, int depth);
  // The next byte, or -1 at the end of the stream.
  int NextByte();

  std::uint8_t FBuffer[4096];
  int FBufPos = 0;
  int FBufEnd = 0;
  std::int64_t FPosition;
  std::int64_t FSize;
  TStream& FStream;
};

class TfsXMLWriter {
 public:
  explicit TfsXMLWriter(TStream& stream) : FStream(stream) {}
  TfsXMLWriter(const TfsXMLWriter&) = delete;
  TfsXMLWriter& operator=(const TfsXMLWriter&) = delete;

  bool AutoIndent() const { return FAutoIndent; }
  void SetAutoIndent(bool autoIndent) { FAutoIndent = autoIndent; }
  void WriteHeader();
  void WriteRootItem(const TfsXMLItem* item);

 private:
  void WriteItem(const TfsXMLItem* item, int level);
  void WriteLine(const std::string& line, int level);
  void Flush();

  bool FAutoIndent = false;
  std::string FBuffer;
  TStream& FStream;
};
