// Object-instance stubs: a small piece of executable code per window method that Windows can
// call as an ordinary window procedure and that calls the method with a TMessage; and hidden
// utility windows whose procedure is such a method (timers, posted work).
#pragma once

#include "ui/messages.h"

// A window procedure that calls `method`. An exception that leaves the method is handed to
// Application->HandleException there, so that none crosses back into the system. Free it with
// FreeObjectInstance once no window uses it any more.
WNDPROC MakeObjectInstance(const TWndMethod& method);
void FreeObjectInstance(WNDPROC instance);
// For a stub that someone else's subclass of `wnd` still calls: from now on it passes every
// message to `proc` instead of its method, and frees itself after the window's WM_NCDESTROY.
// Its maker gives it up and no longer frees it.
void PassObjectInstanceThrough(WNDPROC instance, HWND wnd, WNDPROC proc);

// Owns one stub, freed with the owner.
class TObjectInstance {
 public:
  TObjectInstance() = default;
  explicit TObjectInstance(const TWndMethod& method) : FProc(MakeObjectInstance(method)) {}
  ~TObjectInstance() { FreeObjectInstance(FProc); }
  TObjectInstance(const TObjectInstance&) = delete;
  TObjectInstance& operator=(const TObjectInstance&) = delete;

  WNDPROC Proc() const { return FProc; }

 private:
  WNDPROC FProc = nullptr;
};

// A hidden window whose messages go to `method`, destroyed with the object. Messages the method
// does not answer it passes to DefWindowProc itself.
class TUtilWindow {
 public:
  explicit TUtilWindow(const TWndMethod& method);
  ~TUtilWindow();
  TUtilWindow(const TUtilWindow&) = delete;
  TUtilWindow& operator=(const TUtilWindow&) = delete;

  HWND Handle() const { return FHandle; }

 private:
  TObjectInstance FInstance;
  HWND FHandle;
};
