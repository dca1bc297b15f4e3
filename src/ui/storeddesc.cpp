// Stored descriptions: the process's registered texts and the executable's resources, converted
// to the binary form when they are text and read with the filer.
#include "ui/storeddesc.h"

#include <map>

#include "base/strutils.h"
#include "base/textform.h"
#include "ui/uiclasses.h"
#include "ui/win32.h"

namespace {

// Compares class names with CompareText, so "TForm1" and "tform1" are the same key, and a later
// registration that differs only in case replaces the earlier one.
struct TIgnoreCase {
  bool operator()(const String& a, const String& b) const { return CompareText(a, b) < 0; }
};

// Being a function-local static, the map is built on its first use, whatever order the static
// initializers run in.
std::map<String, String, TIgnoreCase>& Registered() {
  static std::map<String, String, TIgnoreCase> descriptions;
  return descriptions;
}

// The stored bytes of `className`'s description, false when it has none.
bool FindDescription(const String& className, TMemoryStream& stored) {
  // A registered text is looked up first, so it wins over a resource of the same name.
  auto it = Registered().find(className);
  if (it != Registered().end()) {
    std::string utf8 = StringToUtf8(it->second);
    stored.WriteBuffer(utf8.data(), static_cast<std::int64_t>(utf8.size()));
    return true;
  }
  HMODULE module = ::GetModuleHandleW(nullptr);
  HRSRC resource = ::FindResourceW(module, Wide(className), MAKEINTRESOURCEW(10));  // RT_RCDATA
  if (resource == nullptr) return false;
  HGLOBAL loaded = ::LoadResource(module, resource);
  const void* data = loaded != nullptr ? ::LockResource(loaded) : nullptr;
  // A resource that cannot be loaded or locked counts as no description, just like a missing one.
  if (data == nullptr) return false;
  stored.WriteBuffer(data, ::SizeofResource(module, resource));
  return true;
}

bool ReadDescription(TComponent* instance, TClass descriptionClass) {
  TMemoryStream stored;
  if (!FindDescription(descriptionClass->ClassName(), stored)) return false;
  // The position goes back to the start because WriteBuffer left it at the end.
  stored.SetPosition(0);
  TMemoryStream converted;
  TStream* binary = &stored;
  // Only a text description is converted, into a second stream; a binary one is read from the
  // found bytes directly.
  if (TestStreamFormat(stored) == sofText) {
    ObjectTextToBinary(stored, converted);
    converted.SetPosition(0);
    binary = &converted;
  }
  TReader reader(*binary);
  reader.ReadRootComponent(instance);
  return true;
}

// Recurses to the top ancestor first and reads on the way back, so ancestors come first. For
// TForm2 derived from TForm1 derived from TForm, with rootAncestor TForm, TForm's call stops with
// false, then TForm1 reads, then TForm2. ReadDescription comes first in the final expression, so
// it runs even when an ancestor was found.
bool InitClass(TComponent* instance, TClass descriptionClass, TClass rootAncestor) {
  if (descriptionClass == nullptr || descriptionClass == rootAncestor ||
      descriptionClass == TComponent::StaticClass())
    return false;
  bool found = InitClass(instance, descriptionClass->ClassParent(), rootAncestor);
  return ReadDescription(instance, descriptionClass) || found;
}

}  // namespace

void RegisterStoredDescription(const String& className, const String& text) {
  Registered()[className] = text;
}

void UnregisterStoredDescription(const String& className) { Registered().erase(className); }

bool InitInheritedComponent(TComponent* instance, TClass rootAncestor) {
  RegisterUiClasses();
  return InitClass(instance, instance->ClassType(), rootAncestor);
}
