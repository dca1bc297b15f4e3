// The event adapters through which host events run script procedures: one class per host event
// type, whose DoEvent has that type's parameters, passes them to the procedure and copies the
// var parameters back. TfsNotifyEvent is portable; the adapters of the window layer's event
// types are in fs_ievents_win.h.
#pragma once

#include "script/fs_helpers.h"

class TfsNotifyEvent : public TfsCustomEvent {
  VELMORA_CLASS(TfsNotifyEvent, TfsCustomEvent)

 public:
  using TfsCustomEvent::TfsCustomEvent;
  TMethod GetMethod() override;
  void DoEvent(TObject* Sender);
};
