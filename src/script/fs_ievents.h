// The event adapters through which host events run script procedures: one class per host event
// type, whose DoEvent has that type's parameters, passes them to the procedure and copies the
// var parameters back. TfsNotifyEvent is portable; the others take the window layer's event
// types and exist in the Windows build only.
#pragma once

#include "script/fs_helpers.h"

#ifdef _WIN32
#include "ui/forms.h"
#endif

class TfsNotifyEvent : public TfsCustomEvent {
  VELMORA_CLASS(TfsNotifyEvent, TfsCustomEvent)

 public:
  using TfsCustomEvent::TfsCustomEvent;
  TMethod GetMethod() override;
  void DoEvent(TObject* Sender);
};

#ifdef _WIN32

// Button as its ordinal, Shift as an integer whose bit n stands for element n of the set.
class TfsMouseEvent : public TfsCustomEvent {
  VELMORA_CLASS(TfsMouseEvent, TfsCustomEvent)

 public:
  using TfsCustomEvent::TfsCustomEvent;
  TMethod GetMethod() override;
  void DoEvent(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
};

class TfsMouseMoveEvent : public TfsCustomEvent {
  VELMORA_CLASS(TfsMouseMoveEvent, TfsCustomEvent)

 public:
  using TfsCustomEvent::TfsCustomEvent;
  TMethod GetMethod() override;
  void DoEvent(TObject* Sender, TShiftState Shift, int X, int Y);
};

// Key comes back from the procedure's second parameter (0 swallows the key).
class TfsKeyEvent : public TfsCustomEvent {
  VELMORA_CLASS(TfsKeyEvent, TfsCustomEvent)

 public:
  using TfsCustomEvent::TfsCustomEvent;
  TMethod GetMethod() override;
  void DoEvent(TObject* Sender, WORD& Key, TShiftState Shift);
};

// Key comes back as the first character of the second parameter's text; an empty text gives #0.
class TfsKeyPressEvent : public TfsCustomEvent {
  VELMORA_CLASS(TfsKeyPressEvent, TfsCustomEvent)

 public:
  using TfsCustomEvent::TfsCustomEvent;
  TMethod GetMethod() override;
  void DoEvent(TObject* Sender, Char& Key);
};

class TfsCloseEvent : public TfsCustomEvent {
  VELMORA_CLASS(TfsCloseEvent, TfsCustomEvent)

 public:
  using TfsCustomEvent::TfsCustomEvent;
  TMethod GetMethod() override;
  void DoEvent(TObject* Sender, TCloseAction& Action);
};

class TfsCloseQueryEvent : public TfsCustomEvent {
  VELMORA_CLASS(TfsCloseQueryEvent, TfsCustomEvent)

 public:
  using TfsCustomEvent::TfsCustomEvent;
  TMethod GetMethod() override;
  void DoEvent(TObject* Sender, bool& CanClose);
};

class TfsCanResizeEvent : public TfsCustomEvent {
  VELMORA_CLASS(TfsCanResizeEvent, TfsCustomEvent)

 public:
  using TfsCustomEvent::TfsCustomEvent;
  TMethod GetMethod() override;
  void DoEvent(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize);
};

#endif
