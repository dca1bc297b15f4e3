// The event adapters of the window layer's event types (Windows build only), apart from the
// portable one so that portable code that binds events never parses the Windows headers.
#pragma once

#include "script/fs_ievents.h"
#include "ui/forms.h"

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
