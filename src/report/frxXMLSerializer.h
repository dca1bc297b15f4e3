// Report XML: a tree of report objects written as elements with their published properties as
// attributes and read back (errors collected, never raised, so the rest of a report loads),
// single objects as the one-line strings of prepared pages, and the attribute text of any
// persistent object.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "base/filer.h"
#include "base/propstoring.h"
#include "base/stringlist.h"
#include "base/streams.h"
#include "report/frxXML.h"

class TfrxComponent;

// A reference read before its target exists: resolved after the whole tree is read.
struct TfrxFixupItem {
  TPersistent* Obj = nullptr;
  const TPropInfo* PropInfo = nullptr;
  String Value;
};

// Asked for the ancestor object of a name while writing (inherited reports).
using TfrxGetAncestorEvent = std::function<void(const String& name, TPersistent*& ancestor)>;
// Hands over the element of custom data: to read it, or to fill it while writing.
using TfrxXMLItemEvent = std::function<void(TfrxXMLItem* item)>;

// Memo views store their text as the element's "Text" attribute and read it from the "x" and
// "u" attributes of prepared pages too; the memo view class answers these.
class TfrxMemoTextHolder {
 public:
  // The text, each line followed by CR LF.
  virtual String MemoText() const = 0;
  virtual void SetMemoText(const String& text) = 0;

 protected:
  ~TfrxMemoTextHolder() = default;
};

class TfrxXMLSerializer : private TPropertySink {
 public:
  explicit TfrxXMLSerializer(TStream* stream);
  ~TfrxXMLSerializer() override;
  TfrxXMLSerializer(const TfrxXMLSerializer&) = delete;
  TfrxXMLSerializer& operator=(const TfrxXMLSerializer&) = delete;

  // Writes `root` (with `saveChildren` its whole subtree) into `xmlItem`, or, without one, into
  // a new indented document saved to the stream. Objects from an ancestor report are written
  // as "inherited" elements unless `streaming`.
  void WriteRootComponent(TfrxComponent* root, bool saveChildren = true,
                          TfrxXMLItem* xmlItem = nullptr, bool streaming = false);
  // Reads `xmlItem`, or the whole document in the stream, into `root` and its subtree. Only a
  // stream that is no XML document raises ("Invalid file format"); everything else goes to
  // Errors.
  void ReadRootComponent(TfrxComponent* root, TfrxXMLItem* xmlItem = nullptr);

  // The attribute text of one object (each attribute after a space), its nested objects under
  // `prefix` and their dotted names, against `ancestor` when given.
  String ObjToXML(TPersistent* obj, const String& prefix = {}, TPersistent* ancestor = nullptr);
  // Applies an attribute text to one object, in the old format when OldFormat is set.
  void XMLToObj(StringView text, TPersistent* obj);
  // The attribute text of `obj` from the old format as the current format writes it: the old
  // format held memo texts ("u" and "Text" of an object with a memo text) as UTF-8 bytes in 8-bit
  // characters; every other value means the same in both.
  String FromOldFormat(StringView text, TPersistent* obj);
  // Gives `target`, a fresh object of the class of `source`, what XMLToObj(ObjToXML(source))
  // would, without the text between: values keep every digit; references wait in the fixups as
  // read ones do.
  void CopyObject(TPersistent* source, TPersistent* target);
  // The same for a `target` made a moment ago or filled by this method before (from any source):
  // true when the object filled itself member by member, and may be filled so again; false,
  // having changed nothing, where only CopyObject into a new object copies `source`.
  bool CopyObjectAgain(TfrxComponent* source, TfrxComponent* target);

  // The class name followed by the attribute text: one object of a prepared page.
  String WriteComponentStr(TfrxComponent* component);
  // The same written to the stream as one empty element, without a line break.
  void WriteComponent(TfrxComponent* component);
  // A new object from such a string, made with `root` as its owner (its parent when `root` is
  // a report object); nullptr for a blank text. An unregistered class raises EClassNotFound.
  // With `dontFixup` its references stay pending (copy them first with CopyFixupList).
  TfrxComponent* ReadComponentStr(TfrxComponent* root, const String& text, bool dontFixup = false);
  // The same from the next element of the stream.
  TfrxComponent* ReadComponent(TfrxComponent* root);
  // Applies an attribute text to any persistent object, references resolved against `root`.
  void ReadPersistentStr(TComponent* root, TPersistent* obj, const String& text);
  void CopyFixupList(std::vector<TfrxFixupItem>* list) const;

  // Messages of the errors met while reading: sorted, each once.
  TStringList& Errors() { return FErrors; }
  // Where names are looked up and references resolved; the root when not set before a tree
  // is read or written.
  TfrxComponent* Owner() const { return FOwner; }
  void SetOwner(TfrxComponent* owner) { FOwner = owner; }
  TStream* Stream() const { return FStream; }
  bool OldFormat() const { return FOldFormat; }
  void SetOldFormat(bool value) { FOldFormat = value; }
  bool SerializeDefaultValues() const { return FPolicy.Rules().StoreDefaults; }
  void SetSerializeDefaultValues(bool value) { FPolicy.Rules().StoreDefaults = value; }
  bool HandleNestedProperties() const { return FHandleNestedProperties; }
  void SetHandleNestedProperties(bool value) { FHandleNestedProperties = value; }
  bool SaveAncestorOnly() const { return FSaveAncestorOnly; }
  void SetSaveAncestorOnly(bool value) { FSaveAncestorOnly = value; }

  TfrxGetAncestorEvent OnGetAncestor;
  TfrxXMLItemEvent OnGetCustomData;
  TfrxXMLItemEvent OnSaveCustomData;

 private:
  void WriteItem(TfrxXMLItem* item, TfrxComponent* obj, bool isRoot, bool saveChildren,
                 bool streaming);
  void ReadItem(TfrxXMLItem* item, TfrxComponent* parent, TfrxComponent* root,
                std::vector<TfrxComponent*>& read);
  // An attribute text in the current format applied, attribute by attribute.
  void ApplyAttributes(StringView text, TPersistent* obj);
  void ApplyAttribute(TPersistent* obj, StringView name, StringView value);
  void ApplyProperty(TPersistent* obj, const TPropInfo* prop, StringView value);
  void ReadPropData(TPersistent* obj, StringView hex);
  // Reads the defined properties waiting in FReaderStream into `obj`.
  void ReadPropStream(TPersistent* obj);
  String PropDataOf(TPersistent* obj);
  // Writes the defined properties of `obj` into `data`; false when it defines none to store.
  bool WritePropData(TPersistent* obj, TMemoryStream& data);
  // The defined properties of `source` read into `target`, as "PropData" would carry them.
  void CopyPropData(TPersistent* source, TPersistent* target);
  // The memo text, as reading the "Text" attribute sets it; an empty text, which is not
  // stored, only where `clearEmpty` (a copy filled before holds another text).
  void CopyMemoText(TPersistent* source, TPersistent* target, bool clearEmpty = false);
  void BeginReading(TComponent* root);
  // Resolves the pending references by name within `root`, then by component path.
  void FixupReferences(TComponent* root);

  class TCopySink;
  friend class TCopySink;
  // Hands the copy sink what the storing policy would of `source` and its nested objects.
  void CopyProperties(TPersistent* source, TCopySink& sink);

  // The encoding of what the storing policy hands over: one attribute each.
  void Append(const String& path, const String& value);
  void StoreOrdinal(const String& path, const TPropInfo* prop, std::int64_t value) override;
  void StoreFloat(const String& path, const TPropInfo* prop, long double value) override;
  void StoreString(const String& path, const TPropInfo* prop, const String& value) override;
  void StoreVariant(const String& path, const TPropInfo* prop, const Variant& value) override;
  void StoreMethod(const String&, const TPropInfo*, const String&) override {}
  void StoreReference(const String& path, const TPropInfo* prop, const String& name) override;
  String ReferenceName(const TComponent* component, bool ofAncestor) override;
  bool StoreObject(const String& path, const TPropInfo* prop, TObject* value,
                   TObject* ancestorValue, bool hasAncestor) override;
  // A nested object's own data (a picture's) as "<path>PropData".
  void NestedObjectDone(const String& path, TPersistent* nested, TPersistent* ancestor) override;

  TStringList FErrors;
  std::vector<TfrxFixupItem> FFixups;
  TfrxComponent* FOwner = nullptr;
  TStream* FStream;
  TStoringPolicy FPolicy;
  // The framework reader of "PropData" values; its references are resolved with the tree's.
  TMemoryStream FReaderStream;
  TReader FReader{FReaderStream};
  bool FOldFormat = false;
  bool FHandleNestedProperties = false;
  bool FSaveAncestorOnly = false;
  String FResult;  // the attribute text being written
};
