// TDataModule: a root of non-visual components (connections, queries, data sources) built from
// its stored description like a form, without a window.
#pragma once

#include "base/component.h"

class TDataModule : public TComponent {
  VELMORA_CLASS(TDataModule, TComponent)

 public:
  explicit TDataModule(TComponent* owner) : TComponent(owner) {}
  ~TDataModule() override;

  // Reads the stored description of the module's class (components, their properties and
  // the handlers bound by name), then runs OnCreate. Application->CreateForm calls it.
  void AfterConstruction();

  // The module's size at design time, kept for the description's sake.
  int Width() const { return FWidth; }
  void SetWidth(int value) { FWidth = value; }
  int Height() const { return FHeight; }
  void SetHeight(int value) { FHeight = value; }
  bool OldCreateOrder() const { return FOldCreateOrder; }
  void SetOldCreateOrder(bool value) { FOldCreateOrder = value; }

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;

  void GetChildren(const TGetChildProc& proc, TComponent* root) override;

  static void Published(TPublished<TDataModule>& p);

 private:
  int FWidth = 0;
  int FHeight = 0;
  bool FOldCreateOrder = false;
};
