// Stored descriptions of forms and data modules: found by class name among the descriptions
// registered in the process or in the executable's RCDATA resources (text or binary form), and
// read into an instance with its components and handlers bound by name.
#pragma once

#include "base/classinfo.h"
#include "base/component.h"
#include "base/filer.h"

// Makes `text` the description of `className` (ignoring case), ahead of any resource of that
// name: tests build forms this way.
void RegisterStoredDescription(const String& className, const String& text);
void UnregisterStoredDescription(const String& className);

// Reads into `instance` the description of every class from the one below `rootAncestor` down
// to the instance's own, ancestors first, so that a form gets the controls of the form it
// inherits. False when none of them has a description. A description that does not read (an
// unknown property, a handler name the class does not publish) raises the filer's EReadError.
bool InitInheritedComponent(TComponent* instance, TClass rootAncestor);

// The component `name` that `root` owns, as a T. Raises EComponentError when there is none or
// it is of another class. Form classes reach their controls with it.
template <class T>
T* FindComponentAs(const TComponent* root, StringView name) {
  TComponent* component = root->FindComponent(name);
  T* typed = dynamic_cast<T*>(component);
  if (typed == nullptr)
    throw EComponentError(root->ClassName() + u" has no " + T::StaticClass()->ClassName() +
                          u" named " + String(name));
  return typed;
}
