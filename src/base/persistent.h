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

 protected:
  virtual void AssignTo(TPersistent* dest) const;
  // The object this one belongs to for name paths (a collection's item, a component's owner).
  virtual TPersistent* GetOwner() const { return nullptr; }
  [[noreturn]] void AssignError(const TPersistent* source) const;
};
