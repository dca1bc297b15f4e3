// What a filer stores of an object's published properties: which properties count, which values
// are left out as the default or the ancestor's, and the walk into nested objects with their
// dotted paths. The binary filer and the report XML serializer share this policy; each only
// encodes the values it is handed.
#pragma once

#include <cstdint>

#include "base/component.h"

// Where the two formats differ in what they leave out.
struct TStoringRules {
  // Write ordinals, floats, strings and variants even when they equal the default or the
  // ancestor's value.
  bool StoreDefaults = false;
  // Without an ancestor, a float of 0 and an Empty variant count as defaults.
  bool ZeroFloatIsDefault = true;
  bool EmptyVariantIsDefault = true;
  // Against an ancestor, floats closer than this count as equal (0: only equal ones).
  long double FloatTolerance = 0;
  // Whether event handlers are stored at all.
  bool StoreMethods = true;
};

// The encoding side: receives each value to store under its full dotted path.
class TPropertySink {
 public:
  virtual ~TPropertySink() = default;

  // False when the sink never reads the paths: it is then handed empty ones, and the walk
  // builds none (a copy stores few values but passes many nested objects).
  virtual bool WantsPaths() const { return true; }

  // Integers, characters, enumerations, sets (as their mask) and 64-bit integers.
  virtual void StoreOrdinal(const String& path, const TPropInfo* prop, std::int64_t value) = 0;
  virtual void StoreFloat(const String& path, const TPropInfo* prop, long double value) = 0;
  virtual void StoreString(const String& path, const TPropInfo* prop, const String& value) = 0;
  virtual void StoreVariant(const String& path, const TPropInfo* prop, const Variant& value) = 0;
  // A handler by its published name; empty for none.
  virtual void StoreMethod(const String& path, const TPropInfo* prop, const String& name) = 0;
  // A component by the name ReferenceName gives; empty for nil.
  virtual void StoreReference(const String& path, const TPropInfo* prop, const String& name) = 0;
  // How a referenced component is named from this description (`ofAncestor`: from the
  // ancestor's); empty when it cannot be named.
  virtual String ReferenceName(const TComponent* component, bool ofAncestor) = 0;
  // A value of class kind that is no component: true when the encoding stores it itself (a
  // collection, a string list), false to walk into it as a nested object.
  virtual bool StoreObject(const String& path, const TPropInfo* prop, TObject* value,
                           TObject* ancestorValue, bool hasAncestor) = 0;
  // After the published properties of a nested object were walked (the filer's defined
  // properties of that object go here).
  virtual void NestedObjectDone(const String&, TPersistent*, TPersistent*) {}
};

class TStoringPolicy {
 public:
  explicit TStoringPolicy(const TStoringRules& rules) : FRules(rules) {}

  const TStoringRules& Rules() const { return FRules; }
  TStoringRules& Rules() { return FRules; }
  // The components handlers are published on, in the description and in the ancestor's.
  void SetHandlerRoots(const TComponent* root, const TComponent* ancestorRoot) {
    FHandlerRoot = root;
    FAncestorHandlerRoot = ancestorRoot;
  }

  // Hands `sink` every published property of `instance` that is stored (its stored specifier,
  // writable or of class kind) and not left out against `ancestor` (nullptr: the defaults),
  // with `prefix` before its name; nested objects are walked with their name and a dot added.
  void StoreProperties(TPersistent* instance, TPersistent* ancestor, const String& prefix,
                       TPropertySink& sink) const;
  // One property of the above.
  void StoreProperty(TPersistent* instance, TPersistent* ancestor, const TPropInfo* prop,
                     const String& prefix, TPropertySink& sink) const;

 private:
  TStoringRules FRules;
  const TComponent* FHandlerRoot = nullptr;
  const TComponent* FAncestorHandlerRoot = nullptr;
};

// Variants compare equal when of the same kind and value, arrays element by element; values
// that do not compare differ.
bool SameVariant(const Variant& a, const Variant& b);
// The published name of a handler bound to `root`; empty for other handlers.
String HandlerName(const TMethod& method, const TComponent* root);
