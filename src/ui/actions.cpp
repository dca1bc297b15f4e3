// The action a menu item asks to update itself.
#include "ui/actions.h"

TBasicAction::TBasicAction(TComponent* owner) : TComponent(owner) {}

bool TBasicAction::Update() {
  if (!OnUpdate) return false;
  OnUpdate(this);
  return true;
}
