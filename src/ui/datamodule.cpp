// The data module: built from its description, its components listed as its stored children.
#include "ui/datamodule.h"

#include "ui/application.h"
#include "ui/storeddesc.h"

// Destroying() is called before OnDestroy runs. An exception thrown by the handler goes to
// Application->HandleException, so it never leaves the destructor.
TDataModule::~TDataModule() {
  Destroying();
  try {
    OnDestroy(this);
  } catch (...) {
    Application->HandleException(this);
  }
}

void TDataModule::AfterConstruction() {
  RegisterGlobalRoot(this);
  // Only a subclass looks for a stored description; a plain TDataModule is built without one. If a
  // subclass has no description, EResNotFound names the class, and OnCreate does not run.
  if (ClassType() != TDataModule::StaticClass() &&
      !InitInheritedComponent(this, TDataModule::StaticClass()))
    throw EResNotFound(u"Resource " + ClassName() + u" not found");
  try {
    OnCreate(this);
  } catch (...) {
    Application->HandleException(this);
  }
}

// Reports only components that have no parent. Controls, whose HasParent is true, are stored under
// their parent instead.
void TDataModule::GetChildren(const TGetChildProc& proc, TComponent*) {
  for (int i = 0; i < ComponentCount(); ++i)
    if (TComponent* component = Components(i); !component->HasParent()) proc(component);
}

void TDataModule::Published(TPublished<TDataModule>& p) {
  p.Property(u"OldCreateOrder", &TDataModule::OldCreateOrder, &TDataModule::SetOldCreateOrder);
  p.Property(u"Height", &TDataModule::Height, &TDataModule::SetHeight);
  p.Property(u"Width", &TDataModule::Width, &TDataModule::SetWidth);
  p.Property(u"OnCreate", &TDataModule::OnCreate);
  p.Property(u"OnDestroy", &TDataModule::OnDestroy);
}
