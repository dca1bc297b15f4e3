// The storing policy shared by the filers: defaults, ancestors, references and nested paths.
#include "base/propstoring.h"

#include <cmath>

#include "base/strutils.h"

// Kinds are compared first, so an integer 1 and a double 1.0 differ; two Empty or two Null values
// are equal by kind alone.
bool SameVariant(const Variant& a, const Variant& b) {
  if (VarType(a) != VarType(b)) return false;
  if (VarIsEmpty(a) || VarIsNull(a)) return true;
  // Only one-dimensional arrays with the same bounds compare, element by element; an array of more
  // dimensions never equals anything, not even itself.
  if (VarIsArray(a)) {
    if (VarArrayDimCount(a) != 1 || VarArrayDimCount(b) != 1) return false;
    std::int32_t low = VarArrayLowBound(a, 1), high = VarArrayHighBound(a, 1);
    if (low != VarArrayLowBound(b, 1) || high != VarArrayHighBound(b, 1)) return false;
    for (std::int32_t i = low; i <= high; ++i)
      if (!SameVariant(VarArrayGet(a, {i}), VarArrayGet(b, {i}))) return false;
    return true;
  }
  try {
    return a == b;
  } catch (const EVariantError&) {
    return false;
  }
}

// Only a handler whose object is `root` itself is named, by looking its code up among the root
// class's methods; an unassigned handler or a null root gives the empty name.
String HandlerName(const TMethod& method, const TComponent* root) {
  if (!method || root == nullptr || method.Data != root) return {};
  return root->ClassType()->MethodName(method.Code);
}

// A property must pass its stored specifier and be writable, except class-kind ones, whose
// read-only objects are still walked into for their own properties.
void TStoringPolicy::StoreProperties(TPersistent* instance, TPersistent* ancestor,
                                     const String& prefix, TPropertySink& sink) const {
  for (const TPropInfo* prop : instance->ClassType()->Properties())
    if (prop->IsStored(instance) && (prop->IsWritable() || prop->Kind() == tkClass))
      StoreProperty(instance, ancestor, prop, prefix, sink);
}

void TStoringPolicy::StoreProperty(TPersistent* instance, TPersistent* ancestor,
                                   const TPropInfo* prop, const String& prefix,
                                   TPropertySink& sink) const {
  // StoreDefaults only affects ordinals, floats, strings and variants; handlers, references and
  // nested objects are still left out when they equal the ancestor's.
  const bool defaults = FRules.StoreDefaults;
  // Made only for what is stored: most properties hold their defaults.
  auto path = [&] { return sink.WantsPaths() ? prefix + prop->Name() : String(); };
  switch (prop->Kind()) {
    case tkInt64:
    case tkInteger:
    case tkChar:
    case tkWChar:
    case tkEnumeration:
    case tkSet: {
      std::int64_t value = prop->GetOrd(instance);
      // Without an ancestor only a declared default can match, so an ordinal property with no
      // default is always stored.
      bool same = ancestor != nullptr ? value == prop->GetOrd(ancestor)
                                      : prop->HasDefault() && value == prop->Default();
      if (!same || defaults) sink.StoreOrdinal(path(), prop, value);
      return;
    }
    case tkFloat: {
      long double value = prop->GetFloat(instance);
      bool same;
      if (ancestor != nullptr) {
        long double theirs = prop->GetFloat(ancestor);
        // With a tolerance of 0.001, 1.0004 against an ancestor's 1.0 differs by 0.0004 and is
        // left out; a tolerance of 0 needs exact equality.
        same = FRules.FloatTolerance > 0 ? std::fabs(value - theirs) < FRules.FloatTolerance
                                         : value == theirs;
      } else {
        // The property's declared default is not consulted for floats: only 0, and only with
        // ZeroFloatIsDefault, is left out.
        same = FRules.ZeroFloatIsDefault && value == 0;
      }
      if (!same || defaults) sink.StoreFloat(path(), prop, value);
      return;
    }
    case tkString: {
      String value = prop->GetStr(instance);
      bool same = ancestor != nullptr ? value == prop->GetStr(ancestor) : value.empty();
      if (!same || defaults) sink.StoreString(path(), prop, value);
      return;
    }
    case tkVariant: {
      Variant value = prop->GetVariant(instance);
      bool same = ancestor != nullptr ? SameVariant(value, prop->GetVariant(ancestor))
                                      : FRules.EmptyVariantIsDefault && VarIsEmpty(value);
      if (!same || defaults) sink.StoreVariant(path(), prop, value);
      return;
    }
    case tkMethod: {
      if (!FRules.StoreMethods) return;
      TMethod value = prop->GetMethod(instance);
      // An assigned handler bound to some other object gets no name and is skipped entirely rather
      // than stored as none.
      String name = HandlerName(value, FHandlerRoot);
      if (value && name.empty()) return;  // not a published handler of the root: not storable
      String ancestorName =
          ancestor != nullptr ? HandlerName(prop->GetMethod(ancestor), FAncestorHandlerRoot)
                              : String();
      // Names compare ignoring case; an unassigned handler against a named ancestor handler stores
      // the empty name, clearing the inherited one.
      if (!SameText(name, ancestorName)) sink.StoreMethod(path(), prop, name);
      return;
    }
    case tkClass: {
      TObject* value = prop->GetObject(instance);
      TObject* ancestorValue = ancestor != nullptr ? prop->GetObject(ancestor) : nullptr;
      // Component references are stored by name and never walked into; a read-only one is left
      // out.
      if (prop->PropType()->ClassType()->InheritsFrom(TComponent::StaticClass())) {
        if (!prop->IsWritable()) return;
        String name = sink.ReferenceName(ClassCast<TComponent>(value), false);
        if (value != nullptr && name.empty()) return;  // unnamed: not storable
        bool same;
        if (ancestor != nullptr) {
          String ancestorName = sink.ReferenceName(ClassCast<TComponent>(ancestorValue), true);
          // Same only when both or neither are assigned and their names match ignoring case.
          same = (value == nullptr) == (ancestorValue == nullptr) && SameText(name, ancestorName);
        } else {
          same = value == nullptr;
        }
        if (!same) sink.StoreReference(path(), prop, name);
        return;
      }
      // One string is the object's path and, with a dot, its properties' prefix.
      const bool wantsPaths = sink.WantsPaths();
      String objectPath;
      if (wantsPaths) {
        objectPath.reserve(prefix.size() + prop->Name().size() + 1);
        objectPath += prefix;
        objectPath += prop->Name();
      }
      // The sink may store the object whole; only when it declines is it walked as nested
      // properties.
      if (sink.StoreObject(objectPath, prop, value, ancestorValue, ancestor != nullptr)) return;
      if (auto nested = ClassCast<TPersistent>(value)) {
        auto nestedAncestor =
            ancestor != nullptr ? ClassCast<TPersistent>(ancestorValue) : nullptr;
        // The dot comes after StoreObject saw the bare path, so the object is offered as "Font"
        // and its properties get "Font.Name".
        if (wantsPaths) objectPath += u'.';
        StoreProperties(nested, nestedAncestor, objectPath, sink);
        sink.NestedObjectDone(objectPath, nested, nestedAncestor);
      }
      return;
    }
    default:
      return;
  }
}
