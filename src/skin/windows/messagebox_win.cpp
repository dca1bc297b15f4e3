// The library's message box over the dialog service.
#include "skin/windows/messagebox_win.h"

#include <vector>

#include "skin/engine/seam.h"
#include "ui/application.h"

namespace {

// Puts back on every path what the box changed around its run.
class TMessageBoxRun {
 public:
  // The active window is captured before anything changes, NextDialogPos takes the requested point
  // (-1, -1 from ShowMessageBoxText), and the application is told that a modal run began.
  TMessageBoxRun(int x, int y) : FActive(::GetActiveWindow()) {
    NextDialogPos = {x, y};
    Application->ModalStarted();
  }
  // Undoes the setup: the disabled windows are enabled again before the focus is set back, then
  // the modal end is reported and the dialog position reset, so a later dialog is not placed at
  // this box's point.
  ~TMessageBoxRun() {
    EnableTaskWindows(FDisabled);
    if (FActive != nullptr && ::IsWindow(FActive)) {
      ::SetFocus(nullptr);
      ::SetFocus(FActive);
    }
    Application->ModalFinished();
    NextDialogPos = {-1, -1};
  }
  TMessageBoxRun(const TMessageBoxRun&) = delete;
  TMessageBoxRun& operator=(const TMessageBoxRun&) = delete;

  void DisableOthers() { FDisabled = DisableTaskWindows(); }

 private:
  HWND FActive;
  std::vector<HWND> FDisabled;
};

}  // namespace

UINT MessageBoxStyle(TMsgDlgType dlgType, TMsgDlgButtons buttons) {
  static constexpr UINT Icons[] = {MB_ICONWARNING, MB_ICONERROR, MB_ICONINFORMATION,
                                   MB_ICONQUESTION, 0};
  // Type values 0 to 3 pick the warning, error, information and question icons; 4 and anything out
  // of range get no icon.
  const UINT icon = static_cast<unsigned>(dlgType) < 5 ? Icons[dlgType] : 0;
  auto has = [&](TMsgDlgBtn b) { return buttons.Contains(b); };
  UINT style = MB_OK;
  // Example: {mbYes, mbNo, mbCancel} passes the OK and Abort/Ignore tests and gives
  // MB_YESNOCANCEL; an empty set keeps MB_OK.
  if (has(mbOK))
    style = has(mbCancel) ? MB_OKCANCEL : MB_OK;
  else if (has(mbAbort) || has(mbIgnore))
    style = MB_ABORTRETRYIGNORE;
  else if (has(mbYes) || has(mbNo))
    style = has(mbCancel) ? MB_YESNOCANCEL : MB_YESNO;
  else if (has(mbRetry))
    style = MB_RETRYCANCEL;
  return icon | style | (has(mbHelp) ? MB_HELP : 0);
}

int ShowMessageBoxDialog(const String& caption, const String& text, TMsgDlgType dlgType,
                         TMsgDlgButtons buttons, int helpCtx, int x, int y) {
  TMessageBoxRequest request;
  request.Flags = MessageBoxStyle(dlgType, buttons);
  request.Caption = caption;
  // An empty caption falls back to the type's default, which for the custom type is itself empty.
  if (caption.empty() && static_cast<unsigned>(dlgType) < MessageBoxCaptions.size())
    request.Caption = MessageBoxCaptions[dlgType];
  request.Text = text;
  request.HelpContext = helpCtx;
  request.HelpCallback = MessageBoxHelpCallback;
  // Created before the owner is read and the other windows are disabled, so its destructor undoes
  // them on every return, including an exception from MessageBox.
  TMessageBoxRun run(x, y);
  request.Owner = Application->ActiveFormHandle();
  run.DisableOthers();
  return DialogService().MessageBox(request);
}

int ShowMessageBoxText(const String& text, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                       int helpCtx) {
  return ShowMessageBoxDialog(String(), text, dlgType, buttons, helpCtx, -1, -1);
}

void CALLBACK MessageBoxHelpCallback(LPHELPINFO info) {
  if (info != nullptr && info->dwContextId != 0)
    Application->HelpContext(static_cast<int>(info->dwContextId));
}

void StartMessageBoxUnit() {
  SkinLayerRoutines().ShowMessageBoxText = [](const String& text, std::int32_t dlgType,
                                              std::uint32_t buttons, std::int32_t helpContext) {
    return ShowMessageBoxText(text, static_cast<TMsgDlgType>(dlgType),
                              TMsgDlgButtons::FromMask(buttons), helpContext);
  };
}

void StopMessageBoxUnit() {
  // Puts back the skin layer's default routine, undoing StartMessageBoxUnit.
  SkinLayerRoutines().ShowMessageBoxText = DefaultSkinLayerRoutines().ShowMessageBoxText;
}
