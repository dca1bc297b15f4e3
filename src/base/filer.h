// The binary filer of stored descriptions: TReader and TWriter over a stream, with the value
// encoding (integers, floats, strings, identifiers, sets, lists, collections, binary data),
// component trees with children and ancestors, references resolved by fix-ups after loading
// (across roots too), and the hooks through which objects stream their own data.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/collection.h"
#include "base/component.h"
#include "base/propstoring.h"
#include "base/streams.h"

// The tag before each value. A property list, a list value, a collection and the children of a
// component each end with vaNull.
enum TValueType : std::uint8_t {
  vaNull,
  vaList,
  vaInt8,
  vaInt16,
  vaInt32,
  vaInt64,
  vaExtended,
  vaDouble,
  vaSingle,
  vaCurrency,
  vaDate,
  vaString,   // UTF-8
  vaWString,  // UTF-16
  vaIdent,
  vaFalse,
  vaTrue,
  vaBinary,
  vaSet,
  vaNil,
  vaCollection
};

// How a component of a description relates to the one it was written against.
VELMORA_ENUM(TFilerFlag, ffInherited, ffChildPos, ffInline);
VELMORA_SET(TFilerFlags, TFilerFlag);

// The first bytes of a binary description.
inline constexpr Byte kFilerSignature[4] = {'V', 'O', 'B', '1'};

// How deep lists, collections and components may nest in a description: far deeper than any
// real one, and shallow enough that reading or converting one stays well within the 1 MB stack
// of a Windows main thread.
inline constexpr int kMaxNestingDepth = 256;

// One level of nesting counted in `depth` for as long as it lives.
class TNestingLevel {
 public:
  explicit TNestingLevel(int& depth) : FDepth(depth) { ++FDepth; }
  ~TNestingLevel() { --FDepth; }
  TNestingLevel(const TNestingLevel&) = delete;
  TNestingLevel& operator=(const TNestingLevel&) = delete;

 private:
  int& FDepth;
};

class TReader;
class TWriter;

using TReaderProc = std::function<void(TReader& reader)>;
using TWriterProc = std::function<void(TWriter& writer)>;
using TStreamProc = std::function<void(TStream& stream)>;

class TFiler {
 public:
  explicit TFiler(TStream& stream) : FStream(stream) {}
  virtual ~TFiler() = default;
  TFiler(const TFiler&) = delete;
  TFiler& operator=(const TFiler&) = delete;

  TStream& Stream() { return FStream; }
  // The component whose description is being read or written.
  TComponent* Root() const { return FRoot; }
  // The component that references and handler names are relative to (the root, or an inline
  // component inside it).
  TComponent* LookupRoot() const { return FLookupRoot; }
  // While writing against an ancestor: the counterpart of the object being written.
  TPersistent* Ancestor() const { return FAncestor; }

  // Called from DefineProperties: a property `name` that `readData` reads and `writeData`
  // writes as ordinary values; written only when `hasData`.
  virtual void DefineProperty(const String& name, const TReaderProc& readData,
                              const TWriterProc& writeData, bool hasData) = 0;
  // The same for a block of bytes, handed over as a stream.
  virtual void DefineBinaryProperty(const String& name, const TStreamProc& readData,
                                    const TStreamProc& writeData, bool hasData) = 0;

 protected:
  TStream& FStream;
  TComponent* FRoot = nullptr;
  TComponent* FLookupRoot = nullptr;
  TPersistent* FAncestor = nullptr;
};

class TReader : public TFiler {
 public:
  explicit TReader(TStream& stream) : TFiler(stream) {}

  // Reads a whole description into `root`, or into a new instance of the stored class when
  // `root` is nullptr, creating the components it holds; then resolves references and calls
  // Loaded (children before their parent, the root last). On failure every component this read
  // created is freed (a root it created too), and the exception passes on.
  TComponent* ReadRootComponent(TComponent* root);
  // Within ReadRootComponent: one component with its properties and children, created under
  // the current owner and parent unless it is inherited.
  TComponent* ReadComponent();
  // Properties, then children (what TComponent::ReadState does).
  void ReadData(TComponent* instance);
  // One property, "Font.Name" paths and defined properties included. Errors come as EReadError
  // "Error reading <object>.<property>: <reason>".
  void ReadProperty(TPersistent* instance);
  // The owner and parent that children being read get.
  TComponent* Owner() const { return FOwner; }
  TComponent* Parent() const { return FParent; }

  // Reading outside ReadRootComponent (data an object keeps apart from its description, read
  // property by property): `root` is what references, handlers and new components are
  // relative to, and the holder of references still pending after FixupReferences.
  void SetRoot(TComponent* root);
  void SetOwner(TComponent* owner) { FOwner = owner; }
  void SetParent(TComponent* parent) { FParent = parent; }
  // Drops references collected before; those read next wait for FixupReferences.
  void BeginReferences();
  // Resolves the references read so far; one that names no component yet waits among the
  // process-wide pending ones when there is a root to hold it, else it is dropped.
  void FixupReferences();
  // Drops the references not resolved yet.
  void EndReferences() { FFixups.clear(); }
  // Puts `component` in the loading state until EndLoading sends it (and the others begun,
  // in that order) the loaded notification.
  void BeginLoading(TComponent* component);
  void EndLoading();
  // Asked for an inherited component that the owner lacks (a window inheriting from another):
  // the component to read into, or nullptr for the error "Ancestor for '<name>' not found".
  std::function<TComponent*(const String& name)> OnAncestorNotFound;

  // Values. A value of another type than asked raises EReadError "Invalid property value"; an
  // unknown tag, a bad signature or a bad length "Invalid stream format".
  TValueType NextValue();
  TValueType ReadValue();
  void ReadSignature();
  void ReadPrefix(TFilerFlags& flags, int& childPos);
  // A name: class, component or property.
  String ReadStr();
  bool EndOfList();
  void ReadListBegin();
  void ReadListEnd();
  std::int32_t ReadInteger();
  std::int64_t ReadInt64();
  // Any float or integer value, converted.
  long double ReadFloat();
  float ReadSingle();
  double ReadDouble();
  double ReadDate();
  // In ten-thousandths.
  std::int64_t ReadCurrency();
  String ReadString();
  // An identifier; True, False, nil and Null too.
  String ReadIdent();
  bool ReadBoolean();
  char16_t ReadChar();
  std::uint32_t ReadSet(const TTypeInfo* setType);
  // Replaces the items of `collection` by the ones stored.
  void ReadCollection(TCollection* collection);
  Bytes ReadBinary();
  // nil is Empty, Null is Null, small integers are Integer, extended floats Double, a list a
  // one-dimensional array.
  Variant ReadVariant();
  // One more level of lists, collections or components while the result lives; past
  // kMaxNestingDepth EReadError "Nesting too deep".
  [[nodiscard]] TNestingLevel EnterLevel();

  void DefineProperty(const String& name, const TReaderProc& readData, const TWriterProc& writeData,
                      bool hasData) override;
  void DefineBinaryProperty(const String& name, const TStreamProc& readData,
                            const TStreamProc& writeData, bool hasData) override;

 private:
  struct TFixup {
    TPersistent* Instance;
    TComponent* Holder;  // the component being read when the reference was met
    const TPropInfo* Prop;
    String Name;
    TComponent* LookupRoot;
  };

  void Read(void* buffer, std::int64_t count);
  template <class T>
  T ReadRaw();
  // Any float or integer value as the float type T; a finite value out of T's range is invalid.
  template <class T>
  T ReadFloatAs();
  std::int32_t ReadLength();
  [[noreturn]] void InvalidValue();
  void CheckValue(TValueType expected);
  void ReadPropValue(TPersistent* instance, const TPropInfo* prop);

  class TCreated;
  int FDepth = 0;
  TComponent* FOwner = nullptr;
  TComponent* FParent = nullptr;
  TComponent* FHolder = nullptr;
  String FPropName;
  bool FErrorPlaced = false;  // the error on its way out already names its object and property
  int FPropertyDepth = 0;
  std::vector<TFixup> FFixups;
  TCreated* FCreated = nullptr;
  std::vector<TComponent*> FLoaded;
};

class TWriter : public TFiler, private TPropertySink {
 public:
  explicit TWriter(TStream& stream) : TFiler(stream) {}

  // The signature and the whole tree of `root`: its non-default properties, then its children
  // (GetChildren), recursively.
  void WriteRootComponent(TComponent* root);
  // Writing outside WriteRootComponent: what references and handlers are named relative to.
  void SetRoot(TComponent* root) { FRoot = FLookupRoot = root; }
  // The same against `ancestor`, a tree of the class `root` inherits its description from:
  // components found in the ancestor by name are written as inherited, with only the
  // properties that differ.
  void WriteDescendent(TComponent* root, TComponent* ancestor);
  void WriteComponent(TComponent* component);
  // Prefix, class, name, properties and children (what TComponent::WriteState does).
  void WriteData(TComponent* instance);
  // Published properties that differ from the default (or the ancestor), then defined ones.
  void WriteProperties(TPersistent* instance);

  // Values.
  void WriteValue(TValueType value);
  void WriteSignature();
  void WritePrefix(TFilerFlags flags, int childPos);
  // A name: class, component or property; EWriteError when longer than 239 bytes in UTF-8.
  void WriteStr(const String& name);
  void WriteListBegin() { WriteValue(vaList); }
  void WriteListEnd() { WriteValue(vaNull); }
  // In the smallest integer type that holds it.
  void WriteInteger(std::int64_t value);
  void WriteFloat(long double value);
  void WriteSingle(float value);
  void WriteDouble(double value);
  void WriteDate(double value);
  void WriteCurrency(std::int64_t tenThousandths);
  // As vaString when ASCII, else as vaWString.
  void WriteString(const String& value);
  // True, False, nil and Null as their own tags.
  void WriteIdent(const String& ident);
  void WriteBoolean(bool value);
  void WriteChar(char16_t value);
  void WriteSet(const TTypeInfo* setType, std::uint32_t mask);
  void WriteCollection(TCollection* collection);
  void WriteBinary(const Bytes& data);
  // Empty, Null, Boolean, integers, floats, dates, currency, strings and one-dimensional arrays
  // of those (without Null); other kinds raise EWriteError.
  void WriteVariant(const Variant& value);

  void DefineProperty(const String& name, const TReaderProc& readData, const TWriterProc& writeData,
                      bool hasData) override;
  void DefineBinaryProperty(const String& name, const TStreamProc& readData,
                            const TStreamProc& writeData, bool hasData) override;

 private:
  void Write(const void* buffer, std::int64_t count);
  template <class T>
  void WriteRaw(T value);
  void WritePropName(const String& name);
  bool CollectionsEqual(TCollection* collection, TCollection* ancestor);

  // The encoding of what the storing policy hands over.
  void StoreOrdinal(const String& path, const TPropInfo* prop, std::int64_t value) override;
  void StoreFloat(const String& path, const TPropInfo* prop, long double value) override;
  void StoreString(const String& path, const TPropInfo* prop, const String& value) override;
  void StoreVariant(const String& path, const TPropInfo* prop, const Variant& value) override;
  void StoreMethod(const String& path, const TPropInfo* prop, const String& name) override;
  void StoreReference(const String& path, const TPropInfo* prop, const String& name) override;
  String ReferenceName(const TComponent* component, bool ofAncestor) override;
  bool StoreObject(const String& path, const TPropInfo* prop, TObject* value,
                   TObject* ancestorValue, bool hasAncestor) override;
  void NestedObjectDone(const String& path, TPersistent* nested, TPersistent* ancestor) override;

  TStoringPolicy FPolicy{TStoringRules{}};

  String FPropPath;
  TComponent* FRootAncestor = nullptr;
  // The ancestor's children while the children of a component are written (nullptr at the root).
  std::vector<TComponent*>* FAncestorList = nullptr;
  int FChildIndex = 0;
};

// Looks up "Name", "Owner.Name" or a longer path: the first name among `root`'s components (or
// `root` itself), else among the global roots; the rest among the found component's.
TComponent* FindNestedComponent(TComponent* root, StringView namePath);
// Retries the references to other roots that could not be resolved when they were read (the
// reader does this after each root it reads).
void GlobalFixupReferences();
// Drops the pending references held by an object that goes away (the component they were read
// for, or the nested object or item whose property they are).
void RemoveFixupReferences(const TPersistent* object);
