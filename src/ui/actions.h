// Actions: commands that menu items are linked to. Before an item shows, it asks its action to
// bring itself up to date, so that the handler can enable, check or hide what the command needs.
#pragma once

#include "base/component.h"

class TBasicAction : public TComponent {
  VELMORA_CLASS(TBasicAction, TComponent)

 public:
  explicit TBasicAction(TComponent* owner);

  // Runs OnUpdate; false when there is none to run.
  virtual bool Update();

  TNotifyEvent OnUpdate;
};
