// Non-visual report objects: their size, preview visibility and stored position.
#include "report/frxDialogComponent.h"

#include <cmath>

#include "base/filer.h"

// Hidden from the preview, and every instance starts at the 28 x 28 size of its design-time icon.
TfrxDialogComponent::TfrxDialogComponent(TComponent* owner) : TfrxReportComponent(owner) {
  FComponentStyle.Exclude(csPreviewVisible);
  SetWidth(28);
  SetHeight(28);
}

TfrxDialogComponent::~TfrxDialogComponent() = default;

// An object outside any report stores no position. Both writers round the fractional position to
// the nearest whole value under the current rounding mode; with the default round-half-to-even
// mode, a Left of 12.5 is written as 12 and 13.5 as 14.
void TfrxDialogComponent::DefineProperties(TFiler& filer) {
  inherited::DefineProperties(filer);
  if (Report() == nullptr) return;
  filer.DefineProperty(
      u"pLeft", [this](TReader& reader) { SetLeft(reader.ReadInteger()); },
      [this](TWriter& writer) {
        writer.WriteInteger(static_cast<std::int64_t>(std::nearbyint(Left())));
      },
      true);
  filer.DefineProperty(
      u"pTop", [this](TReader& reader) { SetTop(reader.ReadInteger()); },
      [this](TWriter& writer) {
        writer.WriteInteger(static_cast<std::int64_t>(std::nearbyint(Top())));
      },
      true);
}
