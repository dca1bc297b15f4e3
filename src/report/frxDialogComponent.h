// TfrxDialogComponent: the base of the non-visual report objects (datasets, database
// connections). It never shows in the preview, keeps its place on the dialog page in the stored
// report as "pLeft" and "pTop", and draws itself as an icon while a report is designed.
#pragma once

#include <memory>

#include "report/frxClass.h"

class TfrxDialogComponent : public TfrxReportComponent {
  VELMORA_CLASS(TfrxDialogComponent, TfrxReportComponent)

 public:
  explicit TfrxDialogComponent(TComponent* owner);
  ~TfrxDialogComponent() override;

  // "pLeft" and "pTop", the position at the nearest whole pixel, while the object belongs to a
  // report.
  void DefineProperties(TFiler& filer) override;

#ifdef _WIN32
  // The design-time icon at the object's place: a raised 28 x 28 box with the class's registry
  // image and the name centred under it. Scale and offset play no part.
  void Draw(TCanvas* canvas, Extended scaleX, Extended scaleY, Extended offsetX,
            Extended offsetY) override;
#endif

  // The wrapped component of the host framework, when a descendant makes one.
  TComponent* Component() const { return FComponent.get(); }

 protected:
  // The wrapped component is its own, not a reference.
  bool ReferencesLinked() const override { return ClassType() == StaticClass(); }

  std::unique_ptr<TComponent> FComponent;
  int FImageIndex = 0;
};
