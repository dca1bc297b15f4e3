// The event adapters of the window layer's event types.
#include "script/fs_ievents_win.h"

namespace {

// Every adapter below passes Sender through this helper, as an untyped pointer in the procedure's
// first slot.
const void* Object(TObject* sender) { return sender; }
// Shift is passed as its Mask() value cast to int. No adapter copies it back, because no DoEvent
// takes Shift by reference.
int Bits(TShiftState shift) { return static_cast<int>(shift.Mask()); }

}  // namespace

TMethod TfsMouseEvent::GetMethod() { return TMouseEvent(this, &TfsMouseEvent::DoEvent).Method(); }

void TfsMouseEvent::DoEvent(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Button goes as its enum ordinal, and X and Y go as they came.
  RunHandler({Object(Sender), static_cast<int>(Button), Bits(Shift), X, Y});
}

TMethod TfsMouseMoveEvent::GetMethod() {
  return TMouseMoveEvent(this, &TfsMouseMoveEvent::DoEvent).Method();
}

void TfsMouseMoveEvent::DoEvent(TObject* Sender, TShiftState Shift, int X, int Y) {
  RunHandler({Object(Sender), Bits(Shift), X, Y});
}

TMethod TfsKeyEvent::GetMethod() { return TKeyEvent(this, &TfsKeyEvent::DoEvent).Method(); }

void TfsKeyEvent::DoEvent(TObject* Sender, WORD& Key, TShiftState Shift) {
  RunHandler({Object(Sender), static_cast<int>(Key), Bits(Shift)});
  // Only slot 1, the Key, is read back. The WORD cast keeps the low 16 bits, so a returned 65601
  // becomes 65.
  if (HasHandlerParam(1)) Key = static_cast<WORD>(HandlerParam(1).AsInteger());
}

TMethod TfsKeyPressEvent::GetMethod() {
  return TKeyPressEvent(this, &TfsKeyPressEvent::DoEvent).Method();
}

void TfsKeyPressEvent::DoEvent(TObject* Sender, Char& Key) {
  // Key goes in as a character, but the procedure may leave any value in that slot.
  RunHandler({Object(Sender), Key});
  if (!HasHandlerParam(1)) return;
  // VarToStr accepts whatever the procedure left in the slot. A returned "AB" gives Key 'A'.
  const String text = VarToStr(HandlerParam(1));
  Key = text.empty() ? u'\0' : text[0];
}

TMethod TfsCloseEvent::GetMethod() { return TCloseEvent(this, &TfsCloseEvent::DoEvent).Method(); }

void TfsCloseEvent::DoEvent(TObject* Sender, TCloseAction& Action) {
  RunHandler({Object(Sender), static_cast<int>(Action)});
  if (!HasHandlerParam(1)) return;
  // A value outside caNone..caMinimize raises ERangeError before Action is written, so Action then
  // keeps the host's value.
  const int action = HandlerParam(1).AsInteger();
  if (action < caNone || action > caMinimize)
    throw ERangeError(u"Invalid close action " + IntToStr(action));
  Action = static_cast<TCloseAction>(action);
}

TMethod TfsCloseQueryEvent::GetMethod() {
  return TCloseQueryEvent(this, &TfsCloseQueryEvent::DoEvent).Method();
}

void TfsCloseQueryEvent::DoEvent(TObject* Sender, bool& CanClose) {
  RunHandler({Object(Sender), CanClose});
  // AsBoolean converts whatever the procedure left in slot 1.
  if (HasHandlerParam(1)) CanClose = HandlerParam(1).AsBoolean();
}

TMethod TfsCanResizeEvent::GetMethod() {
  return TCanResizeEvent(this, &TfsCanResizeEvent::DoEvent).Method();
}

void TfsCanResizeEvent::DoEvent(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize) {
  RunHandler({Object(Sender), NewWidth, NewHeight, Resize});
  // Each var parameter is copied back on its own, from slots 1 to 3 (slot 0 is Sender), so the
  // procedure may change any subset.
  if (HasHandlerParam(1)) NewWidth = HandlerParam(1).AsInteger();
  if (HasHandlerParam(2)) NewHeight = HandlerParam(2).AsInteger();
  if (HasHandlerParam(3)) Resize = HandlerParam(3).AsBoolean();
}
