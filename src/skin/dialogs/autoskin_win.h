// The automatic skinning: while the default manager's thread hook is installed, every form the
// application thread creates or activates gets a run-time skin provider, every system dialog a
// dialog handler with a control handler per child window, and every pop-up menu window a menu
// handler (skin/windows' TacMnuWnd), without any code of the application. TacProvider keeps what was made for one window.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/component.h"
#include "ui/win32.h"

class TCustomForm;
class TacDialogWnd;
class TacMainWnd;
class TacProviderBase;
struct TMessage;

// At most this many system dialogs are skinned at a time, unless the next one has a tool bar.
constexpr std::int32_t MaxAutoSkinnedDialogs = 2;

class TacProvider : public TComponent {
  VELMORA_CLASS(TacProvider, TComponent)

 public:
  explicit TacProvider(TComponent* owner);
  ~TacProvider() override;

  HWND CtrlHandle = nullptr;
  TacProviderBase* sp = nullptr;  // a form's run-time skin provider (the form owns it)
  TacDialogWnd* ListSW = nullptr; // a system dialog's handler (owned)
  std::vector<std::unique_ptr<TacMainWnd>> acSkinnedCtrls;

  void InitForm(TCustomForm* form);
  bool InitSkin(HWND handle);
  // Gives every child window without a handler its handler; False for a zero handle.
  bool InitHwndControls(HWND wnd);
  bool AddControl(HWND wnd);
  // Prints the child windows into dc at their places (the dialog animations' image).
  void PrintHwndControls(HWND wnd, HDC dc);
};

// The hook procedure the default manager's WH_CBT hook runs.
LRESULT AutoSkinHookProc(int code, WPARAM wParam, LPARAM lParam);
// Decides and does the automatic skinning of one top-level window.
void AutoSkinWindow(HWND wnd);
// Makes (or keeps) the dialog handler of a window; with no active default manager frees it.
void CreateDialogHandler(HWND wnd, TacDialogWnd*& handler);
// SKINCMD_INVALIDATE to the window of every automatic provider.
void InvalidateAutoProviders();
// Frees the providers whose dialog went, and form providers (their forms stay skinned).
void PurgeClosedProviders();
std::int32_t CountVisibleSkinnedDialogs();
// The windows of the visible dialogs that have a dialog handler.
std::vector<HWND> VisibleSkinnedDialogs();
TacProvider* FindAutoProvider(HWND wnd);
TCustomForm* FindFormByHandle(HWND wnd);
// Depth first over the child windows; lowerClass in lower case.
bool HasDescendantOfClass(HWND wnd, const String& lowerClass);
void BroadcastToChildren(HWND wnd, TMessage& message);

// Puts the hook procedure into the engine's table at the layer's start-up.
void RegisterSkinDialogsStartup();
