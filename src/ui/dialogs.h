// Dialog routines: message boxes (Application->MessageBox, MessageDlg, ShowMessage), input
// boxes, open and save dialogs, and opening a document or address with the shell. Each goes
// through one replaceable service, so that tests answer them instead of a person.
#pragma once

#include "base/component.h"
#include "ui/forms.h"

VELMORA_ENUM(TMsgDlgType, mtWarning, mtError, mtInformation, mtConfirmation, mtCustom);
VELMORA_ENUM(TMsgDlgBtn, mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll,
             mbNoToAll, mbYesToAll, mbHelp, mbClose);
VELMORA_SET(TMsgDlgButtons, TMsgDlgBtn);

constexpr TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
constexpr TMsgDlgButtons mbYesNo{mbYes, mbNo};
constexpr TMsgDlgButtons mbOKCancel{mbOK, mbCancel};

VELMORA_ENUM(TOpenOption, ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir,
             ofShowHelp, ofNoValidate, ofAllowMultiSelect, ofExtensionDifferent,
             ofPathMustExist, ofFileMustExist, ofCreatePrompt, ofShareAware, ofNoReadOnlyReturn,
             ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames, ofOldStyleDialog,
             ofNoDereferenceLinks, ofEnableIncludeNotify, ofEnableSizing);
VELMORA_SET(TOpenOptions, TOpenOption);

struct TMessageBoxRequest {
  HWND Owner = nullptr;
  String Text;
  String Caption;
  UINT Flags = MB_OK;
  // With MB_HELP: the context the Help button passes to the callback.
  int HelpContext = 0;
  MSGBOXCALLBACK HelpCallback = nullptr;
};

struct TMessageDlgRequest {
  String Message;
  String Caption;  // the type's name ("Warning", ...) or, for mtCustom, the application title
  TMsgDlgType DlgType = mtCustom;
  TMsgDlgButtons Buttons;
  int HelpCtx = 0;
  int X = -1;  // screen position of the dialog; -1 centres it on the screen
  int Y = -1;
};

struct TInputQueryRequest {
  String Caption;
  String Prompt;
  String Value;  // in: the proposed text; out: the text entered
};

struct TFileDialogRequest {
  bool Save = false;
  HWND Owner = nullptr;
  String Title;
  String Filter;  // "Text files (*.txt)|*.txt|All files (*.*)|*.*"
  int FilterIndex = 1;
  String InitialDir;
  String DefaultExt;
  TOpenOptions Options;
  String FileName;  // in: the proposed name; out: the name chosen
};

struct TColorDialogRequest;
struct TFontDialogRequest;
struct TPrintDialogRequest;

struct TShellExecuteRequest {
  HWND Owner = nullptr;
  String Operation;
  String File;
  String Parameters;
  String Directory;
  int ShowCmd = SW_SHOWNORMAL;
  // An item of the shell's namespace instead of File, run by ShellExecuteExW with this mask
  // (SEE_MASK_INVOKEIDLIST and any further bits).
  const void* IDList = nullptr;
  ULONG Mask = 0;
};

// Everything that waits for a person or leaves the process. The system's service shows real
// windows; a test installs its own with TDialogServiceOverride.
class TDialogService {
 public:
  virtual ~TDialogService() = default;
  // IDOK, IDYES... as MessageBoxW answers.
  virtual int MessageBox(const TMessageBoxRequest& request) = 0;
  virtual TModalResult MessageDlg(const TMessageDlgRequest& request) = 0;
  // False when the person cancels.
  virtual bool InputQuery(TInputQueryRequest& request) = 0;
  virtual bool FileDialog(TFileDialogRequest& request) = 0;
  // Greater than 32 on success, as ShellExecuteW answers; for an item list nonzero on success,
  // as ShellExecuteExW.
  virtual INT_PTR ShellExecute(const TShellExecuteRequest& request) = 0;
  // The colour, font, print and printer-setup dialogs (ui/commondialogs.h): true when the person
  // confirms, the request then holding the choice. A service that does not answer them cancels.
  virtual bool ColorDialog(TColorDialogRequest& request);
  virtual bool FontDialog(TFontDialogRequest& request);
  virtual bool PrintDialog(TPrintDialogRequest& request);
};

// The service in use.
TDialogService& DialogService();
// The service that shows real windows, whichever is in use.
TDialogService& SystemDialogService();

// Puts `service` in place for the guard's lifetime.
// Whether the newest system dialogs may be used (task dialogs, the newer file dialogs). The
// skinning library clears it while it skins the standard dialogs, which it can only do to the
// classic "#32770" ones; the file dialogs here are always those.
inline bool UseLatestCommonDialogs = true;

class TDialogServiceOverride {
 public:
  explicit TDialogServiceOverride(TDialogService& service);
  ~TDialogServiceOverride();
  TDialogServiceOverride(const TDialogServiceOverride&) = delete;
  TDialogServiceOverride& operator=(const TDialogServiceOverride&) = delete;

 private:
  TDialogService* FPrevious;
};

TModalResult MessageDlg(const String& message, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                        int helpCtx = 0);
TModalResult MessageDlgPos(const String& message, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                           int helpCtx, int x, int y);
// A message with an OK button, captioned with the application title.
void ShowMessage(const String& message);
// The text entered, or `defaultValue` when the person cancels.
String InputBox(const String& caption, const String& prompt, const String& defaultValue);
bool InputQuery(const String& caption, const String& prompt, String& value);
// Asks the shell to run `operation` ("open") on a document or address.
INT_PTR ShellExecute(HWND owner, const String& operation, const String& file,
                     const String& parameters = String(), const String& directory = String(),
                     int showCmd = SW_SHOWNORMAL);

// The form of the message dialog; skinning knows the dialog by this class.
class TMessageForm : public TForm {
  VELMORA_CLASS(TMessageForm, TForm)

 public:
  explicit TMessageForm(TComponent* owner) : TForm(owner) {}
};

// The message dialog the system's service shows: caption, icon, text and a button per
// TMsgDlgBtn, each closing it with its modal result.
TForm* CreateMessageDialog(const TMessageDlgRequest& request);

// The common dialogs as components: Execute shows the dialog through the dialog service and
// answers whether the person confirmed it.
class TCommonDialog : public TComponent {
  VELMORA_CLASS(TCommonDialog, TComponent)

 public:
  explicit TCommonDialog(TComponent* owner) : TComponent(owner) {}

  virtual bool Execute() = 0;
};

class TOpenDialog : public TCommonDialog {
  VELMORA_CLASS(TOpenDialog, TCommonDialog)

 public:
  explicit TOpenDialog(TComponent* owner) : TCommonDialog(owner) {}

  // Shows the dialog; true when a file was chosen (FileName then names it).
  bool Execute() override;

  String FileName;
  String Filter;
  int FilterIndex = 1;
  String InitialDir;
  String DefaultExt;
  String Title;
  TOpenOptions Options{ofHideReadOnly, ofEnableSizing};

  static void Published(TPublished<TOpenDialog>& p);

 protected:
  bool DoExecute(bool save);
};

class TSaveDialog : public TOpenDialog {
  VELMORA_CLASS(TSaveDialog, TOpenDialog)

 public:
  explicit TSaveDialog(TComponent* owner) : TOpenDialog(owner) {}

  bool Execute() override { return DoExecute(true); }
};
