// TacMainWnd: a window handler takes over the window procedure of a control window that already
// exists and paints it from the skin; every message it does not finish reaches the procedure
// that was in place before exactly once. A class-library control is hooked through its
// WindowProc chain, any other window through a window-procedure stub. The routines every
// handler shares (hooking, the cache, the border corners) are declared here too.
#pragma once

#include <cstdint>
#include <memory>

#include "base/component.h"
#include "skin/engine/commondata.h"
#include "skin/engine/seam.h"
#include "ui/controls.h"
#include "ui/messages.h"
#include "ui/win32.h"

class TacMainWnd;

// Set by the automatic dialog skinning around the making of handlers for a system dialog: those
// handlers paint plainly.
inline bool DialogControlsMode = false;
// When set, every new handler keeps its control's own font colour.
inline bool ForceCustomFont = false;

// How clients make a handler of a class they chose (the control-kind table names them).
using TacHandlerClass = std::unique_ptr<TacMainWnd> (*)(HWND handle, TsCommonData* skinData,
                                                        TsSkinManager* manager,
                                                        const TacSkinParams& params,
                                                        bool repaint);

class TacMainWnd : public TObject, public virtual TacHandlerBase {
  VELMORA_CLASS(TacMainWnd, TObject)

 public:
  // The virtual constructor: a handler of class T made and hooked to its window.
  template <class T>
  static std::unique_ptr<TacMainWnd> Create(HWND handle, TsCommonData* skinData,
                                            TsSkinManager* manager, const TacSkinParams& params,
                                            bool repaint) {
    std::unique_ptr<TacMainWnd> handler(new T());
    handler->Construct(handle, skinData, manager, params, repaint);
    return handler;
  }
  ~TacMainWnd() override;

  bool DontRepaint = false;
  bool OwnSkinData = false;
  bool ParamsChanged = false;
  TColor StdColor = clNone;
  TColor StdFontColor = clNone;
  std::int32_t Tag = 0;
  TControlStyle OldCtrlStyle;
  TWndMethod OldWndProc;  // the control's WindowProc below the hook, when chained
  WNDPROC OldProc = nullptr;  // the window's procedure below the stub, when subclassed
  TsSkinManager* SkinManager = nullptr;
  WNDPROC NewWndProcInstance = nullptr;
  TObject* Adapter = nullptr;

  // The owner control of the skin data, nil for a bare window.
  TControl* OwnerControl() const;
  // Builds a message from the three values, runs it through acWndProc and answers its result.
  LRESULT ProcessMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  LRESULT CallPrevWndProc(HWND handle, UINT msg, WPARAM wParam, LPARAM& lParam) override;
  // Passes the message on: its Result becomes the previous procedure's answer.
  void PassOn(TMessage& message);

  void AfterCreation() override;
  virtual void SaveStdParams() {}
  virtual void RestoreStdParams();
  virtual void SetSkinParams() { ParamsChanged = true; }
  virtual void InitSkinData();
  virtual void acWndProc(TMessage& message);

 protected:
  TacMainWnd() = default;
  // What the handler family installs itself with (the scroll family adds its bars), and how it
  // lets its window go when the window is destroyed.
  virtual void Install(HWND handle, bool repaint);
  virtual void DetachFromWindow();
  // WM_DESTROY and WM_NCDESTROY: the handler lets the window go, without being freed.
  void HandleDestroyMessage(TMessage& message);
  // A control's pop-up menu is skinned before it opens.
  void SkinOwnerPopupMenu();

  std::unique_ptr<TsCommonData> FOwnedSkinData;

 private:
  void Construct(HWND handle, TsCommonData* skinData, TsSkinManager* manager,
                 const TacSkinParams& params, bool repaint);
  void EntryProc(TMessage& message) { acWndProc(message); }
  bool HandleSkinCommand(TMessage& message);

  std::unique_ptr<TWindowProcHook> FHook;

  friend void HookWindowProc(TacMainWnd* handler, HWND wnd);
  friend bool GiveWindowProcBack(TacMainWnd* handler, bool forGood);
};

// Attaches an ordinary handler to its window.
void HookWindowProc(TacMainWnd* handler, HWND wnd);
// Gives the window its procedure back and its standard parameters. A window someone subclassed
// after the handler keeps its chain and the handler stays attached (Destroyed False).
void DetachWindowHandler(TacMainWnd* handler, HWND wnd, bool frameChanged);
// The same, and with freeIt the handler is freed.
void UnhookWindowHandler(HWND wnd, bool freeIt, bool frameChanged,
                         std::unique_ptr<TacMainWnd>& handler);
// The window procedure (or the control's WindowProc) back as found, answering True. When
// another subclass stands over the stub, False: the stub stays, and forGood (the handler is
// going) turns it into a pass-through to the old procedure for the rest of the window's life.
bool GiveWindowProcBack(TacMainWnd* handler, bool forGood);
// The handler in the window's "ACSBSC" property, nil when none alive.
TacHandlerBase* HandlerOfWindow(HWND wnd);
// A frame-changed SetWindowPos, or else a WM_NCPAINT delivered to the window.
void RefreshWindowFrame(HWND wnd, bool frameChanged);
// Sends the message to the child controls of control, else to the child windows of wnd.
void BroadcastSkinMessage(TControl* control, HWND wnd, TMessage& message);
// Asks the top-level window above wnd to hook the child windows it does not handle yet
// (SKINCMD_ADOPTCONTROLS): a control made at run time inside a handled window.
void RequestTopLevelAdoption(HWND wnd);
// An ordinal published property of the object written, or read (0 when the object is nil or
// has no such property): controls of other libraries are adapted through what they publish.
void SetOrdPropIfPresent(TObject* object, StringView name, std::int64_t value);
std::int64_t GetOrdPropIfPresent(const TObject* object, StringView name);
