// TPersistent: objects that can copy each other's state (Assign) and take part in streaming
// beyond their published properties (DefineProperties).
#pragma once

#include "base/typinfo.h"

class TFiler;

class TPersistent : public TObject {
  VELMORA_CLASS(TPersistent, TObject)

 public:
  TPersistent() = default;

  // Copies the state of `source`. The base asks the source (AssignTo) and raises EConvertError
  // "Cannot assign a <source class> to a <class>" when neither side knows how.
  virtual void Assign(const TPersistent* source);
  // The object's path for messages and designers: "Form1.Grid1.Columns[2]".
  virtual String GetNamePath() const;
  // Lets the object stream data that its published properties do not hold.
  virtual void DefineProperties(TFiler& filer);
  // The object this one belongs to: a component's owner, an item's collection, the component
  // whose property holds a collection.
  virtual TPersistent* GetOwner() const { return nullptr; }

 protected:
  virtual void AssignTo(TPersistent* dest) const;
  [[noreturn]] void AssignError(const TPersistent* source) const;
};
