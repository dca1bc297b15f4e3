// The dialog service: the system's own (message boxes, the library's message and input dialogs,
// common file dialogs, the shell) and the routines that go through whichever is in place.
#include "ui/dialogs.h"

#include <vector>

#include "ui/application.h"
#include "ui/commondialogs.h"
#include "ui/screen.h"
#include "ui/stdctrls.h"

namespace {

// The default service: each request becomes a direct system call or a form built by this library.
class TSystemDialogs : public TDialogService {
 public:
  int MessageBox(const TMessageBoxRequest& request) override {
    MSGBOXPARAMSW params{};
    params.cbSize = sizeof(params);
    params.hwndOwner = request.Owner;
    params.lpszText = Wide(request.Text);
    params.lpszCaption = Wide(request.Caption);
    params.dwStyle = request.Flags;
    params.dwContextHelpId = static_cast<DWORD_PTR>(request.HelpContext);
    params.lpfnMsgBoxCallback = request.HelpCallback;
    // Returns the system's identifier for the button that was pressed.
    return ::MessageBoxIndirectW(&params);
  }

  TModalResult MessageDlg(const TMessageDlgRequest& request) override {
    // The unique_ptr owns the form built by CreateMessageDialog, so it is freed once ShowModal
    // returns or throws.
    std::unique_ptr<TForm> dialog(CreateMessageDialog(request));
    return dialog->ShowModal();
  }

  bool InputQuery(TInputQueryRequest& request) override;

  bool ColorDialog(TColorDialogRequest& request) override { return ShowSystemColorDialog(request); }
  bool FontDialog(TFontDialogRequest& request) override { return ShowSystemFontDialog(request); }
  bool PrintDialog(TPrintDialogRequest& request) override { return ShowSystemPrintDialog(request); }

  bool FileDialog(TFileDialogRequest& request) override {
    // The file buffer holds 32768 wide characters. The initial name is copied with at least one
    // NUL left at the end: a 40000-character name keeps only its first 32767 characters.
    std::vector<wchar_t> file(32768, L'\0');
    std::copy_n(request.FileName.begin(), std::min(request.FileName.size(), file.size() - 1),
                reinterpret_cast<Char*>(file.data()));
    // The filter's "|" separators become the NULs the system expects, with a final double NUL.
    String filter = request.Filter;
    for (Char& c : filter)
      if (c == u'|') c = u'\0';
    filter.append(2, u'\0');
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = request.Owner;
    // An empty Filter passes null rather than a bare double NUL. The converted filter stays alive
    // until the call below returns, because `filter` is a local of this method.
    ofn.lpstrFilter = request.Filter.empty() ? nullptr : Wide(filter);
    ofn.nFilterIndex = static_cast<DWORD>(request.FilterIndex);
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrInitialDir = request.InitialDir.empty() ? nullptr : Wide(request.InitialDir);
    ofn.lpstrTitle = request.Title.empty() ? nullptr : Wide(request.Title);
    ofn.lpstrDefExt = request.DefaultExt.empty() ? nullptr : Wide(request.DefaultExt);
    // Explorer style and resizing are always on. Of the options, only the seven below are turned
    // into flags.
    ofn.Flags = OFN_EXPLORER | OFN_ENABLESIZING;
    const TOpenOptions& o = request.Options;
    if (o.Contains(ofOverwritePrompt)) ofn.Flags |= OFN_OVERWRITEPROMPT;
    if (o.Contains(ofHideReadOnly)) ofn.Flags |= OFN_HIDEREADONLY;
    if (o.Contains(ofNoChangeDir)) ofn.Flags |= OFN_NOCHANGEDIR;
    if (o.Contains(ofPathMustExist)) ofn.Flags |= OFN_PATHMUSTEXIST;
    if (o.Contains(ofFileMustExist)) ofn.Flags |= OFN_FILEMUSTEXIST;
    if (o.Contains(ofCreatePrompt)) ofn.Flags |= OFN_CREATEPROMPT;
    if (o.Contains(ofNoReadOnlyReturn)) ofn.Flags |= OFN_NOREADONLYRETURN;
    // Save picks the save dialog over the open dialog. Cancel or failure returns false and leaves
    // the request unchanged.
    BOOL ok = request.Save ? ::GetSaveFileNameW(&ofn) : ::GetOpenFileNameW(&ofn);
    if (!ok) return false;
    // The chosen name is read from the buffer up to its first NUL. FilterIndex reports the filter
    // the person picked.
    request.FileName = FromWide(file.data());
    request.FilterIndex = static_cast<int>(ofn.nFilterIndex);
    return true;
  }

  INT_PTR ShellExecute(const TShellExecuteRequest& request) override {
    auto optional = [](const String& s) { return s.empty() ? nullptr : Wide(s); };
    // With an item ID list, ShellExecuteExW is used. File, Parameters and Directory are ignored on
    // this path, and the result is that call's success flag.
    if (request.IDList != nullptr) {
      SHELLEXECUTEINFOW info{};
      info.cbSize = sizeof(info);
      info.fMask = request.Mask;
      info.hwnd = request.Owner;
      info.lpVerb = optional(request.Operation);
      info.lpIDList = const_cast<void*>(request.IDList);
      info.nShow = request.ShowCmd;
      return ::ShellExecuteExW(&info);
    }
    // Otherwise the result of ShellExecuteW is passed through; by the Win32 convention, a value
    // above 32 means success.
    return reinterpret_cast<INT_PTR>(::ShellExecuteW(
        request.Owner, optional(request.Operation), Wide(request.File),
        optional(request.Parameters), optional(request.Directory), request.ShowCmd));
  }
};

// Builds a fixed 280 by 96 dialog holding a prompt label, an edit box, a default OK button and a
// cancel button. The form owns its children, so all of them are freed with it. Only a result of
// mrOk copies the edited text back into Value.
bool TSystemDialogs::InputQuery(TInputQueryRequest& request) {
  auto form = std::make_unique<TMessageForm>(Application);
  form->SetBorderStyle(bsDialog);
  form->SetCaption(request.Caption);
  form->SetPosition(poScreenCenter);
  form->SetClientWidth(280);
  form->SetClientHeight(96);
  auto* prompt = new TLabel(form.get());
  prompt->SetParent(form.get());
  prompt->SetBounds(8, 8, 264, 16);
  prompt->SetCaption(request.Prompt);
  auto* edit = new TEdit(form.get());
  edit->SetParent(form.get());
  edit->SetBounds(8, 28, 264, 21);
  edit->SetText(request.Value);
  auto* ok = new TButton(form.get());
  ok->SetParent(form.get());
  ok->SetBounds(116, 62, 75, 25);
  ok->SetCaption(u"OK");
  ok->SetModalResult(mrOk);
  ok->SetDefault(true);
  auto* cancel = new TButton(form.get());
  cancel->SetParent(form.get());
  cancel->SetBounds(197, 62, 75, 25);
  cancel->SetCaption(u"Cancel");
  cancel->SetModalResult(mrCancel);
  cancel->SetCancel(true);
  // The edit box has focus when the dialog opens.
  form->SetActiveControl(edit);
  if (form->ShowModal() != mrOk) return false;
  request.Value = edit->Text();
  return true;
}

// Null means the system dialogs are used. TDialogServiceOverride sets this and restores it.
TDialogService* CurrentService = nullptr;

TSystemDialogs& SystemDialogs() {
  // Built on first use and kept for the rest of the program.
  static TSystemDialogs service;
  return service;
}

String TypeCaption(TMsgDlgType type) {
  switch (type) {
    case mtWarning: return u"Warning";
    case mtError: return u"Error";
    case mtInformation: return u"Information";
    case mtConfirmation: return u"Confirm";
    case mtCustom: break;
  }
  // mtCustom, and any type the switch does not name, falls back to the application's title.
  return Application->Title();
}

// The dialog's icon: one of the system's, drawn at its own size.
class TDialogIcon : public TGraphicControl {
 public:
  TDialogIcon(TComponent* owner, HICON icon) : TGraphicControl(owner), FIcon(icon) {}

 protected:
  // Draws the icon at 32 by 32 at the canvas's top left.
  void Paint() override { ::DrawIconEx(Canvas()->Handle(), 0, 0, FIcon, 32, 32, 0, nullptr, DI_NORMAL); }

 private:
  HICON FIcon;
};

// Name becomes the button's component name. Caption carries the & accelerator marker, and Result
// becomes the button's modal result.
struct TButtonInfo {
  TMsgDlgBtn Button;
  const char16_t* Name;
  const char16_t* Caption;
  TModalResult Result;
};

// This order sets the buttons' left-to-right order, whatever order the requested set lists them
// in.
const TButtonInfo kButtons[] = {
    {mbYes, u"Yes", u"&Yes", mrYes},
    {mbNo, u"No", u"&No", mrNo},
    {mbOK, u"OK", u"OK", mrOk},
    {mbCancel, u"Cancel", u"Cancel", mrCancel},
    {mbAbort, u"Abort", u"&Abort", mrAbort},
    {mbRetry, u"Retry", u"&Retry", mrRetry},
    {mbIgnore, u"Ignore", u"&Ignore", mrIgnore},
    {mbAll, u"All", u"&All", mrAll},
    {mbNoToAll, u"NoToAll", u"N&o to All", mrNoToAll},
    {mbYesToAll, u"YesToAll", u"Yes to &All", mrYesToAll},
    {mbHelp, u"Help", u"&Help", mrNone},
    {mbClose, u"Close", u"&Close", mrClose},
};

}  // namespace

// Returns a form that the caller owns. The label's size is read after its caption is set, and the
// layout is built around it.
TForm* CreateMessageDialog(const TMessageDlgRequest& request) {
  constexpr int margin = 8, buttonWidth = 75, buttonHeight = 25, gap = 6, iconSize = 32;
  auto form = std::make_unique<TMessageForm>(Application);
  form->SetBorderStyle(bsDialog);
  form->SetCaption(request.Caption);
  const wchar_t* iconId = nullptr;
  switch (request.DlgType) {
    case mtWarning: iconId = IDI_WARNING; break;
    case mtError: iconId = IDI_ERROR; break;
    case mtInformation: iconId = IDI_INFORMATION; break;
    case mtConfirmation: iconId = IDI_QUESTION; break;
    case mtCustom: break;
  }
  int textLeft = margin;
  if (iconId != nullptr) {
    auto* icon = new TDialogIcon(form.get(), ::LoadIconW(nullptr, iconId));
    icon->SetName(u"Image");
    icon->SetParent(form.get());
    icon->SetBounds(margin, margin, iconSize, iconSize);
    // With an icon, the text starts at 8 + 32 + 8 = 48.
    textLeft += iconSize + margin;
  }
  auto* text = new TLabel(form.get());
  text->SetName(u"Message");
  text->SetParent(form.get());
  text->SetWordWrap(true);
  text->SetBounds(textLeft, margin, Screen->Width() / 2, 13);
  text->SetCaption(request.Message);

  std::vector<const TButtonInfo*> buttons;
  for (const TButtonInfo& info : kButtons)
    if (request.Buttons.Contains(info.Button)) buttons.push_back(&info);
  // For three buttons, the row is 3 * (75 + 6) - 6 = 237 wide. The client width is then max(text
  // right edge, 237 + 16) + 8. With no buttons the result is -6, so the width depends on the text
  // alone.
  int buttonsWidth = static_cast<int>(buttons.size()) * (buttonWidth + gap) - gap;
  int clientWidth = std::max(textLeft + text->Width(), buttonsWidth + 2 * margin) + margin;
  // The lower of the label's and the icon's bottoms. A label 13 high beside an icon gives max(21,
  // 40) = 40, and the client height becomes 40 + 16 + 25 + 8 = 89.
  int textBottom = std::max(margin + text->Height(), iconId != nullptr ? margin + iconSize : 0);
  form->SetClientWidth(clientWidth);
  form->SetClientHeight(textBottom + 2 * margin + buttonHeight + margin);

  // The default button is OK, else Yes, else the first listed button. The cancel button is Cancel,
  // else No, else OK; if that button is not in the set, no button cancels.
  TMsgDlgBtn defaultButton = request.Buttons.Contains(mbOK)    ? mbOK
                             : request.Buttons.Contains(mbYes) ? mbYes
                                                               : buttons.empty() ? mbOK : buttons[0]->Button;
  TMsgDlgBtn cancelButton = request.Buttons.Contains(mbCancel) ? mbCancel
                            : request.Buttons.Contains(mbNo)   ? mbNo
                                                               : mbOK;
  // The button row is centred in the client width.
  int x = (clientWidth - buttonsWidth) / 2;
  for (const TButtonInfo* info : buttons) {
    auto* button = new TButton(form.get());
    button->SetName(info->Name);
    button->SetParent(form.get());
    button->SetBounds(x, textBottom + 2 * margin, buttonWidth, buttonHeight);
    button->SetCaption(info->Caption);
    button->SetModalResult(info->Result);
    if (info->Button == defaultButton) {
      button->SetDefault(true);
      // The default button also gets the focus when the dialog opens.
      form->SetActiveControl(button);
    }
    if (info->Button == cancelButton) button->SetCancel(true);
    x += buttonWidth + gap;
  }
  // The form is placed at the given point only when both coordinates are zero or more. MessageDlg
  // passes -1, -1, which centres the form on the screen.
  if (request.X >= 0 && request.Y >= 0) {
    form->SetLeft(request.X);
    form->SetTop(request.Y);
  } else {
    form->SetPosition(poScreenCenter);
  }
  // Ownership passes to the caller. If any earlier step throws, the unique_ptr frees the
  // half-built form.
  return form.release();
}

TDialogService& DialogService() {
  return CurrentService != nullptr ? *CurrentService : SystemDialogs();
}

TDialogService& SystemDialogService() { return SystemDialogs(); }

// Each override remembers the service it replaced and restores it when destroyed, so nested
// overrides must end in reverse order.
TDialogServiceOverride::TDialogServiceOverride(TDialogService& service)
    : FPrevious(CurrentService) {
  CurrentService = &service;
}

TDialogServiceOverride::~TDialogServiceOverride() { CurrentService = FPrevious; }

TModalResult MessageDlgPos(const String& message, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                           int helpCtx, int x, int y) {
  TMessageDlgRequest request;
  request.Message = message;
  request.Caption = TypeCaption(dlgType);
  request.DlgType = dlgType;
  request.Buttons = buttons;
  request.HelpCtx = helpCtx;
  request.X = x;
  request.Y = y;
  return DialogService().MessageDlg(request);
}

TModalResult MessageDlg(const String& message, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                        int helpCtx) {
  return MessageDlgPos(message, dlgType, buttons, helpCtx, -1, -1);
}

// With mtCustom the caption is the application's title and no icon is shown.
void ShowMessage(const String& message) { MessageDlg(message, mtCustom, {mbOK}); }

bool InputQuery(const String& caption, const String& prompt, String& value) {
  TInputQueryRequest request{caption, prompt, value};
  // Value is written only when the dialog was confirmed.
  if (!DialogService().InputQuery(request)) return false;
  value = request.Value;
  return true;
}

String InputBox(const String& caption, const String& prompt, const String& defaultValue) {
  String value = defaultValue;
  // Cancelling gives back defaultValue.
  return InputQuery(caption, prompt, value) ? value : defaultValue;
}

INT_PTR ShellExecute(HWND owner, const String& operation, const String& file,
                     const String& parameters, const String& directory, int showCmd) {
  return DialogService().ShellExecute({owner, operation, file, parameters, directory, showCmd});
}

bool TOpenDialog::Execute() { return DoExecute(false); }

bool TOpenDialog::DoExecute(bool save) {
  TFileDialogRequest request;
  request.Save = save;
  // The active window owns the dialog. FileName and FilterIndex change only when the person
  // confirms a choice.
  request.Owner = ::GetActiveWindow();
  request.Title = Title;
  request.Filter = Filter;
  request.FilterIndex = FilterIndex;
  request.InitialDir = InitialDir;
  request.DefaultExt = DefaultExt;
  request.Options = Options;
  request.FileName = FileName;
  if (!DialogService().FileDialog(request)) return false;
  FileName = request.FileName;
  FilterIndex = request.FilterIndex;
  return true;
}

void TOpenDialog::Published(TPublished<TOpenDialog>& p) {
  p.Property(u"FileName", &TOpenDialog::FileName);
  p.Property(u"Filter", &TOpenDialog::Filter);
  // The defaults are FilterIndex 1 and Options {ofHideReadOnly, ofEnableSizing}; they are listed
  // so that properties still holding these values need not be stored.
  p.Property(u"FilterIndex", &TOpenDialog::FilterIndex).Default(1);
  p.Property(u"InitialDir", &TOpenDialog::InitialDir);
  p.Property(u"DefaultExt", &TOpenDialog::DefaultExt);
  p.Property(u"Title", &TOpenDialog::Title);
  p.Property(u"Options", &TOpenDialog::Options)
      .Default(TOpenOptions{ofHideReadOnly, ofEnableSizing});
}
